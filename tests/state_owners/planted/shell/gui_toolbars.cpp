// The owner of the toolbars, their host panels, their backgrounds and the template copies' ids.
  toolbar2 = BuildMulti(kToolbarHosts[0], kToolbarTables[0], &panelTB2);
  BuildArray(kToolbarHosts[8], kToolbarTables[8], toolbar5, &panelTB5, bgRows);
  GetCtrlBitmap(panelIMAGES, IMAGES_CANVAS, 0, &ToolbarBgOn);
  ctrlDt = c6(IMAGES_DT, 2);
  row.panel = toolbar; toolbar7Items[1].control = copy;
