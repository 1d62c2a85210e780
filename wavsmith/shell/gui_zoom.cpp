// Zoom tools of the main graph: the four zoom toggles and the restore button of the left-edge
// column, the zoom at a click, and the return to the whole signal.
#include <cmath>

#include "state/callbacks.h"
#include "shell/gui_scrollbar.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "state/view_math.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

// Indices into toolbar1: the four zoom toggles take 0 to 3 and the restore button 4, so loops over
// the toggles stop at 4 and the search for a clicked item goes to 5.
enum ZoomItem { kZoomInX = 0, kZoomOutX = 1, kZoomInY = 2, kZoomOutY = 3, kRestore = 4 };
constexpr int kZoomMouseCursor = 13;

// Toolbars whose handle is not positive are skipped; Dimmed then reports 0, so a missing button
// counts as enabled.
void Dim(int item, int dimmed) {
  if (toolbar1[item] > 0) Toolbar_SetItemAttribute(toolbar1[item], 1, TOOLBAR_ATTR_ITEM_DIMMED, dimmed);
}

int Dimmed(int item) {
  int v = 0;
  if (toolbar1[item] > 0) Toolbar_GetItemAttribute(toolbar1[item], 1, TOOLBAR_ATTR_ITEM_DIMMED, &v);
  return v;
}

// The tool that follows a zoom tool: zone marking when its toggle is on, else none.
void LeaveZoomTool() {
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  if (ZonaTool) {
    SetGrafMode(kGrafZone);
  } else {
    // The timer is switched off only when the graph goes idle; zone marking keeps it running.
    SetCtrlAttribute(panelMP, MP_TIMER, ATTR_ENABLED, 0);
    SetGrafMode(kGrafIdle);
  }
}

void SetHorizBar(int32_t H) {
  if (HScrollBar > 0) ScrollBar_SetAttribute(panelMP, HScrollBar, kScrollAttrValue, H);
}

// Unlike the horizontal bar, the vertical position is also stored through SetVScrollPos even when
// no scroll bar exists.
void SetVertBar(int32_t V) {
  if (VScrollBar > 0) ScrollBar_SetAttribute(panelMP, VScrollBar, kScrollAttrValue, V);
  SetVScrollPos(V);
}

void ApplyX(const view::XZoom &z) {
  SetWindowWidth(z.width, z.visible);
  ShowWindow(z.window.winStart, z.window.windowStart, z.window.windowEnd, z.window.H);
  MasschtabX();
  SetHorizBar(z.window.H);
}

void ApplyY(const view::YZoom &z) {
  SetYRange(z.diapazonY, z.range.minY, z.range.maxY);
  SetVertBar(z.range.V);
}

}  // namespace

// The panel argument is the clicked toolbar's handle, matched against toolbar1 to find its item;
// unknown handles are ignored.
int masschtab99(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int item = -1;
  for (int k = 0; k < 5; ++k)
    if (toolbar1[k] == panel) item = k;
  if (item < 0) return 0;
  for (int c = 1; c <= 2; ++c) SetCursorAttribute(panelMP, MP_GRAPH, c, ATTR_CURSOR_ENABLED, 0);
  SetToolbarToggle(toolbar7[0], 0);
  if (panelPZ7 > 0) HidePanel(panelPZ7);
  // Restore only resets the scale; the cursors and toolbar7 toggle were already cleared above.
  if (item == kRestore) {
    ResetMasschtab();
    return 0;
  }
  // Toggling a zoom tool off returns to zone marking or idle, with the off background.
  if (!ToolbarToggleOn(panel)) {
    LeaveZoomTool();
    Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, ToolbarBgOff);
    return 0;
  }
  // Only one zoom toggle stays on, and the toolbar41 toggles are cleared so their tools cannot run
  // alongside zoom mode.
  for (int k = 0; k < 4; ++k)
    if (k != item) SetToolbarToggle(toolbar1[k], 0);
  Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, ToolbarBgOn);
  for (int k = 0; k < 3; ++k) SetToolbarToggle(toolbar41[k], 0);
  SetGrafMode(kGrafZoom);
  SetMouseCursor(kZoomMouseCursor);
  SetCtrlAttribute(panelMP, MP_TIMER, ATTR_ENABLED, 1);
  return 0;
}

// x and y are pixels from the plot area's top-left corner; a right click only switches to cursor
// mode.
void ZoomAtPoint(int x, int y, bool rightButton) {
  if (rightButton) {
    SetGrafMode(kGrafCursors);
    return;
  }
  if (x < 0 || x > PlotWidth || y < 0 || y > PlotHeight || PlotWidth <= 0 || PlotHeight <= 0) return;
  const double dt = DateSignal.dt, T = DateSignal.T;
  const uint32_t N = DateSignal.N;
  const double width = DateSignal.windowWidth;
  // Example: width 2, PlotWidth 400, x 100, windowStart 1, dt 0.01 gives 0.5 + 1 = 1.5, then 150
  // samples, so t = 1.5, snapped to a sample.
  const double t = std::nearbyint((width / PlotWidth * x + DateSignal.windowStart) / dt) * dt;
  // y grows downwards: with MaxY 5, DiapazonY 10, PlotHeight 200 and y 50, yc = 5 - 2.5 = 2.5.
  const double yc = MaxY - DiapazonY / PlotHeight * y;

  if (ToolbarToggleOn(toolbar1[kZoomInX])) {
    Dim(kZoomOutX, 0);
    Dim(kRestore, 0);
    const view::XZoom z = view::ZoomInX(t, width, T, dt, N, ScrollHMax);
    ApplyX(z);
    PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
    if (z.limit) {
      SetToolbarToggle(toolbar1[kZoomInX], 0);
      Dim(kZoomInX, 1);
      LeaveZoomTool();
    }
  } else if (ToolbarToggleOn(toolbar1[kZoomOutX])) {
    Dim(kZoomInX, 0);
    const view::XZoom z = view::ZoomOutX(t, width, T, dt, N, ScrollHMax);
    ApplyX(z);
    PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
    if (z.limit) {
      SetToolbarToggle(toolbar1[kZoomOutX], 0);
      Dim(kZoomOutX, 1);
      Dim(kZoomInX, 0);
      // Restore is dimmed only when both out-zooms have reached the whole signal, as in
      // ResetMasschtab.
      if (Dimmed(kZoomOutY)) Dim(kRestore, 1);
      LeaveZoomTool();
    }
  } else if (ToolbarToggleOn(toolbar1[kZoomInY])) {
    Dim(kZoomOutY, 0);
    Dim(kRestore, 0);
    const view::YZoom z = view::ZoomInY(yc, DiapazonY, MinY, MaxY, Razmax, ScrollVMax);
    // At the Y limit nothing is applied and MasschtabY is not called; only the tool is left and
    // the view redrawn.
    if (z.limit) {
      SetToolbarToggle(toolbar1[kZoomInY], 0);
      Dim(kZoomInY, 1);
      LeaveZoomTool();
      PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
      return;
    }
    ApplyY(z);
    if (KursorMode == 0) SnapGraphCursors();
    MasschtabY();
    // This branch redraws at once instead of posting a deferred call like the others.
    RedrawFromScroll(ViewOnlyTag());
  } else if (ToolbarToggleOn(toolbar1[kZoomOutY])) {
    Dim(kZoomInY, 0);
    const view::YZoom z = view::ZoomOutY(yc, DiapazonY, Razmax, ScrollVMax);
    ApplyY(z);
    if (z.limit) {
      SetToolbarToggle(toolbar1[kZoomOutY], 0);
      Dim(kZoomOutY, 1);
      Dim(kZoomInY, 0);
      if (Dimmed(kZoomOutX)) Dim(kRestore, 1);
      LeaveZoomTool();
    }
    MasschtabY();
    PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
  }
}

void ZoomAtClick() {
  int x = 0, y = 0, left = 0, right = 0, modifiers = 0;
  GetRelativeMouseState(panelMP, MP_GRAPH, &x, &y, &left, &right, &modifiers);
  int areaLeft = 0, areaTop = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_LEFT, &areaLeft);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_TOP, &areaTop);
  // A right press takes precedence over a left one when both are down.
  if (right) {
    ZoomAtPoint(0, 0, true);
  } else if (left) {
    ZoomAtPoint(x - areaLeft, y - areaTop, false);
  }
}

void ResetMasschtab() {
  ShowWholeSignal();
  for (int k = 0; k < 4; ++k) SetToolbarToggle(toolbar1[k], 0);
  Dim(kZoomInX, 0);
  Dim(kZoomInY, 0);
  // After a reset there is nothing to zoom out of or restore, so those three buttons are dimmed
  // and the horizontal bar goes to 0.
  Dim(kZoomOutX, 1);
  Dim(kZoomOutY, 1);
  Dim(kRestore, 1);
  SetHorizBar(0);
  MasschtabX();
  ApplySwing(Razmax);
  MasschtabY();
  // Also the end of the signal deletion, which clears the samples after this: a full redraw.
  PostDeferredCall(RedrawFromScroll, WholeSignalTag());
  LeaveZoomTool();
}

}  // namespace wavsmith
