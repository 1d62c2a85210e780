// A formula evaluated over a full segment of 5,000,009 samples, side by side
// with the same expression written as a C++ loop over the running time (the
// baseline), with muparser, and with the hand loop on 8 threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formula/formula_compiler.h"
#include "formula/formula_eval.h"

#ifdef FORMULA_BENCH_MUPARSER
#include <muParser.h>
#endif

namespace {

constexpr int32_t kNseg = 5000008;  // 5,000,009 samples
constexpr double kDt = 8e-10;
constexpr double kPi = 3.14159265359;  // pi as the formula's 12-decimal text
constexpr unsigned kThreads = 8;

const char *const kFormula[] = {
    "sin(2*pi*1e6*x)",
    "sin(2*pi*1e6*x)*exp(-x/1e-6)+0.5",
    "0.3*sin(2*pi*5e6*x)+0.2*cos(2*pi*7e6*x)^2-0.1*ABS(x-2e-3)",
};

inline double Hand(int f, double t) {
  switch (f) {
    case 0: return std::sin(2 * kPi * 1e6 * t);
    case 1: return std::sin(2 * kPi * 1e6 * t) * std::exp(-t / 1e-6) + 0.5;
    default:
      return 0.3 * std::sin(2 * kPi * 5e6 * t) + 0.2 * std::pow(std::cos(2 * kPi * 7e6 * t), 2.0) -
             0.1 * std::fabs(t - 2e-3);
  }
}

template <int F>
void HandLoop(double *out, std::size_t n) {
  double t = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = Hand(F, t);
    t += kDt;
  }
}

template <int F>
void HandLoopThreads(double *out, std::size_t n) {
  // The running time cannot be split: each share starts where the sum
  // reaches it, formed here while the earlier shares already run.
  std::vector<std::thread> pool;
  double t = 0;
  std::size_t at = 0;
  for (unsigned w = 0; w < kThreads; ++w) {
    const std::size_t from = n * w / kThreads, to = n * (w + 1) / kThreads;
    for (; at < from; ++at) t += kDt;
    pool.emplace_back([=] {
      double u = t;
      for (std::size_t i = from; i < to; ++i) {
        out[i] = Hand(F, u);
        u += kDt;
      }
    });
  }
  for (std::thread &th : pool) th.join();
}

std::vector<double> &Row() {
  static std::vector<double> row(kNseg + 1);
  return row;
}

// The engine's samples must equal the hand loop's before any timing counts.
bool EngineMatchesHand(int f, unsigned threads) {
  static std::vector<double> hand(kNseg + 1);
  switch (f) {
    case 0: HandLoop<0>(hand.data(), hand.size()); break;
    case 1: HandLoop<1>(hand.data(), hand.size()); break;
    default: HandLoop<2>(hand.data(), hand.size()); break;
  }
  auto compiled = std::make_unique<wavsmith::CompiledFormula>();
  const wavsmith::FormulaComponents none;
  if (wavsmith::CompileFormula(kFormula[f], none, true, *compiled).result != 0) return false;
  std::vector<double> &row = Row();
  wavsmith::EvaluateFormula(*compiled, none, kDt, row, threads);
  return std::memcmp(row.data(), hand.data(), row.size() * sizeof(double)) == 0;
}

template <int F>
void BM_Hand(benchmark::State &state) {
  std::vector<double> &row = Row();
  for (auto _ : state) {
    HandLoop<F>(row.data(), row.size());
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}

template <int F>
void BM_Engine(benchmark::State &state) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  if (!EngineMatchesHand(F, threads)) {
    state.SkipWithError("engine samples differ from the hand loop");
    return;
  }
  std::vector<double> &row = Row();
  const wavsmith::FormulaComponents none;
  for (auto _ : state) {
    // Compile, sum the time row, evaluate: all of one formula evaluation.
    auto compiled = std::make_unique<wavsmith::CompiledFormula>();
    wavsmith::CompileFormula(kFormula[F], none, true, *compiled);
    wavsmith::EvaluateFormula(*compiled, none, kDt, row, threads);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}

template <int F>
void BM_HandThreads(benchmark::State &state) {
  std::vector<double> &row = Row();
  for (auto _ : state) {
    HandLoopThreads<F>(row.data(), row.size());
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}

#ifdef FORMULA_BENCH_MUPARSER
template <int F>
void BM_MuParser(benchmark::State &state) {
  std::vector<double> &row = Row();
  double x = 0;
  mu::Parser p;
  p.DefineConst("pi", kPi);
  p.DefineFun("ABS", static_cast<double (*)(double)>(std::fabs));
  p.DefineVar("x", &x);
  p.SetExpr(kFormula[F]);
  for (auto _ : state) {
    x = 0;
    for (double &v : row) {
      v = p.Eval();
      x += kDt;
    }
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}
#endif

#define FORMULA_BENCH(F, L)                                                            \
  BENCHMARK(BM_Hand<F>)->Name(L "/a_hand_loop")->Unit(benchmark::kMillisecond);  \
  BENCHMARK(BM_Engine<F>)->Name(L "/engine")->Arg(1)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_HandThreads<F>)                                                         \
      ->Name(L "/c_hand_loop_8_threads")                                          \
      ->UseRealTime()                                                                  \
      ->Unit(benchmark::kMillisecond);                                                 \
  BENCHMARK(BM_Engine<F>)                                                              \
      ->Name(L "/engine_8_threads")                                               \
      ->Arg(kThreads)                                                                  \
      ->UseRealTime()                                                                  \
      ->Unit(benchmark::kMillisecond);

FORMULA_BENCH(0, "F1")
FORMULA_BENCH(1, "F2")
FORMULA_BENCH(2, "F3")

#ifdef FORMULA_BENCH_MUPARSER
BENCHMARK(BM_MuParser<0>)->Name("F1/b_muparser")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuParser<1>)->Name("F2/b_muparser")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuParser<2>)->Name("F3/b_muparser")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
