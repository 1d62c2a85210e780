// The owner of the panels start-up loads and of the main window's place.
  *load.handle = LoadPanelEx(load.parent != nullptr ? *load.parent : 0, kResourceName, load.resourceId);
  menubar1 = LoadMenuBar(panelMP, kResourceName, MENUBAR);
  {&panelMP, MP, nullptr},         {&panelABOUT, ABOUT, &panelMP},    {&panelPR, PR, nullptr},
  GetPanelAttribute(panelMP, ATTR_TOP, &MainTop);
  PlotWidthGraph2 = CtrlAttr(panelMP, MP_GRAPH_2, ATTR_PLOT_AREA_WIDTH);
