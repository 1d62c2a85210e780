// The type chooser: a click on the type table of the segment panel opens the list of the
// standard types; a click on a type row copies it into the type table, lays out the parameter
// rows for it and closes the list (after the click's event, since it discards the panel).
#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {

int panelPVF = 0;

namespace {

void FillChooser(int panel) {
  InsertTableRows(panel, PVF_TABLE, -1, kChooserRows);
  for (int r = 1; r <= kChooserRows; ++r) {
    const int code = ChooserCode(r);
    if (code != 0) {
      SetTableCellVal(panel, PVF_TABLE, Point{1, r}, CataloguePicture(code));
      SetTableCellVal(panel, PVF_TABLE, Point{3, r}, CatalogueName(code, LangFlag));
    }
    SetTableCellVal(panel, PVF_TABLE, Point{4, r}, static_cast<double>(code));
  }
}

void VyborFunkApplyThunk(void *data) { VyborFunkApply(data); }

}  // namespace

// Left click on the type table: open the chooser above it (not while a component is under
// edit, so an edit never changes a component's type).
int CollbakVyborFunk(int, int, int event, void *, int, int) {
  if (event != EVENT_LEFT_CLICK || RedaktMode != 0) return 0;
  if (panelPVF > 0) {  // a chooser left open: replaced by a fresh one
    DiscardPanel(panelPVF);
    panelPVF = 0;
  }
  const int panel = LoadPanelEx(panelPR, kResourceName, PVF);
  if (panel < 0) return -1;
  panelPVF = panel;
  if (LangFlag != 0) LocalizePanel(panel, kLanguageFile);
  FillChooser(panel);
  int tableTop = 0, tableLeft = 0, height = 0;
  GetCtrlAttribute(panelPR, PR_TABLE, ATTR_TOP, &tableTop);
  GetCtrlAttribute(panelPR, PR_TABLE, ATTR_LEFT, &tableLeft);
  GetPanelAttribute(panel, ATTR_HEIGHT, &height);
  SetPanelAttribute(panel, ATTR_TOP, tableTop - height - 7);
  SetPanelAttribute(panel, ATTR_LEFT, tableLeft - 35);
  DisplayPanel(panel);
  return 0;
}

// Left click on a chooser row: the choice is applied after this event.
int CollbacVybor(int, int, int event, void *, int, int) {
  if (event != EVENT_LEFT_CLICK) return 0;
  PostDeferredCall(&VyborFunkApplyThunk, nullptr);
  return 0;
}

int VyborFunkApply(void *) {
  const int panel = panelPVF;
  if (panel <= 0) return 0;
  Point cell{0, 0};
  if (GetActiveTableCell(panel, PVF_TABLE, &cell) < 0 || cell.y < 1) return 0;
  double value = 0.0;
  GetTableCellVal(panel, PVF_TABLE, Point{4, cell.y}, &value);
  const int code = static_cast<int>(value);
  if (code == 0) return 0;  // a separator: the chooser stays open
  char name[512] = {};
  char picture[64] = {};
  GetTableCellVal(panel, PVF_TABLE, Point{3, cell.y}, name, sizeof name);
  GetTableCellVal(panel, PVF_TABLE, Point{1, cell.y}, picture, sizeof picture);
  EnsureTypeTable();
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, static_cast<double>(code));
  SetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, name);
  SetTableCellVal(panelPR, PR_TABLE, Point{1, 1}, picture);
  SetParamRows(code);
  DiscardPanel(panel);
  ForgetChooser(panel);
  return 0;
}

void ForgetChooser(int panel) {
  if (panel == panelPVF) panelPVF = 0;
}

}  // namespace wavsmith
