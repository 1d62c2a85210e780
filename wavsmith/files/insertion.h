// Insertion of a composed component into the signal, the write-over, and the
// arithmetic of the insertion point's navigation and zone frame. Plain logic: the
// callbacks read the controls, call these and write the results back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavsmith::files {

// The signal and segment the insertion works on.
struct InsertionGeometry {
  uint32_t N = 0;     // point count of the signal
  double dt = 8e-10;  // sampling period, s
  double T = 0.0;     // signal duration, s
  double seg = 0.0;   // segment duration, s
  uint32_t Nseg = 0;  // points per segment
};

// Visibility of the four navigation buttons, in the order start, back, forward, stop.
struct NavButtons {
  bool start = false, back = false, forward = false, stop = false;
  bool operator==(const NavButtons &) const = default;
};

enum class InsertStatus {
  Done,
  SeveralComponents,  // more than one component marked: nothing written
  NoComponent,        // no component marked: nothing written
  NoSegment,          // the segment has no samples: nothing written
};

struct InsertOutcome {
  InsertStatus status = InsertStatus::Done;
  uint32_t point = 0;            // new insertion index
  double pointTime = 0.0;        // the same as a time, point x dt
  uint32_t fill = 0;             // new fill position (never above N)
  bool buttonsSet = false;       // the buttons below are to be applied
  NavButtons buttons;
  uint32_t componentWritten = 0;  // component samples written into the signal
};

// Number of whole segments the signal spans, ceil(T / seg), with the quotient's
// rounding noise (1e-9 relative) taken as a whole number.
int64_t SegmentsInSignal(const InsertionGeometry &g);

// The last position: the start of the block of W = trunc(kol) whole segments that
// reaches the end of the signal, (ceil(T / seg) - W) x Nseg samples, kept within 0 .. N.
uint32_t LastPositionIndex(const InsertionGeometry &g, double kol);
// The same as a time, (ceil(T / seg) - W) x seg, not below 0.
double LastPositionTime(const InsertionGeometry &g, double kol);

// Inserts `kol` segments of `row` (the marked component's row of doubles, at least Nseg
// samples; only samples 0 .. Nseg - 1 are copied, narrowed to single precision) at
// `point`: at the fill position it appends; elsewhere the samples from `point` up to
// the fill position move back by the inserted length, in place. Nothing is written at
// or after N. `markedCount` is the number of marked
// components, `row` the row of the first of them.
InsertOutcome InsertIntoSignal(float *signal, const InsertionGeometry &g, uint32_t fill, uint32_t point, double kol,
                               const double *row, int markedCount);

// Writes `kol` segments of `row` over the signal from `point` on; the fraction of a
// segment only when no edit zone is being edited (`zonaEditMode` 0).
InsertOutcome WriteOverSignal(float *signal, const InsertionGeometry &g, uint32_t fill, uint32_t point, double kol,
                              const double *row, int markedCount, int zonaEditMode);

// Message for a refused insertion (title, text) in the language chosen by `langFlag`
// (0 Russian). `writeOver` picks the write-over's text for several marked components.
struct InsertMessage {
  std::string title, text;
};
InsertMessage InsertionMessage(InsertStatus status, bool writeOver, int langFlag);

// ------------------------------------------------------------ navigation

// Insertion point from its time: truncated to a sample index (negative gives 0).
uint32_t PointFromTime(double t, double dt);

struct NavResult {
  double time = 0.0;  // the point as a time
  uint32_t point = 0;  // the point as a sample index
  NavButtons buttons;
};

// To the start.
NavResult NavigateStart();
// To the last position.
NavResult NavigateStop(const InsertionGeometry &g, double kol);
// One segment back or forward from the point shown as `time` / `point`.
NavResult NavigateStep(const InsertionGeometry &g, double kol, double time, uint32_t point, bool forward);

// Commit of a new length `v` in segments. `kolLast` is the last accepted length.
struct KolResult {
  double kol = 1.0;  // the value the field and `KolLast` take
  NavResult nav;
};
KolResult CommitKol(const InsertionGeometry &g, double v, double kolLast, uint32_t point);

// The field's own "reached the maximum" event: when `value` equals the whole part of
// `kolLast` and of T / seg, the length becomes T / seg exactly and all four buttons hide.
// Returns false when nothing is to change.
bool KolAtMaximum(const InsertionGeometry &g, double value, double kolLast, double &newKol);

// Largest length in segments, T / seg.
double KolMaximum(const InsertionGeometry &g);

// The green frame of the insertion zone from `time`, `kol` segments long: the two
// horizontal edges at y = -0.5 and +0.5 share the x values; the two vertical edges at
// x = left and right share the y values. Empty when the zone is shorter than one sample.
struct ZoneFrame {
  std::vector<double> edgeX;  // x of both horizontal edges
  std::vector<double> edgeY;  // y of both vertical edges
  double left = 0.0, right = 0.0;
};
ZoneFrame InsertionZoneFrame(double time, double kol, double seg, double dt);

}  // namespace wavsmith::files
