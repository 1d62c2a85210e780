// The tabs of the channel panels and their records: adding, removing and activating tabs,
// choosing a signal type, choosing a waveform file and starting the editor on it.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "callbacks.h"
#include "channel_state.h"
#include "front_state.h"
#include "sys/process.h"
#include "sys/sysfolders.h"
#include "type_fields.h"
#include "uikit/easytab.h"
#include "uikit/uikit.h"

namespace krtz {

// The aggregate fills channel through sheetId in declaration order; sheets, fresh and the counters
// keep their member defaults, so no slot has a tab and the add button names S1 until
// RefreshAddButton reads the table.
ChannelTabs TabsAFG{Channel::AFG, &panelCH_AFG, SignalTableAFG, kAfgRecords, &TabCountAFG, TypePanelsAFG,
                    kAfgTypePanels, &kAfgCtrls, GrafSigAFG};
ChannelTabs TabsAWG{Channel::AWG, &panelCH_AWG, SignalTableAWG, kAwgRecords, &TabCountAWG, TypePanelsAWG,
                    kAwgTypePanels, &kAwgCtrls, GrafSigAWG};
// Holds the folder of the last file choice, the chosen file, or a single space after a file tab is
// removed; Blank treats that space as no file, so the editor then starts without an argument.
std::string AwgFilePath;

namespace {

// Environment variable naming another editor program (tests start a stand-in).
constexpr const char *kEditorEnv = "KRTZ_EDITOR";
// Used by EditorProgram only when KRTZ_EDITOR is unset or empty, appended to LibraryFolder.
constexpr const char *kEditorName = "krtz_edit";

int Panel(const ChannelTabs &t) { return *t.panel; }
int Canvas(const ChannelTabs &t) { return t.ids->Canvas; }

// Gives slot 3 the label " S3 "; 16 bytes hold any int, so the label is never cut.
void LabelSheet(ChannelTabs &t, int slot) {
  char label[16];
  std::snprintf(label, sizeof label, " S%d ", slot);
  EasyTab_SetTabAttribute(Panel(t), Canvas(t), t.sheets[slot], ATTR_EASY_TAB_LABEL_TEXT, label);
}

// The free slot is read from the table each time, so this must follow every change of which
// records are used; slot 4 gives the button "+ S4".
void RefreshAddButton(ChannelTabs &t) {
  t.nextFreeSlot = LowestFreeSlot(t.table, t.count);
  char label[16];
  std::snprintf(label, sizeof label, "+ S%d", t.nextFreeSlot);
  SetCtrlAttribute(Panel(t), t.ids->AddGraf, ATTR_LABEL_TEXT, label);
}

// Runs the channel's activation unconditionally; callers that should skip an already active
// channel compare ActiveChannelPanel first, as ActivateTab does before it sets the current slot.
void ActivateChannel(const ChannelTabs &t) {
  if (t.channel == Channel::AFG)
    ActivateChanAFG();
  else
    ActivateChanAWG();
}

// The sheet's graph panel goes with the sheet.
void ForgetGraphIn(ChannelTabs &t) {
  // Clears CurrentGraphPanel only when it is this channel's graph, so the other channel's current
  // graph survives; the panel itself is not discarded here.
  if (CurrentGraphPanel == t.graphPanel) CurrentGraphPanel = 0;
  t.graphPanel = 0;
}

// Loads one sheet into the channel's tab canvas; on a failed load or a non-positive handle
// sheets[slot] is left as it was and -1 is returned.
int LoadSheet(ChannelTabs &t, int slot) {
  int sheet = 0;
  if (EasyTab_LoadPanels(Panel(t), Canvas(t), 1, kResourceName, nullptr, t.sheetId, &sheet, 0) < 0 || sheet <= 0)
    return -1;
  t.sheets[slot] = sheet;
  LabelSheet(t, slot);
  return sheet;
}

// Adds the tab of NextFreeSlot. From the button the tabs are then loaded again in slot order.
int AddTab(ChannelTabs &t, bool fromButton) {
  // A full channel, a slot outside 1 .. count-1 or a slot that already has a sheet adds nothing
  // and returns 0; slot 0 is loaded only by RebuildTabs.
  if (*t.tabCount >= t.count) return 0;
  const int slot = t.nextFreeSlot;
  if (slot < 1 || slot >= t.count || t.sheets[slot] != 0) return 0;
  if (LoadSheet(t, slot) < 0) return -1;
  t.table[slot].slot = slot;
  ++*t.tabCount;
  RefreshAddButton(t);
  // With the AFG's 14 records the button hides once S0 and 13 further tabs are shown.
  SetCtrlAttribute(Panel(t), t.ids->AddGraf, ATTR_VISIBLE, *t.tabCount < t.count);
  if (*t.tabCount > 1) SetCtrlAttribute(Panel(t), t.ids->SubGraf, ATTR_VISIBLE, 1);
  if (fromButton) {
    const std::vector<int> used = UsedSlots(t.table, t.count);
    for (int s : used) {
      if (t.sheets[s] == 0) continue;
      EasyTab_RemovePanel(Panel(t), Canvas(t), t.sheets[s]);
      t.sheets[s] = 0;
    }
    ForgetGraphIn(t);
    for (int s : used)
      if (LoadSheet(t, s) < 0) return -1;
  }
  // Setting the active sheet from code fires no tab event, so ActivateSheet also runs ActivateTab
  // on the new tab.
  return ActivateSheet(t, t.sheets[slot]);
}

// Only the tab of the current slot is removed, and only while it is also the visible sheet; S0 and
// a channel's last tab stay.
int RemoveTab(ChannelTabs &t) {
  if (*t.tabCount <= 1) return 0;
  int active = 0;
  EasyTab_GetAttribute(Panel(t), Canvas(t), ATTR_EASY_TAB_ACTIVE_PANEL, &active);
  const int slot = t.currentSlot;
  if (slot <= 0 || slot >= t.count || active != t.sheets[slot]) return 0;
  SignalRecord &record = t.table[slot];
  // Resetting to one space rather than empty also means SelectFileSignalAWG no longer adds
  // "/FileAWG" to its starting folder.
  if (t.channel == Channel::AWG && record.type >= 100 && record.type <= 109) {
    AwgFilePath.assign(1, ' ');
    FileMarkersAWG = 0;
  }
  const int removed = t.sheets[slot];
  t.sheets[slot] = 0;
  FreeRecord(record);
  t.fresh[slot] = false;
  // Looks downward for the nearest lower tab, falling back to S0: removing S5 with S2 and S4 shown
  // activates S4; with none shown lower stays 0.
  int lower = 0;
  for (int s = slot - 1; s >= 1 && lower == 0; --s)
    if (t.sheets[s] != 0) lower = s;
  ActivateSheet(t, t.sheets[lower]);
  // The graph panel was discarded by the activation above or lies in the removed sheet.
  EasyTab_RemovePanel(Panel(t), Canvas(t), removed);
  --*t.tabCount;
  if (*t.tabCount <= 1) SetCtrlAttribute(Panel(t), t.ids->SubGraf, ATTR_VISIBLE, 0);
  if (*t.tabCount < t.count) SetCtrlAttribute(Panel(t), t.ids->AddGraf, ATTR_VISIBLE, 1);
  RefreshAddButton(t);
  return 0;
}

// Scans slots 1 .. count-1 only, so S0's sheet is never matched; -1 when the sheet belongs to no
// slot.
int SlotOfSheet(const ChannelTabs &t, int sheet) {
  for (int s = 1; s < t.count; ++s)
    if (t.sheets[s] == sheet) return s;
  return -1;
}

// Hides the type panel and writes message 7 into the current sheet's text field.
void ShowNoSignal(ChannelTabs &t) {
  if (CurrentTypePanel > 0) HidePanel(CurrentTypePanel);
  if (t.sheets[t.currentSlot] > 0) SetCtrlVal(t.sheets[t.currentSlot], GrafSig_TEXT_PANEL, Msg(7));
}

// Activation of a tab, after the operator picked it or code made it the active sheet.
int ActivateTab(ChannelTabs &t, int sheet) {
  const bool awg = t.channel == Channel::AWG;
  if (ActiveChannelPanel != Panel(t)) ActivateChannel(t);
  // Any tab switch on the AWG makes the samples be computed again.
  if (awg) SamplesStateAWG = 0;
  // S0 gets no graph panel; the type ring shows record 0's type and the type and file panels are
  // hidden.
  if (sheet == t.sheets[0]) {
    t.currentSlot = 0;
    SetCtrlVal(Panel(t), t.ids->TypeRing, t.table[0].type);
    if (CurrentTypePanel > 0) HidePanel(CurrentTypePanel);
    if (awg && panelAWG_File > 0) HidePanel(panelAWG_File);
  } else {
    // One graph panel per channel: the previous tab's is discarded before one is loaded into the
    // chosen sheet.
    if (t.graphPanel > 0) DiscardPanel(t.graphPanel);
    ForgetGraphIn(t);
    const int slot = SlotOfSheet(t, sheet);
    // An unknown sheet returns 0 with the old graph already gone and graphPanel 0.
    if (slot < 0) return 0;
    t.currentSlot = slot;
    // The caption names the tab in the words the panel was loaded with ("Sвнеш*S1", or the
    // language file's "Sext*S1"), not in Russian on an English panel.
    char loaded[64] = "";
    GetCtrlAttribute(Panel(t), t.ids->SynhrExt, ATTR_LABEL_TEXT, loaded, sizeof loaded);
    std::string prefix(loaded);
    // A loaded label "Sext*S3" gives the prefix "Sext" and the new label "Sext*S5"; without "*S"
    // the Russian prefix is used.
    const std::size_t mark = prefix.rfind("*S");
    prefix = mark == std::string::npos ? std::string("Sвнеш") : prefix.substr(0, mark);
    char label[96];
    std::snprintf(label, sizeof label, "%s*S%d", prefix.c_str(), slot);
    SetCtrlAttribute(Panel(t), t.ids->SynhrExt, ATTR_LABEL_TEXT, label);
    // A failed load returns -1 with graphPanel and CurrentGraphPanel already cleared.
    const int graph = LoadPanel(sheet, kResourceName, GRAF);
    if (graph < 0) return -1;
    SetPanelPos(graph, 0, 0);
    DisplayPanel(graph);
    t.graphPanel = graph;
    CurrentGraphPanel = graph;
    SignalRecord &record = t.table[slot];
    CurrentType = record.type;
    // Activated again now that CurrentType holds the record's type.
    ActivateChannel(t);
    if (record.type == kTypeNone) {
      ShowNoSignal(t);
      SetCtrlVal(Panel(t), t.ids->TypeRing, kTypeNone);
      // The file ring shows "none" too, so the type choice below keeps the record as it is.
      if (awg) SetCtrlVal(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, 2);
    } else if (awg && record.type >= 100) {
      // The group ring goes to files and the file ring to type - 100, so type 101 selects item 1.
      SetCtrlVal(panelCH_AWG, CH_AWG_TypeSignalAWG, 1);
      SetCtrlVal(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, record.type - 100);
      // The record's path need not end in a zero, so strnlen bounds it by the field's size.
      SetCtrlVal(panelAWG_File, AWG_File_NameFile, std::string(record.path, strnlen(record.path, sizeof record.path)).c_str());
    } else {
      if (awg) {
        HidePanel(panelAWG_File);
        SetCtrlVal(panelCH_AWG, CH_AWG_TypeSignalAWG, 0);
        SetCtrlVal(panelCH_AWG, CH_AWG_KOEFFpr, record.auxMode);
      }
      SetCtrlVal(Panel(t), t.ids->TypeRing, record.type);
      // The offset is shown scaled by 1000: 0.25 shows as 250.
      SetCtrlVal(Panel(t), t.ids->OffsetSignInt, 1000 * record.offset);
      RunTypeHandler(record.type);
      // The AWG is not replotted here; its replot comes through the type-group callback below.
      if (!awg) ReplotSignal();
    }
    // Fired as if the operator changed the group ring: it shows the matching type ring and passes
    // that ring's value through ChooseType.
    if (awg) SetTypeSignalAWG(panelCH_AWG, CH_AWG_TypeSignalAWG, EVENT_VAL_CHANGED, nullptr, 0, 0);
  }
  if (!awg) SetAmSourceCtrls();
  ProcessSystemEvents();
  return 0;
}

// A file path longer than the record of the current AWG slot keeps: told, and not stored (it
// would come back cut from the table file and name another file). True when it fits.
bool AwgPathFits(const std::string &path) {
  // The capacity depends on the slot; the message buffer of 512 bytes cuts a very long path in the
  // text only.
  const std::size_t capacity = PathCapacity(Channel::AWG, TabsAWG.currentSlot);
  if (path.size() <= capacity) return true;
  char text[512];
  std::snprintf(text, sizeof text,
                Text2("Путь к файлу длиннее %zu символов и не сохранится в таблице канала:\n%s",
                      "The file path is longer than %zu characters and cannot be kept in the channel "
                      "table:\n%s"),
                capacity, path.c_str());
  PanelMessage(text);
  return false;
}

// Choosing a type in one of the type rings of a channel; `noneValue` is the ring's value for
// "none" (the file ring counts its items).
int ChooseType(ChannelTabs &t, int ring, int type, int noneValue = kTypeNone) {
  const bool awg = t.channel == Channel::AWG;
  if (awg) SamplesStateAWG = 0;
  // S0 holds no signal: the ring is put back to its "none" value and nothing else changes.
  if (t.currentSlot == 0) {
    SetCtrlVal(Panel(t), ring, noneValue);
    return 0;
  }
  SignalRecord &record = t.table[t.currentSlot];
  // Only a record whose type ChooseRecordType changed is marked fresh and has its file name and
  // cleared offset taken over.
  if (ChooseRecordType(record, type)) {
    CurrentType = type;
    t.fresh[t.currentSlot] = true;
    if (awg && type >= 100) {
      std::string name;
      GetCtrlVal(panelAWG_File, AWG_File_NameFile, &name);
      if (name.size() <= PathCapacity(Channel::AWG, t.currentSlot)) {
        std::memcpy(record.path, name.data(), name.size());
      } else if (type != kTypeNone) {
        // Too long for the record: told, and the name field shows the record's empty path.
        AwgPathFits(name);
        SetCtrlVal(panelAWG_File, AWG_File_NameFile, "");
      }
    }
    // The cleared offset shows too.
    SetCtrlVal(Panel(t), t.ids->OffsetSignInt, 1000 * record.offset);
  }
  ActivateChannel(t);
  if (type == kTypeNone) {
    if (awg && panelAWG_File > 0) HidePanel(panelAWG_File);
    ShowNoSignal(t);
    SetCtrlVal(Panel(t), t.ids->TypeRing, kTypeNone);
  } else {
    record.slot = t.currentSlot;
    if (awg && type < 100) {
      if (panelAWG_File > 0) HidePanel(panelAWG_File);  // the file panel of a file type chosen before
      // Reproduction mode is enabled again for every generated type; type 0 then gets the sine
      // limits, and type 20 dims the mode and forces it to 0.
      SetCtrlAttribute(panelCH_AWG, CH_AWG_ModeReproductAWG, ATTR_DIMMED, 0);
      GetCtrlVal(panelCH_AWG, CH_AWG_KOEFFpr, &record.auxMode);
      if (type == 0) {
        SetAwgSineLimits();
      } else if (type == 20) {
        SetCtrlAttribute(panelCH_AWG, CH_AWG_ModeReproductAWG, ATTR_DIMMED, 1);
        SetCtrlVal(panelCH_AWG, CH_AWG_ModeReproductAWG, 0);
      }
    }
    RunTypeHandler(type);
    ReplotSignal();
  }
  // After any choice, including S0's and "none", the AFG's AM source controls follow the current
  // record.
  if (!awg) SetAmSourceCtrls();
  return 0;
}

// An unreadable ring reads as kTypeNone.
int RingValue(int panel, int control) {
  int value = kTypeNone;
  GetCtrlVal(panel, control, &value);
  return value;
}

// True for an empty text or one of spaces and tabs only, such as the single space RemoveTab
// stores.
bool Blank(const std::string &text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::string LibraryFolder() {
  Dl_info info{};
  // dladdr on this function names the shared object that holds this code; its folder is the text
  // before the last slash, else the current folder.
  if (dladdr(reinterpret_cast<void *>(&LibraryFolder), &info) != 0 && info.dli_fname != nullptr) {
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash != std::string::npos) return library.substr(0, slash);
  }
  return sys::CurrentFolder();
}

std::string EditorProgram() {
  const char *named = std::getenv(kEditorEnv);
  if (named != nullptr && *named != '\0') {
    // The editor starts in its own folder: a relative name is taken from the current one.
    const std::string program = named;
    // An absolute name is kept; a relative one with a slash, such as "bin/ed", becomes "<current
    // folder>/bin/ed"; a bare name is passed on unchanged.
    if (program[0] != '/' && program.find('/') != std::string::npos) return sys::CurrentFolder() + "/" + program;
    return program;
  }
  return LibraryFolder() + "/" + kEditorName;
}

void SetAwgSineLimits() {
  const int sine = TypePanelsAWG[0];
  // Does nothing until the AWG's sine panel is loaded; precision, limits and step all match the 3
  // decimals.
  if (sine <= 0) return;
  SetCtrlAttribute(sine, AFG_SIN_F_Date, ATTR_PRECISION, 3);
  SetCtrlAttribute(sine, AFG_SIN_F_Date, ATTR_MAX_VALUE, 600.0);
  SetCtrlAttribute(sine, AFG_SIN_F_Date, ATTR_MIN_VALUE, 0.001);
  SetCtrlAttribute(sine, AFG_SIN_F_Date, ATTR_INCR_VALUE, 0.001);
  // The AWG's sine shares the AFG's panel layout, but not its amplitude range.
  SetCtrlAttribute(sine, AFG_SIN_A_Date, ATTR_MAX_VALUE, kAwgSwingMillivolts);
}

const char *Text2(const char *russian, const char *english) { return InLanguage(LanguageFlag, russian, english); }

int StartEditorProgram(const std::vector<std::string> &arguments) {
  const std::string program = EditorProgram();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::size_t slash = program.rfind('/');
  // The working folder is the program's folder, empty for a bare name.
  const std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash);
  std::string message;
  int error = 0;
  const int handle = sys::StartProcess(argv, folder, &message, &error);
  // A failed start is written to stderr and shown to the operator in the panel's language; the -1
  // handle is still returned.
  if (handle < 0) {
    std::fprintf(stderr, "KRTZ: %s\n", message.c_str());
    const PanelText what{"Редактор сигналов не запущен", "The signal editor did not start"};
    PanelMessage(ProgramNotStartedText(what, program, error).Text(LanguageFlag).c_str());
  }
  return handle;
}

int ActivateSheet(ChannelTabs &t, int sheet) {
  // A non-positive sheet, such as a slot without a tab, is ignored and gives 0.
  if (sheet <= 0) return 0;
  EasyTab_SetAttribute(Panel(t), Canvas(t), ATTR_EASY_TAB_ACTIVE_PANEL, sheet);
  return ActivateTab(t, sheet);
}

namespace {

// The limits of a control as its panel holds them: a ring's are its item values.
ControlLimits LimitsOnPanel(int panel, int control) {
  ControlLimits l;
  int items = 0;
  // For a ring whose items are 0, 2 and 5 the limits are 0 .. 5 with whole values only.
  if (GetNumListItems(panel, control, &items) >= 0 && items > 0) {
    l.whole = true;
    for (int i = 0; i < items; ++i) {
      double v = 0;
      GetValueFromIndex(panel, control, i, &v);
      l.min = i == 0 ? v : std::min(l.min, v);
      l.max = i == 0 ? v : std::max(l.max, v);
    }
    return l;
  }
  // A control that cannot be read admits nothing.
  if (GetCtrlAttribute(panel, control, ATTR_MIN_VALUE, &l.min) < 0 ||
      GetCtrlAttribute(panel, control, ATTR_MAX_VALUE, &l.max) < 0)
    return ControlLimits{1, 0, false};
  return l;
}

// Whether a record read from the table file holds only values its panels admit, once its unset
// fields have taken the panel's values.
bool RecordFitsPanels(const ChannelTabs &t, SignalRecord &r) {
  // A type outside the channel's type panels gets panel 0, and its unset fields are not filled
  // from any panel.
  const int typePanel = r.type >= 0 && r.type < t.typePanelCount ? t.typePanels[r.type] : 0;
  const LimitsOf limits = [&](LimitPanel where, int control) {
    return LimitsOnPanel(where == LimitPanel::Channel ? *t.panel : typePanel, control);
  };
  if (r.type != kTypeNone && typePanel > 0)
    FillUnsetFields(r, limits, [typePanel](int control) { return CtrlNumber(typePanel, control); });
  return RecordWithinLimits(r, t.channel, limits);
}

}  // namespace

// Indices from RepairLoadedTable are joined by every record that then fails its panels' limits,
// which is cleared.
void RepairTable(ChannelTabs &t, std::size_t bytesRead) {
  std::vector<int> repaired = RepairLoadedTable(t.channel, t.table, bytesRead);
  // A record with a value outside its control's limits would be shown as the control's limit
  // and sent as it is: it reads as no signal, like a damaged one.
  for (int i = 0; i < t.count; ++i) {
    if (RecordFitsPanels(t, t.table[i])) continue;
    ClearRecord(t.table[i]);
    repaired.push_back(i);
  }
  // Sorted so the report lists slots in order, e.g. " S2 S5"; nothing is reported when no record
  // was repaired.
  std::sort(repaired.begin(), repaired.end());
  if (repaired.empty()) return;
  std::string list;
  for (int i : repaired) list += " S" + std::to_string(i);
  const PanelText text = DamagedRecordsText(t.channel == Channel::AFG ? kAfgTableFile : kAwgTableFile, list);
  std::fprintf(stderr, "KRTZ: %s\n", text.en.c_str());
  ReportSettingsProblem(text);
}

// Every slot and the graph are forgotten first, and tabCount stays 0 until S0 has loaded, which
// keeps the tab callbacks inactive meanwhile.
void RebuildTabs(ChannelTabs &t) {
  for (int &s : t.sheets) s = 0;
  for (bool &f : t.fresh) f = false;
  t.currentSlot = 0;
  ForgetGraphIn(t);
  *t.tabCount = 0;
  if (LoadSheet(t, 0) < 0) return;
  *t.tabCount = 1;
  // Used slots come in ascending order, so each is added without reloading the others; a used slot
  // 0 fails AddTab's range check, and each add activates its tab, leaving the last one active.
  for (int slot : UsedSlots(t.table, t.count)) {
    t.nextFreeSlot = slot;
    if (AddTab(t, false) < 0) break;
  }
  RefreshAddButton(t);
}

// The tab counts are left alone; RebuildTabs sets them when the panels are loaded again.
void ForgetChannelTabs() {
  for (ChannelTabs *t : {&TabsAFG, &TabsAWG}) {
    for (int &s : t->sheets) s = 0;
    for (bool &f : t->fresh) f = false;
    t->graphPanel = 0;
    t->currentSlot = 0;
    t->nextFreeSlot = 1;
    t->lastShownType = 0;
  }
  CurrentGraphPanel = 0;
  CurrentRecord = nullptr;
}

int addGrafSigAFG(int, int, int event, void *, int, int) {
  return event == EVENT_COMMIT ? AddTab(TabsAFG, true) : 0;
}
int addGrafSigAWG(int, int, int event, void *, int, int) {
  return event == EVENT_COMMIT ? AddTab(TabsAWG, true) : 0;
}
int subGrafSigAFG(int, int, int event, void *, int, int) { return event == EVENT_COMMIT ? RemoveTab(TabsAFG) : 0; }
int subGrafSigAWG(int, int, int event, void *, int, int) { return event == EVENT_COMMIT ? RemoveTab(TabsAWG) : 0; }

// Runs only when the event's first datum is this sheet itself, and never while the channel counts
// no tabs.
int activGrafSigAFG(int panel, int event, void *, int eventData1, int) {
  if (event != EVENT_TAB_CHANGED || eventData1 != panel || TabCountAFG == 0) return 0;
  return ActivateTab(TabsAFG, panel);
}
int activGrafSigAWG(int panel, int event, void *, int eventData1, int) {
  if (event != EVENT_TAB_CHANGED || eventData1 != panel || TabCountAWG == 0) return 0;
  return ActivateTab(TabsAWG, panel);
}

int SetTypeSignalAFG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  return ChooseType(TabsAFG, control, RingValue(panel, control));
}
int SetTypeSignalAWG_AFG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  return ChooseType(TabsAWG, control, RingValue(panel, control));
}
int SetTypeSignalAWG_AWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  // Items 0 and 1 choose the two file types; item 2 and any other value choose none, and 2 is this
  // ring's "none" value.
  static constexpr int kFileTypes[] = {kTypeWfe, kTypeWfm, kTypeNone};
  const int item = RingValue(panel, control);
  return ChooseType(TabsAWG, control, item >= 0 && item <= 2 ? kFileTypes[item] : kTypeNone, 2);
}
int SetTypeSignalAWG(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_VAL_CHANGED) return 0;
  // Ring value 1 means files: the matching type ring is shown and its handler runs with its
  // current value.
  const int files = RingValue(panel, control) == 1;
  SetCtrlAttribute(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, ATTR_VISIBLE, !files);
  SetCtrlAttribute(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, ATTR_VISIBLE, files);
  if (files) return SetTypeSignalAWG_AWG(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AWG, EVENT_VAL_CHANGED, nullptr, 0, 0);
  return SetTypeSignalAWG_AFG(panelCH_AWG, CH_AWG_TYPE_SignalAWG_AFG, EVENT_VAL_CHANGED, nullptr, 0, 0);
}

int SelectFileSignalAWG(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  if (ActiveChannelPanel != panelCH_AWG) ActivateChanAWG();
  // The very first choice starts in "<current folder>/FileAWG"; later ones start in the current
  // folder.
  const bool wasEmpty = AwgFilePath.empty();
  std::string folder = sys::CurrentFolder();
  if (wasEmpty) folder += "/FileAWG";
  sys::SetCurrentFolder(folder);
  AwgFilePath = folder;
  const char *pattern = CurrentType == kTypeWfe ? "*.wfe" : "*.wfm";
  char chosen[4096] = "";
  const int result = FileSelectPopup("", pattern, pattern, Msg(4), VAL_LOAD_BUTTON, chosen, sizeof chosen);
  // A cancelled popup leaves the folder with a trailing slash as the path.
  if (result <= 0) {
    AwgFilePath += "/";
  } else {
    AwgFilePath = chosen;
    SignalRecord &record = TabsAWG.table[TabsAWG.currentSlot];
    // A file without a waveform extension is told and not stored.
    if (!HasWaveformExtension(AwgFilePath)) {
      char text[512];
      std::snprintf(text, sizeof text, "%s\n%s - wfe и wfm", Msg(5), Msg(6));
      MessagePopup("", text);
    } else if (AwgPathFits(AwgFilePath)) {
      SetCtrlVal(panelAWG_File, AWG_File_NameFile, AwgFilePath.c_str());
      // The field is zeroed before the copy so a shorter path leaves no tail of the previous one.
      std::memset(record.path, 0, sizeof record.path);
      std::memcpy(record.path, AwgFilePath.data(), AwgFilePath.size());
      ReplotSignal();
    }
  }
  // The working folder is restored after every choice, cancelled or not.
  sys::SetCurrentFolder(WorkingFolder);
  return 0;
}

int DisplayFileSignalAWG(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // A running editor is ended only when the operator answers "Да"; any other answer leaves it
  // running and starts nothing.
  if (EditorProcess != kNoEditor) {
    if (!sys::ProcessHasTerminated(EditorProcess)) {
      // Enter answers "Да", Escape "Нет".
      const int answer =
          GenericMessagePopup("Сообщение оператору КРТЗ", "Завершить работу редактора с заданным ему файлом?", "Да",
                              "Нет", "", VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2);
      if (answer != VAL_GENERIC_POPUP_BTN1) return 0;
      sys::TerminateProcess(EditorProcess);
    }
    sys::RetireProcessHandle(EditorProcess);
    EditorProcess = kNoEditor;
  }
  std::vector<std::string> arguments;
  // A blank path starts the editor without a file argument.
  if (!Blank(AwgFilePath)) arguments.push_back(AwgFilePath);
  const int handle = StartEditorProgram(arguments);
  if (handle >= 0) EditorProcess = handle;
  return 0;
}

}  // namespace krtz
