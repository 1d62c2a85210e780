// Arithmetic of the marker tools, free of Qt: the index range of the marker zone, the constant,
// inversion and pulse-train fills of one track, the zone a drag on the marker displays selects
// and the limits of the pulse-train panel. Every fill keeps its writes inside 0 .. N (the flag
// at N is the one just past the last sample, which the whole-signal tools include).
#pragma once

#include <cstdint>

#include "shell/signal_edit.h"

namespace wavsmith::marker {

// Inclusive index range of the zone start .. end (s): both exactly 0.0 means the whole signal,
// 0 .. N; otherwise ceil(start / dt) .. ceil(end / dt), kept inside 0 .. N. Empty when N is 0.
edit::Range ZoneRange(double start, double end, double dt, uint32_t N);

// Called with each written stretch [first, end) while its flags are still in the cache (see
// edit::Written).
using edit::Written;
using edit::kChunk;

// flags[r.first, r.end) := value, or := 1 - flag. Return what they wrote.
edit::Range FillFlags(int16_t *flags, edit::Range r, int16_t value, const Written &written = {});
edit::Range InvertFlags(int16_t *flags, edit::Range r, const Written &written = {});

// Checks of a pulse train of period P and length L (s) before anything is written: L may equal
// P but not exceed it; a period under 32 samples or a length under 16 is refused, so every
// period advances the fill.
enum class PulseCheck { kOk, kLengthOverPeriod, kPeriodTooShort, kLengthTooShort };
PulseCheck CheckPulse(double P, double L, double dt);

// The zone end trimmed to a whole number of periods from the start (an empty zone stays 0 .. 0).
double TrimToPeriods(double start, double end, double P);

// Pulse train into one track over the zone start .. end (s; both 0.0: the whole signal): from the
// zone's first index, periods of ceil((P - L) / dt) zeros followed by ceil(L / dt) ones, while a
// period starts before the zone end; a run that reaches the zone's last index (N - 1 for the whole
// signal) ends the fill there. The tail after the last run keeps its flags. Expects CheckPulse ok.
edit::Range PulseTrain(int16_t *flags, uint32_t N, double start, double end, double dt, double P, double L,
                       const Written &written = {});

// Zone selected by a drag on the marker displays, from the sample indices of the press and of the
// last position: sorted, confined to the signal's samples 0 .. N - 1 and rounded down to a
// multiple of 16 samples. Returns the edges as times (s).
struct Zone {
  double start = 0.0;
  double end = 0.0;
};
Zone DragZone(int64_t pressIndex, int64_t lastIndex, uint32_t N, double dt);

// Sample index of a mouse x on the marker displays: trunc(winStart + samplesPerPixel * x).
int64_t IndexOfX(int32_t winStart, double windowWidth, int plotWidth, double dt, int x);

// Limits of the pulse-train panel for the zone start .. end: increments 16 dt; minimum period
// 32 dt and length 16 dt; maxima the zone length and half of it. Without a zone (0 .. 0) the
// tools act on the whole signal, so the maxima follow its duration T; maxima below the minima
// (a zone shorter than 32 samples) are raised to the minima, so the panel always holds a value
// the train accepts.
struct PulseLimits {
  double increment = 0, periodMin = 0, periodMax = 0, lengthMin = 0, lengthMax = 0;
};
PulseLimits Limits(double start, double end, double dt, double T);

}  // namespace wavsmith::marker
