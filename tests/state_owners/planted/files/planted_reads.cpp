// Reads, comparisons, comments and texts: nothing here is named.
void Reads(int32_t x, HistoryPosition &pos, int32_t *out) {
  // Every operator on this line compares, so each listed name is only read.
  if (HistoryCount == 2 || HistoryNewest != 0 || KomponCounter <= 3 || RedaktMode >= 1 || x < RedaktIndex) {}
  const SegmentState &s = DateSignal.history[0];
  const SegmentState *p = &DateSignal.history[1];
  // HistoryCount = 0; ++KomponCounter; in a comment
  Log("HistoryCount = 0; ++KomponCounter;");
  double *row = MasDateKOMPON.Prepare(0, 10);
  int32_t copy = KomponCounter;
  // The write goes to pos.count; HistoryCount is only read.
  pos.count = HistoryCount;
  // HistoryNewest is an operand of &&, so it is read.
  pos.newest = x && HistoryNewest;
  Use(HistoryCount, &pos, DateSignal.history[0].Nseg);
  // A pointer to const cannot be used to write the map.
  const int32_t *seen = DateSignal.KomponMap;
  const int32_t inUse = DateSignal.segment.componentCount + (DateSignal.segment.Nseg > 0);
  *out = DateSignal.KomponMap[2];
  const bool sticky = RedaktSticky != 0 && SmoothMode <= 1;
  if (DateSignal.N == 0 || WinStart != 1 || GrafMode <= kGrafZoom || MinY >= MaxY) {}
  const float *samples = MasSignal.data();
  double width = DateSignal.windowWidth + Razmax;
  WriteComponentSetFile(FilePath, DateSignal, &x);
  const DateSignalRecord &record = DateSignal;
  // A local QuitFlag is declared here, so the initialisation writes that new variable.
  int32_t QuitFlag = x;
  if (HScrollPending != 0 && MarkerZonaStart < ZonaStart && BufZonaLen <= ZonaEndIdx) {}
  if (MasSignal.empty() || BufZona.size() > 2 || MasMarker[0].flags.capacity() == 0) {}
  Toolbar_SetAttribute(toolbar7[1], TOOLBAR_ATTR_BACKGROUND_BITMAP, on ? ToolbarBgOn : ToolbarBgOff);
  SetPanelPos(panelKURSORY, MainTop + offset, MainLeft);
  if (panel == panelPVF) DiscardPanel(panelPVF);
  // std::as_const yields a const lvalue, so the stored addresses cannot be used to write.
  const int *const ids[] = {&std::as_const(ctrlFREGUENC_5_0), &std::as_const(ctrlDt)};
  SetCtrlVal(toolbar5[2], ctrlFREGUENC_5_2, panelPR != 0 && menubar2 >= 1);
  SetCtrlVal(toolbar7Items[1].panel, toolbar7Items[1].control, 1);
  const int *const kept = &ctrlKOL_TOCH;
  const int *const rows = toolbar1;
}
