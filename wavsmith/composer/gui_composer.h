// The segment composer's panel side: parameter rows, the synthesis frame, the type chooser
// and the add / apply buttons. Callbacks with the run-time's shapes are declared in
// state/callbacks.h; these are the operations other parts of the editor call.
#pragma once

#include <cstdint>

#include "composer/param_layout.h"
#include "composer/synthesis.h"
#include "formula/formula_hook.h"
#include "state/user_message.h"

namespace wavsmith {

// Shows and describes the parameter rows of a type (1..20); any other type hides every row.
int SetParamRows(int type);
// Layout of the upper stack (mode 0..4); called by SetParamRows.
int ParamLabels(int mode);

// Computes slot KomponIndex in the mode RedaktMode selects (0 add, 1 edit, 2 rebuild).
// Returns 0.
int KomponentCalc();
// PlotKomponents and ShowNewComponent, which the formula's apply calls too, are declared in
// formula/formula_hook.h.

// Puts the stored parameters of slot `slot` (0..14) of the current segment state back into the
// parameter rows of PR: the type into the type table, the fields into the row copies of the
// type, the toggle state. The rows' layout is left to SetParamRows. Returns 0.
int ShowComponParam(int slot);

// Deferred apply of the type chooser (posted by a click on one of its rows). Returns 0.
int VyborFunkApply(void *callbackData);
// A panel discarded by its close: when it is the type chooser, panelPVF no longer names it.
void ForgetChooser(int panel);

// Gives the type table of the segment panel its one row when it has none (the sine type).
void EnsureTypeTable();

// Reads the values of every parameter row (and the phase rings and toggles).
void ReadParamRows(ParamRows &rows);
// Writes back the rows whose values differ between `before` and `after` (snapped values).
void WriteParamRowsBack(const ParamRows &before, const ParamRows &after);
// Notes the value the period row shows now, as the previous period of the next commit on it.
// Call after writing the period row from elsewhere.
void RememberShownPeriod();
// Shows a frequency, period and cycle count that agree (as a commit on the upper rows leaves
// them) in upper rows 0 to 2, and notes the period as the one shown.
void ShowPeriodRows(const PeriodRowsResult &r);
// The segment's length or the sampling period changed: the period row keeps its period (on the
// sampling grid), the frequency row its frequency, and the cycle row counts the periods in the
// new segment, so the component "Добавить" adds next is the one the rows show.
void FitPeriodRowsToSegment();

// The panel and control of a row copy.
int RowPanel(RowCtrl c);
int RowControl(RowCtrl c);

// A message with the editor's title ("Signal editor" / "Редактор сигналов") and the text of `m`
// in the interface language.
void ShowComposerMessage(const UserMessage &m);
// A message with its own title and text in the interface language.
void ShowUserMessage(const UserMessage &m);

// Steps the shell's menus call.
void OpenSegmentWindowFromMenu();   // main menu "Формирование сигнала" (the composer sets up PR)
// The zone menu's "Редактирование": samples[0 .. nseg] become the single component of a new
// segment of nseg points on the segment window, for editing; the write-back goes to sample
// `start`; `span` is the zone's duration (s). Returns 0, or -1 when nothing was made.
int ZoneToComponent(const double *samples, int nseg, int64_t start, double span);

}  // namespace wavsmith
