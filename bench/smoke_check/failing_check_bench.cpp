// Stands for a benchmark whose own result check finds a wrong result.
#include <benchmark/benchmark.h>

static void BM_ResultCheckFails(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
  state.SkipWithError("the result differs from the expected one");
}
BENCHMARK(BM_ResultCheckFails);
