// Callbacks of the front panel's panels and menu bar, and the operations they share.
// Every name the resource binds is declared here; callbacks without their behaviour yet have
// do-nothing defaults (callback_defaults.cpp), which go when the callback is built.
#pragma once

namespace krtz {

// Control callbacks with behaviour in this library.
#define KRTZ_CTRL_CALLBACKS_DONE(X)                                                                      \
  X(CloseCallback1) X(W1) X(SelList) X(SI_ok) X(ClosePanelCallback) X(DisplayCHAFG) X(DisplayCHAWG)      \
  X(CtrlGenOC) X(SetTypeSignalAFG) X(addGrafSigAFG) X(subGrafSigAFG) X(blkWindowSign) X(offsetSignInt)   \
  X(DateAttun) X(CallCtrlAuxilMode) X(TimeDelayStart) X(ModeStart) X(CtrlLevelStart) X(setParamSynhrExt) \
  X(CtrlInpExt) X(offsetSignExt) X(SetTypeSignalAWG) X(SetTypeSignalAWG_AFG) X(SetTypeSignalAWG_AWG)     \
  X(addGrafSigAWG) X(subGrafSigAWG) X(NumbKSamplDate) X(FreqSample) X(ModeReproductAWG)                  \
  X(ParamChanalAWG) X(setStCtrlMarker) X(setParamMark) X(setDateMark) X(ADATE) X(FDATE) X(PhDATE)        \
  X(KoeffAmplSine) X(FactFill_AM) X(setSourceSextAM) X(FamDATE) X(PamDATE) X(ctrlMean) X(F_DevLFM)       \
  X(DlamDATE) X(ADATE2LAM) X(PhDATE2LPM) X(FDATE2Sweep) X(DswDATE) X(UforcModDATE) X(UrmsModDATE)        \
  X(PowerModDATE) X(FmodDATE) X(DevF_ModF) X(DevGr_ModPh) X(DevRad_ModPh) X(F_CtrlKrtz) X(TypeSAW)       \
  X(CtrlSpedFrAWG) X(CtrlDeptInflAWG) X(DuratPulse) X(DelayBegPulse) X(TypeNois) X(DevNois) X(TypeSeed)  \
  X(LoadBuff) X(getSIGN_SinFM) X(SelectFileSignalAWG) X(DisplayFileSignalAWG) X(ResetCallback)           \
  X(SelfTestCallback) X(CallbackTestOKoff) X(CallbackADC) X(CallbackWriteDDS) X(CallbackReadDDS)         \
  X(StartGenAFG) X(TimerGenAFG) X(WriteDataAWG) X(StartGenAWG) X(SetParamAWG) X(STOP_GEN_AWG) X(TimerGenAWG)

// Control callbacks that still have their do-nothing default.
#define KRTZ_CTRL_CALLBACKS_PENDING(X)

// Panel callbacks, all with behaviour here.
#define KRTZ_PANEL_CALLBACKS_DONE(X) \
  X(CloseCallback) X(CallAuxilPanelParam) X(CallPanelGraf) X(activGrafSigAFG) X(activGrafSigAWG)

#define KRTZ_DECLARE_CTRL(name) int name(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
KRTZ_CTRL_CALLBACKS_DONE(KRTZ_DECLARE_CTRL)
KRTZ_CTRL_CALLBACKS_PENDING(KRTZ_DECLARE_CTRL)
#undef KRTZ_DECLARE_CTRL

#define KRTZ_DECLARE_PANEL(name) int name(int panel, int event, void *callbackData, int eventData1, int eventData2);
KRTZ_PANEL_CALLBACKS_DONE(KRTZ_DECLARE_PANEL)
#undef KRTZ_DECLARE_PANEL

void MenuCallback(int menuBar, int menuItem, void *callbackData, int panel);

// Returns the module and both channel panels to idle (start toggles off, first sheets shown,
// the once-sent groups to be sent again); the generation states and timers stay as they are.
void ResetToIdle();

// Output check of the main panel's test command: 1 .. 5, or 0 for all five.
extern int OutputCheckSel;
// Time of the AFG's last successful start (Timer seconds).
extern double StartTimeAFG;
// The AWG's last successful start (Timer seconds); the interrupt the module reported since it
// (set only through SetInterruptFlag, which nothing binds yet) and the time after which an idle
// AWG without it shows "no interruption" (0.0 = not armed).
extern double StartTimeAWG;
extern int InterruptSeen;
extern double NoInterruptDeadline;
void SetInterruptFlag(int ignored, int value);

// Operations of the channel panels.
void AlignChanPanels();
void ActivateChanAFG();
void ActivateChanAWG();
void SetActivPanelCh_CtrlCh(int panel, int control);

}  // namespace krtz
