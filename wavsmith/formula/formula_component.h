// The formula engine's whole task for one component slot, without the panel:
// recognise the smoothing prefix, compile, evaluate every sample of the
// segment into the slot's row, smooth. The caller shows the message of a
// failure and registers or updates the component (see FormulaRegistration).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "formula/formula_compiler.h"
#include "formula/formula_smooth.h"

namespace wavsmith {

struct FormulaJob {
  std::string_view text;  // the formula as typed or stored, prefix included
  int32_t nseg = 0;       // samples 0 .. nseg
  double dt = 0.0;        // sampling period, s
  FormulaComponents components;  // ownSlot: the slot being computed
  bool english = false;          // language of the message
  unsigned threads = 1;          // 0: every core
  // Smoothing the apply button found in the prefix it removed (1, 2, 3); with 0 a prefix still
  // in the text (a stored text evaluated again) is recognised and removed here.
  int smoothMode = 0;
};

struct FormulaRowResult {
  FormulaOutcome outcome;  // result 0, 1 or -1 and the message to show
  int smoothMode = 0;      // smoothing applied (from the prefix)
  std::string formula;     // the formula without its smoothing prefix
};

// The formula to compile and the smoothing to apply: the caller's mode when it already removed
// the prefix, else the prefix still in the text (the one place every evaluation goes through).
SmoothingSplit FormulaAndSmoothing(std::string_view text, int smoothMode);

// Compiles the formula, then asks `rowFor(nseg + 1)` for the slot's row (an empty span when
// there is no room), evaluates samples 0 .. job.nseg into it and smooths it. On result 1 or -1
// the row is not asked for and not touched.
FormulaRowResult FormulaToRow(const FormulaJob &job,
                              const std::function<std::span<double>(std::size_t)> &rowFor);

// The same into a row the caller holds (it must hold nseg + 1 values).
FormulaRowResult FormulaToRow(const FormulaJob &job, std::span<double> row);

// What a formula component's record, name button and tree item receive.
struct FormulaRegistration {
  std::string label;        // "K%d" of the component number
  int32_t type = -1;        // formula component
  int32_t brokenRef = 0;    // valid
  int32_t creationCounter = 0;
  std::string column1;      // tree column 1, the same in both languages
  std::string column2;      // tree column 2: the record's text
};

// Data of a new registration (the composer then counts the component).
FormulaRegistration MakeFormulaRegistration(int32_t componentNumber, int32_t komponCounter,
                                            std::string_view recordText);

// Tree column 2 after an update of the component under edit: the formula
// without its smoothing prefix.
std::string FormulaUpdateLabel(std::string_view recordText);

}  // namespace wavsmith
