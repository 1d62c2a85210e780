// The pointer tools of the main graph: the graph callback (cursor drag and key step, freehand,
// horizontal and straight drawing, zone marking, zoom clicks, the zone menu on the right
// button), the tool toggles of the left-edge toolbars and the two callbacks of the cursor panel.
//
// A drag is handled as press, moves and release: the graph reports the press (left click), each
// move while the button is held (pointer move) and the release (left click up). The samples
// between two reported positions are filled in one pass, so a fast move leaves no gap.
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
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {

double ZonaStart = 0.0;
double ZonaEnd = 0.0;
int32_t ZonaTool = 0;
int32_t ZonaStartIdx = 0, ZonaEndIdx = 0;
int32_t KeyStepPending = 0;
int32_t ActiveCursor = 1;

namespace {

constexpr int kZoneLabelWidth = 66;
constexpr int kZoneLabelDigits = 4;   // "960.0E-6", "1.280E-3": as many as the label holds

void EnableGraphCursors(int on) {
  for (int c = 1; c <= 2; ++c) SetCursorAttribute(panelMP, MP_GRAPH, c, ATTR_CURSOR_ENABLED, on);
}

void EnableTimer(int on) { SetCtrlAttribute(panelMP, MP_TIMER, ATTR_ENABLED, on); }

void Hide(int panel) {
  if (panel > 0) HidePanel(panel);
}

void ZoomTogglesOff() {
  for (int k = 0; k < 4; ++k) SetToolbarToggle(toolbar1[k], 0);
}

void DrawingTogglesOff(int except = -1) {
  for (int k = 0; k < 3; ++k)
    if (toolbar41[k] != except) SetToolbarToggle(toolbar41[k], 0);
}

// Plot-area offsets of the main graph within the control.
void PlotAreaOffset(int *left, int *top) {
  *left = 0;
  *top = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_LEFT, left);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_TOP, top);
}

// A click position (relative to the panel) as plot-area pixels.
void FromPanel(int panelX, int panelY, int *x, int *y) {
  int ctrlLeft = 0, ctrlTop = 0, areaLeft = 0, areaTop = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_LEFT, &ctrlLeft);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_TOP, &ctrlTop);
  PlotAreaOffset(&areaLeft, &areaTop);
  *x = panelX - ctrlLeft - areaLeft;
  *y = panelY - ctrlTop - areaTop;
}

// A pointer-move position (relative to the graph) as plot-area pixels.
void FromGraph(int graphX, int graphY, int *x, int *y) {
  int areaLeft = 0, areaTop = 0;
  PlotAreaOffset(&areaLeft, &areaTop);
  *x = graphX - areaLeft;
  *y = graphY - areaTop;
}

float *Samples() { return MasSignal.data(); }

// ---------------------------------------------------------------------------------------------
// Drags

struct Drag {
  bool active = false;
  int mode = kGrafIdle;
  int cursor = 1;          // cursor drag: the cursor taken
  int64_t last = 0;        // drawing: the last written index
  int64_t prev = 0;        // drawing: the index of the previous position
  double prevV = 0;        // freehand: the value of the previous position
  int64_t anchor = 0;      // straight line: the anchor index
  double anchorV = 0;      // straight and horizontal lines: the value of the press
  int64_t d = 0;           // zone: the fixed edge
  int64_t g = 0;           // zone: the moving edge as last drawn
  bool moved = false;      // zone: moved by at least one sample
  int hover = 0;           // zone: the edge taken at the press (ZonaEdgeHover)
};

Drag gDrag;

int CursorSlide(int c) { return c == 1 ? MP_M1 : MP_M2; }

void CursorDragAt(int x, int y) {
  const edit::GraphMap m = MainGraphMap();
  if (!edit::Inside(m, x, y)) return;
  const int c = gDrag.cursor;
  PlaceCursorAt(c, edit::NearestIndexOfX(m, x));
  const double kx = c == 1 ? KursorX1 : KursorX2;
  if (DateSignal.windowWidth > 0)
    SetCtrlVal(panelMP, CursorSlide(c), std::clamp((kx - DateSignal.windowStart) / DateSignal.windowWidth, 0.0, 1.0));
  KursorUpdate(c);
}

void CursorPress(int x, int y) {
  const edit::GraphMap m = MainGraphMap();
  const double t = edit::TimeOfX(m, x);
  KursoryFromGraph();
  const int c = std::fabs(t - KursorX2) >= std::fabs(t - KursorX1) ? 1 : 2;
  ActiveCursor = c;
  gDrag.cursor = c;
  SetActiveGraphCursor(panelMP, MP_GRAPH, c);
  CursorDragAt(x, y);
}

bool LeftButtonHeld() {
  int left = 0;
  return GetRelativeMouseState(panelMP, MP_GRAPH, nullptr, nullptr, &left, nullptr, nullptr) >= 0 && left != 0;
}

// The active cursor steps one sample the way the key moved the graph cursor, and goes on
// stepping while the left button is held, the graph and the readouts updated after each step.
// It stops at either end of the signal, and when a drag starts or the editor quits meanwhile.
void KeyStep() {
  static bool stepping = false;
  if (stepping) return;  // a key step that arrives while the held one runs
  int c = 1;
  GetActiveGraphCursor(panelMP, MP_GRAPH, &c);
  c = c == 2 ? 2 : 1;
  double x = 0, y = 0;
  GetGraphCursor(panelMP, MP_GRAPH, c, &x, &y);
  const double kx = c == 1 ? KursorX1 : KursorX2;
  if (x == kx) return;
  const int direction = x > kx ? 1 : -1;
  const int32_t &ki = c == 1 ? KursorIdx1 : KursorIdx2;
  stepping = true;
  do {
    const int32_t before = ki;
    PlaceCursorAt(c, static_cast<int64_t>(ki) + direction);
    KursorUpdate(c);
    ProcessSystemEvents();
    if (ki == before) break;
  } while (LeftButtonHeld() && !gDrag.active && QuitFlag == 0 && panelMP > 0);
  stepping = false;
  KeyStepPending = 0;
}

void FirstDrawnSample() {
  if (DateSignal.fillPosition == 0) SetFillPosition(DateSignal.visiblePoints);
}

void DrawPress(int mode, int x, int y) {
  const edit::GraphMap m = MainGraphMap();
  if (!edit::Inside(m, x, y) || DateSignal.N == 0 || !EnsureSignalCapacity(DateSignal.N)) return;
  const int64_t ip = mode == kGrafFreehand ? edit::NearestIndexOfX(m, x) : edit::TruncIndexOfX(m, x);
  const double vp = edit::ValueOfY(m, y);
  Samples()[ip] = static_cast<float>(vp);
  FirstDrawnSample();
  gDrag.active = true;
  gDrag.mode = mode;
  gDrag.last = gDrag.prev = gDrag.anchor = ip;
  gDrag.prevV = gDrag.anchorV = vp;
  SignalEdited(ip, ip + 1);
}

void DrawMove(int x, int y) {
  const edit::GraphMap m = MainGraphMap();
  if (!edit::Inside(m, x, y)) return;
  const uint32_t N = DateSignal.N;
  const double v = edit::ValueOfY(m, y);
  switch (gDrag.mode) {
    case kGrafFreehand: {
      const int64_t i = edit::NearestIndexOfX(m, x);
      if (i != gDrag.prev || v != gDrag.prevV) {
        SignalEdited(edit::FillRun(Samples(), N, gDrag.last, i, static_cast<float>(v)));
        gDrag.last = i;
      }
      gDrag.prev = i;
      gDrag.prevV = v;
      break;
    }
    case kGrafHorizontal: {
      const int64_t i = edit::TruncIndexOfX(m, x);
      if (i != gDrag.prev) {
        SignalEdited(edit::FillRun(Samples(), N, gDrag.last, i, static_cast<float>(gDrag.anchorV)));
        gDrag.last = i;
      }
      gDrag.prev = i;
      break;
    }
    case kGrafStraight: {
      const int64_t i = edit::TruncIndexOfX(m, x);
      if (i != gDrag.prev || v != gDrag.anchorV)
        SignalEdited(edit::LineFromAnchor(Samples(), N, gDrag.anchor, gDrag.anchorV, i, v));
      gDrag.prev = i;
      break;
    }
    default: break;
  }
  HintTimeY(x, y);
}

// A zone label at the edge `index`; `before` puts it left of the edge.
void ZoneLabelAt(int label, int64_t index, bool before) {
  if (label <= 0) return;
  int areaLeft = 0, areaTop = 0;
  PlotAreaOffset(&areaLeft, &areaTop);
  const int column = edit::ColumnOfIndex(MainGraphMap(), index);
  SetPanelPos(label, GraphTop, GraphLeft + areaLeft + column - (before ? kZoneLabelWidth : 0));
  // Both edges read to the same number of significant digits, whatever their decade.
  const double t = index * DateSignal.dt;
  SetCtrlAttribute(label, PZ2_NUMERIC, ATTR_PRECISION, view::EngineeringPrecision(t, kZoneLabelDigits));
  SetCtrlVal(label, PZ2_NUMERIC, t);
  DisplayPanel(label);
}

// The edge under the press decides what the drag moves: the start edge, the end edge, or a new
// zone. It is found from the press itself, as the timer finds it while the mouse hovers, so a
// hover noted before a change of the zone cannot pick the wrong edge.
int EdgeAt(const edit::GraphMap &m, int x) {
  if (!ZonaExists) return 0;
  const int64_t i = edit::HoverAt(m, x).index;
  return i == ZonaEndIdx ? 2 : i == ZonaStartIdx ? 1 : 0;
}

void ZonePress(int x) {
  EnableGraphCursors(0);
  const edit::GraphMap m = MainGraphMap();
  gDrag.active = true;
  gDrag.mode = kGrafZone;
  SetZonaEdgeHover(EdgeAt(m, x));
  gDrag.hover = ZonaEdgeHover;
  gDrag.d = gDrag.hover == 1 ? ZonaEndIdx : gDrag.hover == 2 ? ZonaStartIdx : edit::ZoneIndexOfX(m, x);
  gDrag.g = gDrag.d;
  gDrag.moved = false;
}

void ZoneMove(int x, int y) {
  const edit::GraphMap m = MainGraphMap();
  const int64_t c = edit::ZoneIndexOfX(m, x);
  if (std::llabs(c - gDrag.g) < 1) return;
  if (gDrag.hover == 0 && !gDrag.moved) ZoneLabelAt(panelPZ2a, gDrag.d, gDrag.d < c);
  gDrag.moved = true;
  PlotZonePreview(gDrag.d * DateSignal.dt, c * DateSignal.dt);
  gDrag.g = c;
  ZoneLabelAt(gDrag.hover == 1 ? panelPZ2a : panelPZ2b, c, gDrag.d > c);
  HintTime(x, y);
}

void ZoneRelease() {
  if (!gDrag.moved) return;
  SetZone(gDrag.d, gDrag.g);
}

void EndDrag() {
  const Drag d = gDrag;
  gDrag.active = false;
  if (d.mode == kGrafCursors) {
    SetActiveGraphCursor(panelMP, MP_GRAPH, d.cursor);
    PostDeferredCall(KursorSnap, nullptr);
  } else if (d.mode == kGrafZone) {
    ZoneRelease();
  }
}

void ZoneMenuAt(int panelX, int panelY) {
  int ctrlLeft = 0, ctrlTop = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_LEFT, &ctrlLeft);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_TOP, &ctrlTop);
  const int x = panelX - ctrlLeft, y = panelY - ctrlTop;
  if (x == 0 || y == 0 || panelPZ <= 0) return;
  UpdateZoneMenu();
  SetPanelPos(panelPZ, y + GraphTop, x + GraphLeft);
  RunPopupMenu(menubar2, MENUBAR2_ZONA, panelPZ, 0, 0);
}

}  // namespace

edit::GraphMap MainGraphMap() {
  edit::GraphMap m;
  m.windowStart = DateSignal.windowStart;
  m.windowWidth = DateSignal.windowWidth;
  m.dt = DateSignal.dt;
  m.winStart = WinStart;
  m.visible = DateSignal.visiblePoints;
  m.N = std::min<uint32_t>(DateSignal.N, MasSignal.empty() ? 0u : static_cast<uint32_t>(MasSignal.size() - 1));
  m.plotWidth = PlotWidth;
  m.plotHeight = PlotHeight;
  m.diapazonY = DiapazonY;
  m.minY = MinY;
  return m;
}

void SetZone(int64_t first, int64_t last) {
  if (first > last) std::swap(first, last);
  first = edit::ClampIndex(first, DateSignal.N);
  last = edit::ClampIndex(last, DateSignal.N);
  ZonaStartIdx = static_cast<int32_t>(first);
  ZonaEndIdx = static_cast<int32_t>(last);
  ZonaStart = first * DateSignal.dt;
  ZonaEnd = last * DateSignal.dt;
  SetZonaExists(1);
  ZoneLabelAt(panelPZ2a, first, true);
  ZoneLabelAt(panelPZ2b, last, false);
  UpdateZoneMenu();
  PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
}

void ClearZone() {
  SetZonaExists(0);
  ZonaStart = ZonaEnd = 0.0;
  ZonaStartIdx = ZonaEndIdx = 0;
  Hide(panelPZ2a);
  Hide(panelPZ2b);
  Hide(panelPZ3);
  UpdateZoneMenu();
  PostDeferredCall(RedrawFromScroll, ViewOnlyTag());
}

int CollbakGraf(int panel, int control, int event, void *, int eventData1, int eventData2) {
  if (panel != panelMP || control != MP_GRAPH) return 0;
  int x = 0, y = 0;
  switch (event) {
    case EVENT_KEYPRESS:
      KeyStepPending = 1;
      break;
    case EVENT_COMMIT:
      if (KeyStepPending && !gDrag.active) KeyStep();
      break;
    case EVENT_LEFT_CLICK:
      FromPanel(eventData2, eventData1, &x, &y);
      gDrag.active = false;
      switch (GrafMode) {
        case kGrafCursors:
          gDrag.active = true;
          gDrag.mode = kGrafCursors;
          CursorPress(x, y);
          break;
        case kGrafFreehand:
        case kGrafHorizontal:
        case kGrafStraight: DrawPress(GrafMode, x, y); break;
        case kGrafZone: ZonePress(x); break;
        case kGrafZoom: ZoomAtPoint(x, y, false); break;
        default: break;
      }
      break;
    case EVENT_MOUSE_POINTER_MOVE:
      if (!gDrag.active) break;
      FromGraph(eventData2, eventData1, &x, &y);
      if (gDrag.mode == kGrafCursors)
        CursorDragAt(x, y);
      else if (gDrag.mode == kGrafZone)
        ZoneMove(x, y);
      else
        DrawMove(x, y);
      break;
    case EVENT_VAL_CHANGED:
      // The graph has moved the active cursor to the mouse; the tool puts it on its sample.
      if (gDrag.active && gDrag.mode == kGrafCursors) KursorUpdate(gDrag.cursor);
      break;
    case EVENT_LEFT_CLICK_UP:
      if (gDrag.active) EndDrag();
      break;
    case EVENT_RIGHT_CLICK:
      if (GrafMode == kGrafZoom)
        ZoomAtPoint(0, 0, true);
      else
        ZoneMenuAt(eventData2, eventData1);
      break;
    default: break;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Tool toggles

int CollbakRisov(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int item = -1;
  for (int k = 0; k < 3; ++k)
    if (toolbar41[k] == panel) item = k;
  if (item < 0) return 0;
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  SetSignalFormed(1);
  EnableGraphCursors(0);
  SetToolbarToggle(toolbar7[0], 0);
  ZonaTool = 0;
  SetToolbarToggle(toolbar8[0], 0);
  DrawingTogglesOff(panel);
  const int on = ToolbarToggleOn(panel);
  Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, on ? ToolbarBgOn : ToolbarBgOff);
  static constexpr int kModes[3] = {kGrafFreehand, kGrafStraight, kGrafHorizontal};
  SetGrafMode(on ? kModes[item] : kGrafIdle);
  if (on)
    ZoomTogglesOff();
  else
    Hide(panelPZ7);
  EnableTimer(on);
  return 0;
}

int activKursor(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  EnableTimer(0);
  const int on = ToolbarToggleOn(panel);
  Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, on ? ToolbarBgOn : ToolbarBgOff);
  EnableGraphCursors(on);
  if (on) {
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    SetGrafMode(kGrafCursors);
    ZoomTogglesOff();
    DrawingTogglesOff();
    ZonaTool = 0;
    SetToolbarToggle(toolbar8[0], 0);
  } else {
    SetGrafMode(kGrafIdle);
  }
  return 0;
}

int CollbakPrivjazka(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetKursorMode(ToolbarToggleOn(panel) ? 1 : 0);
  Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, KursorMode ? ToolbarBgOn : ToolbarBgOff);
  return 0;
}

int CollbakZona(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  EnableGraphCursors(0);
  SetToolbarToggle(toolbar7[0], 0);
  Hide(panelPZ7);
  DrawingTogglesOff();
  ZonaTool = ToolbarToggleOn(panel) ? 1 : 0;
  Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, ZonaTool ? ToolbarBgOn : ToolbarBgOff);
  // A new zone tool starts with an empty clipboard: the paste waits for the next copy.
  EmptyZoneClipboard();
  if (ZonaTool) {
    SetGrafMode(kGrafZone);
  } else {
    if (GrafMode != kGrafZoom) {
      SetGrafMode(kGrafIdle);
      SetMouseCursor(VAL_DEFAULT_CURSOR);
    }
    ClearZone();
  }
  UpdateZoneMenu();
  EnableTimer(ZonaTool);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Cursor panel

int CollbakColor1(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int c1 = 0, c2 = 0;
  GetCtrlVal(panel, KURSORY_COLOR_1, &c1);
  GetCtrlVal(panel, KURSORY_COLOR_2, &c2);
  // The main graph and the graphs that mirror the cursor times draw each cursor alike.
  for (int graph : {MP_GRAPH, MP_GRAPH_2, MP_GRAPH_4, MP_GRAPH_5, MP_GRAPH_6}) {
    SetCursorAttribute(panelMP, graph, 1, ATTR_CURSOR_COLOR, c1);
    SetCursorAttribute(panelMP, graph, 2, ATTR_CURSOR_COLOR, c2);
  }
  return 0;
}

}  // namespace wavsmith
