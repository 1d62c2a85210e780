// Graph control at 5,000,009 float samples, each figure interleaved with its floor in the same
// run, after Qt has started (bench/common/interleaved.h): one min/max pass over the same samples
// compiled for this processor (bench/common/native_pass.h), with the project's own vectorised
// scan beside it as the old floor. "composed" 1: the graph composes its picture (kept background, spans written
// into the picture); 0: every part drawn with QPainter.
#include "uikit/graph_widget.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include "../common/interleaved.h"
#include "../common/native_pass.h"
#include "uikit/plain_graph_decimate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using uikit_graph::GraphWidget;

namespace {

constexpr std::size_t kSamples = 5000009;
constexpr int kWidth = 750 + GRAPH_MARGIN_LEFT + GRAPH_MARGIN_RIGHT;
constexpr int kHeight = 387 + GRAPH_MARGIN_TOP + GRAPH_MARGIN_BOTTOM;

const std::vector<float> &Samples() {
    static const std::vector<float> v = [] {
        std::vector<float> s(kSamples);
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = 0.4f * static_cast<float>(std::sin(static_cast<double>(i) * 1e-5)) + noise(rng);
        s[kSamples / 3] = 0.5f;
        return s;
    }();
    return v;
}

// The floor: one min/max pass over the samples, compiled for this processor.
void NativePass() {
    float lo = 0, hi = 0;
    suite_bench::NativeMinMaxPass(Samples().data(), Samples().size(), &lo, &hi);
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
}

// The old floor: the project's own vectorised scan over the samples.
void VectorPass() {
    graphplain::Reduced<float> acc = graphplain::MinMaxOp<float>::Identity();
    graphplain::ScanMinMax(Samples().data(), Samples().size(), acc);
    benchmark::DoNotOptimize(acc);
}

const char *const kPassFloor = "one AVX2 min/max pass over 5,000,009 floats, -O3 -march=native, vzeroupper first";
const char *const kOldPassFloor = "the project's vectorised min/max scan over 5,000,009 floats";

template <class Subject>
void AgainstPass(benchmark::State &state, Subject &&subject) {
    suite_bench::InterleavedWithOld(state, kPassFloor, NativePass, kOldPassFloor, VectorPass, subject);
}

void Setup(GraphWidget &g) {
    g.resize(kWidth, kHeight);
    g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0.0, static_cast<double>(kSamples - 1) * 1e-6);
    g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 0.5);
}

}  // namespace

// The floor against itself: the spread of the measurement.
static void BM_VectorPass(benchmark::State &state) {
    Samples();
    suite_bench::Interleaved(state, kPassFloor, NativePass, NativePass);
}
BENCHMARK(BM_VectorPass)->UseManualTime()->Unit(benchmark::kMillisecond);

// The samples changed: delete the plot, plot the new samples (copy and summary), full repaint.
static void BM_PlotAndFullRepaint(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    GraphWidget g;
    Setup(g);
    g.SetComposedPaint(state.range(0) != 0);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    AgainstPass(state, [&] {
        g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
        g.render(&img);
    });
    state.counters["segments"] = static_cast<double>(g.LastPaintStats().segmentsDrawn);
}
BENCHMARK(BM_PlotAndFullRepaint)->ArgName("composed")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first plot on a fresh graph: the copy also allocates and faults in new memory.
static void BM_FirstPlotAndRepaint(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    // The graph is made and destroyed outside the timed part of each iteration.
    std::unique_ptr<GraphWidget> g;
    AgainstPass(state, [&] {
        state.PauseTiming();
        g = std::make_unique<GraphWidget>();
        Setup(*g);
        state.ResumeTiming();
        g->PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
        g->render(&img);
    });
}
BENCHMARK(BM_FirstPlotAndRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The samples did not change: a cursor moved, a rectangle came and went, or a plain repaint.
static void BM_RepaintUnchanged(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    GraphWidget g;
    Setup(g);
    g.SetComposedPaint(state.range(0) != 0);
    g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    g.render(&img);
    int k = 0;
    AgainstPass(state, [&] {
        g.SetCursor(1, (k++ % 100) * 0.05, 0.1);
        const int r = g.PlotRectangle(1.0, -0.2, 2.0, 0.2, 0x00CCFF, VAL_TRANSPARENT);
        g.render(&img);
        g.DeletePlot(r, VAL_DELAYED_DRAW);
    });
    state.counters["scanned"] = static_cast<double>(g.LastPaintStats().samplesScanned);
}
BENCHMARK(BM_RepaintUnchanged)->ArgName("composed")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The x range changed (scroll or zoom) with the same samples: columns from the summary.
static void BM_RepaintNewRange(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    GraphWidget g;
    Setup(g);
    g.SetComposedPaint(state.range(0) != 0);
    g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    int k = 0;
    AgainstPass(state, [&] {
        const double start = (k++ % 50) * 0.05;
        g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, start, start + 2.5);
        g.render(&img);
    });
}
BENCHMARK(BM_RepaintNewRange)->ArgName("composed")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
