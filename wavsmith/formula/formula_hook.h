// The formula engine's entry as the composer's panel calls it; the engine defines it.
#pragma once

namespace wavsmith {

// Compiles `text`, evaluates it into the row of `slot` and registers the component (RedaktMode
// 0) or updates the component under edit (RedaktMode 1). Returns 0 when the component was
// made, 1 for an empty text, -1 for an error; every message is shown inside.
int FormulaToComponent(const char *text, int slot);

}  // namespace wavsmith
