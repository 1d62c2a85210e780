// Scalar pieces shared by both formula evaluators: the function table's
// values and the reading of a component sample. The library functions come
// from formula_vector_math.h, as the block program's do.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "formula/formula_compiler.h"
#include "formula/formula_vector_math.h"

namespace wavsmith::formula_detail {

// log10 and ln of exactly 0 give this value instead of -infinity.
inline constexpr double kLogOfZero = -999999999.0;

inline double Fix(double v) {
  // Truncated toward zero to a 32-bit integer value; beyond that range the
  // nearest end of the range, and not-a-number gives 0.
  if (!(v == v)) return 0.0;
  if (v >= 2147483647.0) return 2147483647.0;
  if (v <= -2147483648.0) return -2147483648.0;
  return static_cast<double>(static_cast<int32_t>(v));
}

// Value of function `f` (not D) at v. halfDt is dt / 2 for the impulse d.
inline double Apply(int f, double v, double halfDt) {
  switch (f) {
    case kFnSin: return LibraryFunction(LibraryFn::Sin, v);
    case kFnCos: return LibraryFunction(LibraryFn::Cos, v);
    case kFnCtg: return 1.0 / LibraryFunction(LibraryFn::Tan, v);
    case kFnTg:
    case kFnTan: return LibraryFunction(LibraryFn::Tan, v);
    case kFnLog10: return v == 0.0 ? kLogOfZero : LibraryFunction(LibraryFn::Log10, v);
    case kFnLn: return v == 0.0 ? kLogOfZero : LibraryFunction(LibraryFn::Log, v);
    case kFnExp: return LibraryFunction(LibraryFn::Exp, v);
    case kFnSqrt: return std::sqrt(v);
    case kFnImpulse: return std::fabs(v) < halfDt ? 1.0 : 0.0;
    case kFnStep: return v >= 0.0 ? 1.0 : 0.0;
    case kFnAbs: return std::fabs(v);
    case kFnFix: return Fix(v);
    default: return 0.0;
  }
}

// Sample of a component row at the index nearest to t / dt; 0 outside the row.
inline double ComponentAt(const double *row, int64_t rowLen, double t, double dt) {
  if (row == nullptr) return 0.0;
  const double q = t / dt;
  if (!(q > -0.5 && q < static_cast<double>(rowLen) - 0.5)) return 0.0;
  const int64_t k = std::llround(q);
  return (k >= 0 && k < rowLen) ? row[k] : 0.0;
}

// Sample i of D(K; shift): delayed (advance false) or advanced by `shift`.
inline double ShiftedAt(const double *row, int64_t rowLen, int64_t i, int64_t shift,
                        bool advance, int64_t nseg) {
  if (row == nullptr) return 0.0;
  int64_t k;
  if (advance) {
    if (i + shift > nseg) return 0.0;
    k = i + shift;
  } else {
    if (i < shift) return 0.0;
    k = i - shift;
  }
  return (k >= 0 && k < rowLen) ? row[k] : 0.0;
}

// The shift of D as atoi reads the token's text (digits before the point),
// kept within a range no row reaches.
inline int64_t ShiftOf(const char *text) {
  int64_t v = 0;
  for (const char *p = text; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > (int64_t{1} << 40)) return int64_t{1} << 40;
  }
  return v;
}

// a ^ b. A square is the exact product a * a (correctly rounded, as the
// written expression a * a or a ^ 2 means); other powers come from pow.
inline double Power(double a, double b) { return b == 2.0 ? a * a : std::pow(a, b); }

// Value of a number token as atof reads the compiler's "%.12f" text.
double NumberOf(const char *text);

}  // namespace wavsmith::formula_detail
