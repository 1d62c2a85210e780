// The instrument-list panel SI and the selection of its row.
#include "callbacks.h"
#include "front_state.h"
#include "uikit/uikit.h"

namespace krtz {

// The list is rebuilt from empty, and at most kInstrumentRows rows are shown. Each item's value is
// its row index, which SelectInstr reads back. The count returned is InstrumentCount even when
// fewer rows fit.
int FillInstrList() {
  ClearListCtrl(panelSI, SI_LIST);
  for (int row = 0; row < InstrumentCount && row < kInstrumentRows; ++row)
    InsertListItem(panelSI, SI_LIST, -1, FormatInstrItem(InstrumentTable[row]).c_str(), row);
  return InstrumentCount;
}

int SelectInstr() {
  int items = 0;
  // An empty list or a failed read gives -1 and leaves the selection and the main panel as they
  // were.
  if (GetNumListItems(panelSI, SI_LIST, &items) < 0 || items == 0) return -1;
  int row = 0;
  if (GetCtrlVal(panelSI, SI_LIST, &row) < 0) return -1;
  if (row < 0 || row >= InstrumentCount || row >= kInstrumentRows) return -1;
  // Choosing the row that is already selected changes nothing and counts as success.
  if (row == SelectedInstrRow) return 0;
  SelectedInstrRow = row;
  const InstrumentRow &r = InstrumentTable[row];
  DriverSession = r.moduleSession;
  // For interface types 6 and 7, the address controls are hidden and only MP_VEXCASE or MP_USB is
  // shown. For every other type, I, K, S and Mez are shown and filled.
  if (r.interfaceType == 6 || r.interfaceType == 7) {
    for (int control : {MP_I, MP_K, MP_S, MP_Mez, MP_VEXCASE, MP_USB}) SetCtrlAttribute(panelMP, control, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelMP, r.interfaceType == 6 ? MP_VEXCASE : MP_USB, ATTR_VISIBLE, 1);
  } else {
    for (int control : {MP_I, MP_K, MP_S, MP_Mez}) SetCtrlAttribute(panelMP, control, ATTR_VISIBLE, 1);
    SetCtrlVal(panelMP, MP_K, static_cast<int>(r.mainframeAddress));
    SetCtrlVal(panelMP, MP_S, static_cast<int>(r.slot));
    SetCtrlVal(panelMP, MP_Mez, static_cast<int>(r.mezzanine));
    SetCtrlAttribute(panelMP, MP_VEXCASE, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelMP, MP_USB, ATTR_VISIBLE, 0);
  }
  SetCtrlVal(panelMP, MP_I, static_cast<int>(r.interfaceNumber));
  SetCtrlVal(panelMP, MP_LED, 1);
  return 0;
}

// The selection is applied before the reset to idle, so the reset finds the new DriverSession.
int SI_ok(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SelectInstr();
  ResetToIdle();
  HidePanel(panel);
  return 0;
}

int SelList(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT || event == EVENT_LEFT_DOUBLE_CLICK) SelectInstr();
  return 0;
}

}  // namespace krtz
