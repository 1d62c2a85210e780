// Saving and loading the edited signal from the main window: the file dialog, the overwrite
// question, the wait panel, the channel question of a multi-channel ".wfm", and bringing the
// editor's parameters, limits and views in line with a loaded signal. The codecs are in
// formats/signal_files.h: they read into temporaries, so a bad file changes nothing here.
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "state/limits.h"
#include "files/gui_files.h"
#include "formats/signal_files.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"
#include "state/view_math.h"
#include "sys/memory_pages.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace wavsmith {

int32_t PKClosed = 0;

namespace {

constexpr const char *kDefaultSpec = "*.wfe";
constexpr const char *kTypeList = "*.wfm;*.wfe;*.csv";

bool gFileCommandActive = false;

// Marks a file command as running for its whole length, the waits inside it included.
class FileCommandScope {
 public:
  FileCommandScope() { gFileCommandActive = true; }
  ~FileCommandScope() { gFileCommandActive = false; }
  FileCommandScope(const FileCommandScope &) = delete;
  FileCommandScope &operator=(const FileCommandScope &) = delete;
};

const char *Pick(int lang, const char *english, const char *russian) { return lang ? english : russian; }

void ShowResult(const formats::FileResult &r) { MessagePopup(r.Title(LangFlag).c_str(), r.Text(LangFlag).c_str()); }

// Refuses a file command started while another one runs (from inside the channel question).
bool RefuseWhileBusy() {
  if (!gFileCommandActive) return false;
  MessagePopup(Pick(LangFlag, "Signal editor", "Редактор сигналов"),
               Pick(LangFlag, "A file operation is in progress. Finish it first (choose the channel and press OK).",
                    "Выполняется операция с файлом. Сначала завершите её (выберите канал и нажмите OK)."));
  return true;
}

void SetMainTitle() {
  std::string title = Pick(LangFlag, "Signal editor  -  ", "Редактор сигналов  -  ");
  title += FilePath;
  SetPanelAttribute(panelMP, ATTR_TITLE, title.c_str());
}

void ShowWaitPanel(const char *text) {
  SetCtrlVal(panelPM, PM_TEXTMSG, text);
  DisplayPanel(panelPM);
  ProcessDrawEvents();
}

// Hides the wait panel on every way out of a command.
class WaitPanel {
 public:
  explicit WaitPanel(const char *text) { ShowWaitPanel(text); }
  ~WaitPanel() { HidePanel(panelPM); }
  WaitPanel(const WaitPanel &) = delete;
  WaitPanel &operator=(const WaitPanel &) = delete;
};

bool PanelVisible(int panel) {
  int visible = 0;
  return GetPanelAttribute(panel, ATTR_VISIBLE, &visible) == 0 && visible != 0;
}

// Asks which channel of a multi-channel ".wfm" to load: shows PK with its channel field limited
// to the file's channels and waits, processing events, until its CLOSE button was pressed.
// Returns the channel, or 0 when the question ended otherwise (the panel hidden without its
// button, or the program closing): then nothing is loaded.
int AskChannel(int channels) {
  SetCtrlAttribute(panelPK, PK_KANAL, ATTR_MAX_VALUE, channels);
  PKClosed = 0;
  DisplayPanel(panelPK);
  while (PKClosed == 0) {
    ProcessSystemEvents();
    if (PKClosed != 0) break;
    if (QuitFlag != 0 || !PanelVisible(panelPK)) {
      HidePanel(panelPK);
      return 0;
    }
    Delay(0.001);
  }
  double channel = 1.0;
  GetCtrlVal(panelPK, PK_KANAL, &channel);
  return std::clamp(static_cast<int>(channel), 1, channels);
}

// The rate ring of the main toolbar set to the item the loaded period snaps to, then the rate
// and everything that follows it as a change of the rate sets them.
void ApplySamplingRate(double fileDt) {
  SetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, formats::SnapSamplePeriod(fileDt).ringIndex);
  SetCtrlVal(toolbar2, ctrlKOL_TOCH, static_cast<double>(DateSignal.N));
  ApplySamplingRateOfRing();
}

// Storage a load needs beyond what the reader took, taken before anything of the current signal
// changes: when memory is short the load fails here and the editor keeps the signal it had.
struct TrackRoom {
  // Larger storage for a track whose flags the file replaces (its old flags are not copied).
  std::vector<int16_t> fresh[2];
};

// Takes the room the loaded signal's tracks need: a flagged ".wfe" replaces both tracks' flags,
// so a track too small gets fresh storage; any other load keeps the flags the tracks hold and
// lengthens them after the load, so their storage grows now (keeping its flags).
void TakeTrackRoom(const formats::LoadedSignal &loaded, TrackRoom &room) {
  const uint32_t n = loaded.layout == formats::Layout::Csv ? DateSignal.N : loaded.count;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  const bool replaced = loaded.hasMarkersFlag && loaded.markersPresent != 0 && n > 0;
  const bool markersAfter = loaded.hasMarkersFlag ? loaded.markersPresent != 0 : MarkersPresent != 0;
  for (int t = 0; t < 2; ++t) {
    std::vector<int16_t> &flags = MasMarker[t].flags;
    if (replaced) {
      if (flags.capacity() < size) room.fresh[t].reserve(size);
    } else if (markersAfter || !flags.empty()) {
      flags.reserve(size);
    }
  }
}

// Makes marker track t hold n flags and the zero guard after them before the flags are unpacked
// into it (FillTrack): the track keeps its own storage wherever it is large enough, so a load
// touches no fresh memory for it; otherwise it takes the storage TakeTrackRoom set aside.
void SizeTrack(uint32_t n, int t, TrackRoom &room) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  std::vector<int16_t> &flags = MasMarker[t].flags;
  if (flags.capacity() < size) flags.swap(room.fresh[t]);
  if (flags.size() != size) flags.resize(size);
}

// Marker track t, sized by SizeTrack, takes the packed track's n flags, unpacked with stores that
// go past the cache; its summary is taken from the packed bits, so the flags are not read back
// either, and a summary of another length is resized on the way. Touches track t and its summary
// only, so the two tracks can be filled at the same time, each on a thread of its own.
void FillTrack(const uint8_t *packed, uint32_t n, int t) {
  std::vector<int16_t> &flags = MasMarker[t].flags;
  formats::UnpackMarkerBitsUncached(packed, 0, n, flags.data());
  MarkerFlagsUnpacked(t, packed, 0, static_cast<int>(n));
  flags[n] = 0;
  MarkerSamplesChanged(t, static_cast<int>(n), static_cast<int>(n) + 1);
}

// True when this thread may run on more than one processor, so work handed to another thread
// runs beside it rather than in turns with it.
bool SeveralProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

// Takes the two tracks of a flagged ".wfe" over: sizes both, then offers each to a thread of its
// own where there are processors for them, while the caller goes on with the samples; Join fills
// every track no thread has taken up yet on the caller's thread and waits for the others. So a
// thread that gets no processor (a busy machine) delays nothing: the caller does its track. Each
// thread writes one track and its summary and nothing else, and everything it reads stays as it
// is until Join returned; a thread that finds its track taken ends touching nothing but the
// shared record, which it holds itself.
class TrackTakeOver {
 public:
  TrackTakeOver(const formats::LoadedSignal &loaded, uint32_t n, TrackRoom &room) : work_(std::make_shared<Work>()) {
    work_->packed[0] = loaded.markerBits1.data();
    work_->packed[1] = loaded.markerBits2.data();
    work_->n = n;
    for (int t = 0; t < 2; ++t) SizeTrack(n, t, room);
    if (!SeveralProcessors()) return;
    for (int t = 0; t < 2; ++t) {
      try {
        std::thread([work = work_, t] { work->Fill(t, true); }).detach();
      } catch (const std::exception &) {
        // No thread (none could be started, or no memory for it): Join fills this track.
      }
    }
  }
  ~TrackTakeOver() { Wait(); }
  TrackTakeOver(const TrackTakeOver &) = delete;
  TrackTakeOver &operator=(const TrackTakeOver &) = delete;

  // Fills the tracks no thread has taken up and waits for the others; an exception a track's
  // filling ended with is thrown here.
  void Join() {
    for (int t = 0; t < 2; ++t) work_->Fill(t, false);
    Wait();
    for (std::exception_ptr &failure : work_->failure)
      if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
  }

 private:
  struct Work {
    const uint8_t *packed[2] = {};
    uint32_t n = 0;
    std::atomic<bool> taken[2] = {false, false};
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done[2] = {false, false};
    std::exception_ptr failure[2];

    // Fills track t unless it was taken up before; on a track's own thread a failure is kept for
    // Join, on the caller's it is thrown.
    void Fill(int t, bool ownThread) {
      if (taken[t].exchange(true)) return;
      std::exception_ptr ended;
      try {
        FillTrack(packed[t], n, t);
      } catch (...) {
        if (!ownThread) {
          Finish(t, nullptr);
          throw;
        }
        ended = std::current_exception();
      }
      Finish(t, ended);
    }
    void Finish(int t, std::exception_ptr ended) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        done[t] = true;
        failure[t] = ended;
      }
      doneChanged.notify_all();
    }
  };

  // Waits until every track taken up is filled (a track nobody took is taken here, and left as
  // SizeTrack made it: only a failed Join leaves one).
  void Wait() {
    for (int t = 0; t < 2; ++t)
      if (!work_->taken[t].exchange(true)) work_->Finish(t, nullptr);
    std::unique_lock<std::mutex> lock(work_->mutex);
    work_->doneChanged.wait(lock, [&] { return work_->done[0] && work_->done[1]; });
  }

  std::shared_ptr<Work> work_;
};

// Takes a loaded signal over: samples, point count, period and colour as the file gave them,
// the marker tracks of a flagged ".wfe". The room for the tracks was taken before (TrackRoom).
void TakeOver(formats::LoadedSignal &loaded, TrackRoom &room) {
  const uint32_t n = loaded.count;
  std::optional<TrackTakeOver> tracks;
  if (loaded.hasMarkersFlag && loaded.markersPresent != 0 && n > 0) tracks.emplace(loaded, n, room);
  if (loaded.layout == formats::Layout::Csv) {
    // The count was the editor's own; samples past it stay as they were.
    EnsureSignalCapacity(n);
    OverwriteSamples(loaded.samples.data(), loaded.samples.size());
  } else {
    // The reader left room for the zero guard element after the last sample.
    loaded.samples.push_back(0.0f);
    TakeOverSamples(std::move(loaded.samples), n);
  }
  if (loaded.hasDt) SetSamplePeriod(loaded.dt);
  if (loaded.hasPlotColour) {
    SetPlotColour(loaded.plotColour);
    ShowPlotColour(loaded.plotColour);
  }
  if (loaded.hasMarkersFlag) SetMarkersPresent(loaded.markersPresent);
  if (tracks) tracks->Join();
}

// The load empties the segment of its components: the component list must show that too, or
// its items (and their marks, which the insertion reads by item) would stand for slots that
// later components take over.
void ClearComponentListView() {
  if (panelPR <= 0) return;
  ClearTree(panelPR, PR_TREE);
  for (int slot = 0; slot < kKomponRows; ++slot)
    for (int c : {PR_C[slot], PR_DELETE_K[slot], PR_COLOR_K[slot], PR_RED_K[slot]})
      SetCtrlAttribute(panelPR, c, ATTR_VISIBLE, 0);
  SetCtrlAttribute(panelPR, PR_DELET_K_0, ATTR_VISIBLE, 0);
  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
}

// What every complete load ends with: the rate and limits, the file's length committed, the
// view at the start of the signal, the segment emptied of components, the redraw and the path
// in the main window's title.
void AfterLoad() {
  ApplySamplingRate(DateSignal.dt);
  // The point count is the file's own, whatever it is: rounding it to 16 would pad the signal
  // with zeros (or drop samples) that the next save would write. Tracks are made only for a
  // signal that has them (or had them before this load).
  CommitSignalLength(view::LengthFromPoints(DateSignal.N, DateSignal.dt, false));
  if (MarkersPresent != 0 || !MasMarker[0].flags.empty()) EnsureMarkerCapacity(DateSignal.N);
  SetSignalFormed(1);
  SetHScrollPos(0);
  SetHorizScrollValue(0);
  EmptySegment();
  ClearComponentListView();
  PostDeferredCall(RedrawFromScroll, WholeSignalTag());
  SetMainTitle();
}

// The message of a load that found too little memory; the signal was not touched.
void ShowNoMemory(const std::string &path) {
  const std::string en = std::string("Error reading file\n") + path +
                         ": there is not enough memory to load it. The signal in the editor is kept.";
  const std::string ru = std::string("Ошибка чтения файла!\n") + path +
                         ": недостаточно памяти для его загрузки. Сигнал в редакторе сохранён.";
  MessagePopup(Pick(LangFlag, "ERROR", "ОШИБКА"), LangFlag ? en.c_str() : ru.c_str());
}

// Loads FilePath: the header's channel question first (no file is held open while it is asked),
// then the whole file into temporaries, and only a good file replaces the signal.
int LoadSignalFile() {
  const std::string path = FilePath;
  formats::ReadOptions options;
  options.csvSampleCount = DateSignal.N;
  options.packedMarkers = true;
  const formats::Layout layout = formats::LayoutOfPath(path);
  if (layout == formats::Layout::Wfm) {
    formats::WfmHeader header;
    if (formats::FileResult r = formats::ReadWfmHeaderFile(path, header); !r) {
      ShowResult(r);
      return -1;
    }
    if (header.channelCount > 1) {
      options.wfmChannel = AskChannel(header.channelCount);
      if (options.wfmChannel == 0) return -1;
    }
  }
  formats::LoadedSignal loaded;
  TrackRoom room;
  try {
    if (formats::FileResult r = formats::ReadSignalFile(path, options, loaded); !r) {
      ShowResult(r);
      return -1;
    }
    TakeTrackRoom(loaded, room);
  } catch (const std::bad_alloc &) {
    // Everything taken so far was the load's own; the signal, its tracks and the unsaved work
    // are as they were.
    ShowNoMemory(path);
    return -1;
  }
  TakeOver(loaded, room);
  AfterLoad();
  return 0;
}

// Loads FilePath (LoadSignalFile), then hands the storage the load freed (the replaced samples,
// or the temporaries of a refused file) back to the system: the editor holds one signal's
// memory, whatever it loaded before.
int LoadSignal() {
  int r = -1;
  try {
    r = LoadSignalFile();
  } catch (const std::bad_alloc &) {
    // Only the small summaries of the taken-over signal are left to fail here.
    ShowNoMemory(FilePath);
  }
  sys::ReleaseFreedMemory();
  return r;
}

// A ".wfe" with markers carries each sample's marker bits in its integer part and gives back
// the fractional part only. When samples would come back without their integer part, the
// operator is told how many before anything is written and chooses; false: do not save.
bool WfeMarkersKeepTheSamples(const formats::SignalView &view) {
  if (view.markersPresent == 0 || view.count == 0 || formats::LayoutOfPath(FilePath) != formats::Layout::Wfe) return true;
  // The signal's summary tells at once whether any sample comes near 1 V; only then are the
  // samples counted one by one.
  const graphplain::Reduced<float> range = SignalSummary().Range(MasSignal.data(), 0, view.count);
  if (std::fabs(range.lo) < 0.99f && std::fabs(range.hi) < 0.99f) return true;
  const uint64_t lost = formats::CountMarkerCodingLosses(view, 0, view.count);
  if (lost == 0) return true;
  const std::string count = std::to_string(lost);
  const std::string en = "The signal has markers. Samples that reach 1 V or more in magnitude: " + count +
                         ".\nA .wfe file with markers keeps only the fractional part of each sample,\n"
                         "so these samples would not be read back as they are.\nSave the file all the same?";
  const std::string ru = "Сигнал содержит маркеры. Отсчётов, которые по модулю достигают 1 В или больше: " + count +
                         ".\nФайл .wfe с маркерами хранит только дробную часть отсчёта,\n"
                         "поэтому эти отсчёты не будут прочитаны такими, как есть.\nВсё равно сохранить файл?";
  const int answer = GenericMessagePopup(Pick(LangFlag, "Signal editor", "Редактор сигналов"),
                                         LangFlag ? en.c_str() : ru.c_str(), Pick(LangFlag, "Save", "Сохранить"),
                                         Pick(LangFlag, "Cancel", "Отмена"), nullptr, VAL_GENERIC_POPUP_BTN2,
                                         VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_BTN2);
  return answer == VAL_GENERIC_POPUP_BTN1;
}

// True when the signal was written; false when the operator cancelled or the write failed.
bool SaveSignal() {
  char chosen[kFilePathSize] = {};
  for (;;) {
    const int r = FileSelectPopup(FileDir, kDefaultSpec, kTypeList, Pick(LangFlag, "Write to file", "Записать в файл"),
                                  VAL_SAVE_BUTTON, chosen, sizeof chosen);
    if (r < 0) {
      MessagePopup(Pick(LangFlag, "ERROR", "ОШИБКА"), Pick(LangFlag, "File selection error!", "Ошибка при выборе файла!"));
      return false;
    }
    if (r == VAL_NO_FILE_SELECTED) return false;
    SetFilePath(chosen);
    if (r != VAL_EXISTING_FILE_SELECTED) break;
    const int answer = GenericMessagePopup(
        Pick(LangFlag, "Signal editor", "Редактор сигналов"),
        Pick(LangFlag, "A file with this name already exists. Save into this file?",
             "Файл с таким именем уже существует. Сохранить компоненты в файле?"),
        Pick(LangFlag, "Yes ", "Да"), Pick(LangFlag, " No", "Нет"), nullptr, VAL_GENERIC_POPUP_BTN1,
        VAL_GENERIC_POPUP_BTN2, VAL_GENERIC_POPUP_NO_CTRL);
    if (answer == VAL_GENERIC_POPUP_BTN1) break;
  }

  const uint32_t n = DateSignal.N;
  if (!EnsureSignalCapacity(n)) return false;
  if (MarkersPresent != 0) EnsureMarkerCapacity(n);
  formats::SignalView view;
  view.samples = MasSignal.data();
  view.count = n;
  view.dt = DateSignal.dt;
  view.plotColour = DateSignal.plotColour;
  view.markersPresent = MarkersPresent;
  view.marker1 = MasMarker[0].flags.empty() ? nullptr : MasMarker[0].flags.data();
  view.marker2 = MasMarker[1].flags.empty() ? nullptr : MasMarker[1].flags.data();
  if (!WfeMarkersKeepTheSamples(view)) return false;

  formats::FileResult result;
  {
    WaitPanel wait(Pick(LangFlag, "Wait, loading data into the file!", "Ждите, идёт загрузка данных в файл!"));
    result = formats::WriteSignalFile(FilePath, view);
  }
  // The writer's block buffer goes back to the system with the rest.
  sys::ReleaseFreedMemory();
  if (!result) {
    ShowResult(result);
    return false;
  }
  SetMainTitle();
  return true;
}

}  // namespace

bool FileCommandActive() { return gFileCommandActive; }

void MenjuSaveSignal(int, int, void *, int) {
  if (RefuseWhileBusy()) return;
  FileCommandScope scope;
  SaveSignal();
}

int SaveSignalForClose() {
  if (RefuseWhileBusy()) return -1;
  FileCommandScope scope;
  return SaveSignal() ? 0 : -1;
}

int MenjuSaveSignal(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) MenjuSaveSignal(1, 4, nullptr, 0);
  return 0;
}

void MenjuReadSignal(int, int, void *, int) {
  if (RefuseWhileBusy()) return;
  FileCommandScope scope;
  char chosen[kFilePathSize] = {};
  const int r = FileSelectPopup(FileDir, kDefaultSpec, kTypeList, Pick(LangFlag, "Read from file", "Читать из файла"),
                                VAL_LOAD_BUTTON, chosen, sizeof chosen);
  if (r < 0) {
    MessagePopup(Pick(LangFlag, "Signal editor", "Редактор сигналов"),
                 Pick(LangFlag, "Error selecting file", "Ошибка при выборе файла!"));
    return;
  }
  if (r == VAL_NO_FILE_SELECTED) return;
  SetFilePath(chosen);
  WaitPanel wait(Pick(LangFlag, "Wait, file loading is in progress", "Ждите, идёт загрузка данных из файла!"));
  LoadSignal();
}

int MenjuReadSignal(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) MenjuReadSignal(1, 3, nullptr, 0);
  return 0;
}

int MenjuReadSignal22() {
  if (RefuseWhileBusy()) return -1;
  FileCommandScope scope;
  return LoadSignal();
}

int CollbakClosePK(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  PKClosed = 1;
  HidePanel(panelPK);
  return 0;
}

}  // namespace wavsmith
