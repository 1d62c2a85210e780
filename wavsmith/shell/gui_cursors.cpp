// The two measurement cursors of the main graph and their readouts (cursor panel, position
// slides, marker values), the snap that follows a cursor drag, and the main-window timer that
// shows the hover hints and finds the zone edge under the mouse.
#include <algorithm>
#include <cmath>

#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/pointer_tools.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "state/view_math.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

double KursorX1 = 0, KursorY1 = 0, KursorX2 = 0, KursorY2 = 0;
int32_t KursorIdx1 = 0, KursorIdx2 = 0;
int32_t ZonaEdgeHover = 0;

namespace {

constexpr int kCursor1Colour = 0xFF0000;
constexpr int kCursor2Colour = 0xFFFF00;
constexpr int kToolCursor = 13;
// The hover times read to as many significant digits as the zone-edge labels beside them.
constexpr int kHintDigits = 4;
constexpr int kEdgeCursor = VAL_SIZE_EW_CURSOR;
// The mirrors of the cursor times below the main graph.
constexpr int kMirrors[] = {MP_GRAPH_2, MP_GRAPH_4, MP_GRAPH_5, MP_GRAPH_6};

int gHoverCursor = VAL_DEFAULT_CURSOR;
int gSlideLeft[2] = {-1, -1};   // left of M1 and M2 as loaded

struct Kursor {
  double &x;
  double &y;
  int32_t &idx;
  int xCtrl, yCtrl, slide;
};

Kursor K(int c) {
  if (c == 1) return {KursorX1, KursorY1, KursorIdx1, KURSORY_X1, KURSORY_Y1, MP_M1};
  return {KursorX2, KursorY2, KursorIdx2, KURSORY_X2, KURSORY_Y2, MP_M2};
}

double T() { return DateSignal.T; }

float SampleAt(int64_t i) {
  i = edit::ClampIndex(i, DateSignal.N);
  return static_cast<std::size_t>(i) < MasSignal.size() ? MasSignal[static_cast<std::size_t>(i)] : 0.0f;
}

void SetHoverCursor(int style) {
  gHoverCursor = style;
  SetMouseCursor(style);
}

// Readouts are written only when what they show changes: every redraw comes here, and a write
// lays out the control's text again (a colour, its palette) even when it stays the same.
void ShowValue(int panel, int control, double v) {
  double shown = 0;
  if (GetCtrlVal(panel, control, &shown) < 0 || shown != v) SetCtrlVal(panel, control, v);
}

void ShowTextColour(int panel, int control, int colour) {
  int shown = 0;
  if (GetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, &shown) < 0 || shown != colour)
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, colour);
}

void WriteReadout(int c) {
  Kursor k = K(c);
  if (panelKURSORY <= 0) return;
  ShowValue(panelKURSORY, k.xCtrl, k.x);
  KursorPrecision(panelKURSORY, k.xCtrl);
  ShowValue(panelKURSORY, k.yCtrl, k.y);
}

void Mirror(int c, double x) {
  for (int g : kMirrors) SetGraphCursor(panelMP, g, c, x, 0.0);
}

// Locked: the graph cursor sits on the window edge when its time lies outside the window; the
// overview and the whole-track views show the true time.
void PlaceLocked(int c) {
  Kursor k = K(c);
  const double x = std::clamp(k.x, DateSignal.windowStart, DateSignal.windowEnd);
  SetGraphCursor(panelMP, MP_GRAPH, c, x, k.y);
  SetGraphCursor(panelMP, MP_GRAPH_2, c, x, 0.0);
  for (int g : {MP_GRAPH_4, MP_GRAPH_5, MP_GRAPH_6}) SetGraphCursor(panelMP, g, c, k.x, 0.0);
  WriteReadout(c);
}

// Free: the graph cursor is where the operator left it.
void ReadBackFree(int c) {
  Kursor k = K(c);
  GetGraphCursor(panelMP, MP_GRAPH, c, &k.x, &k.y);
  Mirror(c, k.x);
  WriteReadout(c);
}

void ClampBoth() {
  KursorX1 = std::clamp(KursorX1, 0.0, T());
  KursorX2 = std::clamp(KursorX2, 0.0, T());
  KursorY1 = std::clamp(KursorY1, MinY, MaxY);
  KursorY2 = std::clamp(KursorY2, MinY, MaxY);
}

void Differences() {
  if (panelKURSORY > 0) {
    ShowValue(panelKURSORY, KURSORY_X12, std::fabs(KursorX2 - KursorX1));
    KursorPrecision(panelKURSORY, KURSORY_X12);
    ShowValue(panelKURSORY, KURSORY_Y12, std::fabs(KursorY2 - KursorY1));
  }
  const double width = DateSignal.windowWidth;
  if (width > 0) {
    ShowValue(panelMP, MP_M1, std::clamp((KursorX1 - DateSignal.windowStart) / width, 0.0, 1.0));
    ShowValue(panelMP, MP_M2, std::clamp((KursorX2 - DateSignal.windowStart) / width, 0.0, 1.0));
  }
  KursorLabels();
  KursorMarkers();
}

// A cursor taken to the sample nearest its time.
void SnapToSample(int c) {
  Kursor k = K(c);
  k.idx = static_cast<int32_t>(edit::ClampIndex(edit::NearestIndex(k.x, DateSignal.dt), DateSignal.N));
  k.x = k.idx * DateSignal.dt;
  k.y = SampleAt(k.idx);
}

void Slide(int c) {
  double v = 0;
  GetCtrlVal(panelMP, K(c).slide, &v);
  Kursor k = K(c);
  k.x = DateSignal.windowStart + v * DateSignal.windowWidth;
  SnapToSample(c);
  if (KursorMode == 0) {
    k.x = std::clamp(k.x, 0.0, T());
    SetGraphCursor(panelMP, MP_GRAPH, c, k.x, std::clamp(k.y, MinY, MaxY));
  }
  KursorUpdate(c);
}

}  // namespace

void ResetKursors() {
  KursorX1 = KursorY1 = KursorX2 = KursorY2 = 0;
  KursorIdx1 = KursorIdx2 = 0;
}

int HoverCursorStyle() { return gHoverCursor; }

void KursorUpdate(int which) {
  if (panelMP <= 0) return;
  ClampBoth();
  if (KursorMode == 0) {
    ReadBackFree(1);
    ReadBackFree(2);
  } else {
    if (which == 1 || which == 3) PlaceLocked(1);
    if (which == 2 || which == 3) PlaceLocked(2);
  }
  Differences();
}

void KursorSnap(void *) {
  if (panelMP <= 0) return;
  KursorX1 = std::clamp(KursorX1, 0.0, T());
  KursorX2 = std::clamp(KursorX2, 0.0, T());
  KursorIdx1 = static_cast<int32_t>(edit::ClampIndex(edit::NearestIndex(KursorX1, DateSignal.dt), DateSignal.N));
  KursorIdx2 = static_cast<int32_t>(edit::ClampIndex(edit::NearestIndex(KursorX2, DateSignal.dt), DateSignal.N));
  KursorY1 = std::clamp(static_cast<double>(SampleAt(KursorIdx1)), MinY, MaxY);
  KursorY2 = std::clamp(static_cast<double>(SampleAt(KursorIdx2)), MinY, MaxY);
  if (KursorMode == 1) {
    SnapToSample(1);
    PlaceLocked(1);
    PlaceLocked(2);
  } else {
    SnapToSample(2);
    PlaceLocked(1);
    PlaceLocked(2);
    ReadBackFree(1);
    ReadBackFree(2);
  }
  Differences();
}

int CollbakCursor1(int, int, int event, void *, int, int) {
  if (event == EVENT_VAL_CHANGED) Slide(1);
  return 0;
}

int CollbakCursor2(int, int, int event, void *, int, int) {
  if (event == EVENT_VAL_CHANGED) Slide(2);
  return 0;
}

void KursorPrecision(int panel, int control) {
  double v = 0;
  if (GetCtrlVal(panel, control, &v) < 0) return;
  const int precision = edit::KursorPrecisionFor(v);
  int shown = -1;
  if (GetCtrlAttribute(panel, control, ATTR_PRECISION, &shown) < 0 || shown != precision)
    SetCtrlAttribute(panel, control, ATTR_PRECISION, precision);
}

// Two slides at the same place would hide one another: they part by 6 pixels when the cursors
// are closer than one sample or both lie outside the window on the same side.
void KursorLabels() {
  for (int c = 0; c < 2; ++c)
    if (gSlideLeft[c] < 0) GetCtrlAttribute(panelMP, c == 0 ? MP_M1 : MP_M2, ATTR_LEFT, &gSlideLeft[c]);
  const double ws = DateSignal.windowStart, we = DateSignal.windowEnd;
  const bool apart = std::fabs(KursorX1 - KursorX2) < DateSignal.dt || (KursorX1 < ws && KursorX2 < ws) ||
                     (KursorX1 > we && KursorX2 > we);
  SetCtrlAttribute(panelMP, MP_M1, ATTR_LEFT, gSlideLeft[0] - (apart ? 3 : 0));
  SetCtrlAttribute(panelMP, MP_M2, ATTR_LEFT, gSlideLeft[1] + (apart ? 3 : 0));
}

// The marker flags at both cursors; the left pair belongs to the earlier cursor.
void KursorMarkers() {
  auto flag = [](int track, double x) {
    std::size_t count = 0;
    const uint16_t *flags = MarkerTrackFlags(track, &count);
    const int64_t i = edit::ClampIndex(edit::NearestIndex(x, DateSignal.dt), DateSignal.N);
    return flags != nullptr && static_cast<std::size_t>(i) < count && flags[i] != 0 ? "1" : "0";
  };
  const bool first = KursorX1 <= KursorX2;
  const double left = first ? KursorX1 : KursorX2, right = first ? KursorX2 : KursorX1;
  const int leftColour = first ? kCursor1Colour : kCursor2Colour, rightColour = first ? kCursor2Colour : kCursor1Colour;
  const struct {
    int control, track;
    double x;
    int colour;
  } texts[] = {{MP_TEXTMSG11, 0, left, leftColour},
               {MP_TEXTMSG21, 1, left, leftColour},
               {MP_TEXTMSG12, 0, right, rightColour},
               {MP_TEXTMSG22, 1, right, rightColour}};
  for (const auto &t : texts) {
    SetCtrlVal(panelMP, t.control, flag(t.track, t.x));
    ShowTextColour(panelMP, t.control, t.colour);
  }
}

namespace {

// Left of the plot area of the main graph on the main window.
int PlotLeft() {
  int left = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_LEFT, &left);
  return GraphLeft + left;
}

int PlotTop() {
  int top = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_TOP, &top);
  return GraphTop + top;
}

}  // namespace

void HintTime(int x, int y) {
  if (panelPZ3 <= 0) return;
  const edit::HoverPoint h = edit::HoverAt(MainGraphMap(), x);
  SetPanelPos(panelPZ3, y + PlotTop() - 18, h.column + PlotLeft() + 2);
  SetCtrlAttribute(panelPZ3, PZ3_RING, ATTR_PRECISION, view::EngineeringPrecision(h.t, kHintDigits));
  SetCtrlVal(panelPZ3, PZ3_RING, h.t);
  DisplayPanel(panelPZ3);
}

void HintTimeY(int x, int y) {
  if (panelPZ7 <= 0) return;
  const edit::GraphMap m = MainGraphMap();
  const edit::HoverPoint h = edit::HoverAt(m, x);
  SetPanelPos(panelPZ7, y + PlotTop() + 18, h.column + PlotLeft() + 2);
  SetCtrlAttribute(panelPZ7, PZ7_RING1, ATTR_PRECISION, view::EngineeringPrecision(h.t, kHintDigits));
  SetCtrlVal(panelPZ7, PZ7_RING1, h.t);
  SetCtrlVal(panelPZ7, PZ7_RING2, MaxY - y * (DiapazonY / std::max(PlotHeight, 1)));
  DisplayPanel(panelPZ7);
}

// The mouse is read relative to the main graph itself (screen positions are not reliable where
// the window system does not report window placement).
int CollbakTimer(int, int, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK || panelMP <= 0) return 0;
  int x = 0, y = 0, areaLeft = 0, areaTop = 0;
  if (GetRelativeMouseState(panelMP, MP_GRAPH, &x, &y, nullptr, nullptr, nullptr) < 0) return 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_LEFT, &areaLeft);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_TOP, &areaTop);
  x -= areaLeft;
  y -= areaTop;
  if (x < 0 || x > PlotWidth || y < 0 || y > PlotHeight) {
    if (ZonaTool == 0)
      SetHoverCursor(VAL_DEFAULT_CURSOR);
    else if (panelPZ3 > 0)
      HidePanel(panelPZ3);
    return 0;
  }
  if (GrafMode < 3) {
    SetHoverCursor(VAL_DEFAULT_CURSOR);
    HintTimeY(x, y);
  } else if (GrafMode == kGrafZone) {
    // Edges compare as sample indices: one sample off is no hover, whatever the scroll.
    const int64_t i = edit::HoverAt(MainGraphMap(), x).index;
    if (ZonaExists && i == ZonaEndIdx)
      ZonaEdgeHover = 2;
    else if (ZonaExists && i == ZonaStartIdx)
      ZonaEdgeHover = 1;
    else
      ZonaEdgeHover = 0;
    SetHoverCursor(ZonaEdgeHover != 0 ? kEdgeCursor : VAL_DEFAULT_CURSOR);
    HintTime(x, y);
  } else {
    SetHoverCursor(kToolCursor);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// The cursors' positions: written here only; the pointer tools' drag and key steps call these.

// A cursor placed at sample `index` (cursor drag and key step).
void PlaceCursorAt(int c, int64_t index) {
  double &x = c == 1 ? KursorX1 : KursorX2;
  double &y = c == 1 ? KursorY1 : KursorY2;
  int32_t &idx = c == 1 ? KursorIdx1 : KursorIdx2;
  index = edit::ClampIndex(index, DateSignal.N);
  idx = static_cast<int32_t>(index);
  x = index * DateSignal.dt;
  y = static_cast<std::size_t>(index) < MasSignal.size() ? MasSignal[static_cast<std::size_t>(index)] : 0.0f;
  if (KursorMode == 0) {
    x = std::clamp(x, 0.0, DateSignal.T);
    y = std::clamp(y, MinY, MaxY);
    SetGraphCursor(panelMP, MP_GRAPH, c, x, y);
  }
}

void SetZonaEdgeHover(int32_t edge) { ZonaEdgeHover = edge; }

// Both cursors as the graph shows them.
void KursoryFromGraph() {
  GetGraphCursor(panelMP, MP_GRAPH, 1, &KursorX1, &KursorY1);
  GetGraphCursor(panelMP, MP_GRAPH, 2, &KursorX2, &KursorY2);
}

// Typed coordinates. With the cursors free the graph cursors are put there first: the readout
// reads them back, and would otherwise undo what was typed.
int CollbakKursor(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  GetCtrlVal(panel, KURSORY_X1, &KursorX1);
  GetCtrlVal(panel, KURSORY_X2, &KursorX2);
  GetCtrlVal(panel, KURSORY_Y1, &KursorY1);
  GetCtrlVal(panel, KURSORY_Y2, &KursorY2);
  KursorIdx1 = static_cast<int32_t>(edit::ClampIndex(edit::NearestIndex(KursorX1, DateSignal.dt), DateSignal.N));
  KursorIdx2 = static_cast<int32_t>(edit::ClampIndex(edit::NearestIndex(KursorX2, DateSignal.dt), DateSignal.N));
  if (KursorMode == 0) {
    SetGraphCursor(panelMP, MP_GRAPH, 1, std::clamp(KursorX1, 0.0, DateSignal.T), std::clamp(KursorY1, MinY, MaxY));
    SetGraphCursor(panelMP, MP_GRAPH, 2, std::clamp(KursorX2, 0.0, DateSignal.T), std::clamp(KursorY2, MinY, MaxY));
  }
  KursorUpdate(3);
  return 0;
}

}  // namespace wavsmith
