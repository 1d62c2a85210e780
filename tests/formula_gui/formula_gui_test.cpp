// The formula engine on the segment panel, as the operator meets it: formulas applied into a
// component slot (row, tree item, row controls, plot, counters), every message with its title,
// text and result, the component under edit updated, smoothing, and the keypad with its shift
// and function dialogs. Popups are answered by a script that records them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "state/composer_state.h"
#include "formula/formula_hook.h"
#include "state/segment_state.h"
#include "formula/gui_formula.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "state/signal_state.h"
#include "ui/icons.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

using namespace wavsmith;

namespace {

struct Shown {
  std::string title, text;
};
std::vector<Shown> gShown;

const char kTitleEn[] = "Error in formula.";
const char kTitleRu[] = "Ошибка задания формулы.";

class FormulaPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWavsmithIcons();
    RegisterWavsmithResource();
    RegisterShellCallbacks();
    panelPR = LoadPanel(0, kResourceName, PR);
    panelPAN1 = LoadPanel(0, kResourceName, PAN1);
    panelPAN2 = LoadPanel(panelPR, kResourceName, PAN2);
    panelPAN3 = LoadPanel(0, kResourceName, PAN3);
    ASSERT_GT(panelPR, 0);
    ASSERT_GT(panelPAN1, 0);
    ASSERT_GT(panelPAN2, 0);
    ASSERT_GT(panelPAN3, 0);
    DisplayPanel(panelPR);
    InsertTextBoxLine(panelPR, PR_FORMULA, 0, "");
    DateSignal = DateSignalRecord{};
    DateSignal.dt = 0.5;  // sample times 0, 0.5, 1, ... are exact
    DateSignal.segment = MakeInitialSegmentState();
    DateSignal.segment.Nseg = 10;
    ResetComposerGlobals();
    LangFlag = 1;
    FormulaPos = 999;
    gShown.clear();
    previous_ = SetPopupResponder([](const PopupRequest &r) {
      gShown.push_back({r.title, r.text});
      return PopupAnswer{};
    });
  }

  void TearDown() override {
    SetPopupResponder(previous_);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    for (int *p : {&panelPAN3, &panelPAN2, &panelPAN1, &panelPR}) {
      DiscardPanel(*p);
      *p = 0;
    }
  }

  // What the apply button writes before it hands a new formula over: the next number, its
  // colour, shown, the map entry and the text.
  static int PrepareNewSlot(const char *text) {
    SegmentState &seg = DateSignal.segment;
    const int s = seg.componentCount;
    KomponentRec &r = seg.records[s];
    r.number = KomponCounter + 1;
    r.colour = ColorKompon[KomponCounter];
    r.shown = 1;
    DateSignal.KomponMap[KomponCounter] = s + 1;
    std::strncpy(r.text, text, sizeof r.text - 1);
    return s;
  }
  static int Add(const char *text) { return FormulaToComponent(text, PrepareNewSlot(text)); }

  static std::vector<double> RowOf(int slot) {
    const double *row = MasDateKOMPON.Row(slot);
    if (row == nullptr) return {};
    return std::vector<double>(row, row + MasDateKOMPON.Samples(slot));
  }
  static std::string Cell(int item, int column) {
    char buf[600] = {};
    GetTreeCellAttribute(panelPR, PR_TREE, item, column, ATTR_LABEL_TEXT_CELL, buf, sizeof buf);
    return buf;
  }
  static int TreeItems() {
    int n = -1;
    GetNumTreeItems(panelPR, PR_TREE, &n);
    return n;
  }
  static int Plots() {
    int n = -1;
    GetPlotCount(panelPR, PR_GRAPH, &n);
    return n;
  }
  static int CtrlInt(int panel, int control, int attribute) {
    int v = -1;
    GetCtrlAttribute(panel, control, attribute, &v);
    return v;
  }
  static bool PanelVisible(int panel) {
    int v = 0;
    GetPanelAttribute(panel, ATTR_VISIBLE, &v);
    return v != 0;
  }
  static std::string Box() {
    char buf[1024] = {};
    GetTextBoxLine(panelPR, PR_FORMULA, 0, buf, sizeof buf);
    return buf;
  }
  static void SetBox(const char *text) { ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, text); }
  static void Press(int panel, int control) { SendCtrlEvent(panel, control, EVENT_COMMIT, 0, 0); }

  // The left mouse button released over the formula box, x pixels from its left edge.
  static void ReleaseOverBox(int x) {
    QWidget *w = CtrlWidget(panelPR, PR_FORMULA);
    ASSERT_NE(w, nullptr);
    const QPoint local(x, 10);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(w->mapToGlobal(local)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }

  PopupResponder previous_;
};

// ---------------------------------------------------------------------------------------------
// Registration

TEST_F(FormulaPanel, AppliedFormulaFillsTheRowAndRegistersTheComponent) {
  ASSERT_EQ(Add("2*x+1"), 0);
  EXPECT_TRUE(gShown.empty());
  // Nseg + 1 samples; at sample i the time is i additions of 0.5.
  const std::vector<double> row = RowOf(0);
  ASSERT_EQ(row.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(row[i], i + 1.0) << i;

  const KomponentRec &r = DateSignal.segment.records[0];
  EXPECT_EQ(r.type, -1);
  EXPECT_EQ(r.brokenRef, 0);
  EXPECT_EQ(r.creationCounter, 0);
  EXPECT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(DateSignal.segment.treeItemCount, 1);
  EXPECT_EQ(KomponCounter, 1);

  EXPECT_EQ(TreeItems(), 1);
  EXPECT_EQ(Cell(0, 0), "K1");
  EXPECT_EQ(Cell(0, 1), "Формула");  // also in the English interface
  EXPECT_EQ(Cell(0, 2), "2*x+1");
  int mark = -1;
  GetTreeItemAttribute(panelPR, PR_TREE, 0, ATTR_MARK_STATE, &mark);
  EXPECT_EQ(mark, 1);

  char label[32] = {};
  GetCtrlAttribute(panelPR, PR_C[0], ATTR_LABEL_TEXT, label, sizeof label);
  EXPECT_STREQ(label, "K1");
  for (int c : {PR_C[0], PR_DELETE_K[0], PR_COLOR_K[0], PR_RED_K[0], static_cast<int>(PR_DELET_K_0)})
    EXPECT_EQ(CtrlInt(panelPR, c, ATTR_VISIBLE), 1) << "control " << c;
  EXPECT_EQ(CtrlInt(panelPR, PR_C[1], ATTR_VISIBLE), 0);
  int colour = -1;
  GetCtrlVal(panelPR, PR_COLOR_K[0], &colour);
  EXPECT_EQ(colour, 0xFF0000);
  EXPECT_EQ(Plots(), 1);
}

TEST_F(FormulaPanel, LaterComponentsReadEarlierOnesAndCountOn) {
  ASSERT_EQ(Add("x"), 0);                       // K1: 0, 0.5, 1, ...
  ASSERT_EQ(Add("K1*2+D(K1;2)"), 0);            // K2: i + K1 delayed by 2 samples
  ASSERT_EQ(Add("D(K1;-3)"), 0);                // K3: K1 advanced by 3 samples
  EXPECT_TRUE(gShown.empty());
  const std::vector<double> k2 = RowOf(1), k3 = RowOf(2);
  ASSERT_EQ(k2.size(), 11u);
  ASSERT_EQ(k3.size(), 11u);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(k2[i], i + (i >= 2 ? (i - 2) * 0.5 : 0.0)) << i;
    EXPECT_EQ(k3[i], i + 3 <= 10 ? (i + 3) * 0.5 : 0.0) << i;
  }
  EXPECT_EQ(DateSignal.segment.componentCount, 3);
  EXPECT_EQ(DateSignal.segment.treeItemCount, 3);
  EXPECT_EQ(KomponCounter, 3);
  EXPECT_EQ(DateSignal.segment.records[2].creationCounter, 2);
  EXPECT_EQ(Cell(2, 0), "K3");
  EXPECT_EQ(Plots(), 3);
}

TEST_F(FormulaPanel, OneSampleSegment) {
  DateSignal.segment.Nseg = 0;
  ASSERT_EQ(Add("cos(x)+1"), 0);
  const std::vector<double> row = RowOf(0);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0], 2.0);
}

// ---------------------------------------------------------------------------------------------
// Messages

TEST_F(FormulaPanel, EachMessageWithItsTitleTextAndResult) {
  struct Case {
    const char *formula;
    int result;
    int lang;
    const char *title;
    const char *text;
  };
  const Case cases[] = {
      {"", 1, 1, kTitleEn, "Empty string."},
      {"", 1, 0, kTitleRu, "Пустая строка."},
      {"sin(x", -1, 1, kTitleEn, "The number of opening parentheses do not match the number of closing."},
      {"sin(x", -1, 0, kTitleRu, "Количество открывающихся скобок не соответствует количеству закрывающихся."},
      {"x+d", -1, 1, kTitleEn, "Not exact assignment of the function name."},
      {"x+d", -1, 0, kTitleRu, "Неточное задание имени функции."},
      {"2,5*x", -1, 1, kTitleEn, "Unknown simbol: ,5*x\n"},
      {"2,5*x", -1, 0, kTitleRu, "Неопознанный символ: ,5*x\n"},
      // A prefix inside the formula is not one the engine knows: its letters are unknown.
      {"x+ЛСГ", -1, 1, kTitleEn, "Unknown simbol: ЛСГ\n"},
  };
  // A row and a record from before, which a refused formula must leave alone.
  double *old = MasDateKOMPON.Prepare(0, 4);
  for (int i = 0; i <= 4; ++i) old[i] = 7.0 + i;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.formula) + " lang " + std::to_string(c.lang));
    LangFlag = c.lang;
    gShown.clear();
    const int s = PrepareNewSlot(c.formula);
    const KomponentRec before = DateSignal.segment.records[s];
    const int32_t counter = KomponCounter;
    SetMouseCursor(VAL_HOUR_GLASS_CURSOR);  // as the apply button shows it
    EXPECT_EQ(FormulaToComponent(c.formula, s), c.result);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, c.title);
    EXPECT_EQ(gShown[0].text, c.text);
    // An empty text leaves the busy cursor; an error shows the normal one.
    EXPECT_EQ(QApplication::overrideCursor() != nullptr, c.result == 1);
    EXPECT_EQ(std::memcmp(&before, &DateSignal.segment.records[s], sizeof before), 0);
    EXPECT_EQ(RowOf(0), (std::vector<double>{7, 8, 9, 10, 11}));
    EXPECT_EQ(DateSignal.segment.componentCount, 0);
    EXPECT_EQ(DateSignal.segment.treeItemCount, 0);
    EXPECT_EQ(KomponCounter, counter);
    EXPECT_EQ(TreeItems(), 0);
    EXPECT_EQ(Plots(), 0);
    EXPECT_EQ(CtrlInt(panelPR, PR_C[0], ATTR_VISIBLE), 0);
  }
}

TEST_F(FormulaPanel, SpacesOnlyIsNotEmpty) {
  ASSERT_EQ(Add("   "), 0);
  EXPECT_TRUE(gShown.empty());
  EXPECT_EQ(RowOf(0), std::vector<double>(11, 0.0));
}

TEST_F(FormulaPanel, ReferenceToAMissingComponentIsRefused) {
  ASSERT_EQ(Add("x"), 0);  // K1 in slot 0
  struct Case {
    const char *formula;
    const char *names;
  };
  const Case cases[] = {
      {"K2+1", "K2"},        // never made
      {"sin(K5)", "K5"},
      {"D(K4;3)", "K4"},
      {"K40*2", "K40"},      // beyond K31
      {"K2*K1", "K2"},       // own number: the component it computes
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.formula);
    gShown.clear();
    const int s = PrepareNewSlot(c.formula);
    EXPECT_EQ(FormulaToComponent(c.formula, s), -1);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, kTitleEn);
    EXPECT_NE(gShown[0].text.find(c.names), std::string::npos) << gShown[0].text;
    EXPECT_EQ(DateSignal.segment.componentCount, 1);
    EXPECT_EQ(TreeItems(), 1);
  }
}

TEST_F(FormulaPanel, MapEntryLeftFromAnEmptiedListNamesNothing) {
  // K1 and K2 existed; the list was emptied, which keeps the map. A new K1 may not read the
  // old row of K2 in slot 1.
  DateSignal.KomponMap[0] = 1;
  DateSignal.KomponMap[1] = 2;
  double *stale = MasDateKOMPON.Prepare(1, 10);
  for (int i = 0; i <= 10; ++i) stale[i] = 5.0;
  EXPECT_EQ(Add("K2*2"), -1);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, kTitleEn);
  EXPECT_NE(gShown[0].text.find("K2"), std::string::npos);
  EXPECT_EQ(TreeItems(), 0);
}

TEST_F(FormulaPanel, FormulasBeyondTheTablesAreRefusedWithAMessage) {
  auto repeat = [](const std::string &piece, int n, const std::string &tail) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s + tail;
  };
  const std::vector<std::string> cases = {
      repeat("1+", 128, "1"),         // 257 characters
      repeat("sin(x)+", 23, "1"),     // 23 function calls
      repeat("(x)+", 22, "1"),        // 22 groups and the top level
      repeat("x+", 30, "x"),          // 31 operands at one level
      "sin(" + repeat("(x)+", 23, "1") + ")",  // 23 argument groups
      "1234567890123456789*x",        // a number too long for a token
  };
  double *old = MasDateKOMPON.Prepare(0, 2);
  for (int i = 0; i <= 2; ++i) old[i] = -1.0;
  for (const std::string &f : cases) {
    SCOPED_TRACE(f);
    gShown.clear();
    const int s = PrepareNewSlot(f.c_str());
    EXPECT_EQ(FormulaToComponent(f.c_str(), s), -1);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, kTitleEn);
    EXPECT_FALSE(gShown[0].text.empty());
    EXPECT_EQ(RowOf(0), std::vector<double>(3, -1.0));
    EXPECT_EQ(TreeItems(), 0);
  }
}

TEST_F(FormulaPanel, ASegmentWithoutRoomIsRefused) {
  DateSignal.segment.Nseg = -3;
  EXPECT_EQ(Add("x"), -1);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, kTitleEn);
  EXPECT_EQ(TreeItems(), 0);
  EXPECT_EQ(DateSignal.segment.componentCount, 0);
}

// ---------------------------------------------------------------------------------------------
// The component under edit, and the rebuild

TEST_F(FormulaPanel, EditUpdatesTheComponentInPlace) {
  ASSERT_EQ(Add("x"), 0);
  ASSERT_EQ(Add("K1+1"), 0);
  for (int sticky : {0, 1}) {
    SCOPED_TRACE(sticky);
    // The operator opens K1 with its edit toggle: a click, or a right click for a sticky edit.
    if (sticky)
      SendCtrlEvent(panelPR, PR_RED_K[0], EVENT_RIGHT_CLICK, 0, 0);
    else
      OperateCtrl(panelPR, PR_RED_K[0], 1.0);
    ASSERT_EQ(RedaktMode, 1);
    ASSERT_EQ(RedaktIndex, 0);
    ASSERT_EQ(RedaktSticky, sticky);
    std::strcpy(DateSignal.segment.records[0].text, "3*x");
    ASSERT_EQ(FormulaToComponent("3*x", 0), 0);
    EXPECT_TRUE(gShown.empty());
    const std::vector<double> row = RowOf(0);
    ASSERT_EQ(row.size(), 11u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(row[i], 1.5 * i) << i;
    EXPECT_EQ(Cell(0, 2), "3*x");
    EXPECT_EQ(Cell(0, 0), "K1");
    // Counts, type and creation counter stay.
    EXPECT_EQ(DateSignal.segment.componentCount, 2);
    EXPECT_EQ(DateSignal.segment.treeItemCount, 2);
    EXPECT_EQ(KomponCounter, 2);
    EXPECT_EQ(TreeItems(), 2);
    EXPECT_EQ(DateSignal.segment.records[0].creationCounter, 0);
    int toggle = -1;
    GetCtrlVal(panelPR, PR_RED_K[0], &toggle);
    EXPECT_EQ(toggle, sticky);
    EXPECT_EQ(PanelVisible(panelPAN2), sticky == 1);
    EXPECT_EQ(Plots(), 2);  // every shown component replotted once
  }
}

TEST_F(FormulaPanel, EditReevaluatesAStoredTextWithItsPrefix) {
  // After an edit the apply button evaluates the later formula components again with their
  // stored texts, prefix included: the row keeps its smoothing and the tree shows the formula
  // without the prefix.
  DateSignal.segment.Nseg = 8;
  ASSERT_EQ(Add("x"), 0);
  ASSERT_EQ(Add("ЛСГ3(d(x-1.5))"), 0);
  // K1 is open for a sticky edit (a right click on its toggle); the apply then evaluates K2 again.
  SendCtrlEvent(panelPR, PR_RED_K[0], EVENT_RIGHT_CLICK, 0, 0);
  ASSERT_EQ(RedaktMode, 1);
  ASSERT_EQ(RedaktIndex, 0);
  ASSERT_EQ(RedaktSticky, 1);
  ASSERT_EQ(FormulaToComponent(DateSignal.segment.records[1].text, 1), 0);
  EXPECT_TRUE(gShown.empty());
  const std::vector<double> smoothed = {0, 0, 1.0 / 3, 4.0 / 9, 4.0 / 27, 4.0 / 81, 4.0 / 243, -2.0 / 729, 0};
  const std::vector<double> row = RowOf(1);
  ASSERT_EQ(row.size(), smoothed.size());
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], smoothed[i], 1e-15) << i;
  EXPECT_EQ(Cell(1, 2), "d(x-1.5)");
  EXPECT_EQ(DateSignal.segment.componentCount, 2);
}

TEST_F(FormulaPanel, TextTheApplyButtonStrippedIsNotStrippedAgain) {
  // The apply button removed "НСГ7(" and ")" and asks for 7 points: what is left is compiled as
  // it stands, so the text left over from a second prefix is refused, as a re-evaluation of the
  // stored text would refuse it, and the row stays.
  DateSignal.segment.Nseg = 8;
  double *old = MasDateKOMPON.Prepare(0, 8);
  for (int i = 0; i <= 8; ++i) old[i] = -1.0;
  SmoothMode = 3;
  EXPECT_EQ(Add("ЛСГ3(x)"), -1);
  SmoothMode = 0;
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, kTitleEn);
  EXPECT_EQ(gShown[0].text, "Unknown simbol: ЛСГ3mm0\n");
  EXPECT_EQ(RowOf(0), std::vector<double>(9, -1.0));
  EXPECT_EQ(TreeItems(), 0);
}

TEST_F(FormulaPanel, RebuildRecomputesTheRowOnly) {
  ASSERT_EQ(Add("x*2"), 0);
  DateSignal.segment.Nseg = 4;
  RedaktMode = 2;
  RedaktIndex = 0;
  ASSERT_EQ(FormulaToComponent(DateSignal.segment.records[0].text, 0), 0);
  EXPECT_EQ(RowOf(0), (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(TreeItems(), 1);
  EXPECT_EQ(KomponCounter, 1);
}

TEST_F(FormulaPanel, RestoredStateRegistersEveryRecordAgain) {
  // A restored state (undo, a component-set file): the list is empty, the state holds two
  // formula records, K1 and K5 (created with counters 0 and 4) that names K1. Each record is
  // registered in turn with its creation counter, and the caller takes the count back after each.
  SegmentState &seg = DateSignal.segment;
  seg.componentCount = 2;
  seg.treeItemCount = 0;
  const char *texts[2] = {"x+1", "K1*K1"};
  const int numbers[2] = {1, 5};
  for (int k = 0; k < 2; ++k) {
    KomponentRec &r = seg.records[k];
    r.type = -1;
    r.number = numbers[k];
    r.creationCounter = numbers[k] - 1;
    r.colour = ColorKompon[numbers[k] - 1];
    r.shown = 1;
    std::strcpy(r.text, texts[k]);
    DateSignal.KomponMap[numbers[k] - 1] = k + 1;
  }
  for (int k = 0; k < 2; ++k) {
    KomponCounter = seg.records[k].creationCounter;
    ASSERT_EQ(FormulaToComponent(seg.records[k].text, k), 0) << k;
    --seg.componentCount;
  }
  EXPECT_TRUE(gShown.empty());
  EXPECT_EQ(seg.componentCount, 2);
  EXPECT_EQ(seg.treeItemCount, 2);
  EXPECT_EQ(KomponCounter, 5);
  EXPECT_EQ(TreeItems(), 2);
  EXPECT_EQ(Cell(1, 0), "K5");
  const std::vector<double> k5 = RowOf(1);
  ASSERT_EQ(k5.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(k5[i], (0.5 * i + 1) * (0.5 * i + 1)) << i;
}

// ---------------------------------------------------------------------------------------------
// Smoothing

TEST_F(FormulaPanel, SmoothingOnRequest) {
  // One at sample 3 (d(x-1.5) with dt 0.5), 3-point smoothing over a row of Nseg 8: each new
  // value reads the already smoothed samples to its left; the last sample keeps its value.
  DateSignal.segment.Nseg = 8;
  const std::vector<double> smoothed = {0, 0, 1.0 / 3, 4.0 / 9, 4.0 / 27, 4.0 / 81, 4.0 / 243, -2.0 / 729, 0};
  const std::vector<double> plain = {0, 0, 0, 1, 0, 0, 0, 0, 0};

  SmoothMode = 0;
  ASSERT_EQ(Add("d(x-1.5)"), 0);
  EXPECT_EQ(RowOf(0), plain);

  SmoothMode = 1;  // the apply button found "ЛСГ3" and passes the formula without it
  ASSERT_EQ(Add("d(x-1.5)"), 0);
  std::vector<double> row = RowOf(1);
  ASSERT_EQ(row.size(), smoothed.size());
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], smoothed[i], 1e-15) << i;
  EXPECT_EQ(SmoothMode, 1);  // the caller sets it back
  SmoothMode = 0;

  // A stored text re-evaluated with its prefix keeps its smoothing.
  ASSERT_EQ(Add("ЛСГ3(d(x-1.5))"), 0);
  row = RowOf(2);
  ASSERT_EQ(row.size(), smoothed.size());
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], smoothed[i], 1e-15) << i;
  EXPECT_TRUE(gShown.empty());
}

TEST_F(FormulaPanel, SevenPointSmoothingKeepsACubic) {
  DateSignal.segment.Nseg = 20;
  SmoothMode = 3;
  ASSERT_EQ(Add("x^3-2*x^2+x-1"), 0);
  SmoothMode = 0;
  const std::vector<double> row = RowOf(0);
  ASSERT_EQ(row.size(), 21u);
  for (int i = 0; i <= 20; ++i) {
    const double t = 0.5 * i;
    EXPECT_NEAR(row[i], t * t * t - 2 * t * t + t - 1, 1e-9) << i;
  }
}

TEST_F(FormulaPanel, ApplyButtonStripsThePrefixAndSmooths) {
  DateSignal.segment.Nseg = 8;
  SetBox("ЛСГ3(d(x-1.5))");
  Press(panelPR, PR_COMMANDBUTTON_6);
  EXPECT_TRUE(gShown.empty()) << gShown[0].text;
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  const std::vector<double> smoothed = {0, 0, 1.0 / 3, 4.0 / 9, 4.0 / 27, 4.0 / 81, 4.0 / 243, -2.0 / 729, 0};
  const std::vector<double> row = RowOf(0);
  ASSERT_EQ(row.size(), smoothed.size());
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], smoothed[i], 1e-15) << i;
  // The record keeps the text as typed, prefix included; the tree shows it.
  EXPECT_STREQ(DateSignal.segment.records[0].text, "ЛСГ3(d(x-1.5))");
  EXPECT_EQ(Cell(0, 2), "ЛСГ3(d(x-1.5))");
  EXPECT_EQ(SmoothMode, 0);
  EXPECT_EQ(Box(), "");
}

TEST_F(FormulaPanel, ApplyButtonShowsTheEnginesMessage) {
  SetBox("sin(x");
  Press(panelPR, PR_COMMANDBUTTON_6);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, kTitleEn);
  EXPECT_EQ(gShown[0].text, "The number of opening parentheses do not match the number of closing.");
  EXPECT_EQ(DateSignal.segment.componentCount, 0);
  EXPECT_EQ(TreeItems(), 0);
}

// ---------------------------------------------------------------------------------------------
// Large rows

TEST_F(FormulaPanel, LargestRowOnEveryCoreEqualsTheRunningSum) {
  DateSignal.dt = 8e-10;
  DateSignal.segment.Nseg = MAX_POINTS - 1;
  ASSERT_EQ(Add("x"), 0);
  ASSERT_EQ(Add("sin(2*pi*1e6*x)"), 0);
  const double *x = MasDateKOMPON.Row(0);
  const double *s = MasDateKOMPON.Row(1);
  ASSERT_EQ(MasDateKOMPON.Samples(0), static_cast<std::size_t>(MAX_POINTS));
  double t = 0.0;
  int wrongX = 0, wrongSin = 0;
  for (int i = 0; i < MAX_POINTS; ++i) {
    if (x[i] != t) ++wrongX;
    if (i % 997 == 0 && std::fabs(s[i] - std::sin(2 * 3.141592653590 * 1e6 * t)) > 1e-12) ++wrongSin;
    t += 8e-10;
  }
  EXPECT_EQ(wrongX, 0);
  EXPECT_EQ(wrongSin, 0);
}

// ---------------------------------------------------------------------------------------------
// Keypad

TEST_F(FormulaPanel, KeysAppendFromTheStart) {
  for (int key : {PR_C_1, PR_C_33, PR_C_13, PR_C_17, PR_C_35}) Press(panelPR, key);
  EXPECT_EQ(Box(), "sin(x*2)");
  EXPECT_EQ(FormulaPos, 999);
  EXPECT_EQ(FormulaWorkCopy(), "sin(x*2)");
}

TEST_F(FormulaPanel, ClickPlacesTheInsertionPoint) {
  SetBox("0123456789abcdefghij");
  ReleaseOverBox(100);
  EXPECT_EQ(FormulaPos, 12);
  Press(panelPR, PR_C_1);
  EXPECT_EQ(Box(), "0123456789absin(cdefghij");
  EXPECT_EQ(FormulaPos, 16);
  ReleaseOverBox(0);
  EXPECT_EQ(FormulaPos, 999);
  ReleaseOverBox(40);
  EXPECT_EQ(FormulaPos, 5);
  ReleaseOverBox(440);
  EXPECT_EQ(FormulaPos, 999);
  // Right of the text: its end, so the next key goes there.
  SetBox("x+1");
  ReleaseOverBox(200);
  EXPECT_EQ(FormulaPos, 3);
  Press(panelPR, PR_C_13);
  EXPECT_EQ(Box(), "x+1*");
  EXPECT_EQ(FormulaPos, 4);
}

TEST_F(FormulaPanel, TypingMovesTheInsertionPoint) {
  SetBox("0123456789abcdefghij");
  ReleaseOverBox(80);
  ASSERT_EQ(FormulaPos, 10);
  // Three characters typed on the keyboard: one further each, whatever the change.
  QTest::keyClicks(CtrlWidget(panelPR, PR_FORMULA), "x+1");
  EXPECT_EQ(FormulaPos, 13);
  EXPECT_EQ(Box().size(), 23u);
  QTest::keyClick(CtrlWidget(panelPR, PR_FORMULA), Qt::Key_Backspace);
  EXPECT_EQ(FormulaPos, 14);
}

TEST_F(FormulaPanel, ComponentKeysInsertTheirNames) {
  // The name buttons of a list holding K7 and K12 (shown only while their slot holds one).
  SetCtrlAttribute(panelPR, PR_C[0], ATTR_LABEL_TEXT, "K7");
  SetCtrlAttribute(panelPR, PR_C[1], ATTR_LABEL_TEXT, "K12");
  SetCtrlAttribute(panelPR, PR_C[0], ATTR_VISIBLE, 1);
  SetCtrlAttribute(panelPR, PR_C[1], ATTR_VISIBLE, 1);
  SetBox("+");
  FormulaPos = 0;
  Press(panelPR, PR_C[1]);
  EXPECT_EQ(Box(), "K12+");
  EXPECT_EQ(FormulaPos, 3);
  FormulaPos = 4;
  Press(panelPR, PR_C[0]);
  EXPECT_EQ(Box(), "K12+K7");
  EXPECT_EQ(FormulaPos, 6);
}

TEST_F(FormulaPanel, ShiftDialogAppendsWhateverTheInsertionPoint) {
  DateSignal.dt = 8e-10;
  Press(panelPR, PR_C_119);
  EXPECT_TRUE(PanelVisible(panelPAN1));
  SetBox("x+");
  FormulaPos = 1;
  SetCtrlVal(panelPAN1, PAN1_RING, 2);
  SetCtrlVal(panelPAN1, PAN1_RING2, 1);
  SetCtrlVal(panelPAN1, PAN1_SDVIG2, 5);
  Press(panelPAN1, PAN1_ADDformula);
  EXPECT_EQ(Box(), "x+D(K2;-5)");
  EXPECT_EQ(FormulaPos, 1);
  EXPECT_FALSE(PanelVisible(panelPAN1));

  Press(panelPR, PR_C_119);
  SetCtrlVal(panelPAN1, PAN1_RING, 31);
  SetCtrlVal(panelPAN1, PAN1_RING2, 0);
  Press(panelPAN1, PAN1_ADDformula);
  EXPECT_EQ(Box(), "x+D(K2;-5)D(K31;5)");

  Press(panelPR, PR_C_119);
  Press(panelPAN1, PAN1_VYXOD);
  EXPECT_FALSE(PanelVisible(panelPAN1));
  EXPECT_EQ(Box(), "x+D(K2;-5)D(K31;5)");
}

TEST_F(FormulaPanel, ShiftFieldsFollowEachOther) {
  DateSignal.dt = 8e-10;
  Press(panelPR, PR_C_119);
  OperateCtrl(panelPAN1, PAN1_SDVIG2, 10.0);
  double seconds = 0;
  GetCtrlVal(panelPAN1, PAN1_SDVIG1, &seconds);
  EXPECT_DOUBLE_EQ(seconds, 8e-9);
  OperateCtrl(panelPAN1, PAN1_SDVIG1, 1e-9);
  int samples = 0;
  GetCtrlVal(panelPAN1, PAN1_SDVIG2, &samples);
  EXPECT_EQ(samples, 2);
  OperateCtrl(panelPAN1, PAN1_SDVIG1, 8.8e-9);  // 11 samples, not 12
  GetCtrlVal(panelPAN1, PAN1_SDVIG2, &samples);
  EXPECT_EQ(samples, 11);
}

TEST_F(FormulaPanel, FunctionDialogInsertsAtThePoint) {
  Press(panelPR, PR_C_120);
  EXPECT_TRUE(PanelVisible(panelPAN3));
  SetBox("x*2");
  FormulaPos = 2;
  SetCtrlVal(panelPAN3, PAN3_FUNCTIJA, 2);
  Press(panelPAN3, PAN3_ADDformula);
  EXPECT_EQ(Box(), "x*FIX(2");
  EXPECT_EQ(FormulaPos, 6);
  EXPECT_FALSE(PanelVisible(panelPAN3));
  Press(panelPR, PR_C_120);
  FormulaPos = 999;
  SetCtrlVal(panelPAN3, PAN3_FUNCTIJA, 1);
  Press(panelPAN3, PAN3_ADDformula);
  EXPECT_EQ(Box(), "x*FIX(2ABS(");
  EXPECT_EQ(FormulaPos, 999);
}

TEST_F(FormulaPanel, DeleteLastAndClear) {
  Press(panelPR, PR_COMMANDBUTTON_11);  // empty box: nothing
  EXPECT_EQ(Box(), "");
  EXPECT_EQ(FormulaPos, 999);

  SetBox("abcdef");
  FormulaPos = 2;
  Press(panelPR, PR_COMMANDBUTTON_11);
  EXPECT_EQ(Box(), "abcde");
  EXPECT_EQ(FormulaPos, 1);
  FormulaPos = 0;
  Press(panelPR, PR_COMMANDBUTTON_11);
  EXPECT_EQ(Box(), "abcd");
  EXPECT_EQ(FormulaPos, 0);
  FormulaPos = 999;
  Press(panelPR, PR_COMMANDBUTTON_11);
  EXPECT_EQ(Box(), "abc");
  EXPECT_EQ(FormulaPos, 998);

  Press(panelPR, PR_COMMANDBUTTON_5);
  EXPECT_EQ(Box(), "");
  EXPECT_EQ(FormulaWorkCopy(), "");
  EXPECT_EQ(FormulaPos, 998);
}

TEST_F(FormulaPanel, ClearDuringAnEditKeepsTheStoredFormula) {
  ASSERT_EQ(Add("x+1"), 0);
  // The edit toggle opens K1 with its text in the box.
  OperateCtrl(panelPR, PR_RED_K[0], 1.0);
  ASSERT_EQ(RedaktMode, 1);
  ASSERT_EQ(Box(), "x+1");
  Press(panelPR, PR_COMMANDBUTTON_5);
  EXPECT_EQ(Box(), "");
  EXPECT_STREQ(DateSignal.segment.records[0].text, "x+1");
}

TEST_F(FormulaPanel, KeypadWithFifteenComponentsTouchesNoRecord) {
  SegmentState &seg = DateSignal.segment;
  seg.componentCount = 15;
  for (int k = 0; k < 15; ++k) std::snprintf(seg.records[k].text, sizeof seg.records[k].text, "x*%d", k);
  for (SegmentState &h : DateSignal.history) h = seg;
  const DateSignalRecord before = DateSignal;
  SetBox("x");
  Press(panelPR, PR_C_11);
  Press(panelPR, PR_C_16);
  Press(panelPR, PR_COMMANDBUTTON_11);
  Press(panelPR, PR_C_17);
  Press(panelPR, PR_COMMANDBUTTON_5);
  Press(panelPR, PR_C_33);
  EXPECT_EQ(Box(), "x");
  EXPECT_EQ(std::memcmp(&before, &DateSignal, sizeof before), 0);
}

}  // namespace
