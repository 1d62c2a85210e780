// Loading and placing the front panel's panels, the shared popups, the close of the main panel
// and of the service panels, and the first opening of the channel windows.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "settings.h"
#include "sys/fileinfo.h"
#include "sys/sysfolders.h"
#include "uikit/easytab.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"

namespace krtz {

int PanelQuitFlag = 0;
int panelMP = 0, panelSI = 0, panelABOUT = 0, panelSTAT_INSTR = 0, panelCH_AWG = 0, panelCH_AFG = 0, panelADC = 0,
    panelDDS = 0;
int panelAWG_File = 0;
int TypePanelsAFG[kAfgTypePanels] = {};
int TypePanelsAWG[kAwgTypePanels] = {};
int TabCountAFG = 0, TabCountAWG = 0;
int EditorProcess = kNoEditor;
int CurrentType = 0, CurrentTypePanel = 0, ActiveChannelPanel = 0;
int ChannelShownAFG = 0, ChannelShownAWG = 0;
TableFileState ParamFileAFG, ParamFileAWG;
std::string WorkingFolder;
int LastPlotHandle = 0;
int GenStateAFG = 0, GenStateAWG = 0;
std::vector<double> AwgSamples, AfgSamples;
HostTiming Timing;

std::string DriverStatusText(int status) {
  char text[512] = "";
  // A message call that fails itself leaves the text of its own status (or nothing) behind: the
  // operator is shown the number of the status that was to be reported instead.
  if (vexnor_error_message(0, status, text) < 0 || text[0] == '\0')
    std::snprintf(text, sizeof text, LanguageFlag == 1 ? "Driver status %d (0x%08X)" : "Статус драйвера %d (0x%08X)",
                  status, static_cast<unsigned>(status));
  text[sizeof text - 1] = '\0';
  return text;
}

void ShowDriverMessage(int status) { MessagePopup(kDriverMessageTitle, DriverStatusText(status).c_str()); }

bool DriverCallOk(int status) {
  if (status < 0) ShowDriverMessage(status);
  return status >= 0;
}

void PanelMessage(const char *text) { MessagePopup(kPanelMessageTitle, text ? text : ""); }

void ReportSettingsProblem(const PanelText &reason) {
  if (reason.empty()) return;
  PanelMessage(SettingsProblemText(reason).Text(LanguageFlag).c_str());
}

namespace {

// The English language file: in the settings folder (the current folder at load time) when it
// lies there, else beside this library, where it is shipped.
std::string LanguageFilePath() {
  if (sys::FileExists(kLanguageFile)) return kLanguageFile;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&LoadAllPanels), &info) != 0 && info.dli_fname != nullptr) {
    std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash != std::string::npos) return library.substr(0, slash + 1) + kLanguageFile;
  }
  return kLanguageFile;
}

// Loads one panel of the resource in the current language; the handle or a negative status.
int LoadOne(int parent, int panelId, const std::string &languageFile) {
  if (LanguageFlag == 1) {
    int handle = 0;
    LoadLocalizedPanel(parent, kResourceName, panelId, languageFile.c_str(), &handle);
    return handle;
  }
  return LoadPanelEx(parent, kResourceName, panelId, nullptr);
}

int LoadChild(int parent, int panelId, const std::string &languageFile, int top) {
  const int handle = LoadOne(parent, panelId, languageFile);
  if (handle < 0) return handle;
  SetPanelPos(handle, top, 5);
  SetPanelSize(handle, 125, 490);
  return handle;
}

void ConvertTabs(int panel, int canvas) {
  EasyTab_ConvertFromCanvas(panel, canvas);
  EasyTab_SetAttribute(panel, canvas, ATTR_EASY_TAB_STRETCH_TO_FIT, 0);
  EasyTab_SetAttribute(panel, canvas, ATTR_EASY_TAB_ACTIVE_COLOR, 0x000080);
}

}  // namespace

int LoadAllPanels() {
  RegisterKrtzUserInterface();
  const std::string languageFile = LanguageFilePath();
  // A panel that cannot be loaded ends the load in either language.
  struct TopLevel {
    int *handle;
    int id;
  };
  const TopLevel panels[] = {{&panelMP, MP},         {&panelSI, SI},         {&panelABOUT, ABOUT},
                             {&panelSTAT_INSTR, STAT_INSTR}, {&panelCH_AWG, CH_AWG}, {&panelCH_AFG, CH_AFG},
                             {&panelADC, ADC},       {&panelDDS, pnDDS}};
  for (const TopLevel &p : panels) {
    const int handle = LoadOne(0, p.id, languageFile);
    if (handle < 0) return -1;
    *p.handle = handle;
    if (p.id == MP) {
      SetPanelPos(handle, 50, 400);
      const int bar = LoadMenuBar(handle, kResourceName, MENUBAR);
      if (bar > 0 && LanguageFlag == 1) LocalizeMenuBar(bar, languageFile.c_str());
    }
  }
  SetPanelPos(panelCH_AFG, 200, 10);
  SetPanelPos(panelCH_AWG, 200, 750);

  // AFG type panels: the types from 0 up to the first one without a panel.
  for (int type = 0; type < kAfgTypePanels && kTypePanelIds[type] != 0; ++type) {
    const int handle = LoadChild(panelCH_AFG, kTypePanelIds[type], languageFile, 260);
    if (handle < 0) return -1;
    TypePanelsAFG[type] = handle;
  }
  // AWG type panels: every type that has one.
  for (int type = 0; type < kAwgTypePanels; ++type) {
    if (kTypePanelIds[type] == 0) continue;
    const int handle = LoadChild(panelCH_AWG, kTypePanelIds[type], languageFile, 272);
    if (handle < 0) return -1;
    TypePanelsAWG[type] = handle;
  }
  SetAwgSineLimits();
  panelAWG_File = LoadChild(panelCH_AWG, AWG_File, languageFile, 272);
  if (panelAWG_File < 0) return -1;

  ConvertTabs(panelCH_AFG, CH_AFG_AFG_CANVAS);
  ConvertTabs(panelCH_AWG, CH_AWG_AWG_CANVAS);
  TabCountAFG = 0;
  TabCountAWG = 0;
  return 0;
}

void DiscardAllPanels() {
  // Child panels go with their parents.
  for (int *handle : {&panelCH_AWG, &panelCH_AFG, &panelSTAT_INSTR, &panelSI, &panelABOUT, &panelADC, &panelDDS,
                      &panelMP}) {
    if (*handle > 0) DiscardPanel(*handle);
    *handle = 0;
  }
  for (int &h : TypePanelsAFG) h = 0;
  for (int &h : TypePanelsAWG) h = 0;
  panelAWG_File = 0;
  ForgetChannelTabs();
}

void CloseMainPanel() {
  if (PanelQuitFlag != 0) return;  // already closed in this display session
  if (GenStateAFG != 0 || GenStateAWG != 0) {
    MessagePopup("Панель инструмента", "Остановите процессы генерации в КРТЗ");
    return;
  }
  if (DriverSession != 0) {
    GenStateAFG = 0;
    // The panel closes all the same; a module that could not be reset or closed is reported.
    DriverCallOk(vexnor_reset(DriverSession));
    DriverCallOk(vexnor_close(DriverSession));
  }
  AfgSamples.clear();
  AfgSamples.shrink_to_fit();
  AwgSamples.clear();
  AwgSamples.shrink_to_fit();
  QuitUserInterface(0);
  PanelQuitFlag = 1;
  // The channel tables go back into their files, which are flushed and closed here; a table
  // that could not be written is reported, like one that could not be opened.
  for (const auto &[file, table, count, bytes, name] :
       {std::tuple{&ParamFileAWG, SignalTableAWG, kAwgRecords, kAwgFileBytes, kAwgTableFile},
        std::tuple{&ParamFileAFG, SignalTableAFG, kAfgRecords, kAfgFileBytes, kAfgTableFile}}) {
    const std::string path = file->path;
    *file = TableFileState{};
    if (path.empty()) continue;
    sys::FileStatus why;
    if (WriteTableFile(path, table, count, bytes, &why) != 0) {
      std::fprintf(stderr, "KRTZ: cannot write %s: %s\n", name, why.reason.c_str());
      ReportSettingsProblem(FileNotWrittenText(name, &why));
    }
  }
}

int CloseCallback(int panel, int event, void *, int, int) {
  const bool channel = panel == panelCH_AFG || panel == panelCH_AWG;
  if ((event == EVENT_LEFT_CLICK || event == EVENT_PANEL_ACTIVATE) && panel != ActiveChannelPanel) {
    AlignChanPanels();
    if (channel) SetActivPanelCh_CtrlCh(panel, 0);
    return 0;
  }
  if (event != EVENT_CLOSE) return 0;
  if (panel == panelMP) {
    CloseMainPanel();
  } else if (channel) {
    if (panel == panelCH_AFG) ChannelShownAFG = 0;
    if (panel == panelCH_AWG) ChannelShownAWG = 0;
    HidePanel(panel);
  }
  return 0;
}

int CloseCallback1(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) CloseCallback(panelMP, EVENT_CLOSE, nullptr, 0, 0);
  return 0;
}

int ClosePanelCallback(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The switch shows the ADC off only when the module took the command.
  if (panel == panelADC && DriverCallOk(vexnor_setADCMode(DriverSession, 0, 0))) SetCtrlVal(panelADC, ADC_StADC, 0);
  HidePanel(panel);
  return 0;
}

int W1(int panel, int control, int event, void *, int, int) {
  if (event == EVENT_LEFT_CLICK) {
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    SetCtrlVal(panel, control, 0);
  }
  return 0;
}

namespace {

// Shows a channel window; at its first opening in a display session its table file is read,
// damaged records are set to "no signal" and the tabs of the used slots are rebuilt. A later
// opening only shows the window, also when the file could not be read.
void OpenChannelWindow(ChannelTabs &tabs, int &shown, TableFileState &file, const char *fileName,
                       std::size_t fileBytes) {
  const int panel = *tabs.panel;
  DisplayPanel(panel);
  ActiveChannelPanel = panel;
  shown = 1;
  if (!file.read) {
    file.read = true;
    std::string folder;
    PanelText message;
    std::size_t bytesRead = 0;
    bool readOk = false;
    if (MakeSettingsPath(folder, &message)) {
      readOk = ReadTableFile(folder + fileName, tabs.table, tabs.count, fileBytes, &bytesRead, &message);
      if (readOk) {
        message = {};
        file.path = folder + fileName;
      }
    }
    ReportSettingsProblem(message);
    if (!readOk) {
      // Nothing could be read: as for an empty file, no record holds a signal.
      for (int i = 0; i < tabs.count; ++i) tabs.table[i].type = kTypeNone;
    } else {
      RepairTable(tabs, bytesRead);
    }
    RebuildTabs(tabs);
  }
  AlignChanPanels();
}

}  // namespace

int DisplayCHAFG(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  OpenChannelWindow(TabsAFG, ChannelShownAFG, ParamFileAFG, kAfgTableFile, kAfgFileBytes);
  ActivateChanAFG();
  ProcessSystemEvents();
  return 0;
}

int DisplayCHAWG(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  OpenChannelWindow(TabsAWG, ChannelShownAWG, ParamFileAWG, kAwgTableFile, kAwgFileBytes);
  ActivateChanAWG();
  ProcessSystemEvents();
  return 0;
}

}  // namespace krtz
