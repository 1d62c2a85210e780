// Benchmarks measured against a floor of the same work, interleaved: each iteration times the
// floor and the subject one after the other (in alternating order, so a drift of the machine
// falls on both alike), in the same process state. Reported: the subject's and the floor's
// median time, the median of the per-iteration ratios subject / floor ("vs_floor") and its
// spread (ratio at the 90th percentile less the one at the 10th, over the median, in percent).
// The label names the floor.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace suite_bench {

inline double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// Runs the benchmark's iterations: floor() and subject() each timed alone. The iteration time
// Google Benchmark reports is the subject's (register the benchmark with UseManualTime()).
template <class Floor, class Subject>
void Interleaved(benchmark::State &state, const std::string &floorName, Floor &&floor, Subject &&subject) {
  std::vector<double> f, s, r;
  bool floorFirst = true;
  for (auto _ : state) {
    double tf = 0, ts = 0;
    for (int k = 0; k < 2; ++k) {
      const bool runFloor = (k == 0) == floorFirst;
      const auto a = std::chrono::steady_clock::now();
      if (runFloor)
        floor();
      else
        subject();
      const auto b = std::chrono::steady_clock::now();
      (runFloor ? tf : ts) = Seconds(a, b);
    }
    floorFirst = !floorFirst;
    state.SetIterationTime(ts);
    f.push_back(tf);
    s.push_back(ts);
    r.push_back(tf > 0 ? ts / tf : 0);
  }
  const double ratio = Quantile(r, 0.5);
  state.counters["ms"] = Quantile(s, 0.5) * 1e3;
  state.counters["floor_ms"] = Quantile(f, 0.5) * 1e3;
  state.counters["vs_floor"] = ratio;
  state.counters["spread_pct"] = ratio > 0 ? (Quantile(r, 0.9) - Quantile(r, 0.1)) / ratio * 100 : 0;
  state.SetLabel("floor: " + floorName);
}

}  // namespace suite_bench
