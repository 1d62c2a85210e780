// Toolbar component of uikit: a row of items (buttons, toggles, numeric and text fields, labels,
// colour fields, separators) on a host panel. Each non-separator item owns a real control on the
// host panel, reachable through Toolbar_GetCtrlFromDescription so callbacks and other code can
// set its value with SetCtrlVal like any control.
#pragma once

#include "uikit.h"

// Item types
enum {
    kSeparator = 0,
    kCommandButton = 1,
    kToggleButton = 2,
    kNumeric = 4,
    kString = 5,
    kLabel = 7,
    kColorNumeric = 9,
};

// Toolbar attributes
enum {
    TOOLBAR_ATTR_BACKGROUND_BITMAP = 22,
};
// Item attributes
enum {
    TOOLBAR_ATTR_ITEM_WIDTH = 2,
    TOOLBAR_ATTR_ITEM_DIMMED = 4,
    TOOLBAR_ATTR_ITEM_IMAGE = 16,       // bitmap handle (GetCtrlBitmap)
    TOOLBAR_ATTR_ITEM_DESCRIPTION = 26, // also the tooltip
    TOOLBAR_ATTR_ITEM_VALUE = 630,      // value of a colour/numeric item
    TOOLBAR_ATTR_ITEM_TOGGLE_STATE = 27,
};

using ToolbarHandle = int;   // > 0

// Item callbacks of one-item toolbars receive the toolbar handle as the panel argument when
// `callbackGetsToolbar` is set at creation (the `conform` flag of Toolbar_New); otherwise the
// item control's own panel.
int Toolbar_New(int hostPanel, int reserved, const char *title, int top, int left, int conformToSystem,
                int conformBitmaps, ToolbarHandle *toolbar);
int Toolbar_Discard(ToolbarHandle toolbar);
// position 0 = append; returns 0 or a negative status
int Toolbar_InsertItem(ToolbarHandle toolbar, int position, int itemType, int active, const char *description,
                       int callbackType, int menuItem, CtrlCallbackPtr callback, void *callbackData,
                       const char *imageFile);
int Toolbar_SetItemAttribute(ToolbarHandle toolbar, int item, int attribute, int value);
int Toolbar_SetItemAttribute(ToolbarHandle toolbar, int item, int attribute, const char *value);
int Toolbar_GetItemAttribute(ToolbarHandle toolbar, int item, int attribute, int *value);
int Toolbar_GetItemAttribute(ToolbarHandle toolbar, int item, int attribute, char *value, std::size_t capacity);
int Toolbar_SetAttribute(ToolbarHandle toolbar, int attribute, int value);
int Toolbar_GetAttribute(ToolbarHandle toolbar, int attribute, int *value);
int Toolbar_GetIndexFromDescription(ToolbarHandle toolbar, const char *description, int *index);
int Toolbar_GetCtrlFromDescription(ToolbarHandle toolbar, const char *description, int *panel, int *control);
int Toolbar_GetNumItems(ToolbarHandle toolbar, int *count);
int Toolbar_Display(ToolbarHandle toolbar);
// Tooltip text currently shown for an item (tests).
std::string Toolbar_ItemTooltip(ToolbarHandle toolbar, int item);
