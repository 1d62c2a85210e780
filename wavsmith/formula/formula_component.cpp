#include "formula/formula_component.h"

#include <memory>

#include "formula/formula_eval.h"
#include "formula/formula_smooth.h"

namespace wavsmith {

FormulaRowResult FormulaToRow(const FormulaJob &job, std::span<double> row) {
  FormulaRowResult r;
  SmoothingSplit split = SplitSmoothingPrefix(job.text);
  r.formula = std::move(split.formula);
  auto compiled = std::make_unique<CompiledFormula>();
  r.outcome = CompileFormula(r.formula, job.components, job.english, *compiled);
  if (r.outcome.result != 0) return r;
  if (job.nseg < 0 || row.size() < static_cast<std::size_t>(job.nseg) + 1) {
    // A caller without room for the segment's samples: refuse, touch nothing.
    r.outcome = FormulaFailure(FormulaError::NoRoom, job.english);
    return r;
  }
  const std::span<double> samples = row.first(static_cast<std::size_t>(job.nseg) + 1);
  EvaluateFormula(*compiled, job.components, job.dt, samples, job.threads);
  SmoothRow(samples, split.mode);
  r.smoothMode = split.mode;
  return r;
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
