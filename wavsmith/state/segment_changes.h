// How the editor changes the segment state (`DateSignal.segment`) and the component map
// (`DateSignal.KomponMap`). composer/segment_changes.cpp defines these operations and is the only
// file that writes the two; the shell, the files, the formula engine and the composer's own panel
// (the list, the apply buttons, the zone taken onto the segment window) call them and read the
// fields directly. A component-set read replaces the whole state record, these two with it
// (`AdoptStateRecord`, state/signal_state.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/segment_state.h"

namespace wavsmith {

// The composer's types the list's operations take (composer/synthesis.h, komponent_list.h).
struct ParamRows;
struct SegmentParams;
struct SynthResult;
struct RebuiltSlot;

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

// ------------------------------------------------------------------ the composer's list
// Slots outside 0..MAX_KOMPON-1 change nothing.

// An add takes the next free slot for a new component numbered `counter` + 1 (the caller has
// checked that a slot and the number are free): the slot's colour, number and shown flag, and
// the map entry of the number, whose former value `*previousMapEntry` receives. Returns the slot,
// -1 when none is free. The count grows only once the component is made.
int ReserveNextSlot(int32_t counter, int32_t *previousMapEntry);

// The component was not made: the map entry of its number (while the number is one an add may
// take) gets back the value ReserveNextSlot replaced.
void PutBackMapEntry(int32_t counter, int32_t previousMapEntry);

// A standard component about to be computed in `slot`: its type and type name as the type table
// shows them; it names no deleted component.
void SetSlotType(int slot, int32_t type, const std::string &typeName);

// Computes the standard component in `slot` from the parameter rows into its record and `row`
// (SynthesizeKomponent with the slot's type); a refused parameter set changes nothing.
SynthResult ComputeSlot(int slot, ParamRows &rows, const SegmentParams &sp, int langFlag, double *row,
                        std::size_t rowSize);

// The text of the record in `slot`: a formula as typed (cut to the field), or a formula's former
// text put back byte for byte after the engine refused the new one.
void SetSlotText(int slot, const std::string &text);
void PutBackSlotText(int slot, const char (&text)[kTextBytes]);

// The keypad's working copy of a formula lives in the first free slot: it is emptied (a full
// segment has no such slot and nothing changes).
void ClearNextSlotText();

// A formula the engine cannot evaluate now stays in its slot, marked as naming a deleted
// component.
void MarkBrokenReference(int slot);

// The formula engine counted a stored formula it evaluated again as a new component; the list
// holds it already, so the count goes back by one.
void UncountKomponent();

// The component's tree item was marked or unmarked / its colour picked.
void SetKomponentShown(int slot, int32_t shown);
void SetKomponentColour(int slot, int32_t colour);

// The component in `slot` joined the tree: it keeps the component counter it was shown at, and
// the tree has one item more.
void CountTreeItem(int slot, int32_t counter);

// A rebuild of the whole list: the count is brought within the slots (returned); then the rows
// of every standard record are computed again (ComputeStandardRows over the slots, `MasDateKOMPON`
// and the sampling period in use; with `cyclesFromDuration` after a new segment length); a list
// registered again on the panel starts with no tree item and a map that follows the records, so
// the formulas find their components.
int KeepCountWithinSlots();
std::vector<RebuiltSlot> RecomputeStandardSlots(const ParamRows &panelRows, int langFlag, bool cyclesFromDuration);
void RegisterRecordsAgain();

// Removes the component in `slot` (RemoveKomponentSlot: later slots move down, the map follows,
// formulas naming it are marked); returns the slots marked.
std::vector<int> RemoveKomponent(int slot);

// A zone of the signal becomes the single component of an emptied segment: the next free slot
// starts a fresh record of the zone's kind (StartZoneKomponent returns the slot); once the
// segment has the zone's length and the slot its frequency, RegisterZoneKomponent gives it the
// number `counter` + 1, that counter, its type name, the key `zoneKey` of its kept samples, the
// colour of its number and the shown flag, maps the number to it and counts it as a slot in use
// and a tree item.
int StartZoneKomponent();
void RegisterZoneKomponent(int slot, int32_t counter, int32_t zoneKey, const std::string &typeName);

}  // namespace wavsmith
