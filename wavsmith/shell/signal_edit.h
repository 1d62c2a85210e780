// Arithmetic of the editing tools of the main graph, free of Qt: the mapping between mouse
// positions and samples, the drawing strokes, the zone operations (delete, copy, paste), the
// fill of the data-correction panel, the cursor readout precision, the hover hint position and
// the placement rules of the auxiliary panels. Every function keeps its writes inside the
// signal: indices are clamped into 0 .. N - 1, the guard sample at N is never written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace wavsmith::edit {

// Half-open range of samples a change touched: first .. end - 1 (empty when end <= first).
struct Range {
  int64_t first = 0;
  int64_t end = 0;
  bool Empty() const { return end <= first; }
};

// ---------------------------------------------------------------------------------------------
// Times and indices. A quotient t / dt within rounding noise of a whole number counts as that
// number (29 * 0.8 ns / 0.8 ns is 28.999999999999996 in binary floating point).

int64_t FloorIndex(double t, double dt);
int64_t CeilIndex(double t, double dt);
int64_t NearestIndex(double t, double dt);
// Into 0 .. N - 1 (0 when N is 0).
int64_t ClampIndex(int64_t i, uint32_t N);

// The main graph as the pointer tools see it: the visible window, the plot area in pixels and
// the Y range. x and y below are pixels from the top-left of the plot area.
struct GraphMap {
  double windowStart = 0;   // s
  double windowWidth = 0;   // s
  double dt = 0;            // s
  int32_t winStart = 0;     // first visible sample
  int32_t visible = 0;      // visible samples
  uint32_t N = 0;           // signal points
  int plotWidth = 0;
  int plotHeight = 0;
  double diapazonY = 0;
  double minY = 0;
};

bool Inside(const GraphMap &m, int x, int y);
double TimeOfX(const GraphMap &m, double x);
double ValueOfY(const GraphMap &m, double y);
// Sample indices of a mouse x, kept inside the visible window and inside the signal: the
// nearest sample (freehand drawing, cursors), the truncated one (horizontal and straight lines),
// and the next sample boundary at or after the mouse (zone marking).
int64_t NearestIndexOfX(const GraphMap &m, double x);
int64_t TruncIndexOfX(const GraphMap &m, double x);
int64_t ZoneIndexOfX(const GraphMap &m, double x);
// Pixel column of sample index i (may lie outside the plot area).
int ColumnOfIndex(const GraphMap &m, int64_t i);

// ---------------------------------------------------------------------------------------------
// Drawing strokes on s[0 .. N - 1]

// Every sample from `from` to `to` inclusive (either order) := v.
Range FillRun(float *s, uint32_t N, int64_t from, int64_t to, float v);
// Straight line from the anchor a (value va) to index i with value v: a running sum from the
// anchor formed in double, stored as float; samples beyond i keep their values.
Range LineFromAnchor(float *s, uint32_t N, int64_t a, double va, int64_t i, double v);

// ---------------------------------------------------------------------------------------------
// Zone operations on s[0 .. N - 1]; first and last are sample indices (first <= last).

// Writers that touch much of a signal hand each written stretch [first, end) to a Written
// callback right after writing it, while it is still in the cache, so a summary kept of the
// samples reads it again at little cost instead of in a second pass over memory. Stretches end
// on multiples of kChunk (except at the ends of the written range) and together cover the
// range the writer returns. Empty: nothing is called.
using Written = std::function<void(int64_t first, int64_t end)>;
inline constexpr int64_t kChunk = int64_t{1} << 13;
// End of the stretch that starts at a: the next multiple of kChunk, at most `end`.
inline int64_t StretchEnd(int64_t a, int64_t end) { return std::min(end, (a / kChunk + 1) * kChunk); }
// p[a, end) := value, stretch by stretch, each handed to `written`.
template <class T>
void FillInStretches(T *p, int64_t a, int64_t end, T value, const Written &written) {
  while (a < end) {
    const int64_t b = StretchEnd(a, end);
    std::fill(p + a, p + b, value);
    if (written) written(a, b);
    a = b;
  }
}

// Removes first .. last; the rest moves left and the end is zero-filled. N does not change.
Range DeleteZone(float *s, uint32_t N, int64_t first, int64_t last, const Written &written = {});
// The samples first .. last.
std::vector<double> CopyZone(const float *s, uint32_t N, int64_t first, int64_t last);
// Replaces first .. last - 1 by the clipboard: the sample at `last` and those after it follow
// the pasted samples; whatever would pass N is dropped. In place, without a temporary copy of
// the tail.
Range PasteZone(float *s, uint32_t N, int64_t first, int64_t last, const double *clip, std::size_t length,
                const Written &written = {});

// Zeroes v[0, v.size()) chunk by chunk and calls changed(first, end) after each chunk, so that a
// summary kept of v reads the zeros again while they are still in the cache.
template <class Row, class F>
void ZeroInChunks(Row &v, F changed) {
  const std::size_t chunk = static_cast<std::size_t>(kChunk);
  for (std::size_t a = 0; a < v.size(); a += chunk) {
    const std::size_t b = std::min(v.size(), a + chunk);
    std::fill(v.begin() + static_cast<std::ptrdiff_t>(a), v.begin() + static_cast<std::ptrdiff_t>(b),
              typename Row::value_type{});
    changed(static_cast<int>(a), static_cast<int>(b));
  }
}

// ---------------------------------------------------------------------------------------------
// Data-correction panel: s[i] := y for i = x1, x1 + dx, ... while i <= x2.

enum class DateCheck { kOk, kStep, kRange };
DateCheck CheckDate(int64_t x1, int64_t x2, int64_t dx, uint32_t N);
Range FillDate(float *s, uint32_t N, int64_t x1, int64_t x2, int64_t dx, float y);

// ---------------------------------------------------------------------------------------------
// Cursor readouts and hints

// Digits after the point of a time readout: 1 below 1 us, 4 below 1 ms, 7 below 1 s, else 10.
int KursorPrecisionFor(double v);

// Hover hint: the first sample at or right of the mouse and its pixel column.
struct HoverPoint {
  int64_t index = 0;
  double t = 0;
  int column = 0;
};
HoverPoint HoverAt(const GraphMap &m, int x);

// ---------------------------------------------------------------------------------------------
// Auxiliary panels

// A title-less panel dragged by the mouse: its new top, kept within 25 .. 680.
int DragTop(int top, int dy);
// The cursor panel docks when its left edge lies less than 50 pixels from the main window's
// right edge: its new left, 7 pixels right of that edge; empty when it does not dock.
std::optional<int> DockedLeft(int mainLeft, int mainWidth, int cursorLeft);

}  // namespace wavsmith::edit
