// AWG record lengths and synthesis: lengths per kind, samples against values computed here
// independently, nothing written past the record, and the FM sine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "awg_synthesis.h"

using namespace krtz;

namespace {

constexpr double kRate125 = 1.25e9, kRate25 = 2.5e9, kRate5 = 5e9;

AwgSignal Kind(int type, double frequency = 1e6, double blocks = 1) {
  AwgSignal s;
  s.type = type;
  s.amplitude = 1.0;
  s.frequency = frequency;
  s.blocks = blocks;
  s.edgeSpeed = 1.0;
  s.duty = 50;
  return s;
}

AwgSignal FmSine(double fm, double fc = 1e8, double dev = 10000) {
  AwgSignal s = Kind(kAwgFmSine, fc);
  s.phase = fm;
  s.direction = dev;
  return s;
}

// Synthesis into a buffer that held other values, checked for sound samples and a clear tail.
AwgSynthesis Build(const AwgSignal &s, double rate, std::vector<double> &samples) {
  samples.assign(3000000, 7.0);
  AwgSynthesis r = SynthesizeAwg(s, rate, samples);
  if (r.refusal != AwgRefusal::kNone) return r;
  EXPECT_EQ(samples.size(), r.n + kAwgSpareSamples);
  for (uint64_t i = 0; i < r.n; ++i)
    if (!std::isfinite(samples[i]) || std::fabs(samples[i]) > 1.0) {
      ADD_FAILURE() << "sample " << i << " = " << samples[i];
      break;
    }
  for (uint64_t i = r.n; i < samples.size(); ++i)
    if (samples[i] != 0.0) {
      ADD_FAILURE() << "spare sample " << i << " = " << samples[i];
      break;
    }
  EXPECT_LE(r.plotCount, r.n);
  return r;
}

}  // namespace

TEST(AwgLength, LengthsPerKind) {
  AwgSignal pulse0 = Kind(kAwgPulse);
  pulse0.phase = 0;
  pulse0.direction = 0;
  AwgSignal pulse = Kind(kAwgPulse);
  pulse.direction = 4.1e-9;  // 10.25 samples at 2.5 GS/s
  pulse.phase = 2.1e-9;      // 5.25 samples
  struct Case {
    const char *name;
    AwgSignal signal;
    double rate;
    uint64_t n;
  } cases[] = {
      {"sine 1 MHz, one block", Kind(kAwgSine, 1e6, 1), kRate25, 10000},
      {"saw below 1 kHz takes the blocks", Kind(kAwgSaw, 500, 3), kRate25, 3072},
      {"level of 4 blocks", Kind(kAwgLevel, 0, 4), kRate25, 4096},
      {"pulse of nothing", pulse0, kRate25, 1024},
      {"pulse counts delay and duration apart", pulse, kRate25, 10 + 5 + 1024},
      {"noise at 1.25 GS/s", Kind(kAwgNoise), kRate125, 524288},
      {"noise at 2.5 GS/s", Kind(kAwgNoise), kRate25, 1048576},
      {"noise at 5 GS/s", Kind(kAwgNoise), kRate5, 2097152},
      {"FM sine of one period", FmSine(1000), kRate25, 2500000},
      {"FM sine of two periods", FmSine(1050), kRate25, 4761904},
  };
  for (const Case &c : cases) {
    AwgLength len = AwgRecordLength(c.signal, c.rate);
    EXPECT_EQ(len.refusal, AwgRefusal::kNone) << c.name;
    EXPECT_EQ(len.n, c.n) << c.name;
  }
}

TEST(AwgLength, RefusalsNeverWriteASample) {
  AwgSignal negative = Kind(kAwgPulse);
  negative.direction = -1e-9;
  AwgSignal slowEdge = Kind(kAwgSaw);
  slowEdge.edgeSpeed = 0;
  AwgSignal longEdge = Kind(kAwgSquare, 1e8);  // 25-sample period, 1000-sample edges
  longEdge.edgeSpeed = 0.001;
  AwgSignal longSawEdge = Kind(kAwgSaw, 1e8);
  longSawEdge.edgeSpeed = 0.001;
  AwgSignal badDuty = Kind(kAwgSquare);
  badDuty.duty = 120;
  struct Case {
    const char *name;
    AwgSignal signal;
    double rate;
    AwgRefusal refusal;
  } cases[] = {
      {"frequency 0", Kind(kAwgSquare, 0), kRate25, AwgRefusal::kNoFrequency},
      {"frequency not finite", Kind(kAwgSine, INFINITY), kRate25, AwgRefusal::kNoFrequency},
      {"frequency above the rate", Kind(kAwgSine, 6e9), kRate25, AwgRefusal::kNoFrequency},
      {"no blocks", Kind(kAwgLevel, 0, 0), kRate25, AwgRefusal::kZeroLength},
      {"module memory", Kind(kAwgLevel, 0, 524289), kRate25, AwgRefusal::kTooLong},
      {"periodic at the memory", Kind(kAwgSine, 500, 524288), kRate25, AwgRefusal::kTooLong},
      {"negative pulse delay", negative, kRate25, AwgRefusal::kNegativeTime},
      {"edge speed 0", slowEdge, kRate25, AwgRefusal::kBadEdge},
      {"saw edge longer than the period", longSawEdge, kRate25, AwgRefusal::kBadEdge},
      {"duty above 100", badDuty, kRate25, AwgRefusal::kBadDuty},
      {"FM sine at 5 GS/s", FmSine(1000), kRate5, AwgRefusal::kFmOutOfRange},
      {"FM sine below 500 Hz", FmSine(400), kRate25, AwgRefusal::kFmOutOfRange},
  };
  for (const Case &c : cases) {
    std::vector<double> samples(10, 7.0);
    AwgSynthesis r = SynthesizeAwg(c.signal, c.rate, samples);
    EXPECT_EQ(r.refusal, c.refusal) << c.name;
    EXPECT_EQ(samples, std::vector<double>(10, 7.0)) << c.name;
    EXPECT_STRNE(AwgRefusalText(c.refusal, 0), "") << c.name;
    EXPECT_STRNE(AwgRefusalText(c.refusal, 1), "") << c.name;
  }
  // A square edge longer than the period is only an edge scan: it finishes within the period.
  std::vector<double> samples;
  EXPECT_EQ(Build(longEdge, kRate25, samples).refusal, AwgRefusal::kNone);
}

TEST(AwgLength, LengthAndSynthesisAgreeForEveryKind) {
  for (int type : {kAwgSine, kAwgLevel, kAwgSaw, kAwgSquare, kAwgTriangle, kAwgTrapezoid, kAwgPulse, kAwgNoise})
    for (double rate : {kRate125, kRate25}) {
      AwgSignal s = Kind(type, 3e6, 2.5);
      s.phase = type == kAwgPulse ? 3.3e-8 : 30;
      s.direction = type == kAwgPulse ? 1.7e-8 : 0;
      std::vector<double> samples;
      AwgSynthesis r = Build(s, rate, samples);
      ASSERT_EQ(r.refusal, AwgRefusal::kNone) << type;
      EXPECT_EQ(r.n, AwgRecordLength(s, rate).n) << type << " at " << rate;
    }
  std::vector<double> samples;
  EXPECT_EQ(Build(FmSine(1050), kRate25, samples).n, AwgRecordLength(FmSine(1050), kRate25).n);
}

TEST(AwgLength, PeriodicRuleAndRounding) {
  EXPECT_EQ(PeriodicRecordLength(1e6, 1, kRate25), 10000u);
  EXPECT_EQ(PeriodicRecordLength(999, 1, kRate25), 1024u);      // below 1 kHz: the blocks as they are
  EXPECT_EQ(PeriodicRecordLength(3e6, 1, kRate125), 10000u);    // 3000 p a multiple of 1,250,000
  // No p of k's residue fits below the memory: the first one beyond it.
  EXPECT_GT(PeriodicRecordLength(1001, 1.0 / 1024, kRate25), kAwgMemorySamples);
  struct Case {
    double x, step, rounded;
  } cases[] = {{150, 100, 100}, {151, 100, 200}, {1499999, 1e6, 1e6}, {1500001, 1e6, 2e6}, {1024, 50, 1000}};
  for (const Case &c : cases) {
    double x = c.x;
    RoundToStep(x, c.step);
    EXPECT_EQ(x, c.rounded) << c.x;
  }
}

// The periodic rule from k samples other than 1024: the smallest p = k + 16 j whose p x A is a
// multiple of B (A, B in whole kilohertz). Worked out by hand: the multiples of B / gcd(A, B)
// from k on, the first with k's remainder by 16.
TEST(AwgLength, PeriodicRuleFromOtherBlockCounts) {
  struct Case {
    double frequency, blocks, rate;
    uint64_t n;
  } cases[] = {
      {1e6, 12, kRate25, 20000},      // k 12288; multiples of 2500 and 16
      {1.1e6, 20, kRate25, 50000},    // k 20480; 25000 leaves 8 by 16, 50000 none
      {7e6, 5, kRate25, 10000},       // k 5120; multiples of 5000
      {1e6, 3, kRate5, 10000},        // k 3072; multiples of 5000 at 5 GS/s
      {1e6, 1.5, kRate125, 10000},    // k 1536; multiples of 1250
      {3.2e6, 0.01, kRate25, 6250},   // k 10, 10 by 16; multiples of 3125: 2 x 3125
      {3.2e6, 3.3, kRate25, 21875},   // k 3379, 3 by 16: 7 x 3125
      {500, 2.7, kRate25, 2764},      // below 1 kHz: k itself
  };
  for (const Case &c : cases) {
    EXPECT_EQ(PeriodicRecordLength(c.frequency, c.blocks, c.rate), c.n)
        << c.frequency << " Hz, " << c.blocks << " blocks, " << c.rate;
    AwgSignal s = Kind(kAwgSine, c.frequency, c.blocks);
    EXPECT_EQ(AwgRecordLength(s, c.rate).n, c.n);
  }
}

TEST(AwgSynthesis, SawBothWaysAgainstItsSegments) {
  // 1000-sample period, edge of 2 samples, slow segments of 499 and 499.
  for (double direction : {0.0, 1.0}) {
    AwgSignal s = Kind(kAwgSaw, 1.25e6, 1);
    s.direction = direction;
    std::vector<double> samples;
    AwgSynthesis r = Build(s, kRate125, samples);
    ASSERT_EQ(r.refusal, AwgRefusal::kNone);
    const double e = 0.5, sign = direction == 0 ? 1 : -1;
    for (uint64_t i = 0; i < r.n; ++i) {
      const double j = static_cast<double>(i % 1000);
      double want = j < 499 ? j * e / 499 : j < 501 ? e - (j - 499) * 2 * e / 2 : -e + (j - 501) * e / 499;
      ASSERT_NEAR(samples[i], sign * want, 1e-9) << "sample " << i << " direction " << direction;
    }
  }
}

TEST(AwgSynthesis, SquareEdgesAndDutyLimits) {
  struct Case {
    double duty;
    int inner;  // samples strictly between the levels per period
  } cases[] = {{50, 26}, {20, 26}, {0, 0}, {100, 0}};
  for (const Case &c : cases) {
    AwgSignal s = Kind(kAwgSquare, 1.25e6, 1);
    s.duty = c.duty;
    s.edgeSpeed = 0.1;  // 12.5 -> 13 samples of edge: two edges of 14 samples from the level
    std::vector<double> samples;
    AwgSynthesis r = Build(s, kRate125, samples);
    ASSERT_EQ(r.refusal, AwgRefusal::kNone) << c.duty;
    int inner = 0;
    for (int i = 0; i < 1000; ++i) inner += std::fabs(samples[i]) < 0.5 - 1e-12;
    EXPECT_EQ(inner, c.inner) << c.duty;
    for (uint64_t i = 1000; i < r.n; ++i) ASSERT_EQ(samples[i], samples[i % 1000]) << i;
  }
}

TEST(AwgSynthesis, TrapezoidFromItsOwnPeriodAndDuty) {
  AwgSignal s = Kind(kAwgTrapezoid, 1.25e6, 1);  // 1000 samples: half-waves of 500, flanks of 125
  std::vector<double> samples;
  AwgSynthesis r = Build(s, kRate125, samples);
  ASSERT_EQ(r.refusal, AwgRefusal::kNone);
  struct Point {
    int i;
    double v;
  } points[] = {{0, 0}, {50, 0.2}, {125, 0.5}, {374, 0.5}, {450, 0.2}, {500, 0}, {625, -0.5}, {950, -0.2}};
  for (const Point &p : points) EXPECT_NEAR(samples[p.i], p.v, 1e-12) << p.i;
  for (uint64_t i = 1000; i < r.n; ++i) ASSERT_EQ(samples[i], samples[i % 1000]) << i;
}

TEST(AwgSynthesis, PulseLevelAndNoise) {
  AwgSignal pulse = Kind(kAwgPulse);
  pulse.direction = 4.1e-9;
  pulse.phase = 2.1e-9;
  pulse.amplitude = 0.8;
  std::vector<double> samples;
  AwgSynthesis r = Build(pulse, kRate25, samples);
  for (uint64_t i = 0; i < r.n; ++i) ASSERT_EQ(samples[i], i >= 10 && i < 15 ? 0.8 : 0.0) << i;
  EXPECT_NEAR(r.plotMin, -0.025, 1e-12);
  EXPECT_NEAR(r.plotMax, 0.825, 1e-12);

  AwgSignal level = Kind(kAwgLevel, 0, 2);
  level.amplitude = -0.3;
  r = Build(level, kRate25, samples);
  for (uint64_t i = 0; i < r.n; ++i) ASSERT_EQ(samples[i], -0.3);

  struct Case {
    int kind;
    double lo, hi;
  } noises[] = {{0, 0.0, 1.0}, {1, -0.25, 0.25}, {2, -0.5, 0.5}};
  for (const Case &c : noises) {
    AwgSignal noise = Kind(kAwgNoise);
    noise.amplitude = 0.5;
    noise.deviation = 1.0;  // wide: the clipping shows
    noise.noiseKind = c.kind;
    noise.noiseSeed = 0;
    std::vector<double> a, b, fresh;
    Build(noise, kRate125, a);
    Build(noise, kRate125, b);
    EXPECT_EQ(a, b) << "a seed repeats its noise, kind " << c.kind;
    noise.noiseSeed = -1;
    Build(noise, kRate125, fresh);
    EXPECT_NE(a, fresh) << "a new sequence, kind " << c.kind;
    double lo = 1e9, hi = -1e9;
    for (uint64_t i = 0; i + kAwgSpareSamples < a.size(); ++i) {
      lo = std::min(lo, a[i]);
      hi = std::max(hi, a[i]);
    }
    EXPECT_GE(lo, c.lo) << c.kind;
    EXPECT_LE(hi, c.hi) << c.kind;
    EXPECT_LT(lo, c.lo + 0.01) << c.kind;
  }
}

TEST(AwgSynthesis, PeriodsStayWholeAndInsideTheRecord) {
  // A period of 833.333 samples: each copy starts at trunc(k x P) with whole samples.
  AwgSignal frac = Kind(kAwgSaw, 3e6, 3);
  frac.fractionalPeriod = true;
  std::vector<double> samples;
  AwgSynthesis r = Build(frac, kRate25, samples);
  ASSERT_EQ(r.refusal, AwgRefusal::kNone);
  const double period = 833.333;
  for (uint64_t k = 1; static_cast<uint64_t>(k * period) + 833 < r.n; ++k) {
    const uint64_t start = static_cast<uint64_t>(static_cast<double>(k) * period);
    for (uint64_t j = 0; j < 833; ++j) ASSERT_EQ(samples[start + j], samples[j]) << "copy " << k << " sample " << j;
  }
  // Periods longer than the record: 500 Hz is 5,000,000 samples a period, the record 1024.
  for (int type : {kAwgSaw, kAwgSquare, kAwgTrapezoid, kAwgSine, kAwgTriangle}) {
    AwgSignal slow = Kind(type, 500, 1);
    slow.edgeSpeed = 1e-3;
    r = Build(slow, kRate25, samples);
    ASSERT_EQ(r.refusal, AwgRefusal::kNone) << type;
    EXPECT_EQ(r.n, 1024u) << type;
    EXPECT_EQ(r.plotCount, 1024u) << type;
  }
}

TEST(AwgSynthesis, FmSineSamplesAndQuantisation) {
  std::vector<double> samples;
  double fc = 1499999, dev = 10049, fm = 1024;
  uint64_t n = 0, nPeriod = 0;
  ASSERT_EQ(genFM_Sine(0.4, fc, dev, fm, kRate25, n, nPeriod, samples), 0);
  EXPECT_EQ(fc, 1e6);
  EXPECT_EQ(dev, 10000);
  EXPECT_EQ(fm, 1000);
  EXPECT_EQ(nPeriod, 2500000u);
  EXPECT_EQ(n, 2500000u);
  EXPECT_EQ(samples.size(), n + kAwgSpareSamples);
  const double pi = 3.14159265358979323846;
  for (uint64_t j : {0ull, 1ull, 777ull, 1250000ull, 2499999ull}) {
    const double t = static_cast<double>(j) / kRate25;
    EXPECT_NEAR(samples[j], 0.4 * std::cos(2 * pi * 1e6 * t + 10.0 * std::sin(2 * pi * 1000 * t)), 1e-9) << j;
  }
  fc = 1500001;
  fm = 1050;
  ASSERT_EQ(genFM_Sine(0.4, fc, dev, fm, kRate25, n, nPeriod, samples), 0);
  EXPECT_EQ(fc, 2e6);
  EXPECT_EQ(n, 2 * nPeriod);
  for (uint64_t j = 0; j < nPeriod; j += 997) ASSERT_EQ(samples[j + nPeriod], samples[j]) << j;
  // Refused: the values and the buffer stay as they were.
  std::vector<double> before = samples;
  double fcBad = 5e8;
  EXPECT_EQ(genFM_Sine(0.4, fcBad, dev, fm, kRate25, n, nPeriod, samples), 1);
  EXPECT_EQ(fcBad, 5e8);
  EXPECT_EQ(samples, before);
}
// A pulse shorter than its edges: the fall follows the rise, so the pulse reaches +e and every
// step between neighbouring samples is one edge step. At 17 MHz and 2.5 GS/s a period is 147
// samples; an edge of 1 V/ns over 1 V is 2.5 -> 3 samples, written as 4 steps of 0.25.
TEST(AwgSynthesis, ShortSquarePulsesReachTheirTopAlongTheirEdges) {
  AwgSignal s = Kind(kAwgSquare, 17e6, 1);
  s.duty = 1;
  std::vector<double> samples;
  AwgSynthesis r = Build(s, kRate25, samples);
  ASSERT_EQ(r.refusal, AwgRefusal::kNone);
  const double expected[] = {-0.5, -0.5, -0.25, 0, 0.25, 0.5, 0.25, 0, -0.25, -0.5, -0.5};
  for (int i = 71; i <= 81; ++i) EXPECT_EQ(samples[i], expected[i - 71]) << i;

  struct Case {
    double duty, edgeSpeed;
    double step;  // the largest step between neighbouring samples: that of the shorter edge
  } cases[] = {
      {1, 1.0, 0.25}, {2, 1.0, 0.25}, {3, 1.0, 0.25}, {5, 1.0, 0.25},  // edges of 4 samples
      {1, 0.1, 1.0 / 12}, {5, 0.1, 1.0 / 12},                           // 25: halved, 13 and 12
      {20, 0.1, 1.0 / 26},                                              // 25: whole, 26 each
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("duty " + std::to_string(c.duty) + ", edge speed " + std::to_string(c.edgeSpeed));
    s.duty = c.duty;
    s.edgeSpeed = c.edgeSpeed;
    r = Build(s, kRate25, samples);
    ASSERT_EQ(r.refusal, AwgRefusal::kNone);
    double top = -1, steepest = 0;
    for (int i = 0; i < 147; ++i) {
      top = std::max(top, samples[i]);
      steepest = std::max(steepest, std::fabs(samples[i + 1] - samples[i]));
    }
    EXPECT_EQ(top, 0.5);
    EXPECT_NEAR(steepest, c.step, 1e-12);
  }
}
