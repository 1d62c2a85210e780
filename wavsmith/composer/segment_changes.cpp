/*
 * Changes the segment held in the global DateSignal, which keeps component records in a fixed
 * array of MAX_KOMPON slots, with componentCount and treeItemCount beside them and KomponMap
 * mapping a creation counter to its slot plus one. Calls that act on "the next slot" take
 * componentCount as its index, so they must run before CountRegisteredKomponent advances it. Calls
 * given a slot ignore any index outside 0 .. MAX_KOMPON - 1. A refused component is undone with
 * PutBackMapEntry, PutBackSlotText or UncountKomponent.
 */
#include "state/segment_changes.h"

#include <algorithm>
#include <cstring>

#include "composer/komponent_list.h"
#include "composer/synthesis.h"
#include "composer/zone_samples.h"
#include "state/composer_state.h"
#include "state/signal_state.h"

namespace wavsmith {

// Resets both counts like EmptySegment and also sets spare back to 0.5.
void SegmentAtStart() {
  DateSignal.segment.componentCount = 0;
  DateSignal.segment.treeItemCount = 0;
  DateSignal.segment.spare = 0.5;
}

void SetSegmentLength(int32_t Nseg, double duration) {
  DateSignal.segment.Nseg = Nseg;
  DateSignal.segment.segmentDuration = duration;
}

// Only the counts are reset; the records and the segment length stay, and the slots are
// overwritten as components are added again.
void EmptySegment() {
  DateSignal.segment.componentCount = 0;
  DateSignal.segment.treeItemCount = 0;
}

// Restores a saved segment whole, then sets treeItemCount to zero because tree items are counted
// again as they are re-registered. The length is refitted with SegmentAtPeriod, which is told
// whether any counted record is a zone component. The clamp keeps a saved count outside 0 ..
// MAX_KOMPON from indexing past the array. When SegmentAtPeriod reports failure, the saved Nseg
// and duration stay.
void PutBackKeptState(const SegmentState &kept) {
  SegmentState &seg = DateSignal.segment;
  seg = kept;
  seg.treeItemCount = 0;
  bool zone = false;
  for (int k = 0; k < std::clamp(seg.componentCount, 0, MAX_KOMPON); ++k) zone = zone || IsZoneKomponent(seg.records[k]);
  if (const SegmentLength at = SegmentAtPeriod(seg.Nseg, seg.segmentDuration, DateSignal.dt, zone); at.ok) {
    seg.Nseg = at.Nseg;
    seg.segmentDuration = at.duration;
  }
}

void SetFormulaKind(int slot, int32_t type, int32_t brokenRef) {
  if (slot < 0 || slot >= MAX_KOMPON) return;
  KomponentRec &rec = DateSignal.segment.records[slot];
  rec.type = type;
  rec.brokenRef = brokenRef;
}

void ClearBrokenReference(int slot) {
  if (slot < 0 || slot >= MAX_KOMPON) return;
  DateSignal.segment.records[slot].brokenRef = 0;
}

// Writes into the record at componentCount, which is not yet counted; a count already at
// MAX_KOMPON or below zero writes nothing.
void SetNextSlotFrequency(double frequency) {
  SegmentState &seg = DateSignal.segment;
  if (seg.componentCount >= 0 && seg.componentCount < MAX_KOMPON) seg.records[seg.componentCount].frequency = frequency;
}

void CountRegisteredKomponent() { ++DateSignal.segment.componentCount; }

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < MAX_KOMPON; }

}  // namespace

int ReserveNextSlot(int32_t counter, int32_t *previousMapEntry) {
  SegmentState &seg = DateSignal.segment;
  const int s = seg.componentCount;
  if (!IsSlot(s) || !KomponNumberAvailable(counter)) return -1;
  KomponentRec &rec = seg.records[s];
  rec.colour = ColorKompon[counter];
  rec.number = counter + 1;
  rec.shown = 1;
  *previousMapEntry = DateSignal.KomponMap[counter];
  DateSignal.KomponMap[counter] = s + 1;
  return s;
}

void PutBackMapEntry(int32_t counter, int32_t previousMapEntry) {
  if (KomponNumberAvailable(counter)) DateSignal.KomponMap[counter] = previousMapEntry;
}

void SetSlotType(int slot, int32_t type, const std::string &typeName) {
  if (!IsSlot(slot)) return;
  KomponentRec &rec = DateSignal.segment.records[slot];
  rec.type = type;
  rec.brokenRef = 0;
  CopyUtf8Field(rec.typeName, typeName);
}

// A slot out of range gives a result with ok false and no message set. Otherwise the record is
// passed to SynthesizeKomponent under its stored type.
SynthResult ComputeSlot(int slot, ParamRows &rows, const SegmentParams &sp, int langFlag, double *row,
                        std::size_t rowSize) {
  if (!IsSlot(slot)) {
    SynthResult refused;
    refused.ok = false;
    return refused;
  }
  KomponentRec &rec = DateSignal.segment.records[slot];
  return SynthesizeKomponent(rec.type, rows, sp, langFlag, rec, row, rowSize);
}

void SetSlotText(int slot, const std::string &text) {
  if (IsSlot(slot)) CopyUtf8Field(DateSignal.segment.records[slot].text, text);
}

// Copies the whole fixed buffer of kTextBytes, so a text saved earlier comes back byte for byte.
void PutBackSlotText(int slot, const char (&text)[kTextBytes]) {
  if (IsSlot(slot)) std::memcpy(DateSignal.segment.records[slot].text, text, kTextBytes);
}

void ClearNextSlotText() {
  SegmentState &seg = DateSignal.segment;
  if (IsSlot(seg.componentCount)) seg.records[seg.componentCount].text[0] = '\0';
}

void MarkBrokenReference(int slot) {
  if (IsSlot(slot)) DateSignal.segment.records[slot].brokenRef = 1;
}

// Has no lower bound; KeepCountWithinSlots brings the count back into 0 .. MAX_KOMPON.
void UncountKomponent() { --DateSignal.segment.componentCount; }

void SetKomponentShown(int slot, int32_t shown) {
  if (IsSlot(slot)) DateSignal.segment.records[slot].shown = shown;
}

void SetKomponentColour(int slot, int32_t colour) {
  if (IsSlot(slot)) DateSignal.segment.records[slot].colour = colour;
}

// Records the creation counter on the slot and counts one more tree item.
void CountTreeItem(int slot, int32_t counter) {
  if (!IsSlot(slot)) return;
  DateSignal.segment.records[slot].creationCounter = counter;
  ++DateSignal.segment.treeItemCount;
}

int KeepCountWithinSlots() {
  SegmentState &seg = DateSignal.segment;
  seg.componentCount = std::clamp(seg.componentCount, 0, MAX_KOMPON);
  return seg.componentCount;
}

std::vector<RebuiltSlot> RecomputeStandardSlots(const ParamRows &panelRows, int langFlag, bool cyclesFromDuration) {
  return ComputeStandardRows(DateSignal.segment, DateSignal.dt, panelRows, langFlag, MasDateKOMPON, cyclesFromDuration, 0);
}

void RegisterRecordsAgain() {
  DateSignal.segment.treeItemCount = 0;
  RebuildKomponMap(DateSignal.segment, DateSignal.KomponMap);
}

std::vector<int> RemoveKomponent(int slot) {
  return RemoveKomponentSlot(DateSignal.segment, DateSignal.KomponMap, MasDateKOMPON, slot);
}

// The slot is componentCount clamped into 0 .. MAX_KOMPON - 1. Nothing is counted here;
// RegisterZoneKomponent does that.
int StartZoneKomponent() {
  SegmentState &seg = DateSignal.segment;
  const int slot = std::clamp<int32_t>(seg.componentCount, 0, MAX_KOMPON - 1);
  // A record of its own kind: nothing of a component that held the slot before stays in it, so
  // no later rebuild can compute it as that component.
  KomponentRec &rec = seg.records[slot];
  rec = KomponentRec{};
  rec.type = kZoneKomponType;
  return slot;
}

// Unlike the standard path, this one call fills the record, points KomponMap at slot + 1 and
// raises both counts. The zone key is kept in the reserved field. Nothing changes when the slot or
// the counter is refused.
void RegisterZoneKomponent(int slot, int32_t counter, int32_t zoneKey, const std::string &typeName) {
  if (!IsSlot(slot) || !KomponNumberAvailable(counter)) return;
  SegmentState &seg = DateSignal.segment;
  KomponentRec &rec = seg.records[slot];
  rec.number = counter + 1;
  rec.creationCounter = counter;
  CopyUtf8Field(rec.typeName, typeName);
  DateSignal.KomponMap[counter] = slot + 1;
  rec.reserved = zoneKey;
  rec.colour = ColorKompon[counter];
  rec.shown = 1;
  ++seg.componentCount;
  ++seg.treeItemCount;
}

}  // namespace wavsmith
