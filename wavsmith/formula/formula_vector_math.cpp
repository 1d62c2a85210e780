#include "formula/formula_vector_math.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#define FORMULA_MVEC 1
#include <immintrin.h>
#endif

namespace wavsmith::formula_detail {

double ScalarLibraryFunction(LibraryFn f, double v) {
  switch (f) {
    case LibraryFn::Sin: return std::sin(v);
    case LibraryFn::Cos: return std::cos(v);
    case LibraryFn::Tan: return std::tan(v);
    case LibraryFn::Exp: return std::exp(v);
    case LibraryFn::Log: return std::log(v);
    case LibraryFn::Log10: return std::log10(v);
  }
  return 0.0;
}

#if FORMULA_MVEC
// glibc's vector math entry points for AVX2 (four doubles), declared under the AVX2 target so
// the vector type is passed in a register as they expect.
#pragma GCC push_options
#pragma GCC target("avx2")
extern "C" {
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_tan(__m256d);
__m256d _ZGVdN4v_exp(__m256d);
__m256d _ZGVdN4v_log(__m256d);
__m256d _ZGVdN4v_log10(__m256d);
}

namespace {

using VectorFn = __m256d (*)(__m256d);

VectorFn VectorOf(LibraryFn f) {
  switch (f) {
    case LibraryFn::Sin: return _ZGVdN4v_sin;
    case LibraryFn::Cos: return _ZGVdN4v_cos;
    case LibraryFn::Tan: return _ZGVdN4v_tan;
    case LibraryFn::Exp: return _ZGVdN4v_exp;
    case LibraryFn::Log: return _ZGVdN4v_log;
    case LibraryFn::Log10: return _ZGVdN4v_log10;
  }
  return _ZGVdN4v_sin;
}

// The argument of lane values v: v itself, or its product with the scale.
template <int Scaled>  // 0 none, 1 s * v, 2 v * s
inline __m256d Argument(__m256d v, __m256d s) {
  if constexpr (Scaled == 1) return _mm256_mul_pd(s, v);
  if constexpr (Scaled == 2) return _mm256_mul_pd(v, s);
  return v;
}

// exp of arguments this far below zero is +0 (libm and the vector routine agree); a decaying
// exponential spends most of its samples there, where the vector routine would take its slow
// path lane by lane.
inline __m256d Call(__m256d (*fn)(__m256d), __m256d v) {
  if (fn == _ZGVdN4v_exp &&
      _mm256_movemask_pd(_mm256_cmp_pd(v, _mm256_set1_pd(-746.0), _CMP_LT_OQ)) == 0xF)
    return _mm256_setzero_pd();
  return fn(v);
}

template <__m256d (*Fn)(__m256d), int Scaled>
void Blocks(const double *a, double *d, std::size_t n, double scale) {
  const __m256d m = _mm256_set1_pd(scale);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(d + i, Call(Fn, Argument<Scaled>(_mm256_loadu_pd(a + i), m)));
  if (i < n) {
    // The tail through a padded vector: the same routine gives the same values.
    alignas(32) double in[4] = {0, 0, 0, 0}, out[4];
    for (std::size_t k = i; k < n; ++k) in[k - i] = a[k];
    _mm256_store_pd(out, Fn(Argument<Scaled>(_mm256_load_pd(in), m)));
    for (std::size_t k = i; k < n; ++k) d[k] = out[k - i];
  }
}

template <__m256d (*Fn)(__m256d)>
LibraryRoutine ScaledBlocks(const ArgumentScale *scale) {
  if (scale == nullptr) return Blocks<Fn, 0>;
  return scale->first ? Blocks<Fn, 1> : Blocks<Fn, 2>;
}

LibraryRoutine VectorRoutine(LibraryFn f, const ArgumentScale *scale) {
  switch (f) {
    case LibraryFn::Sin: return ScaledBlocks<_ZGVdN4v_sin>(scale);
    case LibraryFn::Cos: return ScaledBlocks<_ZGVdN4v_cos>(scale);
    case LibraryFn::Tan: return ScaledBlocks<_ZGVdN4v_tan>(scale);
    case LibraryFn::Exp: return ScaledBlocks<_ZGVdN4v_exp>(scale);
    case LibraryFn::Log: return ScaledBlocks<_ZGVdN4v_log>(scale);
    case LibraryFn::Log10: return ScaledBlocks<_ZGVdN4v_log10>(scale);
  }
  return ScaledBlocks<_ZGVdN4v_sin>(scale);
}

double VectorOne(LibraryFn f, double v) {
  alignas(32) double out[4];
  _mm256_store_pd(out, VectorOf(f)(_mm256_set1_pd(v)));
  return out[0];
}

}  // namespace
#pragma GCC pop_options

namespace {
const bool kAvx2 = __builtin_cpu_supports("avx2");
}  // namespace
#endif

bool VectorLibraryInUse() {
#if FORMULA_MVEC
  return kAvx2;
#else
  return false;
#endif
}

namespace {

// The scalar libm functions, for processors without AVX2.
template <LibraryFn F, int Scaled>
void ScalarBlocks(const double *a, double *d, std::size_t n, double s) {
  for (std::size_t i = 0; i < n; ++i) {
    const double v = Scaled == 1 ? s * a[i] : Scaled == 2 ? a[i] * s : a[i];
    d[i] = ScalarLibraryFunction(F, v);
  }
}

template <LibraryFn F>
LibraryRoutine ScalarScaled(const ArgumentScale *scale) {
  if (scale == nullptr) return ScalarBlocks<F, 0>;
  return scale->first ? ScalarBlocks<F, 1> : ScalarBlocks<F, 2>;
}

}  // namespace

LibraryRoutine LibraryRoutineOf(LibraryFn f, const ArgumentScale *scale) {
#if FORMULA_MVEC
  if (kAvx2) return VectorRoutine(f, scale);
#endif
  switch (f) {
    case LibraryFn::Sin: return ScalarScaled<LibraryFn::Sin>(scale);
    case LibraryFn::Cos: return ScalarScaled<LibraryFn::Cos>(scale);
    case LibraryFn::Tan: return ScalarScaled<LibraryFn::Tan>(scale);
    case LibraryFn::Exp: return ScalarScaled<LibraryFn::Exp>(scale);
    case LibraryFn::Log: return ScalarScaled<LibraryFn::Log>(scale);
    case LibraryFn::Log10: return ScalarScaled<LibraryFn::Log10>(scale);
  }
  return ScalarScaled<LibraryFn::Sin>(scale);
}

void LibraryFunction(LibraryFn f, const double *a, double *d, std::size_t n, const ArgumentScale *scale) {
  LibraryRoutineOf(f, scale)(a, d, n, scale != nullptr ? scale->s : 1.0);
}

double LibraryFunction(LibraryFn f, double v) {
#if FORMULA_MVEC
  if (kAvx2) return VectorOne(f, v);
#endif
  return ScalarLibraryFunction(f, v);
}

}  // namespace wavsmith::formula_detail
