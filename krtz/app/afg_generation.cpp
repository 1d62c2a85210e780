// The AFG channel's start toggle and its state timer: the controls are read here, the sequence
// against the module runs in the plain logic (afg_sequence.h).
#include "afg_sequence.h"
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/uikit.h"

namespace krtz {

double StartTimeAFG = 0;

namespace {

bool TimerPopupOpen = false;  // the timer's popup is open: its nested loop must not tick again
bool TimerFailing = false;    // the state query failed at the last tick

AfgReporter Reporter() {
  return AfgReporter{[](int status) { ShowDriverMessage(status); }, [](const char *text) { PanelMessage(text); }};
}

void SetLabel(int panel, const char *text, int colour) {
  SetCtrlVal(panel, CH_AFG_LedGen, text);
  SetCtrlAttribute(panel, CH_AFG_LedGen, ATTR_TEXT_BGCOLOR, colour);
}

AfgControls ReadControls(int panel) {
  AfgControls c;
  c.refSource = CtrlInt(panelMP, MP_GenerOC);
  c.startSource = CtrlInt(panel, CH_AFG_ModeStart);
  c.startLevel = static_cast<uint16_t>(CtrlInt(panel, CH_AFG_LevelStart));
  c.delay = CtrlNumber(panel, CH_AFG_TimeDelayStart);
  c.sync = static_cast<uint16_t>(CtrlInt(panel, CH_AFG_SynhrExt));
  c.inputMode = static_cast<uint16_t>(CtrlInt(panel, CH_AFG_modeInpSext));
  c.inputLevel = InputLevelAFG;
  c.attun = CtrlNumber(panel, CH_AFG_Attun);
  c.gain = CtrlInt(panel, CH_AFG_KU);
  c.keySource = CtrlInt(TypePanelsAFG[1], AFG_AM_SourceSext);
  return c;
}

// The modulating-frequency display of the types 6 .. 8 (kHz).
void ShowModulatingFrequency(int type, double hertz) {
  int control = AFG_PhMod_FmodDate;
  if (type == 6) control = AFG_AMod_FmodDate;
  if (type == 7) control = AFG_FMod_FmodDate;
  SetCtrlVal(TypePanelsAFG[type], control, 0.001 * hertz);
}

void Start(int panel) {
  // The AFG's own record, whichever channel the current record belongs to.
  const SignalRecord &record = SignalTableAFG[TabsAFG.currentSlot];
  AfgSentFlags flags{&RefSourceSent, &StartSourceSentAFG, &InputSentAFG};
  const AfgStartResult r = StartAfg(DriverSession, record, ReadControls(panel), flags, Reporter(), &GenStateAFG,
                                    &GenStateAWG, LanguageFlag);
  // The channel level and the modulating frequency are shown once the module took them, also
  // when a later step fails.
  if (r.attunRead) SetCtrlVal(panel, CH_AFG_Attun, r.attun);
  if (r.modulationShown) ShowModulatingFrequency(record.type, r.modulatingHz);
  if (r.outcome != AfgOutcome::Started) {
    SetCtrlVal(panel, CH_AFG_StartGenAFG, 0);
    return;
  }
  SetLabel(panel, Msg(r.labelSlot), r.labelColour);
  StartTimeAFG = Timer();
  TimerFailing = false;
  SetCtrlAttribute(panel, CH_AFG_TimerGen, ATTR_ENABLED, 1);
  ProcessSystemEvents();
}

void Stop(int panel) {
  SetLabel(panel, " ", 0);
  if (!StopAfg(DriverSession, Reporter(), &GenStateAFG)) {
    SetCtrlVal(panel, CH_AFG_StartGenAFG, 0);
    return;
  }
  SetCtrlAttribute(panel, CH_AFG_TimerGen, ATTR_ENABLED, 0);
  ProcessSystemEvents();
}

}  // namespace

int StartGenAFG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  if (CtrlInt(panel, control) != 0)
    Start(panel);
  else
    Stop(panel);
  return 0;
}

int TimerGenAFG(int panel, int, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK || TimerPopupOpen) return 0;
  TimerPopupOpen = true;
  const AfgTickResult tick =
      AfgTimerTick(DriverSession, Timer(), StartTimeAFG, Reporter(), &GenStateAFG, &TimerFailing);
  TimerPopupOpen = false;
  if (tick.toggleOff) SetCtrlVal(panel, CH_AFG_StartGenAFG, 0);
  if (tick.setLabel) SetLabel(panel, tick.label.c_str(), tick.colour);
  if (tick.disableTimer) SetCtrlAttribute(panel, CH_AFG_TimerGen, ATTR_ENABLED, 0);
  return 0;
}

}  // namespace krtz
