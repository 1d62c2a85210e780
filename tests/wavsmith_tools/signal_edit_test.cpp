// The arithmetic of the main graph's editing tools: indices from times, mouse mapping, drawing
// strokes, zone delete/copy/paste, data correction, readout precision, hints and panel rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "shell/signal_edit.h"
#include "uikit/plain_graph_decimate.h"

using namespace wavsmith::edit;

namespace {

constexpr double kDt = 8e-10;

// A signal of n samples 0, 1, 2, ... with the guard element at n and one sentinel beyond it,
// so a write past the signal shows.
struct Signal {
  std::vector<float> s;
  explicit Signal(uint32_t n) : s(n + 2) {
    std::iota(s.begin(), s.begin() + n, 0.0f);
    s[n] = 0.0f;
    s[n + 1] = -777.0f;
  }
  float *data() { return s.data(); }
  float operator[](std::size_t i) const { return s[i]; }
};

// The whole signal of n samples on a plot area of 750 x 387 pixels, 1 V swing.
GraphMap WholeWindow(uint32_t n) {
  GraphMap m;
  m.dt = kDt;
  m.N = n;
  m.winStart = 0;
  m.visible = static_cast<int32_t>(n);
  m.windowStart = 0;
  m.windowWidth = n * kDt;
  m.plotWidth = 750;
  m.plotHeight = 387;
  m.diapazonY = 1.0;
  m.minY = -0.5;
  return m;
}

TEST(SignalEdit, IndicesOfWholeMultiplesOfTheSamplingPeriodAreExact) {
  // t / dt of a whole number of periods lands a rounding error off for many indices.
  int floorLoss = 0, ceilGain = 0;
  for (int64_t i = 0; i <= 200000; ++i) {
    const double t = static_cast<double>(i) * kDt;
    if (static_cast<int64_t>(std::trunc(t / kDt)) != i) ++floorLoss;
    if (static_cast<int64_t>(std::ceil(t / kDt)) != i) ++ceilGain;
    ASSERT_EQ(FloorIndex(t, kDt), i);
    ASSERT_EQ(CeilIndex(t, kDt), i);
    ASSERT_EQ(NearestIndex(t, kDt), i);
  }
  EXPECT_GT(floorLoss + ceilGain, 1000);   // the naive reading is wrong often
  EXPECT_EQ(FloorIndex(29 * kDt, kDt), 29);
  EXPECT_EQ(CeilIndex(176 * kDt, kDt), 176);
  // Real fractions still floor and ceil.
  EXPECT_EQ(FloorIndex(29.4 * kDt, kDt), 29);
  EXPECT_EQ(CeilIndex(29.4 * kDt, kDt), 30);
  EXPECT_EQ(FloorIndex(std::nan(""), kDt), 0);
  EXPECT_EQ(ClampIndex(-5, 1024), 0);
  EXPECT_EQ(ClampIndex(1024, 1024), 1023);
}

TEST(SignalEdit, MousePositionsMapIntoTheWindowAndTheSignal) {
  const GraphMap m = WholeWindow(1024);
  EXPECT_TRUE(Inside(m, 0, 0));
  EXPECT_TRUE(Inside(m, 750, 387));
  EXPECT_FALSE(Inside(m, -1, 10));
  EXPECT_FALSE(Inside(m, 10, 388));
  EXPECT_DOUBLE_EQ(ValueOfY(m, 0), 0.5);
  EXPECT_DOUBLE_EQ(ValueOfY(m, 387), -0.5);
  // The right edge of a whole-signal window is time T: index N, the guard. Every mapping stays
  // on the last sample.
  EXPECT_EQ(NearestIndexOfX(m, 750), 1023);
  EXPECT_EQ(TruncIndexOfX(m, 750), 1023);
  EXPECT_EQ(ZoneIndexOfX(m, 750), 1023);
  // Left of the plot area: the first sample of the window, never before sample 0.
  EXPECT_EQ(NearestIndexOfX(m, -40), 0);
  EXPECT_EQ(TruncIndexOfX(m, -40), 0);
  // A zoomed window: positions map inside it.
  GraphMap z = m;
  z.winStart = 500;
  z.visible = 75;
  z.windowStart = 500 * kDt;
  z.windowWidth = 75 * kDt;
  EXPECT_EQ(NearestIndexOfX(z, 0), 500);
  EXPECT_EQ(NearestIndexOfX(z, 750), 575);
  EXPECT_EQ(TruncIndexOfX(z, 375), 537);
  EXPECT_EQ(ZoneIndexOfX(z, 371), 538);   // 37.1 samples: the next boundary
  EXPECT_EQ(ZoneIndexOfX(z, 2000), 575);
  EXPECT_EQ(ColumnOfIndex(z, 510), 100);
}

TEST(SignalEdit, StrokesFillEverySampleBetweenTwoPositions) {
  Signal sig(1024);
  // One fast move over 20 samples, either way.
  Range r = FillRun(sig.data(), 1024, 100, 119, 0.25f);
  EXPECT_EQ(r.first, 100);
  EXPECT_EQ(r.end, 120);
  r = FillRun(sig.data(), 1024, 219, 200, -0.25f);
  EXPECT_EQ(r.first, 200);
  for (int i = 100; i < 120; ++i) EXPECT_EQ(sig[i], 0.25f) << i;
  for (int i = 200; i < 220; ++i) EXPECT_EQ(sig[i], -0.25f) << i;
  EXPECT_EQ(sig[99], 99.0f);
  EXPECT_EQ(sig[120], 120.0f);
  // Past the end: stops at the last sample.
  FillRun(sig.data(), 1024, 1000, 5000, 1.0f);
  EXPECT_EQ(sig[1023], 1.0f);
  EXPECT_EQ(sig[1024], 0.0f);
  EXPECT_EQ(sig[1025], -777.0f);
}

TEST(SignalEdit, StraightLineIsARunningSumFromTheAnchor) {
  Signal sig(1024);
  const int64_t ip = 300;
  const double vp = 0.1;
  LineFromAnchor(sig.data(), 1024, ip, vp, ip + 10, vp + 1.0);
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(sig[ip + k] - sig[ip + k - 1], 0.1, 1e-6) << k;
  EXPECT_NEAR(sig[ip + 10], vp + 1.0, 1e-5);
  const std::vector<float> before(sig.s.begin() + ip + 6, sig.s.begin() + ip + 11);
  // Back to ip + 5: only ip + 1 .. ip + 5 change.
  LineFromAnchor(sig.data(), 1024, ip, vp, ip + 5, vp - 0.5);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(sig[ip + k] - sig[ip + k - 1], -0.1, 1e-6) << k;
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(sig[ip + k], before[k - 6]) << k;
  // Leftwards from the anchor.
  LineFromAnchor(sig.data(), 1024, ip, vp, ip - 4, vp + 0.4);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(sig[ip - k], vp + 0.1 * k, 1e-6) << k;
  EXPECT_EQ(sig[ip - 5], static_cast<float>(ip - 5));
}

TEST(SignalEdit, ZoneDeleteCopyAndPasteAt1024Samples) {
  Signal sig(1024);
  Range r = DeleteZone(sig.data(), 1024, 100, 199);
  EXPECT_EQ(r.first, 100);
  EXPECT_EQ(r.end, 1024);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(sig[i], i);
  for (int i = 100; i < 924; ++i) ASSERT_EQ(sig[i], i + 100);
  for (int i = 924; i < 1024; ++i) ASSERT_EQ(sig[i], 0.0f);
  EXPECT_EQ(sig[1025], -777.0f);

  Signal fresh(1024);
  const std::vector<double> clip = CopyZone(fresh.data(), 1024, 100, 199);
  ASSERT_EQ(clip.size(), 100u);
  EXPECT_EQ(clip.front(), 100.0);
  EXPECT_EQ(clip.back(), 199.0);
  PasteZone(fresh.data(), 1024, 300, 309, clip.data(), clip.size());
  for (int i = 0; i < 300; ++i) ASSERT_EQ(fresh[i], i);
  for (int i = 300; i < 400; ++i) ASSERT_EQ(fresh[i], i - 200);   // the clipboard
  for (int i = 400; i < 1024; ++i) ASSERT_EQ(fresh[i], i - 91);   // former 309 .. 923
  EXPECT_EQ(fresh[1024], 0.0f);
  EXPECT_EQ(fresh[1025], -777.0f);
}

TEST(SignalEdit, PasteNearTheEndOrShorterThanTheZoneStaysInsideTheSignal) {
  std::vector<double> clip(100);
  std::iota(clip.begin(), clip.end(), 5000.0);
  // The clipboard is longer than what is left after the zone's start: it stops at N.
  Signal sig(1024);
  PasteZone(sig.data(), 1024, 1000, 1010, clip.data(), clip.size());
  for (int i = 1000; i < 1024; ++i) ASSERT_EQ(sig[i], 4000 + i);
  EXPECT_EQ(sig[1024], 0.0f);
  EXPECT_EQ(sig[1025], -777.0f);
  // Shorter than the zone: the tail follows and the end is zero-filled, as after a delete.
  Signal shorter(1024);
  PasteZone(shorter.data(), 1024, 100, 199, clip.data(), 10);
  for (int i = 100; i < 110; ++i) ASSERT_EQ(shorter[i], 4900 + i);
  for (int i = 110; i < 935; ++i) ASSERT_EQ(shorter[i], i + 89);   // former 199 .. 1023
  for (int i = 935; i < 1024; ++i) ASSERT_EQ(shorter[i], 0.0f);
}

TEST(SignalEdit, DataCorrectionRefusesStepsAndRangesOutsideTheSignal) {
  struct Case {
    int64_t x1, x2, dx;
    DateCheck want;
  } cases[] = {
      {0, 1023, 1, DateCheck::kOk},    {10, 20, 3, DateCheck::kOk},      {5, 5, 1, DateCheck::kOk},
      {0, 10, 0, DateCheck::kStep},    {0, 10, -2, DateCheck::kStep},    {-1, 10, 1, DateCheck::kRange},
      {0, 1024, 1, DateCheck::kRange}, {20, 10, 1, DateCheck::kRange},
  };
  for (const Case &c : cases) EXPECT_EQ(CheckDate(c.x1, c.x2, c.dx, 1024), c.want) << c.x1 << " " << c.x2 << " " << c.dx;
  Signal sig(1024);
  const Range r = FillDate(sig.data(), 1024, 10, 20, 3, 0.5f);
  EXPECT_EQ(r.first, 10);
  EXPECT_EQ(r.end, 20);   // 10, 13, 16, 19
  for (int i : {10, 13, 16, 19}) EXPECT_EQ(sig[i], 0.5f);
  for (int i : {11, 12, 20}) EXPECT_EQ(sig[i], i);
  EXPECT_TRUE(FillDate(sig.data(), 1024, 0, 10, 0, 1.0f).Empty());
}

TEST(SignalEdit, ReadoutPrecisionFollowsTheMagnitude) {
  const struct {
    double v;
    int precision;
  } cases[] = {{0, 1}, {5e-7, 1}, {1e-6, 4}, {2e-5, 4}, {1e-3, 7}, {0.2, 7}, {1, 10}, {2, 10}};
  for (const auto &c : cases) EXPECT_EQ(KursorPrecisionFor(c.v), c.precision) << c.v;
}

TEST(SignalEdit, HoverPointIsTheFirstSampleAtOrRightOfTheMouse) {
  GraphMap m = WholeWindow(1024);
  m.winStart = 100;
  m.visible = 375;
  m.windowStart = 100 * kDt;
  m.windowWidth = 375 * kDt;   // two pixels per sample
  HoverPoint h = HoverAt(m, 10);
  EXPECT_EQ(h.index, 105);
  EXPECT_EQ(h.column, 10);
  h = HoverAt(m, 11);
  EXPECT_EQ(h.index, 106);
  EXPECT_NEAR(h.t, 106 * kDt, 1e-18);
  EXPECT_EQ(h.column, 12);
  EXPECT_EQ(HoverAt(m, 100000).index, 1023);
}

TEST(SignalEdit, PanelDragAndDockingRules) {
  EXPECT_EQ(DragTop(100, -200), 25);
  EXPECT_EQ(DragTop(600, 200), 680);
  EXPECT_EQ(DragTop(300, 40), 340);
  EXPECT_EQ(DockedLeft(20, 1000, 1069), 1027);   // 49 pixels right of the edge
  EXPECT_EQ(DockedLeft(20, 1000, 971), 1027);    // 49 pixels left of it
  EXPECT_FALSE(DockedLeft(20, 1000, 1070).has_value());
  EXPECT_FALSE(DockedLeft(20, 1000, 970).has_value());
}

}  // namespace

namespace {

// The zone operations as plain vector work, to hold the in-place versions against.
std::vector<float> DeletedNaively(std::vector<float> s, uint32_t n, int64_t first, int64_t last) {
  std::vector<float> out(s.begin(), s.begin() + first);
  out.insert(out.end(), s.begin() + last + 1, s.begin() + n);
  out.resize(n, 0.0f);
  std::copy(out.begin(), out.end(), s.begin());
  return s;
}

std::vector<float> PastedNaively(std::vector<float> s, uint32_t n, int64_t first, int64_t last,
                                 const std::vector<double> &clip) {
  std::vector<float> out(s.begin(), s.begin() + first);
  for (double v : clip) out.push_back(static_cast<float>(v));
  out.insert(out.end(), s.begin() + last, s.begin() + n);
  out.resize(n, 0.0f);
  std::copy(out.begin(), out.end(), s.begin());
  return s;
}

}  // namespace

// Zone delete and paste move the tail stretch by stretch and hand each stretch to the summary
// while it is in the cache: the samples must come out as one move would leave them, and a
// summary updated only from the handed stretches must equal one built afresh.
TEST(SignalEdit, ZoneMovesInStretchesGiveTheSamplesAndSummaryOfOneMove) {
  const uint32_t n = 3 * kChunk + 1234;   // several stretches, the last one partial
  struct Case {
    const char *what;
    int64_t first, last;
    std::size_t clip;   // 0: delete first .. last; else paste this many samples over first .. last - 1
  } cases[] = {
      {"delete near the start", 100, 1123, 0},
      {"delete across a stretch boundary", kChunk - 10, kChunk + 20, 0},
      {"delete to the end", 5000, n - 1, 0},
      {"delete one sample", 0, 0, 0},
      {"paste longer than the zone: the tail moves right", 100, 1123, 2048 + 3 * kChunk / 2},
      {"paste shorter: the tail moves left", 100, 1123, 10},
      {"paste as long as the zone: nothing moves", 2 * kChunk - 5, 2 * kChunk + 95, 100},
      {"paste running past N", n - 300, n - 200, 1000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Signal sig(n);
    std::vector<double> clip(c.clip);
    for (std::size_t k = 0; k < clip.size(); ++k) clip[k] = -1.0 - static_cast<double>(k % 977);
    const std::vector<float> want = c.clip == 0 ? DeletedNaively(sig.s, n, c.first, c.last)
                                                : PastedNaively(sig.s, n, c.first, c.last, clip);
    graphplain::BlockSummary<float> summary;
    summary.Build(sig.data(), n);
    std::vector<char> handed(n, 0);
    const Written written = [&](int64_t a, int64_t b) {
      ASSERT_LT(a, b);
      for (int64_t i = a; i < b; ++i) handed[static_cast<std::size_t>(i)] = 1;
      summary.Update(sig.data(), n, static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    };
    const Range r = c.clip == 0 ? DeleteZone(sig.data(), n, c.first, c.last, written)
                                : PasteZone(sig.data(), n, c.first, c.last, clip.data(), clip.size(), written);
    ASSERT_EQ(sig.s, want);   // the guard sample and the sentinel past it included
    for (int64_t i = 0; i < n; ++i) ASSERT_EQ(handed[static_cast<std::size_t>(i)], i >= r.first && i < r.end) << i;
    graphplain::BlockSummary<float> fresh;
    fresh.Build(sig.data(), n);
    const auto whole = summary.Whole(), wholeFresh = fresh.Whole();
    EXPECT_EQ(whole.lo, wholeFresh.lo);
    EXPECT_EQ(whole.hi, wholeFresh.hi);
    for (std::size_t b = 0; b < n; b += 64) {
      const auto got = summary.Range(sig.data(), b, std::min<std::size_t>(n, b + 64));
      const auto ref = fresh.Range(sig.data(), b, std::min<std::size_t>(n, b + 64));
      ASSERT_EQ(got.lo, ref.lo) << b;
      ASSERT_EQ(got.hi, ref.hi) << b;
    }
  }
}
