// The owner of the type chooser's handle.
  panelPVF = panel;
  if (panel == panelPVF) panelPVF = 0;
