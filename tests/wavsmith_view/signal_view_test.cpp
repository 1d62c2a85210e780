// The signal view of the editor's main window, started as the program starts: scroll bars beside
// the main graph, redraws, scrolling, the overview click, zoom, the vertical view, the discrete
// points, and a screenshot of a 5,000,009-sample signal scrolled to the middle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <fstream>
#include <functional>

#include "../common/temp_dir.h"
#include "state/callbacks.h"
#include "shell/gui_scrollbar.h"
#include "state/handles.h"
#include "shell/shell.h"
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

void StartOnce() {
  if (gStart != 1) return;
  static suite_test::TempDir temp("wavsmith_view_");  // removed when the program ends
  const fs::path &dir = temp.path();
  std::ofstream(dir / "wavsmith.ini") << "[ENGLISH]\nENGLISH = 0\n";
  fs::current_path(dir);
  SetPopupResponder([](const PopupRequest &) {
    PopupAnswer a;
    a.result = 1;
    return a;
  });
  static char program[] = "wavsmith";
  static char *argv[] = {program, nullptr};
  gStart = WavsmithStartup(1, argv);
}

// Lets the deferred redraw and its plot run.
void Pump() {
  for (int i = 0; i < 4; ++i) ProcessSystemEvents();
}

int PlotCount(int control) {
  int n = -1;
  GetPlotCount(panelMP, control, &n);
  return n;
}

// A press and release on a control of the main window at (x, y) pixels from its top-left, sent
// as the graphs report them: relative to the panel.
void ClickOn(int control, int x, int y, bool release = true) {
  int top = 0, left = 0;
  GetCtrlAttribute(panelMP, control, ATTR_TOP, &top);
  GetCtrlAttribute(panelMP, control, ATTR_LEFT, &left);
  SendCtrlEvent(panelMP, control, EVENT_LEFT_CLICK, top + y, left + x);
  if (release) SendCtrlEvent(panelMP, control, EVENT_LEFT_CLICK_UP, top + y, left + x);
}

// The same through the widget, as the operator's mouse does it.
void MouseClickOn(int control, int x, int y) {
  QWidget *w = CtrlWidget(panelMP, control);
  ASSERT_NE(w, nullptr);
  const QPointF at(x, y);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Samples of the 5,000,009-sample signal that one pixel of a control `pixels` wide stands for,
// and two samples more for the rounding of the window's centre: the tolerance of a click.
double PixelOfSamples(int pixels) { return 5000009.0 / pixels + 2; }

int BarValue(int bar) {
  int v = -1;
  ScrollBar_GetAttribute(panelMP, bar, kScrollAttrValue, &v);
  return v;
}

void SetPoints(double n) {
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlKOL_TOCH, n), 0);
  Pump();
}

// A signal whose envelope is easy to recognise: a sine of growing amplitude.
void FillSignal() {
  const uint32_t N = DateSignal.N;
  for (uint32_t i = 0; i < N; ++i)
    MasSignal[i] = static_cast<float>(0.45 * (double(i) / N) * std::sin(2 * M_PI * 40.0 * i / N));
  MasSignal[N] = 0.0f;
}

void ZoomTool(int item, int on) {
  ASSERT_EQ(OperateCtrl(toolbar1Items[item].panel, toolbar1Items[item].control, static_cast<double>(on)), 0);
}

// A 5,000,009-sample signal, the window zoomed six times (to 78,126 samples) around the middle.
void ZoomedMiddleOf5M() {
  SetPoints(5000009);
  ASSERT_EQ(DateSignal.N, 5000009u);
  FillSignal();
  ResetMasschtab();
  Pump();
  ZoomTool(0, 1);
  ASSERT_EQ(GrafMode, kGrafZoom);
  for (int i = 0; i < 6; ++i) ZoomAtPoint(PlotWidth / 2, PlotHeight / 2, false);
  Pump();
}

int ItemDimmed(int item) {
  int v = -1;
  Toolbar_GetItemAttribute(toolbar1[item], 1, TOOLBAR_ATTR_ITEM_DIMMED, &v);
  return v;
}

class SignalView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOnce(); }
  void SetUp() override {
    ASSERT_EQ(gStart, 0);
    ASSERT_GT(HScrollBar, 0);
    ASSERT_GT(VScrollBar, 0);
  }
};

}  // namespace

TEST_F(SignalView, ScrollBarsSitBesideTheMainGraph) {
  int gTop = 0, gLeft = 0, gWidth = 0, gHeight = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_TOP, &gTop);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_LEFT, &gLeft);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_WIDTH, &gWidth);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_HEIGHT, &gHeight);
  int top = 0, left = 0, width = 0, height = 0;
  GetCtrlAttribute(panelMP, HScrollBar, ATTR_TOP, &top);
  GetCtrlAttribute(panelMP, HScrollBar, ATTR_LEFT, &left);
  GetCtrlAttribute(panelMP, HScrollBar, ATTR_WIDTH, &width);
  EXPECT_EQ(top, gTop + gHeight + 123);
  EXPECT_EQ(left, gLeft);
  EXPECT_EQ(width, gWidth);
  GetCtrlAttribute(panelMP, VScrollBar, ATTR_TOP, &top);
  GetCtrlAttribute(panelMP, VScrollBar, ATTR_LEFT, &left);
  GetCtrlAttribute(panelMP, VScrollBar, ATTR_HEIGHT, &height);
  EXPECT_EQ(top, gTop);
  EXPECT_EQ(left, gLeft + gWidth);
  EXPECT_EQ(height, gHeight);
  int max = 0, colour = 0, vertical = -1;
  ScrollBar_GetAttribute(panelMP, HScrollBar, kScrollAttrMaximum, &max);
  ScrollBar_GetAttribute(panelMP, HScrollBar, kScrollAttrColour, &colour);
  EXPECT_EQ(max, 1024);   // the point count after the duration's commit
  EXPECT_EQ(colour, 0x999999);
  ScrollBar_GetAttribute(panelMP, VScrollBar, kScrollAttrMaximum, &max);
  ScrollBar_GetAttribute(panelMP, VScrollBar, kScrollAttrVertical, &vertical);
  EXPECT_EQ(max, gHeight);
  EXPECT_EQ(vertical, 1);
}

TEST_F(SignalView, SeveralRedrawsInOneEventCostOneScan) {
  SetPoints(5000009);
  ASSERT_EQ(DateSignal.N, 5000009u);
  FillSignal();
  PlotSignalView();
  const SignalViewStats before = GetSignalViewStats();
  for (int i = 0; i < 5; ++i) PostDeferredCall(RedrawFromScroll, &ResultCode);
  Pump();
  const SignalViewStats after = GetSignalViewStats();
  // Whole signal visible: one pass over it summarises it, one envelope serves the window and
  // the overview.
  EXPECT_EQ(after.signalScans - before.signalScans, 1);
  EXPECT_EQ(after.windowEnvelopes - before.windowEnvelopes, 1);
  EXPECT_EQ(after.overviewEnvelopes - before.overviewEnvelopes, 0);
  EXPECT_GT(SignalPlotHandle, 0);
  EXPECT_EQ(PlotCount(MP_GRAPH_4), 2);   // curve and frame
}

TEST_F(SignalView, ZoomInXHalvesTheWindowAndScrollingKeepsTheOverview) {
  ZoomedMiddleOf5M();
  // Each halving rounds to whole samples: 2500005, 1250003, 625002, 312501, 156251, 78126.
  EXPECT_EQ(DateSignal.visiblePoints, 78126);
  EXPECT_EQ(ItemDimmed(1), 0);   // zoom out and restore now possible
  EXPECT_EQ(ItemDimmed(4), 0);
  const int32_t visible = DateSignal.visiblePoints;
  const int32_t start = WinStart;
  EXPECT_NEAR(start + visible / 2, 2500004, 2);

  // The increment arrow steps half a window forward; only the window is scanned again.
  const SignalViewStats before = GetSignalViewStats();
  int width = 0;
  GetCtrlAttribute(panelMP, HScrollBar, ATTR_WIDTH, &width);
  ClickOn(HScrollBar, width - 5, 8);
  Pump();
  EXPECT_NEAR(WinStart - start, visible / 2, 1);
  const SignalViewStats after = GetSignalViewStats();
  EXPECT_EQ(after.signalScans, before.signalScans);
  EXPECT_EQ(after.overviewEnvelopes, before.overviewEnvelopes);
  EXPECT_EQ(PlotCount(MP_GRAPH_4), 2);
  // The frame follows the window, and so does the time axis of the main graph: 78,126 periods of
  // 0.8 ns from the first visible sample.
  EXPECT_NEAR(DateSignal.windowStart, WinStart * DateSignal.dt, 1e-15);
  double lo = 0, hi = 0;
  int mode = 0;
  GetAxisScalingMode(panelMP, MP_GRAPH, VAL_XAXIS, &mode, &lo, &hi);
  EXPECT_NEAR(lo, WinStart * 0.8e-9, 1e-15);
  EXPECT_NEAR(hi - lo, 78126 * 0.8e-9, 1e-15);
}

TEST_F(SignalView, FirstThumbMoveAfterARedrawDoesNotRedrawTheSecondDoes) {
  PlotSignalView();
  ASSERT_EQ(LastScrollCode, 6);
  HScrollPending = 0;
  HorizScrollCallback(panelMP, HScrollBar, kScrollThumb, nullptr, 100, nullptr);
  EXPECT_EQ(HScrollPending, 0);
  HorizScrollCallback(panelMP, HScrollBar, kScrollThumb, nullptr, 200, nullptr);
  EXPECT_EQ(HScrollPending, 1);
  Pump();
  EXPECT_EQ(LastScrollCode, 6);
  EXPECT_EQ(HScrollPending, 0);
}

TEST_F(SignalView, TrackClickAndOverviewClickPlaceTheWindow) {
  ZoomedMiddleOf5M();
  const int32_t visible = DateSignal.visiblePoints;
  int width = 0;
  GetCtrlAttribute(panelMP, HScrollBar, ATTR_WIDTH, &width);
  ScrollBarView bar;
  ScrollBar_Inspect(panelMP, HScrollBar, &bar);
  // A press three quarters along the track (between the two 16-pixel arrow buttons), right of
  // the thumb: the window is centred three quarters into the signal, to within a pixel's worth.
  const int track = width - 32;
  const int x = 16 + track * 3 / 4;
  ASSERT_GT(x, bar.thumbHigh);
  ClickOn(HScrollBar, x, 8);
  Pump();
  EXPECT_NEAR(WinStart + visible / 2, 0.75 * 5000009, PixelOfSamples(track));

  // The overview: a click at the middle of its plot area centres the window on the middle.
  int left = 0, pw = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH_4, ATTR_PLOT_AREA_LEFT, &left);
  GetCtrlAttribute(panelMP, MP_GRAPH_4, ATTR_PLOT_AREA_WIDTH, &pw);
  ClickOn(MP_GRAPH_4, left + pw / 2, 40, false);
  Pump();
  EXPECT_NEAR(WinStart + visible / 2, 2500004, PixelOfSamples(pw));
  EXPECT_EQ(BarValue(HScrollBar), DateSignal.hScrollPos);
}

// The operator's mouse on the widgets: the overview click and the track click are read where
// they are on the control, wherever the control sits on the panel.
TEST_F(SignalView, RealMouseClicksOnTheOverviewAndTheTrack) {
  ZoomedMiddleOf5M();
  const int32_t visible = DateSignal.visiblePoints;
  int left = 0, pw = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH_4, ATTR_PLOT_AREA_LEFT, &left);
  GetCtrlAttribute(panelMP, MP_GRAPH_4, ATTR_PLOT_AREA_WIDTH, &pw);
  ASSERT_GT(pw, 100);
  struct Case {
    int numerator;   // click at numerator/8 of the overview's plot area
  };
  for (const Case c : {Case{1}, Case{3}, Case{6}}) {
    const int x = pw * c.numerator / 8;
    MouseClickOn(MP_GRAPH_4, left + x, 40);
    Pump();
    // The window centred numerator/8 into the signal, to within a column's worth of samples.
    EXPECT_NEAR(WinStart + visible / 2, 5000009.0 * c.numerator / 8, PixelOfSamples(pw)) << c.numerator;
  }
  // The track right of the thumb: the window moves to the place of the click on the track, here
  // seven eighths along it.
  int width = 0;
  GetCtrlAttribute(panelMP, HScrollBar, ATTR_WIDTH, &width);
  ScrollBarView bar;
  ScrollBar_Inspect(panelMP, HScrollBar, &bar);
  const int track = width - 32;
  const int x = 16 + track * 7 / 8;
  ASSERT_GT(x, bar.thumbHigh);
  MouseClickOn(HScrollBar, x, 8);
  Pump();
  EXPECT_NEAR(WinStart + visible / 2, 5000009.0 * 7 / 8, PixelOfSamples(track));
  // Its arrows step half a window.
  const int32_t start = WinStart;
  MouseClickOn(HScrollBar, 5, 8);
  Pump();
  EXPECT_NEAR(start - WinStart, visible / 2, 1);
  // Pixel 15, just right of the left arrow, counts as track for the bar but is too close to the
  // end to place the window: neither the window nor the bar moves.
  const int32_t before = WinStart, barBefore = BarValue(HScrollBar);
  MouseClickOn(HScrollBar, 15, 8);
  Pump();
  EXPECT_EQ(WinStart, before);
  EXPECT_EQ(BarValue(HScrollBar), barBefore);
}

TEST_F(SignalView, ScreenshotOfTheMiddleOfA5MSignal) {
  ZoomedMiddleOf5M();
  // Scrolled away and back to the middle with a click on the overview.
  HScrollPending = 1;
  ScrollStepForward(ViewOnlyTag());
  Pump();
  int left = 0, pw = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH_4, ATTR_PLOT_AREA_LEFT, &left);
  GetCtrlAttribute(panelMP, MP_GRAPH_4, ATTR_PLOT_AREA_WIDTH, &pw);
  ClickOn(MP_GRAPH_4, left + pw / 2, 40, false);
  Pump();
  QWidget *w = PanelWidget(panelMP);
  ASSERT_NE(w, nullptr);
  w->show();
  const QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  // Into the documentation when asked (WAVSMITH_DOCS_SCREENSHOT=1), else beside the test's files.
  const bool docs = std::getenv("WAVSMITH_DOCS_SCREENSHOT") != nullptr;
  const fs::path out = (docs ? fs::path(SUITE_SOURCE_DIR) / "docs" : fs::current_path()) / "editor-5M-middle.png";
  fs::create_directories(out.parent_path());
  EXPECT_TRUE(shot.save(QString::fromStdString(out.string())));
  // The window, 1/64 of the signal, is in the middle of it.
  EXPECT_EQ(DateSignal.visiblePoints, 78126);
  EXPECT_NEAR((DateSignal.windowStart + DateSignal.windowEnd) / 2, DateSignal.T / 2, DateSignal.T / 1000);
}

TEST_F(SignalView, RestoreAndZoomLimitsAtTheDefaultLength) {
  SetPoints(1024);
  FillSignal();
  ResetMasschtab();
  Pump();
  EXPECT_EQ(DateSignal.visiblePoints, 1024);
  EXPECT_DOUBLE_EQ(MinY, -0.5);
  EXPECT_DOUBLE_EQ(MaxY, 0.5);
  EXPECT_EQ(ItemDimmed(1), 1);
  EXPECT_EQ(ItemDimmed(4), 1);
  ZoomTool(0, 1);
  const int32_t expected[] = {512, 256, 128, 64, 32, 16, 10};
  for (int32_t e : expected) {
    ZoomAtPoint(PlotWidth / 3, PlotHeight / 2, false);
    EXPECT_EQ(DateSignal.visiblePoints, e);
  }
  EXPECT_EQ(ItemDimmed(0), 1);   // the zoom in switched itself off
  EXPECT_EQ(GrafMode, kGrafIdle);
  Pump();
  // Zoom out back to the whole signal.
  ZoomTool(1, 1);
  for (int i = 0; i < 8 && GrafMode == kGrafZoom; ++i) ZoomAtPoint(PlotWidth / 2, PlotHeight / 2, false);
  EXPECT_EQ(DateSignal.visiblePoints, 1024);
  EXPECT_EQ(ItemDimmed(1), 1);
  EXPECT_EQ(GrafMode, kGrafIdle);
  // A right click while a zoom tool waits gives the cursor tool.
  ZoomTool(2, 1);
  ZoomAtPoint(0, 0, true);
  EXPECT_EQ(GrafMode, kGrafCursors);
  Pump();
}

// The zoom tool through the operator's mouse on the main graph: a left click zooms around the
// sample under the pointer, a right click ends the tool.
TEST_F(SignalView, MouseClicksOnTheMainGraphDriveTheZoomTool) {
  SetPoints(1024);
  FillSignal();
  ResetMasschtab();
  Pump();
  ZoomTool(0, 1);
  ASSERT_EQ(GrafMode, kGrafZoom);
  int areaLeft = 0, areaTop = 0;
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_LEFT, &areaLeft);
  GetCtrlAttribute(panelMP, MP_GRAPH, ATTR_PLOT_AREA_TOP, &areaTop);
  // A click at 3/4 of the plot width: the window halves to 512 samples around sample 768.
  MouseClickOn(MP_GRAPH, areaLeft + PlotWidth * 3 / 4, areaTop + PlotHeight / 2);
  Pump();
  EXPECT_EQ(DateSignal.visiblePoints, 512);
  EXPECT_NEAR(WinStart + 256, 768, 2);
  QWidget *w = CtrlWidget(panelMP, MP_GRAPH);
  ASSERT_NE(w, nullptr);
  const QPointF at(areaLeft + 10, areaTop + 10);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
  Pump();
  EXPECT_EQ(GrafMode, kGrafCursors);
  EXPECT_EQ(DateSignal.visiblePoints, 512);
  ResetMasschtab();
  Pump();
}

TEST_F(SignalView, VerticalViewFollowsTheSwing) {
  ResetMasschtab();
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlAMPLITUDA, 4.0), 0);
  Pump();
  EXPECT_DOUBLE_EQ(MinY, -2.0);
  EXPECT_DOUBLE_EQ(MaxY, 2.0);
  ZoomTool(2, 1);
  ZoomAtPoint(PlotWidth / 2, 1, false);   // near the top
  EXPECT_DOUBLE_EQ(DiapazonY, 2.0);
  EXPECT_DOUBLE_EQ(MaxY, 2.0);            // the top of a 4 V swing, not 0.5 V
  EXPECT_DOUBLE_EQ(MinY, 0.0);
  Pump();
  // The vertical bar: Home puts the window at the top, End at the bottom of the swing.
  SendCtrlEvent(panelMP, VScrollBar, EVENT_KEYPRESS, VAL_END_VKEY, 0);
  Pump();
  EXPECT_DOUBLE_EQ(MinY, -2.0);
  EXPECT_DOUBLE_EQ(MaxY, 0.0);
  SendCtrlEvent(panelMP, VScrollBar, EVENT_KEYPRESS, VAL_HOME_VKEY, 0);
  Pump();
  EXPECT_DOUBLE_EQ(MaxY, 2.0);
  double lo = 0, hi = 0;
  int mode = 0;
  GetAxisScalingMode(panelMP, MP_GRAPH, VAL_LEFT_YAXIS, &mode, &lo, &hi);
  EXPECT_DOUBLE_EQ(lo, 0.0);
  EXPECT_DOUBLE_EQ(hi, 2.0);
  ZoomTool(2, 0);
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlAMPLITUDA, 1.0), 0);
  ResetMasschtab();
  Pump();
}

TEST_F(SignalView, DiscretePointsStayInsideTheGridAndTheShownRange) {
  FillSignal();
  PlotSignalView();
  const ToolbarItemRec &item = toolbar7Items[2];
  ASSERT_EQ(OperateCtrl(item.panel, item.control, 1.0), 0);
  EXPECT_EQ(ShowDiskrety, 1);
  const int withPoints = PlotCount(MP_GRAPH);
  // 1025 samples over 750 columns: at least one point per column, never more than the samples.
  EXPECT_GE(withPoints, 1 + 750);
  EXPECT_LE(withPoints, 1 + 1025);
  // Samples far outside the shown range give no points and touch no cell outside the grid.
  for (uint32_t i = 0; i <= DateSignal.N; ++i) MasSignal[i] = (i % 2) ? 50.0f : -50.0f;
  PlotSignalView();
  EXPECT_EQ(PlotCount(MP_GRAPH), 1);
  ASSERT_EQ(OperateCtrl(item.panel, item.control, 0.0), 0);
  EXPECT_EQ(ShowDiskrety, 0);
  EXPECT_EQ(PlotCount(MP_GRAPH), 1);
}

namespace {

std::string PeriodText() {
  char text[64] = {};
  GetCtrlVal(toolbar2Items[19].panel, toolbar2Items[19].control, text, sizeof text);
  return text;
}

std::string SegmentPeriodText() {
  char text[64] = {};
  GetTextBoxLine(panelPR, PR_PERIOD_DISKR, 0, text, sizeof text);
  return text;
}

double Duration() {
  double t = 0;
  GetCtrlVal(toolbar2, ctrlDLINA_SCHKALY, &t);
  return t;
}

int Multiple16() {
  int v = 0;
  GetMenuBarAttribute(menubar1, MENUBAR_OPCII_KRATN, ATTR_CHECKED, &v);
  return v;
}

void SetMultiple16(int on) {
  if (Multiple16() != on) OperateMenuItem(menubar1, MENUBAR_OPCII_KRATN);
  ASSERT_EQ(Multiple16(), on);
}

}  // namespace

TEST_F(SignalView, RateChangeKeepsTheDurationAndFollowsWithThePointCount) {
  SetMultiple16(0);
  SetPoints(1024);
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 1.0), 0);
  Pump();
  EXPECT_DOUBLE_EQ(DateSignal.dt, 0.4e-9);
  EXPECT_DOUBLE_EQ(DateSignal.samplingFrequency, 2.5e9);
  EXPECT_EQ(DateSignal.N, 2048u);
  EXPECT_NEAR(DateSignal.T, 819.2e-9, 1e-20);
  EXPECT_EQ(PeriodText(), "0.4E-9");
  EXPECT_EQ(SegmentPeriodText(), "0.4E-9");
  int max = 0;
  ScrollBar_GetAttribute(panelMP, HScrollBar, kScrollAttrMaximum, &max);
  EXPECT_EQ(max, 2048);
  // The duration field refuses less than 1024 periods at the new rate.
  double lo = 0, hi = 0;
  GetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MIN_VALUE, &lo);
  GetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_MAX_VALUE, &hi);
  EXPECT_NEAR(lo, 409.6e-9, 1e-20);
  EXPECT_NEAR(hi, 2.0000036e-3, 1e-12);
  // Typing into the period item only restores the period of the chosen rate.
  ASSERT_EQ(OperateCtrl(toolbar2Items[19].panel, toolbar2Items[19].control, "1E-9"), 0);
  EXPECT_EQ(PeriodText(), "0.4E-9");
  // Back to 1.25 GHz: same duration, half the points.
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0), 0);
  EXPECT_EQ(DateSignal.N, 1024u);
  EXPECT_EQ(PeriodText(), "0.8E-9");
}

TEST_F(SignalView, RateChangePullsALongSignalBackIntoRange) {
  SetMultiple16(0);
  SetPoints(5000009);
  ASSERT_NEAR(DateSignal.T, 4.0000072e-3, 1e-12);
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 1.0), 0);
  // 4 ms at 2.5 GHz would be 10,000,018 points: the duration comes back to 5,000,009 periods.
  EXPECT_EQ(DateSignal.N, 5000009u);
  EXPECT_NEAR(Duration(), 2.0000036e-3, 1e-12);
  EXPECT_NEAR(DateSignal.T, 2.0000036e-3, 1e-12);
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0), 0);
  EXPECT_EQ(DateSignal.N, 2500004u);   // 2.0000036 ms at 0.8 ns, the half period dropped
  Pump();
}

// Whatever is typed, into the point count or into its twin, the duration, at either rate: N stays
// within 1024 .. 5,000,009, and the point count, the duration field, the record and the time axis
// of the main graph tell the same length.
TEST_F(SignalView, TypedCountsAndDurationsKeepPointsDurationAndAxisAgreeing) {
  SetMultiple16(0);
  struct Case {
    int rate;      // ring value: 0 1.25E9, 1 2.5E9
    bool points;   // typed into the point count, else into the duration
    double typed;
    uint32_t N;
    double T;
  };
  const Case cases[] = {
      {1, true, 100, 1024, 409.6e-9},      {1, true, -500, 1024, 409.6e-9},   {0, true, 0, 1024, 819.2e-9},
      {1, true, 6e6, 5000009, 2.0000036e-3}, {0, true, 3000, 3000, 2.4e-6},  {1, false, 1e-9, 1024, 409.6e-9},
      {0, false, -1e-6, 1024, 819.2e-9},   {1, false, 1.0, 5000009, 2.0000036e-3}, {1, false, 1e-6, 2500, 1e-6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.points ? " points " : " duration ") + std::to_string(c.typed));
    SetPoints(2048);
    ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, static_cast<double>(c.rate)), 0);
    ASSERT_EQ(OperateCtrl(toolbar2, c.points ? ctrlKOL_TOCH : ctrlDLINA_SCHKALY, c.typed), 0);
    Pump();
    EXPECT_EQ(DateSignal.N, c.N);
    double shown = 0;
    GetCtrlVal(toolbar2, ctrlKOL_TOCH, &shown);
    EXPECT_EQ(shown, c.N);
    EXPECT_NEAR(Duration(), c.T, c.T * 1e-12);
    EXPECT_NEAR(DateSignal.T, c.T, c.T * 1e-12);
    EXPECT_NEAR(DateSignal.T, DateSignal.N * DateSignal.dt, DateSignal.dt * 1e-6);
    double lo = 0, hi = 0;
    int mode = 0;
    GetAxisScalingMode(panelMP, MP_GRAPH, VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_NEAR(hi - lo, c.T, DateSignal.dt);
  }
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlCHASTOTA_DISKR, 0.0), 0);
  SetPoints(1024);
}

TEST_F(SignalView, MultipleOf16KeepsThePointCountInRange) {
  SetMultiple16(1);
  struct Case {
    double points;
    uint32_t N;
  };
  // A typed count keeps at least 1024 points, so counts below it give 1024 whatever their rounding.
  const Case cases[] = {{1032, 1040}, {1031, 1024}, {1040, 1040}, {1000, 1024}, {999, 1024},
                        {1008, 1024}, {1048, 1056}, {1047, 1040}, {5000009, 5000000}, {5000005, 5000000}};
  for (const Case &c : cases) {
    SetPoints(c.points);
    EXPECT_EQ(DateSignal.N, c.N) << c.points;
    double shown = 0;
    GetCtrlVal(toolbar2, ctrlKOL_TOCH, &shown);
    EXPECT_EQ(shown, c.N);
    EXPECT_NEAR(DateSignal.T, c.N * DateSignal.dt, 1e-15);
  }
  // A duration of 1208 periods: 1216 points, the typed duration stays.
  ASSERT_EQ(OperateCtrl(toolbar2, ctrlDLINA_SCHKALY, 1208 * 0.8e-9), 0);
  EXPECT_EQ(DateSignal.N, 1216u);
  EXPECT_NEAR(Duration(), 966.4e-9, 1e-18);
  EXPECT_NEAR(DateSignal.T, 966.4e-9, 1e-18);
  SetMultiple16(0);
  SetPoints(1024);
}

TEST_F(SignalView, DurationFieldPrecisionFollowsTheTypedPointCount) {
  SetMultiple16(0);
  // 1250 x 0.8 ns is exactly 1 us and 1,250,000 x 0.8 ns exactly 1 ms: the longer form from there.
  const struct {
    double points;
    int precision;
  } cases[] = {{1249, 1}, {1250, 4}, {1249999, 4}, {1250000, 7}, {1024, 1}};
  for (const auto &c : cases) {
    SetPoints(c.points);
    int precision = -1;
    GetCtrlAttribute(toolbar2, ctrlDLINA_SCHKALY, ATTR_PRECISION, &precision);
    EXPECT_EQ(precision, c.precision) << c.points;
  }
}

TEST_F(SignalView, MarkerViewsShowTheTracksAndTheWindowFrame) {
  SetPoints(1024);
  for (int t = 0; t < 2; ++t) {
    MasMarker[t].flags.assign(DateSignal.N + 1, 0);
    for (int i = 100 * (t + 1); i < 200 * (t + 1); ++i) MasMarker[t].flags[static_cast<std::size_t>(i)] = 1;
    MarkerSamplesChanged(t, 0, static_cast<int>(DateSignal.N) + 1);
  }
  MarkersPresent = 1;
  PlotSignalView();
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(PlotCount(MP_GRAPH22[t]), 2) << t;    // the track and the window frame
    EXPECT_EQ(PlotCount(MP_DIGGRAPH[t]), 1) << t;   // the window's flags
  }
  // Scrolling replots them from what was computed; nothing is lost.
  VScrollPending = 1;
  RedrawFromScroll(ViewOnlyTag());
  Pump();
  for (int t = 0; t < 2; ++t) EXPECT_EQ(PlotCount(MP_GRAPH22[t]), 2) << t;
  MarkersPresent = 0;
  MasMarker[0].flags.clear();
  MasMarker[1].flags.clear();
  PlotSignalView();
}

namespace {

QImage Picture(int control) {
  QWidget *w = CtrlWidget(panelMP, control);
  return w != nullptr ? w->grab().toImage() : QImage();
}

}  // namespace

// At 5,000,009 samples every view draws from the summaries, and looks exactly as the graphs do
// when handed the whole window or the whole track: the same picture, one-sample pulses included.
// An edit announced with SignalSamplesChanged / MarkerSamplesChanged shows after a view-only
// redraw, without a pass over the signal.
TEST_F(SignalView, ViewsFromSummariesLookAsTheWholeDataAndShowAnnouncedEdits) {
  SetPoints(5000009);
  FillSignal();
  for (int t = 0; t < 2; ++t) {
    MasMarker[t].flags.assign(DateSignal.N + 1, 0);
    for (uint32_t i = 0; i <= DateSignal.N; ++i) MasMarker[t].flags[i] = ((i / (7919u * (t + 1))) % 3) == 0;
    MasMarker[t].flags[1234567] = 1;   // a lone pulse inside a low stretch
    MarkerSamplesChanged(t, 0, static_cast<int>(DateSignal.N) + 1);
  }
  ASSERT_EQ(MasMarker[0].flags[1234566], 0);
  MarkersPresent = 1;
  ResetMasschtab();
  PlotSignalView();
  Pump();
  const QImage window = Picture(MP_DIGGRAPH[0]), track = Picture(MP_GRAPH22[1]), main = Picture(MP_GRAPH);
  ASSERT_FALSE(window.isNull());

  // The same graphs handed the whole data.
  ClearDigitalGraph(panelMP, MP_DIGGRAPH[0]);
  PlotDigitalLines(panelMP, MP_DIGGRAPH[0], MasMarker[0].flags.data(), DateSignal.N + 1, VAL_SHORT_INTEGER, 1);
  DeleteGraphPlot(panelMP, MP_GRAPH, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
  PlotWaveform(panelMP, MP_GRAPH, MasSignal.data(), DateSignal.N + 1, VAL_FLOAT, 1.0, 0.0, 0.0, DateSignal.dt,
               VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID, 1, DateSignal.plotColour);
  Pump();
  EXPECT_TRUE(Picture(MP_DIGGRAPH[0]) == window) << "digital view of the window";
  EXPECT_TRUE(Picture(MP_GRAPH) == main) << "main graph";

  // A pulse written into a low stretch of track 1 and announced: the whole-track view changes,
  // the signal is not read again.
  PlotSignalView();
  Pump();
  const SignalViewStats before = GetSignalViewStats();
  std::fill(MasMarker[1].flags.begin() + 30000, MasMarker[1].flags.begin() + 30000 + 3, int16_t(1));
  ASSERT_EQ(MasMarker[1].flags[29999], 0);
  MarkerSamplesChanged(1, 30000, 30003);
  RedrawFromScroll(ViewOnlyTag());
  Pump();
  EXPECT_EQ(GetSignalViewStats().signalScans, before.signalScans);
  EXPECT_FALSE(Picture(MP_GRAPH22[1]) == track);
  // Taken back: the picture is the one before.
  std::fill(MasMarker[1].flags.begin() + 30000, MasMarker[1].flags.begin() + 30000 + 3, int16_t(0));
  MarkerSamplesChanged(1, 30000, 30003);
  RedrawFromScroll(ViewOnlyTag());
  Pump();
  EXPECT_TRUE(Picture(MP_GRAPH22[1]) == track);

  // A signal sample far outside the others, announced: the main graph shows it.
  MasSignal[2500000] = 0.49f;
  SignalSamplesChanged(2500000, 2500001);
  RedrawFromScroll(ViewOnlyTag());
  Pump();
  EXPECT_EQ(GetSignalViewStats().signalScans, before.signalScans);
  EXPECT_FALSE(Picture(MP_GRAPH) == main);

  MarkersPresent = 0;
  MasMarker[0].flags.clear();
  MasMarker[1].flags.clear();
  SetPoints(1024);
  PlotSignalView();
}

// The marker graphs are plotted anew only when what they show changed: an edit of the signal
// leaves them and their paint alone, an edit of a track replots that track's two graphs, a graph
// cleared from elsewhere is plotted again. Whatever was skipped, the pictures are those of a
// plot made from scratch.
TEST_F(SignalView, MarkerViewsReplotOnlyWhatChanged) {
  ZoomedMiddleOf5M();
  for (int t = 0; t < 2; ++t) {
    MasMarker[t].flags.assign(DateSignal.N + 1, 0);
    for (uint32_t i = 0; i <= DateSignal.N; ++i) MasMarker[t].flags[i] = ((i / (3001u * (t + 1))) % 2) == 0;
    MarkerSamplesChanged(t, 0, static_cast<int>(DateSignal.N) + 1);
  }
  MarkersPresent = 1;
  PlotSignalView();
  Pump();
  const int colour = DateSignal.plotColour;
  auto viewOnlyRedraw = [] {
    RedrawFromScroll(ViewOnlyTag());
    Pump();
  };
  struct Step {
    const char *what;
    std::function<void()> act;
    long windowPlots, trackPlots;
  };
  const Step steps[] = {
      {"signal edited, whole signal counted as changed",
       [] {
         MasSignal[2500000] = 0.3f;
         PostDeferredCall(RedrawFromScroll, &ResultCode);
         Pump();
       },
       0, 0},
      {"signal edit announced",
       [&] {
         MasSignal[2500001] = -0.3f;
         SignalSamplesChanged(2500001, 2500002);
         viewOnlyRedraw();
       },
       0, 0},
      {"track 1 edited inside the window",
       [&] {
         std::fill(MasMarker[1].flags.begin() + 2500000, MasMarker[1].flags.begin() + 2503000, int16_t(1));
         MarkerSamplesChanged(1, 2500000, 2503000);
         viewOnlyRedraw();
       },
       1, 1},
      {"digital view of track 0 cleared elsewhere",
       [&] {
         ClearDigitalGraph(panelMP, MP_DIGGRAPH[0]);
         viewOnlyRedraw();
       },
       1, 0},
      {"whole-track view of track 1 cleared elsewhere",
       [&] {
         DeleteGraphPlot(panelMP, MP_GRAPH22[1], VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
         viewOnlyRedraw();
       },
       0, 1},
      {"plot colour changed",
       [&] {
         DateSignal.plotColour = 0x00FF00;
         viewOnlyRedraw();
       },
       0, 2},
      {"plot colour back",
       [&] {
         DateSignal.plotColour = colour;
         viewOnlyRedraw();
       },
       0, 2},
      {"half a window scrolled",
       [&] {
         int width = 0;
         GetCtrlAttribute(panelMP, HScrollBar, ATTR_WIDTH, &width);
         ClickOn(HScrollBar, width - 5, 8);
         Pump();
       },
       2, 2},
      {"signal edited again",
       [] {
         MasSignal[2500000] = -0.2f;
         PostDeferredCall(RedrawFromScroll, &ResultCode);
         Pump();
       },
       0, 0},
  };
  for (const Step &s : steps) {
    const SignalViewStats before = GetSignalViewStats();
    s.act();
    const SignalViewStats after = GetSignalViewStats();
    EXPECT_GT(after.plots, before.plots) << s.what;   // the view was redrawn
    EXPECT_EQ(after.markerWindowPlots - before.markerWindowPlots, s.windowPlots) << s.what;
    EXPECT_EQ(after.markerTrackPlots - before.markerTrackPlots, s.trackPlots) << s.what;
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(PlotCount(MP_DIGGRAPH[t]), 1) << s.what << ", track " << t;
      EXPECT_EQ(PlotCount(MP_GRAPH22[t]), 2) << s.what << ", track " << t;
    }
  }

  // The pictures kept through the steps are those of every marker graph plotted from scratch.
  QImage kept[4];
  for (int t = 0; t < 2; ++t) {
    kept[2 * t] = Picture(MP_DIGGRAPH[t]);
    kept[2 * t + 1] = Picture(MP_GRAPH22[t]);
  }
  for (int t = 0; t < 2; ++t) {
    ClearDigitalGraph(panelMP, MP_DIGGRAPH[t]);
    DeleteGraphPlot(panelMP, MP_GRAPH22[t], VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
  }
  const SignalViewStats before = GetSignalViewStats();
  PlotSignalView();
  Pump();
  EXPECT_EQ(GetSignalViewStats().markerWindowPlots - before.markerWindowPlots, 2);
  EXPECT_EQ(GetSignalViewStats().markerTrackPlots - before.markerTrackPlots, 2);
  for (int t = 0; t < 2; ++t) {
    EXPECT_TRUE(Picture(MP_DIGGRAPH[t]) == kept[2 * t]) << "digital view of track " << t;
    EXPECT_TRUE(Picture(MP_GRAPH22[t]) == kept[2 * t + 1]) << "whole-track view of track " << t;
  }

  MarkersPresent = 0;
  MasMarker[0].flags.clear();
  MasMarker[1].flags.clear();
  ZoomTool(0, 0);
  SetPoints(1024);
  PlotSignalView();
}
