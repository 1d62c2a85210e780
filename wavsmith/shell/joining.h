// Smooth joining of the edit zone, free of Qt: a bridge from the zone's first sample to its last
// that leaves along the signal's tangent at the start and arrives along the tangent at the end.
// Where the two tangents meet inside the zone the bridge is one circular arc and a straight
// piece (a fillet); otherwise two arcs joined by a straight middle piece. The geometry works in
// the main graph's pixels, so the arcs are circles as the operator sees them.
//
// The pieces come back as sample runs; nothing is written until WritePieces. Every piece lies in
// the zone, is sized to what it holds, and holds only finite values.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/signal_edit.h"

namespace wavsmith::joining {

// The main graph as the joining measures it: dt and the visible window width in seconds, the plot
// area in pixels and the Y span in volts.
struct View {
  double dt = 0;
  double windowWidth = 0;
  int plotWidth = 0;
  int plotHeight = 0;
  double diapazonY = 0;
};

inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kMagenta = 0xFF00FF;

// Samples first .. first + values.size() - 1 of the bridge, drawn in `colour` in the preview.
struct Piece {
  int64_t first = 0;
  std::vector<float> values;
  uint32_t colour = kRed;
};

enum class Status {
  kOk,
  kNothing,         // no zone, or a view without size: the tool does nothing
  kIncreaseWidth,   // the middle line meets a tangent nowhere: "Increase the width ..."
  kChangeWidth,     // an arc gets no sample or no finite one: "Change the width ..."
};

enum class Kind { kOneArc, kTwoArcs, kStraight };

struct Result {
  Status status = Status::kNothing;
  Kind kind = Kind::kOneArc;
  std::vector<Piece> pieces;   // in the order they are written; a later piece wins where they overlap
};

// Search step (pixels) of the walk to the fillet's tangent point, from how far the walking point
// still is from the target distance.
double SelectSoprjagenStep(double distance, double target);

// The bridge over samples i1 .. i2 of s[0 .. N - 1]. Chooses the fillet when the end tangents meet
// inside the zone, a straight line when they are one line, two arcs otherwise.
Result Join(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v);
// Each way on its own (Join picks one).
Result SoprjagenArc(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v);
Result SoprjagenTwoArcs(const float *s, uint32_t N, int64_t i1, int64_t i2, const View &v);

// Writes the pieces of an accepted bridge into s, each clipped to i1 .. i2; returns the samples
// written.
edit::Range WritePieces(float *s, uint32_t N, int64_t i1, int64_t i2, const Result &r);

}  // namespace wavsmith::joining
