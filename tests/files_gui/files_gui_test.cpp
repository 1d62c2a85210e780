// Saving and loading the signal, the command-line file and the insertion into the signal, as an
// operator meets them: the editor is started once per program, commands are run through their
// controls and menu callbacks, and every popup is answered by a script that records it.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/hostile_files.h"
#include "../common/menu_driver.h"
#include "../common/operator_only.h"
#include "../common/popup_script.h"
#include "../common/temp_dir.h"
#include "state/composer_state.h"
#include "files/gui_files.h"
#include "formats/signal_files.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "ui/wavsmith_uir.h"
#include "uikit/plain_graph_decimate.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

// ------------------------------------------------------------------ memory running short

// While armed, the program's memory runs short from the gShortFrom-th large block on: every
// request of kLargeBlock bytes or more from then on is refused, as a machine out of memory does.
// Small requests are always served, so the program itself (and the test) goes on.
namespace {
constexpr std::size_t kLargeBlock = std::size_t(2) << 20;
std::atomic<int> gShortFrom{0};      // 0: memory is plentiful
std::atomic<int> gLargeRequests{0};  // large requests since the memory was armed
}  // namespace

void *operator new(std::size_t n) {
  if (n >= kLargeBlock && gShortFrom.load() > 0 && gLargeRequests.fetch_add(1) + 1 >= gShortFrom.load())
    throw std::bad_alloc();
  if (void *p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

// Large arrays take pages of their own from the system (sys::AllocateLarge) rather than from
// operator new: the same shortage refuses those mappings, as the system does when memory is out.
// (Sanitizer builds take every array from operator new, and keep mmap to themselves.)
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void *mmap(void *addr, std::size_t length, int prot, int flags, int fd, off_t offset) {
  using Mmap = void *(*)(void *, std::size_t, int, int, int, off_t);
  static const Mmap real = reinterpret_cast<Mmap>(dlsym(RTLD_NEXT, "mmap"));
  if ((flags & MAP_ANONYMOUS) != 0 && length >= kLargeBlock && gShortFrom.load() > 0 &&
      gLargeRequests.fetch_add(1) + 1 >= gShortFrom.load()) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return real(addr, length, prot, flags, fd, offset);
}
#endif

// A file whose reads fail part way, as a failing disk's do: while gFailingFile names a file
// (device and inode), every read of it past gFailingAfter bytes reports an input/output error.
namespace {
std::atomic<bool> gFailingArmed{false};
dev_t gFailingDev = 0;
ino_t gFailingIno = 0;
std::size_t gFailingAfter = 0;
std::size_t gFailingRead = 0;
}  // namespace

extern "C" ssize_t read(int fd, void *buf, std::size_t count) {
  using Read = ssize_t (*)(int, void *, std::size_t);
  static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  struct stat st;
  if (!gFailingArmed.load() || fstat(fd, &st) != 0 || st.st_dev != gFailingDev || st.st_ino != gFailingIno)
    return real(fd, buf, count);
  if (gFailingRead >= gFailingAfter) {
    errno = EIO;
    return -1;
  }
  const ssize_t got = real(fd, buf, std::min(count, gFailingAfter - gFailingRead));
  if (got > 0) gFailingRead += std::size_t(got);
  return got;
}

// Helpers shared by the scenarios (each program uses some of them).
namespace files_gui_test {

#define SCENARIO_PANELS 1
#define SCENARIO_CMDLINE 2
#define SCENARIO_LONG_PATH 3
#ifndef SCENARIO
#define SCENARIO SCENARIO_PANELS
#endif

// ------------------------------------------------------------------ popups

using Shown = suite_test::ShownPopup;
suite_test::PopupScript gScript;
std::vector<Shown> &gPopups = gScript.shown;
// Answers of the file dialogs and of the generic (two-button) popups, in order.
std::deque<PopupAnswer> &gFileAnswers = gScript.files;
std::deque<int> &gButtonAnswers = gScript.buttons;

PopupAnswer Respond(const PopupRequest &r) { return gScript.Respond(r); }

void ChooseFile(const fs::path &p, int result) { gFileAnswers.push_back({result, p.string()}); }

std::vector<Shown> Messages() {
  std::vector<Shown> m;
  for (const Shown &s : gPopups)
    if (s.kind == PopupRequest::Message) m.push_back(s);
  return m;
}

int CountKind(PopupRequest::Kind k) {
  int n = 0;
  for (const Shown &s : gPopups) n += s.kind == k;
  return n;
}

bool StartsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// ------------------------------------------------------------------ files written by hand

template <class T>
void Put(std::string &b, T v) {
  char raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  b.append(raw, sizeof v);
}

std::string WfmBytes(int32_t channels, uint32_t n, double dt, int32_t colour, const std::vector<double> &samples) {
  std::string b;
  Put<int32_t>(b, channels);
  Put<uint32_t>(b, n);
  Put<double>(b, dt);
  Put<int32_t>(b, 8);
  Put<double>(b, 0.5);
  Put<double>(b, 0.0);
  Put<double>(b, 0.0);
  Put<int32_t>(b, colour);
  for (double s : samples) Put<double>(b, s);
  return b;
}

std::string WfeBytes(int32_t flag, double dt, const std::vector<double> &samples) {
  std::string b;
  Put<int32_t>(b, flag);
  Put<double>(b, dt);
  for (double s : samples) Put<double>(b, s);
  return b;
}

// One 64-byte ".csv" record holding `text` (ASCII here).
std::string CsvRecord(const std::string &text) {
  std::string r = text;
  r += '\n';
  r += '\0';
  r.resize(62, ' ');
  r += '\0';
  r += '\0';
  return r;
}

std::string CsvBytes(const std::vector<std::string> &sampleTexts) {
  std::string b;
  for (const char *h : {"1;x", "4;x", "8e-10;x", "0.5;x", "0.0;x", "0.0;x", "FFFFFF;x", "", "x"}) b += CsvRecord(h);
  for (const std::string &t : sampleTexts) b += CsvRecord(t);
  return b;
}

void WriteBytes(const fs::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double DoubleAt(const std::string &b, std::size_t offset) {
  double v = 0;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

// ------------------------------------------------------------------ the editor

fs::path gDir;
int gStartResult = 1;
// The command-line file of the CMDLINE scenario: 40 samples k/64 - 0.25 at 0.4 ns, marker 2 on
// the even samples.
constexpr int kCmdSamples = 40;

double CmdSample(int k) { return k / 64.0 - 0.25; }

std::string LongArgument() {
  std::string s = "/tmp/";
  s.resize(296, 'x');
  return s + ".wfe";
}

void StartOnce() {
  if (gStartResult != 1) return;
  static suite_test::TempDir dir("wavsmith_files_gui_");  // removed when the program ends
  gDir = dir.path();
  std::ofstream(gDir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  fs::current_path(gDir);
  SetPopupResponder(Respond);
  static std::string arg;
  if (SCENARIO == SCENARIO_CMDLINE) {
    std::vector<double> s;
    for (int k = 0; k < kCmdSamples; ++k) {
      const double v = CmdSample(k);
      // Marker 2 on the even samples: the magnitude moves up by 32768, the sign stays.
      s.push_back(k % 2 == 0 ? (v >= 0 ? v + 32768.0 : v - 32768.0) : v);
    }
    WriteBytes(gDir / "start.wfe", WfeBytes(1, 4e-10, s));
    arg = (gDir / "start.wfe").string();
  }
  if (SCENARIO == SCENARIO_LONG_PATH) arg = LongArgument();
  static char program[] = "wavsmith";
  static char *argv[] = {program, arg.empty() ? nullptr : arg.data(), nullptr};
  gStartResult = WavsmithStartup(arg.empty() ? 1 : 2, argv);
}

std::string PanelTitle(int panel) {
  char title[512] = {};
  GetPanelAttribute(panel, ATTR_TITLE, title, sizeof title);
  return title;
}

double Val(int panel, int control) {
  double v = 0;
  GetCtrlVal(panel, control, &v);
  return v;
}

int Visible(int panel, int control) {
  int v = -1;
  GetCtrlAttribute(panel, control, ATTR_VISIBLE, &v);
  return v;
}

// Start, back, forward, stop.
std::vector<int> NavButtons() {
  return {Visible(panelPR, PR_COMMANDBUTTON_9), Visible(panelPR, PR_PICTUREBUTTON1),
          Visible(panelPR, PR_PICTUREBUTTON2), Visible(panelPR, PR_COMMANDBUTTON_10)};
}

int RingIndex() {
  int i = -1;
  GetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, &i);
  return i;
}

std::string PeriodText() {
  char t[64] = {};
  GetCtrlVal(toolbar2Items[19].panel, toolbar2Items[19].control, t, sizeof t);
  return t;
}

int PlotCount(int control) {
  int n = -1;
  GetPlotCount(panelMP, control, &n);
  return n;
}

// Puts the signal to `n` points at 1.25 GHz, as the operator types the point count.
void SetPoints(uint32_t n) {
  SetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, 0);
  DateSignal.dt = 8e-10;
  DateSignal.samplingFrequency = 1.25e9;
  OperateCtrl(toolbar2, ctrlKOL_TOCH, static_cast<double>(n));
}

// A segment of `nseg` points and one component in slot 0 with the given samples; `marked`
// sets its mark in the component tree.
void MakeComponent(uint32_t nseg, double (*sample)(uint32_t), bool marked = true) {
  DateSignal.segment.Nseg = static_cast<int32_t>(nseg);
  DateSignal.segment.segmentDuration = nseg * DateSignal.dt;
  double *row = MasDateKOMPON.Prepare(0, static_cast<int32_t>(nseg));
  for (uint32_t i = 0; i <= nseg; ++i) row[i] = sample(i);
  ClearTree(panelPR, PR_TREE);
  InsertTreeItem(panelPR, PR_TREE, VAL_SIBLING, -1, VAL_LAST, "K1", nullptr, nullptr, 0);
  SetTreeItemAttribute(panelPR, PR_TREE, 0, ATTR_MARK_STATE, marked ? 1 : 0);
  SetCtrlAttribute(panelPR, PR_KOL, ATTR_MAX_VALUE, DateSignal.T / DateSignal.segment.segmentDuration);
}

// Sample values exact in single precision, in ".csv" five decimals, and after the marker coding
// (multiples of 1/32 below 1 in magnitude).
double Ramp(uint32_t i) { return static_cast<double>(i % 32) / 32.0 - 0.5; }

void Press(int control) { EXPECT_EQ(SendCtrlEvent(panelPR, control, EVENT_COMMIT, 0, 0), 0); }

// Chooses an item of the main window's "Файл" menu as the operator does.
void ChooseFileItem(int item) { EXPECT_EQ(OperateMenuItem(menubar1, item), 0); }

void SetInsertion(uint32_t point, double kol) {
  SetCtrlVal(panelPR, PR_VSTAVKA_2, point);
  SetCtrlVal(panelPR, PR_VSTAVKA_1, point * DateSignal.dt);
  SetCtrlVal(panelPR, PR_KOL, kol);
  KolLast = kol;
}

struct Snapshot {
  uint32_t N;
  double dt, T;
  int32_t colour, markersPresent, signalFormed, fill;
  std::vector<float> samples;
  std::vector<int16_t> m1, m2;
  std::string title, filePath, period;
  int ring;
};

Snapshot Take() {
  Snapshot s;
  s.N = DateSignal.N;
  s.dt = DateSignal.dt;
  s.T = DateSignal.T;
  s.colour = DateSignal.plotColour;
  s.markersPresent = MarkersPresent;
  s.signalFormed = SignalFormed;
  s.fill = DateSignal.fillPosition;
  s.samples.assign(MasSignal.begin(), MasSignal.begin() + s.N);
  EnsureMarkerCapacity(s.N);
  s.m1.assign(MasMarker[0].flags.begin(), MasMarker[0].flags.begin() + s.N);
  s.m2.assign(MasMarker[1].flags.begin(), MasMarker[1].flags.begin() + s.N);
  s.title = PanelTitle(panelMP);
  s.filePath = FilePath;
  s.period = PeriodText();
  s.ring = RingIndex();
  return s;
}

void ExpectUnchanged(const Snapshot &a, const Snapshot &b) {
  EXPECT_EQ(a.N, b.N);
  EXPECT_EQ(a.dt, b.dt);
  EXPECT_EQ(a.T, b.T);
  EXPECT_EQ(a.colour, b.colour);
  EXPECT_EQ(a.markersPresent, b.markersPresent);
  EXPECT_EQ(a.signalFormed, b.signalFormed);
  EXPECT_EQ(a.fill, b.fill);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.m1, b.m1);
  EXPECT_EQ(a.m2, b.m2);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.period, b.period);
  EXPECT_EQ(a.ring, b.ring);
}

class Editor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOnce(); }
  void SetUp() override {
    ASSERT_EQ(gStartResult, 0);
    if (SCENARIO != SCENARIO_PANELS) return;
    // The segment window is opened as the operator opens it: from the main menu.
    int shown = 0;
    GetPanelAttribute(panelPR, ATTR_VISIBLE, &shown);
    if (shown == 0) {
      ASSERT_EQ(OperateMenuItem(menubar1, MENUBAR_SEGMENT22), 0);
    }
    LangFlag = 0;
    QuitFlag = 0;
    SetPoints(1024);
    std::fill(MasSignal.begin(), MasSignal.end(), 0.0f);
    EnsureMarkerCapacity(DateSignal.N);
    for (MarkerTrack &t : MasMarker) std::fill(t.flags.begin(), t.flags.end(), int16_t(0));
    MarkersPresent = 0;
    SignalFormed = 0;
    DateSignal.fillPosition = 0;
    DateSignal.plotColour = 0xFFFFFF;
    VstavkaShown = 0;
    ZonaEditMode = 0;
    SetPanelAttribute(panelMP, ATTR_TITLE, "Редактор сигналов");
    std::strcpy(FilePath, "");
    SetInsertion(0, 1.0);
    ClearTree(panelPR, PR_TREE);
    MasDateKOMPON.Clear();
    gPopups.clear();
    gFileAnswers.clear();
    gButtonAnswers.clear();
  }
};

}  // namespace files_gui_test

using namespace files_gui_test;

#if SCENARIO == SCENARIO_PANELS

// ------------------------------------------------------------------ insertion

TEST_F(Editor, InsertAppendsThenShiftsTheTail) {
  SetPoints(2000);
  MakeComponent(100, Ramp);
  SetInsertion(0, 3.0);
  Press(PR_COMMANDBUTTON);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(DateSignal.fillPosition, 300);
  EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), 300);
  EXPECT_DOUBLE_EQ(Val(panelPR, PR_VSTAVKA_1), 300 * 8e-10);
  EXPECT_EQ(NavButtons(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(SignalFormed, 1);
  for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(MasSignal[i], static_cast<float>(Ramp(i % 100))) << i;
  EXPECT_EQ(MasSignal[300], 0.0f);

  // A different component at 100: it takes 100 .. 399, the old 100 .. 299 move to 400 .. 599.
  MakeComponent(100, [](uint32_t) { return 0.25; });
  MasSignal[600] = 0.125f;
  SetInsertion(100, 3.0);
  Press(PR_COMMANDBUTTON);
  EXPECT_EQ(DateSignal.fillPosition, 600);
  EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), 400);
  for (uint32_t i = 100; i < 400; ++i) ASSERT_EQ(MasSignal[i], 0.25f) << i;
  for (uint32_t i = 400; i < 600; ++i) ASSERT_EQ(MasSignal[i], static_cast<float>(Ramp(i % 100))) << i;
  EXPECT_EQ(MasSignal[600], 0.125f);
  EXPECT_EQ(PanelTitle(panelPR), "Формирование сегментов  -  СЕГМЕНТ 1");
}

TEST_F(Editor, FillPositionNeverPassesTheEnd) {
  SetPoints(2008);
  MakeComponent(100, Ramp);
  // 4 segments, again and again: the sixth append reaches the end of the signal, the seventh
  // press inserts at the last position.
  for (int press = 0; press < 7; ++press) {
    SetCtrlVal(panelPR, PR_KOL, 4.0);
    Press(PR_COMMANDBUTTON);
    ASSERT_LE(DateSignal.fillPosition, 2008);
  }
  EXPECT_EQ(DateSignal.fillPosition, 2008);
  // The point goes to the last position: (ceil(2008 / 100) - 4) x 100 = 1700.
  EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), 1700);
  EXPECT_EQ(NavButtons(), (std::vector<int>{1, 1, 0, 0}));
  for (uint32_t i = 0; i < 2008; ++i) ASSERT_EQ(MasSignal[i], static_cast<float>(Ramp(i % 100))) << i;
}

TEST_F(Editor, InsertionWithoutOneMarkedComponentChangesNothing) {
  const struct {
    int marked;          // components marked in the tree
    int32_t rowPoints;   // points the marked row was computed for (the segment has 100)
    bool writeOver;
    const char *text;
  } cases[] = {
      {0, 100, false, "Не отмечена ни одна компонента"},
      {0, 100, true, "Не отмечена ни одна компонента"},
      {2, 100, false, "За один раз вставить в общий сигнал можно только одну компоненту."},
      {2, 100, true, "Для обновления редактируемой зоны сигнала выберите только один сигнал."},
      {1, 50, false, "Отмеченная компонента рассчитана для другой длины сегмента."},
      {1, 50, true, "Отмеченная компонента рассчитана для другой длины сегмента."},
  };
  for (const auto &c : cases) {
    SetUp();
    MakeComponent(100, Ramp, c.marked > 0);
    if (c.rowPoints != 100) {
      MasDateKOMPON.Clear();
      MasDateKOMPON.Prepare(0, c.rowPoints);
    }
    if (c.marked == 2) {
      MasDateKOMPON.Prepare(1, 100);
      InsertTreeItem(panelPR, PR_TREE, VAL_SIBLING, -1, VAL_LAST, "K2", nullptr, nullptr, 0);
      SetTreeItemAttribute(panelPR, PR_TREE, 1, ATTR_MARK_STATE, 1);
    }
    SetInsertion(0, 2.0);
    const Snapshot before = Take();
    Press(c.writeOver ? PR_COMMANDBUTTON_8 : PR_COMMANDBUTTON);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u) << c.text;
    EXPECT_EQ(shown[0].title, "Редактор сигналов");
    EXPECT_TRUE(StartsWith(shown[0].text, c.text)) << shown[0].text;
    ExpectUnchanged(before, Take());
    EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), 0);
  }
}

TEST_F(Editor, WriteOverKeepsTheFillAndStopsAtTheEnd) {
  SetPoints(2008);
  MakeComponent(100, Ramp);
  DateSignal.fillPosition = 50;
  SetInsertion(1950, 2.0);
  Press(PR_COMMANDBUTTON_8);
  // 58 samples fit; nothing is written past the end, the point goes to the last position
  // ((ceil(2008 / 100) - 2) x 100 = 1900) and the fill position to N.
  for (uint32_t i = 1950; i < 2008; ++i) ASSERT_EQ(MasSignal[i], static_cast<float>(Ramp(i - 1950))) << i;
  EXPECT_EQ(MasSignal[1949], 0.0f);
  EXPECT_EQ(MasSignal[2008], 0.0f);
  EXPECT_EQ(DateSignal.fillPosition, 2008);
  EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), 1900);
  EXPECT_EQ(NavButtons(), (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(Editor, NavigationButtons) {
  SetPoints(2008);
  MakeComponent(100, Ramp);
  const double dt = DateSignal.dt;
  // Last position with 2 segments: (ceil(2008 / 100) - 2) x 100 = 1900.
  struct Step {
    int control;
    uint32_t point;
    std::vector<int> buttons;
    bool reachable = true;   // false: the button is hidden and cannot be pressed
  };
  // From 150 back by one segment (the time, so 50), and on.
  const Step steps[] = {
      {PR_PICTUREBUTTON1, 50, {1, 1, 1, 1}},
      {PR_PICTUREBUTTON1, 0, {1, 1, 1, 1}},        // not below 0
      {PR_PICTUREBUTTON1, 0, {0, 0, 1, 1}},        // at 0: the start side hides
      {PR_COMMANDBUTTON_10, 1900, {1, 1, 0, 0}},   // to the last position
      {PR_PICTUREBUTTON2, 1900, {1, 1, 0, 0}, false},   // at L the end side is hidden: nothing moves
      {PR_COMMANDBUTTON_9, 0, {0, 0, 1, 1}},       // to the start
      {PR_PICTUREBUTTON2, 100, {1, 1, 1, 1}},      // one segment on
  };
  SetInsertion(150, 2.0);
  for (const Step &s : steps) {
    if (s.reachable) {
      Press(s.control);
    } else {
      suite_test::ExpectRefusals refusals;
      SendCtrlEvent(panelPR, s.control, EVENT_COMMIT, 0, 0);
      EXPECT_EQ(refusals.refused.size(), 1u) << s.control;
    }
    EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), s.point) << s.control;
    EXPECT_NEAR(Val(panelPR, PR_VSTAVKA_1), s.point * dt, 1e-15) << s.control;
    EXPECT_EQ(NavButtons(), s.buttons) << s.control;
  }
}

TEST_F(Editor, InsertionPointFieldsFollowEachOther) {
  const double dt = DateSignal.dt;
  OperateCtrl(panelPR, PR_VSTAVKA_1, 123.7 * dt);
  EXPECT_EQ(Val(panelPR, PR_VSTAVKA_2), 123);
  OperateCtrl(panelPR, PR_VSTAVKA_2, 40);
  EXPECT_DOUBLE_EQ(Val(panelPR, PR_VSTAVKA_1), 40 * dt);
}

TEST_F(Editor, SegmentCountIsKeptWhole) {
  SetPoints(2008);
  MakeComponent(100, Ramp);
  // Typing exactly the maximum T / seg (20.08) keeps it.
  const double maximum = DateSignal.T / DateSignal.segment.segmentDuration;
  const struct {
    double last, typed, want;
  } cases[] = {{3, 2.7, 3}, {2, 2.7, 2}, {2, maximum, maximum}};
  for (const auto &c : cases) {
    KolLast = c.last;
    OperateCtrl(panelPR, PR_KOL, c.typed);
    EXPECT_DOUBLE_EQ(Val(panelPR, PR_KOL), c.want) << c.typed;
    EXPECT_DOUBLE_EQ(KolLast, c.want) << c.typed;
  }
}

TEST_F(Editor, ZoneFrameIsDrawnOnBothGraphs) {
  SetPoints(2008);
  MakeComponent(100, Ramp);
  DeleteGraphPlot(panelMP, MP_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  DeleteGraphPlot(panelMP, MP_GRAPH_4, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  SetInsertion(100, 2.0);
  SetCtrlVal(panelPR, PR_CHECKBOX_2, 1);
  SendCtrlEvent(panelPR, PR_CHECKBOX_2, EVENT_COMMIT, 0, 0);
  EXPECT_EQ(VstavkaShown, 1);
  // Four edges on each graph.
  EXPECT_EQ(PlotCount(MP_GRAPH), 4);
  EXPECT_EQ(PlotCount(MP_GRAPH_4), 4);
  // A zone shorter than one sample draws nothing.
  DrawVstavkaZone(0.0, 0.001);
  EXPECT_EQ(PlotCount(MP_GRAPH), 4);
}

// ------------------------------------------------------------------ save and load

// Builds a signal by inserting a component, marks some samples, saves it in each layout, clears
// the editor, loads it back and compares.
TEST_F(Editor, RoundTripThroughEachLayout) {
  const struct {
    const char *name;
    bool keepsMarkers;  // the file carries the marker tracks
    bool keepsCount;    // the file carries N
  } layouts[] = {{"signal.wfm", false, true}, {"signal.wfe", true, true}, {"signal.csv", false, false}};
  for (const auto &l : layouts) {
    SetUp();
    SetPoints(2008);
    MakeComponent(100, Ramp);
    SetInsertion(0, 20.0);
    Press(PR_COMMANDBUTTON);
    ASSERT_EQ(DateSignal.fillPosition, 2000);
    DateSignal.plotColour = 0x0000FF;
    MarkersPresent = 1;
    EnsureMarkerCapacity(DateSignal.N);
    for (uint32_t i = 0; i < 2008; ++i) {
      MasMarker[0].flags[i] = i % 3 == 0;
      MasMarker[1].flags[i] = i % 5 == 0;
    }
    const Snapshot saved = Take();
    const fs::path path = gDir / l.name;
    fs::remove(path);
    gPopups.clear();
    ChooseFile(path, VAL_NEW_FILE_SELECTED);
    ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Файл", "Сохранить сигнал в файле"}));
    ASSERT_EQ(CountKind(PopupRequest::FileSelect), 1);
    EXPECT_EQ(gPopups[0].title, "Записать в файл");
    ASSERT_TRUE(Messages().empty()) << l.name << ": " << Messages()[0].text;
    EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов  -  " + path.string());
    EXPECT_EQ(FilePath, path.string());
    ASSERT_TRUE(fs::exists(path));
    // A save changes no signal state.
    EXPECT_EQ(MarkersPresent, 1);

    // Clear: another length, other samples, no markers.
    SetPoints(l.keepsCount ? 1024 : 2008);
    std::fill(MasSignal.begin(), MasSignal.end(), 0.75f);
    for (MarkerTrack &t : MasMarker) std::fill(t.flags.begin(), t.flags.end(), int16_t(0));
    MarkersPresent = 0;
    DateSignal.plotColour = 0xFFFFFF;
    SignalFormed = 0;
    SetPanelAttribute(panelMP, ATTR_TITLE, "Редактор сигналов");

    gPopups.clear();
    ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
    ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Файл", "Загрузить сигнал из файла"}));
    ASSERT_EQ(CountKind(PopupRequest::FileSelect), 1);
    EXPECT_EQ(gPopups[0].title, "Читать из файла");
    ASSERT_TRUE(Messages().empty()) << l.name << ": " << Messages()[0].text;
    ASSERT_EQ(DateSignal.N, 2008u) << l.name;
    EXPECT_EQ(SignalFormed, 1);
    EXPECT_DOUBLE_EQ(DateSignal.dt, 8e-10);
    EXPECT_NEAR(DateSignal.T, 2008 * 8e-10, 1e-18);
    EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов  -  " + path.string());
    for (uint32_t i = 0; i < 2008; ++i) ASSERT_EQ(MasSignal[i], saved.samples[i]) << l.name << " sample " << i;
    // The segment is emptied of its components, and the component list shows it.
    EXPECT_EQ(DateSignal.segment.componentCount, 0);
    int treeItems = -1;
    GetNumTreeItems(panelPR, PR_TREE, &treeItems);
    EXPECT_EQ(treeItems, 0) << l.name;
    double shownPoints = 0;
    GetCtrlVal(toolbar2, ctrlKOL_TOCH, &shownPoints);
    EXPECT_EQ(shownPoints, 2008);
    if (std::string(l.name) == "signal.wfm") {
      EXPECT_EQ(DateSignal.plotColour, 0x0000FF);
    }
    if (l.keepsMarkers) {
      EXPECT_EQ(MarkersPresent, 1);
      for (uint32_t i = 0; i < 2008; ++i) {
        ASSERT_EQ(MasMarker[0].flags[i], saved.m1[i]) << i;
        ASSERT_EQ(MasMarker[1].flags[i], saved.m2[i]) << i;
      }
    } else {
      // The tracks are not in the file: they keep what the editor held.
      EXPECT_EQ(MarkersPresent, 0);
      for (uint32_t i = 0; i < 2008; ++i) ASSERT_EQ(MasMarker[0].flags[i], 0) << i;
    }
  }
}

TEST_F(Editor, SavedFileBytes) {
  SetPoints(1024);
  MasSignal[0] = 0.25f;
  MasSignal[1] = -0.25f;
  MasSignal[2] = 0.0f;
  MarkersPresent = 1;
  MasMarker[0].flags[0] = 1;
  MasMarker[0].flags[1] = 1;
  MasMarker[1].flags[1] = 1;
  MasMarker[1].flags[2] = 1;
  const fs::path path = gDir / "bytes.wfe";
  ChooseFile(path, VAL_NEW_FILE_SELECTED);
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  const std::string b = ReadBytes(path);
  ASSERT_EQ(b.size(), 12u + 8u * 1024u);
  int32_t flag = 0;
  std::memcpy(&flag, b.data(), 4);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(DoubleAt(b, 4), 8e-10);
  EXPECT_EQ(DoubleAt(b, 12), 16384.25);
  EXPECT_EQ(DoubleAt(b, 20), -49152.25);
  EXPECT_EQ(DoubleAt(b, 28), 32768.0);
  EXPECT_EQ(DoubleAt(b, 36), 0.0);
}

TEST_F(Editor, LoadedPeriodIsSnappedToARate) {
  const struct {
    double fileDt;
    int ring;
    double dt;
    const char *period;
  } cases[] = {{4e-10, 1, 4e-10, "0.4E-9"},
               {8e-10, 0, 8e-10, "0.8E-9"},
               {5e-10, 1, 4e-10, "0.4E-9"},
               {1e-9, 0, 8e-10, "0.8E-9"}};
  for (const auto &c : cases) {
    SetUp();
    const fs::path path = gDir / "rate.wfe";
    WriteBytes(path, WfeBytes(0, c.fileDt, std::vector<double>(2048, 0.125)));
    std::strcpy(FilePath, path.c_str());
    EXPECT_EQ(MenjuReadSignal22(), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RingIndex(), c.ring) << c.fileDt;
    EXPECT_EQ(DateSignal.dt, c.dt) << c.fileDt;
    EXPECT_EQ(DateSignal.samplingFrequency, 1.0 / c.dt == 2.5e9 ? 2.5e9 : 1.25e9);
    EXPECT_EQ(PeriodText(), c.period);
    char line[64] = {};
    GetTextBoxLine(panelPR, PR_PERIOD_DISKR, 0, line, sizeof line);
    EXPECT_STREQ(line, c.period);
    double max = 0, min = 0, incr = 0, fmax = 0;
    GetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MAX_VALUE, &max);
    EXPECT_DOUBLE_EQ(max, 5000009 * c.dt);
    GetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MIN_VALUE, &min);
    EXPECT_DOUBLE_EQ(min, 1024 * c.dt);
    GetCtrlAttribute(panelKURSORY, KURSORY_X1, ATTR_INCR_VALUE, &incr);
    EXPECT_DOUBLE_EQ(incr, c.dt);
    GetCtrlAttribute(toolbar5[0], ctrlFREGUENC_5_0, ATTR_MAX_VALUE, &fmax);
    EXPECT_EQ(fmax, c.ring == 1 ? 1e9 : 5e8);
    EXPECT_EQ(DateSignal.N, 2048u);
    EXPECT_EQ(MasSignal[2047], 0.125f);
  }
}

TEST_F(Editor, FlaggedWfeWithoutMarkerBitsClearsTheTracks) {
  std::fill(MasSignal.begin(), MasSignal.end(), 0.75f);
  for (MarkerTrack &t : MasMarker) std::fill(t.flags.begin(), t.flags.end(), int16_t(1));
  const fs::path path = gDir / "clear.wfe";
  WriteBytes(path, WfeBytes(1, 8e-10, std::vector<double>(32, -0.5)));
  std::strcpy(FilePath, path.c_str());
  EXPECT_EQ(MenjuReadSignal22(), 0);
  EXPECT_EQ(MarkersPresent, 1);
  for (int i = 0; i < 32; ++i) {
    ASSERT_EQ(MasMarker[0].flags[i], 0);
    ASSERT_EQ(MasMarker[1].flags[i], 0);
    ASSERT_EQ(MasSignal[i], -0.5f);
  }
  // Where the point count's own limits lengthen the signal, what lies beyond the file is zero,
  // not the old samples and flags.
  ASSERT_GE(DateSignal.N, 32u);
  for (uint32_t i = 32; i < DateSignal.N; ++i) {
    ASSERT_EQ(MasSignal[i], 0.0f) << i;
    ASSERT_EQ(MasMarker[0].flags[i], 0) << i;
    ASSERT_EQ(MasMarker[1].flags[i], 0) << i;
  }
}

// A flagged ".wfe" of n samples whose track t holds the flags pattern(t, i).
template <class Pattern>
std::string CodedWfe(uint32_t n, Pattern pattern) {
  std::vector<double> coded(n);
  for (uint32_t i = 0; i < n; ++i)
    coded[i] = formats::CodeMarkers(i % 7 == 0 ? -0.25 : 0.125, pattern(0, i) != 0, pattern(1, i) != 0);
  return WfeBytes(1, 8e-10, coded);
}

// The summary a track keeps agrees with one built afresh from its flags, block by block.
void ExpectTrackSummaryTrue(int t) {
  const std::vector<int16_t> &flags = MasMarker[t].flags;
  graphplain::BlockSummary<int16_t> fresh;
  fresh.Build(flags.data(), flags.size());
  const graphplain::BlockSummary<int16_t> &kept = MarkerSummary(t);
  ASSERT_EQ(kept.size(), flags.size());
  for (std::size_t b = 0; b < flags.size(); b += 64) {
    const std::size_t e = std::min(flags.size(), b + 64);
    const auto got = kept.Range(flags.data(), b, e), want = fresh.Range(flags.data(), b, e);
    ASSERT_EQ(got.lo, want.lo) << "track " << t << " block at " << b;
    ASSERT_EQ(got.hi, want.hi) << "track " << t << " block at " << b;
  }
  EXPECT_EQ(kept.Whole().lo, fresh.Whole().lo);
  EXPECT_EQ(kept.Whole().hi, fresh.Whole().hi);
}

// The processors this thread may run on, set for the life of the object and given back after:
// with one processor a load takes its marker tracks over on this thread, with more on threads of
// their own.
class ProcessorsForThisThread {
 public:
  explicit ProcessorsForThisThread(bool one) {
    EXPECT_EQ(sched_getaffinity(0, sizeof before_, &before_), 0);
    if (!one) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &before_)) {
        CPU_SET(c, &set);
        break;
      }
    EXPECT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
  }
  ~ProcessorsForThisThread() { sched_setaffinity(0, sizeof before_, &before_); }
  ProcessorsForThisThread(const ProcessorsForThisThread &) = delete;
  ProcessorsForThisThread &operator=(const ProcessorsForThisThread &) = delete;

 private:
  cpu_set_t before_;
};

// The loaded tracks are unpacked into the tracks' own storage where it is large enough (a
// repeated load faults in no fresh memory for them) and grow where it is not; their summaries
// follow every load and a failed load leaves them alone. The same whether the tracks are taken
// over on threads of their own or one after the other on the loading thread; lengths with and
// without whole blocks of 64 flags, and across the reader's blocks.
TEST_F(Editor, LoadedTracksTakeTheirOwnStorageAndKeepTheirSummariesTrue) {
  const uint32_t lengths[] = {3 * 8192 + 77, 5003, 3 * 8192 + 77, 40000, 1, 63, 64, 65, 131072 + 4096 + 13, 640};
  int round = 0;
  for (const bool oneProcessor : {false, true}) {
    SCOPED_TRACE(oneProcessor ? "one processor" : "several processors");
    ProcessorsForThisThread processors(oneProcessor);
    for (const uint32_t n : lengths) {
      ++round;
      const std::string name = "tracks" + std::to_string(round) + ".wfe";
      SCOPED_TRACE(name + ", " + std::to_string(n) + " samples");
      const auto pattern = [round](int t, uint32_t i) { return int((i / (t ? 100u : 37u) + unsigned(round)) % 2); };
      WriteBytes(gDir / name, CodedWfe(n, pattern));
      const int16_t *storage[2] = {MasMarker[0].flags.data(), MasMarker[1].flags.data()};
      const bool grows[2] = {MasMarker[0].flags.capacity() < n + 1u, MasMarker[1].flags.capacity() < n + 1u};
      std::strcpy(FilePath, (gDir / name).c_str());
      ASSERT_EQ(MenjuReadSignal22(), 0);
      ASSERT_TRUE(Messages().empty());
      ASSERT_EQ(DateSignal.N, n);
      for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(MasSignal[i], i % 7 == 0 ? -0.25f : 0.125f) << "sample " << i;
      EXPECT_EQ(MasSignal[n], 0.0f);
      for (int t = 0; t < 2; ++t) {
        const std::vector<int16_t> &flags = MasMarker[t].flags;
        ASSERT_EQ(flags.size(), n + 1u);
        for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(flags[i], pattern(t, i)) << "track " << t << " flag " << i;
        EXPECT_EQ(flags[n], 0);   // the guard after the last flag
        if (!grows[t]) {
          EXPECT_EQ(flags.data(), storage[t]) << "track " << t << " was given fresh storage";
        }
        ExpectTrackSummaryTrue(t);
      }
    }
    // A file cut inside its header changes neither the flags nor what their summaries hold.
    const std::vector<int16_t> before[2] = {MasMarker[0].flags, MasMarker[1].flags};
    const uint64_t generations[2] = {MarkerGeneration(0), MarkerGeneration(1)};
    WriteBytes(gDir / "tracks_cut.wfe", std::string(11, '\0'));
    std::strcpy(FilePath, (gDir / "tracks_cut.wfe").c_str());
    EXPECT_EQ(MenjuReadSignal22(), -1);
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(MasMarker[t].flags, before[t]);
      EXPECT_EQ(MarkerGeneration(t), generations[t]);
      ExpectTrackSummaryTrue(t);
    }
    gPopups.clear();
  }
}

TEST_F(Editor, BadFilesChangeNothing) {
  const std::vector<double> ten(10, 0.1);
  std::vector<std::string> records(1024, "0.5");
  records[1] = "abc";
  const struct {
    const char *name;
    std::string bytes;
    const char *detail;  // in the English message
  } cases[] = {
      // The header announces 100 samples, 10 follow.
      {"short.wfm", WfmBytes(1, 100, 8e-10, 0xFF, ten), "10 of the 100"},
      // More samples than the editor holds, in the header alone.
      {"huge.wfm", WfmBytes(1, 5000010, 8e-10, 0xFF, ten), "5000010"},
      // A ".wfm" that ends inside its header.
      {"head.wfm", std::string(20, '\0'), "20 bytes"},
      // A ".wfe" under 12 bytes has no sample count.
      {"tiny.wfe", std::string(11, '\0'), "11 bytes"},
      // A ".csv" whose second sample record is no number (the signal has 1024 points).
      {"bad.csv", CsvBytes(records), "\"abc\""},
      // A ".wfe" that ends three bytes into its eleventh sample.
      {"cut.wfe", WfeBytes(0, 8e-10, ten) + "\x01\x02\x03", "it holds only 3 of the 8 bytes of sample 11."},
      // A ".csv" with fewer sample records than the signal has points.
      {"few.csv", CsvBytes({"0.5", "0.25"}), "the point count asks for 1024 sample records and the file holds 2."},
  };
  for (const auto &c : cases) {
    for (int lang : {0, 1}) {
      SetUp();
      LangFlag = lang;
      MasSignal[0] = 0.375f;
      MarkersPresent = 1;
      MasMarker[1].flags[3] = 1;
      SetPanelAttribute(panelMP, ATTR_TITLE, "Редактор сигналов  -  old.wfe");
      const Snapshot before = Take();
      const fs::path path = gDir / c.name;
      WriteBytes(path, c.bytes);
      ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
      ChooseFileItem(MENUBAR_FILE_ZAGR_FILE);
      const auto shown = Messages();
      ASSERT_EQ(shown.size(), 1u) << c.name;
      EXPECT_EQ(shown[0].title, lang ? "ERROR" : "ОШИБКА");
      EXPECT_TRUE(StartsWith(shown[0].text, lang ? "Error reading file" : "Ошибка чтения файла!")) << shown[0].text;
      EXPECT_NE(shown[0].text.find(path.string()), std::string::npos) << shown[0].text;
      if (lang) {
        EXPECT_NE(shown[0].text.find(c.detail), std::string::npos) << shown[0].text;
      }
      Snapshot after = Take();
      after.filePath = before.filePath;
      ExpectUnchanged(before, after);
      // The wait panel is gone again.
      int visible = 1;
      GetPanelAttribute(panelPM, ATTR_VISIBLE, &visible);
      EXPECT_EQ(visible, 0);
    }
  }
}

// The largest signal opened when memory runs short: whichever of the load's large blocks is the
// first refused, the operator is told, and the signal, its markers and the unsaved work stay.
TEST_F(Editor, ALoadShortOfMemoryKeepsTheSignal) {
  const fs::path big = gDir / "largest.wfe";
  WriteBytes(big, WfeBytes(1, 8e-10, {formats::CodeMarkers(0.5, true, false)}));
  fs::resize_file(big, 12 + 8ull * 5000009);   // the rest reads as zeros
  int refused = 0;
  for (int from = 1; from <= 8; ++from) {
    SCOPED_TRACE("memory short from large block " + std::to_string(from));
    for (int lang : {0, 1}) {
      SetUp();
      LangFlag = lang;
      for (uint32_t i = 0; i < 1024; ++i) MasSignal[i] = static_cast<float>(Ramp(i));
      MarkersPresent = 1;
      MasMarker[0].flags[5] = 1;
      MasMarker[1].flags[900] = 1;
      SignalFormed = 1;
      const Snapshot before = Take();
      ChooseFile(big, VAL_EXISTING_FILE_SELECTED);
      gLargeRequests = 0;
      gShortFrom = from;
      // The menus keep the language the editor started in (Russian here); the messages follow LangFlag.
      const bool chosen = suite_test::ChooseMenu(panelMP, {"Файл", "Загрузить сигнал из файла"});
      gShortFrom = 0;
      ASSERT_TRUE(chosen);
      if (Messages().empty()) {
        // Every large block was had before the refusals began: the file is loaded whole.
        ASSERT_EQ(DateSignal.N, 5000009u);
        EXPECT_EQ(MasSignal[0], 0.5f);
        EXPECT_EQ(MasMarker[0].flags[0], 1);
        continue;
      }
      ++refused;
      ASSERT_EQ(Messages().size(), 1u);
      const Shown m = Messages()[0];
      EXPECT_EQ(m.title, lang ? "ERROR" : "ОШИБКА");
      EXPECT_TRUE(StartsWith(m.text, lang ? "Error reading file" : "Ошибка чтения файла!")) << m.text;
      EXPECT_NE(m.text.find(lang ? "not enough memory" : "недостаточно памяти"), std::string::npos) << m.text;
      Snapshot after = Take();
      after.filePath = before.filePath;
      ExpectUnchanged(before, after);
      ProcessSystemEvents();
    }
  }
  // The samples and both tracks each take a large block of their own.
  EXPECT_GE(refused, 2 * 3);
}

// A large signal (on memory of its own) stays whole when the next load fails on the way: a file
// cut inside a sample, a FIFO, a folder, a huge sparse file, and a file whose reads fail in its
// header, at its first sample, half way and just before its end. One message says why.
TEST_F(Editor, AFailedLoadKeepsALargeSignalWhole) {
  constexpr uint32_t kN = 2000000;   // 8 MB of samples: past the size that gets pages of its own
  std::vector<double> samples(kN);
  for (uint32_t i = 0; i < kN; ++i) {
    // |x| < 0.5, in steps a coded sample keeps (the flags take the bits above them)
    const double x = (static_cast<int>(i % 100) - 50) / 256.0;
    // Flags of a ".wfe" with markers: 16384 added to the magnitude for marker 1, 32768 for 2.
    const double flags = (i % 3 == 0 ? 16384.0 : 0.0) + (i % 5 == 0 ? 32768.0 : 0.0);
    samples[i] = x < 0 ? -(flags - x) : flags + x;
  }
  const fs::path good = gDir / "large.wfe";
  WriteBytes(good, WfeBytes(1, 8e-10, samples));
  const uint64_t goodSize = 12 + 8ull * kN;

  const fs::path cut = gDir / "cut_large.wfe";
  WriteBytes(cut, WfeBytes(1, 8e-10, samples) + "\x01\x02\x03");
  const fs::path fifo = gDir / "fifo.wfe", folder = gDir / "folder.wfe", huge = gDir / "huge.wfe";
  ASSERT_TRUE(suite_test::PlantSpecial(suite_test::Special::Fifo, fifo));
  ASSERT_TRUE(suite_test::PlantSpecial(suite_test::Special::Folder, folder));
  ASSERT_TRUE(suite_test::PlantSpecial(suite_test::Special::Huge, huge));
  const fs::path failing = gDir / "failing.wfe";
  WriteBytes(failing, WfeBytes(0, 4e-10, std::vector<double>(kN, 0.25)));

  const struct {
    const char *what;
    fs::path path;
    std::size_t failAfter;   // bytes read before the reads fail; 0: they never fail
    const char *detailRu, *detailEn;
    bool openFails;
  } cases[] = {
      {"cut inside a sample", cut, 0, "файл обрезан", "the file is cut short", false},
      {"FIFO", fifo, 0, "", "not a regular file", true},
      {"folder", folder, 0, "", "not a regular file", true},
      {"huge sparse file", huge, 0, "больше допустимых", "more than the 5000009 that can be taken", false},
      {"read fails in the header", failing, 6, "ошибка чтения после", "read error after", false},
      {"read fails at the first sample", failing, 12, "ошибка чтения после", "read error after", false},
      {"read fails half way", failing, goodSize / 2, "ошибка чтения после", "read error after", false},
      {"read fails before the end", failing, goodSize - 8, "ошибка чтения после", "read error after", false},
  };

  // The large signal is loaded once, as the operator loads it.
  SetUp();
  ChooseFile(good, VAL_EXISTING_FILE_SELECTED);
  ChooseFileItem(MENUBAR_FILE_ZAGR_FILE);
  ASSERT_TRUE(Messages().empty()) << Messages()[0].text;
  ASSERT_EQ(DateSignal.N, kN);
  ASSERT_EQ(MarkersPresent, 1);

  for (const auto &c : cases) {
    for (int lang : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (lang ? " (English)" : " (Russian)"));
      gPopups.clear();
      LangFlag = lang;
      const Snapshot before = Take();
      ASSERT_EQ(before.samples[999], static_cast<float>(49 / 256.0));
      ASSERT_EQ(before.m1[3], 1);
      ASSERT_EQ(before.m2[5], 1);
      struct stat st {};
      ASSERT_EQ(stat(c.path.c_str(), &st), 0);
      gFailingDev = st.st_dev;
      gFailingIno = st.st_ino;
      gFailingAfter = c.failAfter;
      gFailingRead = 0;
      gFailingArmed = c.failAfter > 0;
      ChooseFile(c.path, VAL_EXISTING_FILE_SELECTED);
      ChooseFileItem(MENUBAR_FILE_ZAGR_FILE);
      gFailingArmed = false;
      const auto shown = Messages();
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].title, lang ? "ERROR" : "ОШИБКА");
      const std::string base = c.openFails ? (lang ? "Error opening file" : "Ошибка при открытии файла!")
                                           : (lang ? "Error reading file" : "Ошибка чтения файла!");
      EXPECT_TRUE(StartsWith(shown[0].text, base)) << shown[0].text;
      EXPECT_NE(shown[0].text.find(c.path.string()), std::string::npos) << shown[0].text;
      EXPECT_NE(shown[0].text.find(lang || c.openFails ? c.detailEn : c.detailRu), std::string::npos)
          << shown[0].text;
      Snapshot after = Take();
      after.filePath = before.filePath;
      ExpectUnchanged(before, after);
      ProcessSystemEvents();
    }
  }
}

// Saving a signal with markers as ".wfe" when samples reach 1 V: the operator is told how many
// samples would come back without their integer part before anything is written, and chooses.
TEST_F(Editor, WfeWithMarkersAsksBeforeLosingTheIntegerPartOfSamples) {
  const char *kTextRu =
      "Сигнал содержит маркеры. Отсчётов, которые по модулю достигают 1 В или больше: 195.\n"
      "Файл .wfe с маркерами хранит только дробную часть отсчёта,\n"
      "поэтому эти отсчёты не будут прочитаны такими, как есть.\nВсё равно сохранить файл?";
  const char *kTextEn =
      "The signal has markers. Samples that reach 1 V or more in magnitude: 195.\n"
      "A .wfe file with markers keeps only the fractional part of each sample,\n"
      "so these samples would not be read back as they are.\nSave the file all the same?";
  const struct {
    const char *name;
    int markers;
    float peak;      // samples 100 .. 294 take it
    int answer;      // 1 "Сохранить", 2 "Отмена" (0: no question)
    bool written;
  } cases[] = {
      {"lossy_cancel.wfe", 1, 1.17f, 2, false},
      {"lossy_save.wfe", 1, 1.17f, 1, true},
      {"lossy.wfm", 1, 1.17f, 0, true},      // ".wfm" keeps the samples whole
      {"plain.wfe", 0, 1.17f, 0, true},      // no markers: plain values
      {"below.wfe", 1, 0.75f, 0, true},
  };
  for (const auto &c : cases) {
    for (int lang : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (lang ? " in English" : " in Russian"));
      SetUp();
      LangFlag = lang;
      for (int i = 100; i < 295; ++i) MasSignal[i] = c.peak;
      SignalSamplesChanged(100, 295);   // as every edit of the signal does
      MasMarker[0].flags[3] = 1;
      MarkersPresent = c.markers;
      const fs::path path = gDir / c.name;
      fs::remove(path);
      ChooseFile(path, VAL_NEW_FILE_SELECTED);
      if (c.answer != 0) gButtonAnswers.push_back(c.answer);
      ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Файл", "Сохранить сигнал в файле"}));
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(CountKind(PopupRequest::Generic), c.answer != 0 ? 1 : 0);
      if (c.answer != 0) {
        const Shown &q = gPopups.back();
        EXPECT_EQ(q.title, lang ? "Signal editor" : "Редактор сигналов");
        EXPECT_EQ(q.text, lang ? kTextEn : kTextRu);
        EXPECT_EQ(q.buttons, (std::vector<std::string>{lang ? "Save" : "Сохранить", lang ? "Cancel" : "Отмена"}));
      }
      EXPECT_EQ(fs::exists(path), c.written);
      EXPECT_EQ(PanelTitle(panelMP), c.written ? (lang ? "Signal editor  -  " : "Редактор сигналов  -  ") + path.string()
                                               : std::string("Редактор сигналов"));
    }
  }
}

// A longer signal typed, or a component added to a long segment, when memory runs short: the
// operator is told and the signal, its fields and the component list stay as they were.
TEST_F(Editor, LengthAndComponentsShortOfMemoryChangeNothing) {
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang ? "English" : "Russian");
    for (const bool markers : {false, true}) {
      SetUp();
      LangFlag = lang;
      // The storage of a freshly started editor, not that of a longer signal loaded before.
      MasSignal.assign(1025, 0.0f);
      MasSignal.shrink_to_fit();
      SignalSamplesChanged(0, 1025);
      for (int t = 0; t < 2; ++t) {
        MasMarker[t].flags.assign(1025, 0);
        MasMarker[t].flags.shrink_to_fit();
        MarkerSamplesChanged(t, 0, 1025);
      }
      MarkersPresent = markers ? 1 : 0;
      MasSignal[7] = 0.25f;
      gShortFrom = 1;
      OperateCtrl(toolbar2, ctrlKOL_TOCH, 5000009.0);
      gShortFrom = 0;
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].title, lang ? "Signal editor" : "Редактор сигналов");
      EXPECT_EQ(Messages()[0].text, lang ? "Not enough memory; the signal is unchanged." : "Недостаточно памяти; сигнал не изменён.");
      EXPECT_EQ(DateSignal.N, 1024u);
      EXPECT_EQ(Val(toolbar2, ctrlKOL_TOCH), 1024.0);
      EXPECT_NEAR(Val(toolbar2, ctrlDLINA_SCHKALY), 1024 * 8e-10, 1e-18);
      EXPECT_EQ(MasSignal[7], 0.25f);
    }

    // A segment of 5,000,000 points whose row of 40 MB cannot be had.
    SetUp();
    LangFlag = lang;
    SetPoints(5000000);
    ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
    ASSERT_EQ(DateSignal.segment.Nseg, 5000000);
    const int32_t count = DateSignal.segment.componentCount, counter = KomponCounter;
    const int32_t mapEntry = DateSignal.KomponMap[counter];
    gPopups.clear();
    gShortFrom = 1;
    OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 0.0);
    gShortFrom = 0;
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, lang ? "Not enough memory for the samples of the component; it was not computed."
                                       : "Недостаточно памяти для отсчётов компоненты; она не рассчитана.");
    EXPECT_EQ(DateSignal.segment.componentCount, count);
    EXPECT_EQ(KomponCounter, counter);
    EXPECT_EQ(DateSignal.KomponMap[counter], mapEntry);
    int items = -1;
    GetNumTreeItems(panelPR, PR_TREE, &items);
    EXPECT_EQ(items, count);
    HidePanel(panelPR);
  }
}

TEST_F(Editor, MissingFileAndNamelessPathAreRefused) {
  const Snapshot before = Take();
  const struct {
    const char *name;
    const char *first;
  } cases[] = {{"absent.wfe", "Ошибка при открытии файла!"}, {"signal.dat", "Ошибка чтения файла!"}};
  for (const auto &c : cases) {
    gPopups.clear();
    std::strcpy(FilePath, (gDir / c.name).c_str());
    EXPECT_NE(MenjuReadSignal22(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(Messages()[0].text, c.first)) << Messages()[0].text;
    Snapshot after = Take();
    after.filePath = before.filePath;
    ExpectUnchanged(before, after);
  }
}

TEST_F(Editor, LoadsKeepTheFilesPointCountEvenEmptyOrTiny) {
  // Whatever the count, the signal takes it: no raising to a minimum and no rounding to 16, which
  // would pad the signal with zeros that the next save writes.
  const uint32_t counts[] = {0, 1, 2, 3, 7, 623, 1000, 1023};
  for (const bool m16 : {false, true}) {
    for (const uint32_t n : counts) {
      for (const char *name : {"n.wfe", "n.wfm"}) {
        SetUp();
        int checked = 0;
        GetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, &checked);
        if ((checked != 0) != m16) OperateMenuItem(menubar1, MENUBAR_OPCII_KRATN);
        std::vector<double> samples(n);
        for (uint32_t i = 0; i < n; ++i) samples[i] = Ramp(i + 1);
        const fs::path path = gDir / name;
        WriteBytes(path, std::string(name) == "n.wfe" ? WfeBytes(0, 8e-10, samples)
                                                       : WfmBytes(1, n, 8e-10, 0xFFFFFF, samples));
        ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
        ChooseFileItem(MENUBAR_FILE_ZAGR_FILE);
        SCOPED_TRACE(std::string(name) + " of " + std::to_string(n) + (m16 ? " under multiple of 16" : ""));
        ASSERT_TRUE(Messages().empty()) << Messages()[0].text;
        ASSERT_EQ(DateSignal.N, n);
        EXPECT_EQ(Val(toolbar2, ctrlKOL_TOCH), n);
        EXPECT_DOUBLE_EQ(DateSignal.T, n * 8e-10);
        // The duration field shows that length too, below the 1024 periods a typed one holds.
        EXPECT_DOUBLE_EQ(Val(toolbar2, ctrlDLINA_SCHKALY), n * 8e-10);
        for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(MasSignal[i], static_cast<float>(Ramp(i + 1))) << i;
        // The redraw, the view's scroll steps and the overview click on it divide nothing by zero.
        ProcessSystemEvents();
        ScrollStepForward(nullptr);
        ScrollStepBack(nullptr);
        ProcessSystemEvents();
        for (double v : {DateSignal.windowStart, DateSignal.windowEnd, DateSignal.windowWidth, DateSignal.columnTime,
                         DateSignal.rowVolts})
          EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_GE(DateSignal.windowStart, 0.0);
        EXPECT_LE(DateSignal.windowEnd, DateSignal.T);
        if (n > 0) {  // the time axis of the main graph ends where the signal does
          double lo = 0, hi = 0;
          int mode = 0;
          GetAxisScalingMode(panelMP, MP_GRAPH, VAL_XAXIS, &mode, &lo, &hi);
          EXPECT_NEAR(hi, n * 8e-10, 1e-15);
        }
        double kolMax = 0;
        GetCtrlAttribute(panelPR, PR_KOL, ATTR_MAX_VALUE, &kolMax);
        EXPECT_TRUE(std::isfinite(kolMax));
        // Navigation and insertion on it stay within the signal.
        MakeComponent(std::max<uint32_t>(n, 1), Ramp);
        for (int control : {PR_COMMANDBUTTON_10, PR_PICTUREBUTTON2, PR_COMMANDBUTTON})
          if (Visible(panelPR, control) == 1) Press(control);   // what the operator sees there
        EXPECT_LE(static_cast<uint32_t>(DateSignal.fillPosition), DateSignal.N);
        EXPECT_LE(Val(panelPR, PR_VSTAVKA_2), DateSignal.N);
        EXPECT_TRUE(std::isfinite(Val(panelPR, PR_VSTAVKA_1)));
        // Saved again, the file is the one that was loaded.
        const fs::path again = gDir / (std::string("again_") + name);
        ChooseFile(again, VAL_NEW_FILE_SELECTED);
        ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
        EXPECT_EQ(fs::file_size(again), (std::string(name) == "n.wfe" ? 12u : 48u) + 8u * n);
      }
    }
  }
  int checked = 0;
  GetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, &checked);
  if (checked != 0) OperateMenuItem(menubar1, MENUBAR_OPCII_KRATN);
}

TEST_F(Editor, MultiChannelWfmAsksForTheChannelAndCannotBeReentered) {
  // Three channels of 32 samples, one block each.
  std::vector<double> s;
  for (int ch = 1; ch <= 3; ++ch)
    for (int i = 0; i < 32; ++i) s.push_back(ch / 8.0 + i / 256.0);
  const fs::path path = gDir / "three.wfm";
  WriteBytes(path, WfmBytes(3, 32, 8e-10, 0x00FF00, s));
  static int seenMax = 0, seenVisible = 0, seenActive = 0;
  static std::vector<Shown> seenPopups;
  seenMax = seenVisible = seenActive = 0;
  // The operator, while the question is open: tries to open another file, then picks channel 2.
  PostDeferredCall(
      [](void *) {
        double max = 0;
        GetCtrlAttribute(panelPK, PK_KANAL, ATTR_MAX_VALUE, &max);
        seenMax = static_cast<int>(max);
        GetPanelAttribute(panelPK, ATTR_VISIBLE, &seenVisible);
        seenActive = FileCommandActive();
        ChooseFile(gDir / "other.wfe", VAL_EXISTING_FILE_SELECTED);
        ChooseFileItem(MENUBAR_FILE_ZAGR_FILE);
        ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
        seenPopups = gPopups;
        gFileAnswers.clear();
        OperateCtrl(panelPK, PK_KANAL, 2);
        SendCtrlEvent(panelPK, PK_CLOSE, EVENT_COMMIT, 0, 0);
      },
      nullptr);
  std::strcpy(FilePath, path.c_str());
  EXPECT_EQ(MenjuReadSignal22(), 0);
  EXPECT_EQ(seenMax, 3);
  EXPECT_EQ(seenVisible, 1);
  EXPECT_EQ(seenActive, 1);
  // Both commands were refused with a message each, and neither opened its dialog.
  ASSERT_EQ(seenPopups.size(), 2u);
  for (const Shown &p : seenPopups) {
    EXPECT_EQ(p.kind, PopupRequest::Message);
    EXPECT_TRUE(StartsWith(p.text, "Выполняется операция с файлом.")) << p.text;
  }
  EXPECT_FALSE(FileCommandActive());
  EXPECT_EQ(PKClosed, 1);
  int visible = 1;
  GetPanelAttribute(panelPK, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(MasSignal[i], static_cast<float>(2 / 8.0 + i / 256.0)) << i;
  for (uint32_t i = 32; i < DateSignal.N; ++i) ASSERT_EQ(MasSignal[i], 0.0f) << i;
  EXPECT_EQ(DateSignal.plotColour, 0x00FF00);
}

TEST_F(Editor, OversizedMultiChannelWfmIsRefusedBeforeTheQuestion) {
  const fs::path path = gDir / "huge3.wfm";
  WriteBytes(path, WfmBytes(3, 5000010, 8e-10, 0, std::vector<double>(8, 0.5)));
  const Snapshot before = Take();
  static int asked = 0;
  asked = 0;
  // Should the question appear after all, it is answered, so that the test ends.
  PostDeferredCall(
      [](void *) {
        GetPanelAttribute(panelPK, ATTR_VISIBLE, &asked);
        if (asked) SendCtrlEvent(panelPK, PK_CLOSE, EVENT_COMMIT, 0, 0);
      },
      nullptr);
  std::strcpy(FilePath, path.c_str());
  EXPECT_NE(MenjuReadSignal22(), 0);
  ProcessSystemEvents();
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(StartsWith(Messages()[0].text, "Ошибка чтения файла!")) << Messages()[0].text;
  EXPECT_NE(Messages()[0].text.find("5000010"), std::string::npos) << Messages()[0].text;
  Snapshot after = Take();
  after.filePath = before.filePath;
  ExpectUnchanged(before, after);
}

TEST_F(Editor, ClosingTheProgramDuringTheChannelQuestionLoadsNothing) {
  const fs::path path = gDir / "two.wfm";
  WriteBytes(path, WfmBytes(2, 16, 8e-10, 0, std::vector<double>(32, 0.5)));
  const Snapshot before = Take();
  PostDeferredCall([](void *) { QuitFlag = 1; }, nullptr);
  std::strcpy(FilePath, path.c_str());
  EXPECT_NE(MenjuReadSignal22(), 0);
  QuitFlag = 0;
  Snapshot after = Take();
  after.filePath = before.filePath;
  ExpectUnchanged(before, after);
  EXPECT_FALSE(FileCommandActive());
}

TEST_F(Editor, TheFilesOwnNameDecidesItsLayoutNotItsFolder) {
  // Saved from the File menu into folders whose names hold other layouts, and loaded back.
  const struct {
    const char *folder, *name;
    std::size_t size;   // for the 1024 points of the signal
    const char *head;   // the first bytes
  } cases[] = {
      {"take1.wfm", "export.csv", 64u * (9 + 1024), "1;"},
      {"old.csv", "sig.wfe.csv", 12u + 8u * 1024, ""},
      {"a.wfe", "b.wfm", 48u + 8u * 1024, ""},
  };
  for (const auto &c : cases) {
    SetUp();
    for (uint32_t i = 0; i < 1024; ++i) MasSignal[i] = static_cast<float>(Ramp(i));
    const fs::path dir = gDir / c.folder;
    fs::create_directories(dir);
    const fs::path path = dir / c.name;
    ChooseFile(path, VAL_NEW_FILE_SELECTED);
    ASSERT_EQ(OperateMenuItem(menubar1, MENUBAR_FILE_SOXR_FILE), 0);
    ASSERT_TRUE(Messages().empty()) << c.name << ": " << Messages()[0].text;
    EXPECT_EQ(fs::file_size(path), c.size) << path;
    EXPECT_EQ(ReadBytes(path).substr(0, std::strlen(c.head)), c.head) << path;
    std::fill(MasSignal.begin(), MasSignal.end(), 0.0f);
    ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
    ASSERT_EQ(OperateMenuItem(menubar1, MENUBAR_FILE_ZAGR_FILE), 0);
    ASSERT_TRUE(Messages().empty()) << c.name << ": " << Messages()[0].text;
    EXPECT_EQ(DateSignal.N, 1024u);
    for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(MasSignal[i], static_cast<float>(Ramp(i))) << path << " " << i;
  }
}

TEST_F(Editor, SaveDialogCancelOverwriteAndNoLayout) {
  MasSignal[0] = 0.5f;
  const fs::path existing = gDir / "exists.wfm";
  WriteBytes(existing, "old contents");
  std::strcpy(FilePath, "/kept/path.wfe");

  // Cancel: nothing shown but the dialog, no path taken, no file written.
  ChooseFile(gDir / "never.wfe", VAL_NO_FILE_SELECTED);
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  EXPECT_EQ(gPopups.size(), 1u);
  EXPECT_EQ(gPopups[0].title, "Записать в файл");
  EXPECT_STREQ(FilePath, "/kept/path.wfe");
  EXPECT_FALSE(fs::exists(gDir / "never.wfe"));
  EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов");

  // An existing file, "Нет": the dialog again (cancelled there); the file is untouched.
  gPopups.clear();
  ChooseFile(existing, VAL_EXISTING_FILE_SELECTED);
  ChooseFile(existing, VAL_NO_FILE_SELECTED);
  gButtonAnswers = {2};
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  ASSERT_EQ(gPopups.size(), 3u);
  EXPECT_EQ(gPopups[1].kind, PopupRequest::Generic);
  EXPECT_EQ(gPopups[1].title, "Редактор сигналов");
  EXPECT_EQ(gPopups[1].text, "Файл с таким именем уже существует. Сохранить компоненты в файле?");
  EXPECT_EQ(gPopups[1].buttons, (std::vector<std::string>{"Да", "Нет"}));
  EXPECT_EQ(gPopups[2].kind, PopupRequest::FileSelect);
  EXPECT_EQ(ReadBytes(existing), "old contents");

  // "Да": rewritten.
  gPopups.clear();
  ChooseFile(existing, VAL_EXISTING_FILE_SELECTED);
  gButtonAnswers = {1};
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  EXPECT_EQ(ReadBytes(existing).size(), 48u + 8u * 1024u);
  EXPECT_EQ(DoubleAt(ReadBytes(existing), 48), 0.5);
  EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов  -  " + existing.string());

  // A name that names no layout: refused with a message, no file made, title unchanged.
  SetPanelAttribute(panelMP, ATTR_TITLE, "Редактор сигналов");
  gPopups.clear();
  const fs::path nameless = gDir / "signal.dat";
  ChooseFile(nameless, VAL_NEW_FILE_SELECTED);
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "ОШИБКА");
  EXPECT_TRUE(StartsWith(Messages()[0].text, "Ошибка записи в файл!")) << Messages()[0].text;
  EXPECT_FALSE(fs::exists(nameless));
  EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов");
  // The English prompt buttons.
  LangFlag = 1;
  gPopups.clear();
  ChooseFile(existing, VAL_EXISTING_FILE_SELECTED);
  gButtonAnswers = {1};
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  ASSERT_GE(gPopups.size(), 2u);
  EXPECT_EQ(gPopups[0].title, "Write to file");
  EXPECT_EQ(gPopups[1].buttons, (std::vector<std::string>{"Yes ", " No"}));
  EXPECT_EQ(PanelTitle(panelMP), "Signal editor  -  " + existing.string());
}

// A FIFO, a device or a folder chosen for loading gives the opening error at once (a FIFO used
// to hang the editor) and changes nothing; a read-only file chosen for saving is refused with a
// message and keeps its bytes; a link is saved through, to the file it points at.
TEST_F(Editor, SpecialFilesReadOnlyTargetsAndLinks) {
  for (const auto &c : suite_test::kSpecialFiles) {
    if (c.kind == suite_test::Special::Huge) continue;
    SCOPED_TRACE(c.name);
    SetUp();
    const Snapshot before = Take();
    const fs::path path = gDir / (std::to_string(int(c.kind)) + ".wfe");
    ASSERT_TRUE(suite_test::PlantSpecial(c.kind, path));
    ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
    ChooseFileItem(MENUBAR_FILE_ZAGR_FILE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(Messages()[0].text, "Ошибка при открытии файла!")) << Messages()[0].text;
    EXPECT_NE(Messages()[0].text.find("not a regular file"), std::string::npos) << Messages()[0].text;
    Snapshot after = Take();
    after.filePath = before.filePath;
    ExpectUnchanged(before, after);
  }

  SetUp();
  MasSignal[0] = 0.5f;
  const fs::path readOnly = gDir / "ro.wfm";
  WriteBytes(readOnly, "old contents");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  for (int lang : {0, 1}) {
    LangFlag = lang;
    gPopups.clear();
    ChooseFile(readOnly, VAL_EXISTING_FILE_SELECTED);
    gButtonAnswers = {1};
    ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, lang ? "Error opening file!\n" + readOnly.string() +
                                             ": the file is read-only; it was not replaced."
                                       : "Ошибка при открытии файла!\n" + readOnly.string() +
                                             ": файл только для чтения, он не заменён.");
    EXPECT_EQ(ReadBytes(readOnly), "old contents");
  }

  LangFlag = 0;
  const fs::path target = gDir / "target.wfm", link = gDir / "link.wfm";
  WriteBytes(target, "old contents");
  fs::create_symlink(target, link);
  ChooseFile(link, VAL_EXISTING_FILE_SELECTED);
  gButtonAnswers = {1};
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(DoubleAt(ReadBytes(target), 48), 0.5);
}

// The overwrite question on the real dialog with the real keys: the focus rests on "Да", yet
// Enter answers "Нет" and opens the file dialog again; Escape answers nothing.
TEST_F(Editor, OverwriteQuestionTakesEnterAsNoAndIgnoresEscape) {
  const fs::path existing = gDir / "keys.wfe";
  WriteBytes(existing, "old contents");
  std::vector<std::string> keys;   // what each real question was answered with
  bool escapeKeptItOpen = false;
  PopupResponder script = SetPopupResponder({});
  SetPopupResponder([&](const PopupRequest &r) {
    if (r.kind != PopupRequest::Generic) return Respond(r);
    gPopups.push_back({r.kind, r.title, r.text, r.buttons});
    // The real dialog, with the bindings the editor asked for. This responder steps aside
    // meanwhile: nothing it captured is read once it is moved out.
    std::vector<std::string> *answered = &keys;
    bool *kept = &escapeKeptItOpen;
    const PopupRequest request = r;
    PopupResponder self = SetPopupResponder({});
    QTimer::singleShot(0, [answered, kept] {
      std::vector<std::string> &keys = *answered;
      bool &escapeKeptItOpen = *kept;
      QWidget *dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
      keys.push_back(qobject_cast<QPushButton *>(focus) ? qobject_cast<QPushButton *>(focus)->text().toStdString()
                                                        : std::string());
      if (keys.size() == 1) {
        QTest::keyClick(focus, Qt::Key_Return);
      } else {
        QTest::keyClick(focus, Qt::Key_Escape);
        escapeKeptItOpen = dialog->isVisible();
        QTest::keyClick(focus, Qt::Key_Space);   // the focused "Да"
      }
    });
    PopupAnswer a;
    a.result = GenericMessagePopup(request.title.c_str(), request.text.c_str(), request.buttons[0].c_str(),
                                   request.buttons[1].c_str(), nullptr, request.activeButton, request.enterButton,
                                   request.escapeButton);
    SetPopupResponder(std::move(self));
    return a;
  });
  ChooseFile(existing, VAL_EXISTING_FILE_SELECTED);   // Enter: "Нет", the dialog again
  ChooseFile(existing, VAL_EXISTING_FILE_SELECTED);   // Escape does nothing, then "Да"
  ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Файл", "Сохранить сигнал в файле"}));
  SetPopupResponder(script);
  EXPECT_EQ(keys, (std::vector<std::string>{"Да", "Да"}));
  EXPECT_EQ(CountKind(PopupRequest::FileSelect), 2);
  EXPECT_TRUE(escapeKeptItOpen);
  EXPECT_EQ(ReadBytes(existing).size(), 12u + 8u * 1024u);   // rewritten after "Да"
}

TEST_F(Editor, ShortWriteIsReportedAsAFailure) {
  // Files may not grow past 4 KB: the samples of a 1024-point ".wfm" (8240 bytes) are cut short.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const fs::path path = gDir / "cut.wfm";
  ChooseFile(path, VAL_NEW_FILE_SELECTED);
  ChooseFileItem(MENUBAR_FILE_SOXR_FILE);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "ОШИБКА");
  EXPECT_TRUE(StartsWith(Messages()[0].text, "Ошибка записи в файл!")) << Messages()[0].text;
  EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов");
  int visible = 1;
  GetPanelAttribute(panelPM, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 0);
}

TEST_F(Editor, ToolbarButtonsRunTheCommands) {
  const fs::path path = gDir / "toolbar.wfe";
  MasSignal[5] = -0.125f;
  ChooseFile(path, VAL_NEW_FILE_SELECTED);
  ASSERT_TRUE(suite_test::ClickToolButton(panelMP, "Сохранить файл"));
  ASSERT_TRUE(fs::exists(path));
  // The wait panel carried the save's text (and is hidden again).
  char wait[128] = {};
  GetCtrlVal(panelPM, PM_TEXTMSG, wait, sizeof wait);
  EXPECT_STREQ(wait, "Ждите, идёт загрузка данных в файл!");
  MasSignal[5] = 0.0f;
  ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
  ASSERT_TRUE(suite_test::ClickToolButton(panelMP, "Открыть файл"));
  EXPECT_EQ(MasSignal[5], -0.125f);
  GetCtrlVal(panelPM, PM_TEXTMSG, wait, sizeof wait);
  EXPECT_STREQ(wait, "Ждите, идёт загрузка данных из файла!");
  int visible = 1;
  GetPanelAttribute(panelPM, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 0);
  EXPECT_EQ(CountKind(PopupRequest::FileSelect), 2);
  EXPECT_EQ(gPopups[1].title, "Читать из файла");
}

#elif SCENARIO == SCENARIO_CMDLINE

TEST_F(Editor, CommandLineFileOpensAtStart) {
  EXPECT_TRUE(Messages().empty());
  // 40 samples; where the point count's own limits lengthen the signal, with zeros.
  ASSERT_GE(DateSignal.N, static_cast<uint32_t>(kCmdSamples));
  for (uint32_t k = kCmdSamples; k < DateSignal.N; ++k) {
    ASSERT_EQ(MasSignal[k], 0.0f) << k;
    ASSERT_EQ(MasMarker[1].flags[k], 0) << k;
  }
  EXPECT_DOUBLE_EQ(DateSignal.dt, 4e-10);
  EXPECT_EQ(RingIndex(), 1);
  EXPECT_EQ(MarkersPresent, 1);
  EXPECT_EQ(SignalFormed, 1);
  for (int k = 0; k < kCmdSamples; ++k) {
    // Marked samples come back on the 2^-8 grid of the coded magnitude; these lie on it.
    EXPECT_EQ(MasSignal[k], static_cast<float>(CmdSample(k))) << k;
    EXPECT_EQ(MasMarker[0].flags[k], 0) << k;
    EXPECT_EQ(MasMarker[1].flags[k], k % 2 == 0 ? 1 : 0) << k;
  }
  EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов  -  " + (gDir / "start.wfe").string());
}

#elif SCENARIO == SCENARIO_LONG_PATH

TEST_F(Editor, OverlongCommandLinePathIsRefused) {
  // One message, the default signal, no path taken.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "Редактор сигналов");
  EXPECT_EQ(Messages()[0].text, "Путь к файлу длиннее 259 символов; файл не загружен.");
  EXPECT_EQ(DateSignal.N, 1024u);
  EXPECT_STREQ(FilePath, "");
  EXPECT_EQ(SignalFormed, 0);
  EXPECT_EQ(PanelTitle(panelMP), "Редактор сигналов");
}

#endif
