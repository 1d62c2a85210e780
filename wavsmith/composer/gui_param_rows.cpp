// The parameter rows of the segment panel: layout per type, the two toggles' buttons, and
// the frequency / period / cycles conversions while the operator types.
#include <cstdio>
#include <utility>

#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace wavsmith {
namespace {

// The ids of the template copies on the parameter rows, in RowCtrl order. The toolbars' builder
// sets them; this file only reads them.
const int *const kHandles[kRowCtrlCount] = {
    &std::as_const(ctrlFREGUENC_5_0), &std::as_const(ctrlFREGUENC_0), &std::as_const(ctrlOFFS_5_0),
    &std::as_const(ctrlPERIOD_KOMP_5_1), &std::as_const(ctrlPERIOD_KOMP_0), &std::as_const(ctrlKOL_CIKL_5_2),
    &std::as_const(ctrlFREGUENC_5_2), &std::as_const(ctrlOFFS_5_3), &std::as_const(ctrlPERIOD_KOMP_5_3),
    &std::as_const(ctrlKOL_CIKL_5_4), &std::as_const(ctrlAMPLITUDA2), &std::as_const(ctrlUROVENI),
    &std::as_const(ctrlUrov1), &std::as_const(ctrlDELAY), &std::as_const(ctrlUrov2),
    &std::as_const(ctrlBEGIN_FREG), &std::as_const(ctrlDO_IMP), &std::as_const(ctrlFASA),
    &std::as_const(ctrlDLINA_IMPULS), &std::as_const(ctrlDt), &std::as_const(ctrlFASA2),
    &std::as_const(ctrlEND_FREG), &std::as_const(ctrlDLINA_IMP_6_2), &std::as_const(ctrlRING1),
    &std::as_const(ctrlOFFS_6_2), &std::as_const(ctrlDLINA_FRONTA), &std::as_const(ctrlRING2),
    &std::as_const(ctrlDLINA_SREZA), &std::as_const(ctrlOFFS_6_3), &std::as_const(ctrlSKVAJN),
    &std::as_const(ctrlDLINA_IMP_6_3), &std::as_const(ctrlPICTUREBUTTON11), &std::as_const(ctrlPICTUREBUTTON12),
    &std::as_const(ctrlPICTUREBUTTON21), &std::as_const(ctrlPICTUREBUTTON22), &std::as_const(ctrlPICTUREBUTTON31),
    &std::as_const(ctrlPICTUREBUTTON32), &std::as_const(ctrlPICTUREBUTTON41), &std::as_const(ctrlPICTUREBUTTON42),
};

// The period the period row showed after the last commit or show: the previous period of a
// commit on the period row itself, whose field already holds the typed value.
double gShownPeriod = 0.0;

double RowValue(RowCtrl c) {
  double v = 0.0;
  GetCtrlVal(RowPanel(c), RowControl(c), &v);
  return v;
}

void SetRowValue(RowCtrl c, double v) { SetCtrlVal(RowPanel(c), RowControl(c), v); }

void ShowRowCtrl(RowCtrl c, int visible) { SetCtrlAttribute(RowPanel(c), RowControl(c), ATTR_VISIBLE, visible); }

// A row's description is the tooltip of every copy on the row: the one the pointer rests on is
// whichever lies on top for the shown type, not the toolbar's first item.
void Describe(int toolbar, RowDesc d) {
  const char *text = RowDescText(d, LangFlag);
  Toolbar_SetItemAttribute(toolbar, 1, TOOLBAR_ATTR_ITEM_DESCRIPTION, text);
  for (int k = 0; k < kRowCtrlCount; ++k) {
    const RowCtrl c = static_cast<RowCtrl>(k);
    if (RowPanel(c) == toolbar) SetCtrlAttribute(toolbar, RowControl(c), ATTR_TOOLTIP_TEXT, text);
  }
}

void ShowLabels(const ShownRow &r) {
  if (r.label1 != 0) SetCtrlAttribute(panelPR, r.label1, ATTR_VISIBLE, 1);
  if (r.label2 != 0) SetCtrlAttribute(panelPR, r.label2, ATTR_VISIBLE, 1);
}

// Shows toggle t (1..4) in state s: its first button when s is 1, the second when 0.
void ShowToggle(int t, int32_t s) {
  ShowRowCtrl(ToggleButton(t, 0), s == 1 ? 1 : 0);
  ShowRowCtrl(ToggleButton(t, 1), s == 1 ? 0 : 1);
}

bool Is(int panel, int control, RowCtrl c) { return panel == RowPanel(c) && control == RowControl(c); }

// A toggle's commit: flip the pair, show the matching button, describe lower row 4.
int FlipToggle(int t, int event) {
  if (event != EVENT_COMMIT) return 0;
  const int32_t s = FlipPolarState(t);
  ShowToggle(t, s);
  Describe(toolbar6[4], ToggleDesc(t, s));
  return 0;
}

}  // namespace

int RowPanel(RowCtrl c) {
  const RowPlace p = PlaceOf(c);
  if (p.row < 0 || p.row > 4) return 0;
  return p.stack == 5 ? toolbar5[p.row] : toolbar6[p.row];
}

int RowControl(RowCtrl c) {
  const int i = static_cast<int>(c);
  return i >= 0 && i < kRowCtrlCount ? *kHandles[i] : 0;
}

void ShowComposerMessage(const UserMessage &m) {
  MessagePopup(LangFlag ? "Signal editor" : "Редактор сигналов", m.Text(LangFlag));
}

void ShowUserMessage(const UserMessage &m) { MessagePopup(m.Title(LangFlag), m.Text(LangFlag)); }

void RememberShownPeriod() { gShownPeriod = RowValue(RowCtrl::PERIOD_KOMP_5_1); }

int ParamLabels(int mode) {
  const UpperLayout *layout = UpperLayoutOf(mode);
  if (layout == nullptr) return 0;
  for (std::size_t k = 0; k < layout->count; ++k) {
    const ShownRow &r = layout->rows[k];
    ShowRowCtrl(r.ctrl, 1);
    ShowLabels(r);
    if (layout->setsDescriptions) Describe(toolbar5[r.row], r.desc);
  }
  SetPanelAttribute(panelTB5, ATTR_HEIGHT, layout->height);
  return 0;
}

int SetParamRows(int type) {
  EnsureTypeTable();
  for (int k = 0; k < kRowCtrlCount; ++k) ShowRowCtrl(static_cast<RowCtrl>(k), 0);
  for (std::size_t k = 0; k < kRowLabelCtrlCount; ++k) SetCtrlAttribute(panelPR, kRowLabelCtrls[k], ATTR_VISIBLE, 0);
  const TypeLayout *layout = TypeLayoutOf(type);
  if (layout == nullptr) return 0;

  ParamLabels(layout->upperMode);
  for (std::size_t k = 0; k < layout->lowerCount; ++k) {
    const ShownRow &r = layout->lower[k];
    ShowRowCtrl(r.ctrl, 1);
    ShowLabels(r);
    Describe(toolbar6[r.row], r.desc);
  }
  if (layout->toggle != 0) {
    SetPolarState(layout->toggle, 1);
    ShowToggle(layout->toggle, 1);
    Describe(toolbar6[4], layout->toggleDesc);
  }
  SetPanelAttribute(panelTB6, ATTR_HEIGHT, layout->lowerHeight);
  RememberShownPeriod();
  if (type == 19)
    CollbakColCikl_0(RowPanel(RowCtrl::FREGUENC_0), RowControl(RowCtrl::FREGUENC_0), EVENT_COMMIT, nullptr, 0, 0);
  return 0;
}

// Commit on upper row 0 (frequency), 1 (period) or 2 (cycles): a new period on the sampling
// grid, and the frequency and cycles that follow from it.
int CollbakColCikl(int panel, int control, int event, void *, int, int) {
  if (event == EVENT_GOT_FOCUS && Is(panel, control, RowCtrl::PERIOD_KOMP_5_1)) {
    RememberShownPeriod();
    return 0;
  }
  if (event != EVENT_COMMIT) return 0;
  UpperRow which;
  RowCtrl typed;
  if (Is(panel, control, RowCtrl::FREGUENC_5_0)) {
    which = UpperRow::Frequency;
    typed = RowCtrl::FREGUENC_5_0;
  } else if (Is(panel, control, RowCtrl::PERIOD_KOMP_5_1)) {
    which = UpperRow::Period;
    typed = RowCtrl::PERIOD_KOMP_5_1;
  } else if (Is(panel, control, RowCtrl::KOL_CIKL_5_2)) {
    which = UpperRow::Cycles;
    typed = RowCtrl::KOL_CIKL_5_2;
  } else {
    return 0;  // the copies of the type-19 rows 3 and 4
  }
  const double segment = DateSignal.segment.segmentDuration;
  // The period row still shows the previous period unless it is the one typed into.
  const double previous = which == UpperRow::Period ? gShownPeriod : RowValue(RowCtrl::PERIOD_KOMP_5_1);
  const PeriodRowsResult r = CommitPeriodRows(which, RowValue(typed), previous, segment, DateSignal.dt);
  if (!r.ok) {
    ShowComposerMessage(r.error);
    // Put the refused entry back as it was, so nothing shown is lost or left inconsistent.
    if (previous > 0.0) {
      if (which == UpperRow::Frequency) SetRowValue(typed, 1.0 / previous);
      if (which == UpperRow::Period) SetRowValue(typed, previous);
      if (which == UpperRow::Cycles && segment > 0.0) SetRowValue(typed, segment / previous);
    }
    return 0;
  }
  ShowPeriodRows(r);
  return 0;
}

void ShowPeriodRows(const PeriodRowsResult &r) {
  SetRowValue(RowCtrl::FREGUENC_5_0, r.frequency);
  SetCtrlAttribute(RowPanel(RowCtrl::PERIOD_KOMP_5_1), RowControl(RowCtrl::PERIOD_KOMP_5_1), ATTR_PRECISION,
                   r.periodPrecision);
  SetRowValue(RowCtrl::PERIOD_KOMP_5_1, r.period);
  SetRowValue(RowCtrl::KOL_CIKL_5_2, r.cycles);
  gShownPeriod = r.period;
}

void FitPeriodRowsToSegment() {
  if (toolbar5[1] <= 0) return;
  const double segment = DateSignal.segment.segmentDuration, dt = DateSignal.dt;
  // The period is taken onto the grid of the sampling period now in use; frequency and cycles
  // follow from it as after a commit on the period row.
  const PeriodRowsResult r =
      CommitPeriodRows(UpperRow::Period, RowValue(RowCtrl::PERIOD_KOMP_5_1), 0.0, segment, dt);
  if (r.ok) ShowPeriodRows(r);
  // The carrier type counts its cycles over the segment too: computed again as after a phase
  // commit, which leaves the carrier rows as they are and says nothing.
  double type = 0.0;
  if (panelPR > 0 && GetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, &type) >= 0 && type == 19.0)
    CollbakColCikl_0(RowPanel(RowCtrl::FASA), RowControl(RowCtrl::FASA), EVENT_COMMIT, nullptr, 0, 0);
}

// Commit on the carrier rows of type 19 or on a phase: carrier frequency and period, and the
// effective frequency, period and cycles of upper rows 2 to 4.
int CollbakColCikl_0(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const bool periodTyped = Is(panel, control, RowCtrl::PERIOD_KOMP_0);
  const bool carrierTyped = periodTyped || Is(panel, control, RowCtrl::FREGUENC_0);
  int ring1 = 1, ring2 = 1;
  GetCtrlVal(panelPR, PR_RING1, &ring1);
  GetCtrlVal(panelPR, PR_RING2, &ring2);
  const double value = periodTyped ? RowValue(RowCtrl::PERIOD_KOMP_0) : RowValue(RowCtrl::FREGUENC_0);
  const CarrierRowsResult r =
      CommitCarrierRows(periodTyped ? UpperRow::Period : UpperRow::Frequency, value, RowValue(RowCtrl::FASA),
                        ring1, RowValue(RowCtrl::FASA2), ring2, DateSignal.segment.segmentDuration);
  if (!r.ok) {
    // Only an entry into the carrier rows is the operator's doing; a phase typed for another
    // type, or the set-up of the rows, leaves the unused rows as they are without a word.
    if (carrierTyped) ShowComposerMessage(r.error);
    return 0;
  }
  // Only a commit on a carrier row rewrites the other one: a phase commit leaves the carrier
  // period as shown (snapped to whole sampling periods by the last computation).
  if (periodTyped)
    SetRowValue(RowCtrl::FREGUENC_0, r.carrierFrequency);
  else if (carrierTyped)
    SetRowValue(RowCtrl::PERIOD_KOMP_0, r.carrierPeriod);
  SetRowValue(RowCtrl::FREGUENC_5_2, r.frequency);
  SetRowValue(RowCtrl::PERIOD_KOMP_5_3, r.period);
  SetRowValue(RowCtrl::KOL_CIKL_5_4, r.cycles);
  return 0;
}

int PolarCallback(int, int, int event, void *, int, int) { return FlipToggle(1, event); }
int PolarCallback2(int, int, int event, void *, int, int) { return FlipToggle(2, event); }
int PolarCallback3(int, int, int event, void *, int, int) { return FlipToggle(3, event); }
int PolarCallback4(int, int, int event, void *, int, int) { return FlipToggle(4, event); }

void ReadParamRows(ParamRows &p) {
  using R = RowCtrl;
  p.FREGUENC_t5r0 = RowValue(R::FREGUENC_5_0);
  p.PERIOD_KOMP_t5r1 = RowValue(R::PERIOD_KOMP_5_1);
  p.KOL_CIKL_t5r2 = RowValue(R::KOL_CIKL_5_2);
  p.OFFS_t5r0 = RowValue(R::OFFS_5_0);
  p.OFFS_t5r3 = RowValue(R::OFFS_5_3);
  p.FREGUENC_0_t5r0 = RowValue(R::FREGUENC_0);
  p.PERIOD_KOMP_0_t5r1 = RowValue(R::PERIOD_KOMP_0);
  p.FREGUENC_t5r2 = RowValue(R::FREGUENC_5_2);
  p.PERIOD_KOMP_t5r3 = RowValue(R::PERIOD_KOMP_5_3);
  p.KOL_CIKL_t5r4 = RowValue(R::KOL_CIKL_5_4);
  p.AMPLITUDA2_t6r0 = RowValue(R::AMPLITUDA2);
  p.UROVENI_t6r0 = RowValue(R::UROVENI);
  p.Urov1_t6r0 = RowValue(R::Urov1);
  p.DELAY_t6r1 = RowValue(R::DELAY);
  p.Urov2_t6r1 = RowValue(R::Urov2);
  p.BEGIN_FREG_t6r1 = RowValue(R::BEGIN_FREG);
  p.DO_IMP_t6r1 = RowValue(R::DO_IMP);
  p.FASA_t6r1 = RowValue(R::FASA);
  p.DLINA_IMPULS_t6r1 = RowValue(R::DLINA_IMPULS);
  p.Dt_t6r2 = RowValue(R::Dt);
  p.FASA2_t6r2 = RowValue(R::FASA2);
  p.END_FREG_t6r2 = RowValue(R::END_FREG);
  p.DLINA_IMP_t6r2 = RowValue(R::DLINA_IMP_6_2);
  p.OFFS_t6r2 = RowValue(R::OFFS_6_2);
  p.DLINA_FRONTA_t6r2 = RowValue(R::DLINA_FRONTA);
  p.DLINA_SREZA_t6r3 = RowValue(R::DLINA_SREZA);
  p.OFFS_t6r3 = RowValue(R::OFFS_6_3);
  p.SKVAJN_t6r3 = RowValue(R::SKVAJN);
  p.DLINA_IMP_t6r3 = RowValue(R::DLINA_IMP_6_3);
  int ring = 1;
  GetCtrlVal(panelPR, PR_RING1, &ring);
  p.ring1 = ring;
  ring = 1;
  GetCtrlVal(panelPR, PR_RING2, &ring);
  p.ring2 = ring;
  for (int t = 0; t < 4; ++t) p.polar[t] = PolarState[t][0];
}

void WriteParamRowsBack(const ParamRows &a, const ParamRows &b) {
  using R = RowCtrl;
  const struct {
    double ParamRows::*field;
    RowCtrl ctrl;
  } kFields[] = {
      {&ParamRows::FREGUENC_t5r0, R::FREGUENC_5_0},       {&ParamRows::PERIOD_KOMP_t5r1, R::PERIOD_KOMP_5_1},
      {&ParamRows::KOL_CIKL_t5r2, R::KOL_CIKL_5_2},       {&ParamRows::OFFS_t5r0, R::OFFS_5_0},
      {&ParamRows::OFFS_t5r3, R::OFFS_5_3},               {&ParamRows::FREGUENC_0_t5r0, R::FREGUENC_0},
      {&ParamRows::PERIOD_KOMP_0_t5r1, R::PERIOD_KOMP_0}, {&ParamRows::FREGUENC_t5r2, R::FREGUENC_5_2},
      {&ParamRows::PERIOD_KOMP_t5r3, R::PERIOD_KOMP_5_3}, {&ParamRows::KOL_CIKL_t5r4, R::KOL_CIKL_5_4},
      {&ParamRows::AMPLITUDA2_t6r0, R::AMPLITUDA2},       {&ParamRows::UROVENI_t6r0, R::UROVENI},
      {&ParamRows::Urov1_t6r0, R::Urov1},                 {&ParamRows::DELAY_t6r1, R::DELAY},
      {&ParamRows::Urov2_t6r1, R::Urov2},                 {&ParamRows::BEGIN_FREG_t6r1, R::BEGIN_FREG},
      {&ParamRows::DO_IMP_t6r1, R::DO_IMP},               {&ParamRows::FASA_t6r1, R::FASA},
      {&ParamRows::DLINA_IMPULS_t6r1, R::DLINA_IMPULS},   {&ParamRows::Dt_t6r2, R::Dt},
      {&ParamRows::FASA2_t6r2, R::FASA2},                 {&ParamRows::END_FREG_t6r2, R::END_FREG},
      {&ParamRows::DLINA_IMP_t6r2, R::DLINA_IMP_6_2},     {&ParamRows::OFFS_t6r2, R::OFFS_6_2},
      {&ParamRows::DLINA_FRONTA_t6r2, R::DLINA_FRONTA},   {&ParamRows::DLINA_SREZA_t6r3, R::DLINA_SREZA},
      {&ParamRows::OFFS_t6r3, R::OFFS_6_3},               {&ParamRows::SKVAJN_t6r3, R::SKVAJN},
      {&ParamRows::DLINA_IMP_t6r3, R::DLINA_IMP_6_3},
  };
  for (const auto &f : kFields)
    if (a.*(f.field) != b.*(f.field)) SetRowValue(f.ctrl, b.*(f.field));
}

}  // namespace wavsmith
