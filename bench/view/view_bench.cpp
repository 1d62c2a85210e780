// The editor's signal view at 5,000,009 samples, started as the program starts (offscreen).
// Every figure is interleaved with its floor, measured in the same run after Qt has started
// (see bench/common/interleaved.h); the floor of the redraws is one min/max pass over the signal,
// the work any redraw that may see a changed signal cannot avoid, compiled for this processor
// (bench/common/native_pass.h). The project's own vectorised scan over the same samples is kept
// beside it as the old floor. Redraws include the paint of the main window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "../../tests/common/temp_dir.h"
#include "../common/interleaved.h"
#include "../common/native_pass.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "uikit/graph_widget.h"
#include "uikit/plain_graph_decimate.h"
#include "uikit/uikit.h"

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;
const char *const kPassFloor = "one AVX2 min/max pass over 5,000,009 floats, -O3 -march=native, vzeroupper first";
const char *const kOldPassFloor = "the project's vectorised min/max scan over 5,000,009 floats";

// Starts the editor once with a 5,000,009-sample signal on its main window and two marker
// tracks as long as the signal (shown only while MarkersPresent is set).
void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static suite_test::TempDir temp("wavsmith_view_bench_");  // removed when the program ends
  const std::filesystem::path &dir = temp.path();
  std::ofstream(dir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  std::filesystem::current_path(dir);
  SetPopupResponder([](const PopupRequest &) { return PopupAnswer{1, {}}; });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  if (WavsmithStartup(1, argv) != 0) std::abort();
  OperateCtrl(toolbar2, ctrlKOL_TOCH, static_cast<double>(kN));
  for (uint32_t i = 0; i <= kN; ++i)
    MasSignal[i] = static_cast<float>(0.4 * std::sin(i * 1e-5) + 0.01 * ((i * 2654435761u) >> 28));
  for (int t = 0; t < 2; ++t) {
    MasMarker[t].flags.assign(kN + 1, 0);
    for (uint32_t i = 0; i <= kN; ++i) MasMarker[t].flags[i] = static_cast<int16_t>((i / (1000u * (t + 1))) & 1u);
    MarkerSamplesChanged(t, 0, static_cast<int>(kN) + 1);
  }
  if (QWidget *w = PanelWidget(panelMP)) w->show();
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
  PlotSignalView();
}

// The floor: one min/max pass over the signal, compiled for this processor.
void NativePass() {
  float lo = 0, hi = 0;
  suite_bench::NativeMinMaxPass(MasSignal.data(), kN, &lo, &hi);
  benchmark::DoNotOptimize(lo);
  benchmark::DoNotOptimize(hi);
}

// The old floor: the project's own vectorised scan over the signal.
void VectorPass() {
  graphplain::Reduced<float> acc = graphplain::MinMaxOp<float>::Identity();
  graphplain::ScanMinMax(MasSignal.data(), kN, acc);
  benchmark::DoNotOptimize(acc);
}

// A redraw benchmark interleaved with both floors. One redraw goes first, untimed: the views
// reach the state every later redraw finds (marker views plotted, backgrounds kept).
template <class Subject>
void AgainstPass(benchmark::State &state, Subject &&subject) {
  subject();
  suite_bench::InterleavedWithOld(state, kPassFloor, NativePass, kOldPassFloor, VectorPass, subject);
}

// Fails the smoke run when the redraw took more than `failAbove` times the floor, both as the
// median of the interleaved pairs and as the ratio of the fastest tenths. The goal lies well below
// that line, and a loaded machine that takes the core away for a while lifts the median alone.
// The benchmark library's first short runs, which only size the next, are not judged.
void CheckAgainstFloor(benchmark::State &state, double goal, double failAbove) {
  state.counters["goal"] = goal;
  const double ratio = state.counters["vs_floor"];
  if (state.iterations() >= 20 && ratio > failAbove && state.counters["best_vs_floor"] > failAbove) {
    const std::string text = "the redraw took " + std::to_string(ratio) + " times one min/max pass (" +
                             std::to_string(state.counters["ms"]) + " ms against " +
                             std::to_string(state.counters["floor_ms"]) + " ms, the plot alone " +
                             std::to_string(state.counters["plot_ms"]) + " ms, the paint " +
                             std::to_string(state.counters["paint_ms"]) + " ms), far above its goal";
    state.SkipWithError(text.c_str());
  }
}

// The plot and the paint of the main window that follow a redraw: the graphs the plot changed
// are painted as the event loop paints them.
std::vector<double> gPlotTimes;    // the plot alone, without the paint
std::vector<double> gPaintTimes;   // the events that follow it, the paint among them

void FlushAndPaint() {
  const auto a = std::chrono::steady_clock::now();
  FlushSignalView();
  const auto b = std::chrono::steady_clock::now();
  gPlotTimes.push_back(suite_bench::Seconds(a, b));
  ProcessSystemEvents();
  gPaintTimes.push_back(suite_bench::Seconds(b, std::chrono::steady_clock::now()));
}

// The median time of the plots since the last call, as a counter.
void ReportPlot(benchmark::State &state) {
  state.counters["plot_ms"] = suite_bench::Quantile(gPlotTimes, 0.5) * 1e3;
  state.counters["paint_ms"] = suite_bench::Quantile(gPaintTimes, 0.5) * 1e3;
  gPlotTimes.clear();
  gPaintTimes.clear();
}

// The graphs of the main window compose their pictures (kept background, spans written into
// the picture), or draw every part with QPainter as they did before (composed = 0).
void ComposedPaint(bool on) {
  if (QWidget *w = PanelWidget(panelMP))
    for (QWidget *c : w->findChildren<QWidget *>())   // the graph widget has no meta-object of its own
      if (auto *g = dynamic_cast<uikit_graph::GraphWidget *>(c)) g->SetComposedPaint(on);
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
}

void ResetWholeView() {
  ResetMasschtab();
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
}

// Zooms in X `times` times around the middle.
void ZoomToMiddle(int times) {
  ResetWholeView();
  OperateCtrl(toolbar1Items[0].panel, toolbar1Items[0].control, 1.0);
  for (int i = 0; i < times; ++i) ZoomAtPoint(PlotWidth / 2, PlotHeight / 2, false);
  OperateCtrl(toolbar1Items[0].panel, toolbar1Items[0].control, 0.0);
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
}

}  // namespace

// The floor against itself: the spread of the measurement.
static void BM_VectorPass(benchmark::State &state) {
  Start();
  suite_bench::Interleaved(state, kPassFloor, NativePass, NativePass);
}
BENCHMARK(BM_VectorPass)->UseManualTime()->Unit(benchmark::kMillisecond);

// The project's own scan over the signal (the old floor) against the floor.
static void BM_ProjectScan(benchmark::State &state) {
  Start();
  suite_bench::Interleaved(state, kPassFloor, NativePass, VectorPass);
  state.counters["native_avx2"] = suite_bench::NativeMinMaxPassUsesAvx2() ? 1 : 0;
}
BENCHMARK(BM_ProjectScan)->UseManualTime()->Unit(benchmark::kMillisecond);

// A sample changed, then `posts` redraws posted in the same event that count the whole signal as
// changed; the whole signal visible: summary, window, overview, cursors, paint.
static void BM_RedrawAfterEdit(benchmark::State &state) {
  Start();
  ResetWholeView();
  ComposedPaint(state.range(1) != 0);
  const int posts = static_cast<int>(state.range(0));
  long n = 0;
  AgainstPass(state, [&] {
    MasSignal[1234567] = static_cast<float>(++n % 7) * 0.01f;
    for (int p = 0; p < posts; ++p) RedrawFromScroll(&ResultCode);
    FlushAndPaint();
  });
  ComposedPaint(true);
  ReportPlot(state);
  if (state.range(1) != 0) CheckAgainstFloor(state, 1.5, 2.25);
}
// The benchmarks with a goal run for a time of their own, also in smoke runs: enough pairs that
// the fastest tenths are runs no other process interrupted.
constexpr double kCheckedTime = 0.2;

BENCHMARK(BM_RedrawAfterEdit)
    ->ArgNames({"posts", "composed"})
    ->ArgsProduct({{1, 10}, {0, 1}})
    ->MinTime(kCheckedTime)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every sample changed: each redraw shows one of two signals, the second the first turned upside
// down and shifted, so every column of both graphs is drawn anew and the last trace restored.
static void BM_RedrawAfterWholeChange(benchmark::State &state) {
  Start();
  ResetWholeView();
  decltype(MasSignal) other(MasSignal.size());
  for (std::size_t i = 0; i < other.size(); ++i) other[i] = 0.1f - MasSignal[i];
  long swaps = 0;
  AgainstPass(state, [&] {
    MasSignal.swap(other);
    ++swaps;
    RedrawFromScroll(&ResultCode);
    FlushAndPaint();
  });
  if (swaps % 2 != 0) MasSignal.swap(other);   // the other benchmarks see the first signal
  ReportPlot(state);
  CheckAgainstFloor(state, 1.6, 2.4);
}
BENCHMARK(BM_RedrawAfterWholeChange)->MinTime(kCheckedTime)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with both marker views shown.
static void BM_RedrawAfterEditWithMarkers(benchmark::State &state) {
  Start();
  ResetWholeView();
  MarkersPresent = 1;
  ComposedPaint(state.range(0) != 0);
  long n = 0;
  const SignalViewStats before = GetSignalViewStats();
  AgainstPass(state, [&] {
    MasSignal[1234567] = static_cast<float>(++n % 7) * 0.01f;
    RedrawFromScroll(&ResultCode);
    FlushAndPaint();
  });
  // Edits of the signal leave the marker views alone: no plot of theirs.
  const SignalViewStats after = GetSignalViewStats();
  state.counters["marker_plots"] =
      static_cast<double>(after.markerWindowPlots + after.markerTrackPlots - before.markerWindowPlots -
                          before.markerTrackPlots);
  MarkersPresent = 0;
  ComposedPaint(true);
  ReportPlot(state);
  if (state.range(0) != 0) CheckAgainstFloor(state, 1.5, 2.25);
}
BENCHMARK(BM_RedrawAfterEditWithMarkers)
    ->ArgName("composed")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(kCheckedTime)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An edit announced with SignalSamplesChanged and a view-only redraw, marker views shown: only
// the changed blocks are read again.
static void BM_RedrawAfterAnnouncedEdit(benchmark::State &state) {
  Start();
  ResetWholeView();
  MarkersPresent = 1;
  long n = 0;
  AgainstPass(state, [&] {
    std::fill(MasSignal.begin() + 1234000, MasSignal.begin() + 1235000, static_cast<float>(++n % 7) * 0.01f);
    SignalSamplesChanged(1234000, 1235000);
    RedrawFromScroll(ViewOnlyTag());
    FlushAndPaint();
  });
  MarkersPresent = 0;
  ReportPlot(state);
}
BENCHMARK(BM_RedrawAfterAnnouncedEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole-change redraw with the window zoomed to 1/64 of the signal.
static void BM_RedrawAfterEditZoomed(benchmark::State &state) {
  Start();
  ZoomToMiddle(6);
  long n = 0;
  AgainstPass(state, [&] {
    MasSignal[2500000] = static_cast<float>(++n % 7) * 0.01f;
    RedrawFromScroll(&ResultCode);
    FlushAndPaint();
  });
  ReportPlot(state);
}
BENCHMARK(BM_RedrawAfterEditZoomed)->UseManualTime()->Unit(benchmark::kMillisecond);

// Half-window steps forward and back with `zooms` halvings of the window (visible ~ N / 2^zooms).
static void BM_ScrollHalfWindow(benchmark::State &state) {
  Start();
  ZoomToMiddle(static_cast<int>(state.range(0)));
  long n = 0;
  AgainstPass(state, [&] {
    HScrollPending = 1;
    if (n++ % 2 == 0)
      ScrollStepForward(ViewOnlyTag());
    else
      ScrollStepBack(ViewOnlyTag());
    FlushAndPaint();
  });
  state.counters["visible"] = DateSignal.visiblePoints;
  ReportPlot(state);
}
BENCHMARK(BM_ScrollHalfWindow)->Arg(6)->Arg(10)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

#if defined(__x86_64__)
namespace {
__attribute__((target("avx"))) void ClearUpperHalves() { _mm256_zeroupper(); }
}  // namespace

// Legacy SSE code after a paint of the main window, as Qt's vector code leaves the registers
// (subject), against the same loop after a vzeroupper (floor). The project's own scans run in
// AVX2 code where it exists, which the state does not slow ("avx2" counter: 1 when they do).
static void BM_SseScanAfterQtPaint(benchmark::State &state) {
  Start();
  if (!__builtin_cpu_supports("avx")) {
    state.SkipWithError("no AVX: the state does not exist");
    return;
  }
  QWidget *w = PanelWidget(panelMP);
  auto sse = [] {
    graphplain::Reduced<float> acc = graphplain::MinMaxOp<float>::Identity();
    graphplain::ScanMinMaxBaseline(MasSignal.data(), kN, acc);
    benchmark::DoNotOptimize(acc);
  };
  std::vector<double> f, s, r;
  for (auto _ : state) {
    w->repaint();
    auto a = std::chrono::steady_clock::now();
    sse();
    const double dirty = suite_bench::Seconds(a, std::chrono::steady_clock::now());
    w->repaint();
    ClearUpperHalves();
    a = std::chrono::steady_clock::now();
    sse();
    const double clean = suite_bench::Seconds(a, std::chrono::steady_clock::now());
    state.SetIterationTime(dirty);
    s.push_back(dirty);
    f.push_back(clean);
    r.push_back(dirty / clean);
  }
  const double ratio = suite_bench::Quantile(r, 0.5);
  state.counters["ms"] = suite_bench::Quantile(s, 0.5) * 1e3;
  state.counters["floor_ms"] = suite_bench::Quantile(f, 0.5) * 1e3;
  state.counters["vs_floor"] = ratio;
  state.counters["spread_pct"] = (suite_bench::Quantile(r, 0.9) - suite_bench::Quantile(r, 0.1)) / ratio * 100;
  state.counters["avx2"] = graphplain::ScanMinMaxUsesAvx2() ? 1 : 0;
  state.SetLabel("floor: the same SSE loop after a vzeroupper");
}
BENCHMARK(BM_SseScanAfterQtPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
