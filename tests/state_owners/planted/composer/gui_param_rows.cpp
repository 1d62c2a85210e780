// A toggle pair flipped through a pointer of its own is named (line 3); through the owner not.
int FlipToggle(int t) {
  int32_t *pair = PolarState[t - 1];
  const int32_t s = FlipPolarState(t);
  return s + pair[0];
}
