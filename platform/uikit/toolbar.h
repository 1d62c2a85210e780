// Toolbar component of uikit: a row of items (buttons, toggles, numeric and text fields, labels,
// colour fields, separators) on a host panel. Each non-separator item owns a real control,
// reachable through Toolbar_GetCtrlFromDescription so callbacks and other code can set its value
// with SetCtrlVal like any control, and place copies of other controls next to it.
//
// Geometry. A toolbar is a child panel of its host, 23 pixels high, whose handle is the toolbar
// handle. Its items' controls live on that panel and are laid out left to right from x = 2 in
// item order, each as wide as its width attribute; changing a width moves the items after it.
// Controls sit at top 1 and are 21 pixels high. The toolbar is at least as wide as the host
// from its left edge to the host's right edge, wider when its items need it. A toolbar created
// on a host where it would overlap an earlier toolbar of the same host is placed directly below
// that toolbar, so several toolbars created at the same place form a column of rows. The
// toolbar is shown when created (with its host); Toolbar_Display shows it again after a hide
// of its panel and repaints it.
//
// Callbacks. An item's callback is installed on the item's control and receives
// (panel, control, event, callbackData, eventData1, eventData2) as every control callback. The
// panel argument is the toolbar handle, which is also the panel of the item's control, so a
// callback can both change the toolbar (Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP,
// ...) as the one-button tools do) and read its own control (GetCtrlVal(panel, control, ...)).
// This holds whatever the conform flags of Toolbar_New; they are kept but change nothing.
//
// Items are addressed by 1-based index. Descriptions are the lookup keys and the tooltips;
// changing one (TOOLBAR_ATTR_ITEM_DESCRIPTION) changes both; a label item also shows it.
//
// Bitmaps given as images or backgrounds are handles from GetCtrlBitmap; the toolbar copies the
// picture, so the caller keeps ownership and may discard the handle afterwards. A background is
// stretched over the whole toolbar; buttons are flat, so it shows around their images.
#pragma once

#include <string>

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
    TOOLBAR_ATTR_BACKGROUND_BITMAP = 22,   // bitmap handle, 0 = plain panel colour
};
// Item attributes
enum {
    TOOLBAR_ATTR_ITEM_WIDTH = 2,           // pixels, > 0
    TOOLBAR_ATTR_ITEM_DIMMED = 4,
    TOOLBAR_ATTR_ITEM_IMAGE = 16,          // bitmap handle (GetCtrlBitmap); buttons only; 0 = none
    TOOLBAR_ATTR_ITEM_DESCRIPTION = 26,    // also the tooltip (string)
    TOOLBAR_ATTR_ITEM_VALUE = 630,         // value of a colour/numeric item (int), text of a text item
    TOOLBAR_ATTR_ITEM_TOGGLE_STATE = 27,   // toggle buttons, 0/1; setting it calls no callback
};

using ToolbarHandle = int;   // > 0; the handle of the toolbar's own panel

// Creates an empty toolbar on hostPanel at (top, left) relative to the host; *toolbar receives
// its handle. `reserved` must be 0; `title` is kept, not shown.
int Toolbar_New(int hostPanel, int reserved, const char *title, int top, int left, int conformToSystem,
                int conformBitmaps, ToolbarHandle *toolbar);
int Toolbar_Discard(ToolbarHandle toolbar);
// position 0 = append, 1 .. count + 1 = the new item's index. `active` 0 inserts the item dimmed.
// callbackType and menuItem are not used and must be 0; imageFile must be null or empty
// (images are given as bitmaps with TOOLBAR_ATTR_ITEM_IMAGE). Returns 0 or a negative status.
int Toolbar_InsertItem(ToolbarHandle toolbar, int position, int itemType, int active, const char *description,
                       int callbackType, int menuItem, CtrlCallbackPtr callback, void *callbackData,
                       const char *imageFile);
int Toolbar_SetItemAttribute(ToolbarHandle toolbar, int item, int attribute, int value);
int Toolbar_SetItemAttribute(ToolbarHandle toolbar, int item, int attribute, const char *value);
int Toolbar_GetItemAttribute(ToolbarHandle toolbar, int item, int attribute, int *value);
int Toolbar_GetItemAttribute(ToolbarHandle toolbar, int item, int attribute, char *value, std::size_t capacity);
int Toolbar_SetAttribute(ToolbarHandle toolbar, int attribute, int value);
int Toolbar_GetAttribute(ToolbarHandle toolbar, int attribute, int *value);
// First item (lowest index) whose description equals `description`; *index is 1-based.
int Toolbar_GetIndexFromDescription(ToolbarHandle toolbar, const char *description, int *index);
// Panel and control of the first item with that description that owns a control (separators
// own none).
int Toolbar_GetCtrlFromDescription(ToolbarHandle toolbar, const char *description, int *panel, int *control);
int Toolbar_GetNumItems(ToolbarHandle toolbar, int *count);
int Toolbar_Display(ToolbarHandle toolbar);
// Tooltip text currently shown for an item ("" for separators) (tests).
std::string Toolbar_ItemTooltip(ToolbarHandle toolbar, int item);
