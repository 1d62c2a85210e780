#include "state/segment_changes.h"

#include <algorithm>

#include "composer/komponent_list.h"
#include "composer/zone_samples.h"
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

void SetNextSlotFrequency(double frequency) {
  SegmentState &seg = DateSignal.segment;
  if (seg.componentCount >= 0 && seg.componentCount < MAX_KOMPON) seg.records[seg.componentCount].frequency = frequency;
}

void CountRegisteredKomponent() { ++DateSignal.segment.componentCount; }

}  // namespace wavsmith
