// Arithmetic of the signal view: window and scroll positions at the edges, clicks, frame widening,
// point count and duration, zoom limits, discrete-points cells and envelopes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "state/view_math.h"

using namespace wavsmith::view;

namespace {

constexpr double kDt125 = 0.8e-9;   // 1.25 GHz
constexpr double kDt250 = 0.4e-9;   // 2.5 GHz
constexpr uint32_t kBig = 5000009;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window from the horizontal scroll position

TEST(WindowFromScroll, WindowStaysInsideTheSignalAtBothEnds) {
  const double T = kBig * kDt125;
  const int32_t visible = 1000;
  const double width = visible * kDt125;
  struct Case {
    int64_t H;
    int32_t winStart;   // by hand: centre H, start H - 500, kept within 0 .. N - 1000
    int32_t H_after;
  };
  const Case cases[] = {
      {0, 0, 0},                           // start: the window cannot begin before sample 0
      {-50, 0, 0},                         // below the range: clamped
      {499, 0, 0},                         // still less than half a window in
      {kBig, 4999009, 4999509},            // end: the window ends at N, H follows its centre
      {kBig + 1000, 4999009, 4999509},     // above the range: clamped
  };
  for (const Case &c : cases) {
    const HWindow w = WindowFromScroll(c.H, kBig, T, kDt125, kBig, visible, width);
    EXPECT_EQ(w.winStart, c.winStart) << "H " << c.H;
    EXPECT_NEAR(w.H, c.H_after, 1) << "H " << c.H;
    EXPECT_LE(w.windowEnd, T * (1 + 1e-15)) << "H " << c.H;
    EXPECT_GE(w.windowStart, 0.0);
    EXPECT_LE(static_cast<int64_t>(w.winStart) + visible, static_cast<int64_t>(kBig));
  }
}

TEST(WindowFromScroll, MiddlePositionCentresTheWindow) {
  const double T = kBig * kDt125;
  const HWindow w = WindowFromScroll(2500004, kBig, T, kDt125, kBig, 1000, 1000 * kDt125);
  // Centre 2,500,004: first sample 2,499,504 (one less when the division rounds just below).
  EXPECT_NEAR(w.winStart, 2499504, 1);
  EXPECT_NEAR(w.windowStart, w.winStart * kDt125, 1e-18);
  EXPECT_NEAR(w.windowEnd - w.windowStart, 1000 * kDt125, 1e-15);
}

TEST(WindowFromScroll, NoRangeGivesTheStart) {
  const HWindow w = WindowFromScroll(10, 0, 1e-6, kDt125, 1024, 100, 100 * kDt125);
  EXPECT_EQ(w.winStart, 0);
  EXPECT_EQ(w.H, 0);
}

TEST(HalfWindowStep, StepsByHalfAWindowAndStopsAtTheEnds) {
  struct Case {
    int32_t prev, visible;
    int dir;
    int32_t max, expected;
  };
  const Case cases[] = {
      {100, 1000, +1, 5000, 600},  {100, 1000, -1, 5000, 0},     {4900, 1000, +1, 5000, 5000},
      {100, 1001, +1, 5000, 600},  {2000, 1001, -1, 5000, 1499}, {0, 10, -1, 5000, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(HalfWindowStep(c.prev, c.visible, c.dir, c.max), c.expected) << c.prev << " " << c.dir;
}

TEST(TrackClick, ClicksOnTheArrowButtonsDoNothingAndTheTrackIs64Bit) {
  const int width = 810;   // the bar is as wide as the main graph
  EXPECT_FALSE(TrackClickPosition(0, width, kBig));
  EXPECT_FALSE(TrackClickPosition(15, width, kBig));
  EXPECT_FALSE(TrackClickPosition(795, width, kBig));   // width - 15
  EXPECT_FALSE(TrackClickPosition(809, width, kBig));
  EXPECT_EQ(TrackClickPosition(16, width, kBig), 0);
  // 388 * 5,000,009 = 1,940,003,492 fits, 778 * 5,000,009 does not fit in 32 bits.
  EXPECT_EQ(TrackClickPosition(404, width, kBig), 2496786);
  EXPECT_EQ(TrackClickPosition(794, width, kBig), static_cast<int32_t>(kBig));   // clamped
  EXPECT_FALSE(TrackClickPosition(20, 33, kBig));   // a track of no length
}

TEST(OverviewClick, PositionsScaleWith64BitArithmetic) {
  EXPECT_EQ(OverviewClickPosition(374, 748, kBig), 2500004);
  EXPECT_EQ(OverviewClickPosition(748, 748, kBig), static_cast<int32_t>(kBig));
  EXPECT_EQ(OverviewClickPosition(760, 748, kBig), static_cast<int32_t>(kBig));
  EXPECT_EQ(OverviewClickPosition(-5, 748, kBig), 0);
  EXPECT_EQ(OverviewClickPosition(10, 0, kBig), 0);
}

TEST(FrameWidening, FactorsByRatioOfSignalToWindow) {
  struct Case {
    double ratio;
    int overview, marker;
  };
  const Case cases[] = {{3001, 8, 8}, {3000, 4, 0}, {1001, 4, 0}, {1000, 5, 0},
                        {501, 5, 0},  {500, 0, 0},  {1, 0, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(OverviewFrameWidening(c.ratio * 0.5, 0.5), c.overview) << c.ratio;
    EXPECT_EQ(MarkerFrameWidening(c.ratio * 0.5, 0.5), c.marker) << c.ratio;
  }
}

// ---------------------------------------------------------------------------------------------
// Vertical window follows the swing

TEST(YRange, VerticalScrollCoversTheWholeSwing) {
  struct Case {
    double razmax, span;
    int64_t V;
    double minY, maxY;
  };
  const Case cases[] = {
      {1.0, 1.0, 0, -0.5, 0.5},        // whole span at the default swing
      {1.0, 0.25, 0, 0.25, 0.5},       // top position: upper edge at 0.5 V
      {1.0, 0.25, 420, -0.5, -0.25},   // bottom position
      {1.0, 0.25, 210, 0.0, 0.25},
      {4.0, 1.0, 0, 1.0, 2.0},         // a 4 V swing: the top is +2 V, not 0.5 V
      {4.0, 1.0, 420, -2.0, -1.0},
      {4.0, 1.0, 210, 0.0, 1.0},
      {4.0, 1.0, 9999, -2.0, -1.0},    // clamped to the maximum
  };
  for (const Case &c : cases) {
    const YRange r = YRangeFromScroll(c.V, 420, c.razmax, c.span);
    EXPECT_NEAR(r.minY, c.minY, 1e-12) << c.razmax << " " << c.V;
    EXPECT_NEAR(r.maxY, c.maxY, 1e-12) << c.razmax << " " << c.V;
  }
  EXPECT_EQ(ScrollFromMinY(0.0, 420, 4.0), 210);
  EXPECT_EQ(ScrollFromMinY(-2.0, 420, 4.0), 420);
  EXPECT_EQ(ScrollFromMinY(2.0, 420, 4.0), 0);
}

// ---------------------------------------------------------------------------------------------
// Point count and duration

TEST(PointCount, MultipleOf16RulesAndBounds) {
  EXPECT_EQ(RoundTo16(1000), 1008u);   // remainder 8 goes up
  EXPECT_EQ(RoundTo16(999), 992u);
  EXPECT_EQ(RoundTo16(1008), 1008u);
  struct Case {
    uint64_t n;
    bool m16;
    uint32_t expected;
  };
  const Case cases[] = {
      {4999996, true, 5000000},  // remainder 12 goes up to a value within the limit
      {5000001, true, 5000000},
      {5000008, true, 5000000},  // remainder 8 would give 5,000,016: the multiple below
      {5000009, true, 5000000},
      {5000009, false, 5000009},
      {20000000, false, 5000009},
      {20000000, true, 5000000},
      // no lower bound other than 0: a loaded file of a few samples keeps its count
      {0, false, 0},
      {0, true, 0},
      {1, false, 1},
      {7, true, 0},
      {8, true, 16},
      {10, false, 10},
      {999, true, 992},     // remainder 7 goes down
      {1000, true, 1008},   // remainder 8 goes up
      {1008, true, 1008},
      {1031, true, 1024},
      {1032, true, 1040},
  };
  for (const Case &c : cases) {
    const uint32_t n = BoundPointCount(c.n, c.m16);
    EXPECT_EQ(n, c.expected) << c.n << " m16 " << c.m16;
    EXPECT_LE(n, kMaxPoints);
  }
}

TEST(PointCount, DurationAndPointsAgreeAtBothRates) {
  // Durations typed as whole numbers of periods keep every sample, whatever the rounding of T / dt.
  struct Case {
    double T, dt;
    bool m16;
    uint32_t N;
  };
  const Case cases[] = {
      {819.2e-9, kDt125, false, 1024}, {819.2e-9, kDt250, false, 2048}, {1500 * kDt125, kDt125, true, 1504},
      {1208 * kDt125, kDt125, true, 1216},    // remainder 8 goes up
      {1000 * kDt125, kDt125, false, 1024},   // 1000 periods is below the duration's minimum
      {1000 * kDt125, kDt125, true, 1024},
      {1200.4e-9, kDt125, false, 1500},       // half a period is dropped
      {2.4e-6, kDt250, false, 6000},          // 5999.999... periods in floating point
      {4e-3, kDt125, false, 5000000},         {kBig * kDt250, kDt250, false, kBig},
  };
  for (const Case &c : cases) {
    const Length l = LengthFromDuration(c.T, c.dt, c.m16);
    EXPECT_EQ(l.N, c.N) << c.T << " " << c.dt;
  }
  // Typed duration kept when in range; brought to N * dt when not.
  // 800 ns / 0.8 ns is 999.9999999999999 in floating point; it holds 1000 periods.
  EXPECT_EQ(SamplesInDuration(800e-9, kDt125), 1000u);
  EXPECT_EQ(SamplesInDuration(1000 * kDt125, kDt125), 1000u);
  EXPECT_DOUBLE_EQ(LengthFromDuration(1500 * kDt125, kDt125, true).T, 1500 * kDt125);
  const Length big = LengthFromDuration(1e-2, kDt125, false);
  EXPECT_EQ(big.N, kBig);
  EXPECT_TRUE(big.adjusted);
  EXPECT_NEAR(big.T, kBig * kDt125, 1e-15);

  const Length p = LengthFromPoints(2048, kDt250, false);
  EXPECT_EQ(p.N, 2048u);
  EXPECT_NEAR(p.T, 819.2e-9, 1e-20);
  EXPECT_EQ(p.durationPrecision, 1);
  EXPECT_EQ(LengthFromPoints(5000, kDt125, false).durationPrecision, 4);      // 4 us
  EXPECT_EQ(LengthFromPoints(kBig, kDt125, false).durationPrecision, 7);     // 4 ms
  EXPECT_EQ(LengthFromPoints(1e12, kDt125, true).N, 5000000u);
  // Small counts stay as given; nonsense gives an empty signal.
  EXPECT_EQ(LengthFromPoints(1000, kDt125, true).N, 1008u);
  EXPECT_EQ(LengthFromPoints(999, kDt125, true).N, 992u);
  EXPECT_EQ(LengthFromPoints(3, kDt125, false).N, 3u);
  EXPECT_EQ(LengthFromPoints(3, kDt125, true).N, 0u);
  EXPECT_EQ(LengthFromPoints(-3, kDt125, false).N, 0u);
  EXPECT_EQ(LengthFromPoints(std::numeric_limits<double>::quiet_NaN(), kDt125, false).N, 0u);
  EXPECT_EQ(LengthFromPoints(0, kDt125, false).T, 0.0);
}

TEST(PointCount, DurationPrecisionChangesExactlyAtOneMicrosecondAndOneMillisecond) {
  // 1250 x 0.8 ns is exactly 1e-6 in binary floating point, 1,250,000 x 0.8 ns exactly 1e-3, and
  // 2500 x 0.4 ns exactly 1e-6: each boundary value takes the longer form.
  struct Case {
    double n, dt;
    int precision;
  };
  const Case cases[] = {
      {0, kDt125, 1},       {1249, kDt125, 1},       {1250, kDt125, 4},    {2499, kDt250, 1},
      {2500, kDt250, 4},    {1249999, kDt125, 4},    {1250000, kDt125, 7}, {2499999, kDt250, 4},
      {2500000, kDt250, 7}, {5000009, kDt125, 7},
  };
  for (const Case &c : cases) {
    const Length l = LengthFromPoints(c.n, c.dt, false);
    EXPECT_EQ(l.N, static_cast<uint32_t>(c.n));
    EXPECT_EQ(l.durationPrecision, c.precision) << c.n << " x " << c.dt;
  }
}

TEST(PointCount, RateChangePullsTheDurationInside) {
  EXPECT_NEAR(MinDuration(kDt250), 409.6e-9, 1e-20);
  EXPECT_NEAR(MaxDuration(kDt250), 2.0000036e-3, 1e-12);
  // 4 ms at 1.25 GHz is 5,000,000 points; at 2.5 GHz it would be 10,000,000.
  const double pulled = DurationWithinLimits(4e-3, kDt250);
  EXPECT_NEAR(pulled, 2.0000036e-3, 1e-12);
  EXPECT_EQ(LengthFromDuration(pulled, kDt250, false).N, kBig);
  EXPECT_EQ(LengthFromDuration(pulled, kDt250, true).N, 5000000u);
  EXPECT_NEAR(DurationWithinLimits(100e-9, kDt125), 819.2e-9, 1e-20);
  EXPECT_NEAR(DurationWithinLimits(1e-6, kDt125), 1e-6, 1e-20);
}

// ---------------------------------------------------------------------------------------------
// Zoom

TEST(ZoomX, HalvesDownToTenSamplesThenStops) {
  const uint32_t N = 1024;
  const double T = N * kDt125;
  double width = T;
  const int32_t expected[] = {512, 256, 128, 64, 32, 16, 10};
  for (int step = 0; step < 7; ++step) {
    const XZoom z = ZoomInX(T / 2, width, T, kDt125, N, static_cast<int32_t>(N));
    EXPECT_EQ(z.visible, expected[step]);
    EXPECT_EQ(z.limit, step == 6) << step;
    EXPECT_GE(z.window.winStart, 0);
    EXPECT_LE(z.window.winStart + z.visible, static_cast<int32_t>(N));
    width = z.width;
  }
}

TEST(ZoomX, WindowAtTheEndsStaysInside) {
  const uint32_t N = 1024;
  const double T = N * kDt125;
  const XZoom atEnd = ZoomInX(T, T, T, kDt125, N, static_cast<int32_t>(N));
  EXPECT_EQ(atEnd.visible, 512);
  EXPECT_EQ(atEnd.window.winStart, 512);
  EXPECT_NEAR(atEnd.window.windowEnd, T, 1e-18);
  const XZoom atStart = ZoomInX(0, T, T, kDt125, N, static_cast<int32_t>(N));
  EXPECT_EQ(atStart.window.winStart, 0);
  EXPECT_NEAR(atStart.window.windowStart, 0, 1e-18);
}

TEST(ZoomX, ZoomOutReturnsToTheWholeSignal) {
  const uint32_t N = 1024;
  const double T = N * kDt125;
  XZoom z = ZoomOutX(T / 2, 256 * kDt125, T, kDt125, N, static_cast<int32_t>(N));
  EXPECT_EQ(z.visible, 512);
  EXPECT_FALSE(z.limit);
  z = ZoomOutX(T / 2, z.width, T, kDt125, N, static_cast<int32_t>(N));
  EXPECT_TRUE(z.limit);
  EXPECT_EQ(z.visible, 1024);
  EXPECT_EQ(z.window.winStart, 0);
  EXPECT_DOUBLE_EQ(z.window.windowEnd, T);
}

TEST(ZoomY, HalvesTheSpanWithinTheSwingThenStops) {
  double span = 1.0, minY = -0.5, maxY = 0.5;
  const double expected[] = {0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625};
  for (double e : expected) {
    const YZoom z = ZoomInY(0.49, span, minY, maxY, 1.0, 420);
    ASSERT_FALSE(z.limit);
    EXPECT_DOUBLE_EQ(z.diapazonY, e);
    EXPECT_LE(z.range.maxY, 0.5);   // a click near the top keeps the upper edge at most 0.5 V
    EXPECT_NEAR(z.range.maxY - z.range.minY, e, 1e-15);
    span = z.diapazonY;
    minY = z.range.minY;
    maxY = z.range.maxY;
  }
  const YZoom stop = ZoomInY(0.0, span, minY, maxY, 1.0, 420);
  EXPECT_TRUE(stop.limit);
  EXPECT_DOUBLE_EQ(stop.diapazonY, 0.015625);
}

TEST(ZoomY, FollowsTheSwingAndZoomsBackOut) {
  // 4 V swing: a click at +1.9 V keeps the window below +2 V, not below 0.5 V.
  const YZoom in = ZoomInY(1.9, 4.0, -2.0, 2.0, 4.0, 420);
  EXPECT_DOUBLE_EQ(in.range.maxY, 2.0);
  EXPECT_DOUBLE_EQ(in.range.minY, 0.0);
  EXPECT_EQ(in.range.V, 210);
  const YZoom bottom = ZoomInY(-1.9, 4.0, -2.0, 2.0, 4.0, 420);
  EXPECT_DOUBLE_EQ(bottom.range.minY, -2.0);
  EXPECT_EQ(bottom.range.V, 420);
  const YZoom out = ZoomOutY(0.0, 1.0, 4.0, 420);
  EXPECT_DOUBLE_EQ(out.diapazonY, 2.0);
  EXPECT_FALSE(out.limit);
  const YZoom whole = ZoomOutY(0.0, 2.0, 4.0, 420);
  EXPECT_TRUE(whole.limit);
  EXPECT_DOUBLE_EQ(whole.range.minY, -2.0);
  EXPECT_DOUBLE_EQ(whole.range.maxY, 2.0);
  EXPECT_EQ(whole.range.V, 420);
}

// ---------------------------------------------------------------------------------------------
// Discrete-points cells

TEST(DiscreteCell, CellsStayInsideTheGrid) {
  const double width = 1000 * kDt125, rowVolts = 1.0 / 387;
  // Inside the shown range -0.5 .. 0.5 V.
  auto c = DiscreteCell(0, kDt125, width, -0.5f, -0.5, rowVolts);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->column, 0);
  EXPECT_EQ(c->row, 1);
  c = DiscreteCell(1000, kDt125, width, 0.5f, -0.5, rowVolts);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->column, 750, 1);
  EXPECT_NEAR(c->row, 388, 1);
  // A zoomed range 0.25 .. 0.5 V: a value of 0 V is below it and has no cell.
  EXPECT_FALSE(DiscreteCell(10, kDt125, width, 0.0f, 0.25, 0.25 / 387));
  EXPECT_FALSE(DiscreteCell(10, kDt125, width, 3.0f, -0.5, rowVolts));
  EXPECT_FALSE(DiscreteCell(10, kDt125, width, std::numeric_limits<float>::quiet_NaN(), -0.5, rowVolts));
  EXPECT_FALSE(DiscreteCell(1003, kDt125, width, 0.0f, -0.5, rowVolts));   // column 752
  EXPECT_FALSE(DiscreteCell(-1, kDt125, width, 0.0f, -0.5, rowVolts));
}

// ---------------------------------------------------------------------------------------------
// Envelopes

TEST(Envelope, ColumnsHoldMinimumAndMaximumAndTheCopyIsExact) {
  // 40 samples over 4 columns of x 0 .. 39 (the last column includes the end): 10 samples each.
  std::vector<float> src(40);
  for (int i = 0; i < 40; ++i) src[static_cast<std::size_t>(i)] = static_cast<float>((i * 7) % 13) - 6.0f;
  std::vector<float> env(8), dst(40, 99.0f);
  CopyWithEnvelope(src.data(), src.size(), dst.data(), 0.0, 1.0, 0.0, 40.0, 4, env.data());
  EXPECT_EQ(dst, src);
  for (int c = 0; c < 4; ++c) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = c * 10; i < c * 10 + 10; ++i) {
      lo = std::min(lo, src[static_cast<std::size_t>(i)]);
      hi = std::max(hi, src[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(env[static_cast<std::size_t>(2 * c)], lo) << c;
    EXPECT_EQ(env[static_cast<std::size_t>(2 * c + 1)], hi) << c;
  }
  std::vector<float> env2(8);
  Envelope(src.data(), src.size(), 0.0, 1.0, 0.0, 40.0, 4, env2.data());
  EXPECT_EQ(env2, env);
  // Envelope points sit at a quarter and three quarters of each column.
  const EnvelopeLayout g = EnvelopeGeometry(0.0, 40.0, 4);
  EXPECT_DOUBLE_EQ(g.x0, 2.5);
  EXPECT_DOUBLE_EQ(g.dx, 5.0);
}

TEST(Envelope, EmptyColumnsAreNaNAndFlagsReduceToZeroOrOne) {
  std::vector<float> src = {1, 2, 3, 4};
  std::vector<float> env(8);
  // Samples at x = 0 .. 3 over 0 .. 8: columns 2 and 3 hold none.
  Envelope(src.data(), src.size(), 0.0, 1.0, 0.0, 8.0, 4, env.data());
  EXPECT_EQ(env[0], 1.0f);
  EXPECT_EQ(env[1], 2.0f);
  EXPECT_TRUE(std::isnan(env[4]) && std::isnan(env[7]));
  std::vector<uint16_t> flags = {0, 0, 1, 0, 1, 1, 1, 1};
  std::vector<float> fenv(8);
  Envelope(flags.data(), flags.size(), 0.0, 1.0, 0.0, 8.0, 4, fenv.data());
  const std::vector<float> expected = {0, 0, 0, 1, 1, 1, 1, 1};
  EXPECT_EQ(fenv, expected);
}

// The window's kept bounds, through a sequence of windows each differing from the one before in
// one input (or none), are always those EnvelopeBounds computes for it then.
TEST(Envelope, KeptBoundsFollowEveryInput) {
  const struct {
    const char *what;
    std::size_t first, n;
    double x0, dx, xmin, xmax;
    int columns;
  } steps[] = {
      {"first", 1000, 50000, 1e-3, 1e-6, 1e-3, 1e-3 + 0.049999, 750},
      {"same again", 1000, 50000, 1e-3, 1e-6, 1e-3, 1e-3 + 0.049999, 750},
      {"window moved", 2000, 50000, 1e-3, 1e-6, 1e-3, 1e-3 + 0.049999, 750},
      {"fewer samples", 2000, 30000, 1e-3, 1e-6, 1e-3, 1e-3 + 0.049999, 750},
      {"plot moved", 2000, 30000, 2e-3, 1e-6, 1e-3, 1e-3 + 0.049999, 750},
      {"other rate", 2000, 30000, 2e-3, 2e-6, 1e-3, 1e-3 + 0.049999, 750},
      {"window start", 2000, 30000, 2e-3, 2e-6, 3e-3, 1e-3 + 0.049999, 750},
      {"window end", 2000, 30000, 2e-3, 2e-6, 3e-3, 0.02, 750},
      {"narrower", 2000, 30000, 2e-3, 2e-6, 3e-3, 0.02, 300},
      {"no rate", 2000, 30000, 2e-3, 0.0, 3e-3, 0.02, 300},
      {"back to the first", 1000, 50000, 1e-3, 1e-6, 1e-3, 1e-3 + 0.049999, 750},
  };
  EnvelopeBoundsMemo memo;
  for (const auto &s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(memo.Get(s.first, s.n, s.x0, s.dx, s.xmin, s.xmax, s.columns),
              EnvelopeBounds(s.first, s.n, s.x0, s.dx, s.xmin, s.xmax, s.columns));
  }
}

// Envelopes read from the summary of the whole array equal the envelopes scanned from the
// window's own samples, for windows anywhere in the array and any column count; flags give 0/1,
// and the digital form gives each column's low and high.
TEST(Envelope, FromTheSummaryEqualsTheScanOfTheWindow) {
  std::vector<float> v(300007);
  std::vector<int16_t> f(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = static_cast<float>(std::sin(static_cast<double>(i) * 1e-3) + ((i * 2654435761u) >> 30) * 0.01);
    f[i] = static_cast<int16_t>((i / 777) % 3 == 0);
  }
  v[123456] = 9.0f;
  f[200001] = 1;
  graphplain::BlockSummary<float> sv;
  sv.Build(v.data(), v.size());
  graphplain::BlockSummary<int16_t> sf;
  sf.Build(f.data(), f.size());
  std::vector<uint16_t> u(f.begin(), f.end());
  const struct {
    std::size_t first, n;
    int columns;
  } windows[] = {{0, 300007, 750}, {1, 300006, 751}, {123000, 4000, 750}, {199999, 77777, 300}, {299000, 1007, 10}};
  for (const auto &w : windows) {
    SCOPED_TRACE(w.first);
    const double dx = 1e-9, x0 = static_cast<double>(w.first) * dx, x1 = x0 + static_cast<double>(w.n - 1) * dx;
    std::vector<float> a(2 * static_cast<std::size_t>(w.columns)), b(a.size());
    Envelope(sv, v.data(), w.first, w.n, x0, dx, x0, x1, w.columns, a.data());
    Envelope(v.data() + w.first, w.n, x0, dx, x0, x1, w.columns, b.data());
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_TRUE(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k]))) << k;
    Envelope(sf, f.data(), w.first, w.n, x0, dx, x0, x1, w.columns, a.data());
    Envelope(u.data() + w.first, w.n, x0, dx, x0, x1, w.columns, b.data());
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_TRUE(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k]))) << k;
    std::vector<uint16_t> d(a.size());
    DigitalEnvelope(sf, f.data(), w.first, w.n, w.columns, d.data());
    // The digital graph's own partition of w.n samples over the columns.
    std::vector<std::size_t> bounds(static_cast<std::size_t>(w.columns) + 1);
    graphplain::ColumnBounds(0.0, 1.0, w.n, 0.0, static_cast<double>(w.n - 1), w.columns, bounds.data());
    for (int c = 0; c < w.columns; ++c) {
      int16_t lo = 1, hi = 0;
      for (std::size_t i = bounds[c]; i < bounds[c + 1]; ++i) {
        lo = std::min(lo, f[w.first + i]);
        hi = std::max(hi, f[w.first + i]);
      }
      ASSERT_EQ(d[2 * static_cast<std::size_t>(c)], lo) << c;
      ASSERT_EQ(d[2 * static_cast<std::size_t>(c) + 1], hi) << c;
    }
  }
}

// Engineering texts to a number of significant digits: the digits after the point follow the
// mantissa's decade, also where the rounding carries into the next one.
TEST(EngineeringPrecision, DigitsAfterThePointFollowTheMantissa) {
  const struct {
    double v;
    int significant, precision;
  } cases[] = {
      {960e-6, 4, 1},       {1.28e-3, 4, 3},   {4.0000072e-3, 4, 3}, {23.2e-9, 4, 2}, {0.0, 4, 3},
      {999.96e-6, 4, 3},    {-140.8e-9, 4, 1}, {5e-10, 2, 0},        {7.5, 4, 3},    {12.0, 1, 0},
      {std::nan(""), 4, 3},
  };
  for (const auto &c : cases)
    EXPECT_EQ(EngineeringPrecision(c.v, c.significant), c.precision) << c.v << " to " << c.significant;
}
