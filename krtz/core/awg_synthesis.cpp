#include "awg_synthesis.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numeric>

#include "analysis/generators.h"
#include "message_table.h"
#include "rounding.h"

namespace krtz {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Noise records cover 0.41943 ms, in whole blocks of 1024 samples.
constexpr double kNoiseSpan = 0.00041943;
constexpr uint64_t kBlock = 1024;
// Plot range margin on both sides, volts.
constexpr double kPlotMargin = 0.025;

// trunc(x) for a non-negative finite x as an unsigned count; values beyond the range saturate
// (they are refused as too long anyway).
uint64_t Count(double x) {
  if (!(x > 0)) return 0;
  if (x >= 1.8e19) return UINT64_MAX;
  return static_cast<uint64_t>(x);
}

bool PeriodicKind(int type) {
  return type == kAwgSine || type == kAwgSaw || type == kAwgSquare || type == kAwgTriangle || type == kAwgTrapezoid;
}

// Samples per period at a rate: 3 decimals or whole samples.
double PeriodSamples(const AwgSignal &s, double rate) {
  return RoundToDecimals(rate / s.frequency, s.fractionalPeriod ? 3 : 0);
}

// Edge length in samples of the saw and the square: 2e volts at edgeSpeed volts per ns.
double EdgeSamples(const AwgSignal &s, double rate) {
  const double e = s.amplitude / 2;
  return RoundToDecimals(1e-9 * 2 * e / s.edgeSpeed * rate, 0);
}

// Fills the record from its first period s[0 .. trunc(P)) with whole samples: copy k starts at
// trunc(k x P), so a fractional period keeps its place over the record; a copy one sample longer
// than the period ends with the period's last sample. Nothing is written at or past n.
void CopyPeriods(double *s, uint64_t n, double period) {
  const uint64_t whole = std::min(Count(period), n);
  if (whole == 0) return;
  const double extra = s[whole - 1];
  for (uint64_t k = 1;; ++k) {
    const uint64_t start = Count(static_cast<double>(k) * period);
    if (start >= n) break;
    const uint64_t end = std::min(Count(static_cast<double>(k + 1) * period), n);
    const uint64_t length = end - start;
    const uint64_t body = std::min(length, whole);
    std::memcpy(s + start, s, body * sizeof(double));
    if (length > body) s[start + body] = extra;
  }
}

// One saw period over m of its pi samples: a slow segment of n1 samples, an edge of ne samples
// and a slow segment back to the start.
void SawPeriod(double *s, uint64_t m, uint64_t pi, uint64_t n1, uint64_t ne, double e, double direction) {
  // The direction ring stores 0 for a rising saw (slow rise, fast fall) and 1 for a falling one.
  const double slow = direction == 0 ? 1.0 : -1.0;
  const double steps[3] = {slow * e / static_cast<double>(n1), -slow * 2 * e / static_cast<double>(ne),
                           slow * e / static_cast<double>(pi - n1 - ne)};
  const uint64_t ends[3] = {n1, n1 + ne, pi};
  double v = 0;
  uint64_t i = 0;
  for (int part = 0; part < 3; ++part)
    for (; i < ends[part] && i < m; ++i) {
      s[i] = v;
      v += steps[part];
    }
}

// One square period over m samples with its two edges of rise and fall samples. Edge scans stop
// at m, so a duty of 0 or 100 (no edge) ends them.
//
// The falling edge follows the rising one: its scan starts no earlier than the sample after the
// rising edge, and it is written from there at the earliest. A pulse shorter than its edges
// would otherwise have its fall start inside the rise (the scan stops at the rise's first
// negative sample): the pulse then either never reaches +e and drops to -e in one sample, or
// jumps from -e to +e in one sample. Following, the two edges make a triangle whose top sample
// is +e; a pulse longer than its rising edge is written as before.
void SquarePeriod(double *s, uint64_t m, double period, double e, double duty, double edge) {
  double phase = 180 + 1.8 * duty;
  analysis::SquareWave(static_cast<int>(m), e, 1 / period, &phase, duty, s);
  const uint64_t ne = Count(edge);
  const uint64_t high = Count(period * 0.01 * duty);
  uint64_t rise = ne + 1, fall = ne + 1;
  if (high + 2 < ne) {
    rise = ne - ne / 2;
    fall = ne / 2;
  }
  // Writes an edge found from startAt on, not before sample `from`; returns the sample after the
  // edge (0 when none was written).
  auto writeEdge = [&](double startAt, bool rising, uint64_t from) -> uint64_t {
    uint64_t i = std::max(Count(startAt), from);
    while (i < m && (rising ? s[i] <= 0 : s[i] >= 0)) ++i;
    // Only a change of level has an edge (a duty of 0 or 100 has none); right after a rising
    // edge the level has changed.
    if (i >= m || (from == 0 && (i == 0 || (rising ? s[i - 1] > 0 : s[i - 1] < 0)))) return 0;
    const uint64_t count = rising ? rise : fall;
    if (count == 0) return 0;
    const double step = (rising ? 2 * e : -2 * e) / static_cast<double>(count);
    double v = rising ? -e : e;
    uint64_t j = std::max(i - 1, from);
    for (uint64_t left = count; left > 0 && j < m; ++j, --left) {
      s[j] = v;
      v += step;
    }
    return j;
  };
  const uint64_t afterRise = writeEdge(period / 2 - period * duty / 200, true, 0);
  writeEdge(period / 2 + period * duty / 200 - 1.0, false, afterRise);
}

// One trapezoid period over m samples: a positive and a negative half-wave, each rising from 0
// over l1 samples, flat at the amplitude, falling over l1 samples.
void TrapezoidPeriod(double *s, uint64_t m, double period, double e, double duty) {
  const uint64_t pi = Count(period);
  const uint64_t halves[2] = {pi / 2, pi - pi / 2};
  uint64_t i = 0;
  for (int h = 0; h < 2; ++h) {
    const uint64_t len = halves[h];
    const double peak = h == 0 ? e : -e;
    const uint64_t top = Count(static_cast<double>(len) * duty / 100);
    const uint64_t l1 = (len - std::min(top, len)) / 2;
    for (uint64_t j = 0; j < len && i < m; ++j, ++i) {
      double v = peak;
      if (j < l1)
        v = peak * static_cast<double>(j) / static_cast<double>(l1);
      else if (j >= len - l1)
        v = peak * static_cast<double>(len - j) / static_cast<double>(l1);
      s[i] = v;
    }
  }
}

// The checks, quantisation and length of an FM sine without its samples: 0, 1 out of range,
// 2 too long.
int PlanFmSine(double a, double &fc, double &dev, double &fm, double rate, uint64_t &n, uint64_t &nPeriod) {
  if (!(a >= 0.01 && a <= 0.5) || !(fc >= 1e6 && fc <= 4e8) || !(fm >= 500 && fm <= 20000) ||
      !(dev >= 1000 && dev <= 100000) || !(rate == 1.25e9 || rate == 2.5e9))
    return 1;
  RoundToStep(fc, 1e6);
  RoundToStep(dev, 100);
  RoundToStep(fm, 50);
  nPeriod = Count(rate / fm);
  // The first whole number of modulation periods that is a multiple of 16 samples.
  for (uint64_t i = 1;; ++i) {
    n = nPeriod * i;
    if (n / 16 * 16 > kFmSineMaxSamples) return 2;
    if (n % 16 == 0) return 0;
  }
}

}  // namespace

const char *AwgRefusalText(AwgRefusal refusal, int language) {
  const bool en = language == 1;
  switch (refusal) {
    case AwgRefusal::kNone:
      return "";
    case AwgRefusal::kTooLong:
      return MessageTable[en ? 1 : 0][1];
    case AwgRefusal::kZeroLength:
      return en ? "The signal has no samples: set its length." : "Сигнал не содержит отсчётов: задайте его длительность.";
    case AwgRefusal::kNoFrequency:
      return en ? "The signal frequency is out of range." : "Частота сигнала вне допустимых пределов.";
    case AwgRefusal::kBadDuty:
      return en ? "The duty cycle must be within 0 to 100 %." : "Коэффициент заполнения должен быть от 0 до 100 %.";
    case AwgRefusal::kBadEdge:
      return en ? "The edge speed is too low for the period of the signal."
                : "Скорость фронта слишком мала для периода сигнала.";
    case AwgRefusal::kNegativeTime:
      return en ? "The pulse delay and duration cannot be negative."
                : "Задержка и длительность импульса не могут быть отрицательными.";
    case AwgRefusal::kFmOutOfRange:
      return en ? "The FM sine parameters are out of range." : "Параметры синуса с ЧМ вне допустимых пределов.";
    case AwgRefusal::kFmTooLong:
      return en ? "The FM sine record is too long." : "Развёртка синуса с ЧМ слишком длинная.";
  }
  return "";
}

void RoundToStep(double &x, double step) {
  const double c = std::trunc(x / step);
  const double r = x - step * c;
  x = r <= step / 2 ? step * c : step * (c + 1);
}

uint64_t PeriodicRecordLength(double frequency, double blocks, double rate) {
  const uint64_t k = Count(1024 * blocks);
  const uint64_t a = Count(frequency / 1000);
  const uint64_t b = Count(rate / 1000);
  if (a == 0 || b == 0) return k;
  // p x a must be a multiple of b: p a multiple of q = b / gcd(a, b). Of the multiples of q from
  // k on, one in every 16 / gcd(q, 16) has p = k mod 16, so a few steps find the first.
  const uint64_t q = b / std::gcd(a, b);
  uint64_t p = (k + q - 1) / q * q;
  for (int step = 0; step < 16 && p <= kAwgMemorySamples; ++step, p += q)
    if (p % 16 == k % 16) return p;
  // None fits: the first k + 16 j beyond the memory.
  if (k > kAwgMemorySamples) return k;
  return k + ((kAwgMemorySamples - k) / 16 + 1) * 16;
}

int genFM_Sine(double a, double &carrier, double &deviation, double &modulation, double rate, uint64_t &n,
               uint64_t &nPeriod, std::vector<double> &samples) {
  double fc = carrier, dev = deviation, fm = modulation;
  uint64_t count = 0, s = 0;
  if (int status = PlanFmSine(a, fc, dev, fm, rate, count, s); status != 0) return status;
  carrier = fc;
  deviation = dev;
  modulation = fm;
  n = count;
  nPeriod = s;
  // The buffer is sized to the record, not to the longest one.
  samples.resize(n + kAwgSpareSamples);
  std::fill(samples.begin() + static_cast<std::ptrdiff_t>(n), samples.end(), 0.0);
  double *out = samples.data();
  const double step = 1.0 / rate;
  for (uint64_t j = 0; j < s; ++j) {
    const double t = static_cast<double>(j) * step;
    out[j] = a * std::cos(2 * kPi * fc * t + (dev / fm) * std::sin(2 * kPi * fm * t));
  }
  CopyPeriods(out, n, static_cast<double>(s));
  return 0;
}

AwgLength AwgRecordLength(const AwgSignal &s, double rate) {
  AwgLength out;
  const double dt = 1 / rate;
  switch (s.type) {
    case kAwgLevel:
      out.n = Count(s.blocks) * kBlock;
      out.shownBlocks = s.blocks;
      break;
    case kAwgPulse:
      if (!(s.direction >= 0) || !(s.phase >= 0)) {
        out.refusal = AwgRefusal::kNegativeTime;
        return out;
      }
      // Delay and duration in whole samples each, as the pulse is written.
      out.n = std::min(Count(s.direction / dt), kAwgMemorySamples + 1) +
              std::min(Count(s.phase / dt), kAwgMemorySamples + 1) + kBlock;
      break;
    case kAwgNoise:
      out.n = Count(kNoiseSpan / dt) / kBlock * kBlock + kBlock;
      break;
    case kAwgFmSine: {
      double fc = s.frequency, dev = s.direction, fm = s.phase;
      uint64_t nPeriod = 0;
      if (int status = PlanFmSine(s.amplitude / 2, fc, dev, fm, rate, out.n, nPeriod); status != 0) {
        out.refusal = status == 1 ? AwgRefusal::kFmOutOfRange : AwgRefusal::kFmTooLong;
        return out;
      }
      break;
    }
    default:
      if (!PeriodicKind(s.type)) return out;
      if (!(s.frequency > 0) || !std::isfinite(s.frequency)) {
        out.refusal = AwgRefusal::kNoFrequency;
        return out;
      }
      out.period = PeriodSamples(s, rate);
      if (!(out.period >= 1)) {
        out.refusal = AwgRefusal::kNoFrequency;
        return out;
      }
      out.n = PeriodicRecordLength(s.frequency, s.blocks, rate);
      break;
  }
  if (s.type != kAwgLevel) out.shownBlocks = static_cast<double>(out.n) / kBlock;
  if (out.n > kAwgMemorySamples || (PeriodicKind(s.type) && out.n >= kAwgMemorySamples))
    out.refusal = AwgRefusal::kTooLong;
  else if (out.n == 0)
    out.refusal = AwgRefusal::kZeroLength;
  return out;
}

AwgSynthesis SynthesizeAwg(const AwgSignal &s, double rate, std::vector<double> &samples) {
  AwgSynthesis out;
  const AwgLength length = AwgRecordLength(s, rate);
  if (length.refusal != AwgRefusal::kNone) {
    out.refusal = length.refusal;
    return out;
  }
  const double e = s.type == kAwgLevel ? s.amplitude : s.amplitude / 2;
  const double dt = 1 / rate;
  const uint64_t n = length.n;
  const double period = length.period;
  const uint64_t pi = Count(period);
  const uint64_t m = std::min(pi, n);  // samples of the first period inside the record

  // Checks that need nothing written first.
  if ((s.type == kAwgSquare || s.type == kAwgTrapezoid) && !(s.duty >= 0 && s.duty <= 100)) {
    out.refusal = AwgRefusal::kBadDuty;
    return out;
  }
  double edge = 0;
  uint64_t n1 = 0, ne = 0;
  if (s.type == kAwgSaw || s.type == kAwgSquare) {
    edge = EdgeSamples(s, rate);
    if (!(s.edgeSpeed > 0) || !std::isfinite(edge)) {
      out.refusal = AwgRefusal::kBadEdge;
      return out;
    }
    if (s.type == kAwgSaw) {
      ne = Count(edge) + 1;
      if (ne >= pi || (pi - ne) / 2 == 0) {
        out.refusal = AwgRefusal::kBadEdge;
        return out;
      }
      n1 = (pi - ne) / 2;
    }
  }

  out.n = n;
  out.plotMin = -e;
  out.plotMax = e;
  if (s.type == kAwgFmSine) {
    double fc = s.frequency, dev = s.direction, fm = s.phase;
    uint64_t fmN = 0, nPeriod = 0;
    const int status = genFM_Sine(e, fc, dev, fm, rate, fmN, nPeriod, samples);
    if (status != 0) {
      out.refusal = status == 1 ? AwgRefusal::kFmOutOfRange : AwgRefusal::kFmTooLong;
      return out;
    }
    assert(fmN == n);
    out.fmCarrier = fc;
    out.fmDeviation = dev;
    out.fmModulation = fm;
    out.plotCount = nPeriod;
    out.plotMin -= kPlotMargin;
    out.plotMax += kPlotMargin;
    return out;
  }

  // Every kind below writes all of [0, n); only the spare tail is cleared.
  samples.resize(n + kAwgSpareSamples);
  std::fill(samples.begin() + static_cast<std::ptrdiff_t>(n), samples.end(), 0.0);
  double *out_ = samples.data();
  const int ni = static_cast<int>(n);
  switch (s.type) {
    case kAwgSine: {
      double phase = s.phase;
      analysis::SineWave(ni, e, s.frequency / rate, &phase, out_);
      break;
    }
    case kAwgTriangle: {
      double phase = s.phase;
      analysis::TriangleWave(ni, e, 1 / period, &phase, out_);
      break;
    }
    case kAwgLevel:
      std::fill(out_, out_ + n, e);
      break;
    case kAwgSaw:
      SawPeriod(out_, m, pi, n1, ne, e, s.direction);
      CopyPeriods(out_, n, period);
      break;
    case kAwgSquare:
      SquarePeriod(out_, m, period, e, s.duty, edge);
      CopyPeriods(out_, n, period);
      break;
    case kAwgTrapezoid:
      TrapezoidPeriod(out_, m, period, e, s.duty);
      CopyPeriods(out_, n, period);
      break;
    case kAwgPulse: {
      const uint64_t d1 = Count(s.direction / dt), w = Count(s.phase / dt);
      analysis::Pulse(ni, 2 * e, static_cast<int>(d1), static_cast<int>(w), out_);
      out.plotMin = std::min(0.0, 2 * e);
      out.plotMax = std::max(0.0, 2 * e);
      break;
    }
    case kAwgNoise:
      if (s.noiseKind == 0) {
        analysis::Uniform(ni, s.noiseSeed, out_);
        out.plotMin = -0.2;
        out.plotMax = 1.0;
      } else if (s.noiseKind == 1) {
        analysis::WhiteNoise(ni, e, s.noiseSeed, out_);
      } else {
        analysis::GaussNoise(ni, s.deviation, s.noiseSeed, out_);
        for (uint64_t i = 0; i < n; ++i) out_[i] = std::clamp(out_[i], -0.5, 0.5);
        out.plotMin = -0.5;
        out.plotMax = 0.5;
      }
      break;
    default:
      break;
  }

  switch (s.type) {
    case kAwgLevel:
      out.plotCount = kBlock;
      break;
    case kAwgNoise:
      out.plotCount = 128;
      break;
    case kAwgPulse:
      out.plotCount = n;
      break;
    default:
      out.plotCount = Count(2.0 * rate / s.frequency);  // two periods
      break;
  }
  out.plotCount = std::min(out.plotCount, n);
  out.plotMin -= kPlotMargin;
  out.plotMax += kPlotMargin;
  return out;
}

}  // namespace krtz
