// The owner of the history writes it: none of these is named.
namespace wavsmith {
int32_t HistoryCount = 0;
void Push() {
  DateSignal.history[HistoryCount] = DateSignal.segment;
  ++HistoryCount;
  HistoryNewest = HistoryCount;
}
}  // namespace wavsmith
