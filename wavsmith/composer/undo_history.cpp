/*
 * Keeps the segment composer's undo history as a stack of up to MAX_HISTORY states with a 1-based
 * current position. The slot rules (PushHistory, StepBackSlot, StepForwardSlot) work on any array
 * and position. The editor functions wrap them around DateSignal.history and the two globals: they
 * read the position, call a rule and write the position back. A push forgets states past the
 * current one, and a step moves the position by one and hands back the slot to restore.
 */
#include "composer/undo_history.h"

#include <algorithm>
#include <cstring>

#include "state/composer_state.h"
#include "state/signal_state.h"

namespace wavsmith {

// The editor's current position (1-based, 0 before any push) and the newest pushed position, read
// and written through CurrentHistoryPosition and the functions below.
int32_t HistoryCount = 0;
int32_t HistoryNewest = 0;

// ------------------------------------------------------------------ the rules, on any slots

void PushHistory(SegmentState history[MAX_HISTORY], HistoryPosition &pos, const SegmentState &current) {
  // Clamped so that an out-of-range count cannot index past the array.
  pos.count = std::clamp(pos.count, 0, MAX_HISTORY);
  if (pos.count < MAX_HISTORY) {
    history[pos.count] = current;
    ++pos.count;
  } else {
    // When full, slots 1..MAX_HISTORY-1 slide down one and slot 0 is dropped; the new state takes
    // the last slot and count stays at MAX_HISTORY.
    std::memmove(&history[0], &history[1], sizeof(SegmentState) * (MAX_HISTORY - 1));
    history[MAX_HISTORY - 1] = current;
  }
  // newest follows count, so states once pushed after the current one can no longer be reached by
  // a step forward.
  pos.newest = pos.count;
}

bool HistorySlotEmpty(const SegmentState &s) { return s.Nseg <= 0; }

int StepBackSlot(const SegmentState history[MAX_HISTORY], const HistoryPosition &pos) {
  // The current state sits in slot count-1, so the one before it is count-2; e.g. count 3 restores
  // slot 1.
  const int j = pos.count - 2;
  if (j < 0 || j >= MAX_HISTORY || HistorySlotEmpty(history[j])) return -1;
  return j;
}

int StepForwardSlot(const SegmentState history[MAX_HISTORY], const HistoryPosition &pos) {
  const int j = pos.count;
  // Slot count holds the state after the current one; count below newest means a step back was
  // taken since the last push.
  if (pos.count >= pos.newest || j < 0 || j >= MAX_HISTORY || HistorySlotEmpty(history[j])) return -1;
  return j;
}

// ------------------------------------------------------------------ the editor's history

HistoryPosition CurrentHistoryPosition() { return HistoryPosition{HistoryCount, HistoryNewest}; }

void PushSegmentState() {
  HistoryPosition pos = CurrentHistoryPosition();
  PushHistory(DateSignal.history, pos, DateSignal.segment);
  HistoryCount = pos.count;
  HistoryNewest = pos.newest;
}

const SegmentState *StepHistoryBack() {
  const int j = StepBackSlot(DateSignal.history, CurrentHistoryPosition());
  if (j < 0) return nullptr;
  // The restored slot j becomes the current one, at position j+1.
  --HistoryCount;
  return &DateSignal.history[j];
}

const SegmentState *StepHistoryForward() {
  const int j = StepForwardSlot(DateSignal.history, CurrentHistoryPosition());
  if (j < 0) return nullptr;
  ++HistoryCount;
  return &DateSignal.history[j];
}

bool HistoryCanStepBack() { return CanStepBack(DateSignal.history, CurrentHistoryPosition()); }
bool HistoryCanStepForward() { return CanStepForward(DateSignal.history, CurrentHistoryPosition()); }

void ResetHistoryPosition() {
  HistoryCount = 0;
  HistoryNewest = 0;
}

void HistoryAfterSetRead() {
  int filled = 0;
  while (filled < MAX_HISTORY && !HistorySlotEmpty(DateSignal.history[filled])) ++filled;
  // E.g. slots 0..2 filled and slot 3 empty give count and newest 3, so a step back restores slot
  // 1.
  HistoryCount = HistoryNewest = filled;
}

}  // namespace wavsmith
