// Each line below writes a listed name outside its owner and is named with its line.
void Writes(int32_t x) {
  HistoryCount = 3;
  HistoryNewest += 1;
  ++wavsmith::HistoryCount;
  RedaktMode--;
  DateSignal.history[2].Nseg = 7;
  // A non-const reference to an element counts as a write, though nothing is assigned through it.
  SegmentState &kept = DateSignal.history[0];
  for (SegmentState &h : DateSignal.history) h = SegmentState{};
  std::memset(&DateSignal.history[1], 0, sizeof(SegmentState));
  std::swap(x, PolarState[0][0]);
  // Taking a non-const address is enough; the pointer itself is never used.
  int32_t *counter = &KomponCounter;
  Bump(&RedaktIndex);
  KolLast = HistoryCount == 1 ? 2.0 : 1.0;
  int32_t *map = DateSignal.KomponMap;
  ++DateSignal.segment.componentCount;
  DateSignal.dt *= 2;
  DateSignal = DateSignalRecord{};
  DateSignal.hScrollPos++;
  WinStart = 0;
  MaxY = -MinY;
  // Copies two bytes into FilePath: the letter and its terminating null.
  std::memcpy(FilePath, "x", 2);
  float *first = &MasSignal[0];
  for (MarkerTrack &m : MasMarker) m.selected = 1;
  std::swap(x, GrafMode);
  --SignalFormed;
  else QuitFlag = 1;
  Use(&ResultCode);
  DateSignal.plotColour = 0xFF;
  BufZonaLen = 0;
  ZonaStart = ZonaEnd = 0.0;
  // GetGraphCursor writes through the two cursor pointers it is given.
  GetGraphCursor(panelMP, MP_GRAPH, 1, &KursorX1, &KursorY1);
  MasSignal.resize(10);
  // The spaces around the dot still make this a call that changes BufZona.
  BufZona . clear();
  MasMarker[1].flags.assign(4, 0);
}
