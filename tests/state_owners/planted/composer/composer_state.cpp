// The composer owns its counters: none of these is named.
namespace wavsmith {
int32_t KomponCounter = 0;
void ComposerAtStart() {
  RedaktMode = 0;
  KomponCounter = 0;
  PolarState[0][1] ^= 1;
}
}  // namespace wavsmith
