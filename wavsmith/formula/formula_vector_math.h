// The library functions of formulas (sin, cos, tan, exp, ln, log10) evaluated on vectors.
//
// Where the processor has AVX2 they come from glibc's vector math library, four samples at a
// time; each value lies within 4 units in the last place of the scalar libm value. Elsewhere
// they are the scalar libm functions. Every evaluation of a formula (the block program, the
// node-by-node evaluation and constant folding) takes its values from here, so all of them give
// the same samples on one machine.
#pragma once

#include <cstddef>

namespace wavsmith::formula_detail {

enum class LibraryFn { Sin, Cos, Tan, Exp, Log, Log10 };

// A product that forms the argument in the same loop: s * a[i] (first true) or a[i] * s.
struct ArgumentScale {
  double s = 1.0;
  bool first = true;
};

// d[i] = f(a[i]) for i in [0, n); d may be a. With `scale`, the argument is the product (rounded,
// as a product alone is) instead of a[i].
void LibraryFunction(LibraryFn f, const double *a, double *d, std::size_t n, const ArgumentScale *scale = nullptr);

// The same loop chosen once for a function and a kind of argument, for callers that run it on
// many short pieces: routine(a, d, n, s) gives LibraryFunction(f, a, d, n, scale) with the scale
// s, the argument's kind fixed here (scale null: a[i] itself, and s is not read).
using LibraryRoutine = void (*)(const double *a, double *d, std::size_t n, double s);
LibraryRoutine LibraryRoutineOf(LibraryFn f, const ArgumentScale *scale);
// One value.
double LibraryFunction(LibraryFn f, double v);
// The scalar libm value (for tests of the tolerance).
double ScalarLibraryFunction(LibraryFn f, double v);
// True when the values come from the vector library.
bool VectorLibraryInUse();

}  // namespace wavsmith::formula_detail
