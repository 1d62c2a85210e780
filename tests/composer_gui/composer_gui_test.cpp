// The segment panel's composer as an operator uses it: choose a type, fill in its rows, add
// components, edit one in place, apply formulas; messages are answered by a script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../common/menu_driver.h"
#include "../common/temp_dir.h"
#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "composer/param_layout.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/shell.h"
#include "state/signal_state.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

// Stand-ins for the formula engine and the undo history: they record their calls. The linker
// sends the composer's calls of FormulaToComponent and SaveUndoState here (suite_stand_in in
// CMakeLists.txt).
namespace wavsmith {
struct FormulaCall {
  std::string text;
  int slot;
  int smoothMode;
  int redaktMode;
};
static std::vector<FormulaCall> gFormulaCalls;
static int gFormulaResult = 0;
static int gUndoPushes = 0;
}  // namespace wavsmith

extern "C" int __wrap__ZN8wavsmith18FormulaToComponentEPKci(const char *text, int slot) {
  using namespace wavsmith;
  gFormulaCalls.push_back({text, slot, SmoothMode, RedaktMode});
  // Registration as the engine does it in add mode.
  if (gFormulaResult == 0 && RedaktMode == 0) {
    DateSignal.segment.records[slot].type = -1;
    DateSignal.segment.records[slot].creationCounter = KomponCounter;
    ++DateSignal.segment.componentCount;
    ++DateSignal.segment.treeItemCount;
    ++KomponCounter;
  }
  return gFormulaResult;
}
extern "C" int __wrap__ZN8wavsmith13SaveUndoStateEv() {
  ++wavsmith::gUndoPushes;
  return 0;
}

namespace {

struct Shown {
  std::string title, text;
};
std::vector<Shown> gPopups;
int gStartResult = 1;

constexpr double kDt = 8e-10;
constexpr double kSegment = 1e-5;
constexpr int32_t kNseg = 12500;

void StartOnce() {
  if (gStartResult != 1) return;
  static suite_test::TempDir temp("wavsmith_composer_");  // removed when the program ends
  const fs::path &dir = temp.path();
  std::ofstream(dir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  fs::copy_file(SUITE_SOURCE_DIR "/wavsmith/ui/wavsmith_english.lwl", dir / "wavsmith_english.lwl");
  fs::current_path(dir);
  SetPopupResponder([](const PopupRequest &r) {
    gPopups.push_back({r.title, r.text});
    PopupAnswer a;
    a.result = 1;
    return a;
  });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  gStartResult = WavsmithStartup(1, argv);
}

// Values of the rows, as the operator sees them.
double Val(RowCtrl c) {
  double v = 0;
  GetCtrlVal(RowPanel(c), RowControl(c), &v);
  return v;
}
void Put(RowCtrl c, double v) { SetCtrlVal(RowPanel(c), RowControl(c), v); }
// Types a value into a row and commits it.
void Type(RowCtrl c, double v) { OperateCtrl(RowPanel(c), RowControl(c), v); }
int Visible(RowCtrl c) {
  int v = -1;
  GetCtrlAttribute(RowPanel(c), RowControl(c), ATTR_VISIBLE, &v);
  return v;
}
int VisiblePanel(int panel) {
  int v = -1;
  GetPanelAttribute(panel, ATTR_VISIBLE, &v);
  return v;
}
int VisiblePR(int control) {
  int v = -1;
  GetCtrlAttribute(panelPR, control, ATTR_VISIBLE, &v);
  return v;
}
std::string Description(int toolbar) {
  char text[256] = {};
  Toolbar_GetItemAttribute(toolbar, 1, TOOLBAR_ATTR_ITEM_DESCRIPTION, text, sizeof text);
  return text;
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
double TypeCode() {
  double v = -99;
  GetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, &v);
  return v;
}
// Chooses a type as the operator does: a click on the type table opens the chooser, a click on
// the type's row there applies it. A component under edit keeps its type (the chooser does not
// open then): the type it shows must be the one asked for.
void ChooseType(int type) {
  if (RedaktMode == 0) {
    SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
    ASSERT_GT(panelPVF, 0);
    const int chooser = panelPVF;
    SetActiveTableCell(chooser, PVF_TABLE, Point{3, ChooserRowOf(type)});
    SendCtrlEvent(chooser, PVF_TABLE, EVENT_LEFT_CLICK, 0, 0);
    ProcessSystemEvents();
    ASSERT_EQ(panelPVF, 0);
  }
  ASSERT_EQ(TypeCode(), static_cast<double>(type));
}
void PressAdd() { OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 0.0); }
void PressFormula() { OperateCtrl(panelPR, PR_COMMANDBUTTON_6, 0.0); }

// An empty list on a 1e-5 s segment of 12500 points.
void EmptyComposer() {
  SegmentState &seg = DateSignal.segment;
  seg = MakeInitialSegmentState();
  seg.segmentDuration = kSegment;
  seg.Nseg = kNseg;
  DateSignal.dt = kDt;
  std::fill(std::begin(DateSignal.KomponMap), std::end(DateSignal.KomponMap), 0);
  ResetComposerGlobals();
  ClearTree(panelPR, PR_TREE);
  DeleteGraphPlot(panelPR, PR_GRAPH, VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  for (int k = 0; k < kKomponRows; ++k)
    for (int c : {PR_C[k], PR_DELETE_K[k], PR_COLOR_K[k], PR_RED_K[k]}) SetCtrlAttribute(panelPR, c, ATTR_VISIBLE, 0);
  SetCtrlVal(panelPR, PR_RING1, 1);
  SetCtrlVal(panelPR, PR_RING2, 1);
  LangFlag = 0;
  gPopups.clear();
  gFormulaCalls.clear();
  gFormulaResult = 0;
  gUndoPushes = 0;
  ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "");
}

// A sine of 1 MHz (10 cycles in the segment), peak-to-peak `pp`.
void SetSine(double pp) {
  ChooseType(2);
  Type(RowCtrl::FREGUENC_5_0, 1e6);
  Put(RowCtrl::AMPLITUDA2, pp);
  Put(RowCtrl::FASA, 0.0);
  Put(RowCtrl::OFFS_6_2, 0.0);
}

class Composer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOnce(); }
  void SetUp() override {
    ASSERT_EQ(gStartResult, 0);
    // The segment window is opened from the main menu, as the operator opens it.
    if (VisiblePanel(panelPR) != 1) {
      ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
    }
    EmptyComposer();
  }
};

TEST_F(Composer, AddRegistersTheComponentOnThePanel) {
  SetSine(2.0);
  PressAdd();
  const SegmentState &seg = DateSignal.segment;
  ASSERT_EQ(seg.componentCount, 1);
  EXPECT_EQ(seg.treeItemCount, 1);
  EXPECT_EQ(KomponCounter, 1);
  const KomponentRec &r = seg.records[0];
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.number, 1);
  EXPECT_EQ(r.colour, 0xFF0000);
  EXPECT_EQ(r.creationCounter, 0);
  EXPECT_STREQ(r.typeName, "Синусоидальный сигнал");
  EXPECT_DOUBLE_EQ(r.amplitude, 1.0);
  EXPECT_EQ(DateSignal.KomponMap[0], 1);
  EXPECT_EQ(TreeItems(), 1);
  EXPECT_EQ(TreeCell(0, 0), "K1");
  EXPECT_EQ(TreeCell(0, 1), "СИНУСОИДА");
  EXPECT_EQ(TreeCell(0, 2), "Аc=1.00В,   Ph=0.00рад,   Ucм=0.00В,   Fс=1.0e+06Hz,   Nцикл=10.0");
  for (int c : {PR_C[0], PR_DELETE_K[0], PR_COLOR_K[0], PR_RED_K[0], static_cast<int>(PR_DELET_K_0)})
    EXPECT_EQ(VisiblePR(c), 1);
  EXPECT_EQ(VisiblePR(PR_C[1]), 0);
  int colour = 0;
  GetCtrlVal(panelPR, PR_COLOR_K[0], &colour);
  EXPECT_EQ(colour, 0xFF0000);
  int plots = 0;
  GetPlotCount(panelPR, PR_GRAPH, &plots);
  EXPECT_EQ(plots, 1);
  // A quarter period of 1 MHz is 312.5 samples of 0.8 ns: sample 312 is close to the peak.
  const double *row = MasDateKOMPON.Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(row[0], 0.0, 1e-12);
  EXPECT_NEAR(row[312], std::sin(2 * M_PI * 312 / 1250.0), 1e-9);
  EXPECT_EQ(gUndoPushes, 1);
}

TEST_F(Composer, FifteenComponentsAtMostOnEitherButton) {
  SetSine(1.0);
  for (int k = 0; k < 15; ++k) PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 15);
  ASSERT_TRUE(gPopups.empty());
  const SegmentState before = DateSignal.segment;
  const int pushes = gUndoPushes;

  for (const int lang : {0, 1}) {
    LangFlag = lang;
    gPopups.clear();
    PressAdd();
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].title, lang ? "Signal editor" : "Редактор сигналов");
    EXPECT_EQ(gPopups[0].text, lang ? "Number of component is more then 15" : "Количество компонент больше 15");
  }
  // The formula button refuses the same way and releases the edit toggle of RedaktIndex.
  LangFlag = 0;
  gPopups.clear();
  RedaktIndex = 4;
  SetCtrlVal(panelPR, PR_RED_K[4], 1);
  ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "K1+1");
  PressFormula();
  ASSERT_EQ(gPopups.size(), 1u);
  EXPECT_EQ(gPopups[0].text, "Количество компонент больше 15");
  int toggle = -1;
  GetCtrlVal(panelPR, PR_RED_K[4], &toggle);
  EXPECT_EQ(toggle, 0);
  EXPECT_TRUE(gFormulaCalls.empty());

  EXPECT_EQ(std::memcmp(&before, &DateSignal.segment, sizeof before), 0);
  EXPECT_EQ(KomponCounter, 15);
  EXPECT_EQ(DateSignal.KomponMap[15], 0);
  EXPECT_EQ(TreeItems(), 15);
  EXPECT_EQ(gUndoPushes, pushes);
}

TEST_F(Composer, AllComponentNumbersUsedRefusesTheAdd) {
  SetSine(1.0);
  PressAdd();
  PressAdd();
  // Adds and deletions of earlier slots have used K1 .. K31 with two components left.
  KomponCounter = 31;
  const SegmentState before = DateSignal.segment;
  int32_t map[31];
  std::memcpy(map, DateSignal.KomponMap, sizeof map);
  for (const int lang : {0, 1}) {
    LangFlag = lang;
    gPopups.clear();
    PressAdd();
    ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "1");
    PressFormula();
    ASSERT_EQ(gPopups.size(), 2u);
    EXPECT_EQ(gPopups[0].title, lang ? "Signal editor" : "Редактор сигналов");
    EXPECT_NE(gPopups[0].text.find("31"), std::string::npos);
  }
  EXPECT_EQ(std::memcmp(&before, &DateSignal.segment, sizeof before), 0);
  EXPECT_EQ(std::memcmp(map, DateSignal.KomponMap, sizeof map), 0);
  EXPECT_EQ(KomponCounter, 31);
  EXPECT_TRUE(gFormulaCalls.empty());
  EXPECT_EQ(TreeItems(), 2);
}

TEST_F(Composer, ApplyInEditModeRecomputesTheComponentInPlace) {
  SetSine(1.0);
  PressAdd();
  ChooseType(1);
  Put(RowCtrl::UROVENI, 0.3);
  PressAdd();
  // A formula component in slot 2 and a broken one in slot 3, as the formula engine leaves them.
  SegmentState &seg = DateSignal.segment;
  seg.records[2] = KomponentRec{};
  seg.records[2].type = -1;
  std::strcpy(seg.records[2].text, "K1*2");
  seg.records[3] = KomponentRec{};
  seg.records[3].type = -1;
  seg.records[3].brokenRef = 1;
  std::strcpy(seg.records[3].text, "K9");
  seg.componentCount = 4;
  const KomponentRec dcBefore = seg.records[1];

  // The operator opens K1 for editing (the list's edit toggle) and doubles its swing.
  OperateCtrl(panelPR, PR_RED_K[0], 1.0);
  ASSERT_EQ(RedaktMode, 1);
  ASSERT_EQ(RedaktIndex, 0);
  SetSine(4.0);
  gUndoPushes = 0;
  PressAdd();

  EXPECT_EQ(seg.componentCount, 4);
  EXPECT_EQ(KomponCounter, 2);
  EXPECT_EQ(TreeItems(), 2);
  EXPECT_EQ(seg.records[0].number, 1);
  EXPECT_DOUBLE_EQ(seg.records[0].amplitude, 2.0);
  EXPECT_EQ(TreeCell(0, 0), "K1");
  EXPECT_EQ(TreeCell(0, 2).rfind("Аc=2.00В,", 0), 0u);
  EXPECT_NEAR(MasDateKOMPON.Row(0)[312], 2.0 * std::sin(2 * M_PI * 312 / 1250.0), 1e-9);
  EXPECT_EQ(std::memcmp(&dcBefore, &seg.records[1], sizeof dcBefore), 0);
  // The formula that may name K1 follows it; the broken one is left alone.
  ASSERT_EQ(gFormulaCalls.size(), 1u);
  EXPECT_EQ(gFormulaCalls[0].text, "K1*2");
  EXPECT_EQ(gFormulaCalls[0].slot, 2);
  EXPECT_EQ(gFormulaCalls[0].redaktMode, 1);
  // The edit ends: mode 0, toggle released, cover hidden; one history entry.
  EXPECT_EQ(RedaktMode, 0);
  int toggle = -1;
  GetCtrlVal(panelPR, PR_RED_K[0], &toggle);
  EXPECT_EQ(toggle, 0);
  int visible = -1;
  GetPanelAttribute(panelPAN2, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 0);
  EXPECT_EQ(gUndoPushes, 1);

  // A sticky edit (a right click on the toggle) stays open after the apply.
  SendCtrlEvent(panelPR, PR_RED_K[0], EVENT_RIGHT_CLICK, 0, 0);
  ASSERT_EQ(RedaktSticky, 1);
  ASSERT_EQ(RedaktMode, 1);
  Put(RowCtrl::AMPLITUDA2, 3.0);
  PressAdd();
  EXPECT_DOUBLE_EQ(seg.records[0].amplitude, 1.5);
  EXPECT_EQ(RedaktMode, 1);
  GetCtrlVal(panelPR, PR_RED_K[0], &toggle);
  EXPECT_EQ(toggle, 1);
  EXPECT_EQ(seg.componentCount, 4);
}

TEST_F(Composer, RebuildModeComputesWithoutRegistering) {
  SetSine(1.0);
  PressAdd();
  DateSignal.segment.segmentDuration = 2e-5;
  DateSignal.segment.Nseg = 25000;
  Put(RowCtrl::KOL_CIKL_5_2, 20.0);
  RedaktMode = 2;
  RedaktIndex = 0;
  int plotsBefore = 0;
  GetPlotCount(panelPR, PR_GRAPH, &plotsBefore);
  PressAdd();
  EXPECT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(KomponCounter, 1);
  EXPECT_EQ(TreeItems(), 1);
  EXPECT_DOUBLE_EQ(DateSignal.segment.records[0].cycles, 20.0);
  EXPECT_EQ(MasDateKOMPON.Samples(0), 25001u);
  int plots = 0;
  GetPlotCount(panelPR, PR_GRAPH, &plots);
  EXPECT_EQ(plots, plotsBefore);
  EXPECT_EQ(RedaktMode, 2);
}

TEST_F(Composer, RefusedParametersShowAMessageAndChangeNothing) {
  SetSine(1.0);
  Put(RowCtrl::KOL_CIKL_5_2, 0.0);
  for (const int lang : {0, 1}) {
    LangFlag = lang;
    gPopups.clear();
    PressAdd();
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].title, lang ? "Signal editor" : "Редактор сигналов");
    EXPECT_EQ(gPopups[0].text,
              lang ? "The number of cycles must be greater than zero." : "Количество циклов должно быть больше нуля.");
  }
  EXPECT_EQ(DateSignal.segment.componentCount, 0);
  EXPECT_EQ(KomponCounter, 0);
  EXPECT_EQ(DateSignal.KomponMap[0], 0);
  EXPECT_EQ(TreeItems(), 0);
  EXPECT_EQ(gUndoPushes, 0);
  EXPECT_EQ(VisiblePR(PR_C[0]), 0);
}

TEST_F(Composer, ARebuiltRecordThatIsRefusedStillKeepsItsSlot) {
  // A restore puts a stored record back and calls the frame in add mode; it counts on the
  // call registering the slot (it lowers the count by one afterwards).
  SegmentState &seg = DateSignal.segment;
  seg.records[0] = KomponentRec{};
  seg.records[0].type = 2;
  seg.records[0].number = 1;
  seg.records[0].shown = 1;
  seg.records[0].colour = 0x00FF00;
  std::strcpy(seg.records[0].text, "stored");
  seg.componentCount = 1;
  SetParamRows(2);
  Put(RowCtrl::KOL_CIKL_5_2, 0.0);
  KomponIndex = 0;
  KomponCounter = 0;
  KomponentCalc();
  EXPECT_EQ(gPopups.size(), 1u);
  EXPECT_EQ(seg.componentCount, 2);
  EXPECT_EQ(KomponCounter, 1);
  EXPECT_EQ(TreeItems(), 1);
  EXPECT_EQ(TreeCell(0, 0), "K1");
  EXPECT_EQ(TreeCell(0, 2), "stored");
  EXPECT_EQ(seg.records[0].cycles, 0.0);
}

TEST_F(Composer, SnappedDurationsAreWrittenBackIntoTheirRows) {
  ChooseType(7);
  Put(RowCtrl::AMPLITUDA2, 1.0);
  Put(RowCtrl::DO_IMP, 2e-6);
  Put(RowCtrl::DLINA_IMP_6_2, 1.0003e-7);  // 125.04 sampling periods
  Put(RowCtrl::OFFS_6_3, 0.0);
  PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_NEAR(Val(RowCtrl::DLINA_IMP_6_2), 125 * kDt, 1e-20);
  EXPECT_NEAR(DateSignal.segment.records[0].pulseDuration, 125 * kDt, 1e-20);
  EXPECT_EQ(TreeCell(0, 2), "Аи=0.50В,   dи=2.0e-06c,   tи=1.0e-07c,   Uсм=0.00В,   _||_");
}

TEST_F(Composer, WarningOfATypeIsShownAndTheComponentIsMade) {
  ChooseType(10);
  Put(RowCtrl::AMPLITUDA2, 1.0);
  Put(RowCtrl::DO_IMP, 0.0);
  Put(RowCtrl::DLINA_IMP_6_2, 100 * kDt);
  Put(RowCtrl::DLINA_SREZA, 200 * kDt);  // rise longer than the pulse
  PressAdd();
  EXPECT_EQ(gPopups.size(), 1u);
  EXPECT_EQ(DateSignal.segment.componentCount, 1);
}

// Rows shown per type, written out by hand from the panel's layout.
struct RowsCase {
  int type;
  std::set<RowCtrl> shown;
  std::vector<std::string> lowerRu, lowerEn;  // descriptions of lower rows 0.. as shown
  int lowerHeight;
  int upperHeight;
  std::set<int> labels;
};

TEST_F(Composer, RowsShownPerTypeInBothLanguages) {
  using R = RowCtrl;
  const std::vector<RowsCase> kCases = {
      {1, {R::UROVENI}, {"Напряжение постоянного тока"}, {"DC voltage"}, 22, 0, {PR_TEXTMSG_23, PR_TEXTMSG_16}},
      {7,
       {R::AMPLITUDA2, R::DO_IMP, R::DLINA_IMP_6_2, R::OFFS_6_3, R::PICTUREBUTTON11},
       {"Размах импульса", "Задержка начала формирования", "Длительность импульса", "Напряжение смещения",
        "Полярность"},
       {"peak-to-peak voltage", "Signal delay", "Impulse duraton", "Shift voltage", "Polarity"},
       114,
       0,
       {PR_TEXTMSG_84, PR_TEXTMSG_16, PR_TEXTMSG_24, PR_TEXTMSG_241, PR_TEXTMSG_25, PR_TEXTMSG_251, PR_TEXTMSG_26,
        PR_TEXTMSG_261}},
      {14,
       {R::FREGUENC_5_0, R::PERIOD_KOMP_5_1, R::KOL_CIKL_5_2, R::OFFS_5_3, R::AMPLITUDA2, R::DLINA_IMPULS,
        R::DLINA_FRONTA, R::DLINA_SREZA},
       {"Размах сигнала", "Длительность импульса", "Длительность фронта", "Длительность среза"},
       {"Peak-to-peak voltage", "Impulse duraton", "Rise duration", "Fall duration"},
       91,
       91,
       {PR_TEXTMSG_10, PR_TEXTMSG_13, PR_TEXTMSG_11, PR_TEXTMSG_14, PR_TEXTMSG_12, PR_TEXTMSG_91, PR_TEXTMSG_911,
        PR_TEXTMSG_15, PR_TEXTMSG_16, PR_TEXTMSG_20, PR_TEXTMSG_201, PR_TEXTMSG_21, PR_TEXTMSG_211, PR_TEXTMSG_22,
        PR_TEXTMSG_221}},
      {19,
       {R::FREGUENC_0, R::PERIOD_KOMP_0, R::FREGUENC_5_2, R::PERIOD_KOMP_5_3, R::KOL_CIKL_5_4, R::AMPLITUDA2, R::FASA,
        R::FASA2, R::OFFS_6_3},
       {"Размах сигнала", "Начальная фаза сигнала", "Конечная фаза сигнала", "Напряжение смещения"},
       {"Peak-to-peak voltage", "Initial signal phase", "Final signal phase", "Shift voltage"},
       91,
       114,
       {PR_TEXTMSG_101, PR_TEXTMSG_13, PR_TEXTMSG_111, PR_TEXTMSG_14, PR_TEXTMSG_102, PR_TEXTMSG_131, PR_TEXTMSG_112,
        PR_TEXTMSG_141, PR_TEXTMSG_121, PR_TEXTMSG_15, PR_TEXTMSG_16, PR_TEXTMSG_96, PR_RING1, PR_TEXTMSG_97, PR_RING2,
        PR_TEXTMSG_26, PR_TEXTMSG_261}},
  };
  const std::vector<int> kAllLabels(kRowLabelCtrls, kRowLabelCtrls + kRowLabelCtrlCount);
  for (const RowsCase &c : kCases) {
    for (const int lang : {0, 1}) {
      LangFlag = lang;
      SetParamRows(c.type);
      for (int k = 0; k < kRowCtrlCount; ++k) {
        const auto rc = static_cast<RowCtrl>(k);
        EXPECT_EQ(Visible(rc), c.shown.count(rc) ? 1 : 0) << "type " << c.type << " control " << k;
      }
      for (int id : kAllLabels) EXPECT_EQ(VisiblePR(id), c.labels.count(id) ? 1 : 0) << "type " << c.type << " label " << id;
      const auto &desc = lang ? c.lowerEn : c.lowerRu;
      for (std::size_t r = 0; r < desc.size(); ++r)
        EXPECT_EQ(Description(toolbar6[r]), desc[r]) << "type " << c.type << " row " << r;
      int h = -1;
      GetPanelAttribute(panelTB6, ATTR_HEIGHT, &h);
      EXPECT_EQ(h, c.lowerHeight) << c.type;
      GetPanelAttribute(panelTB5, ATTR_HEIGHT, &h);
      EXPECT_EQ(h, c.upperHeight) << c.type;
    }
  }
  // Type 19 describes the upper rows too.
  LangFlag = 1;
  SetParamRows(19);
  EXPECT_EQ(Description(toolbar5[0]), "Initial frequency");
  EXPECT_EQ(Description(toolbar5[1]), "Initial period");
  EXPECT_EQ(Description(toolbar5[4]), "Cycle number");
  // A code outside 1..20 hides every row and keeps both heights.
  int h5 = -1, h6 = -1;
  GetPanelAttribute(panelTB5, ATTR_HEIGHT, &h5);
  GetPanelAttribute(panelTB6, ATTR_HEIGHT, &h6);
  SetParamRows(0);
  for (int k = 0; k < kRowCtrlCount; ++k) EXPECT_EQ(Visible(static_cast<RowCtrl>(k)), 0) << k;
  for (int id : kAllLabels) EXPECT_EQ(VisiblePR(id), 0) << id;
  int h = -1;
  GetPanelAttribute(panelTB5, ATTR_HEIGHT, &h);
  EXPECT_EQ(h, h5);
  GetPanelAttribute(panelTB6, ATTR_HEIGHT, &h);
  EXPECT_EQ(h, h6);
}

TEST_F(Composer, TogglesFlipTheirPairButtonsAndDescription) {
  const struct {
    int type, toggle;
    RowCtrl first, second;
    const char *on, *off;
  } kCases[] = {
      {7, 1, RowCtrl::PICTUREBUTTON11, RowCtrl::PICTUREBUTTON12, "Полярность", "Полярность"},
      {15, 2, RowCtrl::PICTUREBUTTON21, RowCtrl::PICTUREBUTTON22, "Возрастающая", "Ниспадающая"},
      {8, 3, RowCtrl::PICTUREBUTTON31, RowCtrl::PICTUREBUTTON32, "Возрастающая", "Ниспадающая"},
      {11, 4, RowCtrl::PICTUREBUTTON41, RowCtrl::PICTUREBUTTON42, "Полярность", "Полярность"},
  };
  for (const auto &c : kCases) {
    PolarState[c.toggle - 1][0] = 0;
    PolarState[c.toggle - 1][1] = 1;
    SetParamRows(c.type);  // presets the toggle to (1, 0)
    EXPECT_EQ(PolarState[c.toggle - 1][0], 1);
    EXPECT_EQ(Visible(c.first), 1);
    EXPECT_EQ(Visible(c.second), 0);
    OperateCtrl(RowPanel(c.first), RowControl(c.first), 0.0);
    EXPECT_EQ(PolarState[c.toggle - 1][0], 0) << c.type;
    EXPECT_EQ(PolarState[c.toggle - 1][1], 1) << c.type;
    EXPECT_EQ(Visible(c.first), 0);
    EXPECT_EQ(Visible(c.second), 1);
    EXPECT_EQ(Description(toolbar6[4]), c.off);
    OperateCtrl(RowPanel(c.second), RowControl(c.second), 0.0);
    EXPECT_EQ(PolarState[c.toggle - 1][0], 1);
    EXPECT_EQ(Visible(c.first), 1);
    EXPECT_EQ(Description(toolbar6[4]), c.on);
  }
  // The toggle's state goes into the record: a rectangle pulse added with toggle 1 at 0.
  ChooseType(7);
  OperateCtrl(RowPanel(RowCtrl::PICTUREBUTTON11), RowControl(RowCtrl::PICTUREBUTTON11), 0.0);
  Put(RowCtrl::AMPLITUDA2, 1.0);
  PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(DateSignal.segment.records[0].toggle, 0);
  EXPECT_NE(TreeCell(0, 2).find("|_|"), std::string::npos);
}

TEST_F(Composer, FrequencyPeriodCyclesCommitRoundTrip) {
  SetParamRows(2);
  // Frequency 1 MHz: period 1 us, 10 cycles in 10 us.
  Type(RowCtrl::FREGUENC_5_0, 1e6);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_1), 1e-6, 1e-18);
  EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_2), 10.0, 1e-9);
  // Typing 1.0003 us: less than one sampling period away, so exactly one sampling period up.
  Type(RowCtrl::PERIOD_KOMP_5_1, 1.0003e-6);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_1), 1.0008e-6, 1e-18);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_0), 1.0 / 1.0008e-6, 1e-3);
  EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_2), 1e-5 / 1.0008e-6, 1e-9);
  // Three cycles: 3.3333 us is 4166.67 sampling periods, cut to 4166.
  Type(RowCtrl::KOL_CIKL_5_2, 3.0);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_1), 4166 * kDt, 1e-18);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_0), 1.0 / (4166 * kDt), 1e-3);
  EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_2), 1e-5 / (4166 * kDt), 1e-9);
  int precision = -1;
  GetCtrlAttribute(RowPanel(RowCtrl::PERIOD_KOMP_5_1), RowControl(RowCtrl::PERIOD_KOMP_5_1), ATTR_PRECISION,
                   &precision);
  EXPECT_EQ(precision, 4);
  // Frequency 4 MHz: 250 ns are 312.5 sampling periods, cut to 312 (249.6 ns); below 1 us the
  // period shows one digit after the point.
  Type(RowCtrl::FREGUENC_5_0, 4e6);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_1), 312 * kDt, 1e-18);
  GetCtrlAttribute(RowPanel(RowCtrl::PERIOD_KOMP_5_1), RowControl(RowCtrl::PERIOD_KOMP_5_1), ATTR_PRECISION,
                   &precision);
  EXPECT_EQ(precision, 1);
  // The values committed are what an added component uses.
  Put(RowCtrl::AMPLITUDA2, 1.0);
  PressAdd();
  EXPECT_NEAR(DateSignal.segment.records[0].frequency, 1.0 / (312 * kDt), 1e-3);
  EXPECT_NEAR(DateSignal.segment.records[0].cycles, 1e-5 / (312 * kDt), 1e-9);
}

TEST_F(Composer, ZeroFrequencyOrCyclesIsRefusedWithAMessage) {
  SetParamRows(2);
  Type(RowCtrl::FREGUENC_5_0, 1e6);
  const struct {
    RowCtrl row;
    const char *ru;
    const char *en;
  } kCases[] = {
      {RowCtrl::FREGUENC_5_0, "Частота должна быть больше нуля.", "The frequency must be greater than zero."},
      {RowCtrl::KOL_CIKL_5_2, "Количество циклов должно быть больше нуля.",
       "The number of cycles must be greater than zero."},
  };
  for (const auto &c : kCases) {
    for (const int lang : {0, 1}) {
      LangFlag = lang;
      gPopups.clear();
      Type(c.row, 0.0);
      ASSERT_EQ(gPopups.size(), 1u);
      EXPECT_EQ(gPopups[0].title, lang ? "Signal editor" : "Редактор сигналов");
      EXPECT_EQ(gPopups[0].text, lang ? c.en : c.ru);
      // Nothing is lost: the rows show the previous, consistent values.
      EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_1), 1e-6, 1e-18);
      EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_0), 1e6, 1e-3);
      EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_2), 10.0, 1e-9);
    }
  }
}

TEST_F(Composer, CarrierRowsOfTheLinearPhaseModulation) {
  SetParamRows(2);
  Put(RowCtrl::FASA, 0.0);
  Put(RowCtrl::FASA2, 2 * M_PI);
  Put(RowCtrl::FREGUENC_0, 1e6);
  SetParamRows(19);  // computes the effective frequency at once
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_0), 1e-6, 1e-18);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_2), 1.1e6, 1e-3);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_3), 1.0 / 1.1e6, 1e-18);
  EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_4), 11.0, 1e-9);
  // The final phase in degrees: 360 gives the same.
  SetCtrlVal(panelPR, PR_RING2, 2);
  Type(RowCtrl::FASA2, 360.0);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_2), 1.1e6, 1e-3);
  // Typing the carrier period gives the carrier frequency back.
  Type(RowCtrl::PERIOD_KOMP_0, 5e-7);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_0), 2e6, 1e-3);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_2), 2.1e6, 1e-3);
  EXPECT_TRUE(gPopups.empty());

  // A 3 MHz carrier: the add snaps its period (416.67 sampling periods) down to 416 and shows
  // it; a later phase commit recomputes the effective rows and keeps the snapped period.
  EnsureTypeTable();
  SetTableCellVal(panelPR, PR_TABLE, Point{4, 1}, 19.0);
  Type(RowCtrl::FREGUENC_0, 3e6);
  Put(RowCtrl::AMPLITUDA2, 1.0);
  PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_0), 416 * kDt, 1e-18);
  Type(RowCtrl::FASA2, 720.0);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_0), 416 * kDt, 1e-18);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_0), 3e6, 1e-3);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_2), 3.2e6, 1e-3);
  EXPECT_TRUE(gPopups.empty());
}

// The chooser closed by its window's close is gone and forgotten: the type stays, and the next
// click on the type table opens a working chooser again.
TEST_F(Composer, ChooserClosedByItsWindowIsForgotten) {
  ChooseType(2);
  SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
  const int chooser = panelPVF;
  ASSERT_GT(chooser, 0);
  SendPanelEvent(chooser, EVENT_CLOSE, 0, 0);
  ProcessSystemEvents();
  EXPECT_EQ(panelPVF, 0);
  int visible = 1;
  EXPECT_LT(GetPanelAttribute(chooser, ATTR_VISIBLE, &visible), 0) << "the closed chooser is discarded";
  EXPECT_EQ(TypeCode(), 2.0);
  ChooseType(17);
}

TEST_F(Composer, ChooserAppliesTheChoiceAfterTheClick) {
  ChooseType(2);
  SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
  const int chooser = panelPVF;
  ASSERT_GT(chooser, 0);
  int rows = 0;
  GetCtrlAttribute(chooser, PVF_TABLE, ATTR_TABLE_NUM_ROWS, &rows);
  EXPECT_EQ(rows, 51);
  // Placed above the type table.
  int top = 0, left = 0, height = 0, tableTop = 0, tableLeft = 0;
  GetPanelAttribute(chooser, ATTR_TOP, &top);
  GetPanelAttribute(chooser, ATTR_LEFT, &left);
  GetPanelAttribute(chooser, ATTR_HEIGHT, &height);
  GetCtrlAttribute(panelPR, PR_TABLE, ATTR_TOP, &tableTop);
  GetCtrlAttribute(panelPR, PR_TABLE, ATTR_LEFT, &tableLeft);
  EXPECT_EQ(top, tableTop - height - 7);
  EXPECT_EQ(left, tableLeft - 35);

  // A separator row does nothing; the chooser stays open.
  SetActiveTableCell(chooser, PVF_TABLE, Point{3, 40});
  SendCtrlEvent(chooser, PVF_TABLE, EVENT_LEFT_CLICK, 0, 0);
  ProcessSystemEvents();
  EXPECT_EQ(panelPVF, chooser);
  EXPECT_EQ(TypeCode(), 2.0);

  // Row 42 holds the linear amplitude modulation: applied only after the click's event.
  SetActiveTableCell(chooser, PVF_TABLE, Point{3, 42});
  SendCtrlEvent(chooser, PVF_TABLE, EVENT_LEFT_CLICK, 0, 0);
  EXPECT_EQ(panelPVF, chooser);
  EXPECT_EQ(TypeCode(), 2.0);
  ProcessSystemEvents();
  EXPECT_EQ(panelPVF, 0);
  EXPECT_EQ(TypeCode(), 17.0);
  char name[256] = {};
  GetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, name, sizeof name);
  EXPECT_STREQ(name, "Линейно-амплитудная модуляция");
  EXPECT_EQ(Visible(RowCtrl::Urov1), 1);
  EXPECT_EQ(Visible(RowCtrl::AMPLITUDA2), 0);
  // The add takes the chosen type.
  Put(RowCtrl::Urov1, 0.2);
  Put(RowCtrl::Urov2, 0.8);
  Type(RowCtrl::FREGUENC_5_0, 1e6);
  PressAdd();
  EXPECT_EQ(DateSignal.segment.records[0].type, 17);
  EXPECT_EQ(TreeCell(0, 1), "ЛАМ");

  // In English the chooser lists the English names, and the add stores the name chosen.
  LangFlag = 1;
  SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
  ASSERT_GT(panelPVF, 0);
  GetTableCellVal(panelPVF, PVF_TABLE, Point{3, 46}, name, sizeof name);
  EXPECT_STREQ(name, "Linear phase modulation");
  SetActiveTableCell(panelPVF, PVF_TABLE, Point{3, 6});
  SendCtrlEvent(panelPVF, PVF_TABLE, EVENT_LEFT_CLICK, 0, 0);
  ProcessSystemEvents();
  EXPECT_EQ(panelPVF, 0);
  EXPECT_EQ(TypeCode(), 2.0);
  Type(RowCtrl::FREGUENC_5_0, 1e6);
  PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 2);
  EXPECT_STREQ(DateSignal.segment.records[1].typeName, "Sine");
  EXPECT_EQ(TreeCell(1, 1), "SINUS");
  LangFlag = 0;

  // While a component is under edit the chooser does not open.
  OperateCtrl(panelPR, PR_RED_K[0], 1.0);
  ASSERT_EQ(RedaktMode, 1);
  SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
  EXPECT_EQ(panelPVF, 0);
  OperateCtrl(panelPR, PR_RED_K[0], 0.0);
  EXPECT_EQ(RedaktMode, 0);
}

TEST_F(Composer, FormulaApplyPassesTheTextWithoutItsSmoothingPrefix) {
  const struct {
    const char *typed;
    const char *evaluated;
    int smooth;
  } kCases[] = {
      {"K1+1", "K1+1", 0},
      {"ЛСГ5(K1+1)", "K1+1", 2},
      {"ЛСГ3(НСГ7(x))", "НСГ7(x)", 3},
  };
  for (const auto &c : kCases) {
    EmptyComposer();
    ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, c.typed);
    PressFormula();
    ASSERT_EQ(gFormulaCalls.size(), 1u) << c.typed;
    EXPECT_EQ(gFormulaCalls[0].text, c.evaluated);
    EXPECT_EQ(gFormulaCalls[0].slot, 0);
    EXPECT_EQ(gFormulaCalls[0].smoothMode, c.smooth);
    EXPECT_EQ(SmoothMode, 0);
    EXPECT_STREQ(DateSignal.segment.records[0].text, c.typed);
    EXPECT_EQ(DateSignal.segment.records[0].number, 1);
    EXPECT_EQ(DateSignal.KomponMap[0], 1);
    EXPECT_EQ(gUndoPushes, 1);
    char line[256] = {};
    GetTextBoxLine(panelPR, PR_FORMULA, 0, line, sizeof line);
    EXPECT_STREQ(line, "");
  }
  // A failed formula pushes nothing and leaves the number unassigned.
  EmptyComposer();
  gFormulaResult = -1;
  ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "K7+");
  PressFormula();
  EXPECT_EQ(gUndoPushes, 0);
  EXPECT_EQ(DateSignal.KomponMap[0], 0);
  char line[256] = {};
  GetTextBoxLine(panelPR, PR_FORMULA, 0, line, sizeof line);
  EXPECT_STREQ(line, "K7+");
}

TEST_F(Composer, EditingAFormulaReevaluatesTheFormulasAfterIt) {
  SegmentState &seg = DateSignal.segment;
  const char *texts[] = {"x", "K1*2", "K1+K2"};
  for (int i = 0; i < 3; ++i) {
    seg.records[i] = KomponentRec{};
    seg.records[i].type = -1;
    seg.records[i].number = i + 1;
    std::strcpy(seg.records[i].text, texts[i]);
  }
  seg.records[2].type = 7;  // a standard component in slot 2 is not a formula to follow
  seg.componentCount = 3;
  KomponCounter = 3;
  for (const int sticky : {0, 1}) {
    gFormulaCalls.clear();
    RedaktMode = 1;
    RedaktIndex = 0;
    RedaktSticky = sticky;
    DisplayPanel(panelPAN2);
    ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "x*x");
    PressFormula();
    ASSERT_EQ(gFormulaCalls.size(), 2u);
    EXPECT_EQ(gFormulaCalls[0].text, "x*x");
    EXPECT_EQ(gFormulaCalls[0].slot, 0);
    EXPECT_EQ(gFormulaCalls[1].text, "K1*2");
    EXPECT_EQ(gFormulaCalls[1].slot, 1);
    EXPECT_EQ(gFormulaCalls[1].smoothMode, 0);
    EXPECT_STREQ(seg.records[0].text, "x*x");
    EXPECT_EQ(seg.componentCount, 3);
    char line[64] = {};
    GetTextBoxLine(panelPR, PR_FORMULA, 0, line, sizeof line);
    int visible = -1;
    GetPanelAttribute(panelPAN2, ATTR_VISIBLE, &visible);
    // A sticky edit keeps the formula, the cover and the mode; otherwise all three end.
    EXPECT_STREQ(line, sticky ? "x*x" : "");
    EXPECT_EQ(visible, sticky);
    EXPECT_EQ(RedaktMode, sticky ? 1 : 0);
  }
  RedaktSticky = 0;
  RedaktMode = 0;
  HidePanel(panelPAN2);
}

TEST_F(Composer, ARefusedFormulaEditKeepsTheStoredFormula) {
  SegmentState &seg = DateSignal.segment;
  seg.records[0] = KomponentRec{};
  seg.records[0].type = -1;
  seg.records[0].number = 1;
  std::strcpy(seg.records[0].text, "sin(x)");
  seg.componentCount = 1;
  KomponCounter = 1;
  RedaktMode = 1;
  RedaktIndex = 0;
  RedaktSticky = 0;
  gFormulaResult = -1;
  ReplaceTextBoxLine(panelPR, PR_FORMULA, 0, "sin(x");
  PressFormula();
  gFormulaResult = 0;
  EXPECT_STREQ(seg.records[0].text, "sin(x)");
  EXPECT_EQ(seg.componentCount, 1);
  RedaktMode = 0;
  HidePanel(panelPAN2);
}

// The tooltip the operator sees with the pointer at the middle of a control: that of the widget
// under the pointer or of the nearest parent that has one.
std::string TooltipUnderPointer(int panel, int control) {
  QWidget *target = CtrlWidget(panel, control);
  QWidget *host = PanelWidget(panel);
  if (target == nullptr || host == nullptr) return "<none>";
  const QPoint at = target->mapTo(host, target->rect().center());
  for (QWidget *w = host->childAt(at); w != nullptr && w != host; w = w->parentWidget())
    if (!w->toolTip().isEmpty()) return w->toolTip().toStdString();
  return "";
}

TEST_F(Composer, RowDescriptionsAreTheTooltipsUnderThePointer) {
  for (int type : {2, 7, 12, 17, 19}) {
    ChooseType(type);
    for (int row = 0; row < 5; ++row)
      for (int toolbar : {toolbar5[row], toolbar6[row]}) {
        const std::string description = Description(toolbar);
        for (int k = 0; k < kRowCtrlCount; ++k) {
          const RowCtrl c = static_cast<RowCtrl>(k);
          if (RowPanel(c) != toolbar || Visible(c) != 1) continue;
          EXPECT_EQ(TooltipUnderPointer(toolbar, RowControl(c)), description) << "type " << type << ", row copy " << k;
        }
      }
  }
}

TEST_F(Composer, MenuOpensTheSegmentWindowReadyForTheShownType) {
  ChooseType(17);   // chosen earlier, but the segment is empty: the window starts from the sine
  HidePanel(panelPR);
  // The fixture's segment is longer than the signal its limits were set for.
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, kSegment);
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, static_cast<double>(MAX_POINTS));
  ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
  EXPECT_EQ(VisiblePanel(panelPR), 1);
  EXPECT_EQ(TypeCode(), 2.0);
  char name[256] = {};
  GetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, name, sizeof name);
  EXPECT_STREQ(name, CatalogueName(2));   // the name shown is the type added
  EXPECT_EQ(Visible(RowCtrl::AMPLITUDA2), 1);
  EXPECT_EQ(Visible(RowCtrl::Urov1), 0);
  EXPECT_FALSE(Description(toolbar6[0]).empty());
  // The segment's fields, and one period over the segment in the frequency rows.
  double points = 0, duration = 0;
  GetCtrlVal(panelPR, PR_KOL_TOCH, &points);
  GetCtrlVal(panelPR, PR_DLINA_SCHKALY, &duration);
  EXPECT_EQ(points, kNseg);
  EXPECT_DOUBLE_EQ(duration, kSegment);
  EXPECT_NEAR(Val(RowCtrl::FREGUENC_5_0), 1.0 / kSegment, 1e-6 / kSegment);
  EXPECT_NEAR(Val(RowCtrl::PERIOD_KOMP_5_1), kSegment, 1e-9 * kSegment);
  EXPECT_NEAR(Val(RowCtrl::KOL_CIKL_5_2), 1.0, 1e-9);

  // "Добавить" adds what the window shows.
  Put(RowCtrl::AMPLITUDA2, 1.0);
  PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(DateSignal.segment.records[0].type, 2);

  // With components, the window opens on the last one: its type, rows and values.
  ChooseType(7);
  Put(RowCtrl::AMPLITUDA2, 0.25);
  HidePanel(panelPR);
  ASSERT_TRUE(suite_test::ChooseMenu(panelMP, {"Формирование сигнала"}));
  EXPECT_EQ(TypeCode(), 2.0);
  GetTableCellVal(panelPR, PR_TABLE, Point{3, 1}, name, sizeof name);
  EXPECT_STREQ(name, CatalogueName(2));
  EXPECT_EQ(Visible(RowCtrl::DO_IMP), 0);
  EXPECT_DOUBLE_EQ(Val(RowCtrl::AMPLITUDA2), 1.0);
}

TEST_F(Composer, ScreenshotOfTheSegmentWindow) {
  SetSine(1.0);
  PressAdd();
  ChooseType(7);
  Put(RowCtrl::AMPLITUDA2, 0.6);
  Put(RowCtrl::DO_IMP, 2e-6);
  Put(RowCtrl::DLINA_IMP_6_2, 3e-6);
  Put(RowCtrl::OFFS_6_3, 0.2);
  PressAdd();
  ChooseType(18);
  Put(RowCtrl::AMPLITUDA2, 0.5);
  Put(RowCtrl::BEGIN_FREG, 2e5);
  Put(RowCtrl::END_FREG, 3e6);
  Put(RowCtrl::OFFS_6_3, -0.5);
  PressAdd();
  ChooseType(1);
  Put(RowCtrl::UROVENI, 0.8);
  PressAdd();
  ChooseType(12);
  Put(RowCtrl::UROVENI, -0.7);
  Put(RowCtrl::DO_IMP, 7e-6);
  Put(RowCtrl::DLINA_IMP_6_2, 5e-7);
  Put(RowCtrl::OFFS_6_3, 0.0);
  PressAdd();
  ASSERT_EQ(DateSignal.segment.componentCount, 5);
  SetCtrlAttribute(panelPR, PR_DLINA_SCHKALY, ATTR_MAX_VALUE, kSegment);
  SetCtrlVal(panelPR, PR_DLINA_SCHKALY, kSegment);
  SetCtrlAttribute(panelPR, PR_KOL_TOCH, ATTR_MAX_VALUE, static_cast<double>(MAX_POINTS));
  SetCtrlVal(panelPR, PR_KOL_TOCH, static_cast<int>(kNseg));
  const int widths[] = {61, 151, 435, 48, 57, 90};
  for (int c = 0; c < 6; ++c) SetTreeColumnAttribute(panelPR, PR_TREE, c, ATTR_COLUMN_WIDTH, widths[c]);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_XAXIS, VAL_MANUAL, 0.0, kSegment);
  SetAxisScalingMode(panelPR, PR_GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -1.2, 1.2);
  PlotKomponents();
  ProcessDrawEvents();
  QWidget *w = PanelWidget(panelPR);
  ASSERT_NE(w, nullptr);
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // Into the documentation when asked (WAVSMITH_DOCS_SCREENSHOT=1), else beside the test's files:
  // a test run never writes into the source tree.
  const bool docs = std::getenv("WAVSMITH_DOCS_SCREENSHOT") != nullptr;
  const fs::path out = (docs ? fs::path(SUITE_SOURCE_DIR) / "docs" : fs::current_path()) / "segment-window.png";
  fs::create_directories(out.parent_path());
  EXPECT_TRUE(image.save(QString::fromStdString(out.string())));
}

}  // namespace
