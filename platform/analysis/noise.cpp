// Noise generators and their random source.
#include <cmath>
#include <mutex>
#include <random>

#include "analysis/generators.h"

namespace analysis {
namespace {

// Each call advances x by a fixed increment and mixes the result, so the constructor's four calls
// on one seed give four different state words.
uint64_t SplitMix64(uint64_t &x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Called here only with k of 7 and 45, so neither shift reaches 64.
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The source behind seed -1: seeded once from the system's entropy and
// continued by every call, so each call gives new samples.
std::mutex g_sharedMutex;
// Built from entropy on first use; callers reach it only through WithSeed, which holds
// g_sharedMutex around the whole fill, since Next changes its state.
RandomSource &SharedSource() {
  static RandomSource source = RandomSource::FromEntropy();
  return source;
}

template <typename Fill>
int WithSeed(int seed, Fill fill) {
  // A seed of zero or more builds a fresh source for this call only, so two calls with seed 5
  // write the same samples and need no lock.
  if (seed >= 0) {
    RandomSource source(static_cast<uint64_t>(seed));
    return fill(source);
  }
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  return fill(SharedSource());
}

int CheckArgs(int n, const double *out) {
  if (n < 0) return kInvalidCount;
  if (out == nullptr && n > 0) return kNullArray;
  return kNoError;
}

}  // namespace

RandomSource::RandomSource(uint64_t seed) {
  uint64_t x = seed;
  for (auto &s : s_) s = SplitMix64(x);
}

RandomSource RandomSource::FromEntropy() {
  std::random_device rd;
  // The first 32-bit draw goes into the upper half and is XORed with the second.
  const uint64_t seed = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  return RandomSource(seed);
}

uint64_t RandomSource::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int WhiteNoise(int n, double amplitude, RandomSource &source, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  for (int i = 0; i < n; ++i) out[i] = amplitude * (2.0 * source.NextUnit() - 1.0);
  return kNoError;
}

int Uniform(int n, RandomSource &source, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  for (int i = 0; i < n; ++i) out[i] = source.NextUnit();
  return kNoError;
}

int GaussNoise(int n, double deviation, RandomSource &source, double *out) {
  if (int st = CheckArgs(n, out); st != kNoError) return st;
  // Box-Muller: two uniform numbers give two independent normal numbers.
  constexpr double kTwoPi = 6.283185307179586;
  // Each pass takes two draws and writes two samples; with an odd n the last pass drops its sine
  // value, so n = 3 uses four draws.
  for (int i = 0; i < n; i += 2) {
    const double u1 = 1.0 - source.NextUnit();  // (0, 1]: the log stays finite
    const double u2 = source.NextUnit();
    const double r = deviation * std::sqrt(-2.0 * std::log(u1));
    out[i] = r * std::cos(kTwoPi * u2);
    if (i + 1 < n) out[i + 1] = r * std::sin(kTwoPi * u2);
  }
  return kNoError;
}

int WhiteNoise(int n, double amplitude, int seed, double *out) {
  return WithSeed(seed, [&](RandomSource &s) { return WhiteNoise(n, amplitude, s, out); });
}

int Uniform(int n, int seed, double *out) {
  return WithSeed(seed, [&](RandomSource &s) { return Uniform(n, s, out); });
}

int GaussNoise(int n, double deviation, int seed, double *out) {
  return WithSeed(seed, [&](RandomSource &s) { return GaussNoise(n, deviation, s, out); });
}

}  // namespace analysis
