#include "shell/joining.h"

#include <algorithm>
#include <cmath>

namespace wavsmith::joining {

namespace {

// Points and directions in the graph's pixels, x from the zone's first sample.
struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a) { return std::hypot(a.x, a.y); }
Vec Unit(Vec a) {
  const double l = Length(a);
  return l > 0 ? Vec{a.x / l, a.y / l} : Vec{};
}
bool Finite(Vec a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// Where the lines p + s * d and q + u * e meet; false for parallel lines.
bool Meet(Vec p, Vec d, Vec q, Vec e, Vec *at) {
  const double c = Cross(d, e);
  if (!(std::fabs(c) > 1e-12 * std::max(1.0, Length(d) * Length(e)))) return false;
  *at = p + (Cross(q - p, e) / c) * d;
  return Finite(*at);
}

// The zone in pixels: the ends, their tangents and the scales back to samples.
struct Frame {
  int64_t i1 = 0, i2 = 0;
  double stepPx = 0;   // one sample in x
  double sy = 0;       // pixels per volt
  Vec A, B;
  double k1 = 0, k2 = 0;             // tangent slopes in pixels
  double k1Phys = 0, k2Phys = 0;     // the same in volts per sample
  double x(int64_t i) const { return static_cast<double>(i - i1) * stepPx; }
  double Value(double y) const { return y / sy; }
};

// Slope (volts per sample) at sample i: central difference inside the signal, one-sided at its
// first and last sample, where the neighbour beyond does not exist.
double SlopeAt(const float *s, uint32_t N, int64_t i) {
  const int64_t last = static_cast<int64_t>(N) - 1;
  if (last < 1) return 0;
  if (i <= 0) return static_cast<double>(s[1]) - s[0];
  if (i >= last) return static_cast<double>(s[last]) - s[last - 1];
  return (static_cast<double>(s[i + 1]) - s[i - 1]) / 2;
}

bool MakeFrame(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v, Frame *f) {
  if (s == nullptr || N < 2 || i1 < 0 || i2 >= static_cast<int64_t>(N) || i2 <= i1) return false;
  if (!(v.dt > 0) || !(v.windowWidth > 0) || v.plotWidth <= 0 || v.plotHeight <= 0 || !(v.diapazonY > 0)) return false;
  f->i1 = i1;
  f->i2 = i2;
  f->stepPx = v.dt * v.plotWidth / v.windowWidth;
  f->sy = v.plotHeight / v.diapazonY;
  if (!(f->stepPx > 0) || !std::isfinite(f->stepPx) || !(f->sy > 0) || !std::isfinite(f->sy)) return false;
  f->A = {0.0, s[i1] * f->sy};
  f->B = {f->x(i2), s[i2] * f->sy};
  f->k1Phys = SlopeAt(s, N, i1);
  f->k2Phys = SlopeAt(s, N, i2);
  f->k1 = f->k1Phys * f->sy / f->stepPx;
  f->k2 = f->k2Phys * f->sy / f->stepPx;
  return true;
}

Result Fail(Status status, Kind kind) {
  Result r;
  r.status = status;
  r.kind = kind;
  return r;
}

// Samples lo .. hi of a run through `value`(x); false when a value is not finite.
template <class F>
bool Sample(const Frame &f, int64_t lo, int64_t hi, uint32_t colour, F value, std::vector<Piece> *out) {
  lo = std::max(lo, f.i1);
  hi = std::min(hi, f.i2);
  if (hi < lo) return true;
  Piece p;
  p.first = lo;
  p.colour = colour;
  p.values.reserve(static_cast<std::size_t>(hi - lo + 1));
  for (int64_t i = lo; i <= hi; ++i) {
    const double y = value(f.x(i));
    const float v = static_cast<float>(f.Value(y));
    if (!std::isfinite(v)) return false;
    p.values.push_back(v);
  }
  out->push_back(std::move(p));
  return true;
}

// The circle through `from` tangent there to the line of direction `d`, and tangent at `to` to
// the line of direction `e`: its centre. The arc between them is taken as a function of x, so
// both ends must lie on the same half (upper or lower) of the circle.
bool ArcCentre(Vec from, Vec d, Vec to, Vec e, Vec *centre) {
  const Vec n1{-d.y, d.x}, n2{-e.y, e.x};
  if (!Meet(from, n1, to, n2, centre)) return false;
  const double a = from.y - centre->y, b = to.y - centre->y;
  const double r = Length(from - *centre);
  // An end at the circle's left or right extreme belongs to both halves.
  return a * b >= -1e-9 * r * r;
}

// y of the arc around `c` through `end` at x: the half of the circle that holds `end`.
double ArcY(Vec c, double r2, bool lower, double x) {
  const double h = std::sqrt(std::fabs(r2 - (x - c.x) * (x - c.x)));
  return lower ? c.y - h : c.y + h;
}

// Index of the last sample at or before x (pixels), and of the first at or after it.
int64_t IndexAtOrBefore(const Frame &f, double x) { return f.i1 + static_cast<int64_t>(std::floor(x / f.stepPx + 1e-9)); }
int64_t IndexAtOrAfter(const Frame &f, double x) { return f.i1 + static_cast<int64_t>(std::ceil(x / f.stepPx - 1e-9)); }

Result Straight(const Frame &f) {
  Result r;
  r.kind = Kind::kStraight;
  const Vec A = f.A, B = f.B;
  const double k = (B.y - A.y) / (B.x - A.x);
  if (!Sample(f, f.i1, f.i2, kMagenta, [&](double x) { return A.y + k * (x - A.x); }, &r.pieces))
    return Fail(Status::kChangeWidth, r.kind);
  r.status = Status::kOk;
  return r;
}

// Both tangents are one line as the operator sees it: their slopes agree to within the rounding
// of float samples and B lies within half a pixel of A's tangent. Such a zone gets a straight
// bridge; tangents nearly parallel would otherwise ask for two arcs of unbounded radius.
bool Collinear(const Frame &f) {
  const double off = f.A.y + f.k1 * (f.B.x - f.A.x) - f.B.y;
  const double scale = std::max({1.0, std::fabs(f.k1), std::fabs(f.k2)});
  return std::fabs(f.k1 - f.k2) <= 1e-3 * scale && std::fabs(off) <= 0.5;
}

}  // namespace

double SelectSoprjagenStep(double distance, double target) {
  const double d = distance - target;
  if (d >= 20) return 0.1;
  if (d >= 5) return 0.01;
  if (d >= 1) return 0.001;
  return 0.0001;
}

Result SoprjagenArc(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v) {
  Frame f;
  if (!MakeFrame(s, N, i1, i2, v, &f)) return Fail(Status::kNothing, Kind::kOneArc);
  const Vec d1{1, f.k1}, d2{1, f.k2};
  Vec P;
  if (!Meet(f.A, d1, f.B, d2, &P)) return Fail(Status::kChangeWidth, Kind::kOneArc);
  const double dA = Length(f.A - P), dB = Length(f.B - P);
  const bool nearA = dA <= dB;
  const double D = nearA ? dA : dB;
  // The tangent point T on the farther end's tangent, walked from that end towards P until it
  // lies as far from P as the nearer end: the two tangents of the arc are then equally long.
  const Vec from = nearA ? f.B : f.A;
  const double k = nearA ? f.k2 : f.k1;
  const double towards = P.x < from.x ? -1.0 : 1.0;
  Vec T = from;
  for (int n = 0; n < 300000; ++n) {
    const double dist = Length(T - P);
    if (!(dist > D)) break;
    T.x += towards * SelectSoprjagenStep(dist, D);
    T.y = from.y + k * (T.x - from.x);
  }
  Vec O;
  const bool ok = nearA ? ArcCentre(f.A, d1, T, d2, &O) : ArcCentre(T, d1, f.B, d2, &O);
  if (!ok) return Fail(Status::kChangeWidth, Kind::kOneArc);
  const Vec end = nearA ? f.A : f.B;
  const double r2 = (end.x - O.x) * (end.x - O.x) + (end.y - O.y) * (end.y - O.y);
  const bool lower = end.y < O.y;
  Result r;
  r.kind = Kind::kOneArc;
  const auto arc = [&](double x) { return ArcY(O, r2, lower, x); };
  bool fine = true;
  if (nearA) {
    // Arc from A to T, then B's tangent from T's sample to B.
    const int64_t t = IndexAtOrBefore(f, T.x);
    fine = Sample(f, f.i1, t, kRed, arc, &r.pieces) &&
           Sample(f, t, f.i2, kMagenta, [&](double x) { return f.B.y + f.k2 * (x - f.B.x); }, &r.pieces);
    if (fine && (r.pieces.empty() || r.pieces.front().first != f.i1)) fine = false;
  } else {
    // A's tangent from A to T, then the arc from T to B.
    const int64_t t = IndexAtOrAfter(f, T.x);
    fine = Sample(f, t, f.i2, kRed, arc, &r.pieces) &&
           Sample(f, f.i1, t - 1, kMagenta, [&](double x) { return f.A.y + f.k1 * (x - f.A.x); }, &r.pieces);
    if (fine && (r.pieces.empty() || r.pieces.front().colour != kRed)) fine = false;
  }
  if (!fine) return Fail(Status::kChangeWidth, Kind::kOneArc);
  r.status = Status::kOk;
  return r;
}

Result SoprjagenTwoArcs(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v) {
  Frame f;
  if (!MakeFrame(s, N, i1, i2, v, &f)) return Fail(Status::kNothing, Kind::kTwoArcs);
  const Vec A = f.A, B = f.B, d1{1, f.k1}, d2{1, f.k2};
  const Vec M = 0.5 * (A + B);
  const double kc = (B.y - A.y) / (B.x - A.x);
  // The middle line: the chord turned by the angle whose tangent is t, more for longer zones.
  double t = std::min(static_cast<double>(i2 - i1) / 500.0, 0.12);
  if (B.y < A.y) t = -t;
  Vec dS = Unit(Vec{1 - kc * t, kc + t});
  if (dS.x < 0) dS = -1.0 * dS;
  Vec Q1, Q2;
  if (!Finite(dS) || !Meet(A, d1, M, dS, &Q1) || !Meet(B, d2, M, dS, &Q2))
    return Fail(Status::kIncreaseWidth, Kind::kTwoArcs);
  // Tangent points on the middle line as far from the tangents' crossings as the zone's ends:
  // S1 ahead of Q1, S2 behind Q2.
  const Vec S1 = Q1 + Length(Q1 - A) * dS;
  const Vec S2 = Q2 - Length(Q2 - B) * dS;
  Vec O1, O2;
  if (!(S1.x > A.x) || !(S2.x < B.x) || !ArcCentre(A, d1, S1, dS, &O1) || !ArcCentre(S2, dS, B, d2, &O2))
    return Fail(Status::kChangeWidth, Kind::kTwoArcs);
  const double r1 = (A.x - O1.x) * (A.x - O1.x) + (A.y - O1.y) * (A.y - O1.y);
  const double r2 = (B.x - O2.x) * (B.x - O2.x) + (B.y - O2.y) * (B.y - O2.y);
  const bool lower1 = A.y < O1.y, lower2 = B.y < O2.y;
  Result r;
  r.kind = Kind::kTwoArcs;
  const int64_t s1 = IndexAtOrBefore(f, std::min(S1.x, B.x));
  const int64_t s2 = IndexAtOrAfter(f, std::max(S2.x, A.x));
  bool fine = Sample(f, f.i1, s1, kRed, [&](double x) { return ArcY(O1, r1, lower1, x); }, &r.pieces) &&
              !r.pieces.empty();
  const std::size_t before = r.pieces.size();
  fine = fine && Sample(f, s2, f.i2, kRed, [&](double x) { return ArcY(O2, r2, lower2, x); }, &r.pieces) &&
         r.pieces.size() > before;
  if (fine && S1.x < S2.x) {
    const double k = (S2.y - S1.y) / (S2.x - S1.x);
    fine = Sample(f, IndexAtOrAfter(f, S1.x), IndexAtOrBefore(f, S2.x), kRed,
                  [&](double x) { return S1.y + k * (x - S1.x); }, &r.pieces);
  }
  if (!fine) return Fail(Status::kChangeWidth, Kind::kTwoArcs);
  r.status = Status::kOk;
  return r;
}

Result Join(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v) {
  Frame f;
  if (!MakeFrame(s, N, i1, i2, v, &f)) return Fail(Status::kNothing, Kind::kOneArc);
  if (!Finite(f.A) || !Finite(f.B) || !std::isfinite(f.k1) || !std::isfinite(f.k2))
    return Fail(Status::kChangeWidth, Kind::kOneArc);
  if (Collinear(f)) return Straight(f);
  Vec P;
  // Tangents meeting inside the zone take the fillet; parallel ones meet nowhere.
  if (Meet(f.A, {1, f.k1}, f.B, {1, f.k2}, &P) && P.x >= f.A.x && P.x <= f.B.x) return SoprjagenArc(s, N, i1, i2, v);
  return SoprjagenTwoArcs(s, N, i1, i2, v);
}

edit::Range WritePieces(float *s, uint32_t N, int64_t i1, int64_t i2, const Result &r) {
  if (r.status != Status::kOk || N == 0) return {};
  i1 = std::max<int64_t>(i1, 0);
  i2 = std::min<int64_t>(i2, static_cast<int64_t>(N) - 1);
  edit::Range written{i2 + 1, i1};
  for (const Piece &p : r.pieces) {
    const int64_t lo = std::max(p.first, i1);
    const int64_t hi = std::min(p.first + static_cast<int64_t>(p.values.size()) - 1, i2);
    for (int64_t i = lo; i <= hi; ++i) s[i] = p.values[static_cast<std::size_t>(i - p.first)];
    if (lo <= hi) {
      written.first = std::min(written.first, lo);
      written.end = std::max(written.end, hi + 1);
    }
  }
  if (written.Empty()) return {};
  return written;
}

}  // namespace wavsmith::joining
