/*
 * Pure arithmetic behind the signal view: the window a horizontal scroll position selects, the Y
 * range of the vertical bar, point counts and durations kept within their limits, readout
 * precision, X and Y zoom steps, the grid cell of a discrete point, and the per-column min/max
 * envelopes the graphs plot. Scroll positions map to window centres and back, and the zoom
 * functions build on CentreWindow and WindowFromScroll. Envelopes cut the samples into columns
 * with graphplain::ColumnBounds and either scan the samples or read block summaries. A column
 * without samples is marked by NaN so it plots as a gap.
 */
#include "state/view_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "uikit/plain_graph_decimate.h"

namespace wavsmith::view {

namespace {

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// trunc() of a double into int64 without undefined behaviour for huge or NaN values.
int64_t Trunc(double v) {
  // NaN fails v == v and gives 0. Values past ±9e18 saturate there, inside the int64 range.
  if (!(v == v)) return 0;
  if (v >= 9.0e18) return INT64_C(9000000000000000000);
  if (v <= -9.0e18) return -INT64_C(9000000000000000000);
  return static_cast<int64_t>(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

HWindow WindowFromScroll(int64_t H, int32_t scrollHMax, double T, double dt, uint32_t N, int32_t visible,
                         double width) {
  HWindow w;
  // A scroll range of zero or less, or a non-positive or NaN period or duration, gives the default
  // HWindow.
  if (scrollHMax <= 0 || !(dt > 0) || !(T > 0)) return w;
  H = Clamp64(H, 0, scrollHMax);
  const double perUnit = T / scrollHMax;   // seconds per scroll unit
  const int32_t half = visible / 2;
  const int64_t lastStart = static_cast<int64_t>(N) - visible;
  // The scroll position names the window's centre, so half the visible samples are taken off.
  // Example: T = 1000 s, dt = 1 s, scrollHMax = 1000, N = 1000, visible = 100. H = 500 gives start
  // 450. H = 990 gives 940, past the last start 900, so the start becomes 900 and H moves back to
  // the centre's unit, 950.
  int64_t ws = Trunc(perUnit * static_cast<double>(H) / dt - half);
  if (ws < 0) {
    ws = 0;
    // A window before the signal start puts the bar back at 0.
    H = 0;
  } else if (ws > lastStart) {
    ws = lastStart < 0 ? 0 : lastStart;
    H = Clamp64(Trunc(static_cast<double>(ws + half) * dt / perUnit), 0, scrollHMax);
  }
  w.winStart = static_cast<int32_t>(ws);
  w.H = static_cast<int32_t>(H);
  w.windowStart = static_cast<double>(ws) * dt;
  w.windowEnd = w.windowStart + width;
  // A window reaching past T is pulled back to end at T, starting no earlier than 0. winStart and
  // H keep their sample-based values.
  if (w.windowEnd > T) {
    w.windowEnd = T;
    w.windowStart = T - width;
    if (w.windowStart < 0) w.windowStart = 0;
  }
  return w;
}

int32_t HalfWindowStep(int32_t hPosPrev, int32_t visible, int dir, int32_t scrollHMax) {
  // Example: hPosPrev 100, visible 51, dir -1 gives 74.5, truncated to 74, then clamped to 0 ..
  // scrollHMax, where a negative maximum counts as 0.
  const double h = static_cast<double>(hPosPrev) + dir * (static_cast<double>(visible) / 2);
  return static_cast<int32_t>(Clamp64(Trunc(h), 0, std::max<int32_t>(scrollHMax, 0)));
}

std::optional<int32_t> TrackClickPosition(int x, int barWidth, int32_t scrollHMax) {
  const int64_t track = static_cast<int64_t>(barWidth) - 33;
  // The usable track is the bar width less 33 pixels, and clicks within 15 pixels of either end
  // return nothing. Example: barWidth 233 leaves a track of 200, and x = 116 gives (116 - 16) *
  // scrollHMax / 200, half the range.
  if (track <= 0 || x <= 15 || x >= barWidth - 15) return std::nullopt;
  // 64-bit: pixel offsets times a maximum of 5,000,009 overflow 32 bits.
  const int64_t h = (static_cast<int64_t>(x) - 16) * scrollHMax / track;
  return static_cast<int32_t>(Clamp64(h, 0, std::max<int32_t>(scrollHMax, 0)));
}

int32_t OverviewClickPosition(int x, int plotWidth, int32_t scrollHMax) {
  if (plotWidth <= 0) return 0;
  // x as a fraction of the plot width scales the scroll range. A click left of the plot clamps to
  // 0, and one past its right edge clamps to scrollHMax.
  const int64_t h = static_cast<int64_t>(x) * scrollHMax / plotWidth;
  return static_cast<int32_t>(Clamp64(h, 0, std::max<int32_t>(scrollHMax, 0)));
}

int OverviewFrameWidening(double T, double width) {
  if (!(width > 0)) return 0;
  // The ratio of duration to window width picks the widening, tested from the largest threshold
  // down: 800 gives 5, 2000 gives 4, 5000 gives 8, and 500 or less gives 0. A non-positive or NaN
  // width gives 0.
  const double r = T / width;
  if (r > 3000) return 8;
  if (r > 1000) return 4;
  if (r > 500) return 5;
  return 0;
}

int MarkerFrameWidening(double T, double width) {
  if (!(width > 0)) return 0;
  return T / width > 3000 ? 8 : 0;
}

// ---------------------------------------------------------------------------------------------

YRange YRangeFromScroll(int64_t V, int32_t scrollVMax, double razmax, double diapazonY) {
  YRange r;
  const double top = razmax / 2;
  // Without a scroll range the Y range hangs from the top of the swing, and V keeps its default.
  if (scrollVMax <= 0) {
    r.maxY = top;
    r.minY = top - diapazonY;
    return r;
  }
  V = Clamp64(V, 0, scrollVMax);
  r.V = static_cast<int32_t>(V);
  // V runs over the whole swing: 0 puts the lower edge at the top of the swing (clamped below),
  // scrollVMax at its bottom.
  r.minY = top - static_cast<double>(V) / scrollVMax * razmax;
  r.maxY = r.minY + diapazonY;
  if (r.maxY > top) {
    r.maxY = top;
    r.minY = top - diapazonY;
  }
  // Checked after the top clamp, so a span wider than the swing ends up aligned to its bottom.
  if (r.minY < -top) {
    r.minY = -top;
    r.maxY = -top + diapazonY;
  }
  return r;
}

int32_t ScrollFromMinY(double minY, int32_t scrollVMax, double razmax) {
  if (!(razmax > 0) || scrollVMax <= 0) return 0;
  // Inverse of YRangeFromScroll's lower edge: with razmax 2 and scrollVMax 100, minY 0 gives 50,
  // and a minY below -razmax/2 clamps to scrollVMax.
  const int64_t v = Trunc((razmax / 2 - minY) / razmax * scrollVMax);
  return static_cast<int32_t>(Clamp64(v, 0, scrollVMax));
}

// ---------------------------------------------------------------------------------------------

uint64_t SamplesInDuration(double T, double dt) {
  if (!(T > 0) || !(dt > 0)) return 0;
  const double q = T / dt;
  // Quotients of 1e18 or more, and a NaN quotient, give 1e18, which the later bounding brings
  // down.
  if (!(q < 1e18)) return UINT64_C(1000000000000000000);
  // 800 ns / 0.8 ns gives 999.9999999999999 in binary floating point: a quotient within a few
  // units of rounding of a whole number is that number.
  const double nearest = std::nearbyint(q);
  // The tolerance is relative, one part in 1e9 of the whole number. Otherwise the quotient is
  // truncated, so 2.5 samples give 2.
  if (std::fabs(q - nearest) <= 1e-9 * std::max(1.0, nearest)) return static_cast<uint64_t>(nearest);
  return static_cast<uint64_t>(q);
}

uint64_t RoundTo16(uint64_t n) {
  const uint64_t r = n % 16;
  // Rounds to the nearest multiple of 16, with a remainder of 8 going upward: 23 gives 16 and 24
  // gives 32.
  return r >= 8 ? n - r + 16 : n - r;
}

uint32_t BoundPointCount(uint64_t n, bool multipleOf16) {
  n = std::min<uint64_t>(n, kMaxPoints);
  if (multipleOf16) {
    n = RoundTo16(n);
    // Rounding up can pass kMaxPoints; one step of 16 back keeps a multiple of 16 within it.
    if (n > kMaxPoints) n -= 16;
  }
  return static_cast<uint32_t>(n);
}

namespace {

// 1 digit below 1 us, 4 below 1 ms, 7 from there up.
int DurationPrecision(double T) { return T < 1e-6 ? 1 : (T < 1e-3 ? 4 : 7); }

}  // namespace

Length LengthFromDuration(double T, double dt, bool multipleOf16) {
  Length l;
  const uint64_t raw = SamplesInDuration(T, dt);
  // The count is first held between kMinDurationPeriods and kMaxPoints. Rounding to 16 afterwards
  // can move N without marking the length adjusted or changing T.
  const uint64_t bounded = std::clamp<uint64_t>(raw, kMinDurationPeriods, kMaxPoints);
  l.N = BoundPointCount(bounded, multipleOf16);
  if (bounded != raw) {
    // The duration lies outside the limits: it follows the bounded point count.
    l.adjusted = true;
    // T becomes N * dt, so a duration below the minimum grows to the duration of the minimum
    // count.
    l.T = l.N * dt;
    l.durationPrecision = DurationPrecision(l.T);
  } else {
    l.T = T;
  }
  return l;
}

Length LengthFromPoints(double n, double dt, bool multipleOf16) {
  Length l;
  uint64_t raw = 0;
  // Counts of 1e18 or more saturate there. Zero, negative and NaN counts give 0, and fractions are
  // truncated.
  if (n >= 1e18)
    raw = UINT64_C(1000000000000000000);
  else if (n > 0)
    raw = static_cast<uint64_t>(n);
  l.N = BoundPointCount(raw, multipleOf16);
  // Adjusted when bounding or rounding moved the count or n had a fraction: 100.5 without rounding
  // to 16 gives N = 100, adjusted.
  l.adjusted = l.N != raw || static_cast<double>(raw) != n;
  l.T = l.N * dt;
  l.durationPrecision = DurationPrecision(l.T);
  return l;
}

Length LengthFromTypedPoints(double n, double dt, bool multipleOf16) {
  // A count below the minimum is raised to kMinDurationPeriods first and reported as adjusted. So
  // is NaN, which fails the comparison.
  const double bounded = n >= kMinDurationPeriods ? n : static_cast<double>(kMinDurationPeriods);
  Length l = LengthFromPoints(bounded, dt, multipleOf16);
  l.adjusted = l.adjusted || bounded != n;
  return l;
}

double MinDuration(double dt) { return kMinDurationPeriods * dt; }
double MaxDuration(double dt) { return kMaxPoints * dt; }

double DurationWithinLimits(double T, double dt) {
  // NaN gives the minimum duration, since std::clamp cannot order NaN.
  if (!(T == T)) return MinDuration(dt);
  return std::clamp(T, MinDuration(dt), MaxDuration(dt));
}

int EngineeringPrecision(double v, int significant) {
  const double a = std::fabs(v);
  // Zero, infinities and NaN fall back to significant - 1 digits.
  if (!(a > 0) || !std::isfinite(a)) return std::max(0, significant - 1);
  // The decimal exponent of the value rounded to the digits shown: 999.96e-6 shown to 4 digits
  // is 1.000e-3, whose mantissa has one digit before the point.
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", std::max(0, significant - 1), a);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // Rounds the exponent down to a multiple of 3. Example: 0.05 to 3 digits prints 5.00e-02,
  // exponent -2, group -3, so 50.0e-3 keeps 1 digit. 999.96e-6 to 4 digits prints 1.000e-03 and
  // keeps 3.
  const int group = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3) * 3;
  return std::max(0, significant - 1 - (exponent - group));
}

// ---------------------------------------------------------------------------------------------

XZoom CentreWindow(double t, double width, double T, double dt, uint32_t N, int32_t scrollHMax) {
  XZoom z;
  // The width becomes a whole number of samples, at least 1 and at most N, and width is recomputed
  // from it.
  z.visible = static_cast<int32_t>(std::clamp<int64_t>(std::llround(width / dt), 1, std::max<uint32_t>(N, 1)));
  z.width = z.visible * dt;
  int64_t H = 0;
  // t as a fraction of T gives the scroll position whose window is centred there; a non-positive T
  // leaves 0.
  if (T > 0) H = Clamp64(Trunc(t * scrollHMax / T), 0, std::max<int32_t>(scrollHMax, 0));
  z.window = WindowFromScroll(H, scrollHMax, T, dt, N, z.visible, z.width);
  // When WindowFromScroll pulled the window back to end at T, winStart is taken again from the
  // moved start so that the two agree.
  if (z.window.windowStart != static_cast<double>(z.window.winStart) * dt)
    z.window.winStart = static_cast<int32_t>(Clamp64(Trunc(z.window.windowStart / dt), 0, N));
  return z;
}

XZoom ZoomInX(double t, double width, double T, double dt, uint32_t N, int32_t scrollHMax) {
  // Halves the width, but never to fewer than kMinVisible - 1 samples. That floor leaves fewer
  // than kMinVisible visible and so reports the limit.
  const double w = kMinVisible * dt > width / 2 ? (kMinVisible - 1) * dt : width / 2;
  XZoom z = CentreWindow(t, w, T, dt, N, scrollHMax);
  z.limit = z.visible < kMinVisible;
  return z;
}

XZoom ZoomOutX(double t, double width, double T, double dt, uint32_t N, int32_t scrollHMax) {
  XZoom z = CentreWindow(t, std::min(T, 2 * width), T, dt, N, scrollHMax);
  // Once the window covers the whole signal, the full duration is shown from the start with the
  // bar at 0, and the limit is reported.
  if (static_cast<int64_t>(z.visible) >= static_cast<int64_t>(N)) {
    z.limit = true;
    z.width = T;
    z.visible = static_cast<int32_t>(N);
    z.window = HWindow{0, 0, 0.0, T};
  }
  return z;
}

namespace {

// A span centred on yc, moved inside the swing -razmax/2 .. +razmax/2, with its scroll position.
YRange SpanAround(double yc, double span, double razmax, int32_t scrollVMax) {
  const double top = razmax / 2;
  YRange r;
  // Example: razmax 2, yc 0.9, span 0.5. The top 1.15 is capped at 1, giving 0.5 .. 1.
  r.maxY = std::min(yc + span / 2, top);
  r.minY = r.maxY - span;
  if (r.minY < -top) {
    r.minY = -top;
    r.maxY = -top + span;
  }
  r.V = ScrollFromMinY(r.minY, scrollVMax, razmax);
  return r;
}

}  // namespace

YZoom ZoomInY(double yc, double diapazonY, double minY, double maxY, double razmax, int32_t scrollVMax) {
  YZoom z;
  z.diapazonY = diapazonY;
  z.range.minY = minY;
  z.range.maxY = maxY;
  z.range.V = ScrollFromMinY(minY, scrollVMax, razmax);
  // At the smallest half-span the current range comes back unchanged with the limit set, its V
  // recomputed from minY.
  if (diapazonY / 2 <= kMinHalfSpan) {
    z.limit = true;
    return z;
  }
  z.diapazonY = diapazonY / 2;
  z.range = SpanAround(yc, z.diapazonY, razmax, scrollVMax);
  return z;
}

YZoom ZoomOutY(double yc, double diapazonY, double razmax, int32_t scrollVMax) {
  YZoom z;
  const double top = razmax / 2;
  // Doubles the span. When the doubled span reaches the swing, or the span already fills it, the
  // whole swing is shown with the bar at its end and the limit set.
  z.diapazonY = razmax > diapazonY ? 2 * diapazonY : razmax;
  if (z.diapazonY < razmax) {
    z.range = SpanAround(yc, z.diapazonY, razmax, scrollVMax);
  } else {
    z.diapazonY = razmax;
    z.range.minY = -top;
    z.range.maxY = top;
    z.range.V = scrollVMax;
    z.limit = true;
  }
  return z;
}

// ---------------------------------------------------------------------------------------------

std::optional<GridCell> DiscreteCell(int64_t k, double dt, double width, double v, double minY, double rowVolts) {
  if (!(width > 0) || !(rowVolts > 0) || !(v == v)) return std::nullopt;
  // The column is the sample's time k * dt as a fraction of the window width, times 750. The row
  // counts rows of rowVolts above minY, offset by one. Cells outside the grid, NaN values, and a
  // non-positive width or row size give nothing.
  const double c = 750.0 * dt * static_cast<double>(k) / width;
  const double r = (v - minY) / rowVolts + 1.0;
  if (!(c >= 0 && c < kGridColumns) || !(r >= 0 && r < kGridRows)) return std::nullopt;
  return GridCell{static_cast<int>(c), static_cast<int>(r)};
}

// ---------------------------------------------------------------------------------------------

EnvelopeLayout EnvelopeGeometry(double xmin, double xmax, int columns) {
  EnvelopeLayout e;
  if (columns <= 0) return e;
  // Two sample positions per column, a quarter and three quarters in: xmin 0, xmax 100 and 50
  // columns give x0 = 0.5 and dx = 1.
  const double w = (xmax - xmin) / columns;
  e.x0 = xmin + w / 4;
  e.dx = w / 2;
  return e;
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::size_t> Bounds(double x0, double dx, std::size_t n, double xmin, double xmax, int columns) {
  std::vector<std::size_t> b(static_cast<std::size_t>(std::max(columns, 0)) + 1, 0);
  // Without columns, or with a non-positive step, every bound stays 0, so every column is empty.
  if (columns > 0 && dx > 0) graphplain::ColumnBounds(x0, dx, n, xmin, xmax, columns, b.data());
  return b;
}

template <class Fill>
void EachColumn(const std::vector<std::size_t> &b, int columns, float *env, Fill fill) {
  for (int c = 0; c < columns; ++c) {
    const std::size_t first = b[static_cast<std::size_t>(c)], last = b[static_cast<std::size_t>(c) + 1];
    float lo = kNaN, hi = kNaN;
    // An empty column keeps NaN at both ends, which the graphs draw as a gap.
    if (last > first) fill(first, last, &lo, &hi);
    env[2 * c] = lo;
    env[2 * c + 1] = hi;
  }
}

void ScanFloat(const float *p, std::size_t count, float *lo, float *hi) {
  graphplain::Reduced<float> acc = graphplain::MinMaxOp<float>::Identity();
  graphplain::ScanMinMax(p, count, acc);
  // Writes only when the scan produced an ordered pair; otherwise the column keeps its NaNs.
  if (acc.lo <= acc.hi) {
    *lo = acc.lo;
    *hi = acc.hi;
  }
}

}  // namespace

void Envelope(const float *src, std::size_t n, double x0, double dx, double xmin, double xmax, int columns,
              float *env) {
  const std::vector<std::size_t> b = Bounds(x0, dx, n, xmin, xmax, columns);
  EachColumn(b, columns, env, [&](std::size_t first, std::size_t last, float *lo, float *hi) {
    ScanFloat(src + first, last - first, lo, hi);
  });
}

void Envelope(const uint16_t *src, std::size_t n, double x0, double dx, double xmin, double xmax, int columns,
              float *env) {
  const std::vector<std::size_t> b = Bounds(x0, dx, n, xmin, xmax, columns);
  EachColumn(b, columns, env, [&](std::size_t first, std::size_t last, float *lo, float *hi) {
    graphplain::Reduced<uint16_t> acc = graphplain::AndOrOp::Identity();
    graphplain::ScanAndOr(src + first, last - first, acc);
    // Bit 0 of the AND is 1 when every flag is set; of the OR when any is.
    *lo = static_cast<float>(acc.lo & 1u);
    *hi = static_cast<float>(acc.hi & 1u);
  });
}

void CopyWithEnvelope(const float *src, std::size_t n, float *dst, double x0, double dx, double xmin, double xmax,
                      int columns, float *env) {
  const std::vector<std::size_t> b = Bounds(x0, dx, n, xmin, xmax, columns);
  // head and tail are the samples before the first column and after the last one. With no columns
  // the whole array is the head, so all of src is still copied.
  const std::size_t head = columns > 0 ? b[0] : n;
  const std::size_t tail = columns > 0 ? b[static_cast<std::size_t>(columns)] : n;
  if (head > 0) std::memcpy(dst, src, head * sizeof(float));
  // Column by column: the block just copied is still in the cache when it is scanned.
  EachColumn(b, columns, env, [&](std::size_t first, std::size_t last, float *lo, float *hi) {
    std::memcpy(dst + first, src + first, (last - first) * sizeof(float));
    ScanFloat(dst + first, last - first, lo, hi);
  });
  if (tail < n) std::memcpy(dst + tail, src + tail, (n - tail) * sizeof(float));
}

void Envelope(const graphplain::BlockSummary<float> &summary, const float *data, std::size_t first, std::size_t n,
              double x0, double dx, double xmin, double xmax, int columns, float *env) {
  if (columns <= 0) return;
  // The bounds are offset by first so they index data directly. The summary then reduces each
  // column from its blocks instead of reading every sample.
  const std::vector<std::size_t> b = EnvelopeBounds(first, n, x0, dx, xmin, xmax, columns);
  std::vector<graphplain::Reduced<float>> r(static_cast<std::size_t>(columns));
  summary.Columns(data, b.data(), columns, r.data());
  EnvelopeFromColumns(b.data(), r.data(), columns, env);
}

std::vector<std::size_t> EnvelopeBounds(std::size_t first, std::size_t n, double x0, double dx, double xmin,
                                        double xmax, int columns) {
  std::vector<std::size_t> b = Bounds(x0, dx, n, xmin, xmax, columns);
  for (std::size_t &i : b) i += first;
  return b;
}

const std::vector<std::size_t> &EnvelopeBoundsMemo::Get(std::size_t first, std::size_t n, double x0, double dx,
                                                         double xmin, double xmax, int columns) {
  // The bounds are reused while every argument matches the last call. The returned reference stays
  // valid until a call with other arguments.
  const Key key(first, n, x0, dx, xmin, xmax, columns);
  if (valid_ && key == key_) return bounds_;
  valid_ = false;   // stays so when the storage cannot be had
  bounds_ = EnvelopeBounds(first, n, x0, dx, xmin, xmax, columns);
  key_ = key;
  valid_ = true;
  return bounds_;
}

void EnvelopeFromColumns(const std::size_t *bounds, const graphplain::Reduced<float> *r, int columns, float *env) {
  for (int c = 0; c < columns; ++c) {
    const graphplain::Reduced<float> &v = r[c];
    // A column counts only when it has samples and an ordered reduction; otherwise it gets NaN.
    const bool some = bounds[c + 1] > bounds[c] && v.lo <= v.hi;
    env[2 * c] = some ? v.lo : kNaN;
    env[2 * c + 1] = some ? v.hi : kNaN;
  }
}

void Envelope(const graphplain::BlockSummary<int16_t> &summary, const int16_t *flags, std::size_t first,
              std::size_t n, double x0, double dx, double xmin, double xmax, int columns, float *env) {
  const std::vector<std::size_t> b = Bounds(x0, dx, n, xmin, xmax, columns);
  EachColumn(b, columns, env, [&](std::size_t a, std::size_t e, float *lo, float *hi) {
    // The bounds are relative to the window and offset by first at the query. An end reads 1 when
    // the column's minimum or maximum flag is positive.
    const graphplain::Reduced<int16_t> r = summary.Range(flags, first + a, first + e);
    *lo = r.lo > 0 ? 1.0f : 0.0f;
    *hi = r.hi > 0 ? 1.0f : 0.0f;
  });
}

void DigitalEnvelope(const graphplain::BlockSummary<int16_t> &summary, const int16_t *flags, std::size_t first,
                     std::size_t n, int columns, uint16_t *out) {
  if (columns <= 0) return;
  // The partition a digital graph makes of n samples spread over its width.
  std::vector<std::size_t> b(static_cast<std::size_t>(columns) + 1, 0);
  // The n samples sit one unit apart over 0 .. n - 1, so the columns split them evenly.
  const double span = n > 1 ? static_cast<double>(n - 1) : 1.0;
  graphplain::ColumnBounds(0.0, 1.0, n, 0.0, span, columns, b.data());
  // prev starts at 0, so empty columns before the first sample read 0, and each later empty column
  // repeats the high level of the column before it.
  uint16_t prev = 0;
  for (int c = 0; c < columns; ++c) {
    const std::size_t ci = static_cast<std::size_t>(c);
    const graphplain::Reduced<int16_t> r = summary.Range(flags, first + b[ci], first + b[ci + 1]);
    // A column without samples of its own (never with more samples than columns) repeats the
    // level before it.
    const uint16_t lo = r.lo <= r.hi ? (r.lo > 0 ? 1 : 0) : prev;
    const uint16_t hi = r.lo <= r.hi ? (r.hi > 0 ? 1 : 0) : prev;
    out[2 * ci] = lo;
    out[2 * ci + 1] = hi;
    prev = hi;
  }
}

}  // namespace wavsmith::view
