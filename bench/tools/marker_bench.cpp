// The marker tools over a whole track of the largest signal (5,000,009 samples), each against
// std::fill of the same track in the same run, the two alternating iteration by iteration. The
// counter "ratio" is the tool's total time over the baseline's. The tools are measured as the
// editor runs them: the write, then the track's summary brought up to date for the written range.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "shell/marker_tools.h"
#include "shell/signal_state.h"

using namespace wavsmith;

namespace {

constexpr uint32_t kN = 5000009;
constexpr double kDt = 0.8e-9;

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

std::vector<int16_t> &Track() {
  static bool done = false;
  if (!done) {
    done = true;
    EnsureMarkerCapacity(kN);
    MarkerSamplesChanged(0, 0, static_cast<int>(MasMarker[0].flags.size()));
  }
  return MasMarker[0].flags;
}

void Announce(const edit::Range &r) { MarkerSamplesChanged(0, static_cast<int>(r.first), static_cast<int>(r.end)); }

void BaselineFill() {
  std::vector<int16_t> &f = Track();
  std::fill(f.begin(), f.begin() + kN + 1, int16_t{1});
  benchmark::ClobberMemory();
}

void BM_MarkerConstant_vs_Fill(benchmark::State &state) {
  int16_t v = 0;
  Paired(state, BaselineFill, [&] {
    v = static_cast<int16_t>(1 - v);
    Announce(marker::FillFlags(Track().data(), marker::ZoneRange(0.0, 0.0, kDt, kN), v));
    benchmark::ClobberMemory();
  });
}

void BM_MarkerInversion_vs_Fill(benchmark::State &state) {
  Paired(state, BaselineFill, [&] {
    Announce(marker::InvertFlags(Track().data(), marker::ZoneRange(0.0, 0.0, kDt, kN)));
    benchmark::ClobberMemory();
  });
}

void BM_MarkerPulseTrain_vs_Fill(benchmark::State &state) {
  Paired(state, BaselineFill, [&] {
    Announce(marker::PulseTrain(Track().data(), kN, 0.0, 0.0, kDt, 64 * kDt, 16 * kDt));
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK(BM_MarkerConstant_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerInversion_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkerPulseTrain_vs_Fill)->UseManualTime()->Unit(benchmark::kMillisecond);
