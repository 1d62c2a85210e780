// The formula engine's entry as the composer's panel calls it. The engine defines it; until it
// is linked in, a do-nothing default (weak) answers -1 and shows nothing.
#pragma once

namespace wavsmith {

// Compiles `text`, evaluates it into the row of `slot` and registers the component (RedaktMode
// 0) or updates the component under edit (RedaktMode 1). Returns 0 when the component was
// made, 1 for an empty text, -1 for an error; every message is shown inside.
int FormulaToComponent(const char *text, int slot);

}  // namespace wavsmith
