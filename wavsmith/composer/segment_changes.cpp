#include "state/segment_changes.h"

#include "state/signal_state.h"

namespace wavsmith {

void SegmentAtStart() {
  DateSignal.segment.componentCount = 0;
  DateSignal.segment.treeItemCount = 0;
  DateSignal.segment.spare = 0.5;
}

void SetSegmentLength(int32_t Nseg, double duration) {
  DateSignal.segment.Nseg = Nseg;
  DateSignal.segment.segmentDuration = duration;
}

void EmptySegment() {
  DateSignal.segment.componentCount = 0;
  DateSignal.segment.treeItemCount = 0;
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

void CountRegisteredKomponent() { ++DateSignal.segment.componentCount; }

}  // namespace wavsmith
