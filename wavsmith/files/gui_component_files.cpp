// The composer toolbar's "Save file" and "Open file": component sets (".cmn") written from and
// read into the editor's state record. The reader checks the whole file first (files/
// component_set.h), so a damaged file shows one message and changes nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "state/composer_state.h"
#include "composer/gui_list.h"
#include "composer/komponent_list.h"
#include "composer/undo_history.h"
#include "composer/zone_samples.h"
#include "files/component_set.h"
#include "files/gui_files.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "state/view_math.h"
#include "ui/wavsmith_uir.h"
#include "uikit/uikit.h"

namespace wavsmith {
namespace {

constexpr const char *kSpec = "*.cmn";

const char *Pick(const char *english, const char *russian) { return LangFlag ? english : russian; }

void Message(const char *english, const char *russian) {
  MessagePopup(Pick("Signal editor", "Редактор сигналов"), Pick(english, russian));
}

void ShowResult(const formats::FileResult &r) { MessagePopup(r.Title(LangFlag).c_str(), r.Text(LangFlag).c_str()); }

// A set command started while a signal-file command waits is refused with a message.
bool RefuseWhileBusy() {
  if (!FileCommandActive()) return false;
  Message("A file operation is in progress. Finish it first (choose the channel and press OK).",
          "Выполняется операция с файлом. Сначала завершите её (выберите канал и нажмите OK).");
  return true;
}

void SetSegmentTitle() {
  std::string title = Pick("Forming segments  -  ", "Формирование сегментов  -  ");
  title += FilePath;
  SetPanelAttribute(panelPR, ATTR_TITLE, title.c_str());
}

// Shows the wait panel for the length of a command.
class WaitPanel {
 public:
  explicit WaitPanel(const char *text) {
    SetCtrlVal(panelPM, PM_TEXTMSG, text);
    DisplayPanel(panelPM);
    ProcessDrawEvents();
  }
  ~WaitPanel() { HidePanel(panelPM); }
  WaitPanel(const WaitPanel &) = delete;
  WaitPanel &operator=(const WaitPanel &) = delete;
};

// The signal's length, rate, colour and view follow the header just read: the storage grows
// to its point count before anything draws, and what the main window shows is what a later
// save of the signal writes.
void FollowSignalHeader() {
  const uint32_t n = DateSignal.N;
  SetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, formats::SnapSamplePeriod(DateSignal.dt).ringIndex);
  ApplySamplingRateOfRing();
  ApplyLength(n, n * DateSignal.dt);
  EnsureMarkerCapacity(n);
  ShowSignalLengthFields(view::LengthFromPoints(n, DateSignal.dt, false).durationPrecision);
  ShowPlotColour(DateSignal.plotColour);
  SetHScrollPos(0);
  SetHorizScrollMax(ScrollHMax);
  SetHorizScrollValue(0);
  const SegmentState &seg = DateSignal.segment;
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, std::max(DateSignal.T, seg.segmentDuration));
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, static_cast<double>(std::max<int64_t>(n, seg.Nseg)));
  PostDeferredCall(RedrawFromScroll, WholeSignalTag());
}

// A set is saved under a name ending in ".cmn", so the open dialog, which shows "*.cmn", lists
// it: a chosen name without the extension gets it. Returns false when the longer name does not
// fit the path buffer.
bool WithSetExtension(char *path, std::size_t size) {
  const std::size_t len = std::strlen(path);
  if (len >= 4 && strcasecmp(path + len - 4, ".cmn") == 0) return true;
  if (len + 4 >= size) return false;
  std::memcpy(path + len, ".cmn", 5);
  return true;
}

// Asks for the path of a save; returns the dialog's verdict: 1 go on, 0 cancelled, -1 failed.
int AskSavePath() {
  char chosen[kFilePathSize] = {};
  for (;;) {
    int r = FileSelectPopup(FileDir, kSpec, kSpec, Pick("Write to file", "Записать в файл"), VAL_SAVE_BUTTON, chosen,
                            sizeof chosen);
    if (r < 0) {
      Message("Error selecting file", "Ошибка при выборе файла!");
      return -1;
    }
    if (r == VAL_NO_FILE_SELECTED) return 0;
    const std::size_t typed = std::strlen(chosen);
    if (!WithSetExtension(chosen, sizeof chosen)) {
      const std::string en = std::string("Error selecting file\n") + chosen + ": the name with \".cmn\" is too long.";
      const std::string ru = std::string("Ошибка при выборе файла!\n") + chosen + ": имя с \".cmn\" слишком длинное.";
      Message(en.c_str(), ru.c_str());
      return -1;
    }
    if (std::strlen(chosen) != typed) {
      // The name the set is written under decides whether a file is overwritten.
      struct stat st {};
      r = ::lstat(chosen, &st) == 0 ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
    }
    SetFilePath(chosen);
    if (r != VAL_EXISTING_FILE_SELECTED) return 1;
    // The first button has the focus, Enter answers "No" (choose again), Escape answers nothing.
    const int answer = GenericMessagePopup(
        Pick("Signal editor", "Редактор сигналов"),
        Pick("A file with this name already exists. Save into this file?",
             "Файл с таким именем уже существует. Сохранить компоненты в файле?"),
        Pick("Yes", "Да"), Pick("No", "Нет"), nullptr, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2,
        VAL_GENERIC_POPUP_NO_CTRL);
    if (answer == VAL_GENERIC_POPUP_BTN1) return 1;
  }
}

// The zone samples a set carries are kept with the editor's own, under keys of their own: the
// records of every state are given the new keys.
void AdoptZoneSamples(DateSignalRecord &rec, std::vector<files::ZoneBlock> &zones) {
  std::vector<std::pair<uint32_t, uint32_t>> keys;  // the file's key, the key it is kept under
  for (files::ZoneBlock &z : zones) keys.emplace_back(z.key, ZoneRows.Add(std::move(z.samples)));
  auto remap = [&](SegmentState &seg) {
    for (int k = 0; k < std::clamp(seg.componentCount, 0, MAX_KOMPON); ++k) {
      KomponentRec &r = seg.records[k];
      if (!IsZoneKomponent(r)) continue;
      for (const auto &[from, to] : keys)
        if (ZoneKey(r) == from) {
          r.reserved = static_cast<int32_t>(to);
          break;
        }
    }
  };
  remap(rec.segment);
  for (SegmentState &h : rec.history) remap(h);
}

}  // namespace

int WriteComponFile() {
  if (RefuseWhileBusy()) return 0;
  const int asked = AskSavePath();
  if (asked <= 0) return asked;
  formats::FileResult result;
  {
    WaitPanel wait(Pick("Wait, loading data into the file!", "Ждите, идёт загрузка данных в файл!"));
    result = files::WriteComponentSetFile(FilePath, DateSignal, &ZoneRows);
  }
  if (!result) {
    ShowResult(result);
    return -1;
  }
  SetSegmentTitle();
  return 1;
}

int MenjuWriteCompon(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) WriteComponFile();
  return 0;
}

int MenjuReadCompon(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT || RefuseWhileBusy()) return 0;
  char chosen[kFilePathSize] = {};
  const int r = FileSelectPopup(FileDir, kSpec, kSpec, Pick("Read from file", "Читать из файла"), VAL_LOAD_BUTTON,
                                chosen, sizeof chosen);
  if (r < 0) {
    Message("Error selecting file", "Ошибка при выборе файла!");
    return 0;
  }
  if (r == VAL_NO_FILE_SELECTED) return 0;
  SetFilePath(chosen);
  WaitPanel wait(Pick("Wait, file loading is in progress!", "Ждите, идёт загрузка данных из файла!"));
  auto loaded = std::make_unique<DateSignalRecord>();
  std::vector<files::ZoneBlock> zones;
  if (formats::FileResult result = files::ReadComponentSetFile(FilePath, *loaded, &zones); !result) {
    ShowResult(result);
    return 0;
  }
  AdoptZoneSamples(*loaded, zones);
  // The file is good: it replaces the list, the state record and the undo copies.
  ClearKompon();
  AdoptStateRecord(*loaded);
  FollowSignalHeader();
  ShowSegmentState();
  RebuildKomponents(RebuildKind::Read);
  SetSegmentTitle();
  // The history goes on after the file's own states, so a step back reaches the states the file
  // carries and never an empty copy.
  HistoryAfterSetRead();
  SaveUndoState();
  return 0;
}

}  // namespace wavsmith
