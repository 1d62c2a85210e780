/*
 * Runs a formula for one component slot, from text to smoothed samples, and prepares the data for
 * registering or relabelling a formula component. FormulaToRow settles the formula text and
 * smoothing mode through FormulaAndSmoothing and compiles. Only after a successful compile does it
 * ask for the row, evaluate samples 0 .. nseg into it and smooth them.
 */
#include "formula/formula_component.h"

#include <memory>

#include "formula/formula_eval.h"

namespace wavsmith {

SmoothingSplit FormulaAndSmoothing(std::string_view text, int smoothMode) {
  // A mode the caller already took from the prefix is kept with the text as given; any other
  // value, 0 included, makes SplitSmoothingPrefix read the prefix from the text.
  if (smoothMode == kSmooth3 || smoothMode == kSmooth5 || smoothMode == kSmooth7) {
    SmoothingSplit split;
    split.mode = smoothMode;
    split.formula.assign(text);
    return split;
  }
  return SplitSmoothingPrefix(text);
}

FormulaRowResult FormulaToRow(const FormulaJob &job,
                              const std::function<std::span<double>(std::size_t)> &rowFor) {
  FormulaRowResult r;
  SmoothingSplit split = FormulaAndSmoothing(job.text, job.smoothMode);
  r.formula = std::move(split.formula);
  // The three node tables together take tens of kilobytes, so they live on the heap.
  auto compiled = std::make_unique<CompiledFormula>();
  r.outcome = CompileFormula(r.formula, job.components, job.english, *compiled);
  if (r.outcome.result != 0) return r;
  const std::size_t samples = static_cast<std::size_t>(job.nseg) + 1;
  const std::span<double> row = job.nseg < 0 ? std::span<double>() : rowFor(samples);
  // A negative nseg never asks for a row. Otherwise nseg 100 needs 101 values, and a 100-value row
  // is refused before anything is written.
  if (row.size() < samples || job.nseg < 0) {
    // No room for the segment's samples: refuse, touch nothing.
    r.outcome = FormulaFailure(FormulaError::NoRoom, job.english);
    return r;
  }
  const std::span<double> out = row.first(samples);
  EvaluateFormula(*compiled, job.components, job.dt, out, job.threads);
  SmoothRow(out, split.mode);
  r.smoothMode = split.mode;
  return r;
}

FormulaRowResult FormulaToRow(const FormulaJob &job, std::span<double> row) {
  // The caller's row is returned whatever size is asked for; the other overload tests its size.
  return FormulaToRow(job, [row](std::size_t) { return row; });
}

FormulaRegistration MakeFormulaRegistration(int32_t componentNumber, int32_t komponCounter,
                                            std::string_view recordText) {
  FormulaRegistration g;
  g.label.assign(1, 'K');
  g.label += std::to_string(componentNumber);
  g.creationCounter = komponCounter;
  g.column1 = "Формула";
  g.column2.assign(recordText);
  return g;
}

std::string FormulaUpdateLabel(std::string_view recordText) {
  return SplitSmoothingPrefix(recordText).formula;
}

}  // namespace wavsmith
