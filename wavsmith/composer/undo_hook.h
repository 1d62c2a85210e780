// The undo history's push as the composer's panel calls it after every add and applied edit.
// The history defines it; until it is built, its do-nothing default (the editor's
// gui_callback_defaults.cpp) returns 0.
#pragma once

namespace wavsmith {

// Pushes the current segment state onto the undo history. Returns 0.
int SaveUndoState();

}  // namespace wavsmith
