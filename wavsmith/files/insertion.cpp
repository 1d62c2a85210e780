#include "files/insertion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wavsmith::files {
namespace {

// Whole part of a length in segments, as the controls hand it (truncation toward
// zero). Lengths beyond any signal are held at 10^7 segments so that sample counts
// stay far from overflow; they fill the signal to its end all the same.
int64_t WholePart(double kol) {
  if (!(kol > 0.0)) return 0;
  if (kol > 1.0e7) return 10000000;
  return int64_t(kol);
}

// A quotient of two times that should be a whole number often is not, by an ulp or
// two (1200 x dt / (100 x dt) gives 12.000000000000002): noise of 1e-9 relative
// counts as the whole number.
double Denoised(double r) {
  const double nearest = std::round(r);
  return std::fabs(r - nearest) <= 1e-9 * std::max(1.0, std::fabs(r)) ? nearest : r;
}

bool HasSegment(const InsertionGeometry &g) { return g.Nseg > 0 && g.seg > 0.0 && g.dt > 0.0; }

// Component samples one insertion asks for: W whole segments, then the first
// ceil((K - W) x Nseg) samples when the fraction exceeds dt.
uint64_t FractionSamples(const InsertionGeometry &g, double kol) {
  const double frac = kol - double(WholePart(kol));
  if (!(frac > g.dt)) return 0;
  const double n = std::ceil(frac * double(g.Nseg));
  return std::min<uint64_t>(g.Nseg, uint64_t(n));
}

// Writes `count` samples of the row, segment after segment (samples 0 .. Nseg - 1,
// then from 0 again), at `dst`, narrowed to single precision as they go: no copy of
// the row is made.
void CopyComponent(float *__restrict dst, const double *__restrict row, uint32_t nseg, uint64_t count) {
  while (count > 0) {
    const std::size_t k = std::size_t(std::min<uint64_t>(count, nseg));
    for (std::size_t j = 0; j < k; ++j) dst[j] = float(row[j]);
    dst += k;
    count -= k;
  }
}

// When the point an insertion or write-over reached lies at or past the end of the
// signal, it goes to the last position and the fill position to N; returns whether so.
bool PastEnd(const InsertionGeometry &g, double kol, uint64_t p, InsertOutcome &o) {
  if (p < g.N) return false;
  o.point = LastPositionIndex(g, kol);
  o.buttonsSet = true;
  o.buttons = {true, true, false, false};
  o.fill = g.N;
  return true;
}

InsertOutcome Refusal(InsertStatus s, uint32_t fill, uint32_t point, double dt) {
  InsertOutcome o;
  o.status = s;
  o.fill = fill;
  o.point = point;
  o.pointTime = double(point) * dt;
  return o;
}

InsertStatus CheckComponent(const InsertionGeometry &g, const double *row, int markedCount) {
  if (markedCount > 1) return InsertStatus::SeveralComponents;
  if (markedCount < 1 || !row) return InsertStatus::NoComponent;
  if (!HasSegment(g)) return InsertStatus::NoSegment;
  return InsertStatus::Done;
}

}  // namespace

int64_t SegmentsInSignal(const InsertionGeometry &g) {
  if (!HasSegment(g) || !(g.T > 0.0)) return 0;
  return int64_t(std::ceil(Denoised(g.T / g.seg)));
}

uint32_t LastPositionIndex(const InsertionGeometry &g, double kol) {
  const int64_t blocks = SegmentsInSignal(g) - WholePart(kol);
  if (blocks <= 0) return 0;
  const int64_t l = blocks * int64_t(g.Nseg);
  return uint32_t(std::min<int64_t>(l, g.N));
}

double LastPositionTime(const InsertionGeometry &g, double kol) {
  const int64_t blocks = SegmentsInSignal(g) - WholePart(kol);
  return blocks <= 0 ? 0.0 : double(blocks) * g.seg;
}

InsertOutcome InsertIntoSignal(float *signal, const InsertionGeometry &g, uint32_t fill, uint32_t point, double kol,
                               const double *row, int markedCount) {
  if (InsertStatus s = CheckComponent(g, row, markedCount); s != InsertStatus::Done)
    return Refusal(s, fill, point, g.dt);
  const uint64_t N = g.N;
  const uint64_t F = std::min<uint64_t>(fill, N);
  const uint64_t P = point;
  const uint64_t whole = uint64_t(WholePart(kol)) * g.Nseg;
  InsertOutcome o;
  uint64_t newPoint = 0;

  if (P == F) {
    // Append: whole segments, then, for a fraction, up to one more whole segment.
    const uint64_t room = N - F;
    const uint64_t a1 = std::min(whole, room);
    const uint64_t a2 = FractionSamples(g, kol) > 0 ? std::min<uint64_t>(g.Nseg, room - a1) : 0;
    CopyComponent(signal + F, row, g.Nseg, a1);
    CopyComponent(signal + F + a1, row, g.Nseg, a2);
    o.componentWritten = uint32_t(a1 + a2);
    o.fill = uint32_t(F + a1 + a2);
    newPoint = o.fill;
  } else {
    // Insert: the samples P .. F-1 move back by the component's length, in place (a
    // backward move, so nothing is read after it was overwritten); the move and the
    // component both stop at the end of the signal.
    const uint64_t c = whole + FractionSamples(g, kol);
    const uint64_t written = P < N ? std::min(c, N - P) : 0;
    const uint64_t tail = P < F ? F - P : 0;
    if (tail > 0 && P + c < N) {
      const uint64_t moved = std::min(tail, N - (P + c));
      std::memmove(signal + P + c, signal + P, std::size_t(moved) * sizeof(float));
    }
    if (written > 0) CopyComponent(signal + P, row, g.Nseg, written);
    o.componentWritten = uint32_t(written);
    // The filled part now ends after the moved tail, or after the component when it
    // was placed beyond the filled part.
    o.fill = written > 0 ? uint32_t(std::min(N, std::max(F, P) + written)) : uint32_t(F);
    newPoint = P + written;
  }

  if (!PastEnd(g, kol, newPoint, o)) {
    o.point = uint32_t(newPoint);
    o.buttonsSet = true;
    o.buttons = o.point == 0 ? NavButtons{false, false, true, true} : NavButtons{true, true, true, true};
  }
  o.pointTime = double(o.point) * g.dt;
  return o;
}

InsertOutcome WriteOverSignal(float *signal, const InsertionGeometry &g, uint32_t fill, uint32_t point, double kol,
                              const double *row, int markedCount, int zonaEditMode) {
  if (InsertStatus s = CheckComponent(g, row, markedCount); s != InsertStatus::Done)
    return Refusal(s, fill, point, g.dt);
  const uint64_t N = g.N;
  const uint64_t P = point;
  const uint64_t c = uint64_t(WholePart(kol)) * g.Nseg + (zonaEditMode == 0 ? FractionSamples(g, kol) : 0);
  const uint64_t written = P < N ? std::min(c, N - P) : 0;
  if (written > 0) CopyComponent(signal + P, row, g.Nseg, written);
  InsertOutcome o;
  o.componentWritten = uint32_t(written);
  o.fill = uint32_t(std::min<uint64_t>(fill, N));
  if (!PastEnd(g, kol, P + c, o)) o.point = uint32_t(P + c);
  o.pointTime = double(o.point) * g.dt;
  return o;
}

InsertMessage InsertionMessage(InsertStatus status, bool writeOver, int langFlag) {
  InsertMessage m;
  m.title = langFlag ? "Signal editor" : "Редактор сигналов";
  switch (status) {
    case InsertStatus::Done: return {};
    case InsertStatus::SeveralComponents:
      if (writeOver)
        m.text = langFlag ? "To update the signal editing area, select only one signal."
                          : "Для обновления редактируемой зоны сигнала выберите только один сигнал.";
      else
        m.text = langFlag ? "For one time only one component can be inserted into a common signal. Choose only one "
                            "signal on the \"List of components.\""
                          : "За один раз вставить в общий сигнал можно только одну компоненту. Выберите только один "
                            "сигнал на панели \"Список компонент\".";
      break;
    case InsertStatus::NoComponent:
      m.text = langFlag ? "No component is marked. Mark one component on the \"List of components\" panel."
                        : "Не отмечена ни одна компонента. Отметьте одну компоненту на панели \"Список компонент\".";
      break;
    case InsertStatus::NoSegment:
      m.text = langFlag ? "The segment holds no samples: nothing to insert."
                        : "В сегменте нет отсчётов: вставлять нечего.";
      break;
  }
  return m;
}

uint32_t PointFromTime(double t, double dt) {
  if (!(dt > 0.0)) return 0;
  const double p = t / dt;
  if (!(p > 0.0)) return 0;
  if (p >= 4294967295.0) return 4294967295u;
  return uint32_t(p);
}

namespace {
uint32_t RoundedPoint(double t, double dt) {
  if (!(dt > 0.0)) return 0;
  const double p = std::round(t / dt);
  if (!(p > 0.0)) return 0;
  if (p >= 4294967295.0) return 4294967295u;
  return uint32_t(p);
}
}  // namespace

NavResult NavigateStart() { return {0.0, 0, {false, false, true, true}}; }

NavResult NavigateStop(const InsertionGeometry &g, double kol) {
  NavResult r;
  r.time = LastPositionTime(g, kol);
  r.point = RoundedPoint(r.time, g.dt);
  r.buttons = {true, true, false, false};
  return r;
}

NavResult NavigateStep(const InsertionGeometry &g, double kol, double time, uint32_t point, bool forward) {
  NavResult r;
  r.buttons = {true, true, true, true};
  double t = time;
  if (!forward) {
    if (point == 0) {
      t = 0.0;
      r.buttons = {false, false, true, true};
    } else {
      t = std::max(0.0, t - g.seg);
    }
  } else {
    if (point >= LastPositionIndex(g, kol)) {
      t = LastPositionTime(g, kol);
      r.buttons = {true, true, false, false};
    } else {
      t = t + g.seg;
    }
  }
  r.time = t;
  r.point = RoundedPoint(t, g.dt);
  return r;
}

double KolMaximum(const InsertionGeometry &g) { return g.seg > 0.0 ? g.T / g.seg : 0.0; }

KolResult CommitKol(const InsertionGeometry &g, double v, double kolLast, uint32_t point) {
  KolResult r;
  const double maximum = KolMaximum(g);
  if (v < kolLast)
    r.kol = std::ceil(v);
  else
    r.kol = v == maximum ? v : double(WholePart(v));
  const uint32_t last = LastPositionIndex(g, v);
  uint32_t p = point;
  if (last <= p) {
    p = last;
    r.nav.buttons = {true, true, false, false};
  } else if (p == 0) {
    // The block covers the whole signal.
    const bool covers = !(g.T > 0.0) || Denoised(g.seg * v / g.T) >= 1.0;
    r.nav.buttons = covers ? NavButtons{false, false, false, false} : NavButtons{false, false, true, true};
  } else {
    r.nav.buttons = {true, true, true, true};
  }
  r.nav.point = p;
  r.nav.time = double(p) * g.dt;
  return r;
}

bool KolAtMaximum(const InsertionGeometry &g, double value, double kolLast, double &newKol) {
  const double maximum = KolMaximum(g);
  if (value == double(WholePart(kolLast)) && value == double(WholePart(maximum))) {
    newKol = maximum;
    return true;
  }
  return false;
}

ZoneFrame InsertionZoneFrame(double time, double kol, double seg, double dt) {
  ZoneFrame z;
  z.left = time;
  z.right = time + seg * kol;
  if (!(dt > 0.0)) return z;
  const double n = Denoised(seg * kol / dt);
  const std::size_t m = n >= 512.0 ? 512 : n >= 1.0 ? std::size_t(n) : 0;
  z.edgeX.resize(m);
  z.edgeY.resize(m);
  for (std::size_t i = 0; i < m; ++i) {
    z.edgeX[i] = time + double(i) * seg * kol / double(m);
    z.edgeY[i] = double(i) / double(m) - 0.5;
  }
  return z;
}

}  // namespace wavsmith::files
