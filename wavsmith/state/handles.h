// Handles of the editor's panels, menu bars, toolbars and the template copies on the toolbars,
// as start-up leaves them. Plain ints: other parts of the editor reach their controls through them
// and only read them. Each has one writer: the panels, menu bars, the main window's place and the
// marker graph's width start-up (shell/gui_startup.cpp); the toolbars, their host panels and
// backgrounds and the template copies the toolbars' builder (shell/gui_toolbars.cpp); the type
// chooser its own file (composer/gui_chooser.cpp).
#pragma once

#include <cstdint>

namespace wavsmith {

// Panels (0 = not loaded)
extern int panelMP, panelABOUT, panelPR, panelPZ, panelPZ2a, panelPZ2b, panelPZ3, panelPZ7, panelIMAGES,
    panelMARK, panelKURSORY, panelPAN1, panelPAN2, panelPAN3, panelPM, panelPK, panelDATE;
// Standard-function chooser: loaded on demand, 0 while closed (a close calls ForgetChooser).
extern int panelPVF;
// Toolbar host panels: the main and composer toolbars, the six left-edge columns, the two stacks.
extern int panelTB2, panelTB11, panelTB4, panelTB41, panelTB1, panelTB8, panelTB7, panelTB3, panelTB5, panelTB6;

extern int menubar1, menubar2;

// Toolbars
extern int toolbar2, toolbar11;
extern int toolbar4[1], toolbar41[3], toolbar1[5], toolbar8[2], toolbar7[3], toolbar3[5], toolbar5[5], toolbar6[5];

// Backgrounds of a switched-on and a switched-off one-button toolbar (bitmaps from IMAGES, taken by
// LoadToolbarBackgrounds).
extern int ToolbarBgOn, ToolbarBgOff;
// A one-button toolbar (its item is item 1) switched on or off: the item's toggle state and the
// toolbar's background. Nothing for a toolbar not made (0).
void SetToolbarToggle(int toolbar, int on);
// The toggle state of a one-button toolbar's item; 0 for a toolbar not made.
int ToolbarToggleOn(int toolbar);

// Template copies on the toolbars. Each id belongs to the panel of the item it overlays:
// the toolbar panel, which is the toolbar handle (toolbar2, toolbar5[k], toolbar6[k]).
extern int ctrlAMPLITUDA, ctrlDLINA_SCHKALY, ctrlKOL_TOCH, ctrlCHASTOTA_DISKR, ctrlKoordXX, ctrlKoordYY;
extern int ctrlFREGUENC_5_0, ctrlFREGUENC_0, ctrlOFFS_5_0;
extern int ctrlPERIOD_KOMP_5_1, ctrlPERIOD_KOMP_0;
extern int ctrlKOL_CIKL_5_2, ctrlFREGUENC_5_2;
extern int ctrlOFFS_5_3, ctrlPERIOD_KOMP_5_3;
extern int ctrlKOL_CIKL_5_4;
extern int ctrlAMPLITUDA2, ctrlUROVENI, ctrlUrov1;
extern int ctrlDELAY, ctrlUrov2, ctrlBEGIN_FREG, ctrlDO_IMP, ctrlFASA, ctrlDLINA_IMPULS;
extern int ctrlDt, ctrlFASA2, ctrlEND_FREG, ctrlDLINA_IMP_6_2, ctrlRING1, ctrlOFFS_6_2, ctrlDLINA_FRONTA;
extern int ctrlRING2, ctrlDLINA_SREZA, ctrlOFFS_6_3, ctrlSKVAJN, ctrlDLINA_IMP_6_3;
extern int ctrlPICTUREBUTTON11, ctrlPICTUREBUTTON12, ctrlPICTUREBUTTON21, ctrlPICTUREBUTTON22, ctrlPICTUREBUTTON31,
    ctrlPICTUREBUTTON32, ctrlPICTUREBUTTON41, ctrlPICTUREBUTTON42;

// The main window's position on the screen, kept by KeepMainWindowPlace (start-up, window moved).
extern int MainTop, MainLeft;
// Plot-area width of MP GRAPH_2.
extern int PlotWidthGraph2;

}  // namespace wavsmith
