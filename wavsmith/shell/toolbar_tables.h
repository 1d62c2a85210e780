// Item tables of the editor's ten toolbars and the host geometry they are built on. Plain data:
// the builder (gui_toolbars.cpp) turns the tables into toolbar items and fills the run-time fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wavsmith {

// Item types as the toolbar component numbers them.
enum ToolbarItemType : int32_t {
  kItemSeparator = 0,
  kItemCommand = 1,
  kItemToggle = 2,
  kItemNumeric = 4,
  kItemText = 5,
  kItemLabel = 7,
  kItemColour = 9,
};

using ToolbarItemCallback = int (*)(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);

struct ToolbarItemRec {
  int32_t type;
  const char *callbackName;       // callback by name; nullptr for labels
  const char *description;        // Russian; the lookup key of the item; first tooltip
  const char *tooltipEnglish;     // tooltip when the interface is English; nullptr keeps the description
  int32_t iconControl;            // control on IMAGES whose picture is the item's image; 0 = none
  int32_t active;                 // 1 in every table
  int32_t sequence;               // running number, not used
  // Filled at run time by the build:
  ToolbarItemCallback callback = nullptr;
  int32_t bitmap = 0;             // icon bitmap fetched from IMAGES
  int32_t panel = 0;              // panel of the item's own control
  int32_t control = 0;            // the item's own control
  int32_t index = 0;              // 1-based item index (items with an icon)
  int32_t reserved[2] = {0, 0};
};

// One table per toolbar: rows in item order.
struct ToolbarTable {
  const char *name;               // "toolbar2", ...
  ToolbarItemRec *rows;
  std::size_t count;
  bool oneItemToolbars;           // an array of one-item toolbars, toolbar k holding row k
};

extern ToolbarItemRec toolbar2Items[26];
extern ToolbarItemRec toolbar11Items[10];
extern ToolbarItemRec toolbar4Items[1];
extern ToolbarItemRec toolbar41Items[3];
extern ToolbarItemRec toolbar1Items[5];
extern ToolbarItemRec toolbar8Items[2];
extern ToolbarItemRec toolbar7Items[3];
extern ToolbarItemRec toolbar3Items[5];
extern ToolbarItemRec toolbar5Items[5];
extern ToolbarItemRec toolbar6Items[5];

// The ten tables in build order.
inline constexpr std::size_t kToolbarCount = 10;
extern const ToolbarTable kToolbarTables[kToolbarCount];

// Tooltip of an item in the interface language: English when english is set and the table
// gives one, else the Russian description.
const char *ToolbarTooltip(const ToolbarItemRec &row, bool english);

// Maps logical numbers 0 .. 98 to rows of the toolbar2 table: 2 and 3 swapped, 5 and 6 swapped,
// 24 .. 28 to rows 23 .. 27, the rest to themselves.
extern const std::array<int, 99> mm1;
// Item number (row + 1) of toolbar2 for a logical number, or 0 when the row does not exist.
int Toolbar2ItemOf(int logical);

// Host panels of the toolbars and where they go.
struct ToolbarHostSpec {
  const char *toolbar;
  int hostPanelResource;   // PTB, PTB5 or PTB6
  int parentPanel;         // MP or PR
  int top, left, height;   // height -1: keep the resource's
  const char *title;
  int tbTop, tbLeft, conform, conformBitmaps;
};
extern const ToolbarHostSpec kToolbarHosts[kToolbarCount];

}  // namespace wavsmith
