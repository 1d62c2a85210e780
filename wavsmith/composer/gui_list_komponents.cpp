// The component list of the segment panel: the tree and the fifteen rows of controls beside it,
// the segment length, showing a stored component in the parameter rows, deleting, recolouring,
// showing and hiding components, the edit toggles, and computing a whole stored list again
// (after a new segment length, a step in the history or a component-set file).
#include <algorithm>
#include <cstdio>
#include <new>
#include <cstring>
#include <string>
#include <string_view>

#include "state/composer_state.h"
#include "formula/formula_hook.h"
#include "composer/gui_composer.h"
#include "composer/gui_list.h"
#include "composer/komponent_list.h"
#include "composer/zone_samples.h"
#include "formula/formula_component.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {
namespace {

constexpr int kTreeWidths[6] = {61, 151, 435, 48, 57, 90};
constexpr int kEditOnColour = 0x00FFFF;
constexpr int kEditOffColour = 0xFFFFFF;
// Rows of at least this many samples in all make a rebuild show the wait panel.
constexpr double kWaitPanelSamples = 2e6;

int IndexIn(const int (&ids)[kKomponRows], int control) {
  for (int k = 0; k < kKomponRows; ++k)
    if (ids[k] == control) return k;
  return -1;
}

int ComponentCount() { return std::clamp(DateSignal.segment.componentCount, 0, MAX_KOMPON); }

void PlotSlotRow(int slot) {
  const double *row = MasDateKOMPON.Row(slot);
  const std::size_t wanted = static_cast<std::size_t>(std::max<int32_t>(DateSignal.segment.Nseg, 0)) + 1;
  const std::size_t n = std::min(MasDateKOMPON.Samples(slot), wanted);
  if (row == nullptr || n == 0) return;
  PlotWaveform(panelPR, PR_GRAPH, row, n, VAL_DOUBLE, 1.0, 0.0, 0.0, DateSignal.dt, VAL_THIN_LINE, VAL_EMPTY_SQUARE,
               VAL_SOLID, 1, DateSignal.segment.records[slot].colour);
}

bool Marked(int item) {
  int mark = 0;
  GetTreeItemAttribute(panelPR, PR_TREE, item, ATTR_MARK_STATE, &mark);
  return mark != 0;
}

void SetEditToggle(int k, int on) {
  SetCtrlVal(panelPR, PR_RED_K[k], on);
  if (on == 0) SetCtrlAttribute(panelPR, PR_RED_K[k], ATTR_BACKCOLOR, kEditOffColour);
}

void HideCover() {
  if (panelPAN2 > 0) HidePanel(panelPAN2);
}

// Lays the cover panel over the frame `frame`, `height` pixels high, and shows it.
void ShowCover(int frame, int height) {
  if (panelPAN2 <= 0) return;
  int top = 0, left = 0, width = 0;
  GetCtrlAttribute(panelPR, frame, ATTR_TOP, &top);
  GetCtrlAttribute(panelPR, frame, ATTR_LEFT, &left);
  GetCtrlAttribute(panelPR, frame, ATTR_WIDTH, &width);
  SetPanelPos(panelPAN2, top, left);
  SetPanelSize(panelPAN2, height, width);
  DisplayPanel(panelPAN2);
}

int FrameHeight(int frame) {
  int h = 0;
  GetCtrlAttribute(panelPR, frame, ATTR_HEIGHT, &h);
  return h;
}

// The component in `slot` joins the panel as an add would register it, without computing it,
// with the tree columns its record gives. The component count is the caller's.
void RegisterOnPanel(int slot) {
  const KomponentRec &rec = DateSignal.segment.records[slot];
  if (IsZoneKomponent(rec)) {
    ShowNewComponent(slot, ZoneKomponentName(LangFlag), "");
  } else if (rec.type >= 0) {
    ShowNewComponent(slot, KomponentTypeName(rec.type, LangFlag), rec.text);
  } else {
    const FormulaRegistration g = MakeFormulaRegistration(rec.number, KomponCounter,
                                                          std::string_view(rec.text, strnlen(rec.text, sizeof rec.text)));
    ShowNewComponent(slot, g.column1.c_str(), g.column2.c_str());
  }
}

// A formula whose text the engine cannot evaluate now (it names a deleted component, or no
// longer compiles) stays in its slot, marked and not plotted, so later slots keep their places.
bool EvaluateOrMark(int slot, RebuildKind kind) {
  const KomponentRec &rec = DateSignal.segment.records[slot];
  const std::string_view stored(rec.text, strnlen(rec.text, sizeof rec.text));
  if (rec.brokenRef == 0 && !HasBrokenRefMarker(stored)) {
    const std::string text(stored);
    SetSmoothMode(0);
    if (FormulaToComponent(text.c_str(), slot) == 0) {
      // The engine counted the component as a new one; the list holds it already.
      if (kind != RebuildKind::Segment) UncountKomponent();
      return true;
    }
  }
  MarkBrokenReference(slot);
  if (kind != RebuildKind::Segment) RegisterOnPanel(slot);
  return false;
}

// A component made from a zone of the signal takes its samples from where they are kept, cut to
// the segment or followed by zeros when the segment is longer than the zone.
void FillZoneSlot(int slot) {
  const SegmentState &seg = DateSignal.segment;
  double *row = nullptr;
  try {
    row = MasDateKOMPON.Prepare(slot, seg.Nseg);
  } catch (const std::bad_alloc &) {
    row = nullptr;
  }
  if (row != nullptr) FillZoneRow(ZoneRows, seg.records[slot], seg.Nseg, row);
}

// The type table shows one type whole: its picture, its name and its code, so that the name and
// picture the operator sees are those of the type "Добавить" adds.
void ShowTypeRow(int type, const char *name) {
  EnsureTypeTable();
  SetTableCellVal(panelPR, PR_TABLE, Point{1, 1}, CataloguePicture(type));
  SetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, name != nullptr && name[0] != '\0' ? name : CatalogueName(type, LangFlag));
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, static_cast<double>(type));
}

// Writes the segment settings into the segment panel's fields, axis and cursor range.
void ShowSegmentLength() {
  const SegmentState &seg = DateSignal.segment;
  // A state put back may be longer than the fields now allow (the signal was shortened since):
  // their upper limits make room, so they show the length the state holds.
  double maxPoints = 0.0, maxDuration = 0.0;
  GetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, &maxPoints);
  GetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, &maxDuration);
  if (seg.Nseg > maxPoints) SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, static_cast<double>(seg.Nseg));
  if (seg.segmentDuration > maxDuration) SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, seg.segmentDuration);
  SetCtrlVal(panelPR, PR_KOL_TOCH, static_cast<double>(seg.Nseg));
  SetCtrlVal(panelPR, PR_DLINA_SCHKALY, seg.segmentDuration);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, seg.segmentDuration);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MAX_VALUE, seg.segmentDuration);
  SetCtrlAttribute(panelPR, PR_KoordX, ATTR_MIN_VALUE, 0.0);
  if (seg.segmentDuration > 0.0)
    SetCtrlAttribute(panelPR, PR_KOL, ATTR_MAX_VALUE, DateSignal.T / seg.segmentDuration);
  FitPeriodRowsToSegment();
}

const UserMessage kSegmentLengthMessage{
    "Signal editor", "A segment holds 1 to 5000009 points: the length was not changed.", "Редактор сигналов",
    "Сегмент содержит от 1 до 5000009 точек: длина не изменена."};

}  // namespace

// ------------------------------------------------------------------ showing a stored component

int ShowComponParam(int slot) {
  if (slot < 0 || slot >= MAX_KOMPON || panelPR <= 0) return 0;
  const KomponentRec &rec = DateSignal.segment.records[slot];
  // Only a standard type goes into the type table: "Добавить" adds what the table shows, and it
  // adds standard types only.
  if (TypeLayoutOf(rec.type) == nullptr) return 0;
  ShowTypeRow(rec.type, rec.typeName);
  const ShownParams shown = ParamsOfRecord(rec);
  if (shown.periodPrecision >= 0)
    SetCtrlAttribute(RowPanel(RowCtrl::PERIOD_KOMP_5_1), RowControl(RowCtrl::PERIOD_KOMP_5_1), ATTR_PRECISION,
                     shown.periodPrecision);
  for (std::size_t k = 0; k < shown.count; ++k) {
    const ShownValue &v = shown.values[k];
    SetCtrlVal(RowPanel(v.ctrl), RowControl(v.ctrl), v.value);
  }
  if (shown.toggle >= 1 && shown.toggle <= 4) {
    const int32_t s = shown.toggleState;
    SetPolarState(shown.toggle, s);
    const RowCtrl first = ToggleButton(shown.toggle, 0), second = ToggleButton(shown.toggle, 1);
    SetCtrlAttribute(RowPanel(first), RowControl(first), ATTR_VISIBLE, s == 1 ? 1 : 0);
    SetCtrlAttribute(RowPanel(second), RowControl(second), ATTR_VISIBLE, s == 1 ? 0 : 1);
  }
  RememberShownPeriod();
  return 0;
}

// ------------------------------------------------------------------ rebuilding a stored list

void RebuildKomponents(RebuildKind kind) {
  const SegmentState &seg = DateSignal.segment;
  const int count = KeepCountWithinSlots();
  const double samples = static_cast<double>(count) * (static_cast<double>(std::max(seg.Nseg, 0)) + 1.0);
  const bool wait = samples >= kWaitPanelSamples && panelPM > 0;
  int pmVisible = 0;
  if (wait) {
    GetPanelAttribute(panelPM, ATTR_VISIBLE, &pmVisible);
    if (pmVisible == 0) {
      SetCtrlVal(panelPM, PM_TEXTMSG,
                 LangFlag ? "Wait, the components are being computed!" : "Ждите, идёт расчёт компонент!");
      DisplayPanel(panelPM);
      ProcessDrawEvents();
    }
  }
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);

  ParamRows panelRows;
  ReadParamRows(panelRows);
  const std::vector<RebuiltSlot> rebuilt = RecomputeStandardSlots(panelRows, LangFlag, kind == RebuildKind::Segment);
  if (kind == RebuildKind::Segment) {
    BeginSegmentRebuild();
  } else {
    BeginListRebuild();
    // The formulas below find their components through the map: it must follow these records.
    RegisterRecordsAgain();
  }
  int lastStandard = -1;
  for (int i = 0; i < count; ++i) {
    const KomponentRec &rec = seg.records[i];
    RebuildSlot(i);
    if (kind == RebuildKind::Restore) ContinueNumbersFrom(rec.creationCounter);
    if (IsZoneKomponent(rec)) {
      FillZoneSlot(i);
      if (kind != RebuildKind::Segment) RegisterOnPanel(i);
    } else if (rebuilt[std::size_t(i)].standard) {
      lastStandard = i;
      const SynthResult &r = rebuilt[std::size_t(i)].result;
      if (!r.ok) ShowComposerMessage(r.error);
      else if (r.warned) ShowUserMessage(r.warning);
      if (kind == RebuildKind::Segment)
        SetTreeCellAttribute(panelPR, PR_TREE, i, 2, ATTR_LABEL_TEXT_CELL, rec.text);
      else
        RegisterOnPanel(i);
    } else {
      EvaluateOrMark(i, kind);
    }
  }
  // Numbers go on after the highest in use.
  if (kind != RebuildKind::Segment) ContinueNumbersFrom(CounterAfterNumbers(seg));
  // The rows show the last standard component, as computing the list one by one leaves them,
  // laid out for its type, which the type table then shows whole.
  if (lastStandard >= 0) {
    SetParamRows(seg.records[lastStandard].type);
    ShowComponParam(lastStandard);
  }
  EndRebuild();
  PlotKomponents();
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  if (wait && pmVisible == 0) HidePanel(panelPM);
}

void ShowSegmentState() { ShowSegmentLength(); }

// ------------------------------------------------------------------ the list's primitives

int ClearKompon() {
  if (panelPR <= 0) return 0;
  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  ClearTree(panelPR, PR_TREE);
  for (int k = 0; k < kKomponRows; ++k) {
    for (int c : {PR_C[k], PR_DELETE_K[k], PR_COLOR_K[k]}) SetCtrlAttribute(panelPR, c, ATTR_VISIBLE, 0);
    SetEditToggle(k, 0);
    SetCtrlAttribute(panelPR, PR_RED_K[k], ATTR_VISIBLE, 0);
  }
  ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "");
  SetCtrlAttribute(panelPR, PR_DELET_K_0, ATTR_VISIBLE, 0);
  HideCover();
  EmptySegment();
  ForgetKomponentNumbers();
  ResetEditing();
  return 0;
}

int DeleteKompon(int k) {
  const int count = ComponentCount();
  if (k < 0 || k >= count) return 0;
  DeleteListItemTree(panelPR, PR_TREE, k, 1);
  const int last = count - 1;
  for (int c : {PR_C[last], PR_DELETE_K[last], PR_COLOR_K[last], PR_RED_K[last]})
    SetCtrlAttribute(panelPR, c, ATTR_VISIBLE, 0);
  const std::vector<int> marked = RemoveKomponent(k);
  for (int i = k; i < DateSignal.segment.componentCount; ++i) {
    const KomponentRec &rec = DateSignal.segment.records[i];
    char label[16];
    std::snprintf(label, sizeof label, "K%d", rec.number);
    SetCtrlAttribute(panelPR, PR_C[i], ATTR_LABEL_TEXT, label);
    SetTreeCellAttribute(panelPR, PR_TREE, i, 0, ATTR_LABEL_TEXT_CELL, label);
    SetCtrlVal(panelPR, PR_COLOR_K[i], rec.colour);
  }
  for (int i : marked)
    SetTreeCellAttribute(panelPR, PR_TREE, i, 2, ATTR_LABEL_TEXT_CELL, DateSignal.segment.records[i].text);
  return 0;
}

// ------------------------------------------------------------------ callbacks

int CollbakParamSegm(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const SegmentState &seg = DateSignal.segment;
  double value = 0.0;
  SegmentLength length;
  if (control == PR_KOL_TOCH) {
    GetCtrlVal(panelPR, PR_KOL_TOCH, &value);
    length = SegmentFromPoints(value, DateSignal.dt);
  } else {
    GetCtrlVal(panelPR, PR_DLINA_SCHKALY, &value);
    length = SegmentFromDuration(value, DateSignal.dt);
  }
  if (!length.ok) {
    ShowComposerMessage(kSegmentLengthMessage);
    ShowSegmentLength();
    return 0;
  }
  SetSegmentLength(length.Nseg, length.duration);
  ShowSegmentLength();
  if (seg.componentCount > 0) {
    RebuildKomponents(RebuildKind::Segment);
    // One state for the whole change, once every component has its new length.
    SaveUndoState();
  }
  double kol = KolLast;
  GetCtrlVal(panelPR, PR_KOL, &kol);
  KeepInsertionLength(kol);
  SetCtrlVal(panelPR, PR_VSTAVKA_1, 0.0);
  SetCtrlVal(panelPR, PR_VSTAVKA_2, 0);
  ShowVstavkaButtons(0, 0, 1, 1);
  if (VstavkaShown) RedrawVstavka();
  return 0;
}

int CollbakTree(int, int, int event, void *, int, int) {
  if (event == EVENT_COLUMN_SIZE_CHANGE) {
    for (int c = 0; c < 6; ++c) SetTreeColumnAttribute(panelPR, PR_TREE, c, ATTR_COLUMN_WIDTH, kTreeWidths[c]);
    return 0;
  }
  if (event != EVENT_COMMIT) return 0;
  int k = -1;
  GetActiveTreeItem(panelPR, PR_TREE, &k);
  if (k < 0 || k >= ComponentCount()) return 0;
  const int s = Marked(k) ? 1 : 0;
  SetKomponentShown(k, s);
  const KomponentRec &rec = DateSignal.segment.records[k];
  if (s != 0) {
    if (rec.brokenRef == 0) PlotSlotRow(k);
  } else {
    PlotKomponents();
  }
  return 0;
}

int CollbakAll(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int v = 0;
  GetCtrlVal(panelPR, PR_CHECKBOX, &v);
  for (int i = 0; i < ComponentCount(); ++i) {
    SetTreeItemAttribute(panelPR, PR_TREE, i, ATTR_MARK_STATE, v);
    SetKomponentShown(i, v);
  }
  PlotKomponents();
  return 0;
}

int CollbakColorK(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const int k = IndexIn(PR_COLOR_K, control);
  if (k < 0 || k >= ComponentCount()) return 0;
  int colour = 0;
  GetCtrlVal(panelPR, control, &colour);
  SetKomponentColour(k, colour);
  const KomponentRec &rec = DateSignal.segment.records[k];
  if (Marked(k) && rec.brokenRef == 0) PlotSlotRow(k);
  return 0;
}

int CollbakDeleteK(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const int k = IndexIn(PR_DELETE_K, control);
  const int count = ComponentCount();
  if (k < 0 || k >= count) return 0;
  // Only the number handed out last is given back, so no number is ever handed out twice.
  if (k == count - 1) GiveBackKomponentNumber(DateSignal.segment.records[k].number);
  DeleteKompon(k);
  if (DateSignal.segment.componentCount == 0) {
    ForgetKomponentNumbers();
    SetCtrlAttribute(panelPR, PR_DELET_K_0, ATTR_VISIBLE, 0);
  }
  // The edit ends: no toggle stays on for a row whose component moved.
  for (int i = 0; i < kKomponRows; ++i) SetEditToggle(i, 0);
  PlotKomponents();
  ResetEditing();
  SaveUndoState();
  HideCover();
  return 0;
}

int CollbakDeleteAllK(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  ClearKompon();
  SaveUndoState();
  return 0;
}

int CollbakDeleteSegm2(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  ClearKompon();
  SaveUndoState();
  return 0;
}

int CollbakDeleteSegm(int panel, int control, int event, void *data, int, int) {
  if (event != EVENT_COMMIT) return 0;
  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  SetCtrlVal(panelPR, PR_CHECKBOX, 0);
  CollbakAll(panel, control, EVENT_COMMIT, data, 0, 0);
  return 0;
}

int CollbakRedakt(int, int control, int event, void *, int, int) {
  const int k = IndexIn(PR_RED_K, control);
  if (k < 0) return 0;
  if (event == EVENT_LEFT_CLICK) {
    KeepEditOpen(false);
    return 0;
  }
  if (event == EVENT_RIGHT_CLICK) {
    KeepEditOpen(true);
    int on = 0;
    GetCtrlVal(panelPR, control, &on);
    on = on ? 0 : 1;
    SetCtrlVal(panelPR, control, on);
    if (on) SetCtrlAttribute(panelPR, control, ATTR_BACKCOLOR, kEditOnColour);
  } else if (event != EVENT_COMMIT) {
    return 0;
  }
  int on = 0;
  GetCtrlVal(panelPR, control, &on);
  if (on == 0 || k >= ComponentCount()) {
    SetEditToggle(k, 0);
    EndEdit();
    HideCover();
    return 0;
  }
  // Another edit that was open ends; toggles that were off keep their look.
  for (int i = 0; i < kKomponRows; ++i) {
    int other = 0;
    if (i != k && GetCtrlVal(panelPR, PR_RED_K[i], &other) == 0 && other != 0) SetEditToggle(i, 0);
  }
  BeginEditing(k);
  HideCover();
  const KomponentRec &rec = DateSignal.segment.records[k];
  if (IsZoneKomponent(rec)) {
    // A zone's samples have no parameters: the type table and its rows stay as they are, and
    // the apply leaves the samples alone.
    ShowCover(PR_DECORATION_5, FrameHeight(PR_DECORATION_5) + 22);
  } else if (rec.type >= 0) {
    ShowCover(PR_DECORATION_5, FrameHeight(PR_DECORATION_5) + 22);
    SetParamRows(rec.type);
    ShowComponParam(k);
  } else {
    ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, rec.text);
    ShowCover(PR_DECORATION_6, FrameHeight(PR_DECORATION_5) + 22);
  }
  return 0;
}

void ShowNewComponent(int slot, const char *column1, const char *column2) {
  const KomponentRec &rec = DateSignal.segment.records[slot];
  char label[16];
  std::snprintf(label, sizeof label, "K%d", rec.number);
  SetCtrlAttribute(panelPR, PR_C[slot], ATTR_LABEL_TEXT, label);
  InsertTreeItem(panelPR, PR_TREE, VAL_SIBLING, 0, VAL_LAST, label, "1", nullptr, -1);
  if (column1 != nullptr) {
    SetTreeCellAttribute(panelPR, PR_TREE, slot, 1, ATTR_LABEL_TEXT_CELL, column1);
    SetTreeCellAttribute(panelPR, PR_TREE, slot, 2, ATTR_LABEL_TEXT_CELL, column2);
  }
  for (int c : {PR_C[slot], PR_DELETE_K[slot], PR_COLOR_K[slot], PR_RED_K[slot]})
    SetCtrlAttribute(panelPR, c, ATTR_VISIBLE, 1);
  SetCtrlAttribute(panelPR, PR_DELET_K_0, ATTR_VISIBLE, 1);
  SetCtrlVal(panelPR, PR_COLOR_K[slot], rec.colour);
  SetTreeItemAttribute(panelPR, PR_TREE, slot, ATTR_MARK_STATE, rec.shown);
  CountTreeItem(slot, KomponCounter);
  NextKomponentNumber();
}

}  // namespace wavsmith
