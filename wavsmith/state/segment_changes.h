// How the other parts of the editor change the segment state (`DateSignal.segment`) and the
// component map (`DateSignal.KomponMap`). The composer owns both and is the only part that writes
// them; the shell, the files and the formula engine call these operations (defined in
// composer/segment_changes.cpp) and read the fields directly. A component-set read replaces the
// whole state record, these two with it (`AdoptStateRecord`, state/signal_state.h).
#pragma once

#include <cstdint>

namespace wavsmith {

struct SegmentState;

// The segment as the editor starts: no component, no tree item, the spare value 0.5.
void SegmentAtStart();

// The segment takes a new length: `Nseg` points over `duration` seconds (the signal's length
// was committed, and the segment is the whole signal).
void SetSegmentLength(int32_t Nseg, double duration);

// The segment holds no component any more (a signal was loaded); the records and the map stay.
void EmptySegment();

// What the formula engine settles for the component in `slot`: its type and whether its formula
// names a deleted component; ClearBrokenReference marks it as naming none.
void SetFormulaKind(int slot, int32_t type, int32_t brokenRef);
void ClearBrokenReference(int slot);

// A state kept by the undo history becomes the current one: without tree items (the list shows
// them again as it computes the components), and with a length for the sampling period in use (a
// state kept at the other rate keeps its duration, one holding a zone of the signal its points).
void PutBackKeptState(const SegmentState &kept);

// The slot the next component takes starts with `frequency`; a full segment has no such slot and
// nothing changes.
void SetNextSlotFrequency(double frequency);

// One more slot of the segment is in use (a component was registered in the next free slot).
void CountRegisteredKomponent();

}  // namespace wavsmith
