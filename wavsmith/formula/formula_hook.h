// The entry between the formula and the composer's panel, both ways: the formula engine defines
// FormulaToComponent, which the composer's panel calls; the composer's panel defines the two steps
// the formula's apply shows its result with. Neither includes the other's panel header.
#pragma once

namespace wavsmith {

// Compiles `text`, evaluates it into the row of `slot` and registers the component (RedaktMode
// 0) or updates the component under edit (RedaktMode 1). Returns 0 when the component was
// made, 1 for an empty text, -1 for an error; every message is shown inside.
int FormulaToComponent(const char *text, int slot);

// Defined by the composer's panel (composer/gui_komponent.cpp, composer/gui_list_komponents.cpp):

// Redraws the segment graph from the stored rows of the shown components. Returns 0.
int PlotKomponents();

// Shows the component in `slot` as a new one on the segment panel: name button "K<number>", tree
// item (with the texts of columns 1 and 2 unless column1 is null), its row of controls, colour
// and mark. Its creation counter takes KomponCounter, which then counts on, and the tree item
// count grows; the component count and the plot are the caller's.
void ShowNewComponent(int slot, const char *column1, const char *column2);

}  // namespace wavsmith
