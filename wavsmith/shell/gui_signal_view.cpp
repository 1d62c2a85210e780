// The signal view of the main window: redraw, plots, scroll bars, overview click, discrete
// points, plot colour and the axis functions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "files/gui_files.h"
#include "state/callbacks.h"
#include "shell/gui_scrollbar.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "state/view_math.h"
#include "state/composer_state.h"
#include "state/segment_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {


const uint16_t *MarkerTrackFlags(int track, std::size_t *count) {
  const bool valid = track == 0 || track == 1;
  if (count != nullptr) *count = valid ? MasMarker[track].flags.size() : 0;
  if (!valid || MasMarker[track].flags.empty()) return nullptr;
  // The flags are 0 or 1: the same values read as unsigned.
  return reinterpret_cast<const uint16_t *>(MasMarker[track].flags.data());
}

int HScrollBar = 0, VScrollBar = 0;
int32_t HScrollPending = 0, VScrollPending = 0, HPosPrev = 0, LastScrollCode = 6;

namespace {

constexpr int kFrameColour = 0x00CCFF;
constexpr int kZoneColour = ColorKompon[30];
constexpr int kDiscreteColour = 0xFF0000;
// A window of more samples than this many per pixel column is plotted from its envelope.
constexpr std::size_t kEnvelopeFactor = 4;

int gViewOnly = 0;

// Per-column envelope of a waveform with the geometry it was computed for.
struct EnvelopeCache {
  bool valid = false;
  bool envelope = false;   // false: the samples are plotted as they are
  std::size_t n = 0;       // the samples plotted, the first at x0, dx apart
  double x0 = 0, dx = 0;
  std::vector<float> env;
  view::EnvelopeLayout layout;
  // The samples' first index and count, x0, dx, the x range, the columns, and the generation of
  // the summary the envelope was read from.
  using Key = graphplain::KeptInputs<std::size_t, std::size_t, double, double, double, double, int, uint64_t>;
  Key key;

  bool Same(std::size_t f, std::size_t count, double a0, double d, double lo, double hi, int cols,
            uint64_t gen) const {
    return valid && key == Key(f, count, a0, d, lo, hi, cols, gen);
  }
  void Set(std::size_t f, std::size_t count, double a0, double d, double lo, double hi, int cols, uint64_t gen) {
    valid = true;
    key = Key(f, count, a0, d, lo, hi, cols, gen);
    n = count;
    x0 = a0;
    dx = d;
    layout = view::EnvelopeGeometry(lo, hi, cols);
  }
};

EnvelopeCache gWindowCache;
// The window's column bounds and the columns' reductions as a change of the whole signal
// reads them; kept across redraws (the window and the width seldom change between them).
view::EnvelopeBoundsMemo gWindowBounds;
std::vector<graphplain::Reduced<float>> gWindowColumns;
EnvelopeCache gOverviewCache;
EnvelopeCache gMarkerCache[2];

bool gContentChanged = true;   // the signal may differ from what the envelopes were made of
bool gPlotWanted = false;      // RedrawFromScroll left a plot to do
bool gFlushPosted = false;
bool gInDiscretePass = false;
int gOverviewFrame = 0;        // plot handle of the frame on the overview
SignalViewStats gStats;

std::vector<int16_t> gDiskretGrid;   // DiskretGrid: 752 x 390 cells, 1 = a point was drawn there

int PlotAreaWidth(int control) {
  int w = 0;
  GetCtrlAttribute(panelMP, control, ATTR_PLOT_AREA_WIDTH, &w);
  return w;
}

int PlotAreaLeft(int control) {
  int left = 0;
  GetCtrlAttribute(panelMP, control, ATTR_PLOT_AREA_LEFT, &left);
  return left;
}

void PlotZoneRectangle(int control) {
  if (ZonaExists)
    PlotRectangle(panelMP, control, ZonaStart, Razmax / 2, ZonaEnd, -Razmax / 2, kZoneColour, kZoneColour);
}

int PlotCache(int control, const EnvelopeCache &c, const float *samples) {
  ++gStats.plots;
  if (c.envelope)
    return PlotWaveform(panelMP, control, c.env.data(), c.env.size(), VAL_FLOAT, 1.0, 0.0, c.layout.x0,
                        c.layout.dx, VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID, 1, DateSignal.plotColour);
  return PlotWaveform(panelMP, control, samples, c.n, VAL_FLOAT, 1.0, 0.0, c.x0, c.dx, VAL_THIN_LINE,
                      VAL_EMPTY_SQUARE, VAL_SOLID, 1, DateSignal.plotColour);
}

// Number of samples of the window: visible + 1, as far as the signal storage reaches.
std::size_t WindowCount() {
  const std::size_t start = static_cast<std::size_t>(std::max(WinStart, 0));
  const std::size_t want = static_cast<std::size_t>(std::max(DateSignal.visiblePoints, 0)) + 1;
  if (start >= MasSignal.size()) return 0;
  return std::min(want, MasSignal.size() - start);
}

const float *WindowSamples() { return MasSignal.data() + std::max(WinStart, 0); }

// The window's envelope, read from the signal's summary when the window is dense; otherwise the
// window's samples are plotted as they are, straight from the signal.
// allChanged: any sample may have changed; the signal is summarised anew (one pass over it), and
// a dense window's envelope is read in the same pass.
void PrepareWindow(bool allChanged) {
  const std::size_t start = static_cast<std::size_t>(std::max(WinStart, 0));
  const std::size_t n = WindowCount();
  const double x0 = start * DateSignal.dt;
  const double xmin = DateSignal.windowStart, xmax = DateSignal.windowEnd;
  const int columns = PlotAreaWidth(MP_GRAPH);
  if (allChanged) {
    if (n > 0 && columns > 0 && xmax > xmin && n > kEnvelopeFactor * static_cast<std::size_t>(columns)) {
      const std::vector<std::size_t> &bounds = gWindowBounds.Get(start, n, x0, DateSignal.dt, xmin, xmax, columns);
      std::vector<graphplain::Reduced<float>> &r = gWindowColumns;
      r.resize(static_cast<std::size_t>(columns));
      SignalAllChanged(bounds.data(), columns, r.data());
      gWindowCache.Set(start, n, x0, DateSignal.dt, xmin, xmax, columns, SignalGeneration());
      gWindowCache.envelope = true;
      gWindowCache.env.resize(2 * static_cast<std::size_t>(columns));
      view::EnvelopeFromColumns(bounds.data(), r.data(), columns, gWindowCache.env.data());
      ++gStats.windowEnvelopes;
      return;
    }
    SignalAllChanged(nullptr, 0, nullptr);
  }
  SignalSummary();   // summarises storage replaced whole before its generation is read
  const uint64_t gen = SignalGeneration();
  if (gWindowCache.Same(start, n, x0, DateSignal.dt, xmin, xmax, columns, gen)) return;
  gWindowCache.Set(start, n, x0, DateSignal.dt, xmin, xmax, columns, gen);
  gWindowCache.envelope = columns > 0 && xmax > xmin && n > kEnvelopeFactor * static_cast<std::size_t>(columns);
  if (n == 0 || !gWindowCache.envelope) return;
  gWindowCache.env.resize(2 * static_cast<std::size_t>(columns));
  view::Envelope(SignalSummary(), MasSignal.data(), start, n, x0, DateSignal.dt, xmin, xmax, columns,
                 gWindowCache.env.data());
  ++gStats.windowEnvelopes;
}

void PrepareOverview() {
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(DateSignal.N) + 1, MasSignal.size());
  const double T = DateSignal.T;
  const int columns = PlotAreaWidth(MP_GRAPH_4);
  const uint64_t gen = SignalGeneration();
  if (gOverviewCache.Same(0, n, 0.0, DateSignal.dt, 0.0, T, columns, gen)) return;
  gOverviewCache.Set(0, n, 0.0, DateSignal.dt, 0.0, T, columns, gen);
  gOverviewCache.envelope = columns > 0 && T > 0 && n > kEnvelopeFactor * static_cast<std::size_t>(columns);
  if (!gOverviewCache.envelope) return;
  // The whole signal in the window with the same partition: the window's envelope serves.
  if (gWindowCache.envelope && gWindowCache.Same(0, n, 0.0, DateSignal.dt, 0.0, T, columns, gen)) {
    gOverviewCache.env = gWindowCache.env;
    return;
  }
  gOverviewCache.env.resize(2 * static_cast<std::size_t>(columns));
  view::Envelope(SignalSummary(), MasSignal.data(), 0, n, 0.0, DateSignal.dt, 0.0, T, columns,
                 gOverviewCache.env.data());
  ++gStats.overviewEnvelopes;
}

void PlotWindowCurve() {
  if (gWindowCache.n == 0) {
    SetSignalPlotHandle(0);
    return;
  }
  const int h = PlotCache(MP_GRAPH, gWindowCache, WindowSamples());
  SetSignalPlotHandle(h > 0 ? h : 0);
}

// The main graph: zone, window curve.
void PlotMainGraph() {
  DeleteGraphPlot(panelMP, MP_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  PlotZoneRectangle(MP_GRAPH);
  PlotWindowCurve();
}

void PlotOverviewFrame() {
  const double width = DateSignal.windowWidth;
  const int k = view::OverviewFrameWidening(DateSignal.T, width);
  const int h = PlotRectangle(panelMP, MP_GRAPH_4, DateSignal.windowStart - k * width, MaxY + 0.05,
                              DateSignal.windowEnd + k * width, MinY - 0.05, kFrameColour, VAL_TRANSPARENT);
  gOverviewFrame = h > 0 ? h : 0;
}

void PlotOverview() {
  DeleteGraphPlot(panelMP, MP_GRAPH_4, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  PlotZoneRectangle(MP_GRAPH_4);
  if (gOverviewCache.n > 0) PlotCache(MP_GRAPH_4, gOverviewCache, MasSignal.data());
  PlotOverviewFrame();
}

// The flags of a track, or nullptr while the signal has no markers (the track is empty).
const int16_t *TrackFlags(int track, std::size_t *count) {
  const std::vector<int16_t> &flags = MasMarker[track].flags;
  *count = flags.size();
  return flags.empty() ? nullptr : flags.data();
}

// What the view last plotted on a marker graph and the plots it left there. A redraw that would
// plot the same again (an edit of the signal alone, a vertical scroll) leaves the graph and its
// paint alone, as long as the graph still holds exactly those plots (nothing cleared it since).
struct MarkerGraphShown {
  bool valid = false;
  const void *data = nullptr;   // the track's storage
  uint64_t generation = 0;      // of the track's summary
  std::vector<double> key;      // what else the plots were made of
  std::vector<int> handles;     // plots left on the graph

  bool Holds(int control, const void *d, uint64_t gen, const std::vector<double> &k) const {
    if (!valid || data != d || generation != gen || key != k) return false;
    int count = -1;
    if (GetPlotCount(panelMP, control, &count) < 0 || count != static_cast<int>(handles.size())) return false;
    for (int h : handles)
      if (GraphHasPlot(panelMP, control, h) != 1) return false;
    return true;
  }
  void Set(const void *d, uint64_t gen, std::vector<double> k) {
    valid = true;
    data = d;
    generation = gen;
    key = std::move(k);
    handles.clear();
  }
  void Keep(int handle) {
    if (handle > 0)
      handles.push_back(handle);
    else
      valid = false;   // the plot failed: tried again next time
  }
};

MarkerGraphShown gMarkerWindowShown[2];
MarkerGraphShown gMarkerTrackShown[2];

// Digital views of the window (one per track): the window's flags as they are while there are
// few of them, else two per column read from the track's summary.
void PlotMarkerWindows() {
  std::vector<uint16_t> columnFlags;
  for (int t = 0; t < 2; ++t) {
    const int control = MP_DIGGRAPH[t];
    std::size_t count = 0;
    const int16_t *flags = TrackFlags(t, &count);
    const std::size_t start = static_cast<std::size_t>(std::max(WinStart, 0));
    const bool any = flags != nullptr && start < count;
    const std::size_t n = any ? std::min(static_cast<std::size_t>(DateSignal.visiblePoints) + 1, count - start) : 0;
    const int columns = PlotAreaWidth(control);
    if (any) MarkerSummary(t);   // summarises storage replaced whole before its generation is read
    const uint64_t gen = any ? MarkerGeneration(t) : 0;
    std::vector<double> key = {static_cast<double>(start), static_cast<double>(n), static_cast<double>(columns)};
    MarkerGraphShown &shown = gMarkerWindowShown[t];
    if (shown.Holds(control, flags, gen, key)) continue;
    shown.Set(flags, gen, std::move(key));
    ++gStats.markerWindowPlots;
    ClearDigitalGraph(panelMP, control);
    if (!any) continue;
    if (columns > 0 && n > 2 * static_cast<std::size_t>(columns)) {
      columnFlags.resize(2 * static_cast<std::size_t>(columns));
      view::DigitalEnvelope(MarkerSummary(t), flags, start, n, columns, columnFlags.data());
      shown.Keep(PlotDigitalLines(panelMP, control, columnFlags.data(), columnFlags.size(), VAL_SHORT_INTEGER, 1));
    } else {
      shown.Keep(PlotDigitalLines(panelMP, control, flags + start, n, VAL_SHORT_INTEGER, 1));
    }
  }
}

// Whole-track views with the window frame, from the tracks' summaries.
void PlotMarkerTracks() {
  const double T = DateSignal.T, width = DateSignal.windowWidth;
  for (int t = 0; t < 2; ++t) {
    const int control = MP_GRAPH22[t];
    std::size_t count = 0;
    const int16_t *flags = TrackFlags(t, &count);
    const std::size_t n = flags != nullptr ? std::min<std::size_t>(static_cast<std::size_t>(DateSignal.N) + 1, count) : 0;
    const int columns = PlotAreaWidth(control);
    if (flags != nullptr) MarkerSummary(t);
    const uint64_t gen = flags != nullptr ? MarkerGeneration(t) : 0;
    const int k = view::MarkerFrameWidening(T, width);
    const double frameLeft = DateSignal.windowStart - k * width, frameRight = DateSignal.windowEnd + k * width;
    std::vector<double> key = {static_cast<double>(n), static_cast<double>(columns), T, DateSignal.dt, frameLeft,
                               frameRight, static_cast<double>(DateSignal.plotColour)};
    MarkerGraphShown &shown = gMarkerTrackShown[t];
    if (shown.Holds(control, flags, gen, key)) continue;
    shown.Set(flags, gen, std::move(key));
    ++gStats.markerTrackPlots;
    DeleteGraphPlot(panelMP, control, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
    if (flags == nullptr) continue;
    EnvelopeCache &c = gMarkerCache[t];
    if (!c.Same(0, n, 0.0, DateSignal.dt, 0.0, T, columns, gen)) {
      c.Set(0, n, 0.0, DateSignal.dt, 0.0, T, columns, gen);
      c.envelope = columns > 0 && T > 0 && n > 0;
      if (c.envelope) {
        c.env.resize(2 * static_cast<std::size_t>(columns));
        view::Envelope(MarkerSummary(t), flags, 0, n, 0.0, DateSignal.dt, 0.0, T, columns, c.env.data());
      }
    }
    if (c.envelope)
      shown.Keep(PlotWaveform(panelMP, control, c.env.data(), c.env.size(), VAL_FLOAT, 1.0, 0.0, c.layout.x0,
                              c.layout.dx, VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID, 1, DateSignal.plotColour));
    shown.Keep(PlotRectangle(panelMP, control, frameLeft, 1.05, frameRight, -0.05, kFrameColour, VAL_TRANSPARENT));
  }
}

// The discrete-points pass over the window. Stops early when the operator switches the
// display off meanwhile (events are processed now and then).
void DiscretePass(double rowVolts) {
  if (gInDiscretePass) return;
  gInDiscretePass = true;
  gDiskretGrid.assign(static_cast<std::size_t>(view::kGridColumns) * view::kGridRows, 0);
  const std::size_t n = WindowCount();
  const float *window = WindowSamples();
  const double dt = DateSignal.dt, width = DateSignal.windowWidth;
  double lastEvents = Timer();
  for (std::size_t k = 0; k < n; ++k) {
    const float v = window[k];
    const auto cell = view::DiscreteCell(static_cast<int64_t>(k), dt, width, v, MinY, rowVolts);
    if (cell) {
      int16_t &slot = gDiskretGrid[static_cast<std::size_t>(cell->column) * view::kGridRows +
                                   static_cast<std::size_t>(cell->row)];
      if (slot == 0) {
        slot = 1;
        PlotPoint(panelMP, MP_GRAPH, (static_cast<double>(WinStart) + static_cast<double>(k)) * dt, v,
                  VAL_SOLID_SQUARE, kDiscreteColour);
      }
    }
    // Every 201 samples the operator gets a chance to switch the display off (events are
    // processed when 20 ms have passed since the last time, so a long window stays fast).
    if (k % 201 == 200 && Timer() - lastEvents > 0.02) {
      ProcessSystemEvents();
      lastEvents = Timer();
      if (ShowDiskrety == 0) {
        PlotMainGraph();
        break;
      }
    }
  }
  gInDiscretePass = false;
}

void HorizBarValue(int32_t H) {
  if (HScrollBar > 0) ScrollBar_SetAttribute(panelMP, HScrollBar, kScrollAttrValue, H);
}

void Post(DeferredCallbackPtr fn, void *data) { PostDeferredCall(fn, data); }

// The plot of the view: window, overview, marker views, cursors, discrete points, insertion
// overlay. `changed`: any sample of the signal may have changed. Envelopes are read again from
// the summaries when these changed since the envelopes were made.
void PlotView(bool changed) {
  gPlotWanted = false;
  // Any sample may have changed: the signal is summarised anew. The marker tracks change only
  // through their announced edits.
  const bool allChanged = changed || gContentChanged;
  if (allChanged) ++gStats.signalScans;
  gContentChanged = false;
  LastScrollCode = 6;
  if (panelMP <= 0) {
    if (allChanged) SignalAllChanged(nullptr, 0, nullptr);
    return;
  }
  PrepareWindow(allChanged);
  PlotMainGraph();
  PrepareOverview();
  PlotOverview();
  if (MarkersPresent) {
    PlotMarkerWindows();
    PlotMarkerTracks();
  }
  KursorUpdate(3);
  if (ShowDiskrety) DiscretePass(DiapazonY / 387);
  if (VstavkaShown && panelPR > 0) {
    double count = 0, position = 0;
    GetCtrlVal(panelPR, PR_KOL, &count);
    GetCtrlVal(panelPR, PR_VSTAVKA_1, &position);
    DrawVstavkaZone(position, count);
  }
}

void FlushDeferred(void *) {
  gFlushPosted = false;
  if (gInDiscretePass) {
    // The pass processes events; the plot waits until it has finished.
    gFlushPosted = true;
    Post(FlushDeferred, nullptr);
    return;
  }
  if (gPlotWanted) PlotView(false);
}

// Zone labels at the zone edges, measured from the left of the main graph's plot area; the
// start label sits left of its edge. A label whose edge left the window stays at the side.
void PlaceZoneLabels() {
  const double perPixel = DateSignal.windowWidth / std::max(PlotWidth, 1);
  if (!(perPixel > 0)) return;
  const int left = GraphLeft + PlotAreaLeft(MP_GRAPH);
  auto column = [&](double t) {
    const double x = (t - DateSignal.windowStart) / perPixel;
    return static_cast<int>(std::clamp(x, -1e6, 1e6));
  };
  int x = column(ZonaStart) - 66;
  if (x < -66)
    x = -66;
  else if (x > PlotWidth)
    x = PlotWidth;
  if (panelPZ2a > 0) SetPanelAttribute(panelPZ2a, ATTR_LEFT, left + x);
  x = std::clamp(column(ZonaEnd), 0, PlotWidth);
  if (panelPZ2b > 0) SetPanelAttribute(panelPZ2b, ATTR_LEFT, left + x);
}

}  // namespace

// Both graph cursors of the main graph to the sample nearest to them, inside the shown range.
void SnapGraphCursors() {
  const double dt = DateSignal.dt;
  for (int c = 1; c <= 2; ++c) {
    double x = 0, y = 0;
    if (GetGraphCursor(panelMP, MP_GRAPH, c, &x, &y) < 0) continue;
    int64_t index = std::llround(x / dt);
    index = std::clamp<int64_t>(index, 0, static_cast<int64_t>(MasSignal.empty() ? 0 : MasSignal.size() - 1));
    x = std::clamp(static_cast<double>(index) * dt, 0.0, DateSignal.T);
    y = MasSignal.empty() ? 0.0 : std::clamp(static_cast<double>(MasSignal[static_cast<std::size_t>(index)]), MinY, MaxY);
    SetGraphCursor(panelMP, MP_GRAPH, c, x, y);
  }
}

void *ViewOnlyTag() { return &gViewOnly; }

void ForgetLastScroll() { LastScrollCode = 6; }

void *WholeSignalTag() {
  static char wholeSignal;
  return &wholeSignal;
}

SignalViewStats GetSignalViewStats() { return gStats; }

// ---------------------------------------------------------------------------------------------

void RedrawFromScroll(void *callbackData) {
  if (callbackData != &gViewOnly) gContentChanged = true;
  int32_t H = DateSignal.hScrollPos;
  if (HScrollPending) {
    int value = 0;
    if (HScrollBar > 0) ScrollBar_GetAttribute(panelMP, HScrollBar, kScrollAttrValue, &value);
    const view::HWindow w = view::WindowFromScroll(static_cast<uint32_t>(value), ScrollHMax, DateSignal.T,
                                                   DateSignal.dt, DateSignal.N, DateSignal.visiblePoints,
                                                   DateSignal.windowWidth);
    H = w.H;
    HorizBarValue(H);
    ShowWindow(w.winStart, w.windowStart, w.windowEnd, H);
    MasschtabX();
  }
  if (VScrollPending) {
    int value = 0;
    if (VScrollBar > 0) ScrollBar_GetAttribute(panelMP, VScrollBar, kScrollAttrValue, &value);
    const view::YRange r = view::YRangeFromScroll(static_cast<uint32_t>(value), ScrollVMax, Razmax, DiapazonY);
    if (VScrollBar > 0) ScrollBar_SetAttribute(panelMP, VScrollBar, kScrollAttrValue, r.V);
    SetVScrollPos(r.V);
    SetYRange(DiapazonY, r.minY, r.maxY);
    MasschtabY();
  }
  if (ZonaExists) PlaceZoneLabels();
  HScrollPending = 0;
  VScrollPending = 0;
  HPosPrev = H;
  if (KursorMode == 0) SnapGraphCursors();
  gPlotWanted = true;
  if (!gFlushPosted) {
    gFlushPosted = true;
    Post(FlushDeferred, nullptr);
  }
}

void PlotSignalView() { PlotView(true); }

// While a zone is being marked: the main graph with the zone drawn from `from` to `to` (s),
// the window curve replotted from what the last plot prepared.
void PlotZonePreview(double from, double to) {
  if (panelMP <= 0) return;
  DeleteGraphPlot(panelMP, MP_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  PlotRectangle(panelMP, MP_GRAPH, from, Razmax / 2, to, -Razmax / 2, kZoneColour, kZoneColour);
  if (SignalPlotHandle != 0) PlotWindowCurve();
}

void FlushSignalView() {
  if (gPlotWanted && !gInDiscretePass) PlotView(false);
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

int HorizScrollCallback(int, int, int event, void *, int, int *) {
  switch (event) {
    case kScrollLineDec:
      HScrollPending = 1;
      Post(ScrollStepBack, &gViewOnly);
      break;
    case kScrollLineInc:
      HScrollPending = 1;
      Post(ScrollStepForward, &gViewOnly);
      break;
    case kScrollPageDec:
    case kScrollPageInc:
      HScrollPending = 1;
      Post(ScrollTrackClick, &gViewOnly);
      break;
    case kScrollThumb:
      if (LastScrollCode == kScrollThumb) {
        HScrollPending = 1;
        Post(RedrawFromScroll, &gViewOnly);
      }
      break;
    case kScrollEnd:
      HScrollPending = 1;
      Post(RedrawFromScroll, &gViewOnly);
      break;
    default: break;
  }
  LastScrollCode = event;
  return 0;
}

int VertScrollCallback(int, int, int, void *, int, int *) {
  VScrollPending = 1;
  Post(RedrawFromScroll, &gViewOnly);
  return 0;
}

void ScrollStepForward(void *) {
  HorizBarValue(view::HalfWindowStep(HPosPrev, DateSignal.visiblePoints, +1, ScrollHMax));
  RedrawFromScroll(&gViewOnly);
}

void ScrollStepBack(void *) {
  HorizBarValue(view::HalfWindowStep(HPosPrev, DateSignal.visiblePoints, -1, ScrollHMax));
  RedrawFromScroll(&gViewOnly);
}

void ScrollTrackClick(void *) {
  ScrollBarView bar;
  if (HScrollBar <= 0 || ScrollBar_Inspect(panelMP, HScrollBar, &bar) < 0) return;
  int graphWidth = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_WIDTH, &graphWidth);
  const auto H = view::TrackClickPosition(bar.mouseX, graphWidth, ScrollHMax);
  if (!H) {
    // Next to an arrow button: the bar has already stepped a page; it goes back, so the redraw at
    // the release leaves the window where it was.
    HorizBarValue(HPosPrev);
    return;
  }
  HorizBarValue(*H);
  RedrawFromScroll(&gViewOnly);
}

namespace {

// One of the two bars: its length along the graph, the range 0 .. max, value 0, grey face.
// 0 when it cannot be made.
int MainScrollBar(int panel, int top, int left, int vertical, ScrollBarCallback callback, int length, int max) {
  const int bar = ScrollBar_Create(panel, top, left, vertical, callback, nullptr);
  if (bar <= 0) return 0;
  ScrollBar_SetAttribute(panel, bar, vertical ? kScrollAttrHeight : kScrollAttrWidth, length);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrMaximum, max);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 0);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrColour, 0x999999);
  return bar;
}

}  // namespace

// Made at start-up: the two bars beside the main graph.
void CreateMainScrollBars(int panel, int hTop, int hLeft, int hWidth, int hMax, int vTop, int vLeft, int vHeight,
                          int vMax) {
  HScrollBar = MainScrollBar(panel, hTop, hLeft, 0, HorizScrollCallback, hWidth, hMax);
  VScrollBar = MainScrollBar(panel, vTop, vLeft, 1, VertScrollCallback, vHeight, vMax);
}

void SetHorizScrollMax(int max) {
  if (HScrollBar > 0 && max > 0) ScrollBar_SetAttribute(panelMP, HScrollBar, kScrollAttrMaximum, max);
}

void SetHorizScrollValue(int value) {
  if (HScrollBar > 0) ScrollBar_SetAttribute(panelMP, HScrollBar, kScrollAttrValue, value);
}

// ---------------------------------------------------------------------------------------------
// Overview click, discrete points, colour

// The click arrives in pixels from the panel's client area; the position that counts is the one
// across the overview's plot area.
int CollbacPanorama(int panel, int control, int event, void *, int, int eventData2) {
  if (event != EVENT_LEFT_CLICK) return 0;
  int ctrlLeft = 0, left = 0, width = 0;
  GetCtrlAttribute(panel, control, ATTR_LEFT, &ctrlLeft);
  GetCtrlAttribute(panel, control, ATTR_PLOT_AREA_LEFT, &left);
  GetCtrlAttribute(panel, control, ATTR_PLOT_AREA_WIDTH, &width);
  HorizBarValue(view::OverviewClickPosition(eventData2 - ctrlLeft - left, width, ScrollHMax));
  HScrollPending = 1;
  Post(RedrawFromScroll, &gViewOnly);
  return 0;
}

int CollbakDiskrety(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  UpdateDiscreteSteps();
  int on = 0;
  GetCtrlVal(panel, control, &on);
  SetShowDiskrety(on ? 1 : 0);
  Toolbar_SetAttribute(panel, TOOLBAR_ATTR_BACKGROUND_BITMAP, ShowDiskrety ? ToolbarBgOn : ToolbarBgOff);
  if (ShowDiskrety) {
    DiscretePass(DateSignal.rowVolts);
  } else {
    PlotMainGraph();
  }
  return 0;
}

int CollbakColor(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int colour = 0;
  GetCtrlVal(panel, control, &colour);
  SetPlotColour(colour);
  Post(RedrawFromScroll, &gViewOnly);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Axes

namespace {

void Limits(int control, double lo, double hi) {
  SetCtrlAttribute(panelMP, control, ATTR_MIN_VALUE, lo);
  SetCtrlAttribute(panelMP, control, ATTR_MAX_VALUE, hi);
}

void XAxis(int control, double lo, double hi) {
  if (hi > lo) SetAxisScalingMode(panelMP, control, VAL_XAXIS, VAL_MANUAL, lo, hi);
}

}  // namespace

void MasschtabX() {
  const double lo = DateSignal.windowStart, hi = DateSignal.windowEnd;
  Limits(MP_KoordX, lo, hi);
  Limits(MP_KoordX_2, lo, hi);
  for (int control : {MP_GRAPH, MP_GRAPH_2, MP_DIGGRAPH1, MP_DIGGRAPH2}) XAxis(control, lo, hi);
}

void MasschtabY() {
  Limits(MP_KoordY, MinY, MaxY);
  if (MaxY > MinY) SetAxisScalingMode(panelMP, MP_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, MinY, MaxY);
}

void MasschtabPanorama() {
  const double T = DateSignal.T;
  Limits(MP_KoordX_4, 0.0, T);
  Limits(MP_KoordX_6, 0.0, T);
  for (int control : {MP_GRAPH_4, MP_GRAPH_5, MP_GRAPH_6}) XAxis(control, 0.0, T);
}

}  // namespace wavsmith
