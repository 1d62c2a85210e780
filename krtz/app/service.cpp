// The main menu's commands and the service functions of the main panel: the return to idle, the
// self-test, the output checks, the logic codes, the versions, the ADC and DDS panels, the AWG's
// interrupt events, the editor start, the language and the help.
#include <array>
#include <cstdio>
#include <string>

#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "service.h"
#include "settings.h"
#include "sys/process.h"
#include "uikit/easytab.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"

namespace krtz {

// Which output check RunOutputChecks runs: 0 runs checks 1 to 5 in turn, and 1 to 5 runs only that
// check. Only the low byte is used, and any other low-byte value runs no check.
int OutputCheckSel = 0;

namespace {

constexpr const char *kSelfTestTitle = "Самоконтроль";
constexpr const char *kHelpFile = "krtz.html";
// The driver's result texts.
char ResultText[512];

// Message slots handed to Msg. LogicCommand picks the failed or the done slot of a pair by status,
// VerifyCodes picks match or differ, and SetLanguage shows the language slot.
enum {
  kSlotPrgFailed = 23,
  kSlotPrgDone = 24,
  kSlotLoadFailed = 25,
  kSlotLoadDone = 26,
  kSlotCodesMatch = 27,
  kSlotCodesDiffer = 28,
  kSlotLanguage = 32,
};

// Hides the selection and version panels and shows the main panel. The event pass lets that change
// draw before the driver calls that the callers make next.
void ShowMainPanel() {
  HidePanel(panelSI);
  HidePanel(panelABOUT);
  DisplayPanel(panelMP);
  ProcessSystemEvents();
}

// A channel back to its first sheet with its start toggle and state label off.
void IdleChannel(ChannelTabs &tabs, int toggle, int label, const int *typePanels, int typePanelCount) {
  // The panel handle is read through the tabs' pointer at each call, so the current panel is used.
  const int panel = *tabs.panel;
  SetCtrlVal(panel, toggle, 0);
  SetCtrlVal(panel, label, " ");
  SetCtrlAttribute(panel, label, ATTR_TEXT_BGCOLOR, 0);
  // A first sheet of 0 or less counts as absent, and then no sheet is activated.
  if (tabs.sheets[0] > 0) ActivateSheet(tabs, tabs.sheets[0]);
  // Type panels with a handle of 0 or less are skipped.
  for (int i = 0; i < typePanelCount; ++i)
    if (typePanels[i] > 0) HidePanel(typePanels[i]);
}

void RunSelfTest() {
  ShowMainPanel();
  // The self-test indicator stays lit from before the reset until the driver call and its wait are
  // over.
  SetCtrlVal(panelMP, MP_SELFTEST, 1);
  ProcessSystemEvents();
  ResetToIdle();
  SetCtrlVal(panelMP, MP_LedResultTest, 0);
  ProcessSystemEvents();
  int16_t result = 0;
  // Cleared so that a reply that writes no text shows an empty popup instead of an earlier
  // command's text.
  ResultText[0] = '\0';
  const int status = vexnor_self_test(DriverSession, &result, ResultText);
  // The wait follows the call whatever the call returned.
  Delay(Timing.selfTestWait);
  // Any nonzero status lights the LED: a warning (positive) as well as an error (negative).
  SetCtrlVal(panelMP, MP_LedResultTest, status != 0 ? 1 : 0);
  SetCtrlVal(panelMP, MP_SELFTEST, 0);
  MessagePopup(kSelfTestTitle, ResultText);
}

using CheckCall = ViStatus (*)(ViSession, int16_t *, char *);
// Output check k (1 to 5) calls entry k - 1.
constexpr CheckCall kChecks[5] = {vexnor_testOK_off1, vexnor_testOK_off2, vexnor_testOK_off3, vexnor_testOK_off4,
                                  vexnor_testOK_off5};

void RunOutputChecks() {
  ShowMainPanel();
  ResetToIdle();
  SetCtrlVal(panelMP, MP_TestOKoff, 1);
  SetCtrlVal(panelMP, MP_LedResultTest, 0);
  // Example: a selection of 3 runs only check 3, with a prompt popup before the driver call and a
  // result popup after it. A selection of 0 repeats this for checks 1 to 5.
  const int sel = OutputCheckSel & 0xFF;
  for (int k = 1; k <= 5; ++k) {
    if (sel != 0 && sel != k) continue;
    SetCtrlVal(panelMP, MP_typeOKoff, k);
    const std::string title = OutputCheckTitle(k);
    MessagePopup(title.c_str(), OutputCheckPrompt(k));
    int16_t result = 0;
    ResultText[0] = '\0';
    const int status = kChecks[k - 1](DriverSession, &result, ResultText);
    SetCtrlVal(panelMP, MP_LedResultTest, status != 0 ? 1 : 0);
    MessagePopup(title.c_str(), ResultText);
  }
  SetCtrlVal(panelMP, MP_TestOKoff, 0);
  // The selector is left at the masked selection, so it shows 0 after a run of all checks.
  SetCtrlVal(panelMP, MP_typeOKoff, sel);
}

// Runs one driver command that takes only the session, under the busy cursor. The reset has
// already cleared the LED. A nonzero status lights the LED and picks the failed slot over the done
// slot.
void LogicCommand(ViStatus (*call)(ViSession), int failedSlot, int doneSlot) {
  ShowMainPanel();
  ResetToIdle();
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  ProcessSystemEvents();
  const int status = call(DriverSession);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  if (status != 0) SetCtrlVal(panelMP, MP_LedResultTest, 1);
  PanelMessage(Msg(status != 0 ? failedSlot : doneSlot));
}

void ShowVersions() {
  char driverText[256] = "", moduleText[256] = "";
  const int status = vexnor_revision_query(DriverSession, driverText, moduleText);
  // Only an error (negative) ends here; after a warning the version texts are still shown.
  if (status < 0) {
    // Nothing to show on the panel: the operator reads why instead.
    const std::string text = std::string(Text2("Версии драйвера и модуля не прочитаны:\n",
                                               "The driver and module versions were not read:\n")) +
                             DriverStatusText(status);
    PanelMessage(text.c_str());
    return;
  }
  char line[300];
  // Each version line is indented by four spaces, and snprintf cuts anything past 299 characters.
  std::snprintf(line, sizeof line, "    %s", driverText);
  SetCtrlVal(panelABOUT, ABOUT_DRVR_VERSION, line);
  std::snprintf(line, sizeof line, "    %s", moduleText);
  SetCtrlVal(panelABOUT, ABOUT_DEV_VERSION, line);
  std::snprintf(line, sizeof line, "    %s", kPanelVersion);
  SetCtrlVal(panelABOUT, ABOUT_SOFT_VERSION, line);
  DisplayPanel(panelABOUT);
}

void VerifyCodes() {
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  const int status = vexnor_vrfPLD(DriverSession);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  // On a match only the message appears. On a difference the version panel follows it.
  if (status == 0) {
    PanelMessage(Msg(kSlotCodesMatch));
    return;
  }
  PanelMessage(Msg(kSlotCodesDiffer));
  ShowVersions();
}

// The editor without a file. Its handle is given up at once (the child is reaped when it ends);
// a start that fails is reported.
void StartEditor() {
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  const int handle = StartEditorProgram({});
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  // The handle is given up only when the start returned one (0 or more).
  if (handle >= 0) sys::RetireProcessHandle(handle);
}

void SetLanguage(int menuBar, int language) {
  // This message is shown before LanguageFlag changes.
  PanelMessage(Msg(kSlotLanguage));
  LanguageFlag = language;
  // Language 1 is English and 0 is Russian, and exactly one of the two items ends up checked.
  SetMenuBarAttribute(menuBar, MENUBAR_ENG, ATTR_CHECKED, language == 1);
  SetMenuBarAttribute(menuBar, MENUBAR_RUS, ATTR_CHECKED, language == 0);
  PanelText message;
  // If the setting cannot be written, the new language still holds for this run and the problem is
  // reported.
  if (WriteLanguageIni(&message) != 0) ReportSettingsProblem(message);
}

void ShowHelp() {
  // The help page is looked for in the library folder. A negative result reports the full path
  // that was tried.
  const std::string path = LibraryFolder() + "/" + kHelpFile;
  if (ShowHtmlHelp(path.c_str()) < 0)
    PanelMessage((std::string(Text2("Справка не открыта: ", "The help did not open: ")) + path).c_str());
}

}  // namespace

// Clears the result LED and resets the module, unless there is no session (handle 0) or it is the
// demo. It then idles both channel tabs and zeroes the sent flags. A reset error (negative) only
// switches the AFG start toggle off and leaves every flag as it was. A warning is shown and the
// idling goes on.
void ResetToIdle() {
  ProcessSystemEvents();
  if (panelMP > 0) SetCtrlVal(panelMP, MP_LedResultTest, 0);
  if (DriverSession == 0) return;
  if (!IsDemoSession(DriverSession)) {
    const int status = vexnor_reset(DriverSession);
    if (status != 0) ShowDriverMessage(status);
    if (status < 0) {
      if (panelCH_AFG > 0) SetCtrlVal(panelCH_AFG, CH_AFG_StartGenAFG, 0);
      return;
    }
  }
  // Both channels share this flag, so it is cleared once, outside the per-panel blocks.
  RefSourceSent = 0;
  if (panelCH_AFG > 0) {
    IdleChannel(TabsAFG, CH_AFG_StartGenAFG, CH_AFG_LedGen, TypePanelsAFG, kAfgTypePanels);
    StartSourceSentAFG = 0;
    InputSentAFG = 0;
  }
  if (panelCH_AWG > 0) {
    IdleChannel(TabsAWG, CH_AWG_StartGenAWG, CH_AWG_LedGen, TypePanelsAWG, kAwgTypePanels);
    // Every AWG sent flag, the samples and markers state included, goes to 0, so none of them
    // counts as sent.
    SamplesStateAWG = ParamsSentAWG = MarkersCodedAWG = StartSourceSentAWG = InputSentAWG = ChannelSentAWG = 0;
    EventsSentAWG = 0;
  }
  ProcessSystemEvents();
}

// Dispatches the main menu items; items not listed are ignored.
void MenuCallback(int menuBar, int item, void *, int) {
  switch (item) {
    case MENUBAR_SELECT:
      FillInstrList();
      DisplayPanel(panelSI);
      break;
    case MENUBAR_RESET:
      HidePanel(panelSI);
      HidePanel(panelABOUT);
      ResetToIdle();
      ProcessDrawEvents();
      break;
    case MENUBAR_SELFTEST:
      RunSelfTest();
      break;
    case MENUBAR_OKoff1:
    case MENUBAR_OKoff2:
    case MENUBAR_OKoff3:
    case MENUBAR_OKoff4:
    case MENUBAR_OKoff5:
      // Gives 1 for MENUBAR_OKoff1. The other items map to 2 to 5 only while their ids follow it
      // one by one.
      OutputCheckSel = item - MENUBAR_OKoff1 + 1;
      RunOutputChecks();
      break;
    case MENUBAR_LOAD_PLM:
      LogicCommand(vexnor_loadPLD, kSlotLoadFailed, kSlotLoadDone);
      break;
    case MENUBAR_LOAD_RPZU:
      LogicCommand(vexnor_prgPLD, kSlotPrgFailed, kSlotPrgDone);
      break;
    case MENUBAR_VRF_KOD_PLM:
      VerifyCodes();
      break;
    case MENUBAR_ADC:
      DisplayPanel(panelADC);
      break;
    case MENUBAR_DDS:
      DisplayPanel(panelDDS);
      break;
    case MENUBAR_INTERRUPT_EVENT: {
      int checked = 0;
      // The check mark is read and inverted, so each choice flips it.
      GetMenuBarAttribute(menuBar, item, ATTR_CHECKED, &checked);
      checked = !checked;
      SetMenuBarAttribute(menuBar, item, ATTR_CHECKED, checked);
      InterruptEventsOn = checked ? 1 : 0;
      // The interrupt-event setting changed, so it counts as not sent to the AWG.
      EventsSentAWG = 0;
      break;
    }
    case MENUBAR_START_EDITOR:
      StartEditor();
      break;
    case MENUBAR_RUS:
    case MENUBAR_ENG:
      // MENUBAR_ENG gives language 1 and MENUBAR_RUS gives language 0.
      SetLanguage(menuBar, item == MENUBAR_ENG ? 1 : 0);
      break;
    case MENUBAR_PANEL:
      ShowHelp();
      break;
    case MENUBAR_VERS:
      ShowVersions();
      break;
    default:
      break;
  }
}

int ResetCallback(int, int, int event, void *, int, int) {
  // Acts only on commit. After the reset the main panel comes forward with the selection and
  // version panels hidden.
  if (event != EVENT_COMMIT) return 0;
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  ResetToIdle();
  ShowMainPanel();
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  return 0;
}

int SelfTestCallback(int, int, int event, void *, int, int) {
  // Runs on a value change, whichever way the switch was flipped.
  if (event == EVENT_VAL_CHANGED) RunSelfTest();
  return 0;
}

int CallbackTestOKoff(int, int, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  // The selector is taken from the panel as it stands, 0 for all checks.
  OutputCheckSel = CtrlInt(panelMP, MP_typeOKoff);
  RunOutputChecks();
  ProcessSystemEvents();
  return 0;
}

// A reading is shown only when the module gave one; otherwise the driver's message, and the
// controls keep what they showed.
int CallbackADC(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const int mode = CtrlInt(panel, ADC_StADC), channel = CtrlInt(panel, ADC_CommADC);
  // The mode and channel are set first. A warning from that step is shown and the reading still
  // goes ahead.
  int status = vexnor_setADCMode(DriverSession, mode, channel);
  double volts = 0;
  if (status >= 0) {
    if (status > 0) ShowDriverMessage(status);
    status = vexnor_readADC(DriverSession, &volts);
  }
  // An error from either step leaves the voltage control at its old value.
  if (status < 0) {
    ShowDriverMessage(status);
    return 0;
  }
  // A warning from the reading is shown before the value is written.
  if (status > 0) ShowDriverMessage(status);
  SetCtrlVal(panel, ADC_VoltADC, volts);
  ProcessSystemEvents();
  return 0;
}

namespace {

// Reads one cell of row 1 of the DDS table; the cast cuts the double toward zero.
int CellInt(int panel, int column) {
  double v = 0;
  GetTableCellVal(panel, pnDDS_DateDDS, Point{column, 1}, &v);
  return static_cast<int>(v);
}

}  // namespace

int CallbackWriteDDS(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Column 1 holds the address and columns 2 to 9 hold the eight data bytes, which
  // DdsWordsFromBytes packs into four 16-bit words.
  const uint16_t address = static_cast<uint16_t>(CellInt(panel, 1));
  std::array<uint8_t, 8> bytes{};
  // The cast keeps each value modulo 256, so a cell holding 300 gives 44.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(CellInt(panel, i + 2));
  const std::array<uint16_t, 4> words = DdsWordsFromBytes(bytes);
  const int status = vexnor_writeDateDDS(DriverSession, address, words.data());
  if (status != 0) ShowDriverMessage(status);
  ProcessSystemEvents();
  return 0;
}

int CallbackReadDDS(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const uint16_t address = static_cast<uint16_t>(CellInt(panel, 1));
  std::array<uint16_t, 4> words{};
  const int status = vexnor_readDateDDS(DriverSession, address, words.data());
  if (status != 0) ShowDriverMessage(status);
  // On an error the byte cells keep what they showed. After a warning the bytes are still written
  // back.
  if (status < 0) return 0;
  const std::array<uint8_t, 8> bytes = DdsBytesFromWords(words);
  // The four words that were read are split into eight bytes and written to columns 2 to 9.
  for (int i = 0; i < 8; ++i) SetTableCellVal(panel, pnDDS_DateDDS, Point{i + 2, 1}, static_cast<double>(bytes[i]));
  return 0;
}

}  // namespace krtz
