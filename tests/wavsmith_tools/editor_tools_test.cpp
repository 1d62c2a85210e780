// The editing tools of the editor's main window, driven as an operator does: tools chosen on the
// left-edge toolbars, presses, moves and releases of the real mouse on the main graph, keys on
// it, the zone menu on the right button, the cursor and data-correction panels from the main
// menu, and the close of the main window with its prompt.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../common/temp_dir.h"
#include "state/composer_state.h"
#include "composer/gui_composer.h"
#include "state/segment_state.h"
#include "formats/signal_files.h"
#include "state/callbacks.h"
#include "state/handles.h"
#include "shell/marker_tools.h"
#include "shell/markers.h"
#include "shell/pointer_tools.h"
#include "shell/shell.h"
#include "shell/signal_edit.h"
#include "state/signal_state.h"
#include "shell/signal_view.h"
#include "shell/toolbar_tables.h"
#include "ui/wavsmith_uir.h"
#include "uikit/graph.h"
#include "uikit/toolbar.h"
#include "uikit/uikit.h"

namespace fs = std::filesystem;
using namespace wavsmith;

namespace {

int gStart = 1;
std::vector<PopupRequest> gShown;
std::deque<PopupAnswer> gAnswers;
fs::path gDir;

void StartOnce() {
  if (gStart != 1) return;
  static suite_test::TempDir temp("wavsmith_tools_");
  gDir = temp.path();
  std::ofstream(gDir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  fs::current_path(gDir);
  SetPopupResponder([](const PopupRequest &r) {
    gShown.push_back(r);
    PopupAnswer a;
    a.result = 1;
    if (!gAnswers.empty() && r.kind != PopupRequest::Message) {
      a = gAnswers.front();
      gAnswers.pop_front();
    }
    return a;
  });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  gStart = WavsmithStartup(1, argv);
}

void Pump() {
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
}

PopupAnswer Answer(int result, const std::string &path = "") {
  PopupAnswer a;
  a.result = result;
  a.path = path;
  return a;
}

// ---------------------------------------------------------------------------------------------
// The operator's hands

QWidget *Graph() { return CtrlWidget(panelMP, MP_GRAPH); }

QPointF AtPlot(int x, int y) {
  int left = 0, top = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_LEFT, &left);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_TOP, &top);
  return QPointF(left + x, top + y);
}

void Mouse(QWidget *w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// x, y: pixels from the top-left of the main graph's plot area.
void Press(int x, int y) { Mouse(Graph(), QEvent::MouseButtonPress, AtPlot(x, y), Qt::LeftButton, Qt::LeftButton); }
void MoveHeld(int x, int y) { Mouse(Graph(), QEvent::MouseMove, AtPlot(x, y), Qt::NoButton, Qt::LeftButton); }
void Hover(int x, int y) { Mouse(Graph(), QEvent::MouseMove, AtPlot(x, y), Qt::NoButton, Qt::NoButton); }
void Release(int x, int y) { Mouse(Graph(), QEvent::MouseButtonRelease, AtPlot(x, y), Qt::LeftButton, Qt::NoButton); }
void Drag(int x0, int y0, int x1, int y1) {
  Press(x0, y0);
  MoveHeld(x1, y1);
  Release(x1, y1);
  Pump();
}
// Right click with the zone menu's answer scripted.
void ZoneMenu(int item, int x = 300, int y = 200) {
  SetNextPopupMenuChoice(item);
  Mouse(Graph(), QEvent::MouseButtonPress, AtPlot(x, y), Qt::RightButton, Qt::RightButton);
  Mouse(Graph(), QEvent::MouseButtonRelease, AtPlot(x, y), Qt::RightButton, Qt::NoButton);
  Pump();
}
void Key(int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(Graph(), &press);
  Pump();
}
void Tick() {
  SendCtrlEvent(panelMP, MP_TIMER, EVENT_TIMER_TICK, 0, 0);
}

// Chooses an item of the main menu bar (a menu without items acts when chosen) as the operator
// does: only what is shown and not dimmed can be chosen.
void ChooseMainMenu(int item) {
  EXPECT_EQ(OperateMenuItem(menubar1, item), 0) << "menu item " << item;
  Pump();
}

void Tool(ToolbarItemRec *items, int row, int on) {
  ASSERT_EQ(OperateCtrl(items[row].panel, items[row].control, static_cast<double>(on)), 0);
  Pump();
}

int ToolbarItemToggle(int toolbar) {
  int v = -1;
  Toolbar_GetItemAttribute(toolbar, 1, TOOLBAR_ATTR_ITEM_TOGGLE_STATE, &v);
  return v;
}

void DeleteSignal() {
  for (ToolbarItemRec &r : toolbar2Items)
    if (r.callbackName != nullptr && std::string(r.callbackName) == "delete_signal") {
      ASSERT_EQ(OperateCtrl(r.panel, r.control, 1.0), 0);
      Pump();
      return;
    }
  FAIL() << "no delete item";
}

void SetPoints(double n) {
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlKOL_TOCH, n), 0);
  Pump();
}

// The first x (plot pixels) where `index` maps to `want`, or -1.
int XWhere(const std::function<int64_t(const edit::GraphMap &, double)> &index, int64_t want) {
  const edit::GraphMap m = MainGraphMap();
  for (int x = 0; x <= PlotWidth; ++x)
    if (index(m, x) == want) return x;
  return -1;
}
int XNearest(int64_t i) { return XWhere(edit::NearestIndexOfX, i); }
int XTrunc(int64_t i) { return XWhere(edit::TruncIndexOfX, i); }
int XZone(int64_t i) { return XWhere(edit::ZoneIndexOfX, i); }
double V(int y) { return edit::ValueOfY(MainGraphMap(), y); }

bool MenuDimmed(int item) {
  int v = -1;
  GetMenuBarAttribute(menubar2, item, ATTR_DIMMED, &v);
  return v != 0;
}

// Whole signal of 1024 zeros, nothing formed, the view at the whole signal.
void FreshSignal(double points = 1024) {
  SetPoints(points);
  DeleteSignal();
  ResetMasschtab();
  Pump();
  ASSERT_EQ(SignalFormed, 0);
}

// The window zoomed in X twice at the left edge: samples 0 .. 255 over the plot width, so every
// sample has a pixel column of its own.
void ZoomToFirstQuarter() {
  Tool(toolbar1Items, 0, 1);
  ASSERT_EQ(GrafMode, kGrafZoom);
  ZoomAtPoint(0, PlotHeight / 2, false);
  ZoomAtPoint(0, PlotHeight / 2, false);
  Pump();
  ASSERT_EQ(WinStart, 0);
  ASSERT_EQ(DateSignal.visiblePoints, 256);
  Tool(toolbar1Items, 0, 0);
}

// A ramp of 1024 samples (sample i holds i / 2048), seen zoomed to its first quarter, with the
// zone tool on and samples 100 .. 199 marked as the zone by a drag.
void MarkZoneOfARamp() {
  FreshSignal();
  for (int i = 0; i < 1024; ++i) MasSignal[i] = static_cast<float>(i) / 2048.0f;
  SignalSamplesChanged(0, 1024);
  ZoomToFirstQuarter();
  Tool(toolbar8Items, 0, 1);
  Drag(XZone(100), 200, XZone(199), 200);
}

class EditorTools : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOnce(); }
  void SetUp() override {
    ASSERT_EQ(gStart, 0);
    ASSERT_NE(Graph(), nullptr);
    gShown.clear();
    gAnswers.clear();
  }
};

}  // namespace

TEST_F(EditorTools, FreehandFillsEverySampleOfAFastMoveAndStaysInsideTheSignal) {
  FreshSignal();
  Tool(toolbar41Items, 0, 1);
  ASSERT_EQ(GrafMode, kGrafFreehand);
  EXPECT_EQ(SignalFormed, 1);   // choosing a drawing tool counts as forming the signal
  const int x0 = XNearest(100);
  ASSERT_GE(x0, 0);
  const int x1 = x0 + 20;       // about 27 samples further in one move
  const int64_t i0 = 100, i1 = edit::NearestIndexOfX(MainGraphMap(), x1);
  ASSERT_GE(i1 - i0, 20);
  const uint64_t generation = SignalGeneration();
  Press(x0, 300);
  EXPECT_FLOAT_EQ(MasSignal[i0], static_cast<float>(V(300)));
  EXPECT_EQ(DateSignal.fillPosition, 1024);   // drawing into an empty signal fills it
  MoveHeld(x1, 50);
  Release(x1, 50);
  Pump();
  for (int64_t i = i0; i <= i1; ++i) ASSERT_FLOAT_EQ(MasSignal[i], static_cast<float>(V(50))) << i;
  EXPECT_EQ(MasSignal[i0 - 1], 0.0f);
  EXPECT_EQ(MasSignal[i1 + 1], 0.0f);
  EXPECT_GT(SignalGeneration(), generation);   // the view was told of the edit

  // The right edge of a whole-signal window is time T: the last sample takes the stroke, the
  // guard sample after it stays zero.
  Drag(PlotWidth, 0, PlotWidth, 0);
  EXPECT_FLOAT_EQ(MasSignal[1023], 0.5f);
  EXPECT_EQ(MasSignal[1024], 0.0f);
  // A press left of the plot area draws nothing.
  const float first = MasSignal[0];
  Drag(-10, 100, -5, 100);
  EXPECT_EQ(MasSignal[0], first);
  Tool(toolbar41Items, 0, 0);
  EXPECT_EQ(GrafMode, kGrafIdle);
}

TEST_F(EditorTools, HorizontalAndStraightLines) {
  FreshSignal();
  Tool(toolbar41Items, 2, 1);
  ASSERT_EQ(GrafMode, kGrafHorizontal);
  const int xa = XTrunc(200), xb = XTrunc(230);
  ASSERT_GE(xa, 0);
  ASSERT_GE(xb, 0);
  Press(xa, 100);
  MoveHeld(xb, 350);   // the vertical movement does not matter
  Release(xb, 350);
  Pump();
  for (int i = 200; i <= 230; ++i) ASSERT_FLOAT_EQ(MasSignal[i], static_cast<float>(V(100))) << i;

  Tool(toolbar41Items, 1, 1);
  ASSERT_EQ(GrafMode, kGrafStraight);
  EXPECT_EQ(ToolbarItemToggle(toolbar41[2]), 0);   // one drawing tool at a time
  // An anchor ip whose ip + 5 and ip + 10 are reachable columns.
  int64_t ip = -1;
  for (int64_t i = 400; i < 500 && ip < 0; ++i)
    if (XTrunc(i) >= 0 && XTrunc(i + 5) >= 0 && XTrunc(i + 10) >= 0) ip = i;
  ASSERT_GE(ip, 0);
  const int y0 = 250, y1 = 50;
  const double step = (V(y1) - V(y0)) / 10;
  Press(XTrunc(ip), y0);
  MoveHeld(XTrunc(ip + 10), y1);
  for (int k = 1; k <= 10; ++k) ASSERT_NEAR(MasSignal[ip + k] - MasSignal[ip + k - 1], step, 1e-6) << k;
  const std::vector<float> far(MasSignal.begin() + ip + 6, MasSignal.begin() + ip + 11);
  // Back to ip + 5: only ip + 1 .. ip + 5 follow, the samples beyond keep their values.
  MoveHeld(XTrunc(ip + 5), y0 + 40);
  Release(XTrunc(ip + 5), y0 + 40);
  Pump();
  const double back = (V(y0 + 40) - V(y0)) / 5;
  for (int k = 1; k <= 5; ++k) ASSERT_NEAR(MasSignal[ip + k] - MasSignal[ip + k - 1], back, 1e-6) << k;
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(MasSignal[ip + k], far[k - 6]) << k;
  Tool(toolbar41Items, 1, 0);
}

TEST_F(EditorTools, CursorDragTiesToCursorOneThenSnapsAndKeysStepInsideTheSignal) {
  FreshSignal(1500);   // two samples per pixel column
  for (uint32_t i = 0; i < 1500; ++i) MasSignal[i] = static_cast<float>(i) / 4000.0f;
  SignalSamplesChanged(0, 1500);
  Tool(toolbar7Items, 0, 1);
  ASSERT_EQ(GrafMode, kGrafCursors);
  ChooseMainMenu(MENUBAR_KOORDIN);
  const double dt = DateSignal.dt;
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X1, 100 * dt), 0);
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X2, 300 * dt), 0);
  // Exactly midway between the cursors (sample 200 at column 100): cursor 1 is taken.
  Press(100, 200);
  EXPECT_EQ(ActiveCursor, 1);
  MoveHeld(60, 200);
  EXPECT_EQ(KursorIdx1, 120);
  double m1 = 0;
  GetCtrlVal(panelMP, MP_M1, &m1);
  EXPECT_NEAR(m1, 120.0 / 1500, 1e-3);
  Release(60, 200);
  Pump();   // the snap after the drag
  double x1 = 0;
  GetCtrlVal(panelKURSORY, KURSORY_X1, &x1);
  EXPECT_NEAR(x1, 120 * dt, 1e-15);
  EXPECT_FLOAT_EQ(static_cast<float>(KursorY1), MasSignal[120]);
  // Nearer cursor 2: cursor 2 is taken.
  Drag(160, 200, 160, 200);
  EXPECT_EQ(ActiveCursor, 2);
  EXPECT_EQ(KursorIdx2, 320);
  // The arrow key steps the active cursor one sample.
  Key(Qt::Key_Right);
  EXPECT_EQ(KursorIdx2, 321);
  Key(Qt::Key_Left);
  EXPECT_EQ(KursorIdx2, 320);
  // At the end of the signal the step stays on the last sample.
  Drag(PlotWidth, 200, PlotWidth, 200);
  ASSERT_EQ(KursorIdx2, 1499);
  Key(Qt::Key_Right);
  EXPECT_LE(KursorIdx2, 1499);
  EXPECT_LE(KursorX2, DateSignal.T);
}

// With the left button held (here over a widget outside the graph), the key step goes on one
// sample a pass until the button is let go, and ends by itself at the end of the signal.
TEST_F(EditorTools, KeyStepRepeatsWhileTheLeftButtonIsHeld) {
  FreshSignal(100000);
  Tool(toolbar7Items, 0, 1);
  ASSERT_EQ(GrafMode, kGrafCursors);
  ChooseMainMenu(MENUBAR_KOORDIN);
  const double dt = DateSignal.dt;
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X1, 100 * dt), 0);
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X2, 90000 * dt), 0);
  Drag(PlotWidth / 4, 200, PlotWidth / 4, 200);
  ASSERT_EQ(ActiveCursor, 1);
  QWidget elsewhere;
  const auto hold = [&](Qt::MouseButtons buttons) {
    Mouse(&elsewhere, QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, buttons);
  };
  QObject timers;
  // Let go after a few steps (counted, not timed: a loaded machine may take long for one step):
  // the steps stop there, short of the end.
  const int32_t start = KursorIdx1;
  hold(Qt::LeftButton);
  QTimer release;
  release.setInterval(1);
  QObject::connect(&release, &QTimer::timeout, &timers, [&] {
    if (KursorIdx1 > start - 3) return;
    release.stop();
    hold(Qt::NoButton);
  });
  release.start();
  Key(Qt::Key_Left);
  release.stop();
  const int32_t stopped = KursorIdx1;
  EXPECT_LT(stopped, start - 1) << "more than one step while held";
  EXPECT_GT(stopped, 0);
  Pump();
  EXPECT_EQ(KursorIdx1, stopped) << "no step after the release";
  // Held at the first sample: the step ends at once, though the button stays down.
  Drag(0, 200, 0, 200);
  ASSERT_EQ(KursorIdx1, 0);
  hold(Qt::LeftButton);
  QTimer::singleShot(3000, &timers, [&] {
    ADD_FAILURE() << "the key step went on at the end of the signal";
    hold(Qt::NoButton);
  });
  Key(Qt::Key_Left);
  EXPECT_EQ(KursorIdx1, 0);
  hold(Qt::NoButton);
}

TEST_F(EditorTools, ReadoutPrecisionSlidesAndMarkerTexts) {
  FreshSignal(30000);
  ChooseMainMenu(MENUBAR_KOORDIN);
  auto precision = [](int control) {
    int p = -1;
    GetCtrlAttribute(panelKURSORY, control, ATTR_PRECISION, &p);
    return p;
  };
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X1, 5e-7), 0);
  EXPECT_EQ(precision(KURSORY_X1), 1);
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X2, 2e-5), 0);
  EXPECT_EQ(precision(KURSORY_X2), 4);
  EXPECT_EQ(precision(KURSORY_X12), 4);
  // Cursor 2 left of cursor 1: the yellow pair on the left.
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X2, 1e-7), 0);
  int colour = 0;
  GetCtrlAttribute(panelMP, MP_TEXTMSG11, ATTR_TEXT_COLOR, &colour);
  EXPECT_EQ(colour, 0xFFFF00);
  GetCtrlAttribute(panelMP, MP_TEXTMSG12, ATTR_TEXT_COLOR, &colour);
  EXPECT_EQ(colour, 0xFF0000);
  // Closer than one sample: the two slides part by 6 pixels.
  int left1 = 0, left2 = 0;
  GetCtrlAttribute(panelMP, MP_M1, ATTR_LEFT, &left1);
  GetCtrlAttribute(panelMP, MP_M2, ATTR_LEFT, &left2);
  EXPECT_EQ(left1, left2);
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X2, 5e-7), 0);
  GetCtrlAttribute(panelMP, MP_M1, ATTR_LEFT, &left1);
  GetCtrlAttribute(panelMP, MP_M2, ATTR_LEFT, &left2);
  EXPECT_EQ(left2 - left1, 6);
}

// Each cursor has one colour everywhere: the marker readouts give cursor 1 red and cursor 2
// yellow, and so do the cursor panel's legend and every graph that draws the cursors; a colour the
// operator picks on the panel reaches every graph.
TEST_F(EditorTools, CursorColoursAgreeOnThePanelTheGraphsAndTheMarkerReadouts) {
  FreshSignal(30000);
  ChooseMainMenu(MENUBAR_KOORDIN);
  auto expectColours = [](int cursor1, int cursor2, const char *when) {
    int legend1 = -1, legend2 = -1;
    GetCtrlVal(panelKURSORY, KURSORY_COLOR_1, &legend1);
    GetCtrlVal(panelKURSORY, KURSORY_COLOR_2, &legend2);
    EXPECT_EQ(legend1, cursor1) << when;
    EXPECT_EQ(legend2, cursor2) << when;
    for (int graph : {MP_GRAPH, MP_GRAPH_2, MP_GRAPH_4, MP_GRAPH_5, MP_GRAPH_6}) {
      int drawn1 = -1, drawn2 = -1;
      GetCursorAttribute(panelMP, graph, 1, ATTR_CURSOR_COLOR, &drawn1);
      GetCursorAttribute(panelMP, graph, 2, ATTR_CURSOR_COLOR, &drawn2);
      EXPECT_EQ(drawn1, cursor1) << when << ", graph " << graph;
      EXPECT_EQ(drawn2, cursor2) << when << ", graph " << graph;
    }
  };
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X1, 100 * DateSignal.dt), 0);
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_X2, 300 * DateSignal.dt), 0);
  int readout1 = -1, readout2 = -1;
  GetCtrlAttribute(panelMP, MP_TEXTMSG11, ATTR_TEXT_COLOR, &readout1);
  GetCtrlAttribute(panelMP, MP_TEXTMSG12, ATTR_TEXT_COLOR, &readout2);
  EXPECT_EQ(readout1, 0xFF0000);
  EXPECT_EQ(readout2, 0xFFFF00);
  expectColours(readout1, readout2, "at start");
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_COLOR_2, 0x00FF00), 0);
  expectColours(0xFF0000, 0x00FF00, "cursor 2 made green");
  ASSERT_EQ(OperateCtrl(panelKURSORY, KURSORY_COLOR_2, 0xFFFF00), 0);
}

TEST_F(EditorTools, ZoneMarkingEdgesHoverAndSwap) {
  FreshSignal();
  ZoomToFirstQuarter();
  Tool(toolbar8Items, 0, 1);
  ASSERT_EQ(GrafMode, kGrafZone);
  EXPECT_TRUE(MenuDimmed(MENUBAR2_ZONA_PASTE));
  Drag(XZone(29), 200, XZone(176), 200);
  ASSERT_EQ(ZonaExists, 1);
  EXPECT_EQ(ZonaStartIdx, 29);
  EXPECT_EQ(ZonaEndIdx, 176);
  // Leftwards: start <= end all the same.
  Drag(XZone(150), 200, XZone(40), 200);
  EXPECT_EQ(ZonaStartIdx, 40);
  EXPECT_EQ(ZonaEndIdx, 150);
  // A drag of less than one sample leaves the zone as it was.
  Drag(XZone(60), 200, XZone(60), 210);
  EXPECT_EQ(ZonaStartIdx, 40);
  EXPECT_EQ(ZonaEndIdx, 150);
  // The two edge labels read to the same four significant digits, whatever their decade.
  const struct {
    int from, to;
    const char *start, *end;
  } labels[] = {{40, 150, "32.00E-9", "120.0E-9"}, {5, 29, "4.000E-9", "23.20E-9"}};
  for (const auto &l : labels) {
    Drag(XZone(l.from), 200, XZone(l.to), 200);
    auto text = [](int label) {
      auto *box = qobject_cast<QAbstractSpinBox *>(CtrlWidget(label, PZ2_NUMERIC));
      return box != nullptr ? box->text().toStdString() : std::string("none");
    };
    EXPECT_EQ(text(panelPZ2a), l.start);
    EXPECT_EQ(text(panelPZ2b), l.end);
  }
  Drag(XZone(40), 200, XZone(150), 200);

  // Hover over the end edge, one sample off, the start edge. The hint reads the time as the
  // edge label does.
  Hover(XZone(150), 100);
  Tick();
  EXPECT_EQ(ZonaEdgeHover, 2);
  auto *hint = qobject_cast<QAbstractSpinBox *>(CtrlWidget(panelPZ3, PZ3_RING));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text().toStdString(), "120.0E-9");
  EXPECT_EQ(HoverCursorStyle(), 26);
  Hover(XZone(151), 100);
  Tick();
  EXPECT_EQ(ZonaEdgeHover, 0);
  EXPECT_EQ(HoverCursorStyle(), VAL_DEFAULT_CURSOR);
  Hover(XZone(40), 100);
  Tick();
  EXPECT_EQ(ZonaEdgeHover, 1);
  // Dragging the start edge past the end swaps the edges.
  Drag(XZone(40), 100, XZone(200), 100);
  EXPECT_EQ(ZonaStartIdx, 150);
  EXPECT_EQ(ZonaEndIdx, 200);
  // After a scroll the edges still match by sample.
  ResetMasschtab();
  Pump();
  Tool(toolbar8Items, 0, 1);
  Hover(XZone(200), 100);
  Tick();
  EXPECT_EQ(ZonaEdgeHover, XZone(200) >= 0 ? 2 : 0);
  Tool(toolbar8Items, 0, 0);
  EXPECT_EQ(ZonaExists, 0);
  EXPECT_EQ(GrafMode, kGrafIdle);
}

TEST_F(EditorTools, ZoneMenuDeleteCopyPasteAndTheDimmedItems) {
  FreshSignal();
  for (int i = 0; i < 1024; ++i) MasSignal[i] = static_cast<float>(i);
  SignalSamplesChanged(0, 1024);
  ZoomToFirstQuarter();
  Tool(toolbar8Items, 0, 1);
  // Without a zone the menu acts on nothing.
  for (int item : {MENUBAR2_ZONA_DELETE, MENUBAR2_ZONA_COPY, MENUBAR2_ZONA_PASTE, MENUBAR2_ZONA_WAVSMITH}) {
    ZoneMenu(item);
    EXPECT_TRUE(MenuDimmed(item)) << item;
  }
  EXPECT_EQ(MasSignal[0], 0.0f);
  EXPECT_EQ(MasSignal[1], 1.0f);
  EXPECT_EQ(SignalFormed, 0);

  Drag(XZone(100), 200, XZone(199), 200);
  ASSERT_EQ(ZonaExists, 1);
  EXPECT_TRUE(MenuDimmed(MENUBAR2_ZONA_PASTE));   // nothing copied yet
  ZoneMenu(MENUBAR2_ZONA_COPY);
  EXPECT_EQ(BufZonaLen, 100);
  EXPECT_FALSE(MenuDimmed(MENUBAR2_ZONA_PASTE));
  ZoneMenu(MENUBAR2_ZONA_DELETE);
  EXPECT_EQ(ZonaExists, 0);
  EXPECT_EQ(SignalFormed, 1);   // the deleted samples would be lost at exit otherwise
  EXPECT_EQ(MasSignal[99], 99.0f);
  EXPECT_EQ(MasSignal[100], 200.0f);
  EXPECT_EQ(MasSignal[923], 1023.0f);
  EXPECT_EQ(MasSignal[924], 0.0f);
  EXPECT_EQ(MasSignal[1023], 0.0f);

  // After a delete the paste waits for the next copy.
  Drag(XZone(10), 200, XZone(19), 200);
  EXPECT_TRUE(MenuDimmed(MENUBAR2_ZONA_PASTE));
  ZoneMenu(MENUBAR2_ZONA_COPY);
  EXPECT_EQ(BufZonaLen, 10);
  Drag(XZone(200), 200, XZone(209), 200);
  ZoneMenu(MENUBAR2_ZONA_PASTE);
  EXPECT_EQ(ZonaExists, 0);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(MasSignal[200 + k], 10.0f + k) << k;
  EXPECT_EQ(MasSignal[210], 309.0f);   // the zone's last sample follows the pasted ones

  // Paste near the end stops at the last sample.
  ResetMasschtab();
  Pump();
  Tool(toolbar8Items, 0, 1);
  Drag(30, 200, 130, 200);
  ZoneMenu(MENUBAR2_ZONA_COPY);
  const int len = BufZonaLen;
  EXPECT_EQ(len, ZonaEndIdx - ZonaStartIdx + 1);
  ASSERT_GT(len, 60);
  const int s = static_cast<int>(edit::ZoneIndexOfX(MainGraphMap(), PlotWidth - 20));
  Drag(PlotWidth - 20, 200, PlotWidth, 200);
  ASSERT_EQ(ZonaStartIdx, s);
  ASSERT_EQ(ZonaEndIdx, 1023);
  ASSERT_LT(s + len, 1024 + len);
  ZoneMenu(MENUBAR2_ZONA_PASTE);
  EXPECT_EQ(MasSignal[1023], static_cast<float>(BufZona[1023 - s]));
  EXPECT_EQ(MasSignal[1024], 0.0f);

  // A new zone tool starts with an empty clipboard.
  Tool(toolbar8Items, 0, 0);
  Tool(toolbar8Items, 0, 1);
  Drag(XZone(100), 200, XZone(120), 200);
  EXPECT_TRUE(MenuDimmed(MENUBAR2_ZONA_PASTE));
  EXPECT_EQ(BufZonaLen, 0);
  Tool(toolbar8Items, 0, 0);
}

TEST_F(EditorTools, ZoneBecomesTheSingleComponentOfANewSegment) {
  MarkZoneOfARamp();
  const int before = KomponCounter;
  ZoneMenu(MENUBAR2_ZONA_WAVSMITH);
  const SegmentState &seg = DateSignal.segment;
  EXPECT_EQ(seg.Nseg, 99);
  EXPECT_EQ(seg.componentCount, 1);
  EXPECT_EQ(KomponCounter, before + 1);
  EXPECT_EQ(ZonaEditMode, 1);
  EXPECT_EQ(GrafMode, kGrafIdle);
  double position = -1;
  GetCtrlVal(panelPR, PR_VSTAVKA_1, &position);
  EXPECT_NEAR(position, 100 * DateSignal.dt, 1e-15);
  const double *row = MasDateKOMPON.Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(row[0]), MasSignal[100]);
  EXPECT_FLOAT_EQ(static_cast<float>(row[99]), MasSignal[199]);
  int visible = 0;
  GetPanelAttribute(panelPR, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 1);
  HidePanel(panelPR);
  Tool(toolbar8Items, 0, 0);
}

// An item of the composer's toolbar clicked: 1 open a set, 3 save it, 5 step back, 7 step forward.
// A dimmed item cannot be clicked.
void ComposerItem(int item) {
  const ToolbarItemRec &r = toolbar11Items[item - 1];
  int dimmed = -1;
  Toolbar_GetItemAttribute(toolbar11, item, TOOLBAR_ATTR_ITEM_DIMMED, &dimmed);
  ASSERT_EQ(dimmed, 0) << "item " << item;
  ASSERT_EQ(OperateCtrl(r.panel, r.control, 1.0), 0);
  Pump();
}

std::vector<double> SlotRow(int slot) {
  const double *row = MasDateKOMPON.Row(slot);
  const std::size_t n = static_cast<std::size_t>(DateSignal.segment.Nseg) + 1;
  if (row == nullptr || MasDateKOMPON.Samples(slot) < n) return {};
  return std::vector<double>(row, row + n);
}

std::string TreeText(int item, int column) {
  char text[512] = {};
  GetTreeCellAttribute(panelPR, PR_TREE, item, column, ATTR_LABEL_TEXT_CELL, text, sizeof text);
  return text;
}

// A zone made into a component, a sine added to it, then the state taken away and brought back
// in each way the operator has: steps back and forward, a component set saved and opened, an
// edit applied to the zone. Every time the zone component holds the zone's samples.
TEST_F(EditorTools, AZoneComponentKeepsItsSamplesThroughUndoFilesAndEdits) {
  MarkZoneOfARamp();
  ZoneMenu(MENUBAR2_ZONA_WAVSMITH);
  Tool(toolbar8Items, 0, 0);
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  const std::vector<double> zone = SlotRow(0);
  ASSERT_EQ(zone.size(), 100u);
  EXPECT_DOUBLE_EQ(zone[0], 100 / 2048.0);
  EXPECT_DOUBLE_EQ(zone[99], 199 / 2048.0);
  EXPECT_EQ(TreeText(0, 1), "Редактирование сигнала");

  // The type table shows the sine: "Добавить" adds one beside the zone.
  SetCtrlVal(RowPanel(RowCtrl::AMPLITUDA2), RowControl(RowCtrl::AMPLITUDA2), 0.5);
  ASSERT_EQ(OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 1.0), 0);
  ASSERT_EQ(DateSignal.segment.componentCount, 2);
  ASSERT_EQ(DateSignal.segment.records[1].type, 2);
  const std::vector<double> sine = SlotRow(1);

  const fs::path set = gDir / "zone.cmn";
  fs::remove(set);
  struct Step {
    const char *what;
    std::function<void()> act;
    int components;
  };
  const Step steps[] = {
      {"step back", [] { ComposerItem(5); }, 1},
      {"step forward", [] { ComposerItem(7); }, 2},
      {"save the set, empty the list, open the set",
       [&] {
         gAnswers.push_back(Answer(VAL_NEW_FILE_SELECTED, set.string()));
         ComposerItem(3);
         ASSERT_GT(fs::file_size(set), 76736u);  // the record and the zone's samples
         ASSERT_EQ(OperateCtrl(panelPR, PR_DELET_K_0, 1.0), 0);
         ASSERT_EQ(DateSignal.segment.componentCount, 0);
         gAnswers.push_back(Answer(VAL_EXISTING_FILE_SELECTED, set.string()));
         ComposerItem(1);
       },
       2},
      {"step back after the set was opened", [] { ComposerItem(5); }, 2},
      {"step back to the zone alone", [] { ComposerItem(5); }, 1},
      {"an edit of the zone applied with \"Добавить\"",
       [] {
         ASSERT_EQ(OperateCtrl(panelPR, PR_RED_K[0], 1.0), 0);
         ASSERT_EQ(OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 1.0), 0);
       },
       1},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    ASSERT_EQ(DateSignal.segment.componentCount, step.components);
    EXPECT_EQ(SlotRow(0), zone);
    EXPECT_EQ(TreeText(0, 0), "K1");
    EXPECT_EQ(TreeText(0, 1), "Редактирование сигнала");
    if (step.components == 2) {
      EXPECT_EQ(SlotRow(1), sine);
    }
  }
  int messages = 0;
  for (const PopupRequest &r : gShown) messages += r.kind == PopupRequest::Message;
  EXPECT_EQ(messages, 0);
  HidePanel(panelPR);
}

double Row(RowCtrl c) {
  double v = 0.0;
  GetCtrlVal(RowPanel(c), RowControl(c), &v);
  return v;
}

// The zone's segment is shorter than the one before it. The type table then offers a sine: its
// frequency, period and cycle rows describe one sine over the zone's segment, and "Добавить"
// adds exactly that sine, with the rows' frequency and cycles in its summary.
TEST_F(EditorTools, TheSineOfferedBesideAZoneIsTheOneItsRowsShow) {
  FreshSignal();
  ZoomToFirstQuarter();
  Tool(toolbar8Items, 0, 1);
  Drag(XZone(100), 200, XZone(182), 200);
  ZoneMenu(MENUBAR2_ZONA_WAVSMITH);
  Tool(toolbar8Items, 0, 0);
  const SegmentState &seg = DateSignal.segment;
  ASSERT_EQ(seg.Nseg, 82);
  const double dt = DateSignal.dt, duration = 82 * dt;
  const double f = Row(RowCtrl::FREGUENC_5_0), period = Row(RowCtrl::PERIOD_KOMP_5_1);
  const double cycles = Row(RowCtrl::KOL_CIKL_5_2);
  EXPECT_NEAR(f, 1.0 / duration, 1e-9 / duration);
  EXPECT_NEAR(period, duration, 1e-9 * duration);
  EXPECT_NEAR(cycles, 1.0, 1e-9);
  EXPECT_NEAR(seg.records[0].frequency, f, 1e-9 * f);

  SetCtrlVal(RowPanel(RowCtrl::AMPLITUDA2), RowControl(RowCtrl::AMPLITUDA2), 0.5);
  SetCtrlVal(RowPanel(RowCtrl::FASA), RowControl(RowCtrl::FASA), 0.0);
  SetCtrlVal(RowPanel(RowCtrl::OFFS_6_2), RowControl(RowCtrl::OFFS_6_2), 0.0);
  ASSERT_EQ(OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 1.0), 0);
  ASSERT_EQ(seg.componentCount, 2);
  ASSERT_EQ(seg.records[1].type, 2);
  const std::vector<double> sine = SlotRow(1);
  ASSERT_EQ(sine.size(), 83u);
  for (std::size_t k = 0; k < sine.size(); ++k)
    ASSERT_NEAR(sine[k], 0.25 * std::sin(2 * M_PI * f * static_cast<double>(k) * dt), 1e-6) << "sample " << k;
  char fs[64], ncyc[64];
  std::snprintf(fs, sizeof fs, "Fс=%.1eHz", f);
  std::snprintf(ncyc, sizeof ncyc, "Nцикл=%.1f", cycles);
  const std::string summary = TreeText(1, 2);
  EXPECT_NE(summary.find(fs), std::string::npos) << summary;
  EXPECT_NE(summary.find(ncyc), std::string::npos) << summary;
  HidePanel(panelPR);
}

// A zone component's state put back after the sampling rate changed keeps the zone's points, so
// the write-back ("Заменить") puts the zone's samples back over the zone and nothing after it.
TEST_F(EditorTools, AZoneStateStepsBackAcrossARateChangeWithItsOwnPoints) {
  MarkZoneOfARamp();
  ZoneMenu(MENUBAR2_ZONA_WAVSMITH);
  Tool(toolbar8Items, 0, 0);
  const std::vector<double> zone = SlotRow(0);
  ASSERT_EQ(zone.size(), 100u);
  SetCtrlVal(RowPanel(RowCtrl::AMPLITUDA2), RowControl(RowCtrl::AMPLITUDA2), 0.5);
  ASSERT_EQ(OperateCtrl(panelPR, PR_COMMANDBUTTON_7, 1.0), 0);  // a sine beside the zone
  ASSERT_EQ(DateSignal.segment.componentCount, 2);

  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 1.0), 0);  // 2.5E9
  Pump();
  ComposerItem(5);
  ASSERT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(DateSignal.segment.Nseg, 99);
  EXPECT_NEAR(DateSignal.segment.segmentDuration, 99 * 4e-10, 1e-20);
  double points = 0, duration = 0;
  GetCtrlVal(panelPR, PR_KOL_TOCH, &points);
  GetCtrlVal(panelPR, PR_DLINA_SCHKALY, &duration);
  EXPECT_EQ(points, 99.0);
  EXPECT_NEAR(duration, 99 * 4e-10, 1e-20);
  EXPECT_EQ(SlotRow(0), zone);

  std::vector<float> before(MasSignal.begin(), MasSignal.begin() + 400);
  ASSERT_EQ(OperateCtrl(panelPR, PR_COMMANDBUTTON_8, 1.0), 0);  // "Заменить"
  Pump();
  for (int i = 0; i < 400; ++i) ASSERT_EQ(MasSignal[std::size_t(i)], before[std::size_t(i)]) << "sample " << i;

  ComposerItem(7);
  ASSERT_EQ(DateSignal.segment.componentCount, 2);
  EXPECT_EQ(DateSignal.segment.Nseg, 99);
  EXPECT_EQ(SlotRow(0), zone);
  int messages = 0;
  for (const PopupRequest &r : gShown) messages += r.kind == PopupRequest::Message;
  EXPECT_EQ(messages, 0);
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0), 0);
  HidePanel(panelPR);
}

// The last sample of the data correction can reach the end of a signal made longer after start-up.
TEST_F(EditorTools, DataCorrectionReachesTheEndOfALongerSignal) {
  FreshSignal();
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlKOL_TOCH, 4096.0), 0);
  ASSERT_EQ(DateSignal.N, 4096u);
  ChooseMainMenu(MENUBAR_DAT);
  SetCtrlVal(panelDATE, DATE_X1, 4000);
  SetCtrlVal(panelDATE, DATE_X2, 4095);
  int x2 = 0;
  GetCtrlVal(panelDATE, DATE_X2, &x2);
  EXPECT_EQ(x2, 4095);
  SetCtrlVal(panelDATE, DATE_DX, 5);
  SetCtrlVal(panelDATE, DATE_Y, -0.5);
  ASSERT_EQ(OperateCtrl(panelDATE, DATE_COMMANDBUTTON, 1.0), 0);
  Pump();
  EXPECT_FLOAT_EQ(MasSignal[4095], -0.5f);
  EXPECT_EQ(MasSignal[3999], 0.0f);
}

TEST_F(EditorTools, DataCorrectionAndTypedCoordinatesWriteOnlyInsideTheSignal) {
  FreshSignal();
  ChooseMainMenu(MENUBAR_DAT);
  int visible = 0;
  GetPanelAttribute(panelDATE, ATTR_VISIBLE, &visible);
  EXPECT_EQ(visible, 1);
  SetCtrlVal(panelDATE, DATE_X1, 10);
  SetCtrlVal(panelDATE, DATE_X2, 20);
  SetCtrlVal(panelDATE, DATE_DX, 3);
  SetCtrlVal(panelDATE, DATE_Y, 0.25);
  ASSERT_EQ(OperateCtrl(panelDATE, DATE_COMMANDBUTTON, 1.0), 0);
  Pump();
  for (int i : {10, 13, 16, 19}) EXPECT_FLOAT_EQ(MasSignal[i], 0.25f) << i;
  EXPECT_EQ(MasSignal[20], 0.0f);
  EXPECT_EQ(SignalFormed, 1);
  // Refused: a step below 1 (it would never end) and a last sample past the signal.
  const struct {
    int x1, x2, dx;
    const char *text;
  } refused[] = {{0, 20, 0, "Шаг должен быть не меньше 1"}, {1000, 1024, 1, "Первый и последний отсчёты"}};
  for (const auto &r : refused) {
    gShown.clear();
    SetCtrlAttribute(panelDATE, DATE_DX, ATTR_MIN_VALUE, 0);
    SetCtrlVal(panelDATE, DATE_X1, r.x1);
    SetCtrlVal(panelDATE, DATE_X2, r.x2);
    SetCtrlVal(panelDATE, DATE_DX, r.dx);
    int dx = -1;
    GetCtrlVal(panelDATE, DATE_DX, &dx);
    ASSERT_EQ(dx, r.dx);
    ASSERT_EQ(OperateCtrl(panelDATE, DATE_COMMANDBUTTON, 1.0), 0);
    ASSERT_EQ(gShown.size(), 1u) << r.text;
    EXPECT_NE(gShown[0].text.find(r.text), std::string::npos) << gShown[0].text;
  }
  EXPECT_EQ(MasSignal[1023], 0.0f);
  EXPECT_EQ(MasSignal[1024], 0.0f);

  // Typed coordinates: the sample at time x.
  const double dt = DateSignal.dt;
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlKoordYY, 0.3), 0);
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlKoordXX, 29 * dt), 0);
  EXPECT_FLOAT_EQ(MasSignal[29], 0.3f);
  gShown.clear();
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlKoordXX, 2000 * dt), 0);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_NE(gShown[0].text.find("Время должно лежать"), std::string::npos);
  EXPECT_EQ(MasSignal[1024], 0.0f);
}

TEST_F(EditorTools, ClosePromptStaysUnlessLeftOrSaved) {
  FreshSignal();
  SignalFormed = 1;
  // Cancel: stays.
  gAnswers = {Answer(3)};
  ASSERT_EQ(OperateMenuItem(menubar1, MENUBAR_FILE_EXIT), 0);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, "Завершение работы с Инструментом.");
  EXPECT_EQ(gShown[0].text, "Во время работы был сформирован сигнал.");
  ASSERT_EQ(gShown[0].buttons.size(), 3u);
  EXPECT_EQ(gShown[0].buttons[0], "Сохранить сигнал в файле");
  EXPECT_EQ(gShown[0].buttons[1], "Без сохранения сигнала");
  EXPECT_EQ(gShown[0].buttons[2], "Отмена");
  EXPECT_EQ(QuitFlag, 0);
  // Save, then the file dialog cancelled: stays with the work.
  gAnswers = {Answer(1), Answer(VAL_NO_FILE_SELECTED)};
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  EXPECT_EQ(QuitFlag, 0);
  // Save into a folder that cannot take the file: the failure is shown, the editor stays.
  gShown.clear();
  gAnswers = {Answer(1), Answer(VAL_NEW_FILE_SELECTED, (gDir / "missing" / "a.wfe").string())};
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  EXPECT_EQ(QuitFlag, 0);
  EXPECT_GE(gShown.size(), 3u);   // the prompt, the dialog, the failure
  // Saved: ends.
  const fs::path saved = gDir / "closing.wfe";
  gAnswers = {Answer(1), Answer(VAL_NEW_FILE_SELECTED, saved.string())};
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_TRUE(fs::is_regular_file(saved));
  QuitFlag = 0;
  // Leave without saving: ends.
  gAnswers = {Answer(2)};
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  EXPECT_EQ(QuitFlag, 1);
  QuitFlag = 0;
  // Nothing formed, no components: ends at once without a prompt.
  SignalFormed = 0;
  const int32_t count = DateSignal.segment.componentCount;
  DateSignal.segment.componentCount = 0;
  gShown.clear();
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  EXPECT_TRUE(gShown.empty());
  EXPECT_EQ(QuitFlag, 1);
  QuitFlag = 0;
  // Components formed: their own prompt; Escape's choice stays.
  DateSignal.segment.componentCount = 1;
  gAnswers = {Answer(3)};
  OperateMenuItem(menubar1, MENUBAR_FILE_EXIT);
  ASSERT_FALSE(gShown.empty());
  EXPECT_EQ(gShown[0].text, "Во время работы были сформированы компоненты.");
  EXPECT_EQ(gShown[0].buttons[0], "Сохранить компоненты в файле");
  EXPECT_EQ(QuitFlag, 0);
  DateSignal.segment.componentCount = count;
}

// The exit question in both languages, word for word: its title, text and buttons, the button
// with the focus, and the buttons Enter (leave without saving) and Escape (cancel) choose.
TEST_F(EditorTools, ExitQuestionTextsInBothLanguages) {
  FreshSignal();
  const struct {
    int lang, formed, components;
    const char *title, *text, *save, *leave, *cancel;
  } cases[] = {
      {0, 1, 0, "Завершение работы с Инструментом.", "Во время работы был сформирован сигнал.",
       "Сохранить сигнал в файле", "Без сохранения сигнала", "Отмена"},
      {1, 1, 0, "Process termination.", "During operation, the signal was formed.", "Save it to the file",
       "Leave it without saving", "Cancel"},
      {0, 0, 1, "Завершение работы с Инструментом.", "Во время работы были сформированы компоненты.",
       "Сохранить компоненты в файле", "Без сохранения компонент", "Отмена"},
      {1, 0, 1, "Process termination.", "During operation, the components were formed.", "Save it to the file",
       "Leave it without saving", "Cancel"},
  };
  const int32_t count = DateSignal.segment.componentCount;
  for (const auto &c : cases) {
    LangFlag = c.lang;
    SignalFormed = c.formed;
    DateSignal.segment.componentCount = c.components;
    gShown.clear();
    gAnswers = {Answer(3)};
    ChooseMainMenu(MENUBAR_FILE_EXIT);
    ASSERT_EQ(gShown.size(), 1u) << c.text;
    const PopupRequest &r = gShown[0];
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.buttons, (std::vector<std::string>{c.save, c.leave, c.cancel}));
    EXPECT_EQ(r.activeButton, VAL_GENERIC_POPUP_BTN1) << c.text;
    EXPECT_EQ(r.enterButton, VAL_GENERIC_POPUP_BTN2) << c.text;
    EXPECT_EQ(r.escapeButton, VAL_GENERIC_POPUP_BTN3) << c.text;
    EXPECT_EQ(QuitFlag, 0) << c.text;
  }
  LangFlag = 0;
  SignalFormed = 0;
  DateSignal.segment.componentCount = count;
}

TEST_F(EditorTools, CursorPanelDocksAndFollowsTheMainWindow) {
  ChooseMainMenu(MENUBAR_KOORDIN);
  auto attr = [](int panel, int a) {
    int v = 0;
    GetPanelAttribute(panel, a, &v);
    return v;
  };
  const int mainLeft = attr(panelMP, ATTR_LEFT), mainWidth = attr(panelMP, ATTR_WIDTH);
  const int edge = mainLeft + mainWidth;
  SetPanelPos(panelKURSORY, 300, edge + 50);
  SendPanelEvent(panelKURSORY, EVENT_PANEL_MOVE, 0, 0);
  EXPECT_EQ(KursoryDocked, 0);
  EXPECT_EQ(attr(panelKURSORY, ATTR_LEFT), edge + 50);
  SetPanelPos(panelKURSORY, 300, edge + 49);
  SendPanelEvent(panelKURSORY, EVENT_PANEL_MOVE, 0, 0);
  EXPECT_EQ(KursoryDocked, 1);
  EXPECT_EQ(attr(panelKURSORY, ATTR_LEFT), edge + 7);
  const int offset = 300 - attr(panelMP, ATTR_TOP);
  // The main window moves: the cursor panel comes along at the same vertical offset.
  const int top = attr(panelMP, ATTR_TOP);
  SetPanelPos(panelMP, top + 30, mainLeft + 40);
  SendPanelEvent(panelMP, EVENT_PANEL_MOVE, 0, 0);
  EXPECT_EQ(attr(panelKURSORY, ATTR_LEFT), mainLeft + 40 + mainWidth + 7);
  EXPECT_EQ(attr(panelKURSORY, ATTR_TOP), top + 30 + offset);
  SetPanelPos(panelMP, top, mainLeft);
  SendPanelEvent(panelMP, EVENT_PANEL_MOVE, 0, 0);
  HidePanel(panelKURSORY);
}

TEST_F(EditorTools, ChooserPanelIsDraggedByItsTitleWithinItsLimits) {
  ChooseMainMenu(MENUBAR_SEGMENT22);
  SendCtrlEvent(panelPR, PR_TABLE, EVENT_LEFT_CLICK, 0, 0);
  ASSERT_GT(panelPVF, 0);
  QWidget *title = CtrlWidget(panelPVF, PVF_TEXTMSG_2);
  ASSERT_NE(title, nullptr);
  auto attr = [](int a) {
    int v = 0;
    GetPanelAttribute(panelPVF, a, &v);
    return v;
  };
  const int left0 = attr(ATTR_LEFT);
  const QPointF local(10, 5);
  const QPointF g0 = title->mapToGlobal(local);
  auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(type, local, global, b, bs, Qt::NoModifier);
    QCoreApplication::sendEvent(title, &e);
  };
  send(QEvent::MouseButtonPress, g0, Qt::LeftButton, Qt::LeftButton);
  // Far upwards: the top stops at 25; sideways the panel follows the mouse.
  send(QEvent::MouseMove, g0 + QPointF(30, -2000), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(attr(ATTR_TOP), 25);
  EXPECT_EQ(attr(ATTR_LEFT), left0 + 30);
  // Far downwards: 680.
  send(QEvent::MouseMove, g0 + QPointF(30, 5000), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(attr(ATTR_TOP), 680);
  send(QEvent::MouseMove, g0 + QPointF(-470, 4990), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(attr(ATTR_TOP), 670);
  EXPECT_EQ(attr(ATTR_LEFT), left0 - 470);
  send(QEvent::MouseButtonRelease, g0 + QPointF(-470, 4990), Qt::LeftButton, Qt::NoButton);
  // After the release the panel stays where it is.
  send(QEvent::MouseMove, g0, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(attr(ATTR_TOP), 670);
  HidePanel(panelPR);
}

// ---------------------------------------------------------------------------------------------
// Marker tracks and zones

namespace {

// Presses, moves and releases on a control of the main window; x, y are pixels relative to the
// zone overlay GRAPH_2, through which the marker displays read the mouse.
void MarkerMouse(int control, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
  QWidget *overlay = CtrlWidget(panelMP, MP_GRAPH_2);
  QWidget *w = CtrlWidget(panelMP, control);
  const QPointF at = w->mapFromGlobal(overlay->mapToGlobal(QPoint(x, y)));
  Mouse(w, type, at, button, held);
}
void MarkerDrag(int control, int x0, int y0, int x1, int y1) {
  MarkerMouse(control, QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton);
  MarkerMouse(control, QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::LeftButton);
  MarkerMouse(control, QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton);
  Pump();
}
// A click on the whole-signal canvas; y relative to the canvas (0 .. 45 marker 1).
void CanvasClick(int y) {
  QWidget *w = CtrlWidget(panelMP, MP_CANVAS);
  Mouse(w, QEvent::MouseButtonPress, QPointF(10, y), Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, QPointF(10, y), Qt::LeftButton, Qt::NoButton);
  Pump();
}
// The first x on the marker displays that maps to sample i.
int XMarker(int64_t i) {
  for (int x = 1; x <= PlotWidthGraph2; ++x)
    if (marker::IndexOfX(WinStart, DateSignal.windowWidth, PlotWidthGraph2, DateSignal.dt, x) >= i) return x;
  return -1;
}
void MarkerTool(int row) { Tool(toolbar3Items, row, 1); }
int Flag(int track, int i) { return MasMarker[track].flags[static_cast<std::size_t>(i)]; }
// Every flag of the track from 0 to N against `want`(i).
void ExpectFlags(int track, const std::function<int(int)> &want, const char *what) {
  ASSERT_GE(MasMarker[track].flags.size(), DateSignal.N + 1u);
  for (int i = 0; i <= static_cast<int>(DateSignal.N); ++i) ASSERT_EQ(Flag(track, i), want(i)) << what << ", track " << track << ", flag " << i;
}
bool Near(double t, int64_t i) { return std::fabs(t - i * DateSignal.dt) < DateSignal.dt / 100; }

}  // namespace

TEST_F(EditorTools, MarkerZonesFromBothDisplaysAndTheToolsOfTheMarkerToolbar) {
  FreshSignal();
  MarkerTool(4);   // delete markers: a clean start whatever ran before
  EXPECT_EQ(MarkersPresent, 0);
  SignalFormed = 0;

  // Canvas, upper band: marker 1 alone over the whole signal; "1" sets flags 0 .. N.
  CanvasClick(10);
  EXPECT_EQ(MasMarker[0].selected, 1);
  EXPECT_EQ(MasMarker[1].selected, 0);
  EXPECT_EQ(MarkerZonaStart, 0.0);
  EXPECT_DOUBLE_EQ(MarkerZonaEnd, DateSignal.T);
  const uint64_t generation = MarkerGeneration(0);
  MarkerTool(1);
  EXPECT_EQ(MarkersPresent, 1);
  EXPECT_EQ(SignalFormed, 1);
  EXPECT_GT(MarkerGeneration(0), generation);   // the views were told of the edit
  ExpectFlags(0, [](int) { return 1; }, "1 over the whole signal");
  ExpectFlags(1, [](int) { return 0; }, "1 over the whole signal");
  // The same band again deselects it and empties the zone; the lower band then takes marker 2.
  CanvasClick(10);
  EXPECT_EQ(MasMarker[0].selected, 0);
  EXPECT_EQ(MarkerZonaEnd, 0.0);
  CanvasClick(60);
  EXPECT_EQ(MasMarker[0].selected, 0);
  EXPECT_EQ(MasMarker[1].selected, 1);

  // A drag on the window display of marker 1 from the upper band into the lower one selects
  // both tracks; the zone's edges fall on 16-sample boundaries.
  MarkerDrag(MP_DIGGRAPH1, XMarker(170), 10, XMarker(490), 80);
  EXPECT_EQ(MasMarker[0].selected, 1);
  EXPECT_EQ(MasMarker[1].selected, 1);
  EXPECT_TRUE(Near(MarkerZonaStart, 160)) << MarkerZonaStart / DateSignal.dt;
  EXPECT_TRUE(Near(MarkerZonaEnd, 480)) << MarkerZonaEnd / DateSignal.dt;
  MarkerTool(0);
  ExpectFlags(0, [](int i) { return i >= 160 && i <= 480 ? 0 : 1; }, "0 over the zone");
  ExpectFlags(1, [](int) { return 0; }, "0 over the zone");
  MarkerTool(2);
  ExpectFlags(0, [](int) { return 1; }, "inversion");
  ExpectFlags(1, [](int i) { return i >= 160 && i <= 480 ? 1 : 0; }, "inversion");
  EXPECT_EQ(MarkersPresent, 1);

  // Dragged right, back into the start band, and past the plot area: marker 1 alone, the zone
  // confined to the signal's last sample (rounded down to 1008).
  MarkerDrag(MP_GRAPH_2, XMarker(900), 10, PlotWidthGraph2 + 300, 10);
  EXPECT_EQ(MasMarker[0].selected, 1);
  EXPECT_EQ(MasMarker[1].selected, 0);
  EXPECT_TRUE(Near(MarkerZonaStart, 896));
  EXPECT_TRUE(Near(MarkerZonaEnd, 1008)) << MarkerZonaEnd / DateSignal.dt;

  // Pulse train on marker 2 over 160 .. 490: 48 zeros and 16 ones from the zone's first sample,
  // the zone trimmed to five whole periods.
  MarkerDrag(MP_GRAPH_2, XMarker(170), 80, XMarker(490), 80);
  ASSERT_EQ(MasMarker[1].selected, 1);
  ASSERT_EQ(MasMarker[0].selected, 0);
  SignalFormed = 0;
  MarkerTool(3);
  EXPECT_EQ(SignalFormed, 1);   // opening the pulse-train panel counts as forming
  ASSERT_EQ(SetCtrlVal(panelMARK, MARK_PERIOD_MARKER, 64 * DateSignal.dt), 0);
  ASSERT_EQ(SetCtrlVal(panelMARK, MARK_DLINA_MARKER, 16 * DateSignal.dt), 0);
  ASSERT_EQ(OperateCtrl(panelMARK, MARK_COMMANDBUTTON, 1.0), 0);
  Pump();
  EXPECT_TRUE(Near(MarkerZonaEnd, 480)) << MarkerZonaEnd / DateSignal.dt;
  const auto train = [](int i) { return i >= 160 && i < 480 ? ((i - 160) % 64 < 48 ? 0 : 1) : i == 480 ? 1 : 0; };
  ExpectFlags(1, train, "pulse train");
  ExpectFlags(0, [](int) { return 1; }, "pulse train, track not selected");
  EXPECT_DOUBLE_EQ(MasMarker[1].pulsePeriod, 64 * DateSignal.dt);
  // A length over the period is refused with the message and changes nothing.
  gShown.clear();
  SetCtrlVal(panelMARK, MARK_DLINA_MARKER, 96 * DateSignal.dt);
  SetCtrlVal(panelMARK, MARK_PERIOD_MARKER, 64 * DateSignal.dt);
  double L = 0, P = 0;
  GetCtrlVal(panelMARK, MARK_DLINA_MARKER, &L);
  GetCtrlVal(panelMARK, MARK_PERIOD_MARKER, &P);
  if (L > P) {
    OperateCtrl(panelMARK, MARK_COMMANDBUTTON, 1.0);
    Pump();
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, "Редактор сигналов");
    EXPECT_EQ(gShown[0].text, "Период импульса должен быть больше длительности");
    ExpectFlags(1, train, "refused pulse train");
  }
  HidePanel(panelMARK);

  // The file carries exactly the edited flags.
  const fs::path path = gDir / "markers.wfe";
  fs::remove(path);
  gShown.clear();
  gAnswers = {Answer(VAL_NEW_FILE_SELECTED, path.string())};
  ASSERT_EQ(OperateMenuItem(menubar1, MENUBAR_FILE_SOXR_FILE), 0);
  Pump();
  ASSERT_TRUE(fs::is_regular_file(path));
  formats::LoadedSignal loaded;
  ASSERT_TRUE(formats::ReadSignalFile(path.string(), {}, loaded).ok());
  EXPECT_EQ(loaded.markersPresent, 1);
  ASSERT_EQ(loaded.marker1.size(), DateSignal.N);
  ASSERT_EQ(loaded.marker2.size(), DateSignal.N);
  for (int i = 0; i < static_cast<int>(DateSignal.N); ++i) {
    ASSERT_EQ(loaded.marker1[i], 1) << i;
    ASSERT_EQ(loaded.marker2[i], train(i)) << i;
  }

  // Deletion clears both tracks whatever the selection and keeps the zone.
  MarkerTool(4);
  EXPECT_EQ(MarkersPresent, 0);
  ExpectFlags(0, [](int) { return 0; }, "deletion");
  ExpectFlags(1, [](int) { return 0; }, "deletion");
  EXPECT_EQ(MasMarker[1].selected, 1);
  EXPECT_TRUE(Near(MarkerZonaEnd, 480));
}

TEST_F(EditorTools, JoiningShowsTheBridgeAndWritesItOnlyWhenSaved) {
  FreshSignal();
  ZoomToFirstQuarter();
  // A rising ramp bending down into a falling one at sample 150.
  for (int i = 0; i < 1024; ++i) MasSignal[i] = static_cast<float>(i <= 150 ? 0.003 * i - 0.25 : 0.2 - 0.003 * (i - 150));
  SignalSamplesChanged(0, 1025);
  SignalFormed = 0;
  const std::vector<float> before(MasSignal.begin(), MasSignal.begin() + 1025);
  Tool(toolbar8Items, 0, 1);
  ASSERT_EQ(GrafMode, kGrafZone);
  Drag(XZone(100), 200, XZone(200), 200);
  ASSERT_EQ(ZonaStartIdx, 100);
  ASSERT_EQ(ZonaEndIdx, 200);

  gAnswers = {Answer(2)};
  ASSERT_EQ(OperateCtrl(toolbar8Items[1].panel, toolbar8Items[1].control, 1.0), 0);
  Pump();
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].title, "Сопряжение");
  EXPECT_EQ(gShown[0].text, "Сохранить изменения?");
  ASSERT_EQ(gShown[0].buttons.size(), 2u);
  EXPECT_EQ(gShown[0].buttons[0], "Да");
  EXPECT_EQ(gShown[0].buttons[1], "Нет");
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(MasSignal[i], before[i]) << i;
  EXPECT_EQ(SignalFormed, 0);

  gAnswers = {Answer(1)};
  OperateCtrl(toolbar8Items[1].panel, toolbar8Items[1].control, 1.0);
  Pump();
  EXPECT_EQ(SignalFormed, 1);   // an accepted bridge is offered for saving at exit
  int changed = 0;
  for (int i = 0; i < 1025; ++i) {
    ASSERT_TRUE(std::isfinite(MasSignal[i])) << i;
    if (i < 100 || i > 200) {
      ASSERT_EQ(MasSignal[i], before[i]) << i;
    }
    changed += MasSignal[i] != before[i];
  }
  EXPECT_GT(changed, 30);
  EXPECT_LT(MasSignal[150], before[150]);   // the corner is rounded off below the peak
  EXPECT_NEAR(MasSignal[100], before[100], 1e-4);
  EXPECT_NEAR(MasSignal[200], before[200], 1e-3);
  Tool(toolbar8Items, 0, 0);
}
