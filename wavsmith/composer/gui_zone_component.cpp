// A zone of the signal taken onto the segment window: it becomes the single component of a new
// segment, shown and plotted like any other, for editing with the composer. The insertion
// position is the zone's start, so the write-back puts the edited samples over the zone.
#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "composer/gui_list.h"
#include "composer/zone_samples.h"
#include "state/segment_changes.h"
#include "state/segment_state.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

int ZoneToComponent(const double *samples, int nseg, int64_t start, double span) {
  if (samples == nullptr || nseg < 1 || panelPR <= 0) return -1;
  if (!KomponNumberAvailable(KomponCounter)) {
    ShowUserMessage(KomponNumberLimitMessage());
    return -1;
  }
  // The zone's samples are taken before anything changes: without room for them the list stays.
  std::vector<float> kept;
  try {
    kept.assign(samples, samples + nseg + 1);
  } catch (const std::bad_alloc &) {
    ShowComposerMessage(UserMessage{"Signal editor", "There is not enough memory for the zone's samples.",
                                    "Редактор сигналов", "Не хватает памяти для отсчётов зоны."});
    return -1;
  }
  BeginZoneEdit();
  SetCtrlAttribute(panelPR, PR_COMMANDBUTTON, ATTR_DIMMED, 1);
  SetCtrlVal(panelPR, PR_KOL, 1.0);
  SetCtrlAttribute(panelPR, PR_KOL, ATTR_DIMMED, 1);

  // The segment starts empty: the zone is its only component.
  CollbakDeleteSegm2(panelPR, PR_GRAPH, EVENT_COMMIT, nullptr, 0, 0);
  const SegmentState &seg = DateSignal.segment;
  const int slot = StartZoneKomponent();
  ComputeInSlot(slot);
  const KomponentRec &rec = seg.records[slot];

  const double duration = nseg * DateSignal.dt;
  SetSegmentLength(nseg, duration);
  SetCtrlVal(panelPR, PR_KOL_TOCH, static_cast<double>(nseg));
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_CTRL_MODE, 0);
  SetCtrlVal(panelPR, PR_DLINA_SCHKALY, duration);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_CTRL_MODE, 0);
  if (span > 0) SetAxisScalingMode(panelPR, PR_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, span);
  CollbakParamSegm(panelPR, PR_KOL_TOCH, EVENT_COMMIT, nullptr, 0, 0);
  // One cycle over the new segment, taken once its length is the zone's: the record's frequency
  // and the frequency, period and cycle rows together, so the sine the type table offers next is
  // the one its rows and its summary describe (rows left from the previous segment would not be).
  const double cycle = seg.segmentDuration;
  const PeriodRowsResult rows = CommitPeriodRows(UpperRow::Period, cycle, cycle, cycle, DateSignal.dt);
  if (rows.ok) {
    // The segment was emptied for the zone: its slot is still the next free one.
    SetNextSlotFrequency(rows.frequency);
    ShowPeriodRows(rows);
  }
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MIN_VALUE, 0.0);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MAX_VALUE, span);

  SetCtrlVal(panelPR, PR_VSTAVKA_1, static_cast<double>(start) * DateSignal.dt);
  SetCtrlVal(panelPR, PR_VSTAVKA_2, static_cast<int>(start));
  SetPanelAttribute(panelPR, ATTR_TITLE,
                    LangFlag ? "Editing selected signal zone" : "Редактирование выделенной зоны сигнала");
  SetParamRows(2);
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, 2.0);
  DisplayPanel(panelPR);

  char name[16];
  std::snprintf(name, sizeof name, "K%d", KomponCounter + 1);
  InsertTreeItem(panelPR, PR_TREE, VAL_SIBLING, 0, VAL_LAST, name, "1", nullptr, -1);
  SetTreeCellAttribute(panelPR, PR_TREE, slot, 1, ATTR_LABEL_TEXT_CELL, ZoneKomponentName(LangFlag));
  SetCtrlAttribute(panelPR, PR_C[slot], ATTR_LABEL_TEXT, name);

  // The samples are kept apart from the row, under the record's key: the undo history and the
  // component-set files carry the record, and a restore takes the samples back from there. The
  // record takes its number, colour and key, and the slot and its tree item are counted.
  RegisterZoneKomponent(slot, KomponCounter, static_cast<int32_t>(ZoneRows.Add(std::move(kept))),
                        ZoneKomponentName(LangFlag));
  double *row = MasDateKOMPON.Prepare(slot, nseg);
  if (row != nullptr) FillZoneRow(ZoneRows, rec, nseg, row);

  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  for (int c : {PR_C[slot], PR_DELETE_K[slot], PR_COLOR_K[slot], PR_RED_K[slot], static_cast<int>(PR_DELET_K_0)})
    SetCtrlAttribute(panelPR, c, ATTR_VISIBLE, 1);
  SetCtrlVal(panelPR, PR_COLOR_K[slot], rec.colour);
  SetTreeItemAttribute(panelPR, PR_TREE, slot, ATTR_MARK_STATE, 1);
  if (row != nullptr)
    PlotWaveform(panelPR, PR_GRAPH, row, static_cast<std::size_t>(nseg) + 1, VAL_DOUBLE, 1.0, 0.0, 0.0,
                 DateSignal.dt, VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID, 1, rec.colour);
  NextKomponentNumber();
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  // Made like an added component, it is a state of the history of its own.
  SaveUndoState();
  return 0;
}

}  // namespace wavsmith
