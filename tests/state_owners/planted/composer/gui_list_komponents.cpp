// An owner of some of the composer's counters: its own are not named; the segment, the map and
// a counter it does not own are, on lines 5, 6 and 7.
void List(int k, int v) {
  KomponCounter = 0;
  DateSignal.segment.records[k].shown = v;
  DateSignal.KomponMap[k] = 0;
  ZonaEditMode = 1;
}
