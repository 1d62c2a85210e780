// A scroll bar drawn on a plain graph control: horizontal or vertical, with arrow buttons at both
// ends, a track and a thumb, auto-repeat while a button or the track is held, keys, and an owner
// callback that hears every change of the value and may veto or adjust it. The module knows
// nothing of what is scrolled.
//
// Geometry along the bar (pixels; for a vertical bar measured upwards from its bottom edge):
// the decrement button takes the first 15 pixels (horizontal: left end; vertical: top end), the
// increment button the last 16, the thumb centre travels over length - 33 pixels less the thumb.
// A vertical bar shows its minimum at the top.
#pragma once

#include <cstdint>

namespace wavsmith {

// Owner callback: (panel, control, event code, callback data, proposed value, pointer to the
// value). A non-zero result for codes 1..5 vetoes the change; for code 6 the callback may write
// any value through the pointer, which is then stored as it is.
using ScrollBarCallback = int (*)(int panel, int control, int event, void *callbackData, int value, int *valuePtr);

// Event codes passed to the owner callback.
enum ScrollBarEvent {
  kScrollLineDec = 1,
  kScrollLineInc = 2,
  kScrollPageDec = 3,
  kScrollPageInc = 4,
  kScrollThumb = 5,      // thumb drag, Home, End
  kScrollEnd = 6,        // end of an operation: release or a handled key
};

// Attributes of ScrollBar_SetAttribute / ScrollBar_GetAttribute.
enum ScrollBarAttribute {
  kScrollAttrValue = 1,
  kScrollAttrPageSize = 2,
  kScrollAttrMinimum = 3,
  kScrollAttrMaximum = 4,
  kScrollAttrColour = 5,
  kScrollAttrWidth = 6,
  kScrollAttrHeight = 7,
  kScrollAttrVertical = 8,
  kScrollAttrProportional = 9,
};

// Results.
enum {
  kScrollNotABar = -1,
  kScrollNotAGraph = -2,
  kScrollBadValue = -3,
  kScrollBadAttribute = -4,
};

// Hit regions of a press.
enum ScrollBarRegion {
  kRegionDecButton = 0,
  kRegionIncButton = 1,
  kRegionPageDec = 2,
  kRegionPageInc = 3,
  kRegionThumb = 4,
  kRegionNone = 5,
};

// New scroll bar (a graph labelled "scroll bar", 120 x 16 horizontal, 16 x 120 vertical) at
// (top, left) on the panel. Returns its control id, or -1 when it cannot be made or drawn.
int ScrollBar_Create(int panel, int top, int left, int vertical, ScrollBarCallback callback, void *callbackData);
// Turns an existing graph into a scroll bar (vertical when it is not wider than high). Without an
// owner callback the bar has no owner: it moves and draws, and nobody hears its changes (the
// toolkit cannot hand back the control's former callback). Returns the control id; -2 when the
// control is not a graph; -1 on other failure.
int ScrollBar_ConvertFromGraph(int panel, int control, ScrollBarCallback callback, void *callbackData);
// Gives the graph back (plot background from the face colour). -1 when it is not a scroll bar.
int ScrollBar_RevertToGraph(int panel, int control);
// 0; -1 not a scroll bar; -3 value rejected; -4 unknown attribute.
int ScrollBar_SetAttribute(int panel, int control, int attribute, int value);
int ScrollBar_GetAttribute(int panel, int control, int attribute, int *value);
// Re-reads the thumb position (from the last mouse position over the bar) as a thumb drag.
int ScrollBar_Update(int panel, int control);

// Inspection (tests, and callers that need the press position): hit region and thumb edges as
// last drawn (-1 without a thumb), along the bar in the coordinates above. Returns -1 when it is
// not a scroll bar.
struct ScrollBarView {
  int region = kRegionNone;
  int thumbLow = -1;
  int thumbHigh = -1;
  int width = 0;
  int height = 0;
  int vertical = 0;
  int mouseX = 0;   // last mouse position over the bar, pixels from its top-left
  int mouseY = 0;
};
int ScrollBar_Inspect(int panel, int control, ScrollBarView *view);

}  // namespace wavsmith
