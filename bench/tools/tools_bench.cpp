// The editing tools at the largest signal (5,000,009 samples), each run in turn with a
// baseline of the same run, the two alternating iteration by iteration so that a busy machine
// slows both alike. The counter "ratio" is the subject's total time over the baseline's.
//   - zone delete and paste (in place) against one memmove of the same tail; with the
//     signal's summary brought up to date for the changed range as the editor does;
//   - the deletion of the whole signal (samples and both marker tracks zeroed, summaries
//     updated) against std::fill of the same arrays;
//   - one freehand move over 20 samples with its summary update against one min/max pass
//     over the whole signal (what a redraw that rescanned the signal would cost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "shell/signal_edit.h"
#include "shell/signal_state.h"

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;

double Seconds(const std::function<void()> &f) {
  const auto a = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void Paired(benchmark::State &state, const std::function<void()> &baseline, const std::function<void()> &subject) {
  double base = 0, subj = 0;
  bool baseFirst = true;
  for (auto _ : state) {
    double t;
    if (baseFirst) {
      base += Seconds(baseline);
      subj += t = Seconds(subject);
    } else {
      subj += t = Seconds(subject);
      base += Seconds(baseline);
    }
    baseFirst = !baseFirst;
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = base > 0 ? subj / base : 0.0;
}

// The editor's signal at full length, filled, with its summary.
void FullSignal() {
  static bool done = false;
  if (done) return;
  done = true;
  EnsureSignalCapacity(kN);
  for (uint32_t i = 0; i < kN; ++i) MasSignal[i] = static_cast<float>(i % 1000) / 1000.0f;
  EnsureMarkerCapacity(kN);
  SignalSamplesChanged(0, static_cast<int>(MasSignal.size()));
}

// A zone of 1024 samples near the start: nearly the whole signal is the tail.
constexpr int64_t kFirst = 100, kLast = 1123;

void BM_ZoneDelete_vs_Memmove(benchmark::State &state) {
  FullSignal();
  std::vector<float> a(MasSignal.begin(), MasSignal.begin() + kN);
  Paired(
      state,
      [&] {
        std::memmove(a.data() + kFirst, a.data() + kLast + 1, (kN - kLast - 1) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&] {
        const edit::Range r = edit::DeleteZone(MasSignal.data(), kN, kFirst, kLast);
        benchmark::DoNotOptimize(r.end);
        benchmark::ClobberMemory();
      });
}

void BM_ZoneDeleteAndSummary_vs_Memmove(benchmark::State &state) {
  FullSignal();
  std::vector<float> a(MasSignal.begin(), MasSignal.begin() + kN);
  Paired(
      state,
      [&] {
        std::memmove(a.data() + kFirst, a.data() + kLast + 1, (kN - kLast - 1) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&] {
        const edit::Range r = edit::DeleteZone(MasSignal.data(), kN, kFirst, kLast);
        SignalSamplesChanged(static_cast<int>(r.first), static_cast<int>(r.end));
        benchmark::ClobberMemory();
      });
}

// A clipboard of 2048 samples pasted over the 1024-sample zone: the tail moves back.
void BM_ZonePaste_vs_Memmove(benchmark::State &state) {
  FullSignal();
  std::vector<float> a(MasSignal.begin(), MasSignal.begin() + kN);
  const std::vector<double> clip(2048, 0.25);
  const int64_t dest = kFirst + 2048;
  Paired(
      state,
      [&] {
        std::memmove(a.data() + dest, a.data() + kLast, (kN - dest) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&] {
        const edit::Range r = edit::PasteZone(MasSignal.data(), kN, kFirst, kLast, clip.data(), clip.size());
        benchmark::DoNotOptimize(r.end);
        benchmark::ClobberMemory();
      });
}

void BM_ZonePasteAndSummary_vs_Memmove(benchmark::State &state) {
  FullSignal();
  std::vector<float> a(MasSignal.begin(), MasSignal.begin() + kN);
  const std::vector<double> clip(2048, 0.25);
  const int64_t dest = kFirst + 2048;
  Paired(
      state,
      [&] {
        std::memmove(a.data() + dest, a.data() + kLast, (kN - dest) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&] {
        const edit::Range r = edit::PasteZone(MasSignal.data(), kN, kFirst, kLast, clip.data(), clip.size());
        SignalSamplesChanged(static_cast<int>(r.first), static_cast<int>(r.end));
        benchmark::ClobberMemory();
      });
}

// The deletion of the whole signal as the editor does it, against filling the same arrays.
void BM_DeleteSignal_vs_Fill(benchmark::State &state) {
  FullSignal();
  std::vector<float> a(MasSignal.size());
  std::vector<int16_t> m0(MasMarker[0].flags.size()), m1(MasMarker[1].flags.size());
  Paired(
      state,
      [&] {
        std::fill(a.begin(), a.end(), 0.0f);
        std::fill(m0.begin(), m0.end(), int16_t{0});
        std::fill(m1.begin(), m1.end(), int16_t{0});
        benchmark::ClobberMemory();
      },
      [&] {
        edit::ZeroInChunks(MasSignal, SignalSamplesChanged);
        for (int t = 0; t < 2; ++t)
          edit::ZeroInChunks(MasMarker[t].flags, [t](int a, int b) { MarkerSamplesChanged(t, a, b); });
        benchmark::ClobberMemory();
      });
}

void BM_DrawMove_vs_FullScan(benchmark::State &state) {
  FullSignal();
  int64_t at = 2500000;
  Paired(
      state,
      [&] {
        float lo = MasSignal[0], hi = MasSignal[0];
        for (uint32_t i = 0; i < kN; ++i) {
          lo = std::min(lo, MasSignal[i]);
          hi = std::max(hi, MasSignal[i]);
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
      },
      [&] {
        const edit::Range r = edit::FillRun(MasSignal.data(), kN, at, at + 19, 0.125f);
        SignalSamplesChanged(static_cast<int>(r.first), static_cast<int>(r.end));
        at = at == 2500000 ? 2500020 : 2500000;
        benchmark::ClobberMemory();
      });
}

}  // namespace

BENCHMARK(BM_ZoneDelete_vs_Memmove)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneDeleteAndSummary_vs_Memmove)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonePaste_vs_Memmove)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonePasteAndSummary_vs_Memmove)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSignal_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
// The move is microseconds against milliseconds of the baseline: a fixed count of iterations
// keeps the run short.
BENCHMARK(BM_DrawMove_vs_FullScan)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
