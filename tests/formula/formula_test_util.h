// Small helpers shared by the formula tests: a segment with component rows
// and a one-call compile-and-evaluate.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formula/formula_compiler.h"
#include "formula/formula_eval.h"
#include "formula/formula_vector_math.h"

namespace formula_test {

// The library functions as formulas evaluate them (formula_vector_math.h): expected samples
// written with these describe the language exactly; how close they are to libm is tested apart.
namespace lib {
using wavsmith::formula_detail::LibraryFn;
using wavsmith::formula_detail::LibraryFunction;
inline double sin(double v) { return LibraryFunction(LibraryFn::Sin, v); }
inline double cos(double v) { return LibraryFunction(LibraryFn::Cos, v); }
inline double tan(double v) { return LibraryFunction(LibraryFn::Tan, v); }
inline double exp(double v) { return LibraryFunction(LibraryFn::Exp, v); }
inline double log(double v) { return LibraryFunction(LibraryFn::Log, v); }
inline double log10(double v) { return LibraryFunction(LibraryFn::Log10, v); }
}  // namespace lib

// Component rows of a segment and the number-to-slot map (entry n - 1 holds
// slot + 1 of Kn).
struct Segment {
  std::array<int32_t, 31> map{};
  std::array<std::vector<double>, 15> rows;
  int ownSlot = -1;

  // Puts component `number` in `slot` with the given samples.
  void Add(int number, int slot, std::vector<double> samples) {
    map[static_cast<std::size_t>(number - 1)] = slot + 1;
    rows[static_cast<std::size_t>(slot)] = std::move(samples);
  }

  wavsmith::FormulaComponents View() const {
    wavsmith::FormulaComponents c;
    c.komponMap = map.data();
    c.ownSlot = ownSlot;
    c.row = [this](int slot) -> std::span<const double> {
      if (slot < 0 || slot >= 15) return {};
      return rows[static_cast<std::size_t>(slot)];
    };
    return c;
  }
};

struct Run {
  wavsmith::FormulaOutcome outcome;
  std::vector<double> samples;
};

// Compiles `text` and evaluates it over samples 0 .. nseg.
inline Run CompileAndRun(const std::string &text, int32_t nseg, double dt,
                         const Segment &segment = Segment{}, unsigned threads = 1,
                         bool english = true) {
  Run r;
  auto compiled = std::make_unique<wavsmith::CompiledFormula>();
  const wavsmith::FormulaComponents view = segment.View();
  r.outcome = wavsmith::CompileFormula(text, view, english, *compiled);
  if (r.outcome.result == 0) {
    r.samples.assign(static_cast<std::size_t>(nseg) + 1, -12345.0);
    wavsmith::EvaluateFormula(*compiled, view, dt, r.samples, threads);
  }
  return r;
}

}  // namespace formula_test
