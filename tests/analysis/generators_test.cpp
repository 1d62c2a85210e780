// Generators against values worked out by hand from their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/generators.h"

namespace {

using namespace analysis;

constexpr double kPi = 3.141592653589793;
const double kR2 = std::sqrt(2.0);

void ExpectRow(const std::vector<double> &got, const std::vector<double> &want, double tol = 1e-12) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "sample " << i;
}

TEST(Generators, SinePatternCyclesOverTheRowFromThePhase) {
  std::vector<double> out(8);
  ASSERT_EQ(SinePattern(8, 2.0, 90.0, 1.0, out.data()), kNoError);
  ExpectRow(out, {2, kR2, 0, -kR2, -2, -kR2, 0, kR2});
  ASSERT_EQ(SinePattern(8, 1.0, 0.0, 2.0, out.data()), kNoError);
  ExpectRow(out, {0, 1, 0, -1, 0, 1, 0, -1});
}

TEST(Generators, PeriodicWavesAndTheirReturnedPhase) {
  struct Case {
    const char *name;
    int n;
    double f, phase, duty;
    std::vector<double> want;
    double phaseAfter;
  };
  // Square: high while the phase lies below duty * 3.6 degrees.
  const Case squares[] = {
      {"duty 30", 10, 0.1, 0.0, 30.0, {1, 1, 1, -1, -1, -1, -1, -1, -1, -1}, 0.0},
      {"from 45", 3, 0.25, 45.0, 50.0, {1, 1, -1}, 315.0},
      {"duty 0", 4, 0.25, 0.0, 0.0, {-1, -1, -1, -1}, 0.0},
      {"duty 100", 4, 0.25, 0.0, 100.0, {1, 1, 1, 1}, 0.0},
      {"negative phase", 2, 0.25, -90.0, 50.0, {-1, 1}, 90.0},
  };
  for (const auto &c : squares) {
    std::vector<double> out(c.want.size());
    double ph = c.phase;
    ASSERT_EQ(SquareWave(c.n, 1.0, c.f, &ph, c.duty, out.data()), kNoError) << c.name;
    ExpectRow(out, c.want);
    EXPECT_NEAR(ph, c.phaseAfter, 1e-9) << c.name;
  }
  std::vector<double> out(8);
  double ph = 0.0;
  ASSERT_EQ(TriangleWave(8, 2.0, 0.125, &ph, out.data()), kNoError);
  ExpectRow(out, {0, 1, 2, 1, 0, -1, -2, -1});
  EXPECT_NEAR(ph, 0.0, 1e-9);

  // Whole cycles bring the phase of a sine wave back to where it started.
  std::vector<double> sine(100);
  ph = 30.0;
  ASSERT_EQ(SineWave(100, 1.0, 0.03, &ph, sine.data()), kNoError);
  EXPECT_NEAR(ph, 30.0, 1e-9);
  EXPECT_NEAR(sine[0], 0.5, 1e-12);
  // A split call continues the same wave.
  std::vector<double> a(40), b(60);
  ph = 30.0;
  SineWave(40, 1.0, 0.03, &ph, a.data());
  SineWave(60, 1.0, 0.03, &ph, b.data());
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(b[i], sine[40 + i], 1e-9) << i;
}

TEST(Generators, LongSquareAndTriangleRowsFollowTheSampleRule) {
  // Long rows are laid out in runs; every sample must still obey the rule
  // evaluated on its own: cycle position c = frac(phase / 360 + f i).
  struct Case {
    double f, phase, duty;
  };
  const Case cases[] = {{0.0123456, 37.0, 33.0}, {0.001, 0.0, 50.0}, {0.1, -45.0, 10.0},
                        {1e-7, 359.0, 99.0}, {0.0625, 0.0, 25.0}};
  const int n = 20000;
  for (const auto &c : cases) {
    std::vector<double> sq(n), tri(n);
    double p1 = c.phase, p2 = c.phase;
    SquareWave(n, 2.0, c.f, &p1, c.duty, sq.data());
    TriangleWave(n, 2.0, c.f, &p2, tri.data());
    const double c0 = c.phase / 360.0 - std::floor(c.phase / 360.0);
    for (int i = 0; i < n; ++i) {
      const double x = c0 + c.f * i;
      const double pos = x - std::floor(x);
      ASSERT_EQ(sq[i], pos < c.duty / 100.0 ? 2.0 : -2.0) << c.f << " sample " << i;
      const double want = pos < 0.25 ? 8 * pos : pos < 0.75 ? 8 * (0.5 - pos) : 8 * (pos - 1);
      ASSERT_NEAR(tri[i], want, 1e-9) << c.f << " sample " << i;
    }
    const double end = c0 + c.f * n;
    EXPECT_NEAR(p1, 360.0 * (end - std::floor(end)), 1e-6);
    EXPECT_EQ(p1, p2);

    // An offset is added to each sample in the same pass: the wave's value
    // plus the offset, the returned phase unchanged.
    std::vector<double> sqUp(n), triUp(n);
    double q1 = c.phase, q2 = c.phase;
    SquareWave(n, 2.0, c.f, &q1, c.duty, sqUp.data(), 0.75);
    TriangleWave(n, 2.0, c.f, &q2, triUp.data(), -0.25);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(sqUp[i], sq[i] + 0.75) << c.f << " sample " << i;
      ASSERT_EQ(triUp[i], tri[i] - 0.25) << c.f << " sample " << i;
    }
    EXPECT_EQ(q1, p1);
    EXPECT_EQ(q2, p2);
  }
}

TEST(Generators, RampPulseAndArrayOperations) {
  std::vector<double> r(5);
  Ramp(5, 0.0, 1.0, r.data());
  ExpectRow(r, {0, 0.25, 0.5, 0.75, 1.0}, 0.0);
  std::vector<double> one(1);
  Ramp(1, 3.0, 7.0, one.data());
  EXPECT_EQ(one[0], 3.0);

  struct Case {
    int delay, width;
    std::vector<double> want;
  };
  const Case pulses[] = {
      {2, 3, {0, 0, 5, 5, 5, 0}},
      {-1, 3, {5, 5, 0, 0, 0, 0}},
      {4, 10, {0, 0, 0, 0, 5, 5}},
      {7, 2, {0, 0, 0, 0, 0, 0}},
      {1, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : pulses) {
    std::vector<double> out(6, -1.0);
    ASSERT_EQ(Pulse(6, 5.0, c.delay, c.width, out.data()), kNoError);
    ExpectRow(out, c.want, 0.0);
  }

  std::vector<double> x{1, 2, 3}, y{4, 5, 6}, z(3);
  LinEv1D(x.data(), 3, 2.0, -1.0, z.data());
  ExpectRow(z, {1, 3, 5}, 0.0);
  Mul1D(x.data(), y.data(), 3, x.data());  // in place
  ExpectRow(x, {4, 10, 18}, 0.0);
}

TEST(Generators, SincPeaksAtTheDelay) {
  std::vector<double> out(5);
  Sinc(5, 3.0, 1.0, 0.5, out.data());  // x = -1, -0.5, 0, 0.5, 1
  ExpectRow(out, {0, 6.0 / kPi, 3.0, 6.0 / kPi, 0});
}

TEST(Generators, ChirpSweepsFromTheFirstToTheLastFrequency) {
  std::vector<double> out(4);
  Chirp(4, 1.0, 0.25, 0.25, out.data());
  ExpectRow(out, {0, 1, 0, -1});
  // f1 = 0, f2 = 0.5 over n = 4: phase 2 pi i^2 / 16.
  Chirp(4, 1.0, 0.0, 0.5, out.data());
  ExpectRow(out, {0, std::sin(2 * kPi / 16), 1.0, -std::sin(kPi / 8)});
}

TEST(Generators, AnOffsetRaisesEverySampleInTheSamePass) {
  // Each generator with an offset gives its own samples plus the offset, rounded once;
  // the samples without an offset are checked against their formulas above.
  const int n = 999;
  struct Case {
    const char *name;
    void (*gen)(int, double, double *);  // n, offset, out
  };
  const Case cases[] = {
      {"sine pattern", [](int m, double o, double *out) { SinePattern(m, 1.5, 30.0, 7.3, out, o); }},
      {"sinc", [](int m, double o, double *out) { Sinc(m, 2.0, 3.3, 0.01, out, o); }},
      {"chirp", [](int m, double o, double *out) { Chirp(m, 0.5, 0.001, 0.2, out, o); }},
  };
  for (const auto &c : cases) {
    std::vector<double> plain(n), up(n);
    c.gen(n, 0.0, plain.data());
    c.gen(n, -0.375, up.data());
    for (int i = 0; i < n; ++i) ASSERT_EQ(up[i], plain[i] + -0.375) << c.name << " sample " << i;
  }
}

// A phase that is not a number (a formula gone wrong) gives the row of the sample rule at once:
// every comparison with NaN fails, so the square sits low and the triangle is NaN throughout.
TEST(Generators, NaNPhaseGivesTheSampleRuleRowInLinearTime) {
  const int n = 40000;
  std::vector<double> out(n, 9.0);
  double ph = std::nan("");
  ASSERT_EQ(SquareWave(n, 2.0, 0.01, &ph, 50.0, out.data()), kNoError);
  for (int i = 0; i < n; i += 997) ASSERT_EQ(out[i], -2.0) << "sample " << i;
  EXPECT_EQ(out[n - 1], -2.0);
  EXPECT_TRUE(std::isnan(ph));
  ph = std::nan("");
  ASSERT_EQ(TriangleWave(n, 2.0, 0.01, &ph, out.data()), kNoError);
  for (int i = 0; i < n; i += 997) ASSERT_TRUE(std::isnan(out[i])) << "sample " << i;
  EXPECT_TRUE(std::isnan(out[n - 1]));
}

TEST(Generators, BadArgumentsWriteNothing) {
  std::vector<double> out(4, 9.0);
  double ph = 0.0;
  EXPECT_EQ(SinePattern(-1, 1, 0, 1, out.data()), kInvalidCount);
  EXPECT_EQ(Ramp(3, 0, 1, nullptr), kNullArray);
  EXPECT_EQ(SquareWave(4, 1, 0.25, &ph, 150.0, out.data()), kInvalidArgument);
  EXPECT_EQ(SquareWave(4, 1, 0.25, nullptr, 50.0, out.data()), kNullArray);
  EXPECT_EQ(WhiteNoise(-5, 1.0, 3, out.data()), kInvalidCount);
  for (double v : out) EXPECT_EQ(v, 9.0);
  EXPECT_EQ(SinePattern(0, 1, 0, 1, nullptr), kNoError);
}

TEST(Noise, SeedsAndInjectedSources) {
  const int n = 20000;
  std::vector<double> a(n), b(n), c(n);
  WhiteNoise(n, 2.0, 7, a.data());
  WhiteNoise(n, 2.0, 7, b.data());
  EXPECT_EQ(a, b) << "a seed repeats its samples";
  WhiteNoise(n, 2.0, 8, c.data());
  EXPECT_NE(a, c);
  WhiteNoise(n, 2.0, -1, b.data());
  WhiteNoise(n, 2.0, -1, c.data());
  EXPECT_NE(b, c) << "seed -1 gives new samples every call";

  RandomSource s1(42), s2(42);
  WhiteNoise(n, 2.0, s1, a.data());
  WhiteNoise(n, 2.0, s2, b.data());
  EXPECT_EQ(a, b) << "equal injected sources give equal samples";
  double lo = 1e9, hi = -1e9, sum = 0;
  for (double v : a) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
  EXPECT_GE(lo, -2.0);
  EXPECT_LT(hi, 2.0);
  EXPECT_LT(lo, -1.9);  // the whole range is used
  EXPECT_GT(hi, 1.9);
  EXPECT_NEAR(sum / n, 0.0, 0.05);

  Uniform(n, 3, a.data());
  for (double v : a) {
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }

  const int m = 200001;  // odd: the last sample of a pair is written too
  std::vector<double> g(m, 1e300);
  GaussNoise(m, 0.5, 11, g.data());
  double mean = 0, var = 0;
  for (double v : g) mean += v;
  mean /= m;
  for (double v : g) var += (v - mean) * (v - mean);
  var /= m;
  EXPECT_NEAR(mean, 0.0, 0.01);
  EXPECT_NEAR(std::sqrt(var), 0.5, 0.01);
  EXPECT_LT(std::fabs(g[m - 1]), 10.0);
}

}  // namespace
