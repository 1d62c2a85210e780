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
// With the order alternating, every other subject runs right after the last one, with its data
// still in the caches: a short subject that goes over a few megabytes (a graph's repaint) reads
// faster here than under InterleavedWithOld, where it never does. Compare a subject's figures
// from one of the two only.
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

// Interleaved with an older floor kept beside the benchmark's own: each iteration times the
// floor, the older floor and the subject, in an order that turns by one every iteration. Reports
// what Interleaved does, and besides it the subject against the older floor ("vs_old_floor"), its
// spread ("old_spread_pct") and the older floor's median time ("old_floor_ms"), and the ratio of
// the subject's fastest tenth to the floor's ("best_vs_floor"): time another process takes from
// the core only lengthens single runs, so this one stays near the quiet figure on a loaded machine.
// The subject always runs after one or both floors, never right after itself: what it reads is
// out of the nearer caches, as when the operator's action follows other work (see Interleaved).
template <class Floor, class OldFloor, class Subject>
void InterleavedWithOld(benchmark::State &state, const std::string &floorName, Floor &&floor,
                        const std::string &oldFloorName, OldFloor &&oldFloor, Subject &&subject) {
  std::vector<double> f, o, s, r, ro;
  int turn = 0;
  for (auto _ : state) {
    double t[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      const int which = (turn + k) % 3;
      const auto a = std::chrono::steady_clock::now();
      if (which == 0)
        floor();
      else if (which == 1)
        oldFloor();
      else
        subject();
      t[which] = Seconds(a, std::chrono::steady_clock::now());
    }
    turn = (turn + 1) % 3;
    state.SetIterationTime(t[2]);
    f.push_back(t[0]);
    o.push_back(t[1]);
    s.push_back(t[2]);
    r.push_back(t[0] > 0 ? t[2] / t[0] : 0);
    ro.push_back(t[1] > 0 ? t[2] / t[1] : 0);
  }
  const double ratio = Quantile(r, 0.5), oldRatio = Quantile(ro, 0.5);
  state.counters["ms"] = Quantile(s, 0.5) * 1e3;
  state.counters["floor_ms"] = Quantile(f, 0.5) * 1e3;
  state.counters["vs_floor"] = ratio;
  state.counters["spread_pct"] = ratio > 0 ? (Quantile(r, 0.9) - Quantile(r, 0.1)) / ratio * 100 : 0;
  state.counters["old_floor_ms"] = Quantile(o, 0.5) * 1e3;
  state.counters["vs_old_floor"] = oldRatio;
  state.counters["old_spread_pct"] = oldRatio > 0 ? (Quantile(ro, 0.9) - Quantile(ro, 0.1)) / oldRatio * 100 : 0;
  const double bestFloor = Quantile(f, 0.1);
  state.counters["best_vs_floor"] = bestFloor > 0 ? Quantile(s, 0.1) / bestFloor : 0;
  state.SetLabel("floor: " + floorName + "; old floor: " + oldFloorName);
}

}  // namespace suite_bench
