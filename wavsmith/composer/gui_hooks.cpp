// Do-nothing defaults of the operations the composer's panel calls in other parts of the
// editor. Weak symbols: the real definitions replace them at link time.
#include "composer/formula_hook.h"
#include "composer/undo_hook.h"

namespace wavsmith {

__attribute__((weak)) int FormulaToComponent(const char *, int) { return -1; }
__attribute__((weak)) int SaveUndoState() { return 0; }

}  // namespace wavsmith
