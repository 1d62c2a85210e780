#include "files/insertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace wavsmith::files;

namespace {

constexpr double kDt = 8e-10;

InsertionGeometry Geometry(uint32_t n, uint32_t nseg) {
  InsertionGeometry g;
  g.N = n;
  g.dt = kDt;
  g.T = n * kDt;
  g.Nseg = nseg;
  g.seg = nseg * kDt;
  return g;
}

// Signal samples 1000 + i, component row -(j + 1) (Nseg + 1 samples; the last is never copied).
std::vector<float> Signal(uint32_t n) {
  std::vector<float> s(n + 1);
  for (uint32_t i = 0; i <= n; ++i) s[i] = 1000.0f + float(i);
  return s;
}
std::vector<double> Row(uint32_t nseg) {
  std::vector<double> r(nseg + 1);
  for (uint32_t j = 0; j <= nseg; ++j) r[j] = -double(j + 1);
  return r;
}

const NavButtons kAll{true, true, true, true};
const NavButtons kAtStart{false, false, true, true};
const NavButtons kAtLast{true, true, false, false};
const NavButtons kNone{false, false, false, false};

TEST(Insertion, AppendOnEmptySignal) {
  const auto g = Geometry(1000, 100);
  auto s = Signal(1000);
  const auto row = Row(100);
  const InsertOutcome o = InsertIntoSignal(s.data(), g, 0, 0, 3.0, row.data(), 1);
  ASSERT_EQ(o.status, InsertStatus::Done);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(s[i], -float(i % 100 + 1)) << i;
  EXPECT_EQ(s[300], 1300.0f);
  EXPECT_EQ(o.fill, 300u);
  EXPECT_EQ(o.point, 300u);
  EXPECT_DOUBLE_EQ(o.pointTime, 300 * kDt);
  EXPECT_TRUE(o.buttonsSet);
  EXPECT_EQ(o.buttons, kAll);
}

TEST(Insertion, InsertShiftsTheFilledTail) {
  const auto g = Geometry(1000, 100);
  auto s = Signal(1000);
  const auto row = Row(100);
  const InsertOutcome o = InsertIntoSignal(s.data(), g, 300, 100, 3.0, row.data(), 1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(s[i], 1000.0f + float(i)) << i;
  for (int i = 100; i < 400; ++i) ASSERT_EQ(s[i], -float((i - 100) % 100 + 1)) << i;
  for (int i = 400; i < 600; ++i) ASSERT_EQ(s[i], 1000.0f + float(i - 300)) << i;
  EXPECT_EQ(s[600], 1600.0f);  // past the old fill position: untouched
  EXPECT_EQ(o.fill, 600u);
  EXPECT_EQ(o.point, 400u);
  EXPECT_EQ(o.buttons, kAll);
}

TEST(Insertion, FractionOfASegment) {
  const auto g = Geometry(1000, 100);
  const auto row = Row(100);
  struct Case {
    double kol;
    uint32_t fill, point;  // fill == point: append
    uint32_t written;
  } cases[] = {
      {2.5, 300, 100, 250},           // insert: 2 segments and the first 50 samples
      {2.5, 0, 0, 300},               // append: 2 segments and one more whole segment
      {2.5, 750, 750, 250},           // append near the end: 200, then 50 up to the end
      {3.0000000001, 300, 100, 300},  // a fraction below dt counts as none
      {3.0000000001, 0, 0, 300},
      {0.25, 300, 100, 25},
      {2.001, 300, 100, 201},  // ceil(0.001 x 100) = 1 sample
  };
  for (const auto &c : cases) {
    auto s = Signal(1000);
    const InsertOutcome o = InsertIntoSignal(s.data(), g, c.fill, c.point, c.kol, row.data(), 1);
    EXPECT_EQ(o.componentWritten, c.written) << c.kol << " " << c.point;
    // The fraction is always the beginning of the row.
    const uint32_t whole = uint32_t(c.kol) * 100;
    for (uint32_t i = whole; i < c.written; ++i) ASSERT_EQ(s[c.point + i], -float(i - whole + 1)) << c.kol;
  }
}

TEST(Insertion, AtTheEndOfTheSignal) {
  const auto g = Geometry(1000, 100);
  const auto row = Row(100);
  struct Case {
    const char *what;
    uint32_t fill, point;
    double kol;
    uint32_t written, newFill, newPoint;
    NavButtons buttons;
  } cases[] = {
      // Append that reaches the end: the point goes to the last position (10 - 3) x 100.
      {"append to end", 950, 950, 3.0, 50, 1000, 700, kAtLast},
      {"append exactly to end", 700, 700, 3.0, 300, 1000, 700, kAtLast},
      {"append at end", 1000, 1000, 1.0, 0, 1000, 900, kAtLast},
      // Insert whose component runs past the end: the tail is dropped.
      {"insert past end", 990, 900, 2.0, 100, 1000, 800, kAtLast},
      // Insert whose tail is cut: the fill position stops at N.
      {"insert cuts tail", 990, 0, 1.0, 100, 1000, 100, kAll},
      // Insert beyond the filled part: the component is there, the fill position after it.
      {"insert beyond fill", 100, 500, 1.0, 100, 600, 600, kAll},
      {"insert past N", 100, 1200, 1.0, 0, 1000, 900, kAtLast},
      // A length far beyond the signal fills it to the end without overflow.
      {"huge append", 0, 0, 1e12, 1000, 1000, 0, kAtLast},
      {"huge insert", 500, 100, 1e300, 900, 1000, 0, kAtLast},
  };
  for (const auto &c : cases) {
    auto s = Signal(1000);
    const InsertOutcome o = InsertIntoSignal(s.data(), g, c.fill, c.point, c.kol, row.data(), 1);
    EXPECT_EQ(o.componentWritten, c.written) << c.what;
    EXPECT_EQ(o.fill, c.newFill) << c.what;
    EXPECT_LE(o.fill, g.N) << c.what;
    EXPECT_EQ(o.point, c.newPoint) << c.what;
    EXPECT_EQ(o.buttons, c.buttons) << c.what;
    EXPECT_EQ(s[1000], 2000.0f) << c.what << ": nothing written at or after N";
  }
}

TEST(Insertion, RowSamplesAreNarrowedToSinglePrecision) {
  const auto g = Geometry(100, 4);
  auto s = Signal(100);
  const std::vector<double> row = {0.1, -1.0 / 3.0, 1e-40, 0.75, 99.0};  // the fifth is never copied
  InsertIntoSignal(s.data(), g, 0, 0, 2.0, row.data(), 1);
  const std::vector<float> want = {0.1f, -1.0f / 3.0f, 1e-40f, 0.75f, 0.1f, -1.0f / 3.0f, 1e-40f, 0.75f};
  EXPECT_EQ(std::vector<float>(s.begin(), s.begin() + 8), want);
  EXPECT_EQ(s[8], 1008.0f);
}

TEST(Insertion, InsertAtStartShowsOnlyForwardButtons) {
  const auto g = Geometry(1000, 100);
  auto s = Signal(1000);
  const auto row = Row(100);
  // Zero segments inserted at 0 leaves the point at 0.
  const InsertOutcome o = InsertIntoSignal(s.data(), g, 300, 0, 0.0, row.data(), 1);
  EXPECT_EQ(o.point, 0u);
  EXPECT_EQ(o.buttons, kAtStart);
  EXPECT_EQ(s, Signal(1000));
}

// The insertion as a plain sequence of steps with a copy of the tail, to check the
// in-place move against.
std::vector<float> ReferenceInsert(std::vector<float> s, uint32_t n, uint32_t f, uint32_t p, double kol,
                                   const std::vector<double> &row, uint32_t nseg) {
  const int w = int(kol);
  const double frac = kol - w;
  if (p == f) {
    for (int k = 0; k < w; ++k)
      for (uint32_t j = 0; j < nseg; ++j)
        if (f < n) s[f++] = row[j];
    if (frac > kDt)
      for (uint32_t j = 0; j < nseg && f < n; ++j) s[f++] = row[j];
    return s;
  }
  std::vector<float> tail;
  for (uint32_t i = p; i < f; ++i) tail.push_back(s[i]);
  uint64_t idx = p;
  for (int k = 0; k < w; ++k)
    for (uint32_t j = 0; j < nseg; ++j, ++idx)
      if (idx < n) s[idx] = row[j];
  if (frac > kDt)
    for (uint32_t j = 0; j < frac * nseg; ++j, ++idx)
      if (idx < n) s[idx] = row[j];
  for (float t : tail) {
    if (idx < n) s[idx] = t;
    ++idx;
  }
  return s;
}

TEST(Insertion, MatchesAPlainCopyOfTheTail) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 400; ++trial) {
    const uint32_t n = 1 + rng() % 400;
    const uint32_t nseg = 1 + rng() % 60;
    const auto g = Geometry(n, nseg);
    const uint32_t f = rng() % (n + 1);
    const uint32_t p = (trial % 4 == 0) ? f : rng() % (n + 5);
    const double kol = (rng() % 40) / 8.0;
    const auto row = Row(nseg);
    auto s = Signal(n);
    const auto expected = ReferenceInsert(s, n, f, p, kol, row, nseg);
    const InsertOutcome o = InsertIntoSignal(s.data(), g, f, p, kol, row.data(), 1);
    ASSERT_EQ(s, expected) << "n " << n << " nseg " << nseg << " f " << f << " p " << p << " kol " << kol;
    ASSERT_LE(o.fill, n);
  }
}

TEST(Insertion, WriteOver) {
  const auto g = Geometry(1000, 100);
  const auto row = Row(100);
  struct Case {
    uint32_t point;
    double kol;
    int zoneEdit;
    uint32_t written, newPoint;
    bool buttonsSet;
  } cases[] = {
      {100, 2.5, 0, 250, 350, false},
      {100, 2.5, 1, 200, 300, false},  // zone editing: whole segments only
      {900, 2.0, 0, 100, 800, true},   // reaches the end: last position (10 - 2) x 100
  };
  for (const auto &c : cases) {
    auto s = Signal(1000);
    const InsertOutcome o = WriteOverSignal(s.data(), g, 300, c.point, c.kol, row.data(), 1, c.zoneEdit);
    EXPECT_EQ(o.componentWritten, c.written);
    EXPECT_EQ(o.point, c.newPoint);
    EXPECT_EQ(o.buttonsSet, c.buttonsSet);
    EXPECT_EQ(o.fill, c.buttonsSet ? 1000u : 300u);
    for (uint32_t i = 0; i < c.written; ++i) ASSERT_EQ(s[c.point + i], -float(i % 100 + 1));
    EXPECT_EQ(s[c.point + c.written], 1000.0f + float(c.point + c.written));  // the rest is not moved
  }
}

TEST(Insertion, RefusalsWriteNothing) {
  const auto g = Geometry(1000, 100);
  const auto row = Row(100);
  struct Case {
    int marked;
    const double *row;
    InsertionGeometry g;
    InsertStatus status;
  } cases[] = {
      {2, row.data(), g, InsertStatus::SeveralComponents},
      {0, row.data(), g, InsertStatus::NoComponent},
      {1, nullptr, g, InsertStatus::NoComponent},
      {1, row.data(), Geometry(1000, 0), InsertStatus::NoSegment},
  };
  for (const auto &c : cases) {
    for (bool over : {false, true}) {
      auto s = Signal(1000);
      const InsertOutcome o = over ? WriteOverSignal(s.data(), c.g, 300, 100, 2.0, c.row, c.marked, 0)
                                   : InsertIntoSignal(s.data(), c.g, 300, 100, 2.0, c.row, c.marked);
      EXPECT_EQ(o.status, c.status);
      EXPECT_EQ(o.fill, 300u);
      EXPECT_EQ(o.point, 100u);
      EXPECT_FALSE(o.buttonsSet);
      EXPECT_EQ(s, Signal(1000));
      EXPECT_FALSE(InsertionMessage(o.status, over, 0).text.empty());
      EXPECT_FALSE(InsertionMessage(o.status, over, 1).text.empty());
    }
  }
  EXPECT_EQ(InsertionMessage(InsertStatus::SeveralComponents, false, 1).text,
            "For one time only one component can be inserted into a common signal. Choose only one signal on the "
            "\"List of components.\"");
  EXPECT_EQ(InsertionMessage(InsertStatus::SeveralComponents, true, 0).text,
            "Для обновления редактируемой зоны сигнала выберите только один сигнал.");
  EXPECT_EQ(InsertionMessage(InsertStatus::NoComponent, false, 0).title, "Редактор сигналов");
  EXPECT_EQ(InsertionMessage(InsertStatus::NoComponent, false, 1).title, "Signal editor");
}

TEST(Insertion, EmptySignalIsSafe) {
  const auto g = Geometry(0, 100);
  std::vector<float> s(1, 5.0f);
  const auto row = Row(100);
  InsertOutcome o = InsertIntoSignal(s.data(), g, 0, 0, 2.0, row.data(), 1);
  EXPECT_EQ(o.status, InsertStatus::Done);
  EXPECT_EQ(o.componentWritten, 0u);
  EXPECT_EQ(o.fill, 0u);
  EXPECT_EQ(o.point, 0u);
  o = WriteOverSignal(s.data(), g, 0, 0, 2.0, row.data(), 1, 0);
  EXPECT_EQ(o.point, 0u);
  EXPECT_EQ(s[0], 5.0f);
  EXPECT_EQ(LastPositionIndex(g, 2.0), 0u);
  EXPECT_EQ(NavigateStop(g, 2.0).point, 0u);
  EXPECT_EQ(KolMaximum(g), 0.0);
}

// ------------------------------------------------------------ navigation

TEST(Navigation, SegmentCountIgnoresQuotientNoise) {
  // 1200 x dt / (100 x dt) comes out as 12.000000000000002 in doubles.
  struct Case {
    uint32_t n, nseg;
    int64_t segments;
  } cases[] = {{1200, 100, 12}, {1408, 128, 11}, {2400, 100, 24}, {1000, 100, 10}, {1001, 100, 11}, {1050, 100, 11}};
  for (const auto &c : cases) EXPECT_EQ(SegmentsInSignal(Geometry(c.n, c.nseg)), c.segments) << c.n;
  EXPECT_EQ(LastPositionIndex(Geometry(1200, 100), 2.0), 1000u);
}

TEST(Navigation, StartStopAndSteps) {
  const auto g = Geometry(1000, 100);
  const NavResult start = NavigateStart();
  EXPECT_EQ(start.point, 0u);
  EXPECT_EQ(start.buttons, kAtStart);
  const NavResult stop = NavigateStop(g, 3.0);
  EXPECT_EQ(stop.point, 700u);
  EXPECT_NEAR(stop.time, 700 * kDt, 1e-20);
  EXPECT_EQ(stop.buttons, kAtLast);

  struct Case {
    uint32_t point;
    bool forward;
    uint32_t newPoint;
    NavButtons buttons;
  } cases[] = {
      {0, false, 0, kAtStart},    // back at the start: stays, start and back hide
      {100, false, 0, kAll},      // back to 0: the buttons hide one press later
      {50, false, 0, kAll},       // not below 0
      {300, false, 200, kAll},
      {300, true, 400, kAll},
      {600, true, 700, kAll},     // forward onto the last position
      {700, true, 700, kAtLast},  // forward at the last position: stays, forward and stop hide
      {750, true, 700, kAtLast},
  };
  for (const auto &c : cases) {
    const NavResult r = NavigateStep(g, 3.0, c.point * kDt, c.point, c.forward);
    EXPECT_EQ(r.point, c.newPoint) << c.point << " " << c.forward;
    EXPECT_EQ(r.buttons, c.buttons) << c.point << " " << c.forward;
  }
}

TEST(Navigation, LengthCommit) {
  const auto g = Geometry(1000, 100);  // T / seg = 10
  struct Case {
    double v, kolLast;
    uint32_t point;
    double kol;
    uint32_t newPoint;
    NavButtons buttons;
  } cases[] = {
      {2.7, 3.0, 100, 3.0, 100, kAll},   // went down: rounded up
      {2.7, 2.0, 100, 2.0, 100, kAll},   // went up: whole part
      {10.0, 2.0, 0, 10.0, 0, kAtLast},  // the whole signal from 0: the start is the last position
      {4.0, 2.0, 0, 4.0, 0, kAtStart},
      {4.0, 2.0, 900, 4.0, 600, kAtLast},  // the point is pulled back to the last position
  };
  for (const auto &c : cases) {
    const KolResult r = CommitKol(g, c.v, c.kolLast, c.point);
    EXPECT_EQ(r.kol, c.kol) << c.v << " after " << c.kolLast;
    EXPECT_EQ(r.nav.point, c.newPoint) << c.v;
    EXPECT_EQ(r.nav.buttons, c.buttons) << c.v;
  }
  // A maximum that is no whole number is kept exactly when typed.
  const auto g2 = Geometry(1050, 100);
  const KolResult atMax = CommitKol(g2, KolMaximum(g2), 2.0, 0);
  EXPECT_EQ(atMax.kol, KolMaximum(g2));
  EXPECT_EQ(atMax.nav.buttons, kNone);  // the block covers the whole signal: all four hide
  double kol = 0;
  EXPECT_TRUE(KolAtMaximum(g2, 10.0, 10.0, kol));
  EXPECT_EQ(kol, KolMaximum(g2));
  EXPECT_FALSE(KolAtMaximum(g2, 9.0, 9.0, kol));
}

TEST(Navigation, PointFromTime) {
  EXPECT_EQ(PointFromTime(300 * kDt, kDt), 300u);
  EXPECT_EQ(PointFromTime(300.7 * kDt, kDt), 300u);
  EXPECT_EQ(PointFromTime(-1.0, kDt), 0u);
  EXPECT_EQ(PointFromTime(1.0, 0.0), 0u);
  EXPECT_EQ(PointFromTime(1e10, kDt), 4294967295u);
}

TEST(Navigation, ZoneFrame) {
  const double seg = 100 * kDt;
  ZoneFrame z = InsertionZoneFrame(200 * kDt, 10.0, seg, kDt);  // 1000 samples: 512 points per edge
  ASSERT_EQ(z.edgeX.size(), 512u);
  EXPECT_DOUBLE_EQ(z.left, 200 * kDt);
  EXPECT_DOUBLE_EQ(z.right, 1200 * kDt);
  EXPECT_DOUBLE_EQ(z.edgeX[0], 200 * kDt);
  EXPECT_DOUBLE_EQ(z.edgeX[256], 700 * kDt);
  EXPECT_DOUBLE_EQ(z.edgeY[0], -0.5);
  EXPECT_DOUBLE_EQ(z.edgeY[256], 0.0);
  z = InsertionZoneFrame(0.0, 0.5, seg, kDt);  // 50 samples: 50 points
  EXPECT_EQ(z.edgeX.size(), 50u);
  EXPECT_DOUBLE_EQ(z.edgeY[25], 0.0);
  z = InsertionZoneFrame(0.0, 0.005, seg, kDt);  // half a sample: nothing to draw
  EXPECT_TRUE(z.edgeX.empty());
  EXPECT_TRUE(z.edgeY.empty());
}

}  // namespace
