#include "shell/marker_tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wavsmith::marker {

namespace {

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

bool NoZone(double start, double end) { return start == 0.0 && end == 0.0; }

// flags[a, b) of a pulse train that starts at `first` with periods of `zeros` zeros followed by
// `period - zeros` ones, written run by run.
void WriteTrainRuns(int16_t *flags, int64_t a, int64_t b, int64_t first, int64_t zeros, int64_t period) {
  int64_t phase = (a - first) % period;
  while (a < b) {
    const bool one = phase >= zeros;
    const int64_t run = std::min(b - a, (one ? period : zeros) - phase);
    std::fill(flags + a, flags + a + run, static_cast<int16_t>(one ? 1 : 0));
    a += run;
    phase = one ? 0 : zeros;
  }
}

}  // namespace

edit::Range ZoneRange(double start, double end, double dt, uint32_t N) {
  if (N == 0 || !(dt > 0)) return {};
  if (NoZone(start, end)) return {0, static_cast<int64_t>(N) + 1};
  const int64_t a = Clamp64(edit::CeilIndex(start, dt), 0, N);
  const int64_t b = Clamp64(edit::CeilIndex(end, dt), 0, N);
  if (b < a) return {};
  return {a, b + 1};
}

edit::Range FillFlags(int16_t *flags, edit::Range r, int16_t value, const Written &written) {
  if (r.Empty()) return {};
  edit::FillInStretches(flags, r.first, r.end, value, written);
  return r;
}

edit::Range InvertFlags(int16_t *flags, edit::Range r, const Written &written) {
  if (r.Empty()) return {};
  for (int64_t a = r.first; a < r.end;) {
    const int64_t b = edit::StretchEnd(a, r.end);
    for (int16_t *f = flags + a, *e = flags + b; f != e; ++f) *f = static_cast<int16_t>(1 - *f);
    if (written) written(a, b);
    a = b;
  }
  return r;
}

PulseCheck CheckPulse(double P, double L, double dt) {
  if (!(L <= P)) return PulseCheck::kLengthOverPeriod;
  // A whole number of samples within rounding noise counts as reached (32 * 0.8 ns).
  if (!(dt > 0) || edit::FloorIndex(P, dt) < 32) return PulseCheck::kPeriodTooShort;
  if (edit::FloorIndex(L, dt) < 16) return PulseCheck::kLengthTooShort;
  return PulseCheck::kOk;
}

double TrimToPeriods(double start, double end, double P) {
  if (NoZone(start, end) || !(P > 0)) return end;
  // Whole periods counted with the tolerance of the index conversions: 320 * dt over 64 * dt is
  // 4.999... in binary and must count as 5.
  return start + P * static_cast<double>(std::max<int64_t>(edit::FloorIndex(end - start, P), 0));
}

edit::Range PulseTrain(int16_t *flags, uint32_t N, double start, double end, double dt, double P, double L,
                       const Written &written) {
  if (N == 0 || !(dt > 0) || CheckPulse(P, L, dt) != PulseCheck::kOk) return {};
  const int64_t zeros = edit::CeilIndex(P - L, dt);
  const int64_t period = zeros + edit::CeilIndex(L, dt);
  int64_t first = 0, periodsBefore = N, last = static_cast<int64_t>(N) - 1;
  if (!NoZone(start, end)) {
    first = Clamp64(edit::CeilIndex(start, dt), 0, N);
    periodsBefore = Clamp64(edit::CeilIndex(end, dt), 0, N);
    last = Clamp64(edit::FloorIndex(end, dt), -1, N);
  }
  // Whole periods follow one another while a period starts before periodsBefore; a run that
  // reaches `last` ends the train there.
  const int64_t periods = periodsBefore > first ? (periodsBefore - first + period - 1) / period : 0;
  const int64_t stop = std::max(first, std::min(first + periods * period, last + 1));
  // A short period is written run by run only until one period and one stretch stand in the
  // track; every later stretch is a copy of the same phase from there, which stays in the cache.
  // Long periods have long runs, each a single fill.
  const int64_t runsUntil = period <= kChunk ? std::min(stop, first + period + kChunk) : stop;
  for (int64_t a = first; a < stop;) {
    const int64_t b = edit::StretchEnd(a, stop);
    if (a < runsUntil)
      WriteTrainRuns(flags, a, b, first, zeros, period);
    else
      std::memcpy(flags + a, flags + first + (a - first) % period, static_cast<std::size_t>(b - a) * sizeof(int16_t));
    if (written) written(a, b);
    a = b;
  }
  return {first, stop};
}

Zone DragZone(int64_t pressIndex, int64_t lastIndex, uint32_t N, double dt) {
  if (N == 0) return {};
  int64_t a = edit::ClampIndex(pressIndex, N), b = edit::ClampIndex(lastIndex, N);
  if (b < a) std::swap(a, b);
  a -= a % 16;
  b -= b % 16;
  return {static_cast<double>(a) * dt, static_cast<double>(b) * dt};
}

int64_t IndexOfX(int32_t winStart, double windowWidth, int plotWidth, double dt, int x) {
  if (plotWidth <= 0 || !(dt > 0)) return winStart;
  const double q = winStart + windowWidth / plotWidth * x / dt;
  if (!std::isfinite(q)) return winStart;
  return static_cast<int64_t>(std::trunc(std::clamp(q, -1e15, 1e15)));
}

PulseLimits Limits(double start, double end, double dt, double T) {
  PulseLimits l;
  l.increment = 16 * dt;
  l.periodMin = 32 * dt;
  l.lengthMin = 16 * dt;
  const double span = NoZone(start, end) ? T : end - start;
  l.periodMax = std::max(span, l.periodMin);
  l.lengthMax = std::max(span / 2, l.lengthMin);
  return l;
}

}  // namespace wavsmith::marker
