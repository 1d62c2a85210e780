// Standard waveform generators and element-wise array operations.
//
// Every generator writes samples 0 .. n - 1 of `out` and returns a status:
// kNoError, or a negative code when nothing was written (n < 0, a null array,
// an out-of-range duty cycle). n = 0 writes nothing and succeeds.
//
// Frequencies are in cycles per sample; phases are in degrees. The generators
// that take the phase by reference return it advanced to the sample after the
// last one, reduced to [0, 360), so consecutive calls continue the waveform.
#pragma once

#include <cstdint>

namespace analysis {

inline constexpr int kNoError = 0;
inline constexpr int kInvalidCount = -1;     // n < 0
inline constexpr int kNullArray = -2;        // an array pointer is null
inline constexpr int kInvalidArgument = -3;  // an argument outside its range

// Generators that take an `offset` add a non-zero offset to every sample in the
// same pass (the sample is the wave's value + offset, rounded once), so a
// caller that raises the wave writes the row once instead of twice; 0 leaves
// the wave's values exactly as they are.

// A sine of `amplitude` with `cycles` periods over the n samples, starting at
// `phaseDeg`: out[i] = amplitude * sin(2 pi cycles i / n + phaseDeg pi / 180).
int SinePattern(int n, double amplitude, double phaseDeg, double cycles, double *out,
                double offset = 0.0);

// A sinc of `amplitude` centred on time `delay`, sampled every `interval`:
// out[i] = amplitude * sin(pi x) / (pi x) with x = i * interval - delay, and
// out[i] = amplitude where x = 0.
int Sinc(int n, double amplitude, double delay, double interval, double *out,
         double offset = 0.0);

// Square wave of +amplitude for the first `dutyPercent` of each cycle and
// -amplitude for the rest. dutyPercent in [0, 100].
int SquareWave(int n, double amplitude, double frequency, double *phaseDeg,
               double dutyPercent, double *out, double offset = 0.0);

// Triangle wave in phase with a sine: 0 at phase 0, +amplitude at 90,
// -amplitude at 270.
int TriangleWave(int n, double amplitude, double frequency, double *phaseDeg, double *out,
                 double offset = 0.0);

// out[i] = amplitude * sin(2 pi (frequency i + phaseDeg / 360)).
int SineWave(int n, double amplitude, double frequency, double *phaseDeg, double *out);

// Straight line from `first` (sample 0) to `last` (sample n - 1); a single
// sample holds `first`.
int Ramp(int n, double first, double last, double *out);

// Sine whose frequency runs linearly from `f1` at sample 0 to `f2` at sample n
// (cycles per sample), starting at phase 0:
// out[i] = amplitude * sin(2 pi (f1 i + (f2 - f1) i^2 / (2 n))).
int Chirp(int n, double amplitude, double f1, double f2, double *out, double offset = 0.0);

// 0 everywhere except `amplitude` on samples delay .. delay + width - 1 (the
// part of them inside 0 .. n - 1).
int Pulse(int n, double amplitude, int delay, int width, double *out);

// Array operations; `out` may be one of the inputs.
int LinEv1D(const double *in, int n, double slope, double offset, double *out);
int Mul1D(const double *a, const double *b, int n, double *out);

// Source of pseudo-random numbers for the noise generators (xoshiro256**).
// Equal seeds give equal sequences, so tests can inject a seeded source.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed);
  // A source seeded from the system's entropy.
  static RandomSource FromEntropy();

  uint64_t Next();
  // Uniform in [0, 1), 53 random bits.
  double NextUnit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  uint64_t s_[4];
};

// Noise generators. A seed >= 0 gives the same samples every call with that
// seed; a negative seed (-1) continues one process-wide source seeded from
// the system's entropy, so every call gives new samples. The overloads with a
// RandomSource draw from the given source instead.
int WhiteNoise(int n, double amplitude, int seed, double *out);   // in [-amplitude, amplitude)
int Uniform(int n, int seed, double *out);                        // in [0, 1)
int GaussNoise(int n, double deviation, int seed, double *out);   // mean 0
int WhiteNoise(int n, double amplitude, RandomSource &source, double *out);
int Uniform(int n, RandomSource &source, double *out);
int GaussNoise(int n, double deviation, RandomSource &source, double *out);

}  // namespace analysis
