// Panel side of the signal files and of the insertion into the signal: the callbacks that
// read the controls, call the plain codecs and insertion logic, and write the results back.
// The callbacks themselves carry the run-time's shapes and are declared in state/callbacks.h;
// these are the operations the rest of the editor calls.
#pragma once

#include <cstdint>
#include <vector>

#include "state/signal_state.h"

namespace wavsmith {

// ------------------------------------------------------------------ marker tracks

// The marker tracks MasMarker and EnsureMarkerCapacity live with the signal (state/signal_state.h).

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

// ShowVstavkaButtons and RedrawVstavka, which the composer's list calls too, are declared in
// state/callbacks.h.

// The insertion-zone overlay of the segment window: the green frame of the insertion zone from
// `position` (s), `count` segments long, on the main graph and the overview. The signal view draws
// it after each plot while it is shown.
void DrawVstavkaZone(double position, double count);

// ------------------------------------------------------------------ close

// The save of the signal as the close prompt runs it: 0 when the signal was written, -1 when
// the operator cancelled the dialog or the write failed (default -1: nothing was saved).
int SaveSignalForClose();

}  // namespace wavsmith
