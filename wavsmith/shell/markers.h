// The marker zone and the marker tools of the main window (gui side).
#pragma once

namespace wavsmith {

// The marker zone in seconds; both 0.0 means no zone: the tools act on the whole signal.
extern double MarkerZonaStart, MarkerZonaEnd;

// Writes `value` (0 or 1) into the selected tracks over the marker zone.
void MarkerZona(int value);

// Neither track selected for the marker tools.
void ClearMarkerSelection();

}  // namespace wavsmith
