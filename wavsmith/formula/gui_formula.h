// The formula engine on the segment panel: the keypad's state and the choice of evaluation.
// The engine's entry FormulaToComponent is declared in formula/formula_hook.h; the keypad and
// dialog callbacks in state/callbacks.h.
#pragma once

#include <cstddef>
#include <string>

namespace wavsmith {

// Insertion point of the keypad: an index up to 900, above it append mode (999 at start).
extern int FormulaPos;

// The keypad's working copy of the formula line: each key reads the text box into it, edits
// it and writes it back. It is kept apart from the component records, so it needs no free slot.
const std::string &FormulaWorkCopy();

// Rows of at least this many samples are evaluated on every core.
inline constexpr std::size_t kFormulaParallelSamples = std::size_t{1} << 16;

}  // namespace wavsmith
