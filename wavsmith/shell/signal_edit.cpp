#include "shell/signal_edit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wavsmith::edit {

namespace {

// Quotients beyond this are no sample index of any signal; they are kept finite so that the
// conversions below stay defined.
constexpr double kIndexLimit = 1e15;

double Quotient(double t, double dt) {
  if (!(dt > 0)) return 0;
  const double q = t / dt;
  if (std::isnan(q)) return 0;
  return std::clamp(q, -kIndexLimit, kIndexLimit);
}

// The whole number q stands for, when it lies within rounding noise of one.
std::optional<double> WholeNumber(double q) {
  const double nearest = std::nearbyint(q);
  if (std::fabs(q - nearest) <= 1e-9 * std::max(1.0, std::fabs(nearest))) return nearest;
  return std::nullopt;
}

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

// The visible window's samples as far as the signal reaches: lo .. hi.
void WindowBounds(const GraphMap &m, int64_t *lo, int64_t *hi) {
  *lo = ClampIndex(m.winStart, m.N);
  *hi = ClampIndex(static_cast<int64_t>(m.winStart) + std::max<int64_t>(m.visible, 0), m.N);
}

int64_t InWindow(const GraphMap &m, int64_t i) {
  int64_t lo = 0, hi = 0;
  WindowBounds(m, &lo, &hi);
  return Clamp64(i, lo, hi);
}

double PixelTime(const GraphMap &m) { return m.plotWidth > 0 ? m.windowWidth / m.plotWidth : 0.0; }

double ClampX(const GraphMap &m, double x) { return std::clamp(x, 0.0, static_cast<double>(std::max(m.plotWidth, 0))); }

// s[to, to + count) := s[from, from + count) as one memmove would, stretch by stretch of the
// destination: front to back when moving left, back to front when moving right, so no stretch
// overwrites samples still to move.
void MoveInStretches(float *s, int64_t to, int64_t from, int64_t count, const Written &written) {
  if (count <= 0 || to == from) return;
  const int64_t end = to + count;
  const auto move = [&](int64_t a, int64_t b) {
    std::memmove(s + a, s + from + (a - to), static_cast<std::size_t>(b - a) * sizeof(float));
    if (written) written(a, b);
  };
  if (to < from) {
    for (int64_t a = to; a < end;) {
      const int64_t b = StretchEnd(a, end);
      move(a, b);
      a = b;
    }
  } else {
    for (int64_t b = end; b > to;) {
      const int64_t a = std::max(to, (b - 1) / kChunk * kChunk);
      move(a, b);
      b = a;
    }
  }
}

}  // namespace

int64_t FloorIndex(double t, double dt) {
  const double q = Quotient(t, dt);
  if (const auto w = WholeNumber(q)) return static_cast<int64_t>(*w);
  return static_cast<int64_t>(std::floor(q));
}

int64_t CeilIndex(double t, double dt) {
  const double q = Quotient(t, dt);
  if (const auto w = WholeNumber(q)) return static_cast<int64_t>(*w);
  return static_cast<int64_t>(std::ceil(q));
}

int64_t NearestIndex(double t, double dt) { return static_cast<int64_t>(std::nearbyint(Quotient(t, dt))); }

int64_t ClampIndex(int64_t i, uint32_t N) { return N == 0 ? 0 : Clamp64(i, 0, static_cast<int64_t>(N) - 1); }

bool Inside(const GraphMap &m, int x, int y) { return x >= 0 && x <= m.plotWidth && y >= 0 && y <= m.plotHeight; }

double TimeOfX(const GraphMap &m, double x) { return PixelTime(m) * x + m.windowStart; }

double ValueOfY(const GraphMap &m, double y) {
  if (m.plotHeight <= 0) return m.minY;
  return m.diapazonY / m.plotHeight * (m.plotHeight - y) + m.minY;
}

int64_t NearestIndexOfX(const GraphMap &m, double x) { return InWindow(m, NearestIndex(TimeOfX(m, ClampX(m, x)), m.dt)); }

int64_t TruncIndexOfX(const GraphMap &m, double x) {
  return InWindow(m, static_cast<int64_t>(m.winStart) + FloorIndex(PixelTime(m) * ClampX(m, x), m.dt));
}

int64_t ZoneIndexOfX(const GraphMap &m, double x) {
  return InWindow(m, static_cast<int64_t>(m.winStart) + CeilIndex(PixelTime(m) * ClampX(m, x), m.dt));
}

int ColumnOfIndex(const GraphMap &m, int64_t i) {
  const double perPixel = PixelTime(m);
  if (!(perPixel > 0)) return 0;
  const double c = static_cast<double>(i - m.winStart) * m.dt / perPixel;
  return static_cast<int>(std::clamp(std::trunc(c), -1e6, 1e6));
}

// FillRun and LineFromAnchor run on each mouse move of the drawing tools: marked hot, they are
// placed with the summary update that follows them (BlockSummary::Update).
__attribute__((hot)) Range FillRun(float *s, uint32_t N, int64_t from, int64_t to, float v) {
  if (N == 0) return {};
  int64_t lo = ClampIndex(std::min(from, to), N), hi = ClampIndex(std::max(from, to), N);
  std::fill(s + lo, s + hi + 1, v);
  return {lo, hi + 1};
}

__attribute__((hot)) Range LineFromAnchor(float *s, uint32_t N, int64_t a, double va, int64_t i, double v) {
  if (N == 0) return {};
  a = ClampIndex(a, N);
  i = ClampIndex(i, N);
  s[a] = static_cast<float>(va);
  if (i == a) return {a, a + 1};
  if (i < a) {
    const double w = (v - va) / static_cast<double>(a - i);
    for (int64_t k = a - 1; k >= i; --k) s[k] = static_cast<float>(static_cast<double>(s[k + 1]) + w);
    return {i, a + 1};
  }
  const double w = (v - va) / static_cast<double>(i - a);
  for (int64_t k = a + 1; k <= i; ++k) s[k] = static_cast<float>(static_cast<double>(s[k - 1]) + w);
  return {a, i + 1};
}

Range DeleteZone(float *s, uint32_t N, int64_t first, int64_t last, const Written &written) {
  if (N == 0) return {};
  first = ClampIndex(first, N);
  last = std::max(first, ClampIndex(last, N));
  const int64_t n = N;
  const int64_t moved = n - (last + 1);
  MoveInStretches(s, first, last + 1, moved, written);
  FillInStretches(s, first + moved, n, 0.0f, written);
  return {first, n};
}

std::vector<double> CopyZone(const float *s, uint32_t N, int64_t first, int64_t last) {
  if (N == 0) return {};
  first = ClampIndex(first, N);
  last = std::max(first, ClampIndex(last, N));
  return std::vector<double>(s + first, s + last + 1);
}

Range PasteZone(float *s, uint32_t N, int64_t first, int64_t last, const double *clip, std::size_t length,
                const Written &written) {
  if (N == 0) return {};
  const int64_t n = N;
  first = ClampIndex(first, N);
  last = std::max(first, ClampIndex(last, N));
  const int64_t pasted = std::min<int64_t>(static_cast<int64_t>(std::min<std::size_t>(length, INT64_MAX / 2)), n - first);
  const int64_t dest = first + pasted;
  // The tail from `last` on moves behind the pasted samples first, so the clipboard never
  // overwrites what is still to move.
  const int64_t tail = std::min(n - dest, n - last);
  if (dest != last) {
    MoveInStretches(s, dest, last, tail, written);
    // A shorter clipboard leaves room at the end: zeros, as after a delete, instead of copies
    // of samples that have moved.
    FillInStretches(s, dest + tail, n, 0.0f, written);
  }
  for (int64_t a = first; a < dest;) {
    const int64_t b = StretchEnd(a, dest);
    for (int64_t k = a; k < b; ++k) s[k] = static_cast<float>(clip[k - first]);
    if (written) written(a, b);
    a = b;
  }
  return {first, pasted == last - first ? dest : n};
}

DateCheck CheckDate(int64_t x1, int64_t x2, int64_t dx, uint32_t N) {
  if (dx < 1) return DateCheck::kStep;
  if (N == 0 || x1 < 0 || x2 > static_cast<int64_t>(N) - 1 || x1 > x2) return DateCheck::kRange;
  return DateCheck::kOk;
}

Range FillDate(float *s, uint32_t N, int64_t x1, int64_t x2, int64_t dx, float y) {
  if (CheckDate(x1, x2, dx, N) != DateCheck::kOk) return {};
  int64_t last = x1;
  for (int64_t i = x1; i <= x2; i += dx) {
    s[i] = y;
    last = i;
  }
  return {x1, last + 1};
}

int KursorPrecisionFor(double v) {
  if (v < 1e-6) return 1;
  if (v < 1e-3) return 4;
  if (v < 1) return 7;
  return 10;
}

HoverPoint HoverAt(const GraphMap &m, int x) {
  HoverPoint h;
  const int64_t k = CeilIndex(PixelTime(m) * x, m.dt);
  h.index = ClampIndex(static_cast<int64_t>(m.winStart) + k, m.N);
  h.t = m.windowStart + m.dt * static_cast<double>(k);
  h.column = ColumnOfIndex(m, static_cast<int64_t>(m.winStart) + k);
  return h;
}

int DragTop(int top, int dy) {
  const int64_t t = static_cast<int64_t>(top) + dy;
  return static_cast<int>(std::clamp<int64_t>(t, 25, 680));
}

std::optional<int> DockedLeft(int mainLeft, int mainWidth, int cursorLeft) {
  const int64_t edge = static_cast<int64_t>(mainLeft) + mainWidth;
  if (std::llabs(edge - cursorLeft) < 50) return static_cast<int>(edge + 7);
  return std::nullopt;
}

}  // namespace wavsmith::edit
