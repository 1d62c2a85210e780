// The per-type handlers: when a tab is shown or a type chosen, the type panel shows the current
// record, and a record that was just given its type takes its starting values from the panel.
#include <cmath>

#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "param_entry.h"
#include "type_fields.h"
#include "uikit/uikit.h"

namespace krtz {

namespace {

// Whether the current record was just given its type; the flag is used up by its handler.
bool TakeFresh() {
  for (ChannelTabs *t : {&TabsAFG, &TabsAWG}) {
    if (CurrentRecord >= t->table && CurrentRecord < t->table + t->count) {
      bool &flag = t->fresh[CurrentRecord - t->table];
      const bool fresh = flag;
      flag = false;
      return fresh;
    }
  }
  return false;
}

// The field rule on the current type panel; returns whether the record was fresh.
bool ApplyTypeFields(int type) {
  const bool fresh = TakeFresh();
  const int panel = CurrentTypePanel;
  ApplyFields(
      *CurrentRecord, FieldsOfType(type), fresh,
      [panel](int control) { return CtrlNumber(panel, control); },
      [panel](int control, double value) { SetCtrlVal(panel, control, value); });
  return fresh;
}

bool Ready(int event) { return event == EVENT_COMMIT && CurrentRecord != nullptr && CurrentTypePanel > 0; }

int PlainHandler(int event, int type) {
  if (!Ready(event)) return 0;
  ApplyTypeFields(type);
  ProcessSystemEvents();
  return 0;
}

// Amplitude triple of the modulation kinds: a fresh record without amplitude takes Uforc (V).
int ModulationHandler(int event, int type, int uforc, int urms, int pow) {
  if (!Ready(event)) return 0;
  const bool fresh = ApplyTypeFields(type);
  SignalRecord &r = *CurrentRecord;
  const int panel = CurrentTypePanel;
  if (fresh && r.amplitude == 0) GetCtrlVal(panel, uforc, &r.amplitude);
  const ModAmplitude m = FromAmplitude(r.amplitude);
  SetCtrlVal(panel, uforc, m.amplitude);
  if (r.amplitude > 0) {
    SetCtrlVal(panel, urms, m.rms);
    SetCtrlVal(panel, pow, m.dbm);
  }
  if (type == 8) SetCtrlVal(panel, AFG_PhMod_DateCtrlDevPhMod_Rad, 6.28318530718 * r.p56 / 360);
  ProcessSystemEvents();
  return 0;
}

}  // namespace

int SIN_AFG(int, int, int event, void *, int, int) { return PlainHandler(event, 0); }
int LAM_AFG(int, int, int event, void *, int, int) { return PlainHandler(event, 3); }
int LPM_AFG(int, int, int event, void *, int, int) { return PlainHandler(event, 4); }
int SWEEP_AFG(int, int, int event, void *, int, int) { return PlainHandler(event, 5); }
int SIGN_LEVEL(int, int, int event, void *, int, int) { return PlainHandler(event, 15); }
int SIGN_SAW(int, int, int event, void *, int, int) { return PlainHandler(event, 16); }
int SIGN_TRIAN(int, int, int event, void *, int, int) { return PlainHandler(event, 18); }
int SIGN_PULSE(int, int, int event, void *, int, int) { return PlainHandler(event, 20); }
int SIGN_SinFM(int, int, int event, void *, int, int) { return PlainHandler(event, 22); }

int AM_AFG(int, int, int event, void *, int, int) {
  if (!Ready(event)) return 0;
  const bool fresh = ApplyTypeFields(1);
  RestoreKeying(*CurrentRecord, fresh);
  ProcessSystemEvents();
  return 0;
}

int LFM_AFG(int, int, int event, void *, int, int) {
  if (!Ready(event)) return 0;
  ApplyTypeFields(2);
  LimitDevLFM(false);
  ProcessSystemEvents();
  return 0;
}

int AMod_AFG(int, int, int event, void *, int, int) {
  return ModulationHandler(event, 6, AFG_AMod_Uforc, AFG_AMod_Urms, AFG_AMod_Pow);
}
int FMod_AFG(int, int, int event, void *, int, int) {
  return ModulationHandler(event, 7, AFG_FMod_Uforc, AFG_FMod_Urms, AFG_FMod_Pow);
}
int PhMod_AFG(int, int, int event, void *, int, int) {
  return ModulationHandler(event, 8, AFG_PhMod_Uforc, AFG_PhMod_Urms, AFG_PhMod_Pow);
}

// Square and trapezoid share the handler; the record's type tells the panel's ids.
int SIGN_SQUARE(int, int, int event, void *, int, int) {
  if (!Ready(event)) return 0;
  ApplyTypeFields(CurrentRecord->type == 19 ? 19 : 17);
  ShowPulseText();
  ProcessSystemEvents();
  return 0;
}

int SIGN_NOIS(int, int, int event, void *, int, int) {
  if (!Ready(event)) return 0;
  ApplyTypeFields(21);
  SignalRecord &r = *CurrentRecord;
  const int panel = CurrentTypePanel;
  const bool seed = r.phase != 0;
  SetCtrlAttribute(panel, KRTZ_NOIS_LoadBuff, ATTR_VISIBLE, seed);
  SetCtrlVal(panel, KRTZ_NOIS_TypeSeed, seed ? 1 : 0);
  SetCtrlAttribute(panel, KRTZ_NOIS_A_Date, ATTR_VISIBLE, 0);
  SetCtrlAttribute(panel, KRTZ_NOIS_DevNois, ATTR_VISIBLE, 0);
  const int kind = WholeField(r.frequency, 0, 2, -1);
  if (kind >= 0) SetCtrlVal(panel, KRTZ_NOIS_TypeNois, kind);
  SetCtrlAttribute(panel, KRTZ_NOIS_A_Date, ATTR_VISIBLE, kind == 1);
  SetCtrlAttribute(panel, KRTZ_NOIS_DevNois, ATTR_VISIBLE, kind == 2);
  ProcessSystemEvents();
  return 0;
}

CtrlCallbackPtr const TypeHandlerTable[kTypePanelCount] = {
    SIN_AFG,    AM_AFG,   LFM_AFG,     LAM_AFG,    LPM_AFG,     SWEEP_AFG,  AMod_AFG,   FMod_AFG,
    PhMod_AFG,  nullptr,  nullptr,     nullptr,    nullptr,     nullptr,    nullptr,    SIGN_LEVEL,
    SIGN_SAW,   SIGN_SQUARE, SIGN_TRIAN, SIGN_SQUARE, SIGN_PULSE, SIGN_NOIS, SIGN_SinFM};

void RunTypeHandler(int type) {
  if (type < 0 || type >= kTypePanelCount || TypeHandlerTable[type] == nullptr) return;
  TypeHandlerTable[type](0, 0, EVENT_COMMIT, nullptr, 0, 0);
}

}  // namespace krtz
