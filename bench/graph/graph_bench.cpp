// Graph control at 5,000,009 float samples, against a plain min/max pass over the same
// samples measured in the same run ("vs_pass" = time / time of that pass).
#include "uikit/graph_widget.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

// The plain pass every repaint would need without summaries.
void PlainMinMax(const std::vector<float> &v, float *lo, float *hi) {
    float l = v[0], h = v[0];
    for (float x : v) {
        if (x < l) l = x;
        if (x > h) h = x;
    }
    *lo = l;
    *hi = h;
}

double BaselineSeconds() {
    static const double t = [] {
        const std::vector<float> &v = Samples();
        std::vector<double> runs;
        for (int r = 0; r < 15; ++r) {
            float lo, hi;
            const auto a = std::chrono::steady_clock::now();
            PlainMinMax(v, &lo, &hi);
            benchmark::DoNotOptimize(lo);
            benchmark::DoNotOptimize(hi);
            runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    }();
    return t;
}

void Setup(GraphWidget &g) {
    g.resize(kWidth, kHeight);
    g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0.0, static_cast<double>(kSamples - 1) * 1e-6);
    g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 0.5);
}

void Report(benchmark::State &state, double seconds, long iterations) {
    state.counters["vs_pass"] = seconds / static_cast<double>(iterations) / BaselineSeconds();
    state.counters["pass_ms"] = BaselineSeconds() * 1e3;
}

}  // namespace

static void BM_PlainMinMaxPass(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    for (auto _ : state) {
        float lo, hi;
        PlainMinMax(v, &lo, &hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_PlainMinMaxPass)->Unit(benchmark::kMillisecond);

// The samples changed: delete the plot, plot the new samples (copy and summary), full repaint.
static void BM_PlotAndFullRepaint(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    GraphWidget g;
    Setup(g);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    BaselineSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
        g.render(&img);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    }
    Report(state, total, static_cast<long>(state.iterations()));
    state.counters["segments"] = static_cast<double>(g.LastPaintStats().segmentsDrawn);
}
BENCHMARK(BM_PlotAndFullRepaint)->Unit(benchmark::kMillisecond);

// The first plot on a fresh graph: the copy also allocates and faults in new memory.
static void BM_FirstPlotAndRepaint(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    BaselineSeconds();
    double total = 0;
    for (auto _ : state) {
        GraphWidget g;
        Setup(g);
        const auto a = std::chrono::steady_clock::now();
        g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
        g.render(&img);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    }
    Report(state, total, static_cast<long>(state.iterations()));
}
BENCHMARK(BM_FirstPlotAndRepaint)->Unit(benchmark::kMillisecond);

// The samples did not change: a cursor moved, a rectangle came and went, or a plain repaint.
static void BM_RepaintUnchanged(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    GraphWidget g;
    Setup(g);
    g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    g.render(&img);
    BaselineSeconds();
    double total = 0;
    int k = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        g.SetCursor(1, (k++ % 100) * 0.05, 0.1);
        const int r = g.PlotRectangle(1.0, -0.2, 2.0, 0.2, 0x00CCFF, VAL_TRANSPARENT);
        g.render(&img);
        g.DeletePlot(r, VAL_DELAYED_DRAW);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    }
    Report(state, total, static_cast<long>(state.iterations()));
    state.counters["scanned"] = static_cast<double>(g.LastPaintStats().samplesScanned);
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond);

// The x range changed (scroll or zoom) with the same samples: columns from the summary.
static void BM_RepaintNewRange(benchmark::State &state) {
    const std::vector<float> &v = Samples();
    GraphWidget g;
    Setup(g);
    g.PlotWaveform(v.data(), v.size(), VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    BaselineSeconds();
    double total = 0;
    int k = 0;
    for (auto _ : state) {
        const double start = (k++ % 50) * 0.05;
        const auto a = std::chrono::steady_clock::now();
        g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, start, start + 2.5);
        g.render(&img);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    }
    Report(state, total, static_cast<long>(state.iterations()));
}
BENCHMARK(BM_RepaintNewRange)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
