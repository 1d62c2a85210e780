// The component list of the segment panel as the rest of the editor uses it: emptying it,
// removing one component, and computing a whole stored list again onto the panel.
#pragma once

namespace wavsmith {

// Empties the list: plots, tree, the rows of controls, the formula line, the counts and
// KomponCounter; an edit in progress ends. Records, the number map and the history stay.
int ClearKompon();

// Removes the component of slot k from the panel and the records (later ones move down; the
// formulas that name it are marked). Returns 0.
int DeleteKompon(int k);

enum class RebuildKind {
  Restore,  // a state of the history: each record keeps its creation counter
  Read,     // a component-set file: creation counters count from 0 in slot order
  Segment,  // a new segment length: the list stays, every row is computed for it
};

// Computes every component of the current segment state again: standard rows first (in
// parallel), then formulas in slot order, one replot at the end. For Restore and Read the list
// must have been emptied; each slot is registered again, a formula that cannot be evaluated is
// kept marked, and the component counter goes on after the highest K number present.
void RebuildKomponents(RebuildKind kind);

// Frees the samples of zone components that neither the current state nor an undo copy names.
void KeepZoneRowsInUse();

// Shows the segment length of the current state in the segment panel's fields and graph axis.
void ShowSegmentState();

// Keeps the current segment state in the undo history (after every add and applied edit), dims
// the toolbar's steps to what the history now offers and frees the zone samples no kept state
// names. Returns 0.
int SaveUndoState();

}  // namespace wavsmith
