// Editor start-up: time from entering main to the main window shown, and resident memory then,
// measured in a fresh process each iteration. Baseline: the same run-time showing one empty
// window of the main window's size.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProbeResult {
  double seconds = -1;
  long rssKb = -1;
};

ProbeResult RunProbe(const char *mode) {
  ProbeResult r;
  const std::string command = std::string(PROBE_PATH) + " " + mode + " 2>/dev/null";
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  if (std::fscanf(pipe, "%lf %ld", &r.seconds, &r.rssKb) != 2) r.seconds = -1;
  pclose(pipe);
  return r;
}

void Measure(benchmark::State &state, const char *mode) {
  double total = 0;
  long rss = 0;
  for (auto _ : state) {
    const ProbeResult r = RunProbe(mode);
    if (r.seconds < 0) {
      state.SkipWithError("probe failed");
      return;
    }
    state.SetIterationTime(r.seconds);
    total += r.seconds;
    rss = r.rssKb;
  }
  state.counters["start_s"] = benchmark::Counter(total / static_cast<double>(state.iterations()));
  state.counters["rss_MB"] = benchmark::Counter(static_cast<double>(rss) / 1024.0);
}

void BM_BaselineEmptyWindow(benchmark::State &state) { Measure(state, "--baseline"); }
void BM_EditorStartup(benchmark::State &state) { Measure(state, "--editor"); }

BENCHMARK(BM_BaselineEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
