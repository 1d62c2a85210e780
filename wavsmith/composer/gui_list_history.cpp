// The undo history on the segment panel: the push after every change of the list, and the two
// toolbar steps that put an earlier or a later state back and compute its components again. The
// kept states and the position are composer/undo_history.cpp's; this side dims the steps and
// shows what a step puts back.
#include <iterator>

#include "state/composer_state.h"
#include "composer/gui_list.h"
#include "composer/undo_history.h"
#include "composer/zone_samples.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {
namespace {

constexpr int kStepBackItem = 5;
constexpr int kStepForwardItem = 7;

// Step back is offered while an earlier state is kept, step forward while a later one is.
void DimSteps() {
  if (toolbar11 <= 0) return;
  Toolbar_SetItemAttribute(toolbar11, kStepBackItem, TOOLBAR_ATTR_ITEM_DIMMED, HistoryCanStepBack() ? 0 : 1);
  Toolbar_SetItemAttribute(toolbar11, kStepForwardItem, TOOLBAR_ATTR_ITEM_DIMMED, HistoryCanStepForward() ? 0 : 1);
}

// Puts a kept state back as the current state and computes its components again.
void Restore(const SegmentState &kept) {
  ClearKompon();
  // A state kept before the sampling rate changed keeps its duration at the rate now in use; one
  // that holds a zone of the signal keeps the zone's points, which its write-back puts back over
  // the zone sample for sample.
  PutBackKeptState(kept);
  ShowSegmentState();
  RebuildKomponents(RebuildKind::Restore);
}

}  // namespace

void KeepZoneRowsInUse() {
  const DateSignalRecord &rec = DateSignal;
  const SegmentState *states[1 + MAX_HISTORY] = {&rec.segment};
  for (int h = 0; h < MAX_HISTORY; ++h) states[1 + h] = &rec.history[h];
  ZoneRows.KeepOnly(states, std::size(states));
}

int SaveUndoState() {
  PushSegmentState();
  DimSteps();
  // A zone's samples are kept as long as a state of the history names them.
  KeepZoneRowsInUse();
  return 0;
}

int CollbakSchagNazad(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const SegmentState *kept = StepHistoryBack();
  if (kept == nullptr) return 0;
  Restore(*kept);
  DimSteps();
  return 0;
}

int CollbakSchagVpered(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const SegmentState *kept = StepHistoryForward();
  if (kept == nullptr) return 0;
  Restore(*kept);
  DimSteps();
  return 0;
}

}  // namespace wavsmith
