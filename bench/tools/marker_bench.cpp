// The marker tools over a whole track of the largest signal (5,000,009 samples), each interleaved
// with std::fill of the same track in the same run (bench/common/interleaved.h; "vs_floor" is the
// median ratio of the tool's time to the fill's). The tools are measured as the
// editor runs them (the write, and the track's summary brought up to date stretch by stretch for
// the written range) and, for two of them, the write alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "../common/interleaved.h"
#include "shell/marker_tools.h"
#include "state/signal_state.h"

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;
constexpr double kDt = 0.8e-9;

std::vector<int16_t> &Track() {
  static bool done = false;
  if (!done) {
    done = true;
    EnsureMarkerCapacity(kN);
    MarkerSamplesChanged(0, 0, static_cast<int>(MasMarker[0].flags.size()));
  }
  return MasMarker[0].flags;
}

// As the editor's tools do: each written stretch announced while it is in the cache.
const marker::Written kAnnounce = [](int64_t first, int64_t end) {
  MarkerSamplesChanged(0, static_cast<int>(first), static_cast<int>(end));
};

void BaselineFill() {
  std::vector<int16_t> &f = Track();
  std::fill(f.begin(), f.begin() + kN + 1, int16_t{1});
  benchmark::ClobberMemory();
}

void BM_MarkerConstant_vs_Fill(benchmark::State &state) {
  int16_t v = 0;
  suite_bench::Interleaved(state, "std::fill of the track", BaselineFill, [&] {
    v = static_cast<int16_t>(1 - v);
    marker::FillFlags(Track().data(), marker::ZoneRange(0.0, 0.0, kDt, kN), v, kAnnounce);
    benchmark::ClobberMemory();
  });
}

void BM_MarkerInversion_vs_Fill(benchmark::State &state) {
  suite_bench::Interleaved(state, "std::fill of the track", BaselineFill, [&] {
    marker::InvertFlags(Track().data(), marker::ZoneRange(0.0, 0.0, kDt, kN), kAnnounce);
    benchmark::ClobberMemory();
  });
}

void BM_MarkerPulseTrain_vs_Fill(benchmark::State &state) {
  suite_bench::Interleaved(state, "std::fill of the track", BaselineFill, [&] {
    marker::PulseTrain(Track().data(), kN, 0.0, 0.0, kDt, 64 * kDt, 16 * kDt, kAnnounce);
    benchmark::ClobberMemory();
  });
}

// The writes alone, without the summary's upkeep.
void BM_MarkerPulseTrainWrite_vs_Fill(benchmark::State &state) {
  suite_bench::Interleaved(state, "std::fill of the track", BaselineFill, [&] {
    marker::PulseTrain(Track().data(), kN, 0.0, 0.0, kDt, 64 * kDt, 16 * kDt);
    benchmark::ClobberMemory();
  });
}

void BM_MarkerInversionWrite_vs_Fill(benchmark::State &state) {
  suite_bench::Interleaved(state, "std::fill of the track", BaselineFill, [&] {
    marker::InvertFlags(Track().data(), marker::ZoneRange(0.0, 0.0, kDt, kN));
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK(BM_MarkerPulseTrainWrite_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerInversionWrite_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerConstant_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerInversion_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerPulseTrain_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
