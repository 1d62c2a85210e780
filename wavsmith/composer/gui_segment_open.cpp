// The main menu's "Формирование сигнала": opens the segment window ready for a new component,
// with the chosen type, its labelled parameter rows and the segment's fields filled in.
#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "composer/param_layout.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {

namespace {

constexpr int kDefaultType = 2;   // the sine, shown while the segment holds no component

void ToggleOff(int toolbar) {
  if (toolbar <= 0) return;
  Toolbar_SetItemAttribute(toolbar, 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, 0);
  Toolbar_SetAttribute(toolbar, TOOLBAR_ATTR_BACKGROUND_BITMAP, ToolbarBgOff);
}

void SetRow(RowCtrl c, double value) { SetCtrlVal(RowPanel(c), RowControl(c), value); }

// The type the window shows: the sine for an empty segment, else that of the last component,
// whose values the window then shows (a formula leaves the type last chosen). The whole
// chosen-type row is written, so the name and rows the operator sees are the type "Добавить" adds.
int ShownType() {
  EnsureTypeTable();
  const SegmentState &segment = DateSignal.segment;
  int type = kDefaultType;
  if (segment.componentCount > 0 && segment.componentCount <= MAX_KOMPON) {
    const int last = segment.records[segment.componentCount - 1].type;
    double value = 0.0;
    GetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, &value);
    type = TypeLayoutOf(last) != nullptr ? last : static_cast<int>(value);
    if (TypeLayoutOf(type) == nullptr) type = kDefaultType;
  }
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, static_cast<double>(type));
  SetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, CatalogueName(type, LangFlag));
  SetTableCellVal(panelPR, PR_TABLE, Point{1, 1}, CataloguePicture(type));
  return type;
}

}  // namespace

void OpenSegmentWindowFromMenu() {
  EndZoneEdit();
  SetCtrlAttribute(panelPR, PR_COMMANDBUTTON, ATTR_DIMMED, 0);
  SetCtrlAttribute(panelPR, PR_KOL, ATTR_DIMMED, 0);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  SetCtrlAttribute(panelMP, MP_TIMER, ATTR_ENABLED, 0);

  for (int k = 0; k < 4; ++k) ToggleOff(toolbar1[k]);
  for (int k = 0; k < 3; ++k) ToggleOff(toolbar41[k]);

  const SegmentState &segment = DateSignal.segment;
  const double duration = segment.segmentDuration;
  SetCtrlVal(panelPR, PR_KOL_TOCH, segment.Nseg);
  SetCtrlVal(panelPR, PR_DLINA_SCHKALY, duration);
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_CTRL_MODE, 1);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_CTRL_MODE, 1);
  if (duration > 0.0) {
    SetAxisScalingMode(panelPR, PR_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, duration);
    SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MAX_VALUE, duration);

    // One period over the whole segment.
    const double frequency = 1.0 / duration;
    SetNextSlotFrequency(frequency);
    SetRow(RowCtrl::FREGUENC_5_0, frequency);
    SetRow(RowCtrl::PERIOD_KOMP_5_1, 1.0 / frequency);
    SetRow(RowCtrl::KOL_CIKL_5_2, duration * frequency);
    CollbakColCikl(RowPanel(RowCtrl::FREGUENC_5_0), RowControl(RowCtrl::FREGUENC_5_0), EVENT_COMMIT, nullptr, 0, 0);
  }

  SetParamRows(ShownType());
  if (segment.componentCount > 0 && segment.componentCount <= MAX_KOMPON &&
      TypeLayoutOf(segment.records[segment.componentCount - 1].type) != nullptr)
    ShowComponParam(segment.componentCount - 1);
  DisplayPanel(panelPR);
}

}  // namespace wavsmith
