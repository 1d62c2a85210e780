// The view's owner writes the window and the ranges: none of these is named.
namespace wavsmith {
void ShowWindow(int32_t winStart, int32_t hScrollPos) {
  WinStart = winStart;
  DateSignal.hScrollPos = hScrollPos;
}
void SetGrafMode(int32_t mode) { GrafMode = mode; }
}  // namespace wavsmith
