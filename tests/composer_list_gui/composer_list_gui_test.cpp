// The component list, the undo history and the component-set files as an operator uses them:
// the segment panel opened from the menu, components added with the add and formula buttons,
// deleted with their row buttons, the history stepped with the composer toolbar, sets saved and
// opened through its file items; dialogs and messages answered by a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/byte_files.h"
#include "../common/menu_driver.h"
#include "../common/popup_script.h"
#include "../common/temp_dir.h"
#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "composer/komponent_list.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "shell/toolbar_tables.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

namespace {

using Shown = suite_test::ShownPopup;
suite_test::PopupScript gScript;
std::vector<Shown> &gPopups = gScript.shown;
std::deque<PopupAnswer> &gFileAnswers = gScript.files;
std::deque<int> &gButtonAnswers = gScript.buttons;
int gStartResult = 1;

const fs::path &Dir() {
  static suite_test::TempDir temp("wavsmith_list_");  // removed when the program ends
  return temp.path();
}

void StartOnce() {
  if (gStartResult != 1) return;
  const fs::path &dir = Dir();
  std::ofstream(dir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  fs::copy_file(SUITE_SOURCE_DIR "/wavsmith/ui/wavsmith_english.lwl", dir / "wavsmith_english.lwl");
  fs::current_path(dir);
  SetPopupResponder([](const PopupRequest &r) { return gScript.Respond(r); });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  gStartResult = WavsmithStartup(1, argv);
}

void ChooseFile(const fs::path &p, int result) { gFileAnswers.push_back({result, p.string()}); }

int CountKindGeneric() {
  return static_cast<int>(std::count_if(gPopups.begin(), gPopups.end(),
                                        [](const Shown &s) { return s.kind == PopupRequest::Generic; }));
}

int Messages() {
  return static_cast<int>(std::count_if(gPopups.begin(), gPopups.end(),
                                        [](const Shown &s) { return s.kind == PopupRequest::Message; }));
}

// ------------------------------------------------------------------ the panel as operated

void Put(RowCtrl c, double v) { SetCtrlVal(RowPanel(c), RowControl(c), v); }
double Val(RowCtrl c) {
  double v = 0;
  GetCtrlVal(RowPanel(c), RowControl(c), &v);
  return v;
}
void Type(RowCtrl c, double v) { OperateCtrl(RowPanel(c), RowControl(c), v); }

void ChooseType(int type) {
  EnsureTypeTable();
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, static_cast<double>(type));
  SetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, CatalogueName(type));
  SetParamRows(type);
}

// Adds a sine of `frequency` Hz and peak-to-peak `pp` with the add button.
void AddSine(double frequency = 1e6, double pp = 2.0) {
  ChooseType(2);
  Type(RowCtrl::FREGUENC_5_0, frequency);
  Put(RowCtrl::AMPLITUDA2, pp);
  Put(RowCtrl::FASA, 0.0);
  Put(RowCtrl::OFFS_6_2, 0.0);
  OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 0.0);
}

// Types a formula and applies it with the formula button.
void AddFormula(const char *text) {
  ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, text);
  OperateCtrl(panelPR, PR_COMMANDBUTTON_6, 0.0);
}

void Press(int control) { OperateCtrl(panelPR, control, 0.0); }

// The composer toolbar's items: 1 open, 3 save, 5 step back, 7 step forward, 9 delete all.
const ToolbarItemRec &Item(int item) { return toolbar11Items[item - 1]; }
bool Dimmed(int item) {
  int d = -1;
  Toolbar_GetItemAttribute(toolbar11, item, TOOLBAR_ATTR_ITEM_DIMMED, &d);
  return d != 0;
}
// Clicks an item as the mouse does: a dimmed item does nothing.
void Click(int item) {
  QTest::mouseClick(CtrlWidget(Item(item).panel, Item(item).control), Qt::LeftButton);
  ProcessSystemEvents();
}

std::string TreeCell(int item, int column) {
  char text[1024] = {};
  GetTreeCellAttribute(panelPR, PR_TREE, item, column, ATTR_LABEL_TEXT_CELL, text, sizeof text);
  return text;
}
int TreeItems() {
  int n = -1;
  GetNumTreeItems(panelPR, PR_TREE, &n);
  return n;
}
int Plots() {
  int n = -1;
  GetPlotCount(panelPR, PR_GRAPH, &n);
  return n;
}
int Visible(int panel, int control) {
  int v = -1;
  GetCtrlAttribute(panel, control, ATTR_VISIBLE, &v);
  return v;
}
std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (int i = 0; i < TreeItems(); ++i) out.push_back(TreeCell(i, 0));
  return out;
}

constexpr double kDt = 8e-10;

class ComponentList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOnce(); }
  void SetUp() override {
    ASSERT_EQ(gStartResult, 0);
    // A signal of 100,000 points at 1.25 GHz: room for segments up to 80 us.
    OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0);
    OperateCtrl(toolbar2, ctrlKOL_TOCH, 100000.0);
    OperateMenuItem(menubar1, MENUBAR_SEGMENT22);
    // An empty list on a 1e-5 s segment of 12500 points, an empty history. "Delete all" is
    // shown only while the list holds components.
    if (Visible(panelPR, PR_DELET_K_0) == 1) Press(PR_DELET_K_0);
    for (SegmentState &h : DateSignal.history) h = SegmentState{};
    HistoryCount = HistoryNewest = 0;
    std::fill(std::begin(DateSignal.KomponMap), std::end(DateSignal.KomponMap), 0);
    OperateCtrl(panelPR, PR_DLINA_SCHKALY, 1e-5);
    SetCtrlVal(panelPR, PR_RING1, 1);
    Toolbar_SetItemAttribute(toolbar11, 5, TOOLBAR_ATTR_ITEM_DIMMED, 1);
    Toolbar_SetItemAttribute(toolbar11, 7, TOOLBAR_ATTR_ITEM_DIMMED, 1);
    LangFlag = 0;
    gPopups.clear();
    gFileAnswers.clear();
    gButtonAnswers.clear();
  }
};

TEST_F(ComponentList, DeletingAComponentMarksTheFormulasThatNameIt) {
  ASSERT_EQ(DateSignal.segment.Nseg, 12500);
  AddSine();
  AddFormula("K1*2");
  AddSine(2e6);
  AddFormula("K3+1");  // names another component
  ASSERT_EQ(Names(), (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
  Press(PR_DELETE_K[0]);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K2", "K3", "K4"}));
  const SegmentState &seg = DateSignal.segment;
  ASSERT_EQ(seg.componentCount, 3);
  EXPECT_STREQ(seg.records[0].text, "K1*2   #НССЫЛКА#   ");
  EXPECT_EQ(seg.records[0].brokenRef, 1);
  EXPECT_EQ(TreeCell(0, 2), "K1*2   #НССЫЛКА#   ");
  EXPECT_EQ(seg.records[2].brokenRef, 0);
  EXPECT_EQ(Plots(), 2);  // K3 and K4; K2 is marked
  EXPECT_EQ(Visible(panelPR, PR_C[3]), 0);
  EXPECT_EQ(KomponCounter, 4);
  // The numbers stay; the next add is K5, and K3's entry leads to its new slot.
  EXPECT_EQ(DateSignal.KomponMap[0], 0);
  EXPECT_EQ(DateSignal.KomponMap[2], 2);
  AddSine();
  EXPECT_EQ(Names().back(), "K5");

  // Deleting the last one gives its number back.
  Press(PR_DELETE_K[3]);
  AddSine();
  EXPECT_EQ(Names().back(), "K5");
}

TEST_F(ComponentList, DeletingAllKeepsTheMapAndStartsAgainAtK1) {
  AddSine();
  AddSine();
  Press(PR_DELET_K_0);
  EXPECT_EQ(TreeItems(), 0);
  EXPECT_EQ(Plots(), 0);
  EXPECT_EQ(Visible(panelPR, PR_DELET_K_0), 0);
  EXPECT_EQ(DateSignal.KomponMap[1], 2);
  AddSine();
  EXPECT_EQ(Names(), std::vector<std::string>{"K1"});
  EXPECT_EQ(DateSignal.KomponMap[0], 1);
  // Delete it and add K1 again: K2's old entry must not lead to the new K1.
  Press(PR_DELETE_K[0]);
  AddSine();
  EXPECT_EQ(DateSignal.KomponMap[0], 1);
  EXPECT_EQ(DateSignal.KomponMap[1], 0);
}

TEST_F(ComponentList, ANewSegmentLengthRebuildsEveryComponentAndPushesOnce) {
  AddSine(1e6);
  AddFormula("K1*2");
  AddSine(2e6);
  ASSERT_DOUBLE_EQ(DateSignal.segment.records[0].cycles, 10.0);
  const int pushes = HistoryCount;
  OperateCtrl(panelPR, PR_DLINA_SCHKALY, 2e-5);
  const SegmentState &seg = DateSignal.segment;
  EXPECT_EQ(seg.Nseg, 25000);
  double points = 0;
  GetCtrlVal(panelPR, PR_KOL_TOCH, &points);
  EXPECT_EQ(points, 25000.0);
  EXPECT_DOUBLE_EQ(seg.records[0].frequency, 1e6);
  EXPECT_DOUBLE_EQ(seg.records[0].cycles, 20.0);
  EXPECT_DOUBLE_EQ(seg.records[2].cycles, 40.0);
  ASSERT_EQ(MasDateKOMPON.Samples(1), 25001u);
  EXPECT_NEAR(MasDateKOMPON.Row(1)[20000 + 312], 2 * MasDateKOMPON.Row(0)[20000 + 312], 1e-12);
  EXPECT_NE(TreeCell(0, 2).find("20.0"), std::string::npos) << TreeCell(0, 2);
  EXPECT_EQ(HistoryCount, pushes + 1);
  EXPECT_EQ(DateSignal.history[HistoryCount - 1].Nseg, 25000);
  EXPECT_EQ(Plots(), 3);

  // Points typed give the duration back.
  OperateCtrl(panelPR, PR_KOL_TOCH, 12500.0);
  EXPECT_NEAR(seg.segmentDuration, 1e-5, 1e-18);
  double shown = 0;
  GetCtrlVal(panelPR, PR_DLINA_SCHKALY, &shown);
  EXPECT_NEAR(shown, 1e-5, 1e-18);
  EXPECT_EQ(HistoryCount, std::min(pushes + 2, MAX_HISTORY));
}

TEST_F(ComponentList, StepsBackAndForwardThroughTheToolbar) {
  EXPECT_TRUE(Dimmed(5));
  EXPECT_TRUE(Dimmed(7));
  AddSine();
  EXPECT_TRUE(Dimmed(5));  // one state: nothing before it
  AddSine(2e6);
  EXPECT_FALSE(Dimmed(5));
  const std::vector<double> k2(MasDateKOMPON.Row(1), MasDateKOMPON.Row(1) + 12501);

  Click(5);
  EXPECT_EQ(Names(), std::vector<std::string>{"K1"});
  EXPECT_EQ(KomponCounter, 1);
  EXPECT_TRUE(Dimmed(5));
  EXPECT_FALSE(Dimmed(7));
  Click(5);  // dimmed: nothing happens
  EXPECT_EQ(Names(), std::vector<std::string>{"K1"});

  Click(7);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_EQ(std::vector<double>(MasDateKOMPON.Row(1), MasDateKOMPON.Row(1) + 12501), k2);
  EXPECT_EQ(DateSignal.segment.records[1].colour, 0x00FF00);
  EXPECT_TRUE(Dimmed(7));
  EXPECT_EQ(Plots(), 2);

  // Back, then a new state: the way forward is gone.
  Click(5);
  AddSine(3e6);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_TRUE(Dimmed(7));
  Click(7);
  EXPECT_NEAR(DateSignal.segment.records[1].frequency, 3e6, 1e4);  // on the sampling grid
}

TEST_F(ComponentList, ARestoreRebuildsTheMapAndKeepsMarkedFormulasInTheirSlots) {
  AddSine();
  AddFormula("K1*2");
  AddSine(2e6);
  Press(PR_DELETE_K[0]);  // K2 marked in slot 0, K3 in slot 1
  Click(5);               // K1, K2, K3 again
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2", "K3"}));
  EXPECT_EQ(DateSignal.KomponMap[0], 1);
  EXPECT_EQ(DateSignal.KomponMap[1], 2);
  EXPECT_EQ(DateSignal.KomponMap[2], 3);
  EXPECT_NEAR(MasDateKOMPON.Row(1)[312], 2 * MasDateKOMPON.Row(0)[312], 1e-12);

  gPopups.clear();
  Click(7);  // the state after the delete: the marked formula keeps slot 0 without a message
  EXPECT_EQ(Names(), (std::vector<std::string>{"K2", "K3"}));
  EXPECT_EQ(DateSignal.segment.componentCount, 2);
  EXPECT_EQ(DateSignal.segment.records[0].brokenRef, 1);
  EXPECT_DOUBLE_EQ(DateSignal.segment.records[1].frequency, 2e6);
  EXPECT_EQ(DateSignal.KomponMap[2], 2);
  EXPECT_EQ(Messages(), 0);
  EXPECT_EQ(Plots(), 1);
  EXPECT_EQ(KomponCounter, 3);
  AddSine();
  EXPECT_EQ(Names().back(), "K4");
}

TEST_F(ComponentList, ARightClickMakesTheEditStickyAndShowsTheStoredParameters) {
  AddSine(1e6, 1.0);
  AddSine(2e6, 3.0);
  SendCtrlEvent(panelPR, PR_RED_K[0], EVENT_RIGHT_CLICK, 0, 0);
  int on = 0, colour = 0;
  GetCtrlVal(panelPR, PR_RED_K[0], &on);
  GetCtrlAttribute(panelPR, PR_RED_K[0], ATTR_BACKCOLOR, &colour);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(colour, 0x00FFFF);
  EXPECT_EQ(RedaktMode, 1);
  int pan2 = 0;
  GetPanelAttribute(panelPAN2, ATTR_VISIBLE, &pan2);
  EXPECT_EQ(pan2, 1);
  EXPECT_DOUBLE_EQ(Val(RowCtrl::AMPLITUDA2), 1.0);
  EXPECT_DOUBLE_EQ(Val(RowCtrl::FREGUENC_5_0), 1e6);

  Put(RowCtrl::AMPLITUDA2, 4.0);
  OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 0.0);
  EXPECT_DOUBLE_EQ(DateSignal.segment.records[0].amplitude, 2.0);
  EXPECT_EQ(RedaktMode, 1);  // sticky: the edit stays open
  EXPECT_EQ(DateSignal.segment.componentCount, 2);

  OperateCtrl(panelPR, PR_RED_K[0], 0.0);  // off
  EXPECT_EQ(RedaktMode, 0);
  GetPanelAttribute(panelPAN2, ATTR_VISIBLE, &pan2);
  EXPECT_EQ(pan2, 0);
}

// ------------------------------------------------------------------ component-set files

using suite_test::Slurp;

TEST_F(ComponentList, ASetSavedAndOpenedGivesTheSameComponents) {
  AddSine(1e6, 1.0);
  AddFormula("ЛСГ3(K1*2)");
  SetCtrlVal(panelPR, PR_COLOR_K[1], 0x123456);
  OperateCtrl(panelPR, PR_COLOR_K[1], 0x123456);
  const SegmentState saved = DateSignal.segment;
  const std::vector<double> row1(MasDateKOMPON.Row(1), MasDateKOMPON.Row(1) + 12501);

  const fs::path path = Dir() / "two.cmn";
  fs::remove(path);
  ChooseFile(path, VAL_NEW_FILE_SELECTED);
  Click(3);
  const int savedStates = HistoryCount;
  ASSERT_EQ(fs::file_size(path), 76736u);
  char title[512] = {};
  GetPanelAttribute(panelPR, ATTR_TITLE, title, sizeof title);
  EXPECT_EQ(std::string(title), "Формирование сегментов  -  " + path.string());

  Press(PR_DELET_K_0);
  ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
  Click(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2"}));
  const SegmentState &seg = DateSignal.segment;
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(seg.records[k].type, saved.records[k].type);
    EXPECT_EQ(seg.records[k].colour, saved.records[k].colour);
    EXPECT_STREQ(seg.records[k].text, saved.records[k].text);
    EXPECT_EQ(seg.records[k].creationCounter, k);
  }
  EXPECT_EQ(std::vector<double>(MasDateKOMPON.Row(1), MasDateKOMPON.Row(1) + 12501), row1);
  EXPECT_EQ(KomponCounter, 2);
  // The history goes on after the states the file carries; a step back reaches the last of them.
  EXPECT_EQ(HistoryCount, std::min(savedStates + 1, MAX_HISTORY));
  EXPECT_EQ(Messages(), 0);
  EXPECT_FALSE(Dimmed(5));
  Click(5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2"}));
  Click(5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1"}));

  // Overwriting asks first; "Нет" asks for another path, which the operator cancels.
  const std::string before = Slurp(path);
  ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
  ChooseFile("", VAL_NO_FILE_SELECTED);
  gButtonAnswers.push_back(2);
  gPopups.clear();
  Click(3);
  ASSERT_EQ(gPopups.size(), 3u);
  EXPECT_EQ(gPopups[1].buttons, (std::vector<std::string>{"Да", "Нет"}));
  EXPECT_EQ(Slurp(path), before);
}

TEST_F(ComponentList, CancelledOrDamagedSetsChangeNothingAndPushNothing) {
  AddSine();
  const int pushes = HistoryCount;
  ChooseFile("", VAL_NO_FILE_SELECTED);
  Click(1);
  EXPECT_EQ(HistoryCount, pushes);
  EXPECT_EQ(Names(), std::vector<std::string>{"K1"});

  const fs::path bad = Dir() / "short.cmn";
  std::string image = Slurp(SUITE_SOURCE_DIR "/tests/files/fixtures/set.cmn");
  image.pop_back();
  std::ofstream(bad, std::ios::binary) << image;
  const uint32_t n = DateSignal.N;
  gPopups.clear();
  ChooseFile(bad, VAL_EXISTING_FILE_SELECTED);
  Click(1);
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(gPopups.back().title, "Редактор сигналов");
  EXPECT_EQ(gPopups.back().text.rfind("Ошибка чтения файла!", 0), 0u) << gPopups.back().text;
  EXPECT_EQ(Names(), std::vector<std::string>{"K1"});
  EXPECT_EQ(DateSignal.N, n);
  EXPECT_EQ(HistoryCount, pushes);
}

// Loads a signal file through the main window's menu.
void LoadSignal(const fs::path &p) {
  ChooseFile(p, VAL_EXISTING_FILE_SELECTED);
  ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Файл", "Загрузить сигнал из файла"}));
}

// What a set carries of the current state, record by record (the creation counters and the tree
// item count are renumbered by a read, by design).
void ExpectSameState(const SegmentState &a, const SegmentState &b) {
  EXPECT_EQ(a.Nseg, b.Nseg);
  EXPECT_EQ(a.segmentDuration, b.segmentDuration);
  ASSERT_EQ(a.componentCount, b.componentCount);
  for (int k = 0; k < a.componentCount; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const KomponentRec &x = a.records[k], &y = b.records[k];
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.number, y.number);
    EXPECT_EQ(x.colour, y.colour);
    EXPECT_EQ(x.amplitude, y.amplitude);
    EXPECT_EQ(x.frequency, y.frequency);
    EXPECT_EQ(x.cycles, y.cycles);
    EXPECT_STREQ(x.text, y.text);
    EXPECT_STREQ(x.typeName, y.typeName);
  }
}

// Whatever state the operator brings the editor into, a set saved from it opens again without a
// word and gives that state back: the header's point count, the segment and its components.
TEST_F(ComponentList, EveryStateTheOperatorReachesIsSavedAndOpenedAgain) {
  const fs::path empty = Dir() / "empty.wfe";
  std::ofstream(empty, std::ios::binary).write("\0\0\0\0\0\0\0\0\0\0\0\0", 12);  // no samples
  const struct {
    const char *what;
    std::function<void()> reach;
  } cases[] = {
      {"a signal of no points loaded", [&] { LoadSignal(empty); }},
      {"no points, then 1024 points and a sine",
       [&] {
         LoadSignal(empty);
         OperateCtrl(toolbar2, ctrlKOL_TOCH, 1024.0);
         ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
         AddSine(1e7, 1.0);
       }},
      {"the list emptied on a segment of no points, then 1024 points and a sine",
       [&] {
         LoadSignal(empty);
         ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
         AddFormula("0.25");
         Press(PR_DELET_K_0);   // an undo copy of no points
         OperateCtrl(toolbar2, ctrlKOL_TOCH, 1024.0);
         AddSine(1e7, 1.0);
       }},
      {"no points, a formula added to the empty segment",
       [&] {
         LoadSignal(empty);
         ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
         AddFormula("0.25");
       }},
      {"two components, one deleted", [&] {
         AddSine(1e6, 1.0);
         AddFormula("K1*3");
         Press(PR_DELETE_K[0]);
       }},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.reach();
    ASSERT_EQ(Messages(), 0) << gPopups.back().text;
    const uint32_t points = DateSignal.N;
    const SegmentState saved = DateSignal.segment;
    const fs::path path = Dir() / ("reached" + std::to_string(n++) + ".cmn");
    fs::remove(path);
    ChooseFile(path, VAL_NEW_FILE_SELECTED);
    Click(3);
    ASSERT_EQ(fs::file_size(path), 76736u);
    if (Visible(panelPR, PR_DELET_K_0) == 1) Press(PR_DELET_K_0);   // shown while the list holds any
    ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
    Click(1);
    ASSERT_EQ(Messages(), 0) << gPopups.back().text;
    EXPECT_EQ(DateSignal.N, points);
    ExpectSameState(DateSignal.segment, saved);
    EXPECT_EQ(TreeItems(), saved.componentCount);
    ProcessSystemEvents();
  }
  // Back to the signal the other tests expect.
  OperateCtrl(toolbar2, ctrlKOL_TOCH, 100000.0);
}

// The overwrite question of a set, shown as the real dialog and answered with the Enter key: it
// answers "Нет", so the file dialog comes again (here cancelled) and the file stays as it was.
TEST_F(ComponentList, EnterAtTheOverwriteQuestionAnswersNo) {
  AddSine();
  const fs::path path = Dir() / "keep.cmn";
  std::ofstream(path) << "old contents";
  const struct {
    int lang;
    const char *title, *text, *yes, *no;
  } cases[] = {
      {0, "Редактор сигналов", "Файл с таким именем уже существует. Сохранить компоненты в файле?", "Да", "Нет"},
      {1, "Signal editor", "A file with this name already exists. Save into this file?", "Yes", "No"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lang ? "English" : "Russian");
    LangFlag = c.lang;
    gPopups.clear();
    std::string focused, pressed;
    PopupResponder script = SetPopupResponder({});
    SetPopupResponder([&](const PopupRequest &r) {
      if (r.kind != PopupRequest::Generic) return gScript.Respond(r);
      gPopups.push_back({r.kind, r.title, r.text, r.buttons});
      const PopupRequest request = r;
      // The real dialog answers this one. This responder steps aside meanwhile (and may move), so
      // what it writes is reached through pointers taken before, not through this closure.
      std::string *focusedText = &focused, *pressedText = &pressed;
      PopupResponder self = SetPopupResponder({});
      QTimer::singleShot(0, [focusedText] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
          ADD_FAILURE() << "no dialog";
          return;
        }
        QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        if (auto *b = qobject_cast<QPushButton *>(focus)) *focusedText = b->text().toStdString();
        QTest::keyClick(focus, Qt::Key_Return);
      });
      PopupAnswer a;
      a.result = GenericMessagePopup(request.title.c_str(), request.text.c_str(), request.buttons[0].c_str(),
                                     request.buttons[1].c_str(), nullptr, request.activeButton, request.enterButton,
                                     request.escapeButton);
      *pressedText = a.result >= 1 && a.result <= 2 ? request.buttons[a.result - 1] : "?";
      SetPopupResponder(std::move(self));
      return a;
    });
    ChooseFile(path, VAL_EXISTING_FILE_SELECTED);
    ChooseFile("", VAL_NO_FILE_SELECTED);
    Click(3);
    SetPopupResponder(script);
    ASSERT_EQ(gPopups.size(), 3u);   // dialog, question, dialog again
    EXPECT_EQ(gPopups[1].title, c.title);
    EXPECT_EQ(gPopups[1].text, c.text);
    EXPECT_EQ(gPopups[1].buttons, (std::vector<std::string>{c.yes, c.no}));
    EXPECT_EQ(focused, c.yes);
    EXPECT_EQ(pressed, c.no);
    EXPECT_EQ(gPopups[2].kind, PopupRequest::FileSelect);
    EXPECT_EQ(Slurp(path), "old contents");
  }
}

// A set is written under a name ending in ".cmn", which the open dialog lists; a name that gains
// the extension asks before overwriting a file of that name.
TEST_F(ComponentList, ASetNameWithoutTheExtensionGetsIt) {
  AddSine();
  std::ofstream(Dir() / "taken.cmn") << "old contents";
  const struct {
    const char *typed;
    int dialogResult;
    const char *written;
    bool asked;
  } cases[] = {
      {"plain", VAL_NEW_FILE_SELECTED, "plain.cmn", false},
      {"set.cmn.bak", VAL_NEW_FILE_SELECTED, "set.cmn.bak.cmn", false},
      {"upper.CMN", VAL_NEW_FILE_SELECTED, "upper.CMN", false},
      {"taken", VAL_NEW_FILE_SELECTED, "taken.cmn", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    gPopups.clear();
    fs::remove(Dir() / c.typed);
    ChooseFile(Dir() / c.typed, c.dialogResult);
    gButtonAnswers.push_back(1);   // "Да" when asked
    Click(3);
    gButtonAnswers.clear();
    EXPECT_EQ(CountKindGeneric(), c.asked ? 1 : 0);
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(fs::file_size(Dir() / c.written), 76736u);
    if (std::string(c.written) != c.typed) {
      EXPECT_FALSE(fs::exists(Dir() / c.typed));
    }
    char title[512] = {};
    GetPanelAttribute(panelPR, ATTR_TITLE, title, sizeof title);
    EXPECT_EQ(std::string(title), "Формирование сегментов  -  " + (Dir() / c.written).string());
    // Opened again, it is the set that was saved.
    Press(PR_DELET_K_0);
    ChooseFile(Dir() / c.written, VAL_EXISTING_FILE_SELECTED);
    Click(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"K1"});
  }
}

// The fixture's set was made with a signal of 1000 points; the editor shows 5000.
TEST_F(ComponentList, ASetOfASmallerSignalSetsTheLengthTheMainWindowShows) {
  SetCtrlIndex(toolbar2, ctrlCHASTOTA_DISKR, 1);
  OperateCtrl(toolbar2, ctrlKOL_TOCH, 5000.0);
  ASSERT_EQ(DateSignal.N, 5000u);
  ChooseFile(SUITE_SOURCE_DIR "/tests/files/fixtures/set.cmn", VAL_EXISTING_FILE_SELECTED);
  Click(1);
  EXPECT_EQ(Messages(), 0);
  EXPECT_EQ(DateSignal.N, 1000u);
  EXPECT_DOUBLE_EQ(DateSignal.dt, 8e-10);
  double points = 0;
  GetCtrlVal(toolbar2, ctrlKOL_TOCH, &points);
  EXPECT_EQ(points, 1000.0);
  EXPECT_NEAR(DateSignal.T, 8e-7, 1e-18);
  double duration = 0;  // shorter than a typed duration may be, shown as it is
  GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &duration);
  EXPECT_NEAR(duration, 8e-7, 1e-18);
  EXPECT_GE(MasSignal.size(), 1001u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2"}));
  // K2 = ЛСГ3(K1*2): twice K1, smoothed over three points, so equal on the straight parts.
  ASSERT_EQ(MasDateKOMPON.Samples(1), 1001u);
  EXPECT_NEAR(MasDateKOMPON.Row(0)[62], 0.5 * std::sin(2 * M_PI * 62 / 250.0), 1e-9);
  EXPECT_NEAR(MasDateKOMPON.Row(1)[125], 2 * MasDateKOMPON.Row(0)[125], 1e-3);
  ProcessSystemEvents();  // the posted redraw reads the signal at its new length
}

// ------------------------------------------------------------------ what a restore puts back

// Picks a type in the chooser as the operator does: a left click on the type table opens it, a
// left click on the type's row applies it after the click. Returns the picture of that row.
std::string PickInChooser(int row) {
  SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
  const int chooser = panelPVF;
  EXPECT_GT(chooser, 0);
  if (chooser <= 0) return {};
  char picture[64] = {};
  GetTableCellVal(chooser, PVF_TABLE, Point{1, row}, picture, sizeof picture);
  SetActiveTableCell(chooser, PVF_TABLE, Point{3, row});
  SendCtrlEvent(chooser, PVF_TABLE, EVENT_LEFT_CLICK, 0, 0);
  ProcessSystemEvents();
  return picture;
}

struct TypeRow {
  double code = 0;
  std::string name, picture;
};
TypeRow ShownTypeRow() {
  TypeRow t;
  char text[512] = {};
  GetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, &t.code);
  GetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, text, sizeof text);
  t.name = text;
  GetTableCellVal(panelPR, PR_TABLE, Point{1, 1}, text, sizeof text);
  t.picture = text;
  return t;
}
bool RowShown(RowCtrl c) { return Visible(RowPanel(c), RowControl(c)) == 1; }

// A sine (chooser row 6) and a DC voltage (row 2) in the list; then either a step back to the sine
// alone or "Ред." on the component of the other type. The type table must then show one type
// whole (name, picture, code, its rows), and "Добавить" must add that very type.
TEST_F(ComponentList, TheTypeTableShowsTheTypeThatAddIsGoingToAdd) {
  struct Case {
    const char *what;
    bool stepBack;    // else "Ред." on slot `edit`
    int edit;
    int wantCode;
    const char *wantName;
  };
  const Case cases[] = {
      {"step back after adding DC", true, 0, 2, "Синусоидальный сигнал"},
      {"Ред. on the sine while DC is chosen", false, 0, 2, "Синусоидальный сигнал"},
      {"Ред. on DC while the sine is chosen", false, 1, 1, "Напряжение постоянного тока"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string sinePicture = PickInChooser(6);
    Type(RowCtrl::FREGUENC_5_0, 1e6);
    Put(RowCtrl::AMPLITUDA2, 2.0);
    Press(PR_COMMANDBUTTON_7);
    const std::string dcPicture = PickInChooser(2);
    ASSERT_NE(dcPicture, sinePicture);
    Put(RowCtrl::UROVENI, 0.25);
    Press(PR_COMMANDBUTTON_7);
    ASSERT_EQ(DateSignal.segment.componentCount, 2);
    ASSERT_EQ(DateSignal.segment.records[1].type, 1);
    if (!c.stepBack) PickInChooser(c.edit == 1 ? 6 : 2);  // the other type is chosen

    if (c.stepBack) {
      Click(5);
      ASSERT_EQ(Names(), std::vector<std::string>{"K1"});
    } else {
      OperateCtrl(panelPR, PR_RED_K[c.edit], 1.0);
      ASSERT_EQ(RedaktMode, 1);
    }
    const TypeRow shown = ShownTypeRow();
    EXPECT_EQ(shown.code, c.wantCode);
    EXPECT_EQ(shown.name, c.wantName);
    EXPECT_EQ(shown.picture, c.wantCode == 2 ? sinePicture : dcPicture);
    EXPECT_EQ(RowShown(RowCtrl::AMPLITUDA2), c.wantCode == 2);
    EXPECT_EQ(RowShown(RowCtrl::UROVENI), c.wantCode == 1);

    if (!c.stepBack) OperateCtrl(panelPR, PR_RED_K[c.edit], 0.0);  // the edit ends unchanged
    const int before = DateSignal.segment.componentCount;
    Press(PR_COMMANDBUTTON_7);
    ASSERT_EQ(DateSignal.segment.componentCount, before + 1);
    const KomponentRec &added = DateSignal.segment.records[before];
    EXPECT_EQ(added.type, c.wantCode);
    EXPECT_STREQ(added.typeName, c.wantName);
  }
}

// A step back across a change of the segment length puts back the points and the duration, in
// the record, in both fields and in the rows; a step forward the new ones. The last case shortens
// the signal between the change and the steps, so the longer state no longer fits the fields'
// limits as the signal sets them.
TEST_F(ComponentList, StepsAcrossASegmentLengthChangeRestorePointsAndDuration) {
  struct Case {
    int control;
    double typed;
    double signalPoints;  // typed into the main toolbar before the steps; 0: none
  };
  const Case cases[] = {{PR_DLINA_SCHKALY, 2e-5, 0}, {PR_KOL_TOCH, 25000, 0}, {PR_DLINA_SCHKALY, 2e-5, 20000}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.control == PR_KOL_TOCH ? "points typed" : "duration typed");
    SCOPED_TRACE(c.signalPoints);
    SetUp();
    AddSine(1e6);
    OperateCtrl(panelPR, c.control, c.typed);
    ASSERT_EQ(DateSignal.segment.Nseg, 25000);
    if (c.signalPoints > 0) OperateCtrl(toolbar2, ctrlKOL_TOCH, c.signalPoints);

    struct Want {
      int item;
      int32_t Nseg;
      double duration, cycles;
    };
    for (const Want &w : {Want{5, 12500, 1e-5, 10.0}, Want{7, 25000, 2e-5, 20.0}}) {
      SCOPED_TRACE(w.item);
      Click(w.item);
      const SegmentState &seg = DateSignal.segment;
      EXPECT_EQ(seg.Nseg, w.Nseg);
      EXPECT_NEAR(seg.segmentDuration, w.duration, 1e-18);
      double points = 0, duration = 0;
      GetCtrlVal(panelPR, PR_KOL_TOCH, &points);
      GetCtrlVal(panelPR, PR_DLINA_SCHKALY, &duration);
      EXPECT_EQ(points, w.Nseg);
      EXPECT_NEAR(duration, w.duration, 1e-18);
      EXPECT_EQ(MasDateKOMPON.Samples(0), static_cast<std::size_t>(w.Nseg) + 1);
      EXPECT_DOUBLE_EQ(seg.records[0].cycles, w.cycles);
    }
  }
  OperateCtrl(toolbar2, ctrlKOL_TOCH, 100000.0);
}

// A state kept at one sampling rate and put back at the other keeps its duration: its point count
// follows the rate now chosen, and its components are computed again over that duration, each
// sample at the time it had (steps back and forward through the toolbar).
TEST_F(ComponentList, StepsAcrossARateChangeKeepTheSegmentDuration) {
  struct Case {
    int from, to;          // rate ring values: 0 is 1.25E9, 1 is 2.5E9
    int32_t wantNseg;      // 1e-5 s at the rate chosen last
    int oldPerNew;         // 2: two samples of the old rate per new one; -2: two new per old one
  };
  const Case cases[] = {{0, 1, 25000, -2}, {1, 0, 12500, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.from == 0 ? "1.25E9 to 2.5E9" : "2.5E9 to 1.25E9");
    SetUp();
    OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, static_cast<double>(c.from));
    OperateCtrl(panelPR, PR_DLINA_SCHKALY, 1e-5);
    AddSine(1e6);
    AddSine(2e6);
    const std::vector<double> k2(MasDateKOMPON.Row(1), MasDateKOMPON.Row(1) + DateSignal.segment.Nseg + 1);
    OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, static_cast<double>(c.to));
    AddSine(3e6);
    ASSERT_EQ(DateSignal.segment.componentCount, 3);

    Click(5);
    ASSERT_EQ(Names(), (std::vector<std::string>{"K1", "K2"}));
    const SegmentState &seg = DateSignal.segment;
    EXPECT_EQ(seg.Nseg, c.wantNseg);
    EXPECT_NEAR(seg.segmentDuration, 1e-5, 1e-18);
    double points = 0, duration = 0;
    GetCtrlVal(panelPR, PR_KOL_TOCH, &points);
    GetCtrlVal(panelPR, PR_DLINA_SCHKALY, &duration);
    EXPECT_EQ(points, c.wantNseg);
    EXPECT_NEAR(duration, 1e-5, 1e-18);
    EXPECT_DOUBLE_EQ(seg.records[1].frequency, 2e6);
    EXPECT_DOUBLE_EQ(seg.records[1].cycles, 20.0);
    ASSERT_EQ(MasDateKOMPON.Samples(1), static_cast<std::size_t>(c.wantNseg) + 1);
    const double *row = MasDateKOMPON.Row(1);
    for (std::size_t i = 0;; i += 97) {  // the same times before and after
      const std::size_t then = c.oldPerNew > 0 ? 2 * i : i, now = c.oldPerNew > 0 ? i : 2 * i;
      if (then >= k2.size() || now > static_cast<std::size_t>(c.wantNseg)) break;
      ASSERT_NEAR(row[now], k2[then], 1e-9) << "at " << now;
    }
    Click(7);
    EXPECT_EQ(Names(), (std::vector<std::string>{"K1", "K2", "K3"}));
    EXPECT_EQ(DateSignal.segment.Nseg, static_cast<int32_t>(DateSignal.N));
    EXPECT_EQ(Messages(), 0);
  }
  OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0);
}

// The segment gets a new length while a sine is chosen: typed in the segment window's point count
// or duration, or carried over from the main window's point count or sampling rate, with the list
// empty or holding a component that is computed again. The frequency row keeps its frequency, the
// cycle row counts its periods over the new segment, and "Добавить" adds the sine the rows show,
// with their frequency and cycles in its record and its summary.
TEST_F(ComponentList, ANewSegmentLengthKeepsTheRowsAndTheAddedSineInAgreement) {
  struct Case {
    const char *what;
    int panel, control;
    double typed;
    bool withComponent;
    double wantDuration;
  };
  const Case cases[] = {
      {"points typed in the segment window", panelPR, PR_KOL_TOCH, 25000, false, 2e-5},
      {"duration typed in the segment window", panelPR, PR_DLINA_SCHKALY, 5e-6, false, 5e-6},
      {"duration typed with a component in the list", panelPR, PR_DLINA_SCHKALY, 2e-5, true, 2e-5},
      {"points of the signal typed in the main window", toolbar2, ctrlKOL_TOCH, 50000, false, 4e-5},
      {"sampling rate chosen in the main window", toolbar2, ctrlCHASTOTA_DISKR, 1, false, 8e-5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.withComponent) {
      PickInChooser(2);
      Put(RowCtrl::UROVENI, 0.25);
      Press(PR_COMMANDBUTTON_7);
      ASSERT_EQ(DateSignal.segment.componentCount, 1);
    }
    PickInChooser(6);
    ASSERT_EQ(ShownTypeRow().code, 2.0);
    Type(RowCtrl::FREGUENC_5_0, 1e6);
    ASSERT_NEAR(Val(RowCtrl::KOL_CIKL_5_2), 10.0, 1e-9);

    OperateCtrl(c.panel, c.control, c.typed);
    const SegmentState &seg = DateSignal.segment;
    ASSERT_NEAR(seg.segmentDuration, c.wantDuration, 1e-18);
    if (c.withComponent) PickInChooser(6);
    ASSERT_EQ(ShownTypeRow().code, 2.0);
    const double f = Val(RowCtrl::FREGUENC_5_0), period = Val(RowCtrl::PERIOD_KOMP_5_1);
    const double cycles = Val(RowCtrl::KOL_CIKL_5_2);
    EXPECT_NEAR(f, 1e6, 1e-3);
    EXPECT_NEAR(period, 1e-6, 1e-18);
    EXPECT_NEAR(cycles, c.wantDuration * 1e6, 1e-9);

    Put(RowCtrl::AMPLITUDA2, 2.0);
    Put(RowCtrl::FASA, 0.0);
    Put(RowCtrl::OFFS_6_2, 0.0);
    const int slot = seg.componentCount;
    Press(PR_COMMANDBUTTON_7);
    ASSERT_EQ(seg.componentCount, slot + 1);
    const KomponentRec &added = seg.records[slot];
    EXPECT_EQ(added.type, 2);
    EXPECT_DOUBLE_EQ(added.frequency, f);
    EXPECT_DOUBLE_EQ(added.cycles, cycles);
    char fs[64], ncyc[64];
    std::snprintf(fs, sizeof fs, "Fс=%.1eHz", f);
    std::snprintf(ncyc, sizeof ncyc, "Nцикл=%.1f", cycles);
    const std::string summary = TreeCell(slot, 2);
    EXPECT_NE(summary.find(fs), std::string::npos) << summary;
    EXPECT_NE(summary.find(ncyc), std::string::npos) << summary;
    ASSERT_EQ(MasDateKOMPON.Samples(slot), static_cast<std::size_t>(seg.Nseg) + 1);
    const double *row = MasDateKOMPON.Row(slot);
    for (int k = 0; k < seg.Nseg; k += 7)
      ASSERT_NEAR(row[k], std::sin(2 * M_PI * 1e6 * k * DateSignal.dt), 1e-6) << "sample " << k;
    EXPECT_EQ(Messages(), 0);
  }
  OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0);
  OperateCtrl(toolbar2, ctrlKOL_TOCH, 100000.0);
}

// The same for the carrier type: its frequency row keeps its frequency and its cycle row counts
// over the segment typed in the segment window, as the added component's record does.
TEST_F(ComponentList, ANewSegmentLengthKeepsTheCarrierTypeCyclesInAgreement) {
  PickInChooser(ChooserRowOf(19));
  ASSERT_EQ(ShownTypeRow().code, 19.0);
  Type(RowCtrl::FREGUENC_0, 1e6);
  const double f = Val(RowCtrl::FREGUENC_5_2);
  ASSERT_GT(f, 0.0);
  ASSERT_NEAR(Val(RowCtrl::KOL_CIKL_5_4), 1e-5 * f, 1e-9);
  OperateCtrl(panelPR, PR_KOL_TOCH, 25000);
  EXPECT_DOUBLE_EQ(Val(RowCtrl::FREGUENC_5_2), f);
  EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_4), 2e-5 * f, 1e-9);
  Put(RowCtrl::AMPLITUDA2, 2.0);
  Press(PR_COMMANDBUTTON_7);
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(DateSignal.segment.records[0].type, 19);
  EXPECT_NEAR(DateSignal.segment.records[0].cycles, 2e-5 * f, 1e-9);
  EXPECT_EQ(Messages(), 0);
}

// Turning one edit toggle on turns off the one that was on and leaves the look of the others.
TEST_F(ComponentList, TurningAnEditToggleOnLeavesTheOtherTogglesAsTheyLook) {
  AddSine();
  AddSine(2e6);
  AddSine(3e6);
  auto colour = [](int k) {
    int c = -2;
    GetCtrlAttribute(panelPR, PR_RED_K[k], ATTR_BACKCOLOR, &c);
    return c;
  };
  const int untouched = colour(2);
  SendCtrlEvent(panelPR, PR_RED_K[0], EVENT_RIGHT_CLICK, 0, 0);  // sticky: cyan
  ASSERT_EQ(colour(0), 0x00FFFF);
  OperateCtrl(panelPR, PR_RED_K[1], 1.0);
  int on0 = -1, on1 = -1;
  GetCtrlVal(panelPR, PR_RED_K[0], &on0);
  GetCtrlVal(panelPR, PR_RED_K[1], &on1);
  EXPECT_EQ(on0, 0);
  EXPECT_EQ(on1, 1);
  EXPECT_EQ(colour(2), untouched);
  EXPECT_EQ(colour(0), untouched);  // off again, it looks like the others
  OperateCtrl(panelPR, PR_RED_K[1], 0.0);
  // ... and like the toggles of a window as it is loaded, before the list ever touched them.
  const int fresh = LoadPanel(0, kResourceName, PR);
  ASSERT_GT(fresh, 0);
  int loaded = -2;
  GetCtrlAttribute(fresh, PR_RED_K[2], ATTR_BACKCOLOR, &loaded);
  EXPECT_EQ(loaded, untouched);
  DiscardPanel(fresh);
}

// A formula that names two components is marked once, whichever of them is deleted first.
TEST_F(ComponentList, AFormulaIsMarkedOnceWhenEveryComponentItNamesIsDeleted) {
  AddSine();
  AddSine(2e6);
  AddFormula("K1+K2");
  Press(PR_DELETE_K[0]);
  Press(PR_DELETE_K[0]);
  ASSERT_EQ(Names(), std::vector<std::string>{"K3"});
  EXPECT_STREQ(DateSignal.segment.records[0].text, "K1+K2   #НССЫЛКА#   ");
  EXPECT_EQ(TreeCell(0, 2), "K1+K2   #НССЫЛКА#   ");
  // A step back and forward does not mark it again either.
  Click(5);
  Click(7);
  EXPECT_STREQ(DateSignal.segment.records[0].text, "K1+K2   #НССЫЛКА#   ");
}

}  // namespace
