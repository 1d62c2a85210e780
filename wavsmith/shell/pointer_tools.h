// The pointer tools of the main graph and what they keep: the two measurement cursors and their
// readouts, the edit zone and its clipboard, the hover hints, and the one helper every edit of
// the signal goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/signal_edit.h"

namespace wavsmith {

// Cursors: times (s), values and sample indices, written by the cursors' file (gui_cursors.cpp)
// only: the cursor drag and key steps call PlaceCursorAt and KursoryFromGraph.
extern double KursorX1, KursorY1, KursorX2, KursorY2;
extern int32_t KursorIdx1, KursorIdx2;
// Cursor c (1 or 2) at sample `index` (clamped to the signal); with the cursors free, the graph
// cursor is put there too.
void PlaceCursorAt(int c, int64_t index);
// Both cursors read from the main graph.
void KursoryFromGraph();
// Which edge of the edit zone lies under the mouse: 0 none, 1 start, 2 end. Found by the
// main-window timer (gui_cursors.cpp); a zone press sets it through SetZonaEdgeHover.
extern int32_t ZonaEdgeHover;
void SetZonaEdgeHover(int32_t edge);
// A key was pressed on the main graph: the next commit steps the active cursor.
extern int32_t KeyStepPending;
// The cursor taken by the last cursor drag (1 or 2).
extern int32_t ActiveCursor;

// The edit zone as sample indices (start <= end once marked); ZonaStart and ZonaEnd hold the
// same edges in seconds. Kept as indices so that no conversion of a time loses a sample.
extern int32_t ZonaStartIdx, ZonaEndIdx;
// The zone clipboard, sized by use, and the count the paste writes (written by the zone menu).
extern std::vector<double> BufZona;
extern int32_t BufZonaLen;
// The paste waits for the next copy.
void EmptyZoneClipboard();

// Every change of MasSignal ends here: the signal counts as formed (offered for saving at exit)
// and the view redraws the changed samples first .. end - 1.
void SignalEdited(int64_t first, int64_t end);
inline void SignalEdited(const edit::Range &r) { SignalEdited(r.first, r.end); }
// The same for an edit whose writer handed every written stretch to SignalSamplesChanged while
// writing (AnnounceSignal): the summary is not read again.
void SignalEditedAnnounced(const edit::Range &r);
// Brings the signal's summary up to date for each stretch a writer hands it.
extern const edit::Written AnnounceSignal;

// The zone is marked from sample `first` to `last` (sorted here), or removed.
void SetZone(int64_t first, int64_t last);
void ClearZone();
// Dims the items of the zone menu that cannot act now (no zone, nothing copied).
void UpdateZoneMenu();

// The main graph as the tools map mouse positions (plot-area pixels) to samples.
edit::GraphMap MainGraphMap();

// The cursor panel is docked to the main window's right edge, and its top less the main
// window's top when it docked.
extern int32_t KursoryDocked, KursoryDockOffset;

// Cursors and hints.
void KursorSnap(void *callbackData);
void KursorPrecision(int panel, int control);
void KursorLabels();
void KursorMarkers();
// Hints at the mouse position x, y (pixels from the top-left of the main graph's plot area).
void HintTime(int x, int y);
void HintTimeY(int x, int y);
// The mouse cursor style the tools asked for last (-1 default, 13 tool, 26 zone edge).
int HoverCursorStyle();
// Start-up: both cursors at 0.
void ResetKursors();

}  // namespace wavsmith
