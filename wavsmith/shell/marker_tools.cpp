#include "shell/marker_tools.h"

#include <algorithm>
#include <cmath>

namespace wavsmith::marker {

namespace {

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

bool NoZone(double start, double end) { return start == 0.0 && end == 0.0; }

// Hands the written flags to `written` in stretches that end on multiples of kChunk.
class Announcer {
 public:
  Announcer(const Written &written, int64_t first) : written_(written), from_(first) {}
  // Everything before s is written.
  void Reached(int64_t s) {
    if (!written_ || s - from_ < kChunk) return;
    const int64_t to = s - s % kChunk;
    if (to > from_) written_(from_, to);
    from_ = std::max(from_, to);
  }
  void Finish(int64_t s) {
    if (written_ && s > from_) written_(from_, s);
    from_ = std::max(from_, s);
  }

 private:
  const Written &written_;
  int64_t from_;
};

// Next stretch end after a: the next multiple of kChunk, at most `end`.
int64_t StretchEnd(int64_t a, int64_t end) { return std::min(end, (a / kChunk + 1) * kChunk); }

// Writes `count` flags of `value` from s, stopping after `last`; false when the run was cut.
bool Run(int16_t *flags, int64_t &s, int64_t count, int64_t last, int16_t value, Announcer &announce) {
  const int64_t n = std::min(count, last + 1 - s);
  const int64_t end = s + std::max<int64_t>(n, 0);
  for (int64_t a = s; a < end;) {
    const int64_t b = StretchEnd(a, end);
    std::fill(flags + a, flags + b, value);
    announce.Reached(b);
    a = b;
  }
  s = end;
  return n >= count;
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
  for (int64_t a = r.first; a < r.end;) {
    const int64_t b = StretchEnd(a, r.end);
    std::fill(flags + a, flags + b, value);
    if (written) written(a, b);
    a = b;
  }
  return r;
}

edit::Range InvertFlags(int16_t *flags, edit::Range r, const Written &written) {
  if (r.Empty()) return {};
  for (int64_t a = r.first; a < r.end;) {
    const int64_t b = StretchEnd(a, r.end);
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
  const int64_t ones = edit::CeilIndex(L, dt);
  int64_t s = 0, periodsBefore = N, last = static_cast<int64_t>(N) - 1;
  if (!NoZone(start, end)) {
    s = Clamp64(edit::CeilIndex(start, dt), 0, N);
    periodsBefore = Clamp64(edit::CeilIndex(end, dt), 0, N);
    last = Clamp64(edit::FloorIndex(end, dt), -1, N);
  }
  const int64_t first = s;
  Announcer announce(written, first);
  while (s < periodsBefore) {
    if (!Run(flags, s, zeros, last, 0, announce)) break;
    if (!Run(flags, s, ones, last, 1, announce)) break;
  }
  announce.Finish(s);
  return {first, s};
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
