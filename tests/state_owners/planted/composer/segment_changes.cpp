// The segment's owner writes it: none of these is named.
namespace wavsmith {
void EmptySegment() {
  DateSignal.segment.componentCount = 0;
  DateSignal.KomponMap[0] = 1;
}
}  // namespace wavsmith
