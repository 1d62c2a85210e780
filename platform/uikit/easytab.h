// Tab component of uikit: turns a canvas of a panel into a tab control whose sheets are whole
// panels loaded from a resource. When the operator picks another sheet, the panel callback of
// every sheet gets EVENT_TAB_CHANGED (6000) with eventData1 = the handle of the newly active sheet
// (the tab control's own callback gets it too).
#pragma once

#include "uikit/uikit.h"

enum {
    ATTR_EASY_TAB_ACTIVE_PANEL = 3800,  // handle of the active sheet (set: shows it, fires nothing)
    ATTR_EASY_TAB_STRETCH_TO_FIT = 3802,// 1: sheets take the tab control's size; 0: they keep their own
    ATTR_EASY_TAB_ACTIVE_COLOR = 3806,  // text colour of the active tab's label (0xRRGGBB)
    ATTR_EASY_TAB_LABEL_TEXT = 3901,    // label of a sheet's tab
};

// Replaces the canvas control by a tab control with the same id, place and size; returns that id.
int EasyTab_ConvertFromCanvas(int panel, int canvasControl);
// Loads panel panelResourceId of the resource as a new last sheet of the tab control; its tab is
// labelled with the panel title. *sheetPanel receives the sheet's panel handle. The trailing
// argument ends the list as in the run-time's call (one panel per call here); pass 0.
// (row is accepted for compatibility: all sheets are on one row.)
int EasyTab_LoadPanels(int panel, int tabControl, int row, const char *resourceName, void *module,
                       int panelResourceId, int *sheetPanel, int end = 0);
// Makes an already loaded child panel of `panel` a sheet of the tab control.
int EasyTab_AddPanels(int panel, int tabControl, int row, int sheetPanel, int end = 0);
// Takes a sheet out of the tab control and discards its panel.
int EasyTab_RemovePanel(int panel, int tabControl, int sheetPanel);
int EasyTab_SetTabAttribute(int panel, int tabControl, int sheetPanel, int attribute, const char *value);
int EasyTab_GetTabAttribute(int panel, int tabControl, int sheetPanel, int attribute, char *value,
                            std::size_t capacity);
int EasyTab_SetAttribute(int panel, int tabControl, int attribute, int value);
int EasyTab_GetAttribute(int panel, int tabControl, int attribute, int *value);
// Number of sheets.
int EasyTab_GetNumPanels(int panel, int tabControl, int *count);
