// The AWG channel's start toggle, parameter button, stop button and state timer: the controls are
// read here, the sequences against the module run in the plain logic (awg_sequence.h).
#include "awg_sequence.h"
#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "uikit/uikit.h"

namespace krtz {

double StartTimeAWG = 0;
int InterruptSeen = 0;
double NoInterruptDeadline = 0.0;

void SetInterruptFlag(int, int value) { InterruptSeen = value; }

namespace {

bool TimerBusy = false;        // a tick runs (its popup may be open): a nested tick does nothing
int TimerFailingStatus = 0;    // status of the state query's failing streak

AwgReporter Reporter() {
  return AwgReporter{[](int status) { ShowDriverMessage(status); }, [](const char *text) { PanelMessage(text); }};
}

void SetLabel(const char *text, int colour) {
  SetCtrlVal(panelCH_AWG, CH_AWG_LedGen, text);
  SetCtrlAttribute(panelCH_AWG, CH_AWG_LedGen, ATTR_TEXT_BGCOLOR, colour);
}

void SetToggle(int value) { SetCtrlVal(panelCH_AWG, CH_AWG_StartGenAWG, value); }

AwgControls ReadControls() {
  const int p = panelCH_AWG;
  AwgControls c;
  c.refSource = CtrlInt(panelMP, MP_GenerOC);
  c.events = InterruptEventsOn != 0 ? 1 : 0;
  c.rateIndex = CtrlInt(p, CH_AWG_FreqSample);
  c.delay = CtrlNumber(p, CH_AWG_TimeDelayStart);
  // The AWG's own record, whichever channel the current record belongs to.
  const SignalRecord &record = SignalTableAWG[TabsAWG.currentSlot];
  c.offset = record.offset;
  c.mode = CtrlInt(p, CH_AWG_ModeReproductAWG);
  c.cycles = CtrlInt(p, CH_AWG_CyclReproductAWG);
  c.startSource = CtrlInt(p, CH_AWG_ModeStart);
  c.startLevel = static_cast<uint16_t>(CtrlInt(p, CH_AWG_LevelStart));
  c.sync = static_cast<uint16_t>(CtrlInt(p, CH_AWG_SynhrExt));
  c.inputMode = static_cast<uint16_t>(CtrlInt(p, CH_AWG_modeInpSext));
  c.inputLevel = InputLevelAWG;
  c.filter = CtrlInt(p, CH_AWG_Filtr);
  c.gain = CtrlInt(p, CH_AWG_KU);
  c.attun = CtrlNumber(p, CH_AWG_Attun);
  // The markers flag of the last file read counts only while the record is that file's: it is
  // kept when another record is chosen.
  const bool file = record.type == kTypeWfe || record.type == kTypeWfm;
  c.markers = MarkerMaskAWG != 0 || (file && FileMarkersAWG != 0) ? 1 : 0;
  return c;
}

void Start() {
  if (WriteDataAWG(0, 0, EVENT_VAL_CHANGED, nullptr, 0, 0) != 0 ||
      SetParamAWG(0, 0, EVENT_VAL_CHANGED, nullptr, 0, 0) != 0) {
    SetToggle(0);
    GenStateAWG = 0;
    return;
  }
  InterruptSeen = 0;
  NoInterruptDeadline = 0.0;
  const AwgStartResult r = StartAwg(DriverSession, Reporter(), &GenStateAWG, &GenStateAFG);
  if (!r.started) {
    SetToggle(0);
    return;
  }
  SetLabel(Msg(r.labelSlot), r.labelColour);
  StartTimeAWG = Timer();
  TimerFailingStatus = 0;
  SetCtrlAttribute(panelCH_AWG, CH_AWG_TimerGen, ATTR_ENABLED, 1);
  ProcessSystemEvents();
}

// The stop of the toggle and of the stop button; false when the module refused.
bool Stop() {
  SetLabel(" ", 0);
  bool toggleOff = false;
  if (!StopAwg(DriverSession, Reporter(), &GenStateAWG, &toggleOff)) {
    if (toggleOff) SetToggle(0);
    return false;
  }
  SetCtrlAttribute(panelCH_AWG, CH_AWG_TimerGen, ATTR_ENABLED, 0);
  return true;
}

}  // namespace

int SetParamAWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED || panelCH_AWG <= 0) return 0;
  const bool fromButton = panel != 0;
  ProcessSystemEvents();
  const AwgParamResult r = SendAwgParams(DriverSession, ReadControls(),
                                         AwgSentFlags{&RefSourceSent, &EventsSentAWG, &ParamsSentAWG,
                                                      &StartSourceSentAWG, &InputSentAWG, &ChannelSentAWG},
                                         fromButton, Reporter());
  if (r.toggleOff) SetToggle(0);
  if (fromButton && control != 0) SetCtrlVal(panel, control, 0);
  SetCtrlVal(panelCH_AWG, CH_AWG_SetParamAWG, 0);
  if (r.channelRead) SetCtrlVal(panelCH_AWG, CH_AWG_Attun, r.attun);
  return r.rc;
}

int StartGenAWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED || panelCH_AWG <= 0) return 0;
  GenStateAWG = 1;
  if (CtrlInt(panel, control) != 0) {
    Start();
  } else if (Stop()) {
    ProcessSystemEvents();
  }
  return 0;
}

int STOP_GEN_AWG(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT || panelCH_AWG <= 0) return 0;
  if (!Stop()) return 1;
  SetToggle(0);
  ProcessSystemEvents();
  return 0;
}

int TimerGenAWG(int, int, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK || TimerBusy || panelCH_AWG <= 0) return 0;
  if (CtrlInt(panelCH_AWG, CH_AWG_StartGenAWG) == 0) return 0;
  TimerBusy = true;
  const AwgPoll poll{&GenStateAWG,         &GenStateAFG,  InterruptEventsOn, &InterruptSeen,
                     &NoInterruptDeadline, StartTimeAWG, &TimerFailingStatus};
  const AwgTickResult tick = AwgTimerTick(DriverSession, Timer(), poll, Reporter());
  TimerBusy = false;
  if (tick.toggleOff) SetToggle(0);
  if (tick.setLabel) SetLabel(tick.label.c_str(), tick.colour);
  if (tick.disableTimer) SetCtrlAttribute(panelCH_AWG, CH_AWG_TimerGen, ATTR_ENABLED, 0);
  return 0;
}

}  // namespace krtz
