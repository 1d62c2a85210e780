/*
 * Builds the preview of an AFG record of type 0 to 8. ComputeAfgPreview first picks the block
 * count K, the block length L and the seconds per sample by type. It then fills K x L samples with
 * SineWave or Pulse blocks or with direct formulas, adds the offset and sets a plot range 20 %
 * wider than the signal. Linear FM and the sweep take their uneven block lengths from ChirpBlocks.
 * Values that give no finite sample yield ok false.
 */
#include "afg_preview.h"

#include <algorithm>
#include <cmath>

#include "analysis/generators.h"
#include "rounding.h"

namespace krtz {

using analysis::Pulse;
using analysis::SineWave;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSpare = 100;  // the buffer holds this many samples past the count

// A step that is 0, negative, NaN or infinite cannot be drawn.
bool Drawable(double step) { return std::isfinite(step) && step > 0; }

// Block lengths of the linear-FM and sweep previews: block k holds s0 + d k samples, each one
// carrier cycle, for the frequencies f1 .. f2 to show as shorter or longer cycles. Empty when
// the frequencies give no block of at least one sample inside n.
std::vector<int> ChirpBlocks(double f1, double f2, int n, int k) {
  if (!(f1 > 0) || !(f2 > 0) || !std::isfinite(f1) || !std::isfinite(f2)) return {};
  const double ratio = f2 / f1;
  // Example: n = 7200, k = 10, f1 = 1000 and f2 = 2000 give ratio 2 and s0 = trunc(28800 / 30) =
  // 960. Integer division gives d = (1440 - 1920) / 9 = -53. Blocks then run 960, 907 ... 483
  // samples, 7215 in all, within n + 100.
  const double s0d = std::trunc(2.0 * n * ratio / ((ratio + 1) * k));
  if (!(s0d >= 1) || s0d > n) return {};
  const int s0 = static_cast<int>(s0d);
  const int d = (2 * n / k - 2 * s0) / (k - 1);
  std::vector<int> lengths;
  int total = 0;
  for (int b = 0; b < k; ++b) {
    const int len = s0 + d * b;
    // One block under a sample, or a total past the spare room, rejects the whole preview.
    if (len < 1 || total + len > n + kSpare) return {};
    lengths.push_back(len);
    total += len;
  }
  return lengths;
}

}  // namespace

AfgPreview ComputeAfgPreview(const SignalRecord &r, std::vector<double> &samples, std::vector<double> &envelope) {
  AfgPreview p;
  // Cleared first, so only amplitude keying leaves an envelope.
  envelope.clear();
  const int type = r.type;
  const double e = r.amplitude / 2, e2 = r.p32 / 2;
  double step = 0;
  switch (type) {
    case 0:
      // One carrier period per 720-sample block: 1000 Hz gives a step of about 1.389e-6 s and ten
      // cycles drawn.
      step = 1.0 / r.frequency / p.blockLength;
      break;
    case 1:
      p.blocks = 2;
      p.blockLength = 3600;
      // Two blocks of 3600 samples, each one keying period p64 long.
      step = r.p64 / p.blockLength;
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      // p56 seconds are spread over ten blocks of 720 samples.
      step = r.p56 / (p.blocks * p.blockLength);
      break;
    case 6:
    case 7:
    case 8:
      p.blocks = 2;
      p.blockLength = 1024;
      // Two blocks of 1024 samples, each one period of the modulating frequency p64.
      step = 1.0 / r.p64 / p.blockLength;
      break;
    default:
      return p;
  }
  step = RoundToDecimals(step, 12);
  // These early returns leave count at 0 and ok false, so nothing is drawn.
  if (!Drawable(step) || !std::isfinite(e) || !std::isfinite(r.offset) || !std::isfinite(r.phase)) return p;
  const int K = p.blocks, L = p.blockLength, n = K * L;
  p.count = n;
  p.step = step;
  samples.assign(static_cast<std::size_t>(n) + kSpare, 0.0);
  double *out = samples.data();
  double amplitudeShown = e;
  double phase = r.phase;  // the previews start at the record's phase
  switch (type) {
    case 0:
      for (int k = 0; k < K; ++k) SineWave(L, e, 1.0 / L, &phase, out + k * L);
      break;
    case 1: {
      // p64 = 0.01 s at 1000 Hz gives 10 carrier cycles of 720 samples each. The count is capped
      // at 100.
      const double m = std::min(std::trunc(r.p64 * r.frequency), 100.0);
      if (!(m >= 1) || !(r.p56 > -1)) return AfgPreview{};
      const int cycles = static_cast<int>(m);
      const int b = n / cycles;
      envelope.assign(n, 0.0);
      // The first w samples of each block are keyed on: p80 = 25 gives w = 900 of 3600. The rest
      // of the block is scaled by (1 - p56) / (1 + p56), which is a third for p56 = 0.5.
      const int w = static_cast<int>(std::clamp(std::trunc(L * r.p80 / 100), 0.0, static_cast<double>(L)));
      const double rest = (1 - r.p56) / (1 + r.p56);
      std::vector<double> carrier(static_cast<std::size_t>(n) + kSpare, 0.0);
      for (int c = 0; c < cycles; ++c) SineWave(b, e, 1.0 / b, &phase, carrier.data() + c * b);
      for (int k = 0; k < K; ++k) {
        Pulse(L, 1.0, 0, w, envelope.data() + k * L);
        for (int j = 0; j < L; ++j) {
          const int i = k * L + j;
          out[i] = carrier[i] * (j < w ? 1.0 : rest);
        }
      }
      p.keying = true;
      p.envelopeOffset = e + r.offset;
      break;
    }
    case 2:
    case 5: {
      // Linear FM spans frequency ± p40, and the sweep runs from frequency to p40.
      const double f1 = type == 2 ? r.frequency - r.p40 : r.frequency;
      const double f2 = type == 2 ? r.frequency + r.p40 : r.p40;
      const std::vector<int> lengths = ChirpBlocks(f1, f2, n, K);
      if (lengths.empty()) return AfgPreview{};
      int at = 0;
      for (int len : lengths) {
        SineWave(len, e, 1.0 / len, &phase, out + at);
        at += len;
      }
      break;
    }
    case 3: {
      for (int k = 0; k < K; ++k) {
        // The amplitude steps from e toward e2; the last block sits at e + (e2 - e)(K - 1) / K.
        const double a = e + (e2 - e) / K * k;
        for (int j = 0; j < L; ++j) {
          const int i = k * L + j;
          out[i] = a * std::sin(2 * kPi * ((K / r.p56) * i * step + r.phase / 360));
        }
      }
      amplitudeShown = std::max(e, e2);
      break;
    }
    case 4:
      for (int k = 0; k < K; ++k) {
        // Each block starts at a phase stepped from the record's phase toward p48.
        double pk = r.phase + (r.p48 - r.phase) / K * k;
        SineWave(L, e, 1.0 / L, &pk, out + k * L);
      }
      break;
    default: {
      const double wm = 2 * kPi * r.p64, wc = 2 * kPi * r.frequency;
      for (int k = 0; k < K; ++k)
        for (int j = 0; j < L; ++j) {
          // Time restarts at 0 in each block, so both blocks draw the same modulating period.
          const double t = j * step;
          double v;
          if (type == 6)
            v = e * (std::cos(wm * t) * r.p56 / 100 + 1) * std::cos(wc * t);
          else if (type == 7)
            v = e * std::cos(std::sin(wm * t) * r.p56 / wm + wc * t);
          else
            v = e * std::cos(std::sin(wm * t) * r.p56 / 360 / wm + wc * t);
          out[k * L + j] = v;
        }
      amplitudeShown = 2 * e;
      break;
    }
  }
  // Example: e = 1 and offset 0.5 give 1.5 and -0.5, widened to 1.8 and -0.6. For keying, the top
  // leaves room for the envelope of height 1 drawn at e + offset.
  double maximum = amplitudeShown + r.offset;
  if (type == 1) maximum = 1 + e + r.offset;
  double minimum = r.offset - amplitudeShown;
  minimum -= 0.2 * std::fabs(minimum);
  maximum += 0.2 * std::fabs(maximum);
  for (int i = 0; i < n; ++i) out[i] += r.offset;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(out[i])) return AfgPreview{};
  p.minimum = minimum;
  p.maximum = maximum;
  p.ok = true;
  return p;
}

}  // namespace krtz
