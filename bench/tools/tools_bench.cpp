// The editing tools at the largest signal (5,000,009 samples), each measured against a floor of
// the same run (bench/common/interleaved.h: "vs_floor" is the median ratio of the tool's time to
// the floor's):
//   - zone delete and paste (in place) against one memmove of the same tail; and with the
//     signal's summary brought up to date stretch by stretch as the editor does;
//   - the deletion of the whole signal (samples and both marker tracks zeroed, summaries
//     updated) against std::fill of the same arrays;
//   - one freehand move over 20 samples with its summary update against one min/max pass
//     over the whole signal (what a redraw that rescanned the signal would cost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../common/interleaved.h"
#include "shell/signal_edit.h"
#include "state/signal_state.h"

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;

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

// With `summary`, each moved stretch is handed to the signal's summary while it is in the cache,
// as the editor's zone menu does.
edit::Written Announcer(bool summary) {
  if (!summary) return {};
  return [](int64_t first, int64_t end) { SignalSamplesChanged(static_cast<int>(first), static_cast<int>(end)); };
}

void Done(const edit::Range &r) {
  benchmark::DoNotOptimize(r.end);
  benchmark::ClobberMemory();
}

// The zone deleted in place against one memmove of the same tail.
void ZoneDelete(benchmark::State &state, bool summary) {
  FullSignal();
  std::vector<float> a(MasSignal.begin(), MasSignal.begin() + kN);
  suite_bench::Interleaved(
      state, "memmove of the tail",
      [&] {
        std::memmove(a.data() + kFirst, a.data() + kLast + 1, (kN - kLast - 1) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&, announce = Announcer(summary)] { Done(edit::DeleteZone(MasSignal.data(), kN, kFirst, kLast, announce)); });
}

// A clipboard of 2048 samples pasted over the 1024-sample zone (the tail moves back) against
// one memmove of the same tail.
void ZonePaste(benchmark::State &state, bool summary) {
  FullSignal();
  std::vector<float> a(MasSignal.begin(), MasSignal.begin() + kN);
  const std::vector<double> clip(2048, 0.25);
  const int64_t dest = kFirst + 2048;
  suite_bench::Interleaved(
      state, "memmove of the tail",
      [&] {
        std::memmove(a.data() + dest, a.data() + kLast, (kN - dest) * sizeof(float));
        benchmark::ClobberMemory();
      },
      [&, announce = Announcer(summary)] {
        Done(edit::PasteZone(MasSignal.data(), kN, kFirst, kLast, clip.data(), clip.size(), announce));
      });
}

void BM_ZoneDelete_vs_Memmove(benchmark::State &state) { ZoneDelete(state, false); }
void BM_ZoneDeleteAndSummary_vs_Memmove(benchmark::State &state) { ZoneDelete(state, true); }
void BM_ZonePaste_vs_Memmove(benchmark::State &state) { ZonePaste(state, false); }
void BM_ZonePasteAndSummary_vs_Memmove(benchmark::State &state) { ZonePaste(state, true); }

// The deletion of the whole signal as the editor does it, against filling the same arrays.
void BM_DeleteSignal_vs_Fill(benchmark::State &state) {
  FullSignal();
  std::vector<float> a(MasSignal.size());
  std::vector<int16_t> m0(MasMarker[0].flags.size()), m1(MasMarker[1].flags.size());
  suite_bench::Interleaved(
      state, "std::fill of the same arrays",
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
  suite_bench::Interleaved(
      state, "one min/max pass over the signal",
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
