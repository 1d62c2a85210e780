// The graph scroll bar as an operator and its owner meet it: attributes and their results, the
// thumb, presses, drags, keys, auto-repeat, the owner's veto, and discarding a held bar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <thread>
#include <vector>

#include "shell/gui_scrollbar.h"
#include "uikit/graph.h"
#include "uikit/uikit.h"

using namespace wavsmith;

namespace {

constexpr int kPanelId = 1;
const Resource kRes{"scrollbar_test.uir", {PanelDef{kPanelId, "SBT", "scroll bar test", 50, 50, 600, 400, nullptr, {}}}, {}};

struct Heard {
  int code, value;
};
std::vector<Heard> gHeard;
int gVetoCode = 0;        // the owner refuses this code
int gEndValue = -1;       // value the owner writes on code 6 (-1 none)

int Owner(int, int, int event, void *, int value, int *valuePtr) {
  gHeard.push_back({event, value});
  if (event == gVetoCode) return 1;
  if (event == kScrollEnd && gEndValue >= 0) *valuePtr = gEndValue;
  return 0;
}

void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    ProcessSystemEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class ScrollBar : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      RegisterResource(&kRes);
      registered = true;
    }
    panel = LoadPanel(0, "scrollbar_test.uir", kPanelId);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);   // the bar is operated as an operator does, on a shown panel
    gHeard.clear();
    gVetoCode = 0;
    gEndValue = -1;
  }
  void TearDown() override { DiscardPanel(panel); }

  int Value(int bar) {
    int v = -1;
    EXPECT_EQ(ScrollBar_GetAttribute(panel, bar, kScrollAttrValue, &v), 0);
    return v;
  }
  ScrollBarView View(int bar) {
    ScrollBarView v;
    EXPECT_EQ(ScrollBar_Inspect(panel, bar, &v), 0);
    return v;
  }
  // Mouse events at (x, y) pixels from the bar's top-left, sent as the graph reports them:
  // presses and releases relative to the panel, pointer moves relative to the bar.
  void Press(int bar, int x, int y) { SendCtrlEvent(panel, bar, EVENT_LEFT_CLICK, Top(bar) + y, Left(bar) + x); }
  void Move(int bar, int x, int y) { SendCtrlEvent(panel, bar, EVENT_MOUSE_POINTER_MOVE, y, x); }
  void Release(int bar, int x, int y) {
    SendCtrlEvent(panel, bar, EVENT_LEFT_CLICK_UP, Top(bar) + y, Left(bar) + x);
  }
  int Top(int bar) {
    int v = 0;
    GetCtrlAttribute(panel, bar, ATTR_TOP, &v);
    return v;
  }
  int Left(int bar) {
    int v = 0;
    GetCtrlAttribute(panel, bar, ATTR_LEFT, &v);
    return v;
  }

  int panel = 0;
};

}  // namespace

TEST_F(ScrollBar, AttributesAcceptOrRejectValues) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ASSERT_GT(bar, 0);
  struct Case {
    int attribute, value, result;
  };
  const Case cases[] = {
      {kScrollAttrValue, 101, kScrollBadValue},  {kScrollAttrValue, 100, 0},
      {kScrollAttrValue, -1, kScrollBadValue},   // 0xFFFFFFFF as unsigned: above the maximum
      {kScrollAttrMinimum, 100, kScrollBadValue}, {kScrollAttrMinimum, 5, 0},
      {kScrollAttrMaximum, 5, kScrollBadValue},  {kScrollAttrMaximum, 6, 0},
      {kScrollAttrWidth, 63, kScrollBadValue},   {kScrollAttrWidth, 64, 0},
      {kScrollAttrWidth, 32768, kScrollBadValue}, {kScrollAttrHeight, 15, kScrollBadValue},
      {kScrollAttrHeight, 16, 0},                {kScrollAttrColour, 0x1000000, kScrollBadValue},
      {kScrollAttrColour, 0x123456, 0},          {0, 1, kScrollBadAttribute},
      {10, 1, kScrollBadAttribute},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, c.attribute, c.value), c.result)
        << "attribute " << c.attribute << " value " << c.value;
  int v = 0;
  EXPECT_EQ(ScrollBar_GetAttribute(panel, bar, kScrollAttrMinimum, &v), 0);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(ScrollBar_GetAttribute(panel, bar, kScrollAttrMaximum, &v), 0);
  EXPECT_EQ(v, 6);
  EXPECT_EQ(ScrollBar_GetAttribute(panel, bar, kScrollAttrColour, &v), 0);
  EXPECT_EQ(v, 0x123456);
  EXPECT_EQ(ScrollBar_GetAttribute(panel, bar, 11, &v), kScrollBadAttribute);
  EXPECT_TRUE(gHeard.empty());   // setting the value calls no owner

  // Controls that are not scroll bars.
  const int graph = NewCtrl(panel, CTRL_GRAPH, "g", 100, 10);
  EXPECT_EQ(ScrollBar_SetAttribute(panel, graph, kScrollAttrValue, 1), kScrollNotABar);
  EXPECT_EQ(ScrollBar_GetAttribute(panel, 999, kScrollAttrValue, &v), kScrollNotABar);
  EXPECT_EQ(ScrollBar_RevertToGraph(panel, graph), kScrollNotABar);
  const int numeric = NewCtrl(panel, CTRL_NUMERIC, "n", 300, 10);
  EXPECT_EQ(ScrollBar_ConvertFromGraph(panel, numeric, Owner, nullptr), kScrollNotAGraph);
  // A reverted bar is a plain graph again.
  EXPECT_EQ(ScrollBar_RevertToGraph(panel, bar), bar);
  EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 1), kScrollNotABar);
}

TEST_F(ScrollBar, VerticalFlagSwapsWidthAndHeight) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  int w = 0, h = 0;
  GetCtrlAttribute(panel, bar, ATTR_WIDTH, &w);
  GetCtrlAttribute(panel, bar, ATTR_HEIGHT, &h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, kScrollAttrVertical, 5), 0);
  GetCtrlAttribute(panel, bar, ATTR_WIDTH, &w);
  GetCtrlAttribute(panel, bar, ATTR_HEIGHT, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 120);
  int v = 0;
  ScrollBar_GetAttribute(panel, bar, kScrollAttrVertical, &v);
  EXPECT_EQ(v, 1);
  // Now vertical: the limits of width and height follow the orientation.
  EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, kScrollAttrWidth, 15), kScrollBadValue);
  EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, kScrollAttrHeight, 63), kScrollBadValue);
  EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, kScrollAttrHeight, 64), 0);
}

TEST_F(ScrollBar, NoThumbWithoutAPageAndPressesDoNothing) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrWidth, 300);
  EXPECT_GE(View(bar).thumbLow, 0);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrPageSize, 0);
  EXPECT_EQ(View(bar).thumbLow, -1);
  EXPECT_EQ(View(bar).thumbHigh, -1);
  for (int x : {2, 100, 200, 295}) {
    Press(bar, x, 8);
    EXPECT_EQ(View(bar).region, kRegionNone) << x;
    Release(bar, x, 8);
  }
  EXPECT_TRUE(gHeard.empty());
  EXPECT_EQ(Value(bar), 0);
}

TEST_F(ScrollBar, ThumbFillingTheTrackDragsWithoutDividingByZero) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrPageSize, 1000);   // page larger than the range
  const ScrollBarView v = View(bar);
  ASSERT_GE(v.thumbLow, 0);
  Press(bar, (v.thumbLow + v.thumbHigh) / 2, 8);
  EXPECT_EQ(View(bar).region, kRegionThumb);
  Move(bar, 119, 8);
  Release(bar, 119, 8);
  EXPECT_GE(Value(bar), 0);
  EXPECT_LE(Value(bar), 100);
}

TEST_F(ScrollBar, ButtonsPagesAndThumbOfAHorizontalBar) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrWidth, 300);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 50);
  Press(bar, 295, 8);   // increment button (right end)
  EXPECT_EQ(Value(bar), 51);
  Release(bar, 295, 8);
  Press(bar, 5, 8);     // decrement button
  EXPECT_EQ(Value(bar), 50);
  Release(bar, 5, 8);
  Press(bar, 20, 8);    // the track left of the thumb: a page back
  EXPECT_EQ(Value(bar), 40);
  Release(bar, 20, 8);
  ASSERT_GE(gHeard.size(), 6u);
  EXPECT_EQ(gHeard[0].code, kScrollLineInc);
  EXPECT_EQ(gHeard[1].code, kScrollEnd);
  EXPECT_EQ(gHeard[2].code, kScrollLineDec);
  EXPECT_EQ(gHeard[4].code, kScrollPageDec);
  // Dragging the thumb to the right end gives the maximum, to the left end the minimum.
  ScrollBarView v = View(bar);
  const int centre = (v.thumbLow + v.thumbHigh) / 2;
  Press(bar, centre, 8);
  Move(bar, centre + 400, 8);
  EXPECT_EQ(Value(bar), 100);
  Move(bar, -400, 8);
  EXPECT_EQ(Value(bar), 0);
  gHeard.clear();
  Release(bar, -400, 8);
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].code, kScrollEnd);
  // At the minimum a decrement stays at the minimum.
  Press(bar, 5, 8);
  EXPECT_EQ(Value(bar), 0);
  Release(bar, 5, 8);
}

TEST_F(ScrollBar, VerticalBarHasItsMinimumAtTheTop) {
  const int bar = ScrollBar_Create(panel, 10, 10, 1, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrHeight, 300);
  ScrollBarView v = View(bar);
  // Along-bar positions count upwards from the bottom: the thumb of value 0 is near the top.
  EXPECT_GT(v.thumbLow, 150);
  const int centreY = 300 - (v.thumbLow + v.thumbHigh) / 2;   // pixel row from the top
  Press(bar, 8, centreY);
  Move(bar, 8, 299);    // drag to the bottom
  EXPECT_EQ(Value(bar), 100);
  Release(bar, 8, 299);
  v = View(bar);
  EXPECT_LT(v.thumbHigh, 150);
  Press(bar, 8, 3);     // top button decrements
  EXPECT_EQ(Value(bar), 99);
  Release(bar, 8, 3);
  Press(bar, 8, 297);   // bottom button increments
  EXPECT_EQ(Value(bar), 100);
  Release(bar, 8, 297);
}

TEST_F(ScrollBar, OwnerVetoesAndEndsOperations) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 10);
  gVetoCode = kScrollLineInc;
  Press(bar, 115, 8);
  EXPECT_EQ(Value(bar), 10);   // refused
  // On release the owner may set any value, stored without clamping.
  gVetoCode = 0;
  gEndValue = 500;
  Release(bar, 115, 8);
  EXPECT_EQ(Value(bar), 500);
}

// An owner may adjust a step's value; an adjustment past either end stays at that end.
static int AdjustingOwner(int, int, int event, void *, int value, int *valuePtr) {
  if (event == kScrollLineDec) *valuePtr = value - 20;
  if (event == kScrollLineInc) *valuePtr = value + 20;
  return 0;
}

TEST_F(ScrollBar, OwnerAdjustmentsPastTheEndsStopAtTheEnds) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, AdjustingOwner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 5);
  Press(bar, 5, 8);     // decrement button: 4, adjusted to -16
  EXPECT_EQ(Value(bar), 0);
  Release(bar, 5, 8);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 95);
  Press(bar, 115, 8);   // increment button: 96, adjusted to 116
  EXPECT_EQ(Value(bar), 100);
  Release(bar, 115, 8);
}

TEST_F(ScrollBar, KeysStepAndJump) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 50);
  struct Case {
    int key, value, code, result;
  };
  const Case cases[] = {
      {VAL_DOWN_ARROW_VKEY, 51, kScrollLineInc, 1}, {VAL_UP_ARROW_VKEY, 50, kScrollLineDec, 1},
      {VAL_PAGE_DOWN_VKEY, 60, kScrollPageInc, 1},  {VAL_PAGE_UP_VKEY, 50, kScrollPageDec, 1},
      {VAL_END_VKEY, 100, kScrollThumb, 1},         {VAL_HOME_VKEY, 0, kScrollThumb, 1},
  };
  for (const Case &c : cases) {
    gHeard.clear();
    EXPECT_EQ(SendCtrlEvent(panel, bar, EVENT_KEYPRESS, c.key, 0), c.result);
    EXPECT_EQ(Value(bar), c.value) << std::hex << c.key;
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].code, c.code);
    EXPECT_EQ(gHeard[1].code, kScrollEnd);
  }
  gHeard.clear();
  EXPECT_EQ(SendCtrlEvent(panel, bar, EVENT_KEYPRESS, VAL_TAB_VKEY, 0), 0);   // passes through
  EXPECT_EQ(SendCtrlEvent(panel, bar, EVENT_KEYPRESS, 'a', 0), 1);            // swallowed
  EXPECT_EQ(SendCtrlEvent(panel, bar, EVENT_KEYPRESS, VAL_RIGHT_ARROW_VKEY, 0), 1);
  EXPECT_TRUE(gHeard.empty());
  EXPECT_EQ(Value(bar), 0);
}

TEST_F(ScrollBar, HeldButtonRepeatsAfterHalfASecondWhileTheMouseStaysOnIt) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrMaximum, 1000000);
  Press(bar, 115, 8);
  EXPECT_EQ(Value(bar), 1);   // one step at the press
  Pump(350);
  EXPECT_EQ(Value(bar), 1);   // nothing for 500 ms
  Pump(400);
  const int repeated = Value(bar);
  EXPECT_GT(repeated, 1);
  Move(bar, 60, 8);           // off the button: the steps pause
  const int paused = Value(bar);
  Pump(100);
  EXPECT_EQ(Value(bar), paused);
  Move(bar, 115, 8);
  Pump(100);
  EXPECT_GT(Value(bar), paused);
  Release(bar, 115, 8);
  const int released = Value(bar);
  Pump(100);
  EXPECT_EQ(Value(bar), released);
}

TEST_F(ScrollBar, HeldButtonStepsAtAPaceAnOperatorCanFollow) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  ScrollBar_SetAttribute(panel, bar, kScrollAttrMaximum, 1000000);
  Press(bar, 115, 8);
  Pump(520);                  // just past the pause
  const int start = Value(bar);
  Pump(1000);                 // about 20 steps of 50 ms, however fast the loop turns
  const int steps = Value(bar) - start;
  Release(bar, 115, 8);
  EXPECT_GE(steps, 8);
  EXPECT_LE(steps, 22);
}

TEST_F(ScrollBar, AutoRepeatEndsWithADiscardedBar) {
  const int bar = ScrollBar_Create(panel, 10, 10, 0, Owner, nullptr);
  Press(bar, 115, 8);
  ASSERT_EQ(Value(bar), 1);
  DiscardCtrl(panel, bar);
  gHeard.clear();
  Pump(700);
  EXPECT_TRUE(gHeard.empty());   // no owner call from a bar that is gone
  EXPECT_EQ(ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 1), kScrollNotABar);
}

// Real mouse events on the widget, with the bar far from the panel's corner: the press must be
// read where it is on the bar, not where it is on the panel. At (5, 8) on the bar is the decrement
// button; the same numbers taken as panel pixels would land on the track right of the thumb.
TEST_F(ScrollBar, RealMouseEventsAreReadOnTheBar) {
  struct Case {
    bool vertical;
    int x, y;          // pixels from the bar's top-left
    int expected;      // value after the press, from 50 with a page of 10
    int code;
  };
  const Case cases[] = {
      {false, 5, 8, 49, kScrollLineDec},     // left button
      {false, 295, 8, 51, kScrollLineInc},   // right button
      {false, 30, 8, 40, kScrollPageDec},    // track left of the thumb (centred near 150)
      {false, 270, 8, 60, kScrollPageInc},   // track right of it
      {true, 8, 5, 49, kScrollLineDec},      // top button of a vertical bar
      {true, 8, 295, 51, kScrollLineInc},    // bottom button
      {true, 8, 30, 40, kScrollPageDec},     // track above the thumb
      {true, 8, 270, 60, kScrollPageInc},    // track below it
  };
  for (const Case &c : cases) {
    const int bar = ScrollBar_Create(panel, 60, 170, c.vertical ? 1 : 0, Owner, nullptr);
    ASSERT_GT(bar, 0);
    ScrollBar_SetAttribute(panel, bar, c.vertical ? kScrollAttrHeight : kScrollAttrWidth, 300);
    ScrollBar_SetAttribute(panel, bar, kScrollAttrValue, 50);
    QWidget *w = CtrlWidget(panel, bar);
    ASSERT_NE(w, nullptr);
    gHeard.clear();
    const QPointF at(c.x, c.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(Value(bar), c.expected) << c.vertical << " " << c.x << "," << c.y;
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
    EXPECT_EQ(View(bar).region, kRegionNone);
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].code, c.code);
    EXPECT_EQ(gHeard[1].code, kScrollEnd);
    DiscardCtrl(panel, bar);
  }
}
