// Output and trigger controls of the channel panels: each change clears the sent flag of its
// group, so the next start sends the group again, and adjusts the controls that depend on it.
#include <algorithm>

#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "param_entry.h"
#include "rounding.h"
#include "uikit/uikit.h"

namespace krtz {

// Sent flags of the once-sent groups. A value of 0 means the group goes to the module again at the
// next start, and each change handled below clears the flag of its group.
int RefSourceSent = 0, StartSourceSentAFG = 0, InputSentAFG = 0;
int ParamsSentAWG = 0, StartSourceSentAWG = 0, InputSentAWG = 0, ChannelSentAWG = 0;
int InterruptEventsOn = 0, EventsSentAWG = 0;
// MarkersCodedAWG at 0 means the marker bits must be coded into the samples again. SamplesStateAWG
// is 0 when nothing is prepared, 1 when samples are prepared and 2 when they are sent.
// OffsetReplotAWG makes the next AWG synthesis keep its samples.
int MarkersCodedAWG = 0, SamplesStateAWG = 0, FileMarkersAWG = 0, OffsetReplotAWG = 0;
double InputLevelAFG = 0, InputLevelAWG = 0;
int MarkerMaskAWG = 0;
// A period and rate pair (4e-10 s × 2.5e9 = 1). FreqSample and TakeChannelSettingsFromPanels
// replace both from SampleRateTable.
double CurrentPeriodAWG = 4e-10, CurrentRateAWG = 2.5e9;
int RecordLengthAWG = 0;

namespace {

bool IsAwg(int panel) { return panel > 0 && panel == panelCH_AWG; }

// Null for any panel that is neither channel panel, including 0 or a negative handle. The
// callbacks then do nothing.
const ChannelCtrlIds *IdsOf(int panel) {
  if (panel > 0 && panel == panelCH_AFG) return &kAfgCtrls;
  if (IsAwg(panel)) return &kAwgCtrls;
  return nullptr;
}

// A left click makes the panel's channel active; any other event of an operator on a channel
// window that is shown does so too before the value is used.
bool LeftClick(int panel, int control, int event) {
  // Returns true after the activation, and callers then return without using the control's value.
  if (event != EVENT_LEFT_CLICK) return false;
  SetActivPanelCh_CtrlCh(panel, control);
  return true;
}

void OwnChannelFirst(int panel, int control) {
  // Only a shown channel window that is not already active is activated, and control 0 never
  // causes it. The record RecordOfPanel returns is not used here.
  const bool shown = panel == panelCH_AFG ? ChannelShownAFG : ChannelShownAWG;
  if (control != 0 && shown && panel != ActiveChannelPanel) RecordOfPanel(panel);
}

void StartSourceChanged(int panel) {
  // The AWG start source also belongs to the parameter group, so both flags go. Any panel other
  // than the AWG's counts as the AFG.
  if (IsAwg(panel)) {
    ParamsSentAWG = 0;
    StartSourceSentAWG = 0;
  } else {
    StartSourceSentAFG = 0;
  }
}

void InputChanged(int panel) {
  if (IsAwg(panel)) {
    ParamsSentAWG = 0;
    InputSentAWG = 0;
  } else {
    InputSentAFG = 0;
  }
}

// The AFG has no channel flag, so a change on its panel clears nothing.
void ChannelChanged(int panel) {
  if (IsAwg(panel)) {
    ParamsSentAWG = 0;
    ChannelSentAWG = 0;
  }
}

// Marker settings live in the sample bits and in both the parameter and channel groups, so all
// three are cleared.
void MarkersChanged() {
  MarkersCodedAWG = 0;
  ParamsSentAWG = 0;
  ChannelSentAWG = 0;
}

// The controls of a marker: switch, mode, duration, offset or period.
struct MarkerIds {
  // bit is the marker's bit in MarkerMaskAWG: 1 for marker 1, 2 for marker 2.
  int on, periodic, length, offset, bit;
};
constexpr MarkerIds kMarker1{CH_AWG_stMarker1, CH_AWG_FrequMarker1, CH_AWG_Marker1_t, CH_AWG_OffsetMarker1, 1};
constexpr MarkerIds kMarker2{CH_AWG_stMarker2, CH_AWG_FrequMarker2, CH_AWG_Marker2_t, CH_AWG_OffsetMarker2, 2};

const MarkerIds &MarkerOf(int control) {
  if (control == CH_AWG_stMarker1 || control == CH_AWG_FrequMarker1 || control == CH_AWG_Marker1_t ||
      control == CH_AWG_OffsetMarker1)
    return kMarker1;
  // Every control not listed for marker 1 is taken as one of marker 2's.
  return kMarker2;
}

// A left click on a marker control goes through the type-panel activation, as the original
// panel wired it.
bool MarkerClick(int panel, int control, int event) {
  if (event != EVENT_LEFT_CLICK) return false;
  SetActivPanelCh_CtrlSign(panel, control);
  return true;
}

}  // namespace

int CtrlGenOC(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) RefSourceSent = 0;
  return 0;
}

int ModeStart(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  const ChannelCtrlIds *ids = IdsOf(panel);
  if (ids == nullptr) return 0;
  OwnChannelFirst(panel, control);
  // The level controls are visible only while the start mode is not 0.
  const bool level = CtrlInt(panel, ids->ModeStart) != 0;
  SetCtrlAttribute(panel, ids->LevelStart, ATTR_VISIBLE, level);
  SetCtrlAttribute(panel, ids->LevelICO, ATTR_VISIBLE, level);
  StartSourceChanged(panel);
  return 0;
}

int CtrlLevelStart(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  StartSourceChanged(panel);
  return 0;
}

int setParamSynhrExt(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  const ChannelCtrlIds *ids = IdsOf(panel);
  if (ids == nullptr) return 0;
  OwnChannelFirst(panel, control);
  const bool on = CtrlInt(panel, ids->SynhrExt) != 0;
  SetCtrlAttribute(panel, ids->OffsetSignExtW, ATTR_VISIBLE, on);
  SetCtrlAttribute(panel, ids->modeInpSext, ATTR_VISIBLE, on);
  InputChanged(panel);
  return 0;
}

int CtrlInpExt(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  InputChanged(panel);
  return 0;
}

int offsetSignExt(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  (IsAwg(panel) ? InputLevelAWG : InputLevelAFG) = RoundToDecimals(CtrlNumber(panel, control), 3);
  InputChanged(panel);
  return 0;
}

int offsetSignInt(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  // The entry is read before the activation, which shows the record's offset.
  const double entered = CtrlNumber(panel, control);
  // Null when the panel has no record. The activation rewrites the field with the record's offset,
  // so the entry is written back next.
  SignalRecord *r = RecordOfPanel(panel);
  if (r == nullptr) return 0;
  SetCtrlVal(panel, control, entered);
  // The entry is rounded to a whole number and scaled by 0.001: 1500.4 gives 1500 and then 1.5.
  // The file header code shows the field as 1000 × offset.
  r->offset = RoundToDecimals(entered, 0) * 0.001;
  ChannelChanged(panel);
  // The offset replot: the samples stay computed; only the offset moves.
  int on = 0;
  GetCtrlVal(panel, IsAwg(panel) ? kAwgCtrls.WindowSign : kAfgCtrls.WindowSign, &on);
  // A replot happens only while the signal window switch is on and a signal type is chosen.
  if (on && CurrentType != kTypeNone) {
    if (!IsAwg(panel) && TabsAFG.graphPanel > 0) {
      CalcSignalAFG(TabsAFG.graphPanel);
      if (r->type == 1) CalcSignalAFG(TabsAFG.graphPanel);
    } else if (IsAwg(panel) && TabsAWG.graphPanel > 0) {
      // With this flag CalcSignalAWG skips synthesis of prepared samples and sets the state to 1
      // only if it was 0, so sent samples are not marked for another transfer.
      OffsetReplotAWG = 1;
      CalcSignalAWG(TabsAWG.graphPanel);
    }
  }
  ProcessSystemEvents();
  ProcessSystemEvents();
  return 0;
}

int TimeDelayStart(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  OwnChannelFirst(panel, control);
  const double value = CtrlNumber(panel, control);
  // A value of 0 is left as entered. Any other value is snapped to the control's increment.
  if (value != 0) {
    double increment = 0;
    GetCtrlAttribute(panel, control, ATTR_INCR_VALUE, &increment);
    SetCtrlVal(panel, control, SnapToIncrement(value, increment));
  }
  ChannelChanged(panel);
  return 0;
}

int DateAttun(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)) return 0;
  OwnChannelFirst(panel, control);
  ChannelChanged(panel);
  return 0;
}

int CallCtrlAuxilMode(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  // The AWG's own slot: the AFG gain control fires this too, and the AFG slot can be 13.
  if (panelCH_AWG > 0) GetCtrlVal(panelCH_AWG, CH_AWG_KOEFFpr, &SignalTableAWG[TabsAWG.currentSlot].auxMode);
  return 0;
}

int ModeReproductAWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  // The cycle count is shown only for mode 1.
  SetCtrlAttribute(panel, CH_AWG_CyclReproductAWG, ATTR_VISIBLE, CtrlInt(panel, control) == 1);
  ParamsSentAWG = 0;
  return 0;
}

int FreqSample(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  const int index = CtrlInt(panel, control);
  // Only rate indices 1 to 3 are taken. Any other index leaves the rate and the markers as they
  // were.
  if (index < 1 || index > 3) return 0;
  CurrentPeriodAWG = SampleRateTable[index].period;
  CurrentRateAWG = SampleRateTable[index].rate;
  // The lengths offered for the markers depend on the sample period, so both rings are filled
  // again.
  for (int ring : {CH_AWG_Marker1_t, CH_AWG_Marker2_t}) {
    ClearListCtrl(panel, ring);
    for (const MarkerLength &m : MarkerLengths(CurrentPeriodAWG)) InsertListItem(panel, ring, -1, m.label.c_str(), m.seconds);
  }
  // The samples must be computed again at the new rate, and the parameters sent again.
  SamplesStateAWG = 0;
  ParamsSentAWG = 0;
  ReplotSignal();
  return 0;
}

int ParamChanalAWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  ChannelChanged(panel);
  return 0;
}

void TakeChannelSettingsFromPanels() {
  // Every group and the samples are marked unsent, so the next start sends everything before the
  // rate and markers are read from the panel.
  RefSourceSent = StartSourceSentAFG = InputSentAFG = 0;
  ParamsSentAWG = StartSourceSentAWG = InputSentAWG = ChannelSentAWG = EventsSentAWG = 0;
  SamplesStateAWG = 0;
  if (panelCH_AWG <= 0) return;
  const int index = CtrlInt(panelCH_AWG, CH_AWG_FreqSample);
  if (index >= 1 && index <= 3) {
    CurrentPeriodAWG = SampleRateTable[index].period;
    CurrentRateAWG = SampleRateTable[index].rate;
  }
  // The mask is rebuilt from the two switches: marker 1 alone gives 1, and both give 3.
  MarkerMaskAWG = 0;
  for (int control : {CH_AWG_stMarker1, CH_AWG_stMarker2})
    if (CtrlInt(panelCH_AWG, control) != 0) MarkerMaskAWG |= MarkerOf(control).bit;
}

int setStCtrlMarker(int panel, int control, int event, void *, int, int) {
  if (MarkerClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  OwnChannelFirst(panel, control);
  const MarkerIds &m = MarkerOf(control);
  const bool on = CtrlInt(panel, m.on) != 0;
  for (int c : {m.length, m.offset, m.periodic}) SetCtrlAttribute(panel, c, ATTR_VISIBLE, on);
  // Sets or clears only this marker's bit, leaving the other one.
  MarkerMaskAWG = on ? (MarkerMaskAWG | m.bit) : (MarkerMaskAWG & ~m.bit);
  MarkersChanged();
  return 0;
}

int setParamMark(int panel, int control, int event, void *, int, int) {
  if (MarkerClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  const MarkerIds &m = MarkerOf(control);
  // D is the record's duration: 4e-10 s × 25000 samples = 1e-5 s.
  const double D = CurrentPeriodAWG * RecordLengthAWG;
  const double P = CtrlNumber(panel, m.length);
  if (CtrlInt(panel, m.periodic)) {
    SetCtrlAttribute(panel, m.offset, ATTR_LABEL_TEXT, "ПЕРИОД,С");
    // A record shorter than two marker lengths leaves no room: the period is then 2 P.
    SetCtrlAttribute(panel, m.offset, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(panel, m.offset, ATTR_MAX_VALUE, std::max(D, 2 * P));
    SetCtrlAttribute(panel, m.offset, ATTR_MIN_VALUE, 2 * P);
    SetCtrlAttribute(panel, m.offset, ATTR_INCR_VALUE, P);
    // The default period is the record's duration, or 2 P when that is longer. With D = 1e-5 and P
    // = 8e-6 the period is 1.6e-5.
    SetCtrlVal(panel, m.offset, std::max(D, 2 * P));
  } else {
    SetCtrlAttribute(panel, m.offset, ATTR_LABEL_TEXT, "СМЕЩЕНИЕ,С");
    SetCtrlAttribute(panel, m.offset, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(panel, m.offset, ATTR_MAX_VALUE, D);
    SetCtrlAttribute(panel, m.offset, ATTR_INCR_VALUE, 1.28e-8);
    SetCtrlVal(panel, m.offset, 0.0);
  }
  MarkersChanged();
  return 0;
}

int setDateMark(int panel, int control, int event, void *, int, int) {
  if (MarkerClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  OwnChannelFirst(panel, control);
  const MarkerIds &m = MarkerOf(control);
  // In periodic mode the period snaps to multiples of the marker length. Otherwise the offset
  // snaps to 8e-10 s.
  const double step = CtrlInt(panel, m.periodic) ? CtrlNumber(panel, m.length) : 8e-10;
  SetCtrlVal(panel, control, SnapMarkerOffset(CtrlNumber(panel, control), step));
  MarkersChanged();
  return 0;
}

}  // namespace krtz
