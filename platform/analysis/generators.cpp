// Deterministic generators and array operations.
#include "analysis/generators.h"

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

int CheckArgs(int n, const void *out) {
  if (n < 0) return kInvalidCount;
  if (out == nullptr && n > 0) return kNullArray;
  return kNoError;
}

// Fractional part x - floor(x), in [0, 1).
inline double Frac(double x) {
  const double f = x - std::floor(x);
  return f >= 1.0 ? 0.0 : f;
}

// Position within the cycle, in [0, 1), of sample i of a wave that starts at
// `start` cycles and advances `f` cycles per sample. Computed from the start,
// not accumulated, so long rows keep their accuracy.
inline double CycleAt(double start, double f, int i) {
  return Frac(start + f * static_cast<double>(i));
}

// Splits samples 0 .. n - 1 of a wave at x(i) = start + f i cycles into runs
// over which the whole cycle count t = floor(x) and the region of the cycle
// (the number of breakpoints bp[0] < bp[1] < ... at or below x - t) stay the
// same, and calls emit(i, j, t, region) for each run [i, j). The runs are
// found from the breakpoints' sample positions and checked against the
// per-sample rule, so the result equals a sample-by-sample evaluation while
// the work inside a run is a plain loop (or a fill). Needs f > 0.
template <typename Emit>
[[gnu::always_inline]] inline void ForEachRun(double start, double f, int n, const double *bp, int nbp, Emit emit) {
  auto regionOf = [&](int64_t i, double &t) {
    const double x = start + f * static_cast<double>(i);
    t = std::floor(x);
    double c = x - t;
    if (c >= 1.0) {
      t += 1.0;
      c = 0.0;
    }
    int r = 0;
    while (r < nbp && c >= bp[r]) ++r;
    return r;
  };
  int64_t i = 0;
  while (i < n) {
    double t;
    const int r = regionOf(i, t);
    const double end = t + (r < nbp ? bp[r] : 1.0);
    const double jd = std::ceil((end - start) / f);
    int64_t j = !(jd < static_cast<double>(n)) ? n
                : jd <= static_cast<double>(i + 1) ? i + 1
                                                   : static_cast<int64_t>(jd);
    auto same = [&](int64_t k) {
      double tk;
      const int rk = regionOf(k, tk);
      return rk == r && tk == t;
    };
    while (j > i + 1 && !same(j - 1)) --j;
    while (j < n && same(j)) ++j;
    emit(i, j, t, r);
    i = j;
  }
}

// Runs pay off when they hold several samples. They need a finite start: with a NaN start
// no sample matches a run's rule, every run shrinks to one sample found by a scan to the
// row's end, and a long row takes quadratic time.
inline bool UseRuns(double start, double f) { return std::isfinite(start) && f > 0.0 && f < 0.125; }

// out[i] = value(i) for i < n, with a non-zero offset added as each sample is written.
template <typename Value>
void WriteRow(int n, double offset, double *out, Value value) {
  if (offset != 0.0) {
    for (int i = 0; i < n; ++i) out[i] = value(i) + offset;
  } else {
    for (int i = 0; i < n; ++i) out[i] = value(i);
  }
}

}  // namespace

int SinePattern(int n, double amplitude, double phaseDeg, double cycles, double *out,
                double offset) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (n == 0) return kNoError;
  const double step = kTwoPi * cycles / static_cast<double>(n);
  const double start = phaseDeg * (kPi / 180.0);
  WriteRow(n, offset, out,
           [&](int i) { return amplitude * std::sin(step * static_cast<double>(i) + start); });
  return kNoError;
}

int Sinc(int n, double amplitude, double delay, double interval, double *out, double offset) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  WriteRow(n, offset, out, [&](int i) {
    const double x = kPi * (static_cast<double>(i) * interval - delay);
    return x == 0.0 ? amplitude : amplitude * std::sin(x) / x;
  });
  return kNoError;
}

int SquareWave(int n, double amplitude, double frequency, double *phaseDeg,
               double dutyPercent, double *out, double offset) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (phaseDeg == nullptr) return kNullArray;
  if (!(dutyPercent >= 0.0 && dutyPercent <= 100.0)) return kInvalidArgument;
  const double high = dutyPercent / 100.0;  // end of the high part, cycles
  const double c0 = Frac(*phaseDeg / 360.0);
  const double up = offset != 0.0 ? amplitude + offset : amplitude;
  const double down = offset != 0.0 ? -amplitude + offset : -amplitude;
  if (UseRuns(c0, frequency)) {
    const double bp[1] = {high};
    ForEachRun(c0, frequency, n, bp, 1, [&](int64_t i, int64_t j, double, int region) {
      std::fill(out + i, out + j, region == 0 ? up : down);
    });
  } else {
    for (int i = 0; i < n; ++i) out[i] = CycleAt(c0, frequency, i) < high ? up : down;
  }
  *phaseDeg = 360.0 * CycleAt(c0, frequency, n);
  return kNoError;
}

namespace {

// The triangle's samples; kOffset adds `offset` to each one as it is written.
template <bool kOffset>
[[gnu::always_inline]] inline void TriangleSamples(int n, double amplitude, double frequency, double c0, double offset,
                     double *out) {
  const double k = 4.0 * amplitude;
  auto put = [offset](double v) { return kOffset ? v + offset : v; };
  if (UseRuns(c0, frequency)) {
    const double bp[2] = {0.25, 0.75};
    ForEachRun(c0, frequency, n, bp, 2, [&](int64_t i, int64_t j, double t, int region) {
      // Within a run the cycle position is x - t and the shape one straight piece. The
      // index is an int (n is one), which keeps its conversion to double in vector form.
      const int b = static_cast<int>(i), e = static_cast<int>(j);
      auto at = [&](int m) { return (c0 + frequency * static_cast<double>(m)) - t; };
      if (region == 0) {
        for (int m = b; m < e; ++m) out[m] = put(k * at(m));
      } else if (region == 1) {
        for (int m = b; m < e; ++m) out[m] = put(k * (0.5 - at(m)));
      } else {
        for (int m = b; m < e; ++m) out[m] = put(k * (at(m) - 1.0));
      }
    });
  } else {
    for (int i = 0; i < n; ++i) {
      const double c = CycleAt(c0, frequency, i);
      double v;
      if (c < 0.25) v = k * c;
      else if (c < 0.75) v = k * (0.5 - c);
      else v = k * (c - 1.0);
      out[i] = put(v);
    }
  }
}

}  // namespace

namespace {

// Built for AVX2 and for the baseline, chosen by the processor: the straight pieces cost next to
// nothing beside the stores in AVX2 code. The arithmetic is the same (no fused multiply-add).
__attribute__((target_clones("avx2", "default"))) void TriangleRow(int n, double amplitude, double frequency,
                                                                  double c0, double offset, double *out) {
  if (offset != 0.0)
    TriangleSamples<true>(n, amplitude, frequency, c0, offset, out);
  else
    TriangleSamples<false>(n, amplitude, frequency, c0, offset, out);
}

}  // namespace

int TriangleWave(int n, double amplitude, double frequency, double *phaseDeg, double *out,
                 double offset) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (phaseDeg == nullptr) return kNullArray;
  const double c0 = Frac(*phaseDeg / 360.0);
  TriangleRow(n, amplitude, frequency, c0, offset, out);
  *phaseDeg = 360.0 * CycleAt(c0, frequency, n);
  return kNoError;
}

int SineWave(int n, double amplitude, double frequency, double *phaseDeg, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (phaseDeg == nullptr) return kNullArray;
  const double c0 = Frac(*phaseDeg / 360.0);
  for (int i = 0; i < n; ++i) out[i] = amplitude * std::sin(kTwoPi * CycleAt(c0, frequency, i));
  *phaseDeg = 360.0 * CycleAt(c0, frequency, n);
  return kNoError;
}

int Ramp(int n, double first, double last, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (n == 0) return kNoError;
  if (n == 1) {
    out[0] = first;
    return kNoError;
  }
  const double step = (last - first) / static_cast<double>(n - 1);
  for (int i = 0; i < n - 1; ++i) out[i] = first + step * static_cast<double>(i);
  out[n - 1] = last;
  return kNoError;
}

int Chirp(int n, double amplitude, double f1, double f2, double *out, double offset) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (n == 0) return kNoError;
  const double sweep = (f2 - f1) / (2.0 * static_cast<double>(n));
  WriteRow(n, offset, out, [&](int i) {
    const double x = static_cast<double>(i);
    return amplitude * std::sin(kTwoPi * (f1 * x + sweep * x * x));
  });
  return kNoError;
}

int Pulse(int n, double amplitude, int delay, int width, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  std::fill(out, out + n, 0.0);
  const long long begin = std::max<long long>(0, delay);
  const long long end = std::min<long long>(n, static_cast<long long>(delay) + std::max(width, 0));
  if (begin < end) std::fill(out + begin, out + end, amplitude);
  return kNoError;
}

int LinEv1D(const double *in, int n, double slope, double offset, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if (in == nullptr && n > 0) return kNullArray;
  for (int i = 0; i < n; ++i) out[i] = slope * in[i] + offset;
  return kNoError;
}

int Mul1D(const double *a, const double *b, int n, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  if ((a == nullptr || b == nullptr) && n > 0) return kNullArray;
  for (int i = 0; i < n; ++i) out[i] = a[i] * b[i];
  return kNoError;
}

}  // namespace analysis
