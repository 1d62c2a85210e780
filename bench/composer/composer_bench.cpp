// One component of the largest segment (5,000,009 + 1 samples), against
// baselines measured in the same run: a plain libm loop writing the same row
// for the sine-based types (a sine loop, and a sinc loop for the sinc), std::fill of the same row for pulses and levels,
// and the random source alone filling the row for the white noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
  ParamRows p;
  const double seg = kDt * kN;
  p.KOL_CIKL_t5r2 = 1000.0;
  p.PERIOD_KOMP_t5r1 = seg / 1000.0;
  p.FREGUENC_t5r0 = 1000.0 / seg;
  p.AMPLITUDA2_t6r0 = 2.0;
  p.UROVENI_t6r0 = 1.0;
  p.FASA_t6r1 = 30.0;
  p.ring1 = 2;
  p.OFFS_t6r2 = p.OFFS_t6r3 = p.OFFS_t5r0 = p.OFFS_t5r3 = 0.25;
  p.DO_IMP_t6r1 = seg / 3;
  p.DLINA_IMP_t6r2 = seg / 3;
  p.DLINA_IMPULS_t6r1 = p.DLINA_FRONTA_t6r2 = p.DLINA_SREZA_t6r3 = seg / 5000;
  p.SKVAJN_t6r3 = 40.0;
  p.FREGUENC_0_t5r0 = 1e6;
  p.PERIOD_KOMP_0_t5r1 = 1e-6;
  p.FREGUENC_t5r2 = 1e6;
  p.PERIOD_KOMP_t5r3 = 1e-6;
  p.KOL_CIKL_t5r4 = 5000;
  p.Urov1_t6r0 = 0.0;
  p.Urov2_t6r1 = 1.0;
  p.DELAY_t6r1 = 2.5;    // sinc centred on sample 2500 of the row
  p.Dt_t6r2 = 1e-3;      // x runs over 5,000 zero crossings
  p.BEGIN_FREG_t6r1 = 1e5;
  p.END_FREG_t6r2 = 1e7;
  return p;
}

void BM_Baseline_LibmSineLoop(benchmark::State &state) {
  auto &row = Row();
  const double step = 2 * 3.141592653589793 * 1000.0 / kN, ph = 0.5, a = 1.0, sh = 0.25;
  for (auto _ : state) {
    double *r = row.data();
    for (int32_t i = 0; i <= kN; ++i) r[i] = a * std::sin(step * i + ph) + sh;
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_LibmSineLoop)->Unit(benchmark::kMillisecond);

// The sinc's own plain loop: one sine and one division per sample, as a
// hand-written loop would compute the same row.
void BM_Baseline_LibmSincLoop(benchmark::State &state) {
  auto &row = Row();
  const double pi = 3.141592653589793, interval = 1e-3, delay = 2.5, a = 1.0, sh = 0.25;
  for (auto _ : state) {
    double *r = row.data();
    for (int32_t i = 0; i <= kN; ++i) {
      const double x = pi * (i * interval - delay);
      r[i] = (x == 0.0 ? a : a * std::sin(x) / x) + sh;
    }
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_LibmSincLoop)->Unit(benchmark::kMillisecond);

void BM_Baseline_LibmExpLoop(benchmark::State &state) {
  auto &row = Row();
  const double k = -1.0 / kN;
  for (auto _ : state) {
    double *r = row.data();
    for (int32_t i = 0; i <= kN; ++i) r[i] = 0.25 + std::exp(k * i);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_LibmExpLoop)->Unit(benchmark::kMillisecond);

void BM_Baseline_Fill(benchmark::State &state) {
  auto &row = Row();
  double v = 0.0;
  for (auto _ : state) {
    std::fill(row.begin(), row.begin() + kN + 1, v);
    v += 1.0;
    benchmark::DoNotOptimize(row.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_Fill)->Unit(benchmark::kMillisecond);

// The noise's own cost: the random source drawing one unit number per sample
// into the row, with nothing else done.
void BM_Baseline_RandomSource(benchmark::State &state) {
  auto &row = Row();
  analysis::RandomSource source(1);
  for (auto _ : state) {
    double *r = row.data();
    for (int32_t i = 0; i <= kN; ++i) r[i] = source.NextUnit();
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_RandomSource)->Unit(benchmark::kMillisecond);

void BM_Type(benchmark::State &state) {
  const int type = static_cast<int>(state.range(0));
  auto &row = Row();
  SegmentParams seg{kDt, kN, kDt * kN};
  analysis::RandomSource noise(1);
  KomponentRec rec{};
  for (auto _ : state) {
    ParamRows p = Rows();
    SynthResult r = SynthesizeKomponent(type, p, seg, 1, rec, row.data(), row.size(), &noise);
    if (!r.ok) state.SkipWithError("refused");
    benchmark::DoNotOptimize(row.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(KomponentTypeName(type, 1));
}
// Sine-based (baseline: libm loop), exponential (baseline: exp loop),
// levels, pulses and sequences (baseline: fill), noise (baseline: random source).
BENCHMARK(BM_Type)->Arg(2)->Arg(4)->Arg(5)->Arg(6)->Arg(17)->Arg(18)->Arg(19)
    ->Arg(3)->Arg(8)->Arg(9)->Arg(12)
    ->Arg(1)->Arg(7)->Arg(10)->Arg(11)->Arg(13)->Arg(14)->Arg(15)->Arg(16)
    ->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
