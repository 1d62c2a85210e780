// Standard component types against values worked out by hand or by closed
// formulas in physical units, and the conversions of the period rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/generators.h"
#include "composer/synthesis.h"

namespace {

using namespace wavsmith;

constexpr double kPi = 3.141592653589793;

struct Synth {
  ParamRows p;
  SegmentParams seg;
  KomponentRec rec{};
  std::vector<double> row;

  Synth(double dt, int32_t nseg) {
    seg.dt = dt;
    seg.Nseg = nseg;
    seg.segmentDuration = dt * nseg;
  }
  SynthResult Run(int type, int lang = 1, analysis::RandomSource *noise = nullptr) {
    row.assign(static_cast<size_t>(seg.Nseg) + 1, -777.0);
    return SynthesizeKomponent(type, p, seg, lang, rec, row.data(), row.size(), noise);
  }
  // Frequency, period and cycles rows consistent with `cycles` per segment.
  void Cycles(double cycles) {
    p.KOL_CIKL_t5r2 = cycles;
    p.PERIOD_KOMP_t5r1 = seg.segmentDuration / cycles;
    p.FREGUENC_t5r0 = cycles / seg.segmentDuration;
  }
};

// ---------------------------------------------------------------- Elementary

TEST(Elementary, DcFillsEverySampleAndHalvesThePeakToPeakField) {
  Synth s(1e-6, 50);
  s.p.UROVENI_t6r0 = -1.25;
  s.p.AMPLITUDA2_t6r0 = 3.0;
  ASSERT_TRUE(s.Run(1).ok);
  for (double v : s.row) ASSERT_EQ(v, -1.25);
  EXPECT_EQ(s.rec.level, -1.25);
  EXPECT_EQ(s.rec.amplitude, 1.5);
  EXPECT_EQ(s.rec.type, 1);
}

TEST(Elementary, SineFamilyShapes) {
  // Nseg 1000, 5 cycles, A = 1, shift 0.5: theta = 2 pi 5 i / 1000 + phase.
  struct Case {
    int type;
    double phase;
    int32_t ring;
    double (*shape)(double theta);  // sample without shift, A = 1
  };
  const Case cases[] = {
      {2, 0.0, 1, [](double th) { return std::sin(th); }},
      {2, 180.0, 2, [](double th) { return -std::sin(th); }},
      {2, kPi, 1, [](double th) { return -std::sin(th); }},
      {4, 0.0, 2, [](double th) { return 0.5 * (1 - std::cos(th)); }},
      {5, 0.0, 2, [](double th) { return 0.5 * (1 - std::sin(th)); }},
      {6, 0.0, 2, [](double th) { return 0.25 * (1 - std::cos(th)); }},
      {4, 90.0, 2, [](double th) { return 0.5 * (1 + std::sin(th)); }},
  };
  for (const auto &c : cases) {
    Synth s(1e-6, 1000);
    s.Cycles(5);
    s.p.AMPLITUDA2_t6r0 = 2.0;
    s.p.FASA_t6r1 = c.phase;
    s.p.ring1 = c.ring;
    s.p.OFFS_t6r2 = 0.5;
    ASSERT_TRUE(s.Run(c.type).ok);
    for (int i : {0, 1, 50, 100, 333, 999, 1000}) {
      const double theta = 2 * kPi * 5 * i / 1000.0;
      EXPECT_NEAR(s.row[i], 0.5 + c.shape(theta), 1e-9)
          << "type " << c.type << " phase " << c.phase << " sample " << i;
    }
    EXPECT_EQ(s.rec.initialPhase, c.phase);
    EXPECT_EQ(s.rec.shiftVoltage, 0.5);
  }
  // Haversine never leaves shift .. shift + A / 2.
  Synth h(1e-6, 997);
  h.Cycles(3.3);
  h.p.AMPLITUDA2_t6r0 = 2.0;
  h.p.FASA_t6r1 = 17.0;
  ASSERT_TRUE(h.Run(6).ok);
  for (double v : h.row) {
    ASSERT_GE(v, -1e-12);
    ASSERT_LE(v, 0.5 + 1e-12);
  }
}

TEST(Elementary, SincShiftAndIntervalSnapping) {
  struct Case {
    double delay, interval, delayAfter, intervalAfter;
  };
  const Case cases[] = {
      {2.5e-9, 0.5, 2.4e-9, 0.5},      // snapped: 3 sampling periods
      {0.5, 1e-4, 0.5, 1e-4},          // at or above 1e-4: as entered
      {1e-4, 5e-10, 1e-4, 0.0},        // below one sampling period: 0
      {-2.5e-9, 1.6e-9, -2.4e-9, 1.6e-9},  // negative: toward zero, no wrap
  };
  for (const auto &c : cases) {
    Synth s(8e-10, 20);
    s.p.AMPLITUDA2_t6r0 = 4.0;
    s.p.DELAY_t6r1 = c.delay;
    s.p.Dt_t6r2 = c.interval;
    s.p.OFFS_t6r3 = 1.0;
    ASSERT_TRUE(s.Run(3).ok);
    EXPECT_NEAR(s.p.DELAY_t6r1, c.delayAfter, 1e-20) << c.delay;
    EXPECT_NEAR(s.p.Dt_t6r2, c.intervalAfter, 1e-20) << c.interval;
    EXPECT_EQ(s.rec.sincShift, s.p.DELAY_t6r1);
    EXPECT_EQ(s.rec.sincInterval, s.p.Dt_t6r2);
  }
  // Peak A + shift where i * interval equals the shift.
  Synth s(1e-3, 20);
  s.p.AMPLITUDA2_t6r0 = 4.0;
  s.p.DELAY_t6r1 = 0.5;
  s.p.Dt_t6r2 = 0.25;
  s.p.OFFS_t6r3 = 1.0;
  ASSERT_TRUE(s.Run(3).ok);
  EXPECT_NEAR(s.row[2], 3.0, 1e-12);  // x = 0
  EXPECT_NEAR(s.row[6], 1.0, 1e-12);  // x = 1: a zero of the sinc
  EXPECT_NEAR(s.row[20], 1.0 + 2.0 * std::sin(4.5 * kPi) / (4.5 * kPi), 1e-12);
}

// ------------------------------------------------------------ Single pulses

TEST(SinglePulses, RectanglePulseEdgesOnTheSnappedSamples) {
  struct Case {
    double delay, duration;
    int32_t toggle;
    int first, last;  // pulse samples, -1 for none
    double durationAfter;
  };
  const double dt = 8e-10;
  const Case cases[] = {
      {8e-9, 1.6e-8, 1, 10, 30, 1.6e-8},
      {8e-9, 1.6e-8, 0, 10, 30, 1.6e-8},
      {0.0, 2.5e-9, 1, 0, 3, 2.4e-9},
      {-8e-9, 1.6e-8, 1, 0, 10, 1.6e-8},  // starts before sample 0
      {8e-9, 1e-6, 1, 10, 100, 1e-6},     // cut at Nseg
      {1e-6, 1.6e-8, 1, -1, -1, 1.6e-8},  // after the segment
  };
  for (const auto &c : cases) {
    Synth s(dt, 100);
    s.p.AMPLITUDA2_t6r0 = 2.0;  // A = 1, the pulse spans 2
    s.p.DO_IMP_t6r1 = c.delay;
    s.p.DLINA_IMP_t6r2 = c.duration;
    s.p.OFFS_t6r3 = 0.25;
    s.p.polar[0] = c.toggle;
    ASSERT_TRUE(s.Run(7).ok);
    const double a = c.toggle == 1 ? 1.0 : -1.0;
    for (int i = 0; i <= 100; ++i) {
      const bool in = c.first >= 0 && i >= c.first && i <= c.last;
      ASSERT_EQ(s.row[i], in ? 0.25 + a : 0.25 - a) << "delay " << c.delay << " sample " << i;
    }
    EXPECT_NEAR(s.p.DLINA_IMP_t6r2, c.durationAfter, 1e-22);
    EXPECT_EQ(s.p.DO_IMP_t6r1, c.delay);  // the delay is used as entered
    EXPECT_EQ(s.rec.toggle, c.toggle);
  }
}

TEST(SinglePulses, ExponentialAndGaussShapes) {
  const double dt = 1e-9;
  // One-sided falling from d = 0: starts at shift + amplitude.
  Synth f(dt, 10000);
  f.p.UROVENI_t6r0 = 2.0;
  f.p.AMPLITUDA2_t6r0 = 10.0;  // ignored: these types store UROVENI
  f.p.DO_IMP_t6r1 = 0.0;
  f.p.DLINA_IMP_t6r2 = 1e-9;
  f.p.OFFS_t6r3 = 0.5;
  f.p.polar[2] = 1;
  ASSERT_TRUE(f.Run(8).ok);
  EXPECT_EQ(f.rec.amplitude, 2.0);
  EXPECT_NEAR(f.row[0], 2.5, 1e-12);
  EXPECT_NEAR(f.row[1], 0.5 + 2.0 * std::exp(-1.0), 1e-9);

  // Falling with the delay inside: the cut side is exactly the shift,
  // however far the exponential's argument runs (tau = 1e-9 over 1e-5 s).
  // The sample time is a running sum, so the sample at the delay itself may
  // fall on either side; the ones around it may not.
  f.p.DO_IMP_t6r1 = 5e-6;
  f.p.polar[2] = 1;
  ASSERT_TRUE(f.Run(8).ok);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(f.row[i], 0.5) << i;
  EXPECT_NEAR(f.row[5001], 0.5 + 2.0 * std::exp(-1.0), 1e-6);
  EXPECT_NEAR(f.row[5002], 0.5 + 2.0 * std::exp(-2.0), 1e-6);
  // Rising: samples up to one sampling period after the delay lie on the
  // exponential, the rest are the shift.
  f.p.polar[2] = 0;
  ASSERT_TRUE(f.Run(8).ok);
  EXPECT_NEAR(f.row[5000], 2.5, 1e-6);
  EXPECT_NEAR(f.row[4999], 0.5 + 2.0 * std::exp(-1.0), 1e-6);
  EXPECT_NEAR(f.row[5001], 0.5 + 2.0 * std::exp(1.0), 1e-5);  // just above the amplitude
  for (int i = 5002; i <= 10000; ++i) ASSERT_EQ(f.row[i], 0.5) << i;
  EXPECT_EQ(f.rec.toggle, 0);

  // Rising with the delay at the end ends near shift + amplitude.
  f.p.DO_IMP_t6r1 = 1e-5;
  f.p.DLINA_IMP_t6r2 = 1e-6;
  ASSERT_TRUE(f.Run(8).ok);
  EXPECT_NEAR(f.row[10000], 2.5, 1e-6);

  // Two-sided and Gauss, delay 2.5e-9 snapped to 2e-9 with dt 1e-9.
  for (int type : {9, 12}) {
    Synth s(dt, 100);
    s.p.UROVENI_t6r0 = -3.0;
    s.p.DO_IMP_t6r1 = 2.5e-9;
    s.p.DLINA_IMP_t6r2 = 4e-9;
    s.p.OFFS_t6r3 = 1.0;
    ASSERT_TRUE(s.Run(type).ok);
    EXPECT_NEAR(s.p.DO_IMP_t6r1, 2e-9, 1e-22);
    EXPECT_NEAR(s.row[2], -2.0, 1e-9);  // peak at the delay
    const double at6 = type == 9 ? std::exp(-1.0) : std::exp(-1.0);  // |t - d| = tau
    EXPECT_NEAR(s.row[6], 1.0 - 3.0 * at6, 1e-6);
    const double at10 = type == 9 ? std::exp(-2.0) : std::exp(-4.0);  // 2 tau
    EXPECT_NEAR(s.row[10], 1.0 - 3.0 * at10, 1e-6);
  }
}

// A synthesis that reports success gives finite samples only, however short the time constant;
// a pulse that cannot be finite is refused and changes nothing.
TEST(SinglePulses, ShortTimeConstantsGiveFiniteSamplesOrARefusal) {
  const double dt = 8e-10;
  const struct {
    int type;
    int32_t toggle;  // of type 8: 1 falling, 0 rising
    double tau, delay;
    bool refused;
    int peak;        // sample that holds shift + amplitude, -1: none checked
  } cases[] = {
      {8, 0, dt / 800, 4e-8, true, -1},     // rising: e^800 one period after the delay
      {8, 0, dt / 700, 4e-8, false, 50},    // e^700 is still a number
      {8, 0, dt / 800, 1.0, false, -1},     // the delay lies past the segment
      {8, 1, 1e-300, 4e-8, false, -1},      // falling: never above the amplitude
      {9, 1, 1e-300, 4e-8, false, -1},
      {12, 1, 1e-170, 4e-8, false, -1},     // tau^2 underflows to 0
      {12, 1, 1e-160, 4e-8, false, -1},     // tau^2 is no normal number
      {12, 1, 1e-9, 4e-8, false, 50},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", tau " + std::to_string(c.tau));
    Synth s(dt, 100);   // Run fills the row with -777 first
    s.rec.amplitude = 123.0;
    s.p.UROVENI_t6r0 = 2.0;
    s.p.DO_IMP_t6r1 = c.delay;
    s.p.DLINA_IMP_t6r2 = c.tau;
    s.p.OFFS_t6r3 = 0.5;
    s.p.polar[2] = c.toggle;
    const SynthResult r = s.Run(c.type);
    EXPECT_EQ(!r.ok, c.refused);
    if (c.refused) {
      EXPECT_STREQ(r.error.textRu,
                "Постоянная времени слишком мала для периода дискретизации: нарастающий импульс через период "
                "дискретизации после задержки вышел бы за пределы любого числа.");
      EXPECT_EQ(s.rec.amplitude, 123.0);
      for (double v : s.row) ASSERT_EQ(v, -777.0);
      continue;
    }
    for (int i = 0; i <= 100; ++i) ASSERT_TRUE(std::isfinite(s.row[i])) << i << ": " << s.row[i];
    if (c.peak >= 0) {
      EXPECT_NEAR(s.row[c.peak], 2.5, 1e-9);
    }
  }
}

TEST(SinglePulses, TriangleStretches) {
  // dt = 1 ms, A = 1, shift 0.
  struct Case {
    int type;
    double delay, duration, rise;
    int32_t toggle;
    std::vector<double> head;  // samples 0 .. head.size() - 1; the rest 0
    bool warned;
  };
  const Case cases[] = {
      {10, 2e-3, 6e-3, 2e-3, 1, {0, 0, 0, 0.5, 1, 0.75, 0.5, 0.25, 0}, false},
      {10, 0.0, 6e-3, 2e-3, 0, {0, -0.5, -1, -0.75, -0.5, -0.25, 0}, false},
      {10, 0.0, 2e-3, 4e-3, 1, {0, 0.25, 0.5, 0.75, 0}, true},  // rise stretch only
      {11, 0.0, 4e-3, 0.0, 1, {0, 0.5, 1, 0.5, 0}, false},
      {11, 1e-3, 4e-3, 0.0, 0, {0, 0, -0.5, -1, -0.5, 0}, false},
      {11, -2e-3, 4e-3, 0.0, 1, {1, 0.5, 0}, false},  // starts before sample 0
  };
  for (const auto &c : cases) {
    Synth s(1e-3, 20);
    s.p.AMPLITUDA2_t6r0 = 2.0;
    s.p.DO_IMP_t6r1 = c.delay;
    s.p.DLINA_IMP_t6r2 = c.duration;
    s.p.DLINA_SREZA_t6r3 = c.rise;
    s.p.OFFS_t5r0 = 0.0;
    s.p.OFFS_t6r3 = 0.0;
    s.p.polar[3] = c.toggle;
    const SynthResult r = s.Run(c.type, 0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.warned, c.warned) << c.type;
    if (c.warned) {
      EXPECT_STREQ(r.warning.Title(0), "Ошибка задания параметров");
      EXPECT_STREQ(r.warning.Text(1), "Error setting parameters of asymmetric triangular impulse.");
    }
    for (size_t i = 0; i <= 20; ++i) {
      const double want = i < c.head.size() ? c.head[i] : 0.0;
      ASSERT_NEAR(s.row[i], want, 1e-12) << "type " << c.type << " sample " << i;
    }
  }
  // Shift voltages: type 10 from the upper stack, type 11 from the lower.
  Synth s(1e-3, 10);
  s.p.DLINA_IMP_t6r2 = 2e-3;
  s.p.OFFS_t5r0 = 0.75;
  s.p.OFFS_t6r3 = -9.0;
  ASSERT_TRUE(s.Run(10).ok);
  EXPECT_EQ(s.row[10], 0.75);
  ASSERT_TRUE(s.Run(11).ok);
  EXPECT_EQ(s.row[10], -9.0);
}

TEST(SinglePulses, NonPositiveTimeConstantIsRefusedAndChangesNothing) {
  for (double tau : {0.0, -1e-9}) {
    for (int type : {8, 9, 12}) {
      Synth s(1e-9, 10);
      s.p.UROVENI_t6r0 = 1.0;
      s.p.DLINA_IMP_t6r2 = tau;
      s.p.DO_IMP_t6r1 = 2.5e-9;
      s.rec.amplitude = 42.0;
      std::vector<double> row(11, 3.0);
      const ParamRows before = s.p;
      const SynthResult r =
          SynthesizeKomponent(type, s.p, s.seg, 1, s.rec, row.data(), row.size());
      EXPECT_FALSE(r.ok);
      EXPECT_STREQ(r.error.Text(1), "The time constant must be greater than zero.");
      EXPECT_STREQ(r.error.Text(0), "Постоянная времени должна быть больше нуля.");
      for (double v : row) EXPECT_EQ(v, 3.0);
      EXPECT_EQ(s.rec.amplitude, 42.0);
      EXPECT_EQ(std::memcmp(&before, &s.p, sizeof before), 0);
    }
  }
}

// ---------------------------------------------------------------- Sequences

TEST(Sequences, SquareAndTriangleFromTheGenerators) {
  Synth s(1e-6, 8);
  s.Cycles(2);
  s.p.AMPLITUDA2_t6r0 = 2.0;
  s.p.SKVAJN_t6r3 = 50.0;
  s.p.OFFS_t6r2 = 0.0;
  ASSERT_TRUE(s.Run(13).ok);
  const std::vector<double> sq{1, 1, -1, -1, 1, 1, -1, -1, 1};
  EXPECT_EQ(s.row, sq);
  s.p.OFFS_t6r2 = 0.5;
  ASSERT_TRUE(s.Run(13).ok);
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(s.row[i], sq[i] + 0.5);
  // Phase of 90 degrees given in radians.
  s.p.OFFS_t6r2 = 0.0;
  s.p.FASA_t6r1 = kPi / 2;
  s.p.ring1 = 1;
  ASSERT_TRUE(s.Run(13).ok);
  EXPECT_EQ(s.row, (std::vector<double>{1, -1, -1, 1, 1, -1, -1, 1, 1}));
  // Duty outside 0..100 is refused.
  s.p.SKVAJN_t6r3 = 120.0;
  EXPECT_FALSE(s.Run(13).ok);

  Synth t(1e-6, 8);
  t.Cycles(1);
  t.p.AMPLITUDA2_t6r0 = 4.0;
  t.p.OFFS_t6r2 = 1.0;
  ASSERT_TRUE(t.Run(16).ok);
  const std::vector<double> tri{1, 2, 3, 2, 1, 0, -1, 0, 1};
  for (int i = 0; i <= 8; ++i) EXPECT_NEAR(t.row[i], tri[i], 1e-12) << i;
}

TEST(Sequences, TrapezeCycles) {
  Synth s(8e-10, 100);
  s.Cycles(10);
  s.p.AMPLITUDA2_t6r0 = 2.0;  // A = 1
  s.p.DLINA_IMPULS_t6r1 = 1.6e-9;
  s.p.DLINA_FRONTA_t6r2 = 1.7e-9;  // snapped to 1.6e-9
  s.p.DLINA_SREZA_t6r3 = 1.6e-9;
  s.p.OFFS_t5r3 = 0.5;
  const SynthResult r = s.Run(14);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.warned);
  EXPECT_NEAR(s.p.DLINA_FRONTA_t6r2, 1.6e-9, 1e-22);
  const double cycle[10] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, -1};
  for (int i = 0; i <= 100; ++i) ASSERT_NEAR(s.row[i], 0.5 + cycle[i % 10], 1e-12) << i;

  // Durations longer than a cycle: warned, cycles without a bottom.
  s.p.DLINA_IMPULS_t6r1 = 8e-9;
  const SynthResult w = s.Run(14, 0);
  ASSERT_TRUE(w.ok);
  ASSERT_TRUE(w.warned);
  EXPECT_STREQ(w.warning.Title(0), "Трапеция");
  EXPECT_STREQ(w.warning.Title(1), "Trapeze");
  EXPECT_NEAR(s.row[14], 0.5 - 1.0, 1e-12);  // second cycle starts at 2 + 10 + 2
  EXPECT_NEAR(s.row[2], 1.5, 1e-12);

  // Cycles without any sample are refused instead of looping forever.
  Synth e(8e-10, 100);
  e.p.KOL_CIKL_t5r2 = 1000;
  e.p.DLINA_IMPULS_t6r1 = 1e-10;
  e.p.DLINA_FRONTA_t6r2 = 0;
  e.p.DLINA_SREZA_t6r3 = 0;
  EXPECT_FALSE(e.Run(14).ok);
  // Zero cycles are refused before any division.
  e.p.KOL_CIKL_t5r2 = 0;
  EXPECT_FALSE(e.Run(14).ok);
}

TEST(Sequences, SawtoothPeriodsAndPhase) {
  // dt 1 ms, period 10 ms, ramp 4 ms: a period of 4 ramp + 5 bottom samples.
  struct Case {
    int32_t toggle;
    double phaseDeg;
    std::vector<double> head;
  };
  const Case cases[] = {
      {1, 0.0, {-1, -0.5, 0, 0.5, -1, -1, -1, -1, -1, -1, -0.5, 0, 0.5}},
      {0, 0.0, {1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, 1, 0.5}},
      {1, 180.0, {-1, -1, -1, -1, -1, -0.5, 0, 0.5, -1}},  // starts in the bottom
      {1, 72.0, {0, 0.5, -1, -1, -1, -1, -1, -1, -0.5}},   // k0 = 2 inside the ramp
      {1, -288.0, {0, 0.5, -1, -1, -1, -1, -1, -1, -0.5}}, // same phase, one turn less
  };
  for (const auto &c : cases) {
    Synth s(1e-3, 40);
    s.p.KOL_CIKL_t5r2 = 4;
    s.p.PERIOD_KOMP_t5r1 = 10e-3;
    s.p.AMPLITUDA2_t6r0 = 2.0;
    s.p.DLINA_IMP_t6r3 = 4e-3;
    s.p.FASA_t6r1 = c.phaseDeg;
    s.p.ring1 = 2;
    s.p.polar[1] = c.toggle;
    const SynthResult r = s.Run(15);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.warned);
    EXPECT_EQ(s.rec.toggle, c.toggle);
    for (size_t i = 0; i < c.head.size(); ++i)
      ASSERT_NEAR(s.row[i], c.head[i], 1e-12) << "phase " << c.phaseDeg << " sample " << i;
  }
  // Every sample up to Nseg belongs to the sawtooth, shift included.
  Synth s(1e-3, 18);
  s.p.KOL_CIKL_t5r2 = 2;
  s.p.PERIOD_KOMP_t5r1 = 10e-3;
  s.p.AMPLITUDA2_t6r0 = 2.0;
  s.p.DLINA_IMP_t6r3 = 4e-3;
  s.p.OFFS_t6r2 = 1.0;
  ASSERT_TRUE(s.Run(15).ok);
  EXPECT_NEAR(s.row[17], 1.0 - 1.0, 1e-12);  // bottom of the second period
  EXPECT_NEAR(s.row[18], 1.0 - 1.0, 1e-12);  // 9 samples a period: the third ramp starts
  // Ramp longer than the segment / cycles: warned.
  s.p.DLINA_IMP_t6r3 = 12e-3;
  const SynthResult w = s.Run(15, 1);
  EXPECT_TRUE(w.warned);
  EXPECT_STREQ(w.warning.Title(1), "Sawtooth waves");
  // A period without samples is refused instead of looping forever.
  s.p.PERIOD_KOMP_t5r1 = 1e-3;
  s.p.DLINA_IMP_t6r3 = 0.0;
  EXPECT_FALSE(s.Run(15).ok);
  s.p.PERIOD_KOMP_t5r1 = 0.0;
  EXPECT_FALSE(s.Run(15).ok);
}

// -------------------------------------------------------------- Modulated

TEST(Modulated, LamEnvelope) {
  Synth s(1e-6, 1000);
  s.Cycles(1);
  s.p.AMPLITUDA2_t6r0 = 8.0;
  s.p.Urov1_t6r0 = 0.0;
  s.p.Urov2_t6r1 = 2.0;
  s.p.OFFS_t6r2 = 0.5;
  ASSERT_TRUE(s.Run(17).ok);
  EXPECT_EQ(s.rec.amplitude, 4.0);  // stored, not used
  EXPECT_NEAR(s.row[0], 0.5, 1e-12);
  EXPECT_EQ(s.row[1000], 0.5);
  // Envelope from 0 at sample 0 to 2 at sample Nseg - 1.
  EXPECT_NEAR(s.row[250], 0.5 + 2.0 * 250 / 999.0, 1e-12);
  EXPECT_NEAR(s.row[750], 0.5 - 2.0 * 750 / 999.0, 1e-12);
  // Equal amplitudes: a plain sine of that amplitude.
  s.p.Urov1_t6r0 = s.p.Urov2_t6r1 = 1.5;
  ASSERT_TRUE(s.Run(17).ok);
  for (int i : {0, 100, 250, 600, 999})
    EXPECT_NEAR(s.row[i], 0.5 + 1.5 * std::sin(2 * kPi * i / 1000.0), 1e-12) << i;
}

TEST(Modulated, LfmSweepsTheEnteredFrequencies) {
  // Frequencies in Hz, dt 1 us, segment 10 ms: the phase of a linear sweep
  // from f1 to f2 over T is 2 pi (f1 t + (f2 - f1) t^2 / (2 T)).
  const double dt = 1e-6, f1 = 1000.0, f2 = 3000.0;
  Synth s(dt, 10000);
  s.p.AMPLITUDA2_t6r0 = 2.0;
  s.p.BEGIN_FREG_t6r1 = f1;
  s.p.END_FREG_t6r2 = f2;
  s.p.OFFS_t6r3 = 0.25;
  ASSERT_TRUE(s.Run(18).ok);
  const double T = 10000 * dt;
  for (int i : {0, 1, 77, 5000, 9999, 10000}) {
    const double t = i * dt;
    const double want = 0.25 + std::sin(2 * kPi * (f1 * t + (f2 - f1) * t * t / (2 * T)));
    EXPECT_NEAR(s.row[i], want, 1e-8) << i;
  }
  // Local frequency near the end: zero crossings in the last 2 ms give about
  // (2.6 + 3) / 2 kHz.
  int crossings = 0;
  for (int i = 8001; i <= 10000; ++i)
    if ((s.row[i - 1] - 0.25) * (s.row[i] - 0.25) < 0) ++crossings;
  EXPECT_NEAR(crossings / 2.0 / 2e-3, 2800.0, 300.0);
}

TEST(Modulated, LpmPhaseRun) {
  const double dt = 1e-8;
  Synth s(dt, 1000);  // segment 1e-5 s
  s.p.AMPLITUDA2_t6r0 = 2.0;
  s.p.FREGUENC_0_t5r0 = 1e6;
  s.p.PERIOD_KOMP_0_t5r1 = 1.0e-6 + 3e-9;  // snapped to a whole dt
  s.p.FREGUENC_t5r2 = 1.1e6;
  s.p.PERIOD_KOMP_t5r3 = 1 / 1.1e6;
  s.p.KOL_CIKL_t5r4 = 11;
  s.p.FASA_t6r1 = 0.0;
  s.p.FASA2_t6r2 = 2 * kPi;
  s.p.OFFS_t6r3 = 0.5;
  ASSERT_TRUE(s.Run(19).ok);
  EXPECT_NEAR(s.p.PERIOD_KOMP_0_t5r1, 1.0e-6, 1e-20);
  EXPECT_NEAR(s.p.PERIOD_KOMP_t5r3, 90 * dt, 1e-20);
  EXPECT_EQ(s.rec.frequency, 1.1e6);
  EXPECT_EQ(s.rec.cycles, 11);
  // A final phase one turn above the initial one: one more cycle, 1.1 MHz.
  for (int i : {0, 1, 123, 500, 1000})
    EXPECT_NEAR(s.row[i], 0.5 + std::sin(2 * kPi * 1.1e6 * i * dt), 1e-9) << i;
  // The same in degrees on the final ring.
  s.p.FASA2_t6r2 = 360.0;
  s.p.ring2 = 2;
  std::vector<double> prev = s.row;
  ASSERT_TRUE(s.Run(19).ok);
  for (int i = 0; i <= 1000; ++i) ASSERT_NEAR(s.row[i], prev[i], 1e-12);
  // Initial phase 90 degrees, equal phases: starts at shift + A.
  s.p.FASA_t6r1 = 90.0;
  s.p.ring1 = 2;
  s.p.FASA2_t6r2 = 90.0;
  ASSERT_TRUE(s.Run(19).ok);
  EXPECT_NEAR(s.row[0], 1.5, 1e-12);
  EXPECT_NEAR(s.row[250], 0.5 + std::cos(2 * kPi * 1e6 * 250 * dt), 1e-9);
}

TEST(Modulated, WhiteNoiseIsTheGeneratorsOwnAndNewEachTime) {
  Synth s(1e-6, 500);
  s.p.AMPLITUDA2_t6r0 = 3.0;
  s.p.OFFS_t6r2 = s.p.OFFS_t6r3 = 7.0;  // not used by noise
  analysis::RandomSource src(5), same(5);
  ASSERT_TRUE(s.Run(20, 1, &src).ok);
  std::vector<double> want(501);
  analysis::WhiteNoise(501, 1.5, same, want.data());
  EXPECT_EQ(s.row, want);
  const std::vector<double> first = s.row;
  ASSERT_TRUE(s.Run(20).ok);
  const std::vector<double> a = s.row;
  ASSERT_TRUE(s.Run(20).ok);
  EXPECT_NE(a, s.row);
  for (double v : s.row) {
    ASSERT_GE(v, -1.5);
    ASSERT_LT(v, 1.5);
  }
}

// ------------------------------------------------------------- Frame rules

TEST(Frame, RowBoundsAndRefusedSegments) {
  // The largest segment: Nseg = MAX_POINTS needs MAX_POINTS + 1 samples.
  Synth s(1e-9, MAX_POINTS);
  s.p.UROVENI_t6r0 = 2.0;
  ASSERT_TRUE(s.Run(1).ok);
  EXPECT_EQ(s.row[MAX_POINTS], 2.0);
  std::vector<double> small(10, 1.0);
  Synth t(1e-9, 10);  // a row one sample short is refused
  EXPECT_FALSE(SynthesizeKomponent(1, t.p, t.seg, 1, t.rec, small.data(), small.size()).ok);
  EXPECT_EQ(small[9], 1.0);
  t.seg.Nseg = MAX_POINTS + 1;
  EXPECT_FALSE(t.Run(1).ok);
  Synth z(0.0, 10);
  const SynthResult r = z.Run(7);
  EXPECT_FALSE(r.ok);
  EXPECT_STREQ(r.error.Text(1), "The sampling period must be greater than zero.");
  Synth c(1e-6, 10);
  c.p.KOL_CIKL_t5r2 = 0;
  for (int type : {2, 4, 5, 6, 13, 16, 17}) EXPECT_FALSE(c.Run(type).ok) << type;
  // A segment of one sample.
  Synth one(1e-6, 0);
  one.Cycles(1);
  one.p.AMPLITUDA2_t6r0 = 2.0;
  one.p.DLINA_IMP_t6r2 = 1e-6;
  one.p.DLINA_IMPULS_t6r1 = 1e-6;
  for (int type = 1; type <= 20; ++type) {
    if (type == 15 || type == 19) continue;  // no segment duration
    EXPECT_TRUE(one.Run(type).ok) << type;
    EXPECT_TRUE(std::isfinite(one.row[0])) << type;
  }
}

TEST(Frame, EmptyAndTinySegmentsDivideNothingByZero) {
  // A loaded empty or tiny signal gives segments of 0 to 3 points (durations 0 to 3 periods):
  // every type either makes a finite row and a summary without "nan" or "inf", or refuses.
  for (int32_t nseg : {0, 1, 2, 3}) {
    for (int type = 1; type <= 20; ++type) {
      Synth s(8e-10, nseg);
      s.p.FREGUENC_t5r0 = 1e6;
      s.p.PERIOD_KOMP_t5r1 = 1e-6;
      s.p.KOL_CIKL_t5r2 = 1;
      s.p.AMPLITUDA2_t6r0 = 1.0;
      s.p.DLINA_IMP_t6r2 = 8e-10;
      s.p.DLINA_IMP_t6r3 = 8e-10;
      s.p.DLINA_IMPULS_t6r1 = 8e-10;
      s.p.FREGUENC_0_t5r0 = 1e6;
      s.p.BEGIN_FREG_t6r1 = 1e6;
      s.p.END_FREG_t6r2 = 2e6;
      s.p.SKVAJN_t6r3 = 2;
      const SynthResult r = s.Run(type);
      SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(nseg) + " points");
      if (!r.ok) continue;
      for (int32_t i = 0; i <= nseg; ++i) EXPECT_TRUE(std::isfinite(s.row[static_cast<size_t>(i)])) << i;
      const std::string text = s.rec.text;
      EXPECT_EQ(text.find("nan"), std::string::npos) << text;
      EXPECT_EQ(text.find("inf"), std::string::npos) << text;
      for (double v : {s.rec.frequency, s.rec.period, s.rec.cycles, s.rec.amplitude})
        EXPECT_FALSE(std::isnan(v)) << v;
    }
  }
}

TEST(Frame, EachTypeTakesItsShiftVoltageFromItsOwnRowUpToSampleNseg) {
  // With every amplitude 0 a row is its shift voltage alone; each OFFS copy
  // holds a different value, so the row tells which copy the type read.
  struct Case {
    int type;
    double want;
  };
  const double t5r0 = 1.0, t5r3 = 2.0, t6r2 = 3.0, t6r3 = 4.0;
  const Case cases[] = {
      {2, t6r2},  {3, t6r3},  {4, t6r2},  {5, t6r2},  {6, t6r2},  {7, t6r3},  {8, t6r3},
      {9, t6r3},  {10, t5r0}, {11, t6r3}, {12, t6r3}, {13, t6r2}, {14, t5r3}, {15, t6r2},
      {16, t6r2}, {17, t6r2}, {18, t6r3}, {19, t6r3}, {20, 0.0},
  };
  for (const auto &c : cases) {
    Synth s(1e-6, 97);
    s.Cycles(3);
    s.p.OFFS_t5r0 = t5r0;
    s.p.OFFS_t5r3 = t5r3;
    s.p.OFFS_t6r2 = t6r2;
    s.p.OFFS_t6r3 = t6r3;
    s.p.DLINA_IMP_t6r2 = 5e-6;
    s.p.DLINA_IMP_t6r3 = 5e-6;
    s.p.DLINA_IMPULS_t6r1 = 5e-6;
    s.p.FREGUENC_0_t5r0 = 1e5;
    s.p.BEGIN_FREG_t6r1 = 1e4;
    s.p.END_FREG_t6r2 = 1e5;
    s.p.SKVAJN_t6r3 = 50;
    ASSERT_TRUE(s.Run(c.type).ok) << c.type;
    for (int i = 0; i <= 97; ++i) ASSERT_EQ(s.row[i], c.want) << "type " << c.type << " sample " << i;
    EXPECT_EQ(s.rec.shiftVoltage, c.type == 20 ? 0.0 : c.want) << c.type;
  }
}

TEST(Frame, FormulaRecordsPassThrough) {
  Synth s(1e-6, 4);
  s.rec.type = -1;
  std::strcpy(s.rec.text, "K1+K2");
  s.p.AMPLITUDA2_t6r0 = 4.0;
  s.row.assign(5, 9.0);
  ASSERT_TRUE(SynthesizeKomponent(-1, s.p, s.seg, 1, s.rec, s.row.data(), 5).ok);
  EXPECT_STREQ(s.rec.text, "K1+K2");
  EXPECT_EQ(s.row[2], 9.0);
  EXPECT_EQ(s.rec.amplitude, 2.0);  // the common fields are set for every type
}

// ------------------------------------------------------------------- Texts

TEST(Texts, NamesAndSummariesInBothLanguages) {
  EXPECT_STREQ(KomponentTypeName(10, 1), "ASYM TRIGON IMP");
  EXPECT_STREQ(KomponentTypeName(7, 1), "RECTANG  IMP");
  EXPECT_STREQ(KomponentTypeName(19, 0), "\u041b\u0424\u041c");
  EXPECT_STREQ(KomponentTypeName(20, 0), "\u0411\u0435\u043b\u044b\u0439 \u0448\u0443\u043c");
  EXPECT_STREQ(KomponentTypeName(21, 1), "");

  Synth s(1e-6, 1000);
  s.p.UROVENI_t6r0 = 1.5;
  ASSERT_TRUE(s.Run(1, 1).ok);
  EXPECT_STREQ(s.rec.text, "Udc=1.50V");
  ASSERT_TRUE(s.Run(1, 0).ok);
  EXPECT_STREQ(s.rec.text, "Udc=1.50\u0412");

  // Sine: the F of "Fс" is Latin, its с Cyrillic; "Ncyc" all Latin.
  Synth w(1e-6, 1000);
  w.Cycles(5);
  w.p.AMPLITUDA2_t6r0 = 2.0;
  w.p.FASA_t6r1 = 90.0;
  w.p.ring1 = 2;
  w.p.OFFS_t6r2 = 0.5;
  ASSERT_TRUE(w.Run(2, 1).ok);
  EXPECT_STREQ(w.rec.text,
               "As=1.00V,   Ph=90.00degre,   Ush=0.50V,   F\u0441=5.0e+03Hz,   Ncyc=5.0");
  ASSERT_TRUE(w.Run(2, 0).ok);
  EXPECT_STREQ(w.rec.text,
               "\u0410c=1.00\u0412,   Ph=90.00\u0433\u0440\u0430\u0434,   Uc\u043c=0.50\u0412,   "
               "F\u0441=5.0e+03Hz,   N\u0446\u0438\u043a\u043b=5.0");
  // Haversine in English spells its cycles with Cyrillic letters.
  w.p.ring1 = 1;
  ASSERT_TRUE(w.Run(6, 1).ok);
  EXPECT_STREQ(w.rec.text,
               "As=1.00V,   Ph=90.00rad,   Ush=0.50V,   F\u0441=5.0e+03Hz,   N\u0441\u0443\u0441=5.0");

  // Rectangle pulse with the polarity glyph.
  Synth r(8e-10, 100);
  r.p.AMPLITUDA2_t6r0 = 3.0;
  r.p.DO_IMP_t6r1 = 8e-9;
  r.p.DLINA_IMP_t6r2 = 1.6e-8;
  r.p.OFFS_t6r3 = -0.5;
  r.p.polar[0] = 0;
  ASSERT_TRUE(r.Run(7, 1).ok);
  EXPECT_STREQ(r.rec.text, "Ai=1.50V,   di=8.0e-09s,   ti=1.6e-08s,   Ush=-0.50V,   |_|");
  ASSERT_TRUE(r.Run(7, 0).ok);
  EXPECT_STREQ(r.rec.text,
               "\u0410\u0438=1.50\u0412,   d\u0438=8.0e-09c,   t\u0438=1.6e-08c,   "
               "U\u0441\u043c=-0.50\u0412,   |_|");

  // LPM: two phases, each with the unit word of its own ring.
  Synth l(1e-8, 1000);
  l.p.AMPLITUDA2_t6r0 = 2.0;
  l.p.FREGUENC_0_t5r0 = 1e6;
  l.p.FREGUENC_t5r2 = 1.1e6;
  l.p.KOL_CIKL_t5r4 = 11;
  l.p.FASA2_t6r2 = 360.0;
  l.p.ring2 = 2;
  l.p.OFFS_t6r3 = 0.5;
  ASSERT_TRUE(l.Run(19, 1).ok);
  EXPECT_STREQ(l.rec.text,
               "As=1.00V,   Phinit.=0.00rad,   Phfin.=360.00degre,   Ush=0.50V,   "
               "F\u0441=1.1e+06Hz,   N\u0441\u0443\u0441=11.0");

  // Asymmetric triangle: rise duration and the polarity glyph last.
  Synth a(1e-3, 20);
  a.p.AMPLITUDA2_t6r0 = 2.0;
  a.p.DO_IMP_t6r1 = 2e-3;
  a.p.DLINA_IMP_t6r2 = 6e-3;
  a.p.DLINA_SREZA_t6r3 = 2e-3;
  a.p.OFFS_t5r0 = 0.25;
  a.p.polar[3] = 1;
  ASSERT_TRUE(a.Run(10, 1).ok);
  EXPECT_STREQ(a.rec.text,
               "Ai=1.00V,   di=2.0e-03s,   ti=6.0e-03s,   trs=2.0e-03s,   Ush=0.25V,   /\\");

  // Trapeze shows the sawtooth toggle's glyph, which it does not store.
  KomponentRec tz{};
  tz.type = 14;
  tz.amplitude = 1;
  EXPECT_NE(FormatKomponentSummary(tz, 1, 1, 1, 1).find("/|/|"), std::string::npos);
  EXPECT_NE(FormatKomponentSummary(tz, 1, 1, 0, 1).find("|\\|\\"), std::string::npos);
}

TEST(Texts, LongTextsAreCutAtACharacterBoundary) {
  // "Ж" is two bytes in UTF-8; a cut must never keep half of it.
  struct Case {
    const char *text;
    std::size_t limit, want;
  };
  const Case cases[] = {
      {"abc", 2, 2},
      {"ЖЖ", 3, 2},  // the second letter does not fit
      {"ЖЖ", 4, 4},
      {"aЖ", 2, 1},
      {"Ж", 1, 0},
      {"", 5, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(FitUtf8(c.text, c.limit), c.want) << c.text << " " << c.limit;

  // A text longer than a field fills it up to a whole letter and ends in a terminator.
  char field[8];
  std::memset(field, 'x', sizeof field);
  CopyUtf8Field(field, "aЖЖЖЖ");  // 9 bytes
  EXPECT_STREQ(field, "aЖЖЖ");           // 7 bytes kept
  EXPECT_EQ(field[7], '\0');
}

// ------------------------------------------------------------ Period rows

TEST(PeriodRows, ConversionsAndSnapping) {
  const double dt = 8e-10;
  struct Case {
    UpperRow row;
    double value, previous, seg;
    double period;
  };
  const Case cases[] = {
      // A change below one sampling period moves by exactly one.
      {UpperRow::Period, 1.0003e-6, 1e-6, 1e-5, 1e-6 + dt},
      {UpperRow::Period, 0.9997e-6, 1e-6, 1e-5, 1e-6 - dt},
      // 3 cycles in 1e-5 s: 3.3333e-6 snapped down to 4166 sampling periods.
      {UpperRow::Cycles, 3, 1e-6, 1e-5, 4166 * dt},
      {UpperRow::Frequency, 250e3, 1e-6, 1e-5, 5000 * dt},
      // Below one sampling period from nothing: one sampling period.
      {UpperRow::Period, 1e-10, 0.0, 1e-5, dt},
      // Never below one sampling period.
      {UpperRow::Period, 1e-10, dt, 1e-5, dt},
      // A long period: no 32-bit overflow on the way.
      {UpperRow::Period, 100.0, 1e-6, 1e-5, 125000000000 * dt},
  };
  for (const auto &c : cases) {
    const PeriodRowsResult r = CommitPeriodRows(c.row, c.value, c.previous, c.seg, dt);
    ASSERT_TRUE(r.ok) << c.value;
    EXPECT_NEAR(r.period, c.period, c.period * 1e-12) << c.value;
    EXPECT_EQ(r.frequency, 1.0 / r.period);
    EXPECT_EQ(r.cycles, c.seg / r.period);
  }
  // Committing the frequency, period or cycles shown keeps every period.
  for (int k = 1; k <= 3000; ++k) {
    const double T = k * dt;
    const PeriodRowsResult f = CommitPeriodRows(UpperRow::Frequency, 1.0 / T, T, 1e-5, dt);
    ASSERT_EQ(f.period, T) << k;
    const PeriodRowsResult c = CommitPeriodRows(UpperRow::Cycles, 1e-5 / T, T, 1e-5, dt);
    ASSERT_EQ(c.period, T) << k;
    ASSERT_EQ(CommitPeriodRows(UpperRow::Period, f.period, T, 1e-5, dt).period, T) << k;
  }
  // Precision of the period field.
  EXPECT_EQ(CommitPeriodRows(UpperRow::Period, 8e-7, 0, 1, 1e-9).periodPrecision, 1);
  EXPECT_EQ(CommitPeriodRows(UpperRow::Period, 2e-5, 0, 1, 1e-9).periodPrecision, 4);
  EXPECT_EQ(CommitPeriodRows(UpperRow::Period, 0.5, 0, 1, 1e-9).periodPrecision, 7);
  EXPECT_EQ(CommitPeriodRows(UpperRow::Period, 2.0, 0, 1, 1e-9).periodPrecision, 10);

  // Zero or negative entries are refused with a message in both languages.
  struct Bad {
    UpperRow row;
    double value;
    const char *en;
  };
  const Bad bad[] = {
      {UpperRow::Frequency, 0.0, "The frequency must be greater than zero."},
      {UpperRow::Frequency, -5.0, "The frequency must be greater than zero."},
      {UpperRow::Period, 0.0, "The period must be greater than zero."},
      {UpperRow::Cycles, -1.0, "The number of cycles must be greater than zero."},
  };
  for (const auto &b : bad) {
    const PeriodRowsResult r = CommitPeriodRows(b.row, b.value, 1e-6, 1e-5, dt);
    EXPECT_FALSE(r.ok);
    EXPECT_STREQ(r.error.Text(1), b.en);
    EXPECT_STRNE(r.error.Text(0), "");
  }
  EXPECT_FALSE(CommitPeriodRows(UpperRow::Period, 1e-6, 0, 1e-5, 0.0).ok);
}

TEST(PeriodRows, CarrierOfTheLpmType) {
  const CarrierRowsResult r = CommitCarrierRows(UpperRow::Frequency, 1e6, 0.0, 1, 2 * kPi, 1, 1e-5);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.frequency, 1.1e6, 1e-6);
  EXPECT_EQ(r.carrierPeriod, 1e-6);
  EXPECT_NEAR(r.cycles, 11.0, 1e-9);
  const CarrierRowsResult d = CommitCarrierRows(UpperRow::Period, 1e-6, 0.0, 2, 360.0, 2, 1e-5);
  ASSERT_TRUE(d.ok);
  EXPECT_NEAR(d.frequency, 1.1e6, 1e-6);
  EXPECT_NEAR(d.carrierFrequency, 1e6, 1e-6);
  EXPECT_FALSE(CommitCarrierRows(UpperRow::Frequency, 0.0, 0, 1, 0, 1, 1e-5).ok);
  EXPECT_FALSE(CommitCarrierRows(UpperRow::Frequency, 1e6, 0, 1, 0, 1, 0.0).ok);
  // A phase run that turns the effective frequency negative is refused.
  EXPECT_FALSE(CommitCarrierRows(UpperRow::Frequency, 1e3, 0, 1, -2 * kPi, 1, 1e-3).ok);
  EXPECT_FALSE(CommitCarrierRows(UpperRow::Frequency, 1e3, 0, 1, -2 * kPi, 1, 5e-4).ok);
  EXPECT_NEAR(CommitCarrierRows(UpperRow::Frequency, 1e3, 0, 1, -2 * kPi, 1, 1e-2).frequency, 900.0, 1e-9);
}

TEST(Snapping, WholeSamplingPeriodsWithoutOverflow) {
  const double dt = 8e-10;
  struct Case {
    double v, want;
  };
  const Case cases[] = {
      {2.5e-9, 2.4e-9}, {2.4e-9, 2.4e-9}, {1.6e-8, 1.6e-8}, {7e-10, 0.0},
      {-2.5e-9, -2.4e-9}, {4.8e-9, 4.8e-9}, {1e3, 1e3}, {-1e3, -1e3},
  };
  for (const auto &c : cases) EXPECT_NEAR(SnapToSampling(c.v, dt), c.want, std::fabs(c.want) * 1e-12 + 1e-24) << c.v;
  EXPECT_EQ(SnapSinc(1e-4, dt), 1e-4);
  EXPECT_EQ(SnapSinc(0.5, dt), 0.5);
  EXPECT_EQ(RoundRealToNearestInteger(2.5), 3);
  EXPECT_EQ(RoundRealToNearestInteger(-2.5), -3);
  EXPECT_EQ(RoundRealToNearestInteger(1e300), int64_t{1} << 53);
  EXPECT_EQ(RoundRealToNearestInteger(std::nan("")), 0);
}

}  // namespace
