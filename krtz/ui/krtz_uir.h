// Panel, control and menu constants of the front panel's user-interface resource "krtz.uir"
// (defined in krtz_uir.cpp). Plain constants: usable from Qt-free code.
#pragma once

struct Resource;

namespace krtz {

inline constexpr const char *kResourceName = "krtz.uir";
inline constexpr const char *kLanguageFile = "krtz_english.lwl";
// The largest peak-to-peak amplitude of the AWG's computed signals, mV: the module's sample codes
// cover -0.5 .. +0.5 of its full scale, and a sample's integer part carries the marker bits.
inline constexpr double kAwgSwingMillivolts = 1000;

// Panels: resource ids follow the alphabetical order of the panel names.
enum KrtzPanel {
  ABOUT = 1,        // versions
  ADC = 2,          // service ADC
  AFG_AM = 3,       // type 1: amplitude keying
  AFG_AMod = 4,     // type 6: amplitude modulation
  AFG_FMod = 5,     // type 7: frequency modulation
  AFG_LAM = 6,      // type 3: linear AM
  AFG_LFM = 7,      // type 2: linear FM 1
  AFG_LPM = 8,      // type 4: linear PM
  AFG_PhMod = 9,    // type 8: phase modulation
  AFG_SIN = 10,     // type 0: sine
  AFG_SWEEP = 11,   // type 5: linear FM 2 (sweep)
  AWG_File = 12,    // waveform file of an AWG tab
  CH_AFG = 13,      // AFG channel
  CH_AWG = 14,      // AWG channel
  GRAF = 15,        // preview graph of a tab
  GrafSigAFG = 16,  // tab sheet of the AFG channel
  GrafSigAWG = 17,  // tab sheet of the AWG channel
  KRTZ_LEVEL = 18,  // type 15: level
  KRTZ_NOIS = 19,   // type 21: noise
  KRTZ_PULSE = 20,  // type 20: single pulse
  KRTZ_SAW = 21,    // type 16: sawtooth
  KRTZ_SinFM = 22,  // type 22: sine with sine FM
  KRTZ_SQUAR = 23,  // type 17: square
  KRTZ_TRA_2 = 24,  // not used
  KRTZ_TRAP = 25,   // type 19: trapezoid
  KRTZ_TRIAN = 26,  // type 18: triangle
  MP = 27,          // main panel
  panMess = 28,     // not used
  pnDDS = 29,       // service DDS registers
  SI = 30,          // instrument list
  STAT_INSTR = 31,  // instrument state
};

// Type panel of each signal type code 0 .. 22 (0 = the type has no panel).
inline constexpr int kTypePanelCount = 23;
inline constexpr int kTypePanelIds[kTypePanelCount] = {
    AFG_SIN, AFG_AM, AFG_LFM, AFG_LAM, AFG_LPM, AFG_SWEEP, AFG_AMod, AFG_FMod, AFG_PhMod,
    0,       0,      0,       0,       0,       0,                                   // 9 .. 14
    KRTZ_LEVEL, KRTZ_SAW, KRTZ_SQUAR, KRTZ_TRIAN, KRTZ_TRAP, KRTZ_PULSE, KRTZ_NOIS, KRTZ_SinFM};

// MP
enum {
  MP_TestOKoff = 3,
  MP_SELFTEST = 4,
  MP_LedResultTest = 13,
  MP_LED = 14,
  MP_I = 23,
  MP_USB = 24,
  MP_VEXCASE = 25,
  MP_typeOKoff = 30,
  MP_Mez = 32,
  MP_S = 33,
  MP_K = 34,
  MP_Tc = 35,
  MP_Tp = 36,
  MP_GenerOC = 37,
  MP_DisplPafg = 38,
  MP_DisplPawg = 39,
  MP_CLOSE = 40,
  MP_CLOSE_2 = 41,
  MP_RESET = 42,
};

// SI
enum {
  SI_CLOSE = 2,
  SI_OK = 3,
  SI_LIST = 4,
  SI_HEAD_MODEL = 5,  // the column headers over the list
  SI_HEAD_INTF = 6,
  SI_HEAD_CRATE = 7,
  SI_HEAD_LA = 8,
  SI_HEAD_SLOT = 9,
  SI_HEAD_MEZ = 10,
};
// Columns of the instrument list, pixels from an item's left edge: model, interface number,
// mainframe address, logical address, slot, mezzanine. The items and the headers over them use
// the same ones, spaced so that the widest header of either language stays clear of the next.
inline constexpr int kInstrListColumns[6] = {0, 60, 125, 175, 245, 290};
// Where a list item's text starts, pixels right of the list box's left edge (its frame and the
// item's margin).
inline constexpr int kInstrListTextInset = 4;

// ABOUT
enum { ABOUT_CLOSE = 2, ABOUT_SOFT_VERSION = 3, ABOUT_DEV_VERSION = 5, ABOUT_DRVR_VERSION = 6, ABOUT_CERT_MSG = 7 };

// STAT_INSTR
enum { STAT_INSTR_CLOSE = 2, STAT_INSTR_STATE = 3 };

// ADC
enum { ADC_CLOSE = 2, ADC_ReadADC = 3, ADC_CommADC = 6, ADC_VoltADC = 7, ADC_StADC = 9 };

// pnDDS
enum { pnDDS_DateDDS = 2, pnDDS_WriteDDS = 3, pnDDS_ReadDDS = 4, pnDDS_CLOSE = 5 };

// CH_AFG
enum {
  CH_AFG_SynhrExt = 3,
  CH_AFG_AFG_CANVAS = 4,
  CH_AFG_OffsetSignInt = 5,
  CH_AFG_SubGraf = 6,
  CH_AFG_ModeStart = 7,
  CH_AFG_AddGraf = 8,
  CH_AFG_TYPE_SignalAFG = 9,
  CH_AFG_StartGenAFG = 10,
  CH_AFG_TimerGen = 11,
  CH_AFG_modeInpSext = 12,
  CH_AFG_LevelICO = 13,
  CH_AFG_LedGen = 14,
  CH_AFG_ActivPanelLED = 15,
  CH_AFG_KU = 16,
  CH_AFG_WindowSign = 17,
  CH_AFG_LevelStart = 25,
  CH_AFG_Attun = 26,
  CH_AFG_OffsetSignExtW = 27,
  CH_AFG_TimeDelayStart = 28,
};

// CH_AWG
enum {
  CH_AWG_SynhrExt = 2,
  CH_AWG_ModeStart = 3,
  CH_AWG_TypeSignalAWG = 4,
  CH_AWG_LevelICO = 5,
  CH_AWG_modeInpSext = 6,
  CH_AWG_stMarker2 = 7,
  CH_AWG_TYPE_SignalAWG_AFG = 8,
  CH_AWG_TYPE_SignalAWG_AWG = 9,
  CH_AWG_StartGenAWG = 10,
  CH_AWG_SetParamAWG = 11,
  CH_AWG_ERR_STOP = 12,
  CH_AWG_FrequMarker2 = 13,
  CH_AWG_TimerGen = 14,
  CH_AWG_LedGen = 15,
  CH_AWG_stMarker1 = 16,
  CH_AWG_FrequMarker1 = 17,
  CH_AWG_AWG_CANVAS = 18,
  CH_AWG_WriteDataAWG = 19,
  CH_AWG_KU = 20,
  CH_AWG_Filtr = 21,
  CH_AWG_SubGraf = 22,
  CH_AWG_NumbKSamplDate = 23,
  CH_AWG_SetKSamplDate = 24,
  CH_AWG_FreqSample = 25,
  CH_AWG_AddGraf = 26,
  CH_AWG_WindowSign = 27,
  CH_AWG_ActivPanelLED = 32,
  CH_AWG_Marker2_t = 33,
  CH_AWG_Marker1_t = 34,
  CH_AWG_KOEFFpr = 35,
  CH_AWG_OffsetSignInt = 38,
  CH_AWG_OffsetSignExtW = 40,
  CH_AWG_CyclReproductAWG = 41,
  CH_AWG_OffsetMarker2 = 42,
  CH_AWG_OffsetMarker1 = 43,
  CH_AWG_Attun = 44,
  CH_AWG_TimeDelayStart = 45,
  CH_AWG_LevelStart = 46,
  CH_AWG_ModeReproductAWG = 47,
};

// The controls that both channel panels have, one table per channel: the callbacks of the
// channel controls, the tabs and the activation look their ids up here by the panel.
struct ChannelCtrlIds {
  int SynhrExt, ModeStart, LevelStart, LevelICO, modeInpSext, OffsetSignExtW, OffsetSignInt, TimeDelayStart, Attun,
      KU, WindowSign, ActivPanelLED, Canvas, AddGraf, SubGraf, TypeRing;
};
inline constexpr ChannelCtrlIds kAfgCtrls{CH_AFG_SynhrExt,       CH_AFG_ModeStart,      CH_AFG_LevelStart,
                                          CH_AFG_LevelICO,       CH_AFG_modeInpSext,    CH_AFG_OffsetSignExtW,
                                          CH_AFG_OffsetSignInt,  CH_AFG_TimeDelayStart, CH_AFG_Attun,
                                          CH_AFG_KU,             CH_AFG_WindowSign,     CH_AFG_ActivPanelLED,
                                          CH_AFG_AFG_CANVAS,     CH_AFG_AddGraf,        CH_AFG_SubGraf,
                                          CH_AFG_TYPE_SignalAFG};
inline constexpr ChannelCtrlIds kAwgCtrls{CH_AWG_SynhrExt,       CH_AWG_ModeStart,      CH_AWG_LevelStart,
                                          CH_AWG_LevelICO,       CH_AWG_modeInpSext,    CH_AWG_OffsetSignExtW,
                                          CH_AWG_OffsetSignInt,  CH_AWG_TimeDelayStart, CH_AWG_Attun,
                                          CH_AWG_KU,             CH_AWG_WindowSign,     CH_AWG_ActivPanelLED,
                                          CH_AWG_AWG_CANVAS,     CH_AWG_AddGraf,        CH_AWG_SubGraf,
                                          CH_AWG_TYPE_SignalAWG_AFG};

// AWG_File, GRAF and the tab sheets
enum { AWG_File_NameFile = 2, AWG_File_SelectFile = 3, AWG_File_DisplayFile = 4 };
enum { GRAF_GRAPH = 2 };
enum { GrafSig_TEXT_PANEL = 2 };

// Type panels (ids as the handlers address them)
enum { AFG_SIN_Ph_Date = 2, AFG_SIN_F_Date = 3, AFG_SIN_KoeffAmplSine = 5, AFG_SIN_A_Date = 6 };
enum {
  AFG_AM_DeptINFL = 4,
  AFG_AM_SourceSext = 5,
  AFG_AM_ParamAMt = 7,
  AFG_AM_ParamAMT = 8,
  AFG_AM_A_Date = 12,
  AFG_AM_F_Date = 13,
  AFG_AM_FamDate = 14,
  AFG_AM_PamDate = 15,
  AFG_AM_Mean = 16,
};
enum { AFG_SWEEP_A_Date = 5, AFG_SWEEP_DeptInfl = 6, AFG_SWEEP_F_DateEnd = 7, AFG_SWEEP_Ph_Date = 8, AFG_SWEEP_F_Date = 9 };
enum { AFG_LAM_F_Date = 2, AFG_LAM_DeptInfl = 6, AFG_LAM_Ph_Date = 7, AFG_LAM_A_Date = 8, AFG_LAM_A_Date1 = 9 };
enum { AFG_LPM_F_Date = 3, AFG_LPM_A_Date = 6, AFG_LPM_DeptInfl = 7, AFG_LPM_Ph_Date = 8, AFG_LPM_Ph_DateEnd = 9 };
enum { AFG_LFM_Ph_Date = 4, AFG_LFM_A_Date = 6, AFG_LFM_F_Date = 7, AFG_LFM_DeptInfl = 8, AFG_LFM_F_DateCtrlDevLFM = 9 };
enum { AFG_AMod_F_Date = 4, AFG_AMod_Pow = 7, AFG_AMod_Urms = 8, AFG_AMod_Uforc = 9, AFG_AMod_FmodDate = 10, AFG_AMod_DeptINFL = 11 };
enum { AFG_FMod_F_Date = 4, AFG_FMod_Pow = 7, AFG_FMod_Urms = 8, AFG_FMod_Uforc = 9, AFG_FMod_DateCtrlDevFMod = 10, AFG_FMod_FmodDate = 11 };
enum {
  AFG_PhMod_F_Date = 4,
  AFG_PhMod_Pow = 6,
  AFG_PhMod_Urms = 7,
  AFG_PhMod_Uforc = 8,
  AFG_PhMod_FmodDate = 10,
  AFG_PhMod_DateCtrlDevPhMod_Rad = 11,
  AFG_PhMod_DateCtrlDevPhMod = 12,
};
enum { KRTZ_LEVEL_A_Date = 3 };
enum { KRTZ_SAW_A_Date = 3, KRTZ_SAW_Ph_Date = 4, KRTZ_SAW_F_DateCtrlKrtz = 5, KRTZ_SAW_Type = 6, KRTZ_SAW_CtrSpedFront = 8 };
enum {
  KRTZ_SQUAR_A_Date = 5,
  KRTZ_SQUAR_Ph_Date = 6,
  KRTZ_SQUAR_F_DateCtrlKrtz = 7,
  KRTZ_SQUAR_CtrSpedFront = 8,
  KRTZ_SQUAR_CtrlDeptInflAWG = 9,
  KRTZ_SQUAR_txtKRTZ_t = 10,
};
enum { KRTZ_TRAP_A_Date = 5, KRTZ_TRAP_Ph_Date = 6, KRTZ_TRAP_F_DateCtrlKrtz = 7, KRTZ_TRAP_CtrlDeptInflAWG = 8, KRTZ_TRAP_txtKRTZ_t = 9 };
enum { KRTZ_TRIAN_A_Date = 3, KRTZ_TRIAN_Ph_Date = 5, KRTZ_TRIAN_F_DateCtrlKrtz = 6 };
enum { KRTZ_PULSE_DuratPulse = 3, KRTZ_PULSE_DelayBegPulse = 4, KRTZ_PULSE_A_Date = 7 };
enum { KRTZ_NOIS_A_Date = 5, KRTZ_NOIS_TypeSeed = 6, KRTZ_NOIS_TypeNois = 7, KRTZ_NOIS_DevNois = 8, KRTZ_NOIS_LoadBuff = 9 };
enum { KRTZ_SinFM_A_Date = 6, KRTZ_SinFM_F_Date = 7, KRTZ_SinFM_DeptInfl = 8, KRTZ_SinFM_F_DateCtrlDevLFM = 9 };

// Menu bar of MP and its items
enum { MENUBAR = 1 };
enum {
  MENUBAR_INSTR = 1,  // menus
  MENUBAR_TESTS = 2,
  MENUBAR_SERVICE = 4,
  MENUBAR_EDITOR = 17,
  MENUBAR_LANGUAGE = 23,
  MENUBAR_HELP = 26,
  MENUBAR_SELECT = 3,  // items
  MENUBAR_RESET = 5,
  MENUBAR_SELFTEST = 6,
  MENUBAR_OKoff1 = 7,
  MENUBAR_OKoff2 = 8,
  MENUBAR_OKoff3 = 9,
  MENUBAR_OKoff4 = 10,
  MENUBAR_OKoff5 = 11,
  MENUBAR_LOAD_PLM = 12,
  MENUBAR_LOAD_RPZU = 13,
  MENUBAR_VRF_KOD_PLM = 14,
  MENUBAR_ADC = 15,
  MENUBAR_DDS = 16,
  MENUBAR_INTERRUPT_EVENT = 18,
  MENUBAR_START_EDITOR = 20,
  MENUBAR_RUS = 24,
  MENUBAR_ENG = 25,
  MENUBAR_PANEL = 27,
  MENUBAR_VERS = 28,
};

// The resource (panels and menu bar, authored in Russian).
const ::Resource &KrtzResource();

}  // namespace krtz
