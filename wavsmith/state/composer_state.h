// Process-wide state of the segment composer: its counters and modes, the
// toggle states of the parameter rows, and the sample rows of the components.
// Touched only on the user-interface thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/limits.h"
#include "state/user_message.h"

namespace wavsmith {

extern int32_t KomponCounter;   // component numbers handed out so far
extern int32_t KomponIndex;     // slot the synthesis computes next
extern int32_t RedaktMode;      // 0 adding, 1 editing a slot, 2 segment rebuild
extern int32_t RedaktIndex;     // slot under edit / loop slot of the rebuild
extern int32_t RedaktSticky;    // 1: an applied edit stays open
// The undo history's position, written only by composer/undo_history.cpp (read it freely):
extern int32_t HistoryCount;    // position of the current state in the undo slots, 0..MAX_HISTORY
extern int32_t HistoryNewest;   // position of the newest state pushed: step forward stops there
extern int32_t SmoothMode;      // smoothing asked for by a formula prefix
extern int32_t PolarState[4][2];  // the four toggle pairs (s, 1 - s)
extern int32_t VstavkaShown;    // the insertion zone is drawn
extern double KolLast;          // last accepted insertion length, segments
extern int32_t ZonaEditMode;    // the panel reworks the marked zone

// The globals above are written by composer/composer_state.cpp alone; other files read them and
// call these operations.

// Puts every composer global back to its start value (the rows are emptied).
void ResetComposerGlobals();

// The start of the editor, before any panel callback can read the composer's state: no
// component numbered yet, a new component is added (not an edit).
void ComposerAtStart();

// The insertion zone is drawn on the segment graph (or not): `VstavkaShown`.
void SetInsertionZoneShown(bool shown);
// The insertion length last accepted, in segments: `KolLast`.
void KeepInsertionLength(double kol);

// Numbering. A component registered on the panel took number KomponCounter + 1: the next one
// follows it. Deleting the last component gives its number back when it is the one handed out
// last (`number` == KomponCounter), so no number is ever handed out twice. An emptied list
// starts again at K1. Recomputing a stored list numbers its components again from its records
// and goes on from `counter`.
void NextKomponentNumber();
void GiveBackKomponentNumber(int32_t number);
void ForgetKomponentNumbers();
void ContinueNumbersFrom(int32_t counter);

// The slot the synthesis computes next: `KomponIndex`.
void ComputeInSlot(int slot);

// Editing. The operator opens the edit of `slot` (`RedaktIndex`, mode 1); an applied or switched
// off edit ends (mode 0, adding); the list emptied or a component deleted also forgets whether
// an applied edit stays open. A right click on an edit toggle keeps the edit open after it is
// applied, a left click does not (`RedaktSticky`).
void BeginEditing(int slot);
void EndEdit();
void ResetEditing();
void KeepEditOpen(bool open);

// Recomputing a stored list (the segment's length changed: mode 2, numbers kept; a restored or
// read list: adding, numbered again from K1), slot by slot (each slot is the one computed and
// the loop slot), then back to adding at slot 0.
void BeginSegmentRebuild();
void BeginListRebuild();
void RebuildSlot(int slot);
void EndRebuild();

// Smoothing asked for by a formula's prefix while it is evaluated (0: none): `SmoothMode`.
void SetSmoothMode(int32_t mode);

// The toggle pair `toggle` (1..4) shows state `s` (the pair is s, 1 - s); a press on the toggle
// flips it and returns the new first state. Other toggle numbers change nothing.
void SetPolarState(int toggle, int32_t s);
int32_t FlipPolarState(int toggle);

// The segment window reworks a zone of the signal (opened from the zone), or not (opened from
// the menu): `ZonaEditMode`.
void BeginZoneEdit();
void EndZoneEdit();

// The sample rows of the 15 slots. A row prepared for Nseg points holds
// Nseg + 1 samples (0 .. Nseg) and one more zero guard element, so a reader
// of the sample after the last stays inside the storage. Storage grows with
// the segment in use, never to the full capacity up front.
class KomponRows {
 public:
  // Sizes the row of `slot` for `nseg` points (0 .. MAX_POINTS) and returns
  // it; samples kept from before stay, new ones are 0, the guard is 0.
  // Returns nullptr for a slot or point count out of range, and when there is no
  // memory for the samples (the row then stays as it was).
  double *Prepare(int slot, int32_t nseg);

  // Row of `slot` (nullptr when the slot is out of range or never prepared).
  double *Row(int slot);
  const double *Row(int slot) const;
  // Samples the row holds, guard excluded (Nseg + 1 after Prepare; 0 if none).
  std::size_t Samples(int slot) const;

  // Slot k leaves: every later row moves down one slot; the last becomes empty.
  void EraseSlot(int slot);
  // Frees every row.
  void Clear();

 private:
  std::array<std::vector<double>, MAX_KOMPON> rows_;
};

extern KomponRows MasDateKOMPON;

// True while a further component number can be handed out: numbers K1 .. K31
// exist, and the next one is KomponCounter + 1.
bool KomponNumberAvailable(int32_t komponCounter);

// Message shown when an add is refused because all numbers are in use.
UserMessage KomponNumberLimitMessage();

// Message shown when the samples of a component find no memory.
UserMessage NoMemoryForKomponentMessage();

}  // namespace wavsmith
