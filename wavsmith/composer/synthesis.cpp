// Synthesis of the standard component types and the period rows' conversions.
#include "composer/synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "analysis/generators.h"
#include "composer/komponent_texts.h"

namespace wavsmith {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kIntLimit = 9007199254740992.0;  // 2^53

// --- Messages of refused parameter sets -------------------------------------

constexpr const char *kErrTitleEn = "Error setting parameters";
constexpr const char *kErrTitleRu = "Ошибка задания параметров";

UserMessage Refusal(const char *en, const char *ru) {
  return UserMessage{kErrTitleEn, en, kErrTitleRu, ru};
}

UserMessage FrequencyError() {
  return Refusal("The frequency must be greater than zero.", "Частота должна быть больше нуля.");
}
UserMessage PeriodError() {
  return Refusal("The period must be greater than zero.", "Период должен быть больше нуля.");
}
UserMessage CyclesError() {
  return Refusal("The number of cycles must be greater than zero.",
                 "Количество циклов должно быть больше нуля.");
}
UserMessage TimeConstantError() {
  return Refusal("The time constant must be greater than zero.",
                 "Постоянная времени должна быть больше нуля.");
}
UserMessage RisingExponentError() {
  return Refusal("The time constant is too short for the sampling period: the rising pulse would grow beyond any "
                 "number one sampling period after the delay.",
                 "Постоянная времени слишком мала для периода дискретизации: нарастающий импульс через период "
                 "дискретизации после задержки вышел бы за пределы любого числа.");
}
UserMessage SamplingError() {
  return Refusal("The sampling period must be greater than zero.",
                 "Период дискретизации должен быть больше нуля.");
}
UserMessage SegmentError() {
  return Refusal("The segment duration must be greater than zero.",
                 "Длительность сегмента должна быть больше нуля.");
}
UserMessage PointsError() {
  return Refusal("The number of points per segment is out of range.",
                 "Количество точек сегмента вне допустимого диапазона.");
}
UserMessage DutyError() {
  return Refusal("The duty ratio must lie between 0 and 100 %.",
                 "Коэффициент заполнения должен лежать в пределах от 0 до 100 %.");
}
UserMessage EmptyCycleError() {
  return Refusal("A period of the sequence holds no samples: lengthen the impulse or the period.",
                 "Период последовательности не содержит ни одной точки: увеличьте длительность "
                 "импульса или период.");
}

// --- Grid arithmetic -----------------------------------------------------------

// The whole number nearest to q, when q lies within rounding noise of it.
bool NearWhole(double q, double &whole) {
  whole = std::nearbyint(q);
  return std::fabs(q - whole) <= 1e-9 * std::max(1.0, std::fabs(q));
}

// q truncated toward zero, a quotient within rounding noise of a whole number
// counting as that number.
double TruncNoiseFree(double q) {
  double whole;
  if (NearWhole(q, whole)) return whole;
  return std::trunc(q);
}

// Number of integers k with k0 <= k < x (the loops "for k from k0 while k < x").
int64_t CountFrom(int64_t k0, double x) {
  if (!(x > static_cast<double>(k0))) return 0;
  x = std::min(x, kIntLimit);
  double whole;
  const double top = NearWhole(x, whole) ? whole : std::ceil(x);
  return std::max<int64_t>(0, static_cast<int64_t>(top) - k0);
}

// Integer of a truncated double, saturated so it converts safely.
int64_t SaturatedInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -kIntLimit, kIntLimit));
}

double PhaseDegrees(double phase, int32_t ring) { return ring == 2 ? phase : phase * 180.0 / kPi; }
double PhaseRadians(double phase, int32_t ring) { return ring == 2 ? phase * kPi / 180.0 : phase; }

// Writes consecutive stretches of samples from index j on, keeping only the
// samples that fall inside 0 .. last (last <= MAX_POINTS).
struct StretchWriter {
  double *row;
  int64_t last;
  int64_t j = 0;

  // value(k) gives sample k of the stretch (k a whole number as a double). The
  // loop counts in int, which keeps its conversion to double in vector form;
  // k = kb + i is exact, as every count stays within 2^53.
  template <typename Value>
  void Stretch(int64_t count, Value value) {
    if (count <= 0) return;
    const int64_t kb = std::max<int64_t>(0, -j);
    const int64_t ke = std::min<int64_t>(count, last + 1 - j);
    if (kb < ke) {
      double *out = row + (j + kb);
      const double first = static_cast<double>(kb);
      const int len = static_cast<int>(ke - kb);  // at most last + 1 samples
      for (int i = 0; i < len; ++i) out[i] = value(first + static_cast<double>(i));
    }
    j += count;
  }
  void Level(int64_t count, double v) {
    if (count <= 0) return;
    const int64_t b = std::max<int64_t>(0, j);
    const int64_t e = std::min<int64_t>(j + count, last + 1);
    if (b < e) std::fill(row + b, row + e, v);
    j += count;
  }
};

bool UsesCycles(int type) {
  switch (type) {
    case 2: case 4: case 5: case 6: case 13: case 14: case 15: case 16: case 17:
      return true;
    default:
      return false;
  }
}

// --- The type arms -----------------------------------------------------------
// Each arm has the segment validated, the common fields set in `r`, and the
// row sized for Nseg + 1 samples. An arm may refuse before it writes a sample.

struct Arm {
  KomponentRec &r;
  ParamRows &p;
  const SegmentParams &seg;
  double *row;
  analysis::RandomSource *noise;
  SynthResult &res;

  int32_t n() const { return seg.Nseg; }
  double dt() const { return seg.dt; }
  double A() const { return r.amplitude; }

  void Warn(const char *titleEn, const char *textEn, const char *titleRu, const char *textRu) {
    res.warned = true;
    res.warning = UserMessage{titleEn, textEn, titleRu, textRu};
  }
  bool Refuse(UserMessage m) {
    res.ok = false;
    res.error = m;
    return false;
  }

  // Sine pattern over n samples and its continuation at sample n, `offset`
  // added as the samples are written.
  void SinePatternRow(double amplitude, double phaseDeg, double cycles, double *out,
                      double offset = 0.0) {
    analysis::SinePattern(n(), amplitude, phaseDeg, cycles, out, offset);
    analysis::SinePattern(1, amplitude, phaseDeg + 360.0 * cycles, 0.0, out + n(), offset);
  }

  bool Dc() {
    std::fill(row, row + n() + 1, r.level);
    return true;
  }

  bool Sine() {  // types 2, 4, 5, 6
    r.initialPhase = p.FASA_t6r1;
    r.shiftVoltage = p.OFFS_t6r2;
    const double phi = PhaseDegrees(r.initialPhase, p.ring1);
    const double a = A(), shift = r.shiftVoltage;
    const int64_t count = int64_t{n()} + 1;
    if (r.type == 2) {
      SinePatternRow(a, phi, r.cycles, row, shift);
      return true;
    }
    SinePatternRow(a, r.type == 5 ? phi : phi + 90.0, r.cycles, row);
    const double k = r.type == 6 ? 0.25 : 0.5;
    for (int64_t i = 0; i < count; ++i) row[i] = k * (a - row[i]) + shift;
    return true;
  }

  bool SincArm() {
    p.DELAY_t6r1 = r.sincShift = SnapSinc(p.DELAY_t6r1, dt());
    p.Dt_t6r2 = r.sincInterval = SnapSinc(p.Dt_t6r2, dt());
    r.shiftVoltage = p.OFFS_t6r3;
    analysis::Sinc(n() + 1, A(), r.sincShift, r.sincInterval, row, r.shiftVoltage);
    return true;
  }

  bool Rectangle() {  // type 7
    r.delay = p.DO_IMP_t6r1;
    p.DLINA_IMP_t6r2 = r.pulseDuration = SnapToSampling(p.DLINA_IMP_t6r2, dt());
    r.shiftVoltage = p.OFFS_t6r3;
    r.toggle = p.polar[0];
    const double a = r.toggle == 1 ? A() : -A();
    const int64_t d0 = RoundRealToNearestInteger(r.delay / dt());
    const int64_t w = RoundRealToNearestInteger(r.pulseDuration / dt());
    // Base line, with samples d0 .. d0 + w (both included) on the pulse level;
    // every sample is written once.
    const int64_t end = int64_t{n()} + 1;
    const int64_t b = std::clamp<int64_t>(d0, 0, end);
    const int64_t e = std::max(b, std::clamp<int64_t>(d0 + w + 1, 0, end));
    std::fill(row, row + b, r.shiftVoltage - a);
    std::fill(row + b, row + e, r.shiftVoltage + a);
    std::fill(row + e, row + end, r.shiftVoltage - a);
    return true;
  }

  bool Exponential() {  // types 8, 9, 12
    r.amplitude = p.UROVENI_t6r0;
    p.DO_IMP_t6r1 = r.delay = SnapToSampling(p.DO_IMP_t6r1, dt());
    r.timeConstant = p.DLINA_IMP_t6r2;
    r.shiftVoltage = p.OFFS_t6r3;
    if (r.type == 8) r.toggle = p.polar[2];
    const double amp = r.amplitude, d = r.delay, tau = r.timeConstant, shift = r.shiftVoltage;
    const double step = dt();
    double t = 0.0;
    const int32_t last = n();
    // The rising pulse reaches amp * e^(dt / tau) one sampling period after the delay: a time
    // constant below dt / 709 makes that sample infinite, so such a pulse is refused while the
    // sample lies in the segment.
    if (r.type == 8 && r.toggle != 1 && d + step >= 0.0 && d < last * step &&
        !std::isfinite(shift + amp * std::exp(step / tau)))
      return Refuse(RisingExponentError());
    if (r.type == 8 && r.toggle == 1) {  // falling from the delay on
      for (int32_t i = 0; i <= last; ++i, t += step)
        row[i] = t - d >= 0.0 ? shift + amp * std::exp(-(t - d) / tau) : shift;
    } else if (r.type == 8) {  // rising up to one sampling period after the delay
      for (int32_t i = 0; i <= last; ++i, t += step)
        row[i] = (step + d) - t >= 0.0 ? shift + amp * std::exp((t - d) / tau) : shift;
    } else if (r.type == 9) {
      for (int32_t i = 0; i <= last; ++i, t += step)
        row[i] = shift + amp * std::exp(-std::fabs(t - d) / tau);
    } else {
      const double tau2 = tau * tau;
      if (tau2 >= std::numeric_limits<double>::min()) {
        for (int32_t i = 0; i <= last; ++i, t += step) {
          const double x = t - d;
          row[i] = shift + amp * std::exp(-(x * x) / tau2);
        }
      } else {
        // A time constant whose square is no normal number: the quotient is taken first, so the
        // peak is exp(0) and not 0 / 0.
        for (int32_t i = 0; i <= last; ++i, t += step) {
          const double q = (t - d) / tau;
          row[i] = shift + amp * std::exp(-(q * q));
        }
      }
    }
    return true;
  }

  bool Triangle() {  // types 10, 11
    p.DO_IMP_t6r1 = r.delay = SnapToSampling(p.DO_IMP_t6r1, dt());
    p.DLINA_IMP_t6r2 = r.pulseDuration = SnapToSampling(p.DLINA_IMP_t6r2, dt());
    r.toggle = p.polar[3];
    int64_t nr, nf;
    if (r.type == 10) {
      r.riseDuration = p.DLINA_SREZA_t6r3;
      r.shiftVoltage = p.OFFS_t5r0;
      if (r.riseDuration > r.pulseDuration)
        Warn(texts::kAsymTitleEn, texts::kAsymTextEn, texts::kAsymTitleRu, texts::kAsymTextRu);
      nr = RoundRealToNearestInteger(r.riseDuration / dt());
      nf = RoundRealToNearestInteger((r.pulseDuration - r.riseDuration) / dt());
    } else {
      r.shiftVoltage = p.OFFS_t6r3;
      nr = RoundRealToNearestInteger(r.pulseDuration / (2.0 * dt()));
      nf = RoundRealToNearestInteger((r.pulseDuration - r.pulseDuration / 2.0) / dt());
    }
    const double a = r.toggle == 1 ? A() : -A();
    const double shift = r.shiftVoltage;
    const int64_t nd = RoundRealToNearestInteger(r.delay / dt());
    StretchWriter wr{row, n()};
    wr.Level(nd, shift);
    if (nd < 0) wr.j = nd;  // a negative delay starts the pulse before sample 0
    if (nr > 0) {
      const double up = a / static_cast<double>(nr);
      wr.Stretch(nr, [&](double k) { return shift + up * k; });
    }
    if (nf > 0) {
      const double down = a / static_cast<double>(nf);
      wr.Stretch(nf, [&](double k) { return shift + (a - down * k); });
    }
    wr.j = std::max<int64_t>(wr.j, 0);
    wr.Level(int64_t{n()} + 1 - wr.j, shift);
    return true;
  }

  bool SquareSeq() {  // type 13
    r.initialPhase = p.FASA_t6r1;
    r.shiftVoltage = p.OFFS_t6r2;
    r.duty = p.SKVAJN_t6r3;
    if (!(r.duty >= 0.0 && r.duty <= 100.0)) return Refuse(DutyError());
    double phase = PhaseDegrees(r.initialPhase, p.ring1);
    const double f = n() > 0 ? r.cycles / n() : 0.0;
    // The shift voltage is added in the generator's own pass.
    analysis::SquareWave(n(), A(), f, &phase, r.duty, row, r.shiftVoltage);
    analysis::SquareWave(1, A(), f, &phase, r.duty, row + n(), r.shiftVoltage);
    return true;
  }

  bool TriangleSeq() {  // type 16
    r.initialPhase = p.FASA_t6r1;
    r.shiftVoltage = p.OFFS_t6r2;
    double phase = PhaseDegrees(r.initialPhase, p.ring1);
    const double f = n() > 0 ? r.cycles / n() : 0.0;
    analysis::TriangleWave(n(), A(), f, &phase, row, r.shiftVoltage);
    analysis::TriangleWave(1, A(), f, &phase, row + n(), r.shiftVoltage);
    return true;
  }

  bool Trapeze() {  // type 14
    p.DLINA_IMPULS_t6r1 = r.pulseDuration = SnapToSampling(p.DLINA_IMPULS_t6r1, dt());
    p.DLINA_FRONTA_t6r2 = r.riseDuration = SnapToSampling(p.DLINA_FRONTA_t6r2, dt());
    p.DLINA_SREZA_t6r3 = r.fallDuration = SnapToSampling(p.DLINA_SREZA_t6r3, dt());
    r.shiftVoltage = p.OFFS_t5r3;
    const double spare =
        n() / r.cycles - (r.pulseDuration + r.riseDuration + r.fallDuration) / dt();
    const int64_t nr = std::max<int64_t>(0, RoundRealToNearestInteger(r.riseDuration / dt()));
    const int64_t np = std::max<int64_t>(0, RoundRealToNearestInteger(r.pulseDuration / dt()));
    const int64_t nf = std::max<int64_t>(0, RoundRealToNearestInteger(r.fallDuration / dt()));
    const int64_t nb = std::max<int64_t>(0, SaturatedInt(TruncNoiseFree(spare)));
    if (nr + np + nf + nb == 0) return Refuse(EmptyCycleError());
    if (spare < 0.0)
      Warn(texts::kTrapezeTitleEn, texts::kTrapezeTextEn, texts::kTrapezeTitleRu,
           texts::kTrapezeTextRu);
    const double a = A(), shift = r.shiftVoltage;
    const double up = nr > 0 ? 2.0 * a / static_cast<double>(nr) : 0.0;
    const double down = nf > 0 ? 2.0 * a / static_cast<double>(nf) : 0.0;
    StretchWriter wr{row, n()};
    while (wr.j <= wr.last) {
      wr.Stretch(nr, [&](double k) { return shift - a + up * k; });
      wr.Level(np, shift + a);
      wr.Stretch(nf, [&](double k) { return shift + a - down * k; });
      wr.Level(nb, shift - a);
    }
    return true;
  }

  bool Sawtooth() {  // type 15
    r.initialPhase = p.FASA_t6r1;
    r.shiftVoltage = p.OFFS_t6r2;
    p.DLINA_IMP_t6r3 = r.pulseDuration = SnapToSampling(p.DLINA_IMP_t6r3, dt());
    r.toggle = p.polar[1];
    const double P = r.period, d = r.pulseDuration, a = A();
    const double rampQ = d / dt();                 // ramp length in samples
    const double bottomQ = (P - d - dt()) / dt();  // bottom stretch bound
    if (CountFrom(0, rampQ) + CountFrom(0, bottomQ) == 0) return Refuse(EmptyCycleError());
    if (d > seg.segmentDuration / r.cycles)
      Warn(texts::kSawTitleEn, texts::kSawTextEn, texts::kSawTitleRu, texts::kSawTextRu);
    // The phase shifts the first period by whole samples; taken modulo one
    // turn so a negative or multi-turn phase lands inside the first period.
    double phase = r.initialPhase;
    const double turn = p.ring1 == 1 ? kTwoPi : 360.0;
    phase -= turn * std::floor(phase / turn);
    int64_t k0 = SaturatedInt(std::trunc(P * phase / turn / dt()));
    int64_t k1 = rampQ < static_cast<double>(k0) ? SaturatedInt(std::trunc(k0 - rampQ)) : 0;
    const double step = rampQ > 0.0 ? a / rampQ : 0.0;
    // Rising: -A + 2k (A / (d / dt)); falling: A - 2k (A / (d / dt)).
    const double from = r.toggle == 1 ? -a : a;
    const double slope = r.toggle == 1 ? 2.0 * step : -2.0 * step;
    // Every sample 0 .. Nseg is written once, the shift voltage added as it is written.
    const double shift = r.shiftVoltage;
    const bool shifted = shift != 0.0;
    const double bottom = shifted ? -a + shift : -a;
    StretchWriter wr{row, n()};
    while (wr.j <= wr.last) {
      const double first = static_cast<double>(k0);
      const int64_t ramp = CountFrom(k0, rampQ);
      if (shifted)
        wr.Stretch(ramp, [&](double k) { return (from + slope * (first + k)) + shift; });
      else
        wr.Stretch(ramp, [&](double k) { return from + slope * (first + k); });
      wr.Level(CountFrom(k1, bottomQ), bottom);
      k0 = k1 = 0;
    }
    return true;
  }

  bool Lam() {  // type 17
    r.initialAmplitude = p.Urov1_t6r0;
    r.finalAmplitude = p.Urov2_t6r1;
    r.shiftVoltage = p.OFFS_t6r2;
    // The sine of one cycle count over the segment, multiplied onto the ramp
    // block by block: a block of the pattern is the same pattern with its
    // share of the cycles, started at the phase the block begins with.
    analysis::Ramp(n(), r.initialAmplitude, r.finalAmplitude, row);
    const double shift = r.shiftVoltage;
    constexpr int kBlock = 4096;
    double sine[kBlock];
    for (int32_t b = 0; b < n(); b += kBlock) {
      const int len = static_cast<int>(std::min<int32_t>(kBlock, n() - b));
      const double startDeg = 360.0 * (r.cycles * b / n() - std::floor(r.cycles * b / n()));
      analysis::SinePattern(len, 1.0, startDeg, r.cycles * len / n(), sine);
      double *out = row + b;
      for (int k = 0; k < len; ++k) out[k] = shift + sine[k] * out[k];
    }
    row[n()] = shift;  // the pattern covers samples 0 .. Nseg - 1
    return true;
  }

  bool Lfm() {  // type 18
    r.initialFrequency = p.BEGIN_FREG_t6r1;
    r.finalFrequency = p.END_FREG_t6r2;
    r.shiftVoltage = p.OFFS_t6r3;
    // The generator counts frequencies in cycles per sample and reaches the
    // final one at sample n; one sample more, with the final frequency scaled
    // to match, gives the same samples plus sample Nseg.
    const double f1 = r.initialFrequency * dt();
    const double f2 = r.finalFrequency * dt();
    const double f2ext = n() > 0 ? f1 + (f2 - f1) * (n() + 1.0) / n() : f1;
    analysis::Chirp(n() + 1, A(), f1, f2ext, row, r.shiftVoltage);
    return true;
  }

  bool Lpm() {  // type 19
    r.carrierFrequency = p.FREGUENC_0_t5r0;
    p.PERIOD_KOMP_0_t5r1 = r.carrierPeriod = SnapToSampling(p.PERIOD_KOMP_0_t5r1, dt());
    r.frequency = p.FREGUENC_t5r2;
    p.PERIOD_KOMP_t5r3 = r.period = SnapToSampling(p.PERIOD_KOMP_t5r3, dt());
    r.cycles = p.KOL_CIKL_t5r4;
    r.initialPhase = p.FASA_t6r1;
    r.finalPhase = p.FASA2_t6r2;
    r.shiftVoltage = p.OFFS_t6r3;
    const double psi1 = PhaseRadians(r.initialPhase, p.ring1);
    const double psi2 = PhaseRadians(r.finalPhase, p.ring2);
    const double w = kTwoPi * r.carrierFrequency;
    const double slope = (psi2 - psi1) / seg.segmentDuration;
    const double a = A(), shift = r.shiftVoltage, step = dt();
    double t = 0.0;
    for (int32_t i = 0; i <= n(); ++i, t += step) row[i] = shift + a * std::sin(w * t + psi1 + slope * t);
    return true;
  }

  bool Noise() {  // type 20
    if (noise != nullptr)
      analysis::WhiteNoise(n() + 1, A(), *noise, row);
    else
      analysis::WhiteNoise(n() + 1, A(), -1, row);
    return true;
  }

  bool Run() {
    switch (r.type) {
      case 1: r.level = p.UROVENI_t6r0; return Dc();
      case 2: case 4: case 5: case 6: return Sine();
      case 3: return SincArm();
      case 7: return Rectangle();
      case 8: case 9: case 12: return Exponential();
      case 10: case 11: return Triangle();
      case 13: return SquareSeq();
      case 14: return Trapeze();
      case 15: return Sawtooth();
      case 16: return TriangleSeq();
      case 17: return Lam();
      case 18: return Lfm();
      case 19: return Lpm();
      case 20: return Noise();
      default: return true;
    }
  }
};

// Checks that refuse a parameter set before anything is computed.
bool Validate(int type, const ParamRows &p, const SegmentParams &seg, const double *row,
              std::size_t rowSize, UserMessage &error) {
  if (seg.Nseg < 0 || seg.Nseg > MAX_POINTS || row == nullptr ||
      rowSize < static_cast<std::size_t>(seg.Nseg) + 1) {
    error = PointsError();
    return false;
  }
  if (!(seg.dt > 0.0) || !std::isfinite(seg.dt)) {
    error = SamplingError();
    return false;
  }
  if (UsesCycles(type) && !(p.KOL_CIKL_t5r2 > 0.0)) {
    error = CyclesError();
    return false;
  }
  if (type == 15 && !(p.PERIOD_KOMP_t5r1 > 0.0)) {
    error = PeriodError();
    return false;
  }
  if ((type == 8 || type == 9 || type == 12) && !(p.DLINA_IMP_t6r2 > 0.0)) {
    error = TimeConstantError();
    return false;
  }
  if ((type == 15 || type == 19) && !(seg.segmentDuration > 0.0)) {
    error = SegmentError();
    return false;
  }
  return true;
}

}  // namespace

double SnapToSampling(double v, double dt) {
  if (!(dt > 0.0)) return v;
  const double q = (v * 1e10) / (dt * 1e10);
  if (!std::isfinite(q)) return v;
  return dt * TruncNoiseFree(q);
}

std::size_t FitUtf8(const std::string &text, std::size_t limit, std::size_t chars) {
  std::size_t len = std::min(text.size(), limit);
  while (len > 0 && len < text.size() && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80)
    --len;
  // The start of the character after the first `chars` ones, when it lies before len.
  std::size_t seen = 0;
  for (std::size_t i = 0; i < len; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == chars) return i;
  }
  return len;
}

double SnapSinc(double v, double dt) { return v >= 1e-4 ? v : SnapToSampling(v, dt); }

int64_t RoundRealToNearestInteger(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int64_t>(std::round(std::clamp(x, -kIntLimit, kIntLimit)));
}

const char *KomponentTypeName(int type, int langFlag) {
  if (type < 1 || type > 20) return "";
  return langFlag ? texts::kTypeNameEn[type - 1] : texts::kTypeNameRu[type - 1];
}

std::string FormatKomponentSummary(const KomponentRec &r, int32_t ring1, int32_t ring2,
                                   int32_t toggle2, int langFlag) {
  const int type = r.type;
  if (type < 1 || type > 20) return std::string();
  const char *fmt = langFlag ? texts::kSummaryEn[type - 1] : texts::kSummaryRu[type - 1];
  auto unit = [&](int32_t ring) {
    if (langFlag) return ring == 2 ? texts::kDegreeEn : texts::kRadianEn;
    return ring == 2 ? texts::kDegreeRu : texts::kRadianRu;
  };
  auto glyph = [](int toggle, int32_t state) {
    return texts::kToggleGlyph[toggle - 1][state == 1 ? 0 : 1];
  };
  char buf[1024];
  const double A = r.amplitude, sh = r.shiftVoltage;
  switch (type) {
    case 1:
      std::snprintf(buf, sizeof buf, fmt, r.level);
      break;
    case 2: case 4: case 5: case 6: case 16:
      std::snprintf(buf, sizeof buf, fmt, A, r.initialPhase, unit(ring1), sh, r.frequency, r.cycles);
      break;
    case 3: case 20:
      std::snprintf(buf, sizeof buf, fmt, A);
      break;
    case 7:
      std::snprintf(buf, sizeof buf, fmt, A, r.delay, r.pulseDuration, sh, glyph(1, r.toggle));
      break;
    case 8:
      std::snprintf(buf, sizeof buf, fmt, A, r.delay, r.timeConstant, sh, glyph(3, r.toggle));
      break;
    case 9: case 12:
      std::snprintf(buf, sizeof buf, fmt, A, r.delay, r.timeConstant, sh);
      break;
    case 10:
      std::snprintf(buf, sizeof buf, fmt, A, r.delay, r.pulseDuration, r.riseDuration, sh,
                    glyph(4, r.toggle));
      break;
    case 11:
      std::snprintf(buf, sizeof buf, fmt, A, r.delay, r.pulseDuration, sh, glyph(4, r.toggle));
      break;
    case 13:
      std::snprintf(buf, sizeof buf, fmt, A, r.initialPhase, unit(ring1), sh, r.duty, r.frequency,
                    r.cycles);
      break;
    case 14:
      std::snprintf(buf, sizeof buf, fmt, A, r.pulseDuration, r.riseDuration, r.fallDuration, sh,
                    r.frequency, r.cycles, glyph(2, toggle2));
      break;
    case 15:
      std::snprintf(buf, sizeof buf, fmt, A, r.initialPhase, unit(ring1), sh, r.pulseDuration,
                    r.frequency, r.cycles);
      break;
    case 17:
      std::snprintf(buf, sizeof buf, fmt, r.initialAmplitude, r.finalAmplitude, sh, r.frequency,
                    r.cycles);
      break;
    case 18:
      std::snprintf(buf, sizeof buf, fmt, A, r.initialFrequency, r.finalFrequency, sh);
      break;
    case 19:
      std::snprintf(buf, sizeof buf, fmt, A, r.initialPhase, unit(ring1), r.finalPhase, unit(ring2),
                    sh, r.frequency, r.cycles);
      break;
    default:
      buf[0] = '\0';
  }
  return std::string(buf);
}

SynthResult SynthesizeKomponent(int type, ParamRows &rows, const SegmentParams &seg, int langFlag,
                                KomponentRec &rec, double *row, std::size_t rowSize,
                                analysis::RandomSource *noise) {
  SynthResult res;
  const bool standard = type >= 1 && type <= 20;
  if (standard && !Validate(type, rows, seg, row, rowSize, res.error)) {
    res.ok = false;
    return res;
  }
  // Work on copies: a refusal inside an arm leaves record and rows untouched.
  KomponentRec r = rec;
  ParamRows p = rows;
  r.type = type;
  r.frequency = p.FREGUENC_t5r0;
  r.period = p.PERIOD_KOMP_t5r1;
  r.cycles = p.KOL_CIKL_t5r2;
  r.amplitude = p.AMPLITUDA2_t6r0 / 2.0;
  if (standard) {
    Arm arm{r, p, seg, row, noise, res};
    if (!arm.Run()) return res;
    CopyUtf8Field(r.text, FormatKomponentSummary(r, p.ring1, p.ring2, p.polar[1], langFlag));
  }
  rec = r;
  rows = p;
  return res;
}

// --- Period rows -----------------------------------------------------------------

PeriodRowsResult CommitPeriodRows(UpperRow which, double value, double previousPeriod,
                                  double segmentDuration, double dt) {
  PeriodRowsResult res;
  auto refuse = [&](UserMessage m) {
    res.ok = false;
    res.error = m;
    return res;
  };
  if (!(dt > 0.0) || !std::isfinite(dt)) return refuse(SamplingError());
  double Tn = 0.0;
  switch (which) {
    case UpperRow::Frequency:
      if (!(value > 0.0) || !std::isfinite(value)) return refuse(FrequencyError());
      Tn = 1.0 / value;
      break;
    case UpperRow::Period:
      if (!(value > 0.0) || !std::isfinite(value)) return refuse(PeriodError());
      Tn = value;
      break;
    case UpperRow::Cycles:
      if (!(value > 0.0) || !std::isfinite(value)) return refuse(CyclesError());
      if (!(segmentDuration > 0.0)) return refuse(SegmentError());
      Tn = segmentDuration / value;
      break;
  }
  if (!std::isfinite(Tn) || !(Tn > 0.0)) return refuse(PeriodError());
  const double To = previousPeriod;
  const double noise = 1e-9 * dt;
  double T;
  if (To > 0.0 && std::fabs(Tn - To) <= noise) {
    T = To;  // the same value committed again
  } else if (To > 0.0 && Tn - To > 0.0 && Tn - To < dt) {
    T = To + dt;
  } else if (To > 0.0 && To - Tn > 0.0 && To - Tn < dt) {
    T = To - dt;
  } else {
    T = SnapToSampling(Tn, dt);
  }
  if (T < dt) T = dt;  // a period holds at least one sample
  res.period = T;
  res.frequency = 1.0 / T;
  res.cycles = segmentDuration / T;
  res.periodPrecision = T < 1e-6 ? 1 : T < 1e-3 ? 4 : T < 1.0 ? 7 : 10;
  return res;
}

CarrierRowsResult CommitCarrierRows(UpperRow which, double value, double phase1, int32_t ring1,
                                    double phase2, int32_t ring2, double segmentDuration) {
  CarrierRowsResult res;
  auto refuse = [&](UserMessage m) {
    res.ok = false;
    res.error = m;
    return res;
  };
  if (which == UpperRow::Period) {
    if (!(value > 0.0) || !std::isfinite(value)) return refuse(PeriodError());
    res.carrierPeriod = value;
    res.carrierFrequency = 1.0 / value;
  } else {
    if (!(value > 0.0) || !std::isfinite(value)) return refuse(FrequencyError());
    res.carrierFrequency = value;
    res.carrierPeriod = 1.0 / value;
  }
  if (!(segmentDuration > 0.0)) return refuse(SegmentError());
  const double psi1 = PhaseRadians(phase1, ring1);
  const double psi2 = PhaseRadians(phase2, ring2);
  const double f = res.carrierFrequency + (psi2 - psi1) / (kTwoPi * segmentDuration);
  // A frequency within rounding noise of zero counts as zero.
  if (!(f > 1e-12 * res.carrierFrequency) || !std::isfinite(f)) return refuse(FrequencyError());
  res.frequency = f;
  res.period = 1.0 / f;
  res.cycles = segmentDuration * f;
  return res;
}

}  // namespace wavsmith
