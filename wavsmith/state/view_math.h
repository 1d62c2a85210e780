// Arithmetic of the signal view, free of Qt: the visible window and the scroll positions, the
// half-window steps and the clicks on the scroll track and the overview, the frame around the
// window on the overview, the point count and duration of the signal, the zoom steps, the cells
// of the discrete-points display and the per-column envelopes the graphs are drawn from.
// Declared here, below the tools, because the files' loads take the signal's length from it as
// the shell does; defined in shell/view_math.cpp (shell_core).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "uikit/plain_graph_decimate.h"

namespace wavsmith::view {

// The duration field takes 1024 .. 5,000,009 sampling periods. The point count itself runs from
// 0 (a loaded empty file) to 5,000,009.
inline constexpr uint32_t kMinDurationPeriods = 1024;
inline constexpr uint32_t kMaxPoints = 5000009;

// ---------------------------------------------------------------------------------------------
// Horizontal window

// The visible window as the horizontal scroll position H (the sample index of the window centre
// when ScrollHMax = N) places it.
struct HWindow {
  int32_t winStart = 0;       // index of the first visible sample
  int32_t H = 0;              // scroll position, corrected at the ends
  double windowStart = 0;     // s
  double windowEnd = 0;       // s
};

// Window of `visible` samples (width s) centred on H, kept inside 0 .. T; H is clamped to
// 0 .. scrollHMax first and corrected when the window hits an end.
HWindow WindowFromScroll(int64_t H, int32_t scrollHMax, double T, double dt, uint32_t N, int32_t visible,
                         double width);

// Half-window step from the position of the last redraw: dir +1 forward, -1 back.
int32_t HalfWindowStep(int32_t hPosPrev, int32_t visible, int dir, int32_t scrollHMax);

// Click on the track of the horizontal scroll bar at x pixels from its left edge (barWidth wide,
// 16-pixel arrow buttons at both ends). Empty within 15 pixels of an end (the buttons).
std::optional<int32_t> TrackClickPosition(int x, int barWidth, int32_t scrollHMax);

// Click on the overview at x pixels from the left of its plot area (plotWidth wide).
int32_t OverviewClickPosition(int x, int plotWidth, int32_t scrollHMax);

// How many window widths the frame around the window is widened by on each side, so that a
// narrow window stays visible on the whole-signal views.
int OverviewFrameWidening(double T, double width);
int MarkerFrameWidening(double T, double width);

// ---------------------------------------------------------------------------------------------
// Vertical window: the Y range shown follows the swing Razmax (-Razmax/2 .. +Razmax/2).

struct YRange {
  double minY = 0;
  double maxY = 0;
  int32_t V = 0;   // vertical scroll position
};

// Y range of span diapazonY placed by the vertical scroll position V (0 = top, scrollVMax = bottom).
YRange YRangeFromScroll(int64_t V, int32_t scrollVMax, double razmax, double diapazonY);
// Scroll position that shows a range whose lower edge is minY.
int32_t ScrollFromMinY(double minY, int32_t scrollVMax, double razmax);

// ---------------------------------------------------------------------------------------------
// Point count and duration

// N of a duration typed at period dt: the whole number of samples in it. A duration that is a
// whole number of periods up to rounding error of the division counts as that number.
uint64_t SamplesInDuration(double T, double dt);
// "Кратность 16": remainder 8 and above rounds up, below rounds down.
uint64_t RoundTo16(uint64_t n);
// N kept within 0 .. kMaxPoints, rounded to a multiple of 16 when asked; a rounding that would
// pass the upper bound takes the multiple of 16 below it.
uint32_t BoundPointCount(uint64_t n, bool multipleOf16);

struct Length {
  uint32_t N = 0;
  double T = 0;
  int durationPrecision = -1;   // display precision of the duration field; -1 = keep
  bool adjusted = false;        // the typed value was changed to keep N in range
};
// Duration typed: N from it; T keeps the typed value unless it lay outside the duration field's
// limits, then N is the bounded count and T = N * dt.
Length LengthFromDuration(double T, double dt, bool multipleOf16);
// Point count loaded from a file: N (bounded, rounded); T = N * dt; precision 1 digit below 1 us,
// 4 below 1 ms, 7 from there on.
Length LengthFromPoints(double n, double dt, bool multipleOf16);
// Point count typed into the field: as LengthFromPoints, but N kept within kMinDurationPeriods ..
// kMaxPoints, the range a typed duration keeps too (anything below, nonsense included, gives the
// minimum; `adjusted` tells the value was changed).
Length LengthFromTypedPoints(double n, double dt, bool multipleOf16);

// Limits of the duration field at period dt: kMinDurationPeriods .. kMaxPoints periods.
double MinDuration(double dt);
double MaxDuration(double dt);
// A duration pulled inside those limits.
double DurationWithinLimits(double T, double dt);

// Digits after the point with which an engineering text ("960.0E-6", mantissa 1 .. 999,
// exponent a multiple of 3) shows v to `significant` significant digits: 1.28e-3 gives 3
// ("1.280E-3"), 9.6e-4 gives 1 ("960.0E-6"). Never below 0.
int EngineeringPrecision(double v, int significant);

// ---------------------------------------------------------------------------------------------
// Zoom

inline constexpr int32_t kMinVisible = 11;   // fewer visible samples end the zoom in X
inline constexpr double kMinHalfSpan = 0.01; // zoom in Y stops when half the span would be <= this

struct XZoom {
  double width = 0;
  int32_t visible = 0;
  HWindow window;
  bool limit = false;   // in: fewer than kMinVisible samples; out: back to the whole signal
};
// Zoom in X around time t: half the width (10 periods when 11 would be more than half).
XZoom ZoomInX(double t, double width, double T, double dt, uint32_t N, int32_t scrollHMax);
// Zoom out X around t: twice the width, at most T; limit when the whole signal is visible.
XZoom ZoomOutX(double t, double width, double T, double dt, uint32_t N, int32_t scrollHMax);
// Window of the given width centred on time t (the part shared by both X zooms).
XZoom CentreWindow(double t, double width, double T, double dt, uint32_t N, int32_t scrollHMax);

struct YZoom {
  double diapazonY = 0;
  YRange range;
  bool limit = false;   // in: the span cannot halve further; out: the whole swing is shown
};
// Zoom in Y around yc: half the span, inside the swing.
YZoom ZoomInY(double yc, double diapazonY, double minY, double maxY, double razmax, int32_t scrollVMax);
// Zoom out Y around yc: twice the span, the whole swing at most.
YZoom ZoomOutY(double yc, double diapazonY, double razmax, int32_t scrollVMax);

// ---------------------------------------------------------------------------------------------
// Discrete-points display: a grid of 752 x 390 cells, one point drawn per cell.

inline constexpr int kGridColumns = 752;
inline constexpr int kGridRows = 390;

struct GridCell {
  int column = 0;
  int row = 0;
};
// Cell of sample k of the window (width s) with value v in the shown range minY .. minY + 387 rows
// of rowVolts; empty when the cell lies outside the grid (the point is not on the graph).
std::optional<GridCell> DiscreteCell(int64_t k, double dt, double width, double v, double minY, double rowVolts);

// ---------------------------------------------------------------------------------------------
// Envelopes: a waveform of n samples at x = x0 + i * dx, drawn over `columns` pixel columns of the
// range xmin .. xmax, looks the same as two points per column, its minimum and maximum, placed at
// a quarter and three quarters of the column. Empty columns give two NaN.

struct EnvelopeLayout {
  double x0 = 0;   // x of the first envelope point
  double dx = 0;   // x step between envelope points
};
EnvelopeLayout EnvelopeGeometry(double xmin, double xmax, int columns);

// Envelope of src[0, n) into env[0, 2 * columns).
void Envelope(const float *src, std::size_t n, double x0, double dx, double xmin, double xmax, int columns,
              float *env);
// Same for 0/1 flags (minimum and maximum of each column as 0.0 or 1.0).
void Envelope(const uint16_t *src, std::size_t n, double x0, double dx, double xmin, double xmax, int columns,
              float *env);
// Copies src[0, n) to dst and builds the envelope of the copy in the same pass.
void CopyWithEnvelope(const float *src, std::size_t n, float *dst, double x0, double dx, double xmin, double xmax,
                      int columns, float *env);

// The same envelopes read from the summary of a whole array: data[first, first + n) at
// x = x0 + (i - first) * dx. Each column costs a few block reads, whatever its sample count.
void Envelope(const graphplain::BlockSummary<float> &summary, const float *data, std::size_t first, std::size_t n,
              double x0, double dx, double xmin, double xmax, int columns, float *env);
// The parts of that envelope: the columns' sample bounds as indices into data (columns + 1 of
// them), and the envelope from the columns' reductions over those bounds.
std::vector<std::size_t> EnvelopeBounds(std::size_t first, std::size_t n, double x0, double dx, double xmin,
                                        double xmax, int columns);
// EnvelopeBounds kept with every input it was computed from: the same window over the same
// columns reads them back, and any input that differs (doubles compared bit for bit) computes
// them again.
class EnvelopeBoundsMemo {
 public:
  // Valid until the next call.
  const std::vector<std::size_t> &Get(std::size_t first, std::size_t n, double x0, double dx, double xmin,
                                      double xmax, int columns);

 private:
  // As Get takes them.
  using Key = graphplain::KeptInputs<std::size_t, std::size_t, double, double, double, double, int>;
  bool valid_ = false;
  Key key_;
  std::vector<std::size_t> bounds_;
};
void EnvelopeFromColumns(const std::size_t *bounds, const graphplain::Reduced<float> *r, int columns, float *env);
// Marker flags (0 or 1): each column's minimum and maximum as 0.0 or 1.0.
void Envelope(const graphplain::BlockSummary<int16_t> &summary, const int16_t *flags, std::size_t first,
              std::size_t n, double x0, double dx, double xmin, double xmax, int columns, float *env);
// Flags flags[first, first + n) for a digital graph that spreads its samples over `columns`
// columns: the minimum and maximum flag of each column's share, two per column in out[0, 2 *
// columns), so the graph shows in each column what the whole share would show there.
void DigitalEnvelope(const graphplain::BlockSummary<int16_t> &summary, const int16_t *flags, std::size_t first,
                     std::size_t n, int columns, uint16_t *out);

}  // namespace wavsmith::view
