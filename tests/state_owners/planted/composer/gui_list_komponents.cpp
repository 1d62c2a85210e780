// A composer panel file: its writes of the composer's counters, the segment and the map are
// named, on lines 4 to 8; its calls of the owners' operations and its reads are not.
void List(int k, int v) {
  KomponCounter = 0;
  DateSignal.segment.records[k].shown = v;
  DateSignal.KomponMap[k] = 0;
  ZonaEditMode = 1;
  RedaktSticky = v;
  if (RedaktMode == 2 && KomponIndex != k) EndRebuild();
  ForgetKomponentNumbers();
}
