// The segment composer's undo history: up to five kept segment states (`DateSignal.history`) and
// the position in them (`HistoryCount`, `HistoryNewest`). This module alone writes them; the
// composer's list pushes after every change, the toolbar's two steps take the state to put back,
// the start of the editor and a component-set read set the position through it. Qt-free: what
// goes on screen (the toolbar's dimming, the restored components) is the panel side's
// (composer/gui_list_history.cpp).
#pragma once

#include <cstdint>

#include "state/limits.h"
#include "state/segment_state.h"

namespace wavsmith {

// ------------------------------------------------------------------ the rules, on any slots

// Positions in the five history slots. `count` is the position of the current state (1-based;
// 0 before the first push); `newest` the position of the newest state pushed, so step forward
// never passes it.
struct HistoryPosition {
  int32_t count = 0;
  int32_t newest = 0;
};

// Pushes `current` onto `history` (dropping the oldest when all five are full). States after the
// current position are given up.
void PushHistory(SegmentState history[MAX_HISTORY], HistoryPosition &pos, const SegmentState &current);

// A slot that was never filled (an all-zero state; files carry those too).
bool HistorySlotEmpty(const SegmentState &s);

// The slot to restore on a step back / forward, or -1 when there is none.
int StepBackSlot(const SegmentState history[MAX_HISTORY], const HistoryPosition &pos);
int StepForwardSlot(const SegmentState history[MAX_HISTORY], const HistoryPosition &pos);

// Which steps are offered at a position.
inline bool CanStepBack(const SegmentState history[MAX_HISTORY], const HistoryPosition &pos) {
  return StepBackSlot(history, pos) >= 0;
}
inline bool CanStepForward(const SegmentState history[MAX_HISTORY], const HistoryPosition &pos) {
  return StepForwardSlot(history, pos) >= 0;
}

// ------------------------------------------------------------------ the editor's history

// Where the editor's history stands now.
HistoryPosition CurrentHistoryPosition();

// Keeps the current segment state (`DateSignal.segment`) as the newest state.
void PushSegmentState();

// One step back / forward: moves the position and returns the kept state to put back, or nullptr
// (the position unchanged) when there is none that way.
const SegmentState *StepHistoryBack();
const SegmentState *StepHistoryForward();

// Which steps the editor's history offers now.
bool HistoryCanStepBack();
bool HistoryCanStepForward();

// Puts the position before the first state: no step is offered until the next push.
void ResetHistoryPosition();

// After a component set was read (it brings its own kept states): the position goes to the end
// of the states it filled, so the next push follows them and a step back reaches them, never an
// empty slot.
void HistoryAfterSetRead();

}  // namespace wavsmith
