// Builds the editor's ten toolbars from their item tables and overlays the template copies.
#include <vector>

#include "composer/undo_history.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/toolbar_tables.h"
#include "ui/wavsmith_uir.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {

int toolbar2 = 0, toolbar11 = 0;
int toolbar4[1] = {}, toolbar41[3] = {}, toolbar1[5] = {}, toolbar8[2] = {}, toolbar7[3] = {}, toolbar3[5] = {},
    toolbar5[5] = {}, toolbar6[5] = {};
int panelTB2 = 0, panelTB11 = 0, panelTB4 = 0, panelTB41 = 0, panelTB1 = 0, panelTB8 = 0, panelTB7 = 0, panelTB3 = 0,
    panelTB5 = 0, panelTB6 = 0;
int ToolbarBgOn = 0, ToolbarBgOff = 0;

int ctrlAMPLITUDA = 0, ctrlDLINA_SCHKALY = 0, ctrlKOL_TOCH = 0, ctrlCHASTOTA_DISKR = 0, ctrlKoordXX = 0,
    ctrlKoordYY = 0;
int ctrlFREGUENC_5_0 = 0, ctrlFREGUENC_0 = 0, ctrlOFFS_5_0 = 0;
int ctrlPERIOD_KOMP_5_1 = 0, ctrlPERIOD_KOMP_0 = 0;
int ctrlKOL_CIKL_5_2 = 0, ctrlFREGUENC_5_2 = 0;
int ctrlOFFS_5_3 = 0, ctrlPERIOD_KOMP_5_3 = 0;
int ctrlKOL_CIKL_5_4 = 0;
int ctrlAMPLITUDA2 = 0, ctrlUROVENI = 0, ctrlUrov1 = 0;
int ctrlDELAY = 0, ctrlUrov2 = 0, ctrlBEGIN_FREG = 0, ctrlDO_IMP = 0, ctrlFASA = 0, ctrlDLINA_IMPULS = 0;
int ctrlDt = 0, ctrlFASA2 = 0, ctrlEND_FREG = 0, ctrlDLINA_IMP_6_2 = 0, ctrlRING1 = 0, ctrlOFFS_6_2 = 0,
    ctrlDLINA_FRONTA = 0;
int ctrlRING2 = 0, ctrlDLINA_SREZA = 0, ctrlOFFS_6_3 = 0, ctrlSKVAJN = 0, ctrlDLINA_IMP_6_3 = 0;
int ctrlPICTUREBUTTON11 = 0, ctrlPICTUREBUTTON12 = 0, ctrlPICTUREBUTTON21 = 0, ctrlPICTUREBUTTON22 = 0,
    ctrlPICTUREBUTTON31 = 0, ctrlPICTUREBUTTON32 = 0, ctrlPICTUREBUTTON41 = 0, ctrlPICTUREBUTTON42 = 0;

// Sets item 1's toggle state and the toolbar background together, so the look always matches the
// state: on=1 gives ToolbarBgOn and on=0 gives ToolbarBgOff. A handle of 0 or less is a toolbar
// not yet built, and the call is ignored.
void SetToolbarToggle(int toolbar, int on) {
  if (toolbar <= 0) return;
  Toolbar_SetItemAttribute(toolbar, 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, on);
  Toolbar_SetAttribute(toolbar, TOOLBAR_ATTR_BACKGROUND_BITMAP, on ? ToolbarBgOn : ToolbarBgOff);
}

// Both bitmaps must be loaded before BuildToolbars runs. BuildArray and toolbar11 pass
// ToolbarBgOff, and toolbar7 uses ToolbarBgOn, so an earlier build would get 0 for both.
void LoadToolbarBackgrounds() {
  GetCtrlBitmap(panelIMAGES, IMAGES_CANVAS, 0, &ToolbarBgOn);
  GetCtrlBitmap(panelIMAGES, IMAGES_OSN1, 0, &ToolbarBgOff);
}

// Reads the toggle state of item 1. An unbuilt toolbar (handle 0 or less) reads as off.
int ToolbarToggleOn(int toolbar) {
  int v = 0;
  if (toolbar > 0) Toolbar_GetItemAttribute(toolbar, 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &v);
  return v;
}

namespace {

// The upper parameter rows show periods of up to 4 ms to 7 decimals ("4.0000072E-3") beside
// their arrows: they are wider than the lower rows.
constexpr int kUpperRowWidth = 116;


// Appends row r to toolbar tb (as item `item`), sets its image and fills the row's run-time fields.
void AppendItem(int tb, ToolbarItemRec &row, int item) {
  // The callback is looked up by name when the item is inserted and is stored back into the row,
  // so the table row holds the pointer the toolbar uses.
  row.callback = FindShellCtrlCallback(row.callbackName);
  // Item numbers follow insertion order, so the caller passes r + 1 for row r as `item`.
  Toolbar_InsertItem(tb, 0, row.type, row.active, row.description, 0, 0, row.callback, nullptr, nullptr);
  // A row without an icon control gets no image, and its bitmap and index fields are left as they
  // were.
  if (row.iconControl != 0) {
    GetCtrlBitmap(panelIMAGES, row.iconControl, 0, &row.bitmap);
    Toolbar_SetItemAttribute(tb, item, TOOLBAR_ATTR_ITEM_IMAGE, row.bitmap);
    Toolbar_GetIndexFromDescription(tb, row.description, &row.index);
  }
  // Records the panel and control behind the item. The template copies, tooltips and SetCtrlVal
  // calls later address the item through these two fields.
  Toolbar_GetCtrlFromDescription(tb, row.description, &row.panel, &row.control);
}

// Any placement that names MP goes under panelMP, and every other placement goes under panelPR. A
// failed load returns 0 rather than the negative code, and a negative height keeps the height from
// the resource.
int LoadHost(const ToolbarHostSpec &place) {
  const int parent = place.parentPanel == MP ? panelMP : panelPR;
  const int host = LoadPanelEx(parent, kResourceName, place.hostPanelResource);
  if (host < 0) return 0;
  SetPanelAttribute(host, ATTR_TOP, place.top);
  SetPanelAttribute(host, ATTR_LEFT, place.left);
  if (place.height >= 0) SetPanelAttribute(host, ATTR_HEIGHT, place.height);
  return host;
}

// A toolbar of several items (toolbar2, toolbar11).
int BuildMulti(const ToolbarHostSpec &place, const ToolbarTable &table, int *host) {
  *host = LoadHost(place);
  int tb = 0;
  Toolbar_New(*host, 0, place.title, place.tbTop, place.tbLeft, place.conform, place.conformBitmaps, &tb);
  // Items are numbered from 1, so row 0 becomes item 1. This is why CopyMainToolbarTemplates reads
  // toolbar2Items[item - 1].
  for (std::size_t r = 0; r < table.count; ++r) AppendItem(tb, table.rows[r], static_cast<int>(r) + 1);
  return tb;
}

// An array of one-item toolbars on one host (toolbar k holds row k).
void BuildArray(const ToolbarHostSpec &place, const ToolbarTable &table, int *toolbars, int *host, int background) {
  *host = LoadHost(place);
  // Every row becomes its own toolbar with the same place parameters and holds a single item,
  // number 1. The array passed in must have at least table.count elements.
  for (std::size_t k = 0; k < table.count; ++k) {
    Toolbar_New(*host, 0, place.title, place.tbTop, place.tbLeft, place.conform, place.conformBitmaps, &toolbars[k]);
    AppendItem(toolbars[k], table.rows[k], 1);
    Toolbar_SetAttribute(toolbars[k], TOOLBAR_ATTR_BACKGROUND_BITMAP, background);
    Toolbar_Display(toolbars[k]);
  }
}

// Returns the bitmap of an IMAGES control, or 0 if none is read.
int Bitmap(int imagesControl) {
  int bitmap = 0;
  GetCtrlBitmap(panelIMAGES, imagesControl, 0, &bitmap);
  return bitmap;
}

// Returns 0 when the attribute cannot be read.
int CtrlLeft(int panel, int control) {
  int left = 0;
  GetCtrlAttribute(panel, control, ATTR_LEFT, &left);
  return left;
}

// Template copies and the toolbar rows whose items they cover.
struct CoveringCopy {
  // Points into a toolbar item table, and it is dereferenced later when tooltips are applied.
  const ToolbarItemRec *row;
  int control;
};
// CopyTemplate fills this list, and only CopyMainToolbarTemplates clears it. The main copies must
// therefore be made before the parameter-row copies, or the parameter-row entries are dropped.
// Running the parameter step again on its own would list its copies twice.
std::vector<CoveringCopy> coveringCopies;

// Copies a template of IMAGES onto the panel of a row's own control. A row is one control high:
// a label above the copy would lie outside it, so the copy keeps its label text unshown.
int CopyTemplate(int templ, const ToolbarItemRec &row, int top, int left, const char *label = "") {
  // Only a positive control id counts as a copy. Only those are hidden from labels and recorded
  // for tooltips.
  const int copy = DuplicateCtrl(panelIMAGES, templ, row.panel, label, top, left);
  if (copy > 0) {
    SetCtrlAttribute(row.panel, copy, ATTR_LABEL_VISIBLE, 0);
    coveringCopies.push_back({&row, copy});
  }
  return copy;
}

// A copy lies over its item's control, so the pointer rests on the copy: it shows the item's
// tooltip in the interface language.
void TooltipsOfTemplateCopies(bool english) {
  // The tooltip follows the row's table entry, so each copy shows the same text as the item it
  // covers.
  for (const CoveringCopy &c : coveringCopies)
    SetCtrlAttribute(c.row->panel, c.control, ATTR_TOOLTIP_TEXT, ToolbarTooltip(*c.row, english));
}

// Template copies of the main toolbar.
void CopyMainToolbarTemplates() {
  coveringCopies.clear();
  // Maps a 1-based item number to its row. For example, item 12 reads toolbar2Items[11].
  const auto at = [](int item) -> const ToolbarItemRec & { return toolbar2Items[item - 1]; };
  const auto copy = [&](int templ, int item) {
    // Top is 1, and left is taken from the item's own control, so the copy lands on top of that
    // control.
    return CopyTemplate(templ, at(item), 1, CtrlLeft(at(item).panel, at(item).control));
  };
  ctrlAMPLITUDA = copy(IMAGES_AMPLITUDA, 12);
  ctrlDLINA_SCHKALY = copy(IMAGES_DLINA_SCHKALY, 14);
  ctrlKOL_TOCH = copy(IMAGES_KOL_TOCH, 16);
  ctrlCHASTOTA_DISKR = copy(IMAGES_CHASTOTA_DISKR, 18);
  ctrlKoordXX = copy(IMAGES_KoordXX, 23);
  ctrlKoordYY = copy(IMAGES_KoordYY, 25);
}

// Template copies of the parameter rows; every row uses the left of row 0's control.
void CopyParameterRowTemplates() {
  // Every row of a toolbar array shares row 0's left edge, so all copies in one array line up
  // vertically.
  const int left5 = CtrlLeft(toolbar5Items[0].panel, toolbar5Items[0].control);
  const int left6 = CtrlLeft(toolbar6Items[0].panel, toolbar6Items[0].control);
  const auto c5 = [&](int templ, int row, const char *label = "") {
    const int copy = CopyTemplate(templ, toolbar5Items[row], 0, left5, label);
    // Upper-row copies take the same 116 width as their items (set below), so they cover the whole
    // item.
    if (copy > 0) SetCtrlAttribute(toolbar5Items[row].panel, copy, ATTR_WIDTH, kUpperRowWidth);
    return copy;
  };
  const auto c6 = [&](int templ, int row, const char *label = "") {
    return CopyTemplate(templ, toolbar6Items[row], 0, left6, label);
  };
  ctrlFREGUENC_5_0 = c5(IMAGES_FREGUENC, 0);
  // Several copies share one row at the same place. Which of them is seen is left to later
  // visibility changes; every copy starts hidden below.
  ctrlFREGUENC_0 = c5(IMAGES_FREGUENC_0, 0);
  ctrlOFFS_5_0 = c5(IMAGES_OFFS, 0);
  ctrlPERIOD_KOMP_5_1 = c5(IMAGES_PERIOD_KOMP, 1);
  ctrlPERIOD_KOMP_0 = c5(IMAGES_PERIOD_KOMP_0, 1);
  ctrlKOL_CIKL_5_2 = c5(IMAGES_KOL_CIKL, 2);
  ctrlFREGUENC_5_2 = c5(IMAGES_FREGUENC, 2);
  ctrlOFFS_5_3 = c5(IMAGES_OFFS, 3);
  ctrlPERIOD_KOMP_5_3 = c5(IMAGES_PERIOD_KOMP, 3);
  ctrlKOL_CIKL_5_4 = c5(IMAGES_KOL_CIKL, 4);

  ctrlAMPLITUDA2 = c6(IMAGES_AMPLITUDA2, 0);
  ctrlUROVENI = c6(IMAGES_UROVENI, 0);
  ctrlUrov1 = c6(IMAGES_Urov1, 0);
  ctrlDELAY = c6(IMAGES_DELAY, 1);
  ctrlUrov2 = c6(IMAGES_Urov2, 1);
  ctrlBEGIN_FREG = c6(IMAGES_BEGIN_FREG, 1);
  ctrlDO_IMP = c6(IMAGES_DO_IMP, 1);
  ctrlFASA = c6(IMAGES_FASA, 1);
  ctrlDLINA_IMPULS = c6(IMAGES_DLINA_IMPULS, 1);
  ctrlDt = c6(IMAGES_Dt, 2);
  ctrlFASA2 = c6(IMAGES_FASA2, 2);
  ctrlEND_FREG = c6(IMAGES_END_FREG, 2);
  ctrlDLINA_IMP_6_2 = c6(IMAGES_DLINA_IMP, 2);
  ctrlRING1 = c6(IMAGES_RING1, 2);
  ctrlOFFS_6_2 = c6(IMAGES_OFFS, 2);
  ctrlDLINA_FRONTA = c6(IMAGES_DLINA_FRONTA, 2);
  ctrlRING2 = c6(IMAGES_RING2, 3);
  ctrlDLINA_SREZA = c6(IMAGES_DLINA_SREZA, 3);
  // This is the only copy given a label, but CopyTemplate hides every copy's label, so the text is
  // not shown.
  ctrlOFFS_6_3 = c6(IMAGES_OFFS, 3, "Смещение");
  ctrlSKVAJN = c6(IMAGES_SKVAJN, 3);
  ctrlDLINA_IMP_6_3 = c6(IMAGES_DLINA_IMP, 3);
  ctrlPICTUREBUTTON11 = c6(IMAGES_PICTUREBUTTON11, 4);
  ctrlPICTUREBUTTON12 = c6(IMAGES_PICTUREBUTTON12, 4);
  ctrlPICTUREBUTTON21 = c6(IMAGES_PICTUREBUTTON21, 4);
  ctrlPICTUREBUTTON22 = c6(IMAGES_PICTUREBUTTON22, 4);
  ctrlPICTUREBUTTON31 = c6(IMAGES_PICTUREBUTTON31, 4);
  ctrlPICTUREBUTTON32 = c6(IMAGES_PICTUREBUTTON32, 4);
  ctrlPICTUREBUTTON41 = c6(IMAGES_PICTUREBUTTON41, 4);
  ctrlPICTUREBUTTON42 = c6(IMAGES_PICTUREBUTTON42, 4);

  SetCtrlAttribute(toolbar5[2], ctrlFREGUENC_5_2, ATTR_SHOW_INCDEC_ARROWS, 0);
  SetCtrlAttribute(toolbar5[3], ctrlPERIOD_KOMP_5_3, ATTR_SHOW_INCDEC_ARROWS, 0);
  SetCtrlAttribute(toolbar5[4], ctrlKOL_CIKL_5_4, ATTR_SHOW_INCDEC_ARROWS, 0);

  // The component type shows its rows; until one is chosen the stacks show none of the copies.
  const struct {
    const int *toolbars;
    // There is one list per row: controls[k] holds the copies placed on row k of the toolbar
    // array.
    std::vector<int> controls[5];
  } kStacks[] = {
      {toolbar5,
       {{ctrlFREGUENC_5_0, ctrlFREGUENC_0, ctrlOFFS_5_0},
        {ctrlPERIOD_KOMP_5_1, ctrlPERIOD_KOMP_0},
        {ctrlKOL_CIKL_5_2, ctrlFREGUENC_5_2},
        {ctrlOFFS_5_3, ctrlPERIOD_KOMP_5_3},
        {ctrlKOL_CIKL_5_4}}},
      {toolbar6,
       {{ctrlAMPLITUDA2, ctrlUROVENI, ctrlUrov1},
        {ctrlDELAY, ctrlUrov2, ctrlBEGIN_FREG, ctrlDO_IMP, ctrlFASA, ctrlDLINA_IMPULS},
        {ctrlDt, ctrlFASA2, ctrlEND_FREG, ctrlDLINA_IMP_6_2, ctrlRING1, ctrlOFFS_6_2, ctrlDLINA_FRONTA},
        {ctrlRING2, ctrlDLINA_SREZA, ctrlOFFS_6_3, ctrlSKVAJN, ctrlDLINA_IMP_6_3},
        {ctrlPICTUREBUTTON11, ctrlPICTUREBUTTON12, ctrlPICTUREBUTTON21, ctrlPICTUREBUTTON22, ctrlPICTUREBUTTON31,
         ctrlPICTUREBUTTON32, ctrlPICTUREBUTTON41, ctrlPICTUREBUTTON42}}},
  };
  // Every copy listed starts invisible, so none of the stacked copies shows until something makes
  // it visible.
  for (const auto &stack : kStacks)
    for (int row = 0; row < 5; ++row)
      for (int c : stack.controls[row]) SetCtrlAttribute(stack.toolbars[row], c, ATTR_VISIBLE, 0);
}

}  // namespace

// Needs IMAGES, MP, PR, KURSORY and the toolbar backgrounds already loaded. Host spec k is paired
// with table k for all ten toolbars. The template copies come after every toolbar, because they
// read the panel and control fields that AppendItem records.
void BuildToolbars() {
  const int bgMain = Bitmap(IMAGES_MM_26);
  const int bgRows = Bitmap(IMAGES_MM_25);

  // Main toolbar across the top of MP.
  toolbar2 = BuildMulti(kToolbarHosts[0], kToolbarTables[0], &panelTB2);
  Toolbar_SetAttribute(toolbar2, TOOLBAR_ATTR_BACKGROUND_BITMAP, bgMain);
  Toolbar_Display(toolbar2);
  // Composer toolbar of PR.
  toolbar11 = BuildMulti(kToolbarHosts[1], kToolbarTables[1], &panelTB11);
  Toolbar_SetAttribute(toolbar11, TOOLBAR_ATTR_BACKGROUND_BITMAP, ToolbarBgOff);
  // The history position is reset here, just before items 5 and 7 of toolbar11 start dimmed.
  ResetHistoryPosition();
  Toolbar_SetItemAttribute(toolbar11, 5, TOOLBAR_ATTR_ITEM_DIMMED, 1);
  Toolbar_SetItemAttribute(toolbar11, 7, TOOLBAR_ATTR_ITEM_DIMMED, 1);
  Toolbar_Display(toolbar11);

  // One-button toolbars down the left edge of MP.
  BuildArray(kToolbarHosts[2], kToolbarTables[2], toolbar4, &panelTB4, ToolbarBgOff);
  // toolbar4Items[0] is the colour item that ShowPlotColour also writes, so it starts at white,
  // 0xFFFFFF.
  Toolbar_SetItemAttribute(toolbar4[0], 1, TOOLBAR_ATTR_ITEM_VALUE, 0xFFFFFF);
  BuildArray(kToolbarHosts[3], kToolbarTables[3], toolbar41, &panelTB41, ToolbarBgOff);
  BuildArray(kToolbarHosts[4], kToolbarTables[4], toolbar1, &panelTB1, ToolbarBgOff);
  // Dims the second, fourth and fifth one-button toolbars of toolbar1.
  for (int k : {1, 3, 4}) Toolbar_SetItemAttribute(toolbar1[k], 1, TOOLBAR_ATTR_ITEM_DIMMED, 1);
  BuildArray(kToolbarHosts[5], kToolbarTables[5], toolbar8, &panelTB8, ToolbarBgOff);
  BuildArray(kToolbarHosts[6], kToolbarTables[6], toolbar7, &panelTB7, ToolbarBgOff);
  // The first two toolbar7 buttons start on, with the same toggle and background pair that
  // SetToolbarToggle would set.
  for (int k : {0, 1}) {
    Toolbar_SetItemAttribute(toolbar7[k], 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, 1);
    Toolbar_SetAttribute(toolbar7[k], TOOLBAR_ATTR_BACKGROUND_BITMAP, ToolbarBgOn);
  }
  BuildArray(kToolbarHosts[7], kToolbarTables[7], toolbar3, &panelTB3, ToolbarBgOff);

  // Parameter rows of PR.
  BuildArray(kToolbarHosts[8], kToolbarTables[8], toolbar5, &panelTB5, bgRows);
  // Each of the five upper rows gets kUpperRowWidth, the width their copies also take.
  for (int k = 0; k < 5; ++k) Toolbar_SetItemAttribute(toolbar5[k], 1, TOOLBAR_ATTR_ITEM_WIDTH, kUpperRowWidth);
  // The host shows the whole of the wider rows, arrows included.
  int rowWidth = 0;
  // The row width is read after the item widths change, and the host is only ever widened. For
  // example, a row of 130 on a host of 120 makes the host 130, while a row of 110 leaves it at
  // 120.
  GetPanelAttribute(toolbar5Items[0].panel, ATTR_WIDTH, &rowWidth);
  int hostWidth = 0;
  GetPanelAttribute(panelTB5, ATTR_WIDTH, &hostWidth);
  if (rowWidth > hostWidth) SetPanelAttribute(panelTB5, ATTR_WIDTH, rowWidth);
  BuildArray(kToolbarHosts[9], kToolbarTables[9], toolbar6, &panelTB6, bgRows);
  // Row 4 is 52 wide and rows 0 to 3 are 100 wide.
  for (int k = 0; k < 5; ++k) Toolbar_SetItemAttribute(toolbar6[k], 1, TOOLBAR_ATTR_ITEM_WIDTH, k == 4 ? 52 : 100);

  // Main toolbar item widths and the period field.
  SetCtrlAttribute(panelIMAGES, IMAGES_AMPLITUDA, ATTR_WIDTH, 70);
  Toolbar_SetItemAttribute(toolbar2, 12, TOOLBAR_ATTR_ITEM_WIDTH, 70);
  SetCtrlAttribute(panelIMAGES, IMAGES_DLINA_SCHKALY, ATTR_WIDTH, 111);
  Toolbar_SetItemAttribute(toolbar2, 14, TOOLBAR_ATTR_ITEM_WIDTH, 111);
  SetCtrlAttribute(panelIMAGES, IMAGES_KOL_TOCH, ATTR_WIDTH, 84);
  Toolbar_SetItemAttribute(toolbar2, 16, TOOLBAR_ATTR_ITEM_WIDTH, 84);
  // Items 18 and 20 get no template width here.
  Toolbar_SetItemAttribute(toolbar2, 18, TOOLBAR_ATTR_ITEM_WIDTH, 84);
  Toolbar_SetItemAttribute(toolbar2, 20, TOOLBAR_ATTR_ITEM_WIDTH, 57);
  Toolbar_SetItemAttribute(toolbar2, 3, TOOLBAR_ATTR_ITEM_WIDTH, 99);
  Toolbar_SetItemAttribute(toolbar2, 23, TOOLBAR_ATTR_ITEM_WIDTH, 97);
  Toolbar_SetItemAttribute(toolbar2, 25, TOOLBAR_ATTR_ITEM_WIDTH, 97);
  Toolbar_SetItemAttribute(toolbar2, 7, TOOLBAR_ATTR_ITEM_DIMMED, 1);
  Toolbar_SetItemAttribute(toolbar2, 8, TOOLBAR_ATTR_ITEM_DIMMED, 1);
  // Index 17 is item 18, the item that ctrlCHASTOTA_DISKR covers.
  const ToolbarItemRec &rate = toolbar2Items[17];
  SetCtrlAttribute(rate.panel, rate.control, ATTR_MAX_ENTRY_LENGTH, 32);
  // Index 19 is item 20, whose width was set to 57 above.
  const ToolbarItemRec &period = toolbar2Items[19];
  SetCtrlAttribute(period.panel, period.control, ATTR_TEXT_JUSTIFY, 102);
  SetCtrlAttribute(period.panel, period.control, ATTR_TEXT_BGCOLOR, 0xE0E0E0);
  SetCtrlAttribute(period.panel, period.control, ATTR_MAX_ENTRY_LENGTH, 32);
  // The shown text 0.8E-9 equals the 8e-10 passed to SetSamplePeriod next, so the field and the
  // stored period agree at start.
  SetCtrlVal(period.panel, period.control, "0.8E-9");

  SetSamplePeriod(8e-10);
  // DateSignal.dt is read after SetSamplePeriod, so both cursor steps take whatever dt that call
  // leaves.
  SetCtrlAttribute(panelKURSORY, KURSORY_X1, ATTR_INCR_VALUE, DateSignal.dt);
  SetCtrlAttribute(panelKURSORY, KURSORY_X2, ATTR_INCR_VALUE, DateSignal.dt);

  // This order is required: the main copies clear coveringCopies first, and the parameter-row
  // copies are then added to it.
  CopyMainToolbarTemplates();
  CopyParameterRowTemplates();

  // The hosts are shown only after all their toolbars, widths and copies are set.
  for (int host : {panelTB2, panelTB11, panelTB4, panelTB41, panelTB1, panelTB8, panelTB7, panelTB3, panelTB5,
                   panelTB6})
    DisplayPanel(host);
}

// For one-item tables, the toolbar comes from kArrays, whose first two entries are null. Tables 0
// and 1 must therefore be multi-item tables. Among multi-item tables, any t other than 0 goes to
// toolbar11.
void ApplyToolbarTooltips() {
  const bool english = LangFlag != 0;
  for (std::size_t t = 0; t < kToolbarCount; ++t) {
    const ToolbarTable &table = kToolbarTables[t];
    for (std::size_t r = 0; r < table.count; ++r) {
      int tb = 0;
      int item = 1;
      if (table.oneItemToolbars) {
        static int *const kArrays[kToolbarCount] = {nullptr,   nullptr,  toolbar4, toolbar41, toolbar1,
                                                    toolbar8,  toolbar7, toolbar3, toolbar5,  toolbar6};
        tb = kArrays[t][r];
      } else {
        tb = t == 0 ? toolbar2 : toolbar11;
        item = static_cast<int>(r) + 1;
      }
      Toolbar_SetItemAttribute(tb, item, TOOLBAR_ATTR_ITEM_DESCRIPTION, ToolbarTooltip(table.rows[r], english));
    }
  }
  // The copies are updated last, since they sit over the items and show their own tooltips.
  TooltipsOfTemplateCopies(english);
}

// Does nothing until AppendItem has recorded the item's panel, that is, before BuildToolbars has
// run.
void ShowPlotColour(int32_t colour) {
  const ToolbarItemRec &item = toolbar4Items[0];
  if (item.panel > 0) SetCtrlVal(item.panel, item.control, colour);
}

}  // namespace wavsmith
