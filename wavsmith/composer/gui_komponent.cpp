// The synthesis frame of the segment panel and its two apply buttons: a standard component
// from the parameter rows (`SignInput`) and a formula component (`ttttttttt`), both adding a
// new component or recomputing the one under edit in place.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "state/composer_state.h"
#include "formula/formula_hook.h"
#include "composer/gui_composer.h"
#include "composer/gui_list.h"
#include "formula/formula_smooth.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {
namespace {

const UserMessage kLimitMessage{"Signal editor", "Number of component is more then 15", "Редактор сигналов",
                                "Количество компонент больше 15"};

void PlotRow(int slot) {
  const double *row = MasDateKOMPON.Row(slot);
  const std::size_t wanted = static_cast<std::size_t>(std::max<int32_t>(DateSignal.segment.Nseg, 0)) + 1;
  const std::size_t n = std::min(MasDateKOMPON.Samples(slot), wanted);
  if (row == nullptr || n == 0) return;
  PlotWaveform(panelPR, PR_GRAPH, row, n, VAL_DOUBLE, 1.0, 0.0, 0.0, DateSignal.dt, VAL_THIN_LINE,
               VAL_EMPTY_SQUARE, VAL_SOLID, 1, DateSignal.segment.records[slot].colour);
}

// Refuses an add while no slot or no component number is free (message shown).
bool CanRegister() {
  if (DateSignal.segment.componentCount >= MAX_KOMPON) {
    ShowComposerMessage(kLimitMessage);
    return false;
  }
  if (!KomponNumberAvailable(KomponCounter)) {
    ShowUserMessage(KomponNumberLimitMessage());
    return false;
  }
  return true;
}

// The frame proper; false when the parameters were refused (message shown, record and row
// unchanged). A refused add stops there unless `registerRefused`: a rebuild of a stored state
// counts on every call in add mode registering its slot, so such a slot is registered with its
// record as it was, like a record of no standard type.
bool Calc(bool registerRefused) {
  const int slot = KomponIndex;
  if (slot < 0 || slot >= MAX_KOMPON) return false;
  const SegmentState &seg = DateSignal.segment;
  const KomponentRec &rec = seg.records[slot];
  const int type = rec.type;
  const bool standard = type >= 1 && type <= 20;

  // Read the rows and compute first: a refused parameter set changes nothing.
  ParamRows rows;
  ReadParamRows(rows);
  const ParamRows before = rows;
  const SegmentParams sp{DateSignal.dt, seg.Nseg, seg.segmentDuration};
  double *row = standard ? MasDateKOMPON.Prepare(slot, seg.Nseg) : MasDateKOMPON.Row(slot);
  const std::size_t rowSize =
      standard ? (row != nullptr ? static_cast<std::size_t>(seg.Nseg) + 1 : 0) : MasDateKOMPON.Samples(slot);
  SynthResult r;
  if (standard && row == nullptr && seg.Nseg >= 0 && seg.Nseg <= MAX_POINTS) {
    // The segment's samples found no memory: refused like a parameter set, nothing changed.
    r.ok = false;
    r.error = NoMemoryForKomponentMessage();
  } else {
    r = ComputeSlot(slot, rows, sp, LangFlag, row, rowSize);
  }
  const int mode = RedaktMode;
  if (!r.ok) {
    ShowComposerMessage(r.error);
    if (!(registerRefused && mode == 0)) return false;
  } else {
    WriteParamRowsBack(before, rows);
    if (r.warned) ShowUserMessage(r.warning);
  }

  // A record of no standard type (a refused one a rebuild registers) keeps its tree columns.
  const char *typeName = standard ? KomponentTypeName(type, LangFlag) : nullptr;
  if (mode == 0) {
    ShowNewComponent(slot, typeName, rec.text);
    PlotRow(slot);
    CountRegisteredKomponent();
  } else if (standard) {
    SetTreeCellAttribute(panelPR, PR_TREE, slot, 1, ATTR_LABEL_TEXT_CELL, typeName);
    SetTreeCellAttribute(panelPR, PR_TREE, slot, 2, ATTR_LABEL_TEXT_CELL, rec.text);
  }
  if (mode == 1) {
    // Formulas may name the component just changed: evaluate them again in slot order.
    for (int i = 0; i < seg.componentCount; ++i) {
      const KomponentRec &f = seg.records[i];
      if (f.type != -1 || f.brokenRef != 0) continue;
      char text[sizeof f.text];
      std::memcpy(text, f.text, sizeof text);
      text[sizeof text - 1] = '\0';
      FormulaToComponent(text, i);
    }
    if (RedaktSticky == 0) {
      EndEdit();
      SetCtrlVal(panelPR, PR_RED_K[slot], 0);
      if (panelPAN2 > 0) HidePanel(panelPAN2);
    }
    PlotKomponents();
  }
  return r.ok;
}

}  // namespace

int KomponentCalc() {
  Calc(true);
  return 0;
}

int PlotKomponents() {
  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  const SegmentState &seg = DateSignal.segment;
  for (int i = 0; i < seg.componentCount && i < MAX_KOMPON; ++i) {
    int mark = 0;
    GetTreeItemAttribute(panelPR, PR_TREE, i, ATTR_MARK_STATE, &mark);
    if (mark != 0 && seg.records[i].brokenRef == 0) PlotRow(i);
  }
  RefreshGraph(panelPR, PR_GRAPH);
  return 0;
}

void EnsureTypeTable() {
  int rows = 0;
  if (GetCtrlAttribute(panelPR, PR_TABLE, ATTR_TABLE_NUM_ROWS, &rows) < 0 || rows > 0) return;
  InsertTableRows(panelPR, PR_TABLE, -1, 1);
  SetTableCellVal(panelPR, PR_TABLE, Point{1, 1}, CataloguePicture(2));
  SetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, CatalogueName(2, LangFlag));
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, 2.0);
}

// Add button of the standard types; also applies an edit and serves the segment rebuild.
int SignInput(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int32_t previousMapEntry = 0;
  const bool adding = RedaktMode == 0;
  if (!adding) {
    ComputeInSlot(RedaktIndex);
  } else {
    if (!CanRegister()) return 0;
    EnsureTypeTable();
    const int s = ReserveNextSlot(KomponCounter, &previousMapEntry);
    ComputeInSlot(s);
    double code = 0.0;
    GetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, &code);
    char name[512] = {};
    GetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, name, sizeof name);
    SetSlotType(s, static_cast<int32_t>(code), std::string(name));
  }
  if (!Calc(false)) {
    // The component was not made: its number must not lead to the unused slot.
    if (adding) PutBackMapEntry(KomponCounter, previousMapEntry);
    return 0;
  }
  SaveUndoState();
  return 0;
}

// Apply button of the formula: a new formula component, or the component under edit again.
int ttttttttt(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const SegmentState &seg = DateSignal.segment;
  int32_t previousMapEntry = 0;
  const bool adding = RedaktMode == 0;
  int s;
  if (!adding) {
    s = RedaktIndex;
  } else {
    if (!CanRegister()) {
      if (RedaktIndex >= 0 && RedaktIndex < MAX_KOMPON) SetCtrlVal(panelPR, PR_RED_K[RedaktIndex], 0);
      return 0;
    }
    s = ReserveNextSlot(KomponCounter, &previousMapEntry);
  }
  if (s < 0 || s >= MAX_KOMPON) return 0;

  std::string line;
  {
    char buf[4096] = {};
    GetTextBoxLine(panelPR, PR_FORMULA, 0, buf, sizeof buf);
    line.assign(buf);
    line.resize(FitUtf8(line, sizeof seg.records[s].text - 1, kTextChars));
  }
  std::string work = line;
  // The record's text is written before the evaluation; keep the old one so a refused
  // edit leaves the component's formula as it was.
  char previousText[sizeof seg.records[s].text];
  std::memcpy(previousText, seg.records[s].text, sizeof previousText);
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  if (!line.empty()) {
    SetSlotText(s, line);
    // The engine's rule for a smoothing prefix: the mode it asks for, and the formula without
    // the prefix and its brackets.
    SmoothingSplit split = SplitSmoothingPrefix(line);
    SetSmoothMode(split.mode);
    work = std::move(split.formula);
  }
  ResultCode = FormulaToComponent(work.c_str(), s);
  SetSmoothMode(0);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  if (ResultCode != 0) {
    PutBackSlotText(s, previousText);
    if (RedaktIndex >= 0 && RedaktIndex < MAX_KOMPON) SetCtrlVal(panelPR, PR_RED_K[RedaktIndex], 0);
    if (adding) PutBackMapEntry(KomponCounter, previousMapEntry);
    return 0;
  }
  if (RedaktMode == 1 && seg.records[RedaktIndex].type == -1) {
    for (int i = s + 1; i < seg.componentCount; ++i) {
      if (seg.records[i].type != -1) continue;
      char text[sizeof seg.records[i].text];
      std::memcpy(text, seg.records[i].text, sizeof text);
      text[sizeof text - 1] = '\0';
      FormulaToComponent(text, i);
    }
  }
  if (RedaktSticky == 0) {
    ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "");
    // The keypad's working copy lives in the first free slot; there is none with 15 in use.
    ClearNextSlotText();
    EndEdit();
    if (panelPAN2 > 0) HidePanel(panelPAN2);
  }
  SaveUndoState();
  return 0;
}

}  // namespace wavsmith
