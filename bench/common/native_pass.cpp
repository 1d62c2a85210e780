// Built with -O3 -march=native by the benchmarks that name it as their floor.
#include "native_pass.h"

#include <cstdint>
#include <limits>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace suite_bench {

namespace {

void ScalarMinMax(const float *p, std::size_t count, float &lo, float &hi) {
  for (std::size_t i = 0; i < count; ++i) {
    lo = p[i] < lo ? p[i] : lo;
    hi = p[i] > hi ? p[i] : hi;
  }
}

}  // namespace

#if defined(__AVX2__)
// The samples up to the first 32-byte boundary one by one, then aligned loads of 32 samples into
// four independent pairs of accumulators, folded at the end. With the accumulator as the second
// operand, a NaN sample leaves it unchanged.
void NativeMinMaxPass(const float *p, std::size_t count, float *lo, float *hi) {
  _mm256_zeroupper();
  float l = std::numeric_limits<float>::infinity(), h = -l;
  std::size_t i = 0;
  const std::size_t head = ((32 - reinterpret_cast<std::uintptr_t>(p) % 32) % 32) / sizeof(float);
  if (head < count) {
    ScalarMinMax(p, head, l, h);
    i = head;
    __m256 lo0 = _mm256_set1_ps(l), lo1 = lo0, lo2 = lo0, lo3 = lo0;
    __m256 hi0 = _mm256_set1_ps(h), hi1 = hi0, hi2 = hi0, hi3 = hi0;
    for (; i + 32 <= count; i += 32) {
      const __m256 a = _mm256_load_ps(p + i), b = _mm256_load_ps(p + i + 8);
      const __m256 c = _mm256_load_ps(p + i + 16), d = _mm256_load_ps(p + i + 24);
      lo0 = _mm256_min_ps(a, lo0);
      lo1 = _mm256_min_ps(b, lo1);
      lo2 = _mm256_min_ps(c, lo2);
      lo3 = _mm256_min_ps(d, lo3);
      hi0 = _mm256_max_ps(a, hi0);
      hi1 = _mm256_max_ps(b, hi1);
      hi2 = _mm256_max_ps(c, hi2);
      hi3 = _mm256_max_ps(d, hi3);
    }
    alignas(32) float ls[8], hs[8];
    _mm256_store_ps(ls, _mm256_min_ps(_mm256_min_ps(lo0, lo1), _mm256_min_ps(lo2, lo3)));
    _mm256_store_ps(hs, _mm256_max_ps(_mm256_max_ps(hi0, hi1), _mm256_max_ps(hi2, hi3)));
    for (int k = 0; k < 8; ++k) {
      l = ls[k] < l ? ls[k] : l;
      h = hs[k] > h ? hs[k] : h;
    }
  }
  ScalarMinMax(p + i, count - i, l, h);
  *lo = l;
  *hi = h;
}

bool NativeMinMaxPassUsesAvx2() { return true; }
#else
void NativeMinMaxPass(const float *p, std::size_t count, float *lo, float *hi) {
  float l = std::numeric_limits<float>::infinity(), h = -l;
  ScalarMinMax(p, count, l, h);
  *lo = l;
  *hi = h;
}

bool NativeMinMaxPassUsesAvx2() { return false; }
#endif

}  // namespace suite_bench
