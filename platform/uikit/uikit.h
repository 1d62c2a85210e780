// uikit: the user-interface run-time layer of the editor and the front panel, on Qt 6 Widgets.
//
// It offers, under the run-time's own operation names, what the programs' callbacks need:
// panels with integer handles loaded from definition tables, controls by integer id, callbacks
// with the run-time shapes and event codes, deferred calls, timers, menu bars, popups behind one
// replaceable responder, graphs (see graph.h), toolbars (see toolbar.h), localisation and INI files.
//
// All functions must be called on the thread that called InitCVIRTEEx. Unless stated otherwise
// they return 0 (or a handle/id >= 0) on success and a negative UIE_* status on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Status codes
enum {
    UIE_NO_ERROR = 0,
    UIE_BAD_PANEL = -42,          // panel handle does not exist
    UIE_BAD_CONTROL = -43,        // control id does not exist on the panel
    UIE_BAD_ATTRIBUTE = -44,      // attribute not valid for this kind of control
    UIE_BAD_VALUE = -45,          // value out of range for the attribute
    UIE_NOT_FOUND = -46,          // resource panel or menu bar not found
    UIE_BAD_MENU = -47,           // menu bar, menu or item id does not exist
    UIE_BAD_PLOT = -48,           // plot handle does not exist
    UIE_CANNOT_OPEN = -49,        // no program could open the file
    UIE_NAME_TAKEN = -50,         // a callback name registered already with another function
    UIE_NOT_OPERABLE = -51,       // tests, operator-only: the control, panel or item is out of reach
    UIE_NO_MEMORY = -12,
    UIE_NOT_INITIALISED = -1,
};

// ---------------------------------------------------------------------------------------------
// Events passed to control and panel callbacks. Clicks (presses, releases, double clicks, of
// every control, graphs included) carry the mouse position relative to the panel's client area:
// eventData1 = y, eventData2 = x. EVENT_MOUSE_POINTER_MOVE alone carries it relative to the
// control. Code that needs a position on the control reads GetRelativeMouseState. A callback
// returning non-zero for a click or a key press swallows it (the control does not react to it).
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_KEYPRESS = 7,           // eventData1: key code (VAL_* key codes below)
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_CLOSE = 11,
    EVENT_PANEL_SIZE = 12,
    EVENT_PANEL_MOVE = 13,
    EVENT_TIMER_TICK = 15,
    EVENT_DISCARD = 16,
    EVENT_MOUSE_POINTER_MOVE = 22,// eventData1/2: y/x relative to the control (graphs; other
                                  // controls while a mouse button held on them is down)
    EVENT_COLUMN_SIZE_CHANGE = 30,// tree/table column resized
    EVENT_ACTIVE_CELL_CHANGE = 31,
    EVENT_PANEL_ACTIVATE = 33,    // a panel became the active window
    EVENT_LEFT_CLICK_UP = 34,     // left mouse button released over the control
    EVENT_RIGHT_CLICK_UP = 35,    // right mouse button released over the control
    EVENT_PANEL_SIZING = 38,      // the operator resizes a panel (sent before EVENT_PANEL_SIZE)
    EVENT_TAB_CHANGED = 6000,     // tab control: eventData1 = panel handle of the newly active sheet
};

// Key codes (eventData1 of EVENT_KEYPRESS): virtual keys in the high byte, ASCII in the low byte,
// modifiers as extra bits.
enum {
    VAL_SHIFT_MODIFIER = 0x10000,
    VAL_MENUKEY_MODIFIER = 0x20000,   // Ctrl
    VAL_TAB_VKEY = 0x0400,
    VAL_ENTER_VKEY = 0x0500,
    VAL_UP_ARROW_VKEY = 0x0600,
    VAL_DOWN_ARROW_VKEY = 0x0700,
    VAL_LEFT_ARROW_VKEY = 0x0800,
    VAL_RIGHT_ARROW_VKEY = 0x0900,
    VAL_HOME_VKEY = 0x0B00,
    VAL_END_VKEY = 0x0C00,
    VAL_PAGE_UP_VKEY = 0x0D00,
    VAL_PAGE_DOWN_VKEY = 0x0E00,
    VAL_ESC_VKEY = 0x0F00,
    VAL_BACKSPACE_VKEY = 0x0100,
    VAL_DELETE_VKEY = 0x0200,
};

// ---------------------------------------------------------------------------------------------
// Callback shapes
using CtrlCallbackPtr = int (*)(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void *callbackData, int eventData1, int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void *callbackData, int panel);
using DeferredCallbackPtr = void (*)(void *callbackData);

// Callbacks named in definition tables are looked up in this registry at load time. Programs
// register every callback they name before loading panels (an unknown name loads the control
// without a callback and is reported once on stderr). The registry is one per process, shared
// by every library that links uikit (the host and the front panel): a name registered again
// with the same function is accepted, with another function it is refused with UIE_NAME_TAKEN
// and a message on stderr, and the first binding stays. Returns 0 on success.
int RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn);
int RegisterPanelCallback(const char *name, PanelCallbackPtr fn);
int RegisterMenuCallback(const char *name, MenuCallbackPtr fn);

// ---------------------------------------------------------------------------------------------
// Definition tables (the "user-interface resource"): panels, controls and menu bars authored
// in C++ in <deliverable>/ui/. Texts are UTF-8, Russian as authored.
enum CtrlKind {
    CTRL_NUMERIC,          // double value, precision, min/max/increment, optional up/down arrows
    CTRL_NUMERIC_INT,      // integer numeric
    CTRL_STRING,           // one-line text
    CTRL_TEXT_BOX,         // multi-line text (lines addressed by index)
    CTRL_TEXT_MSG,         // static text
    CTRL_COMMAND_BUTTON,
    CTRL_TOGGLE_BUTTON,    // int 0/1
    CTRL_PICTURE_BUTTON,   // toggle or command with an image
    CTRL_PICTURE,          // image holder (icons of the template panel)
    CTRL_RING,             // list of items with values; value = the selected item's value
    CTRL_LIST_BOX,
    CTRL_CANVAS,
    CTRL_SLIDE,            // horizontal slider, numeric value
    CTRL_LED,              // int 0/1, on/off colours
    CTRL_COLOR_NUMERIC,    // int 0xRRGGBB
    CTRL_TIMER,            // invisible; EVENT_TIMER_TICK every ATTR_INTERVAL seconds while enabled
    CTRL_TREE,
    CTRL_TABLE,
    CTRL_GRAPH,            // see graph.h
    CTRL_DIGITAL_GRAPH,    // see graph.h
    CTRL_TAB,              // tab control; sheets are child panels (see GetPanelHandleFromTabPage)
    CTRL_DECORATION,       // frame / box
    CTRL_SPLITTER,
};

struct RingItemDef {
    const char *label;
    double value;
};

struct CtrlDef {
    int id;                      // control id (unique on the panel, > 0)
    CtrlKind kind;
    const char *constName;       // resource constant, e.g. "GRAPH"; also the localisation key
    const char *label;           // label/caption text ("" none)
    int top, left, width, height;
    const char *callback;        // callback name in the registry, or nullptr
    double value = 0;            // initial value (numeric kinds)
    double minValue = -1e300, maxValue = 1e300, increment = 1;
    int precision = 3;           // display precision only
    const char *text = nullptr;  // initial text (string, text message, text box, command buttons)
    std::vector<RingItemDef> items = {};   // ring / list box items
    int visible = 1;
    int dimmed = 0;
    int mode = 1;                // ATTR_CTRL_MODE: 1 hot (operator can change it), 0 indicator
    int textColor = 0x000000;
    int bgColor = -1;            // -1: the kind's default
    const char *image = nullptr; // picture controls: name of an image in the image registry
    std::vector<const char *> columns = {}; // tree/table column headers
    std::vector<int> columnWidths = {};     // tree/table: widths of the first columns in pixels at load
    int columnLabels = 1;                   // tree/table: 0 hides the row of column headers
    int rows = 0;                // tables: rows at load
    // Tables: per column, the range of its whole-number cells ({0, 0}: a text column). An
    // entry is rounded and clamped into the range, so a reader gets a number of its type.
    std::vector<std::pair<double, double>> cellRanges = {};
    double interval = 0.1;       // timer interval, s
    int enabled = 1;             // timer enabled at load
    int toggle = 0;              // picture buttons: 1 = stays pressed (value 0/1), 0 = command
    int format = 0;              // ATTR_FORMAT of numerics (VAL_FLOATING_PT_FORMAT; integer kinds: decimal)
    int numCursors = 2;          // graphs: ATTR_NUM_CURSORS at load (0 .. 10)
    int crossHair = 0;           // graphs: ATTR_CROSS_HAIR_STYLE of every cursor at load
};

struct PanelDef {
    int id;                      // resource constant of the panel (> 0)
    const char *constName;       // e.g. "MP"; also the localisation key
    const char *title;
    int top, left, width, height;
    const char *callback;        // panel callback name or nullptr
    std::vector<CtrlDef> controls;
    int bgColor = 0xD4D0C8;
    int sizable = 0;
    int titleBar = 1;
};

struct MenuItemDef {
    int id;                      // item id, unique within the menu bar (> 0)
    int menuId;                  // id of the menu (item of the bar) this item belongs to; 0 = top level menu
    const char *constName;       // e.g. "MENUBAR_FILE_SAVE"; localisation key
    const char *label;           // "" with separator = 1
    const char *callback;        // menu callback name or nullptr
    int separator = 0;
    int checked = 0;
    int dimmed = 0;
    int checkable = 0;
    const char *shortcut = nullptr;   // e.g. "Ctrl+S"
};

struct MenuBarDef {
    int id;                      // resource constant of the menu bar
    const char *constName;
    std::vector<MenuItemDef> items;   // menus (menuId 0) and their items, in display order
};

// A resource: every panel and menu bar of one program.
struct Resource {
    const char *name;            // e.g. "wavsmith.uir"
    std::vector<PanelDef> panels;
    std::vector<MenuBarDef> menuBars;
};

// Registers a resource under its name so LoadPanelEx/LoadMenuBar can find it.
void RegisterResource(const Resource *resource);

// ---------------------------------------------------------------------------------------------
// Run-time start, event processing, deferred calls
int InitCVIRTEEx(int argc, char **argv);       // 1 ok, 0 failure; creates the QApplication if none
void ProcessSystemEvents();                   // runs pending events, then pending deferred calls
void ProcessDrawEvents();
int PostDeferredCall(DeferredCallbackPtr fn, void *callbackData);  // runs after the current event
// Identifier of the calling thread; deferred calls may be posted from any thread but always run
// on the user-interface thread (the one that called InitCVIRTEEx): other thread ids are refused
// with UIE_BAD_VALUE.
unsigned CurrThreadId();
int PostDeferredCallToThread(DeferredCallbackPtr fn, void *callbackData, unsigned threadId);
int RunUserInterface();                       // runs until QuitUserInterface
int QuitUserInterface(int code);
void Delay(double seconds);                   // sleeps without processing events
void Sleep(int milliseconds);
double Timer();                               // seconds since start, monotonic

// ---------------------------------------------------------------------------------------------
// Panels
int LoadPanelEx(int parentPanel, const char *resourceName, int panelResourceId, void *reserved = nullptr);
int LoadPanel(int parentPanel, const char *resourceName, int panelResourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int SetActivePanel(int panel);
int GetActivePanel();
int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData);
int SetPanelPos(int panel, int top, int left);
int SetPanelSize(int panel, int height, int width);

enum {
    ATTR_TITLE = 2,               // string
    ATTR_TOP = 3,                 // panels and controls, pixels (panels: screen; controls: panel)
    ATTR_LEFT = 4,
    ATTR_WIDTH = 5,
    ATTR_HEIGHT = 6,
    ATTR_VISIBLE = 7,
    ATTR_DIMMED = 8,
    ATTR_BACKCOLOR = 9,
    ATTR_CALLBACK_DATA = 10,      // void* (use the pointer overloads)
    ATTR_LABEL_TEXT = 11,
    ATTR_TEXT_COLOR = 12,
    ATTR_TEXT_BGCOLOR = 690,
    ATTR_TEXT_JUSTIFY = 680,
    ATTR_MAX_ENTRY_LENGTH = 700,
    ATTR_CTRL_MODE = 620,         // 1 hot, 0 indicator
    ATTR_COLOR_VALUE = 630,       // colour numeric value (same as its value)
    ATTR_SHOW_INCDEC_ARROWS = 737,
    ATTR_MIN_VALUE = 13,
    ATTR_MAX_VALUE = 14,
    ATTR_INCR_VALUE = 15,
    ATTR_PRECISION = 16,
    ATTR_INTERVAL = 17,           // timer, seconds (double)
    ATTR_ENABLED = 18,            // timer
    ATTR_CTRL_VAL = 19,
    ATTR_LABEL_VISIBLE = 20,
    ATTR_PANEL_PARENT = 21,
    ATTR_ACTIVATE_WHEN_CLICKED_ON = 22,
    ATTR_ZPLANE_POSITION = 23,
    ATTR_MENU_BAR_ATTR = 1904,    // opaque menu attribute kept for callers; no visible effect
    ATTR_PLOT_AREA_WIDTH = 1050,  // graphs: plot area in pixels (read only)
    ATTR_PLOT_AREA_HEIGHT = 1051,
    ATTR_PLOT_AREA_TOP = 1052,
    ATTR_PLOT_AREA_LEFT = 1053,
    ATTR_PLOT_BGCOLOR = 1081,
    ATTR_ENABLE_ZOOM_AND_PAN = 1140,
    ATTR_CURSOR_COLOR = 1203,
    ATTR_CURSOR_ENABLED = 1205,
    ATTR_CURSOR_MODE = 1202,
    ATTR_CURSOR_POINT_STYLE = 1201,
    ATTR_CROSS_HAIR_STYLE = 1204,  // VAL_LONG_CROSS (default) or VAL_VERTICAL_LINE (see graph.h)
    ATTR_NUM_CURSORS = 1200,
    ATTR_MOUSE_CURSOR = 40,
    ATTR_TOTAL_LINES = 41,        // text box: number of lines (read only)
    ATTR_TABLE_NUM_ROWS = 42,
    ATTR_TABLE_NUM_COLUMNS = 43,
    ATTR_FRAME_COLOR = 44,
    ATTR_ON_COLOR = 45,           // LED
    ATTR_OFF_COLOR = 46,
    ATTR_FORMAT = 741,            // numerics: display format (VAL_*_FORMAT below)
    ATTR_TOOLTIP_TEXT = 2100,     // string shown while the pointer rests on the control ("" none)
};

// Display formats of numerics (ATTR_FORMAT). Display only: the stored value keeps full
// precision. Floating-point controls take the first three (ATTR_PRECISION = digits after the
// point), integer controls the last two; any other pairing is refused with UIE_BAD_VALUE.
// Texts never depend on the user's locale; typed text is read back in any of the forms, so
// "819.2E-9", "8.192e-7" and "0.0000008192" all give the same value.
enum {
    VAL_FLOATING_PT_FORMAT = 0,   // 0.0000008 (precision 7)
    VAL_SCIENTIFIC_FORMAT = 1,    // 8.192E-7 (precision 3): one digit before the point
    VAL_ENGINEERING_FORMAT = 2,   // 819.2E-9 (precision 1): mantissa 1 .. 999, exponent a multiple of 3
    VAL_DECIMAL_FORMAT = 3,       // integers: 255
    VAL_HEX_FORMAT = 4,           // integers: FF (typed text may start with 0x)
};

int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const char *value);
int GetPanelAttribute(int panel, int attribute, int *value);
int GetPanelAttribute(int panel, int attribute, char *value, std::size_t capacity);

// ---------------------------------------------------------------------------------------------
// Controls
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, unsigned value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char *value);   // text boxes: replaces the whole text
int GetCtrlVal(int panel, int control, int *value);
int GetCtrlVal(int panel, int control, unsigned *value);
int GetCtrlVal(int panel, int control, double *value);
int GetCtrlVal(int panel, int control, char *value, std::size_t capacity);
int GetCtrlVal(int panel, int control, std::string *value);

int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const char *value);
int SetCtrlAttribute(int panel, int control, int attribute, void *value);   // ATTR_CALLBACK_DATA
int GetCtrlAttribute(int panel, int control, int attribute, int *value);
int GetCtrlAttribute(int panel, int control, int attribute, double *value);
int GetCtrlAttribute(int panel, int control, int attribute, char *value, std::size_t capacity);
int GetCtrlAttribute(int panel, int control, int attribute, void **value);

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData);
// Creates a copy of a control (same kind, value, attributes, callback) on another panel.
// Returns the new control's id on the destination panel.
int DuplicateCtrl(int sourcePanel, int sourceControl, int destPanel, const char *label, int top, int left);
int DiscardCtrl(int panel, int control);
int NewCtrl(int panel, CtrlKind kind, const char *label, int top, int left);
int SetActiveCtrl(int panel, int control);
int GetActiveCtrl(int panel);
int DefaultCtrl(int panel, int control);

// Rings and list boxes
int SetCtrlIndex(int panel, int control, int index);
int GetCtrlIndex(int panel, int control, int *index);
int GetNumListItems(int panel, int control, int *count);
int InsertListItem(int panel, int control, int index, const char *label, double value);  // index -1 = append
int DeleteListItem(int panel, int control, int index, int count);                      // count -1 = to end
int ClearListCtrl(int panel, int control);
int GetValueFromIndex(int panel, int control, int index, double *value);
int GetLabelFromIndex(int panel, int control, int index, char *label, std::size_t capacity);
int ReplaceListItem(int panel, int control, int index, const char *label, double value);

// Text boxes (lines are 0-based)
int InsertTextBoxLine(int panel, int control, int index, const char *text);   // index -1 = append
int ReplaceTextBoxLine(int panel, int control, int index, const char *text);
int GetTextBoxLine(int panel, int control, int index, char *text, std::size_t capacity);
int GetNumTextBoxLines(int panel, int control, int *count);
int DeleteTextBoxLines(int panel, int control, int first, int count);
int ResetTextBox(int panel, int control, const char *text);

// Trees (item indexes 0-based, in display order; relations as the run-time numbers them)
enum { VAL_SIBLING = -7, VAL_CHILD = -8, VAL_FIRST = -5, VAL_LAST = -6 };
enum {
    ATTR_MARK_STATE = 3100,       // tree item check mark 0/1
    ATTR_LABEL_TEXT_CELL = 3101,  // tree cell label text
    ATTR_CELL_TEXT_COLOR = 3102,
    ATTR_CELL_BGCOLOR = 3103,
    ATTR_SELECTED = 3104,
    ATTR_ITEM_COLOR = 3105,
};
int InsertTreeItem(int panel, int control, int relation, int relativeIndex, int position, const char *label,
                   const char *tagBase, char *tagName, int value);
int DeleteListItemTree(int panel, int control, int index, int count);
int GetNumTreeItems(int panel, int control, int *count);
int SetTreeItemAttribute(int panel, int control, int index, int attribute, int value);
int GetTreeItemAttribute(int panel, int control, int index, int attribute, int *value);
int SetTreeCellAttribute(int panel, int control, int index, int column, int attribute, const char *value);
int SetTreeCellAttribute(int panel, int control, int index, int column, int attribute, int value);
int GetTreeCellAttribute(int panel, int control, int index, int column, int attribute, char *value,
                         std::size_t capacity);
int ClearTree(int panel, int control);
int GetActiveTreeItem(int panel, int control, int *index);     // -1 when the tree is empty
int SetActiveTreeItem(int panel, int control, int index);
int GetNumCheckedItems(int panel, int control, int *count);    // items whose mark state is 1
enum { ATTR_COLUMN_WIDTH = 3110, ATTR_COLUMN_LABEL = 3111 };
int SetTreeColumnAttribute(int panel, int control, int column, int attribute, int value);
int SetTreeColumnAttribute(int panel, int control, int column, int attribute, const char *value);
int GetTreeColumnAttribute(int panel, int control, int column, int attribute, int *value);

// Tables (cells are 1-based: column, row)
struct Point { int x; int y; };   // x = column, y = row
int SetTableCellVal(int panel, int control, Point cell, const char *value);
int SetTableCellVal(int panel, int control, Point cell, double value);
int GetTableCellVal(int panel, int control, Point cell, char *value, std::size_t capacity);
int GetTableCellVal(int panel, int control, Point cell, double *value);
int GetActiveTableCell(int panel, int control, Point *cell);
int SetActiveTableCell(int panel, int control, Point cell);
int InsertTableRows(int panel, int control, int index, int count);   // index -1 = append
int DeleteTableRows(int panel, int control, int index, int count);   // count -1 = to end

// Canvases (pixel coordinates of the canvas)
struct Rect { int top; int left; int height; int width; };
int CanvasClear(int panel, int control, Rect rect);
int CanvasDrawRect(int panel, int control, Rect rect, int fillColor, int frameColor);
int CanvasDrawLine(int panel, int control, Point from, Point to, int color);
int CanvasDrawText(int panel, int control, const char *text, Rect rect, int color);
int CanvasDrawBitmap(int panel, int control, int bitmap, Rect destination);

// Tab controls: sheets are panels created from definitions; GetPanelHandleFromTabPage gives them.
int InsertTabPage(int panel, int control, int index, const char *label);   // index -1 = append
int DeleteTabPage(int panel, int control, int index, int count);
int GetNumTabPages(int panel, int control, int *count);
int GetPanelHandleFromTabPage(int panel, int control, int index, int *sheetPanel);
int SetActiveTabPage(int panel, int control, int index);
int GetActiveTabPage(int panel, int control, int *index);
int SetTabPageAttribute(int panel, int control, int index, int attribute, const char *value);

// Bitmaps (handles to images kept by uikit)
int GetCtrlBitmap(int panel, int control, int imageId, int *bitmap);
int SetCtrlBitmap(int panel, int control, int imageId, int bitmap);
int DiscardBitmap(int bitmap);
// Image registry used by picture controls and toolbars: images drawn in code or loaded from files.
int RegisterImage(const char *name, int width, int height, const std::uint32_t *argbPixels);

// ---------------------------------------------------------------------------------------------
// Mouse
enum {
    VAL_DEFAULT_CURSOR = -1,
    VAL_HOUR_GLASS_CURSOR = 17,
    VAL_CROSS_HAIR_CURSOR = 3,
    VAL_POINTING_FINGER_CURSOR = 2,
    VAL_SIZE_EW_CURSOR = 26,          // a left-right arrow: an edge under the mouse can be dragged
};
int SetMouseCursor(int cursorStyle);
// Position relative to the control's top-left (or the panel's client area when control is 0).
int GetRelativeMouseState(int panel, int control, int *x, int *y, int *leftDown, int *rightDown, int *keyModifiers);
int GetGlobalMouseState(int *panel, int *x, int *y, int *leftDown, int *rightDown, int *keyModifiers);

// ---------------------------------------------------------------------------------------------
// Menu bars
int LoadMenuBar(int panel, const char *resourceName, int menuBarResourceId);   // attaches when panel > 0
int GetPanelMenuBar(int panel);
int DiscardMenuBar(int menuBar);
int InstallMenuCallback(int menuBar, int itemId, MenuCallbackPtr fn, void *callbackData);
enum { ATTR_CHECKED = 1500, ATTR_ITEM_NAME = 1501, ATTR_SHORTCUT_KEY = 1502 };   // plus ATTR_DIMMED
int SetMenuBarAttribute(int menuBar, int itemId, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int itemId, int attribute, const char *value);
int GetMenuBarAttribute(int menuBar, int itemId, int attribute, int *value);
int GetMenuBarAttribute(int menuBar, int itemId, int attribute, char *value, std::size_t capacity);
// Shows menu `menuId` of the bar as a pop-up at (top, left) relative to the panel; returns the chosen
// item id (its menu callback has run) or 0 when nothing was chosen.
int RunPopupMenu(int menuBar, int menuId, int panel, int top, int left);

// ---------------------------------------------------------------------------------------------
// Popups. Every popup goes through the current responder. The default responder shows Qt
// dialogs; tests install a scripted one that records every title and text and answers.
enum { VAL_LOAD_BUTTON = 0, VAL_SAVE_BUTTON = 1, VAL_SELECT_BUTTON = 2 };
enum { VAL_NO_FILE_SELECTED = 0, VAL_EXISTING_FILE_SELECTED = 1, VAL_NEW_FILE_SELECTED = 2 };
enum { VAL_GENERIC_POPUP_NO_CTRL = 0, VAL_GENERIC_POPUP_BTN1 = 1, VAL_GENERIC_POPUP_BTN2 = 2,
       VAL_GENERIC_POPUP_BTN3 = 3 };

struct PopupRequest {
    enum Kind { Message, Confirm, Generic, FileSelect, Prompt } kind;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;   // generic popups
    std::string defaultDirectory, defaultFile, filter;   // file dialogs
    int buttonKind = VAL_LOAD_BUTTON;    // file dialogs: load/save/select
    // Generic popups: the button that has the focus, the one the Enter key chooses and the one
    // the Escape key chooses (1-based; VAL_GENERIC_POPUP_NO_CTRL: the key chooses nothing).
    int activeButton = VAL_GENERIC_POPUP_BTN1;
    int enterButton = VAL_GENERIC_POPUP_BTN1;
    int escapeButton = VAL_GENERIC_POPUP_NO_CTRL;
};
struct PopupAnswer {
    int result = 0;                 // Confirm: 1 yes 0 no; Generic: 1-based button; FileSelect: VAL_*_SELECTED
    std::string path;               // FileSelect: chosen path; Prompt: entered text
};
using PopupResponder = std::function<PopupAnswer(const PopupRequest &)>;
// Installs a responder; returns the previous one. An empty function restores the Qt dialogs.
PopupResponder SetPopupResponder(PopupResponder responder);

int MessagePopup(const char *title, const char *message);
int ConfirmPopup(const char *title, const char *message);   // 1 yes, 0 no
// Returns the 1-based button pressed, 0 when the window was closed without one. The focus starts
// on activeButton; Enter chooses enterButton and Escape escapeButton, whichever button has the
// focus (VAL_GENERIC_POPUP_NO_CTRL: the key does nothing).
int GenericMessagePopup(const char *title, const char *message, const char *button1, const char *button2,
                        const char *button3, int activeButton = VAL_GENERIC_POPUP_BTN1,
                        int enterButton = VAL_GENERIC_POPUP_BTN1, int escapeButton = VAL_GENERIC_POPUP_NO_CTRL);
// Returns VAL_*_SELECTED; a chosen path that does not fit pathName counts as nothing selected
// (a cut path would name another file).
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonKind, char *pathName, std::size_t capacity);
// 0 when text was entered (copied into response, cut to fit), -1 when the operator cancelled.
int PromptPopup(const char *title, const char *message, char *response, std::size_t capacity);

// The language of Qt's own dialogs and buttons (file dialog, colour dialog, message buttons):
// "ru" or "en". Programs call it once they know their interface language. Returns 0, or
// UIE_NOT_FOUND when Qt's translation of that language is not installed (English texts stay).
int SetDialogLanguage(const char *language);

// ---------------------------------------------------------------------------------------------
// Localisation. A language file holds lines "PANEL<TAB>title", "PANEL.CONTROL<TAB>text",
// "PANEL.CONTROL[n]<TAB>text" and "MENUBAR.ITEM<TAB>text"; keys are the resource constant names.
// CONTROL texts replace the label/caption of a control (the shown text of a text message);
// [n] relabels item n (0-based) of a ring or list box, or the header of column n of a tree or
// table. Lines starting with '#' are comments. UTF-8; a backslash escapes "\n" (new line),
// "\t" (tab) and "\\" in texts. Keys the file lacks leave their texts as they are; an
// unreadable file changes nothing and gives UIE_NOT_FOUND (with the reason on stderr).
int LocalizePanel(int panel, const char *languageFile);
int LocalizeMenuBar(int menuBar, const char *languageFile);
// Loads a panel and relabels it from a language file; *panel receives the handle (or the
// negative status). Returns the handle or a negative status.
int LoadLocalizedPanel(int parentPanel, const char *resourceName, int panelResourceId, const char *languageFile,
                       int *panel);

// ---------------------------------------------------------------------------------------------
// Help. Opens an HTML help file with the desktop's viewer. A relative name is looked for
// beside the program. Returns 0 when the viewer was started, a negative status (and shows
// nothing) when the file is missing or no viewer could open it.
int ShowHtmlHelp(const char *file);

// ---------------------------------------------------------------------------------------------
// Test and program support
// Looks a loaded panel up by resource constant name (tests); -1 when none is loaded.
int FindPanelByName(const char *constName, int nth = 0);
// Tests: the handles of every loaded panel (top level, child and tab sheet), ascending.
std::vector<int> LoadedPanels();
// Tests: the texts of a panel that are shown cut or covered, measured in the font each widget
// draws with: a caption wider than its text message, button or check box, a ring item wider
// than its ring, a header or cell wider than its column or a column beyond its view, a tab or
// menu title that does not fit its bar, a shown text or label under another shown control or
// past the panel's edge. One line per text, naming the panel and control; empty when all fit.
std::vector<std::string> CutTexts(int panel);
// The QWidget of a panel or control (for screenshots and tests); nullptr when none.
class QWidget;
QWidget *PanelWidget(int panel);
QWidget *CtrlWidget(int panel, int control);
// Simulates an operator committing a control: sets the value and calls its callback with
// EVENT_COMMIT (and EVENT_VAL_CHANGED before it, as a real edit does).
int OperateCtrl(int panel, int control, double value);
int OperateCtrl(int panel, int control, const char *value);
// Calls a control's callback with an event (clicks, keys) as the run-time would.
int SendCtrlEvent(int panel, int control, int event, int eventData1, int eventData2);
int SendPanelEvent(int panel, int event, int eventData1, int eventData2);
int OperateMenuItem(int menuBar, int itemId);   // calls the item's menu callback (dimmed: UIE_BAD_VALUE)
// Tests: while on, the four operations above act only as an operator can: on a control that is
// shown and not dimmed, on a panel that is shown (with every panel it sits in), on a menu item
// that is not dimmed, in menus that are not dimmed, on the menu bar of a shown panel. Anything
// else is refused with UIE_NOT_OPERABLE, reported on standard error and to `onRefusal`. Timer
// ticks and discards are the program's own events and are never refused. Off by default; the
// GUI test programs turn it on.
void SetOperatorOnly(bool on, std::function<void(const std::string &)> onRefusal = nullptr);
bool OperatorOnly();
// Tests: the next RunPopupMenu returns this item (calling its callback) without showing the menu;
// 0 = the operator dismissed it.
void SetNextPopupMenuChoice(int itemId);
// Tests: a clock the test moves. While it is on, Timer() reads it, Delay() moves it instead of
// sleeping, and timer controls tick only inside AdvanceTestClock, each when its interval has
// elapsed on this clock, in order of their due times. Off (the default): the real clock.
void UseTestClock(bool on);
void AdvanceTestClock(double seconds);
