// The four exported calls of the front panel: the session, the display loop and its teardown.
#include "krtz.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/callbacks.h"
#include "app/channel_state.h"
#include "app/front_state.h"
#include "app/session.h"
#include "core/settings.h"
#include "sys/process.h"
#include "sys/sysfolders.h"
#include "uikit/uikit.h"
#include "vexcore_32.h"
#include "vexnor_32.h"

namespace krtz {
namespace {

// Sessions given out by krtz_init and not yet freed: the host calls are checked against it, so
// a handle used after krtz_display has freed it is refused instead of being read.
std::vector<KrtzSession *> &LiveSessions() {
  static std::vector<KrtzSession *> sessions;
  return sessions;
}

void Forget(KrtzSession *session) {
  auto &live = LiveSessions();
  live.erase(std::remove(live.begin(), live.end(), session), live.end());
}

KrtzSession *Live(void *handle) {
  return IsLiveSession(handle) ? static_cast<KrtzSession *>(handle) : nullptr;
}

// The panels, the instrument table and the module session in use are process-wide, so one
// session at a time runs a display; another one started inside it would take them over.
bool AnotherSessionDisplayed(const KrtzSession *self) {
  for (const KrtzSession *other : LiveSessions())
    if (other != self && other->displayed) return true;
  return false;
}

void ShowSessionPanels() {
  DisplayPanel(panelMP);
  if (ChannelShownAFG) DisplayPanel(panelCH_AFG);
  if (ChannelShownAWG) DisplayPanel(panelCH_AWG);
}

void FillInstrumentRow(const KrtzSession &s) {
  InstrumentCount = 1;
  InstrumentRow &row = InstrumentTable[0];
  row = InstrumentRow{};
  row.mainframeAddress = static_cast<int16_t>(s.mainframeAddress);
  row.logicalAddress = static_cast<int16_t>(s.logicalAddress);
  row.slot = static_cast<int16_t>(s.slot);
  row.moduleSession = s.driverSession;
  row.mezzanine = static_cast<int16_t>(s.mezzanine);
  row.interfaceType = static_cast<int16_t>(s.interfaceType);
  std::snprintf(row.model, sizeof row.model, "%s", kModelText);
}

void ResetDisplayState(KrtzSession &s) {
  s.displayed = 0;
  PanelQuitFlag = 0;
  SelectedInstrRow = kNoSelectedRow;
  // A running editor keeps running; its handle is dropped, and it is reaped once it ends.
  if (EditorProcess != kNoEditor) sys::RetireProcessHandle(EditorProcess);
  EditorProcess = kNoEditor;
  CurrentType = 0;
  CurrentTypePanel = 0;
  ActiveChannelPanel = 0;
  LastPlotHandle = 0;
  ChannelShownAWG = 0;
  ChannelShownAFG = 0;
  // The table files were written by the close; the next display reads them again.
  ParamFileAWG = TableFileState{};
  ParamFileAFG = TableFileState{};
}

}  // namespace

bool IsLiveSession(const void *handle) {
  if (handle == nullptr) return false;
  const auto &live = LiveSessions();
  return std::find(live.begin(), live.end(), handle) != live.end();
}

}  // namespace krtz

using namespace krtz;

int32_t krtz_init(uint32_t nmvi, uint16_t m_num, uint16_t IDquery, uint16_t doReset, void **data) {
  if (data == nullptr) return -1;
  const int32_t hostPanel = static_cast<int32_t>(reinterpret_cast<intptr_t>(*data));
  *data = nullptr;

  char resourceName[VI_RSRC_NAME_SIZE] = "";
  ViStatus status = viGetAttribute(nmvi, VI_ATTR_RSRC_NAME, resourceName);
  if (status < 0) return status;
  resourceName[sizeof resourceName - 1] = '\0';

  ViSession session = 0;
  status = vexnor_init(resourceName, IDquery, doReset, &session);
  if (status < 0) return status;
  status = vexnor_connect(session, nmvi, m_num, IDquery, doReset);
  if (status < 0) {
    vexnor_close(session);  // the module session opened above is not left behind
    return status;
  }

  auto *s = new (std::nothrow) KrtzSession{};
  if (s == nullptr) {
    MessagePopup("КРТЗ", "Не хватает оперативной памяти");
    vexnor_close(session);
    return 4;
  }
  s->driverSession = session;
  s->displayed = 0;
  s->hostPanel = hostPanel;

  // The attribute reads below are reported when they fail; the session goes on with what is
  // known (an empty name, an interface of no known kind).
  char carrierText[VI_RSRC_NAME_SIZE] = "";
  if (!DriverCallOk(vexcore_m_get_attribute(session, VEXCORE_ATTR_MODEL_NAME, carrierText))) carrierText[0] = '\0';
  carrierText[sizeof carrierText - 1] = '\0';
  BuildDisplayName(s->displayName, sizeof s->displayName, carrierText, m_num);

  uint16_t interfaceType = 0;
  if (!DriverCallOk(viGetAttribute(session, VI_ATTR_INTF_TYPE, &interfaceType))) interfaceType = 0;
  s->interfaceType = interfaceType;

  if (interfaceType == VI_INTF_VXI || interfaceType == VI_INTF_GPIB_VXI) {
    int16_t mainframe = 0, logical = 0, slot = 0;
    status = viGetAttribute(session, VI_ATTR_MAINFRAME_LA, &mainframe);
    if (status >= 0) status = viGetAttribute(session, VI_ATTR_VXI_LA, &logical);
    if (status >= 0) status = viGetAttribute(session, VI_ATTR_SLOT, &slot);
    if (status < 0) {
      MessagePopup("КРТЗ", "Не возможно узнать атрибут");
      vexnor_close(session);
      delete s;
      return status;
    }
    s->mainframeAddress = mainframe;
    s->logicalAddress = logical;
    s->slot = slot;
  } else if (interfaceType == VI_INTF_TCPIP || interfaceType == VI_INTF_USB) {
    s->mainframeAddress = 0;
    s->slot = 0;
    char moduleName[VI_RSRC_NAME_SIZE] = "";
    if (DriverCallOk(viGetAttribute(session, VI_ATTR_RSRC_NAME, moduleName))) {
      moduleName[sizeof moduleName - 1] = '\0';
      BuildDisplayName(s->displayName, sizeof s->displayName, moduleName, m_num);
    }
  }
  s->mezzanine = m_num;
  LiveSessions().push_back(s);
  *data = s;
  return 0;
}

int32_t krtz_display(void *vg) {
  KrtzSession *s = Live(vg);
  if (s == nullptr) return -1;
  if (s->displayed) {
    ShowSessionPanels();
    return 0;
  }
  if (AnotherSessionDisplayed(s)) return -1;
  FillInstrumentRow(*s);
  PanelText settingsProblem;
  ReadLanguageIni(&settingsProblem);
  SetDialogLanguage(LanguageFlag == 1 ? "en" : "ru");   // Qt's own dialogs speak it too
  if (LoadAllPanels() < 0) return -1;
  TakeChannelSettingsFromPanels();

  DisplayPanel(panelMP);
  ReportSettingsProblem(settingsProblem);
  const int bar = GetPanelMenuBar(panelMP);
  if (bar > 0) {
    SetMenuBarAttribute(bar, MENUBAR_ENG, ATTR_CHECKED, LanguageFlag == 1 ? 1 : 0);
    SetMenuBarAttribute(bar, MENUBAR_RUS, ATTR_CHECKED, LanguageFlag == 0 ? 1 : 0);
  }
  Timer();  // the run-time's seconds clock, read by the generation timers

  FillInstrList();
  SelectInstr();
  ModeStart(panelCH_AWG, 0, EVENT_COMMIT, nullptr, 0, 0);
  ModeStart(panelCH_AFG, 0, EVENT_COMMIT, nullptr, 0, 0);
  SetTypeSignalAWG(panelCH_AWG, CH_AWG_TypeSignalAWG, EVENT_VAL_CHANGED, nullptr, 0, 0);

  WorkingFolder = sys::CurrentFolder();
  IdentifyMathLibraryOnPanel();
  s->displayed = 1;

  int pass = 0;
  while (PanelQuitFlag == 0) {
    Sleep(Timing.loopSleepMs);
    if (++pass >= Timing.tempEvery) {
      pass = 0;
      double t1 = 0.0, t2 = 0.0;
      const ViStatus status = vexnor_get_temp(DriverSession, &t1, &t2);
      SetCtrlVal(panelMP, MP_Tc, ShownTemperature(status, t1));
      SetCtrlVal(panelMP, MP_Tp, ShownTemperature(status, t2));
      // An editor started from the panel that has ended is reaped here, not at the next start.
      sys::ReapEndedProcesses();
    }
    ProcessSystemEvents();
  }

  Delay(Timing.endWait);
  // A language that cannot be kept is reported, as at the language switch.
  PanelText languageProblem;
  if (WriteLanguageIni(&languageProblem) != 0) ReportSettingsProblem(languageProblem);
  DiscardAllPanels();
  ResetDisplayState(*s);
  if (s->hostPanel != 0) DisplayPanel(s->hostPanel);
  Forget(s);
  delete s;
  return 0;
}

int32_t krtz_hide(void *vg) {
  KrtzSession *s = Live(vg);
  if (s == nullptr) return -1;
  std::puts("hide");
  std::fflush(stdout);
  Delay(Timing.hideWait);
  if (s->displayed) {
    HidePanel(panelMP);
    if (ChannelShownAFG) HidePanel(panelCH_AFG);
    if (ChannelShownAWG) HidePanel(panelCH_AWG);
  }
  return 0;
}

int32_t krtz_close(void **vg) {
  if (vg == nullptr) return -1;
  KrtzSession *s = Live(*vg);
  if (s == nullptr) return -1;
  std::puts("close");
  std::fflush(stdout);
  Delay(Timing.closeWait);
  // Only a running display has a main panel to close; otherwise the close would shut the
  // module session under a later display and leave the quit flag set for it.
  if (s->displayed) CloseCallback(panelMP, EVENT_CLOSE, nullptr, 0, 0);
  return 0;
}
