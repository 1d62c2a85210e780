// The editor's signal view at 5,000,009 samples, started as the program starts (offscreen).
// Figures are relative to a plain min/max pass over the same signal measured in the same run
// ("vs_pass" = time / time of that pass).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../../tests/common/temp_dir.h"
#include "shell/callbacks.h"
#include "shell/handles.h"
#include "shell/shell.h"
#include "shell/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "uikit/plain_graph_decimate.h"
#include "uikit/uikit.h"

// The marker tracks are the benchmark's own: two tracks of flags as long as the signal, shown
// only while MarkersPresent is set.
namespace wavsmith {
int MenjuReadSignal22() { return 0; }
static std::vector<uint16_t> gTracks[2];
const uint16_t *MarkerTrackFlags(int track, std::size_t *count) {
  *count = gTracks[track].size();
  return gTracks[track].empty() ? nullptr : gTracks[track].data();
}
}  // namespace wavsmith

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;

void PlainMinMax(const float *v, std::size_t n, float *lo, float *hi) {
  float l = v[0], h = v[0];
  for (std::size_t i = 0; i < n; ++i) {
    if (v[i] < l) l = v[i];
    if (v[i] > h) h = v[i];
  }
  *lo = l;
  *hi = h;
}

// Starts the editor once with a 5,000,009-sample signal on its main window.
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
    gTracks[t].assign(kN + 1, 0);
    for (uint32_t i = 0; i <= kN; ++i) gTracks[t][i] = static_cast<uint16_t>((i / (1000u * (t + 1))) & 1u);
  }
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
  PlotSignalView();
}

double BaselineSeconds() {
  static const double t = [] {
    Start();
    std::vector<double> runs;
    for (int r = 0; r < 15; ++r) {
      float lo, hi;
      const auto a = std::chrono::steady_clock::now();
      PlainMinMax(MasSignal.data(), kN, &lo, &hi);
      benchmark::DoNotOptimize(lo);
      benchmark::DoNotOptimize(hi);
      runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return t;
}

void Report(benchmark::State &state, double seconds, long iterations) {
  const double per = seconds / static_cast<double>(std::max(iterations, 1L));
  state.counters["ms"] = per * 1e3;
  state.counters["vs_pass"] = per / BaselineSeconds();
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

// The baseline: one plain min/max pass over the signal.
static void BM_PlainMinMaxPass(benchmark::State &state) {
  Start();
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    float lo, hi;
    const auto a = std::chrono::steady_clock::now();
    PlainMinMax(MasSignal.data(), kN, &lo, &hi);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++n;
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
  }
  Report(state, total, n);
}
BENCHMARK(BM_PlainMinMaxPass)->Unit(benchmark::kMillisecond);

// For comparison: the vectorised min/max scan the view itself uses.
static void BM_VectorMinMaxPass(benchmark::State &state) {
  Start();
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    graphplain::Reduced<float> acc = graphplain::MinMaxOp<float>::Identity();
    const auto a = std::chrono::steady_clock::now();
    graphplain::ScanMinMax(MasSignal.data(), kN, acc);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++n;
    benchmark::DoNotOptimize(acc);
  }
  Report(state, total, n);
}
BENCHMARK(BM_VectorMinMaxPass)->Unit(benchmark::kMillisecond);

// A sample changed, then `posts` redraws posted in the same event; the whole signal visible:
// window copy and plot, overview, cursors.
static void BM_RedrawAfterEdit(benchmark::State &state) {
  Start();
  ResetWholeView();
  const int posts = static_cast<int>(state.range(0));
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    MasSignal[1234567] = static_cast<float>(n % 7) * 0.01f;
    for (int p = 0; p < posts; ++p) RedrawFromScroll(&ResultCode);
    FlushSignalView();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++n;
  }
  Report(state, total, n);
}
BENCHMARK(BM_RedrawAfterEdit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The whole view with the marker views shown: window, overview, both whole-track views and both
// window views of the tracks, after an edit.
static void BM_RedrawAfterEditWithMarkers(benchmark::State &state) {
  Start();
  ResetWholeView();
  MarkersPresent = 1;
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    MasSignal[1234567] = static_cast<float>(n % 7) * 0.01f;
    RedrawFromScroll(&ResultCode);
    FlushSignalView();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++n;
  }
  MarkersPresent = 0;
  Report(state, total, n);
}
BENCHMARK(BM_RedrawAfterEditWithMarkers)->Unit(benchmark::kMillisecond);

// The same with the window zoomed to 1/64 of the signal: window and overview scanned apart.
static void BM_RedrawAfterEditZoomed(benchmark::State &state) {
  Start();
  ZoomToMiddle(6);
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    MasSignal[2500000] = static_cast<float>(n % 7) * 0.01f;
    RedrawFromScroll(&ResultCode);
    FlushSignalView();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++n;
  }
  Report(state, total, n);
}
BENCHMARK(BM_RedrawAfterEditZoomed)->Unit(benchmark::kMillisecond);

// Half-window steps forward and back with `zooms` halvings of the window (visible ~ N / 2^zooms):
// the overview is not scanned, only the window.
static void BM_ScrollHalfWindow(benchmark::State &state) {
  Start();
  ZoomToMiddle(static_cast<int>(state.range(0)));
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    HScrollPending = 1;
    if (n % 2 == 0)
      ScrollStepForward(ViewOnlyTag());
    else
      ScrollStepBack(ViewOnlyTag());
    FlushSignalView();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++n;
  }
  Report(state, total, n);
  state.counters["visible"] = DateSignal.visiblePoints;
}
BENCHMARK(BM_ScrollHalfWindow)->Arg(6)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond);
