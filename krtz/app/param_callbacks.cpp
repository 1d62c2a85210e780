// Parameter entry on the type panels: each callback takes the operator's value, converts and
// rounds it into the current record of its own channel and replots the preview.
#include <algorithm>
#include <cmath>
#include <string>

#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "param_entry.h"
#include "rounding.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace krtz {

namespace {

// Working values of the amplitude keying between its callbacks; the keying handler restores
// them from the record whenever the keying panel is shown.
Keying KeyingWork;

// A left click on a parameter control makes its channel active and the control the active one.
bool LeftClick(int panel, int control, int event) {
  // True means the click has been handled, and the calling callback returns without reading or
  // storing anything.
  if (event != EVENT_LEFT_CLICK) return false;
  SetActivPanelCh_CtrlSign(panel, control);
  return true;
}

// The record a parameter callback writes: that of the panel's own channel, activated first.
SignalRecord *Target(int panel) { return RecordOfPanel(panel); }

// The two texts go through Text2 into one panel message.
void Refuse(const char *russian, const char *english) { PanelMessage(Text2(russian, english)); }

// Controls of the amplitude triple of the modulation kinds by type: Uforc, Urms, Pow.
struct ModIds {
  int uforc, urms, pow;
};
// Type 6 maps to the AMod controls and type 7 to the FMod ones. Every other type falls to the
// PhMod controls.
ModIds ModControls(int type) {
  switch (type) {
    case 6: return {AFG_AMod_Uforc, AFG_AMod_Urms, AFG_AMod_Pow};
    case 7: return {AFG_FMod_Uforc, AFG_FMod_Urms, AFG_FMod_Pow};
    default: return {AFG_PhMod_Uforc, AFG_PhMod_Urms, AFG_PhMod_Pow};
  }
}

// Stores a modulation amplitude and shows its triple; an amplitude that is not above 0 has no
// power (-inf dBm) and is refused. Whichever of the three was typed, the amplitude stays within
// the limits of its own control (an rms value or a power may stand for more), and the three show
// what is stored.
int StoreModAmplitude(int panel, SignalRecord *r, double volts) {
  const ModIds ids = ModControls(r->type);
  double most = 0;
  // The clip comes before the check. If the Uforc maximum is 5 V and a typed power works out to 7
  // V, the stored amplitude is 5 V, and rms and dBm show the values for 5 V.
  if (GetCtrlAttribute(panel, ids.uforc, ATTR_MAX_VALUE, &most) >= 0 && volts > most) volts = most;
  // NaN fails volts > 0, so it is refused too. The isfinite test catches infinity when the maximum
  // could not be read.
  if (!(volts > 0) || !std::isfinite(volts)) {
    Refuse("Амплитуда должна быть больше нуля.", "The amplitude must be above zero.");
    const ModAmplitude kept = FromAmplitude(r->amplitude);
    SetCtrlVal(panel, ids.uforc, kept.amplitude);
    // A stored amplitude of 0 has no finite dBm, so only Uforc is reset and the rms and power
    // fields keep what they show.
    if (kept.amplitude > 0) {
      SetCtrlVal(panel, ids.urms, kept.rms);
      SetCtrlVal(panel, ids.pow, kept.dbm);
    }
    return 0;
  }
  const ModAmplitude m = FromAmplitude(volts);
  r->amplitude = volts;
  SetCtrlVal(panel, ids.uforc, m.amplitude);
  SetCtrlVal(panel, ids.urms, m.rms);
  SetCtrlVal(panel, ids.pow, m.dbm);
  ReplotSignal();
  return 0;
}

// Zero, negative and NaN frequencies are refused. The control is put back to the caller's value,
// which is the record's frequency in MHz. True means refused.
bool RefuseFrequency(int panel, int control, double hertz, double keptPanelValue) {
  if (hertz > 0) return false;
  Refuse("Частота должна быть больше нуля.", "The frequency must be above zero.");
  SetCtrlVal(panel, control, keptPanelValue);
  return true;
}

}  // namespace

// When the panel is fresh, or the record's period and duty cannot rebuild the keying, it is
// rebuilt from the panel fields. The frequency field in kHz becomes whole hertz (2.5 kHz gives
// 2500 Hz). The record is updated only when that rebuild succeeds.
void RestoreKeying(SignalRecord &r, bool fresh) {
  const int am = TypePanelsAFG[1];
  if (fresh || !KeyingFromPeriod(r.p64, r.p80, &KeyingWork)) {
    const double hertz = RoundToDecimals(CtrlNumber(am, AFG_AM_FamDate) * 1000, 0);
    if (KeyingFromHertz(hertz, CtrlNumber(am, AFG_AM_PamDate), &KeyingWork)) {
      r.p64 = KeyingWork.T;
      r.p72 = KeyingWork.t;
      r.p80 = KeyingWork.duty;
    }
  }
  SetCtrlVal(am, AFG_AM_FamDate, KeyingWork.fKHz);
  SetCtrlVal(am, AFG_AM_PamDate, KeyingWork.duty);
  ShowModTimesAM();
}

// Both texts come from KeyingWork, not from the record, so KeyingWork must be updated before this
// is called.
void ShowModTimesAM() {
  const int am = TypePanelsAFG[1];
  SetCtrlVal(am, AFG_AM_ParamAMT, KeyingTimesText(KeyingWork.T, KeyingWork.t, Msg(29), Msg(30)).c_str());
  SetCtrlVal(am, AFG_AM_ParamAMt, KeyingRatioText(KeyingWork.T, KeyingWork.t, Msg(31)).c_str());
}

// Only types 17 and 19 carry the pulse text. Type 17 writes to the SQUAR control and type 19 to
// the TRAP one, each reset with DefaultCtrl first.
void ShowPulseText() {
  if (CurrentRecord == nullptr) return;
  const int type = CurrentRecord->type;
  if (type != 17 && type != 19) return;
  const int panel = TypePanelsAWG[type];
  const int control = type == 17 ? int{KRTZ_SQUAR_txtKRTZ_t} : int{KRTZ_TRAP_txtKRTZ_t};
  DefaultCtrl(panel, control);
  SetCtrlVal(panel, control, PulseText(CurrentRecord->frequency, CurrentRecord->p80, Msg(33), Msg(34)).c_str());
}

// The limit comes from the carrier frequency and the stored deviation. In the raiseTo2 case the
// maximum can only rise to 2 MHz, never fall, and the record is not clamped.
void LimitDevLFM(bool replot) {
  SignalRecord *r = CurrentRecord;
  const int panel = TypePanelsAFG[2];
  if (r == nullptr || panel <= 0) return;
  const DeviationLimit d = LimitDeviation(r->frequency, r->p40);
  if (d.raiseTo2) {
    double maximum = 0;
    GetCtrlAttribute(panel, AFG_LFM_F_DateCtrlDevLFM, ATTR_MAX_VALUE, &maximum);
    if (maximum < 2.0) SetCtrlAttribute(panel, AFG_LFM_F_DateCtrlDevLFM, ATTR_MAX_VALUE, 2.0);
  } else {
    // The maximum first: a value above the old maximum would be clipped to it.
    SetCtrlAttribute(panel, AFG_LFM_F_DateCtrlDevLFM, ATTR_MAX_VALUE, d.maximumMHz);
    if (d.clamp) r->p40 = d.deviationHz;
  }
  // The field shows the record's deviation under the new maximum: shown under the maximum of the
  // tab before (a lower carrier's), it would have been cut to that.
  SetCtrlVal(panel, AFG_LFM_F_DateCtrlDevLFM, r->p40 * 1e-6);
  // A replot happens only when the record was clamped and the caller asked for it. FDATE and
  // F_DevLFM pass false because they replot themselves right after.
  if (d.clamp && replot) ReplotSignal();
}

// With no signal type selected, only pending events are processed.
void ReplotSignal() {
  if (CurrentType == kTypeNone) {
    ProcessSystemEvents();
    return;
  }
  int on = 0;
  // The AFG preview is computed only when its WindowSign switch is on and a graph panel exists.
  if (ActiveChannelPanel > 0 && ActiveChannelPanel == panelCH_AFG) {
    GetCtrlVal(panelCH_AFG, kAfgCtrls.WindowSign, &on);
    if (on && TabsAFG.graphPanel > 0) {
      CalcSignalAFG(TabsAFG.graphPanel);
      if (CurrentRecord != nullptr && CurrentRecord->type == 1) CalcSignalAFG(TabsAFG.graphPanel);
    }
  } else if (ActiveChannelPanel > 0 && ActiveChannelPanel == panelCH_AWG) {
    // For AWG, the sample and marker states are zeroed, and the length and both markers are
    // recomputed, even when the preview is off.
    SamplesStateAWG = 0;
    MarkersCodedAWG = 0;
    CalcLengthAWG();
    setParamMark(panelCH_AWG, CH_AWG_Marker1_t, EVENT_COMMIT, nullptr, 0, 0);
    setParamMark(panelCH_AWG, CH_AWG_Marker2_t, EVENT_COMMIT, nullptr, 0, 0);
    GetCtrlVal(panelCH_AWG, kAwgCtrls.WindowSign, &on);
    if (on && TabsAWG.graphPanel > 0) CalcSignalAWG(TabsAWG.graphPanel);
  }
  ProcessSystemEvents();
}

// RecordOfPanel makes this panel's channel record current before either branch runs.
int blkWindowSign(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  RecordOfPanel(panel);
  if (CtrlInt(panel, control)) {
    ReplotSignal();
  } else if (CurrentGraphPanel > 0) {
    DeleteGraphPlot(CurrentGraphPanel, GRAF_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  }
  return 0;
}

// Unlike most callbacks here, a left click is not intercepted. Only a commit stores anything.
int FDATE(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  const double hertz = FrequencyFromMHz(CtrlNumber(panel, control));
  if (RefuseFrequency(panel, control, hertz, r->frequency * 1e-6)) return 0;
  r->frequency = hertz;
  // A new AFG carrier can change the LFM deviation limit, so the limit is re-applied before the
  // single replot.
  if (ActiveChannelPanel == panelCH_AFG && r->type == 2) LimitDevLFM(false);
  ReplotSignal();
  return 0;
}

int ADATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // The entry is in millivolts and is converted before storing.
  r->amplitude = AmplitudeFromMillivolts(CtrlNumber(panel, control));
  ReplotSignal();
  return 0;
}

int PhDATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // Phase is kept to one decimal, so 12.34 is stored as 12.3.
  r->phase = RoundToDecimals(CtrlNumber(panel, control), 1);
  ReplotSignal();
  return 0;
}

// This one reacts on every value change, not on commit, and stores the value unconverted.
int FactFill_AM(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  r->p56 = CtrlNumber(panel, control);
  ReplotSignal();
  return 0;
}

int FamDATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  Keying k;
  // The keying is built into a local k with the current duty. A refused frequency (below 0.1 kHz)
  // leaves KeyingWork and the record untouched.
  if (!KeyingFromHertz(KeyingHertzFromKHz(CtrlNumber(panel, control)), KeyingWork.duty, &k)) {
    Refuse("Частота манипуляции должна быть не меньше 0,1 кГц.", "The keying frequency must be at least 0.1 kHz.");
    SetCtrlVal(panel, control, KeyingWork.fKHz);
    return 0;
  }
  KeyingWork = k;
  ShowModTimesAM();
  // Only the period and on-time change; the duty in p80 stays.
  r->p64 = k.T;
  r->p72 = k.t;
  ReplotSignal();
  return 0;
}

int PamDATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // While Mean is checked, the duty is locked to the record's value and any entry is undone.
  if (CtrlInt(panel, AFG_AM_Mean)) {
    SetCtrlVal(panel, control, r->p80);
    return 0;
  }
  Keying k;
  // The duty is rounded to one decimal and combined with the record's existing period.
  if (!KeyingFromPeriod(r->p64, RoundToDecimals(CtrlNumber(panel, control), 1), &k)) {
    Refuse("Заполнение должно быть больше нуля.", "The duty must be above zero.");
    SetCtrlVal(panel, control, r->p80);
    return 0;
  }
  // Only T, t and duty are copied, so KeyingWork.fKHz keeps its value.
  KeyingWork.T = k.T;
  KeyingWork.t = k.t;
  KeyingWork.duty = k.duty;
  ShowModTimesAM();
  r->p72 = k.t;
  r->p80 = k.duty;
  ReplotSignal();
  return 0;
}

int ctrlMean(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // Checking Mean forces a 50 % duty. With T = 0.0004 s, the on-time becomes 0.0002 s. Unchecking
  // only replots.
  if (CtrlInt(panel, control)) {
    KeyingWork.duty = 50;
    KeyingWork.T = r->p64;
    KeyingWork.t = r->p64 * 50 / 100;
    SetCtrlVal(panel, AFG_AM_PamDate, 50.0);
    r->p72 = KeyingWork.t;
    r->p80 = 50;
    ShowModTimesAM();
  }
  ReplotSignal();
  return 0;
}

int setSourceSextAM(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // The source choice is stored as an integer in p32. The source controls are updated, but nothing
  // is replotted.
  r->p32 = CtrlInt(panel, control);
  SetAmSourceCtrls();
  return 0;
}

namespace {

// The callbacks that store one rounded or scaled value into one field and replot.
template <double SignalRecord::*Field>
int StoreField(int panel, int control, int event, int wanted, double (*convert)(double), bool showBack) {
  // The pointer to member picks the field, wanted picks the triggering event, and convert scales
  // or rounds the entry.
  if (LeftClick(panel, control, event) || event != wanted) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  r->*Field = convert(CtrlNumber(panel, control));
  // With showBack, the control is overwritten with the converted value, so it shows exactly what
  // was stored.
  if (showBack) SetCtrlVal(panel, control, r->*Field);
  ReplotSignal();
  return 0;
}

double Same(double v) { return v; }
double Round3(double v) { return RoundToDecimals(v, 3); }
// Modulation and sweep times: 3 decimals, but a time below 1 ms keeps its microseconds (down
// to the control's 1 us minimum) instead of rounding to 0 s, which no sweep can take.
double ModulationTime(double v) {
  // 0.0123456 s gives 0.012 s. 0.00012345 s gives 0.000123 s. 0.0000004 s rounds to 0 and is
  // raised to 0.000001 s.
  constexpr double kShortest = 0.000001;
  if (v >= 0.001) return Round3(v);
  return std::max(RoundToDecimals(v, 6), kShortest);
}
double Round1(double v) { return RoundToDecimals(v, 1); }
// Not rounded: 1.2345678 MHz gives 1234567.8 Hz.
double MegaToHertz(double v) { return v * 1000000; }

}  // namespace

int FDATE2Sweep(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p40>(panel, control, event, EVENT_COMMIT, WholeHertzFromMHz, false);
}
int DswDATE(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p56>(panel, control, event, EVENT_COMMIT, ModulationTime, true);
}
int DlamDATE(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p56>(panel, control, event, EVENT_COMMIT, ModulationTime, true);
}
int ADATE2LAM(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p32>(panel, control, event, EVENT_COMMIT, AmplitudeFromMillivolts, false);
}
int PhDATE2LPM(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p48>(panel, control, event, EVENT_COMMIT, Round1, false);
}
int DevF_ModF(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p56>(panel, control, event, EVENT_VAL_CHANGED, MegaToHertz, false);
}
int FmodDATE(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p64>(panel, control, event, EVENT_COMMIT, ModulatingHertzFromKHz, false);
}
int KoeffAmplSine(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p32>(panel, control, event, EVENT_COMMIT, Same, false);
}
int CtrlSpedFrAWG(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p72>(panel, control, event, EVENT_VAL_CHANGED, Same, false);
}
int TypeSAW(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p40>(panel, control, event, EVENT_COMMIT, Same, false);
}
int DelayBegPulse(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p40>(panel, control, event, EVENT_VAL_CHANGED, Same, false);
}
int DevNois(int panel, int control, int event, void *, int, int) {
  return StoreField<&SignalRecord::p32>(panel, control, event, EVENT_VAL_CHANGED, Same, false);
}

// A left click is not intercepted here. The pulse duration is stored in the record's phase field.
int DuratPulse(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  r->phase = CtrlNumber(panel, control);
  ReplotSignal();
  return 0;
}

int F_DevLFM(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // The deviation is stored first and then limited, so an entry above the carrier's limit is
  // clamped and shown clamped before the replot.
  r->p40 = WholeHertzFromMHz(CtrlNumber(panel, control));
  LimitDevLFM(false);
  ReplotSignal();
  return 0;
}

int UforcModDATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  return r == nullptr ? 0 : StoreModAmplitude(panel, r, CtrlNumber(panel, control));
}
// The rms entry is turned into an amplitude first, so it meets the same clip and check as a typed
// Uforc.
int UrmsModDATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  return r == nullptr ? 0 : StoreModAmplitude(panel, r, AmplitudeFromRms(CtrlNumber(panel, control)));
}
// The power entry is converted the same way, so a power above what the Uforc maximum allows is
// stored at that maximum.
int PowerModDATE(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  return r == nullptr ? 0 : StoreModAmplitude(panel, r, AmplitudeFromDbm(CtrlNumber(panel, control)));
}

// Stores a phase deviation in degrees, held to the degree field's limits whichever twin was
// typed, and shows it in both twins.
int StorePhaseDeviation(int panel, SignalRecord *r, double degrees) {
  double low = 0, high = 0;
  // The degree field's limits apply to both entries. If either limit cannot be read, no clamp is
  // applied.
  if (GetCtrlAttribute(panel, AFG_PhMod_DateCtrlDevPhMod, ATTR_MIN_VALUE, &low) >= 0 &&
      GetCtrlAttribute(panel, AFG_PhMod_DateCtrlDevPhMod, ATTR_MAX_VALUE, &high) >= 0)
    degrees = std::clamp(degrees, low, high);
  r->p56 = degrees;
  SetCtrlVal(panel, AFG_PhMod_DateCtrlDevPhMod, r->p56);
  // Degrees become radians for the twin field: 90 degrees shows as 1.5708.
  SetCtrlVal(panel, AFG_PhMod_DateCtrlDevPhMod_Rad, 6.28318530718 * r->p56 / 360);
  ReplotSignal();
  return 0;
}

int DevGr_ModPh(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  return r == nullptr ? 0 : StorePhaseDeviation(panel, r, CtrlNumber(panel, control));
}

int DevRad_ModPh(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  // Radians are turned into degrees before the clamp: 3.14159 gives about 180 degrees.
  return r == nullptr ? 0 : StorePhaseDeviation(panel, r, 360 * CtrlNumber(panel, control) / 6.28318530718);
}

int F_CtrlKrtz(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  const double hertz = WholeHertzFromMHz(CtrlNumber(panel, control));
  if (RefuseFrequency(panel, control, hertz, r->frequency * 1e-6)) return 0;
  r->frequency = hertz;
  ShowPulseText();
  ReplotSignal();
  return 0;
}

int NumbKSamplDate(int panel, int control, int event, void *, int, int) {
  if (event == EVENT_LEFT_CLICK) {
    // A left click here activates the channel through SetActivPanelCh_CtrlCh and does not mark the
    // control as the active one.
    SetActivPanelCh_CtrlCh(panel, control);
    return 0;
  }
  if (event != EVENT_COMMIT) return 0;
  // The entry is read before the activation, which shows the record's length.
  const int blocks = CtrlInt(panel, control);
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // The entry read before Target is written back into the control and stored in p56.
  SetCtrlVal(panel, control, blocks);
  r->p56 = blocks;
  ReplotSignal();
  return 0;
}

int CtrlDeptInflAWG(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  r->p80 = CtrlNumber(panel, control);
  ShowPulseText();
  ReplotSignal();
  return 0;
}

int TypeNois(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // The noise kind is stored in the frequency field. Kind 1 shows the amplitude field and kind 2
  // the deviation field; any other kind hides both.
  const int kind = CtrlInt(panel, control);
  r->frequency = kind;
  SetCtrlAttribute(panel, KRTZ_NOIS_A_Date, ATTR_VISIBLE, kind == 1);
  SetCtrlAttribute(panel, KRTZ_NOIS_DevNois, ATTR_VISIBLE, kind == 2);
  ReplotSignal();
  return 0;
}

int TypeSeed(int panel, int control, int event, void *, int, int) {
  if (LeftClick(panel, control, event) || event != EVENT_VAL_CHANGED) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  const int on = CtrlInt(panel, control);
  // The switch is stored in the phase field, and LoadBuff is shown only while it is on.
  r->phase = on;
  SetCtrlAttribute(panel, KRTZ_NOIS_LoadBuff, ATTR_VISIBLE, on != 0);
  ReplotSignal();
  return 0;
}

int LoadBuff(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Only a replot happens, and only when the panel's channel has a current record.
  if (Target(panel) != nullptr) ReplotSignal();
  return 0;
}

int getSIGN_SinFM(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SignalRecord *r = Target(panel);
  if (r == nullptr) return 0;
  // All three fields are read, whichever control committed. F_Date 2.5 gives 2500000 Hz, and the
  // other two entries are multiplied by 1000.
  r->phase = CtrlNumber(panel, KRTZ_SinFM_DeptInfl) * 1000;
  r->frequency = CtrlNumber(panel, KRTZ_SinFM_F_Date) * 1000000;
  r->p40 = CtrlNumber(panel, KRTZ_SinFM_F_DateCtrlDevLFM) * 1000;
  ReplotSignal();
  return 0;
}

}  // namespace krtz
