// One component of the largest segment (5,000,009 + 1 samples), interleaved with its floor in
// the same run (bench/common/interleaved.h): a plain libm loop writing the same row for the
// sine-based types (a sine loop, and a sinc loop for the sinc), an exp loop for the exponential
// ones, std::fill of the same row for pulses, levels and sequences, and the random source alone
// filling the row for the white noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <string>

#include "../common/interleaved.h"
#include "segment_rows.h"
#include "analysis/generators.h"
#include "composer/synthesis.h"

namespace {

using namespace wavsmith;

constexpr int32_t kN = MAX_POINTS;
constexpr double kDt = 1e-9;

std::vector<double> &Row() {
  static std::vector<double> row(static_cast<size_t>(kN) + 2, 0.0);
  return row;
}

ParamRows Rows() {
  ParamRows p = bench_composer::SegmentRows(kDt * kN);
  p.DELAY_t6r1 = 2.5;    // sinc centred on sample 2500 of the row
  p.Dt_t6r2 = 1e-3;      // x runs over 5,000 zero crossings
  return p;
}

// The floors: plain loops writing the same row.
void SineLoop() {
  const double step = 2 * 3.141592653589793 * 1000.0 / kN, ph = 0.5, a = 1.0, sh = 0.25;
  double *r = Row().data();
  for (int32_t i = 0; i <= kN; ++i) r[i] = a * std::sin(step * i + ph) + sh;
  benchmark::DoNotOptimize(r);
  benchmark::ClobberMemory();
}

// The sinc's own plain loop: one sine and one division per sample, as a hand-written loop
// would compute the same row.
void SincLoop() {
  const double pi = 3.141592653589793, interval = 1e-3, delay = 2.5, a = 1.0, sh = 0.25;
  double *r = Row().data();
  for (int32_t i = 0; i <= kN; ++i) {
    const double x = pi * (i * interval - delay);
    r[i] = (x == 0.0 ? a : a * std::sin(x) / x) + sh;
  }
  benchmark::DoNotOptimize(r);
  benchmark::ClobberMemory();
}

void ExpLoop() {
  const double k = -1.0 / kN;
  double *r = Row().data();
  for (int32_t i = 0; i <= kN; ++i) r[i] = 0.25 + std::exp(k * i);
  benchmark::DoNotOptimize(r);
  benchmark::ClobberMemory();
}

void Fill() {
  static double v = 0.0;
  std::fill(Row().begin(), Row().begin() + kN + 1, v);
  v += 1.0;
  benchmark::DoNotOptimize(Row().data());
  benchmark::ClobberMemory();
}

// The noise's own cost: the random source drawing one unit number per sample into the row,
// with nothing else done.
void RandomFill() {
  static analysis::RandomSource source(1);
  double *r = Row().data();
  for (int32_t i = 0; i <= kN; ++i) r[i] = source.NextUnit();
  benchmark::DoNotOptimize(r);
  benchmark::ClobberMemory();
}

struct Floor {
  void (*run)();
  const char *name;
};

Floor FloorOf(int type) {
  switch (type) {
    case 2: case 4: case 5: case 6: case 17: case 18: case 19: return {SineLoop, "a libm sine loop over the row"};
    case 3: return {SincLoop, "a libm sinc loop over the row"};
    case 8: case 9: case 12: return {ExpLoop, "a libm exp loop over the row"};
    case 20: return {RandomFill, "the random source filling the row"};
    default: return {Fill, "std::fill of the row"};
  }
}

// Each floor against itself: the spread of the measurement.
void BM_Floor(benchmark::State &state) {
  const Floor f = FloorOf(static_cast<int>(state.range(0)));
  suite_bench::Interleaved(state, f.name, f.run, f.run);
}
BENCHMARK(BM_Floor)->Arg(2)->Arg(3)->Arg(8)->Arg(20)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Type(benchmark::State &state) {
  const int type = static_cast<int>(state.range(0));
  auto &row = Row();
  SegmentParams seg{kDt, kN, kDt * kN};
  analysis::RandomSource noise(1);
  KomponentRec rec{};
  bool refused = false;
  const Floor f = FloorOf(type);
  suite_bench::Interleaved(state, std::string(f.name) + "; " + KomponentTypeName(type, 1), f.run, [&] {
    ParamRows p = Rows();
    SynthResult r = SynthesizeKomponent(type, p, seg, 1, rec, row.data(), row.size(), &noise);
    refused |= !r.ok;
    benchmark::DoNotOptimize(row.data());
    benchmark::ClobberMemory();
  });
  if (refused) state.SkipWithError("refused");
}
// Sine-based (baseline: libm loop), exponential (baseline: exp loop),
// levels, pulses and sequences (baseline: fill), noise (baseline: random source).
BENCHMARK(BM_Type)->Arg(2)->Arg(4)->Arg(5)->Arg(6)->Arg(17)->Arg(18)->Arg(19)
    ->Arg(3)->Arg(8)->Arg(9)->Arg(12)
    ->Arg(1)->Arg(7)->Arg(10)->Arg(11)->Arg(13)->Arg(14)->Arg(15)->Arg(16)
    ->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
