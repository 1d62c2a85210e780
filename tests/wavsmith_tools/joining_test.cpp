// The joining geometry against arcs computed here from the tangents alone, and its guarantees on
// every kind of zone: writes only inside the zone, finite samples, ends that stay where they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/joining.h"

using namespace wavsmith;
using namespace wavsmith::joining;

namespace {

// One sample per pixel in x, 100 pixels per volt in y.
View OnePixelPerSample() {
  View v;
  v.dt = 1.0;
  v.windowWidth = 1000.0;
  v.plotWidth = 1000;
  v.plotHeight = 400;
  v.diapazonY = 4.0;
  return v;
}

std::vector<float> Signal(int n, const std::function<double(int)> &f) {
  std::vector<float> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(f(i));
  return s;
}

struct Circle {
  double x, y, r;
};

// The fillet between the tangent at A (slope ka) and the tangent at B (slope kb), in pixels:
// equal tangent lengths from the tangents' crossing P, centre where the normals meet.
Circle Fillet(double ax, double ay, double ka, double bx, double by, double kb, double *tx) {
  const double px = ((by - ay) - kb * bx + ka * ax) / (ka - kb);
  const double py = ay + ka * (px - ax);
  const double da = std::hypot(ax - px, ay - py), db = std::hypot(bx - px, by - py);
  // The tangent point on the farther tangent, as far from P as the nearer end.
  const bool nearA = da <= db;
  const double fx = nearA ? bx : ax, fy = nearA ? by : ay, d = nearA ? da : db;
  const double ux = (fx - px) / std::hypot(fx - px, fy - py), uy = (fy - py) / std::hypot(fx - px, fy - py);
  const double qx = px + d * ux, qy = py + d * uy;
  *tx = qx;
  const double ex = nearA ? ax : qx, ey = nearA ? ay : qy;   // the arc's end on A's tangent
  const double gx = nearA ? qx : bx, gy = nearA ? qy : by;   // and on B's
  // Normals: (ex, ey) + s * (-ka, 1) and (gx, gy) + u * (-kb, 1).
  const double s = ((gx - ex) * 1 - (gy - ey) * (-kb)) / ((-ka) * 1 - 1 * (-kb));
  const double cx = ex - ka * s, cy = ey + s;
  return {cx, cy, std::hypot(ex - cx, ey - cy)};
}

// What every bridge must keep: samples outside the zone untouched, every sample finite, the
// zone's ends where they were.
void ExpectSound(const std::vector<float> &before, const std::vector<float> &after, int i1, int i2,
                 const std::string &name) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int k = static_cast<int>(i);
    ASSERT_TRUE(std::isfinite(after[i])) << name << " sample " << i;
    if (k < i1 || k > i2) {
      ASSERT_EQ(after[i], before[i]) << name << " outside the zone at " << i;
    }
  }
  EXPECT_NEAR(after[i1], before[i1], 1e-3) << name;
  EXPECT_NEAR(after[i2], before[i2], 0.02) << name;
}

}  // namespace

TEST(Joining, StepTableFollowsTheDistanceLeft) {
  const struct {
    double distance, target, step;
  } cases[] = {{130, 100, 0.1}, {120, 100, 0.1}, {119.9, 100, 0.01}, {105, 100, 0.01},
               {104.9, 100, 0.001}, {101, 100, 0.001}, {100.5, 100, 0.0001}, {90, 100, 0.0001}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(SelectSoprjagenStep(c.distance, c.target), c.step) << c.distance;
}

TEST(Joining, BendTakesOneArcOnTheFilletOfItsTangents) {
  // Rising at 0.01 V per sample up to sample 500, then falling at 0.02 V per sample.
  const std::vector<float> s = Signal(1000, [](int i) { return i <= 500 ? 0.01 * i : 5.0 - 0.02 * (i - 500); });
  const int i1 = 400, i2 = 600;
  const Result r = Join(s.data(), 1000, i1, i2, OnePixelPerSample());
  ASSERT_EQ(r.status, Status::kOk);
  EXPECT_EQ(r.kind, Kind::kOneArc);
  ASSERT_EQ(r.pieces.size(), 2u);
  EXPECT_EQ(r.pieces[0].colour, kRed);
  EXPECT_EQ(r.pieces[0].first, i1);
  EXPECT_EQ(r.pieces[1].colour, kMagenta);

  std::vector<float> after = s;
  WritePieces(after.data(), 1000, i1, i2, r);
  ExpectSound(s, after, i1, i2, "bend");
  // In pixels from A: A = (0, 400) with slope 1, B = (200, 300) with slope -2.
  double tx = 0;
  const Circle c = Fillet(0, 400, 1, 200, 300, -2, &tx);
  for (int i = i1; i <= i2; ++i) {
    const double x = i - i1, y = after[i] * 100.0;
    if (x <= tx - 1) {
      EXPECT_NEAR(std::hypot(x - c.x, y - c.y), c.r, 0.1) << "arc at " << i;
    } else if (x >= tx + 1) {
      EXPECT_NEAR(y, 300 - 2 * (x - 200), 0.1) << "straight piece at " << i;
    }
  }
}

TEST(Joining, FilletFromTheFartherStartWalksAlongTheStartTangent) {
  // Rising steeply (0.02) into a gentle fall (0.01): the end is the nearer one.
  const std::vector<float> s = Signal(1000, [](int i) { return i <= 500 ? 0.02 * i - 5.0 : 5.0 - 0.01 * (i - 500); });
  const int i1 = 400, i2 = 600;
  const Result r = Join(s.data(), 1000, i1, i2, OnePixelPerSample());
  ASSERT_EQ(r.status, Status::kOk);
  ASSERT_EQ(r.kind, Kind::kOneArc);
  std::vector<float> after = s;
  WritePieces(after.data(), 1000, i1, i2, r);
  ExpectSound(s, after, i1, i2, "fall");
  double tx = 0;
  const Circle c = Fillet(0, 300, 2, 200, 400, -1, &tx);
  for (int i = i1; i <= i2; ++i) {
    const double x = i - i1, y = after[i] * 100.0;
    if (x >= tx + 1) {
      EXPECT_NEAR(std::hypot(x - c.x, y - c.y), c.r, 0.1) << "arc at " << i;
    } else if (x <= tx - 1) {
      EXPECT_NEAR(y, 300 + 2 * x, 0.1) << "straight piece at " << i;
    }
  }
}

TEST(Joining, ParallelSlopesTakeTwoArcsTiltedBySixHundredthsAtThirtySamples) {
  // Two rising slopes 1 V apart: the tangents never meet.
  const std::vector<float> s = Signal(1000, [](int i) { return 0.01 * i + (i >= 500 ? 1.0 : 0.0) - 3.0; });
  const int i1 = 485, i2 = 515;
  const Result r = Join(s.data(), 1000, i1, i2, OnePixelPerSample());
  ASSERT_EQ(r.status, Status::kOk);
  EXPECT_EQ(r.kind, Kind::kTwoArcs);
  std::vector<float> after = s;
  WritePieces(after.data(), 1000, i1, i2, r);
  ExpectSound(s, after, i1, i2, "parallel");
  // The bridge rises all the way and leaves and arrives along the slopes (1 pixel per pixel).
  for (int i = i1; i < i2; ++i) EXPECT_GE(after[i + 1], after[i]) << i;
  EXPECT_NEAR((after[i1 + 1] - after[i1]) * 100.0, 1.0, 0.3);
  EXPECT_NEAR((after[i2] - after[i2 - 1]) * 100.0, 1.0, 0.6);
  // The middle of the bridge crosses the chord's midpoint on the middle line: the chord turned by
  // atan(0.06) through the midpoint M.
  const double ax = 0, ay = s[i1] * 100.0, bx = 30, by = s[i2] * 100.0;
  const double kc = (by - ay) / (bx - ax), t = 0.06, kS = (kc + t) / (1 - kc * t);
  const double mx = 15, my = (ay + by) / 2;
  EXPECT_NEAR(after[i1 + 15] * 100.0, my + kS * (15 - mx), 0.5);
}

TEST(Joining, EveryKindOfZoneGivesFiniteSamplesInsideIt) {
  const int n = 1000;
  const struct Case {
    const char *name;
    std::function<double(int)> f;
    int i1, i2;
    Kind kind;
  } cases[] = {
      {"flat", [](int) { return 0.5; }, 100, 300, Kind::kStraight},
      {"ramp", [](int i) { return 0.003 * i - 1.0; }, 100, 300, Kind::kStraight},
      {"step", [](int i) { return i < 500 ? -1.0 : 1.0; }, 450, 550, Kind::kTwoArcs},
      {"falling step", [](int i) { return i < 500 ? 1.0 : -1.0; }, 450, 550, Kind::kTwoArcs},
      {"narrow step", [](int i) { return i < 500 ? -1.0 : 1.0; }, 495, 505, Kind::kTwoArcs},
      {"sine", [](int i) { return std::sin(i * 0.02); }, 100, 400, Kind::kTwoArcs},
      {"zone at the first sample", [](int i) { return std::sin(i * 0.01); }, 0, 200, Kind::kOneArc},
      {"zone ending at T", [](int i) { return std::cos(i * 0.01); }, 700, n - 1, Kind::kOneArc},
  };
  for (const Case &c : cases) {
    // Exactly the signal's samples: a read past the last one is a fault the sanitizer reports.
    const std::vector<float> s = Signal(n, c.f);
    const Result r = Join(s.data(), n, c.i1, c.i2, OnePixelPerSample());
    std::vector<float> after = s;
    ASSERT_EQ(r.status, Status::kOk) << c.name;
    EXPECT_EQ(r.kind, c.kind) << c.name;
    for (const Piece &p : r.pieces) {
      EXPECT_GE(p.first, c.i1) << c.name;
      EXPECT_LE(p.first + static_cast<int64_t>(p.values.size()) - 1, c.i2) << c.name;
    }
    WritePieces(after.data(), n, c.i1, c.i2, r);
    ExpectSound(s, after, c.i1, c.i2, c.name);
  }
}

TEST(Joining, FlatAndStraightZonesStayStraight) {
  const std::vector<float> flat = Signal(500, [](int) { return 0.25; });
  const Result f = Join(flat.data(), 500, 100, 200, OnePixelPerSample());
  ASSERT_EQ(f.status, Status::kOk);
  EXPECT_EQ(f.kind, Kind::kStraight);
  std::vector<float> after = flat;
  WritePieces(after.data(), 500, 100, 200, f);
  for (float v : after) ASSERT_FLOAT_EQ(v, 0.25f);

  const std::vector<float> ramp = Signal(500, [](int i) { return 0.004 * i - 1.0; });
  const Result r = Join(ramp.data(), 500, 50, 450, OnePixelPerSample());
  ASSERT_EQ(r.kind, Kind::kStraight);
  after = ramp;
  WritePieces(after.data(), 500, 50, 450, r);
  for (int i = 0; i < 500; ++i) ASSERT_NEAR(after[i], ramp[i], 1e-5) << i;
}

TEST(Joining, NoZoneOrNoViewDoesNothingAndDamagedSamplesAreRefused) {
  std::vector<float> s = Signal(100, [](int i) { return 0.01 * i; });
  EXPECT_EQ(Join(s.data(), 100, 50, 50, OnePixelPerSample()).status, Status::kNothing);
  EXPECT_EQ(Join(s.data(), 100, 50, 100, OnePixelPerSample()).status, Status::kNothing);   // past the signal
  View none = OnePixelPerSample();
  none.plotWidth = 0;
  EXPECT_EQ(Join(s.data(), 100, 10, 50, none).status, Status::kNothing);
  s[10] = std::nanf("");
  const Result r = Join(s.data(), 100, 10, 50, OnePixelPerSample());
  EXPECT_NE(r.status, Status::kOk);
  EXPECT_TRUE(WritePieces(s.data(), 100, 10, 50, r).Empty());
}
