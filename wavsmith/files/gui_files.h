// Panel side of the signal files and of the insertion into the signal: the callbacks that
// read the controls, call the plain codecs and insertion logic, and write the results back.
// The callbacks themselves carry the run-time's shapes and are declared in shell/callbacks.h;
// these are the operations the rest of the editor calls.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/signal_view.h"

namespace wavsmith {

// ------------------------------------------------------------------ marker tracks

// One of the two marker channels: the selection flag of the marker tools, the pulse period and
// length last applied by the pulse-train tool, and one 0/1 flag per signal sample. The flags
// grow with the signal (at least N + 1 entries once EnsureMarkerCapacity(N) ran) and never
// shrink, so flags past the current N keep what they held.
struct MarkerTrack {
  int32_t selected = 0;
  double pulsePeriod = 0.0;  // s
  double pulseLength = 0.0;  // s
  std::vector<int16_t> flags;
};

// Track 0 is marker 1, track 1 marker 2.
extern MarkerTrack MasMarker[2];

// Makes both tracks hold at least n + 1 flags (n <= MAX_POINTS); new flags are 0.
// Returns false (changing nothing) when n is beyond MAX_POINTS.
bool EnsureMarkerCapacity(uint32_t n);

// ------------------------------------------------------------------ file commands

// Set by the CLOSE button of the channel-choice panel PK; the ".wfm" loader clears it, shows PK
// and waits for it.
extern int32_t PKClosed;

// True while a signal-file command runs (also while the loader waits for the channel choice).
// File commands started meanwhile are refused with a message instead of running inside it.
bool FileCommandActive();

// ------------------------------------------------------------------ component sets

// Asks for a path and writes the component set (".cmn"). Returns 1 when the file was written,
// 0 when the operator cancelled the dialog or another file command was running, and -1 when the
// save failed (the message has been shown).
int WriteComponFile();

// ------------------------------------------------------------------ insertion

// Visibility of the four navigation buttons of PR: to the start, one segment back, one segment
// forward, to the last position.
void ShowVstavkaButtons(int start, int back, int forward, int stop);
// DrawVstavkaZone(position, count), declared with the signal view, draws the green frame of the
// insertion zone from `position` (s), `count` segments long, on the main graph and the overview.

// Replots the main graph and the overview and draws the insertion zone at the point and length
// the segment panel shows.
void RedrawVstavka();

}  // namespace wavsmith
