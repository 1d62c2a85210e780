// uikit core: panels, controls, values, callbacks, deferred calls, timers, geometry, mouse, keys.
#include "uikit/uikit.h"
#include "../common/operator_only.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <thread>
#include <QMouseEvent>
#include <vector>

namespace {

// Panel ids inside the resource, not handles; LoadPanelEx turns them into panel handles.
enum { P_MAIN = 1, P_CHILD = 2 };
// Control ids of the main panel's definition. The recorders and the filters below pick events by
// these ids.
enum {
    C_NUM = 2, C_STR = 3, C_BTN = 4, C_TOGGLE = 5, C_RING = 6, C_TIMER = 7, C_TREE = 8, C_TEXTBOX = 9,
    C_PICTURE = 10, C_SLIDE = 11, C_INT = 12, C_LED = 13, C_MSG = 14,
};

// One recorded callback call; control is 0 for panel events, and d1 and d2 are passed on
// unchanged.
struct Event {
    int panel, control, event, d1, d2;
};
// Log shared by every test; SetUp clears it after loading the panel, and tests clear it again
// before the step they check.
std::vector<Event> g_events;
std::vector<std::string> g_order;
// What Record returns for a key press; a nonzero value swallows the key, as the key test shows.
int g_swallowKeys = 0;
std::vector<double> g_tickTimes;   // Timer() seen by each timer tick
int g_stopAfterTicks = 0;          // > 0: the tick that makes this many disables its timer

// Registered under the name "Record", which the control definitions name. It logs each event,
// notes the clock at each timer tick and may turn its timer off.
int Record(int panel, int control, int event, void *, int d1, int d2)
{
    g_events.push_back({panel, control, event, d1, d2});
    if (event == EVENT_TIMER_TICK) {
        g_tickTimes.push_back(Timer());
        if (g_stopAfterTicks > 0 && static_cast<int>(g_tickTimes.size()) == g_stopAfterTicks)
            SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
    }
    // Only key presses get a nonzero return; every other event returns 0.
    return event == EVENT_KEYPRESS ? g_swallowKeys : 0;
}

// Panel callback named "RecordPanel" in the panel definition; it logs with control 0.
int RecordPanel(int panel, int event, void *, int d1, int d2)
{
    g_events.push_back({panel, 0, event, d1, d2});
    return 0;
}

// Events of a control, without focus arrivals (which depend on the window system).
std::vector<int> EventsOf(int control)
{
    std::vector<int> out;
    for (auto &e : g_events)
        if (e.control == control && e.event != EVENT_GOT_FOCUS)
            out.push_back(e.event);
    return out;
}

// Events of a control other than key presses (every typed key reaches the callback first).
std::vector<int> NonKeyEventsOf(int control)
{
    std::vector<int> out;
    for (int e : EventsOf(control))
        if (e != EVENT_KEYPRESS)
            out.push_back(e);
    return out;
}

// Returns a pointer into g_events, valid only until the vector next grows or is cleared.
const Event *FirstEventOf(int control)
{
    for (auto &e : g_events)
        if (e.control == control && e.event != EVENT_GOT_FOCUS)
            return &e;
    return nullptr;
}

// Pixels of a 2 by 2 image in row order: the bitmap test reads kIcon[1] at (1,0) and kIcon[2] at
// (0,1).
const std::uint32_t kIcon[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// A function-local static is built once and lives for the whole process, so the address given to
// RegisterResource stays valid. The main panel is 400 by 300 pixels, its timer starts off with a
// 0.01 s interval, and the child panel is 80 by 30 with no callback.
const Resource &TestResource()
{
    static const Resource res{
        "core_test.uir",
        {
            PanelDef{P_MAIN, "MP", "Главное окно", 100, 120, 400, 300, "RecordPanel",
                     {
                         CtrlDef{.id = C_NUM, .kind = CTRL_NUMERIC, .constName = "NUM", .label = "Число",
                                 .top = 30, .left = 10, .width = 90, .height = 20, .callback = "Record",
                                 .value = 1.0, .minValue = -10, .maxValue = 10, .increment = 0.5, .precision = 2},
                         CtrlDef{.id = C_STR, .kind = CTRL_STRING, .constName = "STR", .label = "Текст", .top = 70,
                                 .left = 10, .width = 120, .height = 20, .callback = "Record", .text = "abc"},
                         CtrlDef{.id = C_BTN, .kind = CTRL_COMMAND_BUTTON, .constName = "BTN", .label = "Пуск",
                                 .top = 100, .left = 10, .width = 80, .height = 24, .callback = "Record"},
                         CtrlDef{.id = C_TOGGLE, .kind = CTRL_TOGGLE_BUTTON, .constName = "TOGGLE", .label = "Вкл",
                                 .top = 130, .left = 10, .width = 80, .height = 20, .callback = "Record"},
                         CtrlDef{.id = C_RING, .kind = CTRL_RING, .constName = "RING", .label = "Форма",
                                 .top = 170, .left = 10, .width = 100, .height = 20, .callback = "Record",
                                 .value = 2, .items = {{"Синус", 1}, {"Меандр", 2}, {"Пила", 3}}},
                         CtrlDef{.id = C_TIMER, .kind = CTRL_TIMER, .constName = "TIMER", .label = "", .top = 0,
                                 .left = 0, .width = 0, .height = 0, .callback = "Record", .interval = 0.01,
                                 .enabled = 0},
                         CtrlDef{.id = C_TREE, .kind = CTRL_TREE, .constName = "TREE", .label = "", .top = 30,
                                 .left = 200, .width = 180, .height = 100, .callback = "Record",
                                 .columns = {"Имя", "Тип"}},
                         CtrlDef{.id = C_TEXTBOX, .kind = CTRL_TEXT_BOX, .constName = "FORMULA", .label = "",
                                 .top = 140, .left = 200, .width = 180, .height = 50, .callback = "Record"},
                         CtrlDef{.id = C_PICTURE, .kind = CTRL_PICTURE, .constName = "ICON", .label = "",
                                 .top = 200, .left = 200, .width = 16, .height = 16, .callback = nullptr,
                                 .image = "core_test_icon"},
                         CtrlDef{.id = C_SLIDE, .kind = CTRL_SLIDE, .constName = "SLIDE", .label = "", .top = 230,
                                 .left = 200, .width = 100, .height = 20, .callback = "Record", .value = 5,
                                 .minValue = 0, .maxValue = 10},
                         CtrlDef{.id = C_INT, .kind = CTRL_NUMERIC_INT, .constName = "N", .label = "N", .top = 230,
                                 .left = 10, .width = 80, .height = 20, .callback = "Record", .value = 1024,
                                 .minValue = 2, .maxValue = 5000000},
                         CtrlDef{.id = C_LED, .kind = CTRL_LED, .constName = "LED", .label = "", .top = 260,
                                 .left = 10, .width = 16, .height = 16, .callback = "Record"},
                         CtrlDef{.id = C_MSG, .kind = CTRL_TEXT_MSG, .constName = "MSG", .label = "",
                                 .top = 260, .left = 40, .width = 100, .height = 16, .callback = nullptr,
                                 .text = "Сообщение"},
                     }},
            PanelDef{P_CHILD, "PZ2", "Метка", 40, 50, 80, 30, nullptr, {}},
        },
        {}};
    return res;
}

class Core : public ::testing::Test {
protected:
    // Registers the image and the callback names, then the resource, then loads the main panel.
    // The logs are cleared after the load, so events raised while loading do not count.
    void SetUp() override
    {
        RegisterImage("core_test_icon", 2, 2, kIcon);
        RegisterCtrlCallback("Record", Record);
        RegisterPanelCallback("RecordPanel", RecordPanel);
        RegisterResource(&TestResource());
        panel = LoadPanelEx(0, "core_test.uir", P_MAIN);
        ASSERT_GT(panel, 0);
        g_events.clear();
        g_order.clear();
        g_swallowKeys = 0;
    }
    void TearDown() override
    {
        // The real clock comes back first, so a test that fails with the test clock on does not
        // leave it for the next one. Processing events after the discard lets pending work run
        // before the next SetUp.
        UseTestClock(false);
        DiscardPanel(panel);
        ProcessSystemEvents();
    }
    // Handle of the main panel, reloaded for each test.
    int panel = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Host and front panel share one registry in a process: a name one part bound cannot be taken
// over by another part's function. The refusal is said on stderr and the first binding stays.
namespace {
// Counts calls into the intruding functions; the test expects none.
int g_intruderCalls = 0;
int IntruderCtrl(int, int, int, void *, int, int) { return ++g_intruderCalls, 0; }
int IntruderPanel(int, int, void *, int, int) { return ++g_intruderCalls, 0; }
void OwnMenu(int, int, void *, int) {}
void IntruderMenu(int, int, void *, int) { ++g_intruderCalls; }
}  // namespace

TEST_F(Core, ACallbackNameTakenByAnotherFunctionIsRefusedLoudly)
{
    DisplayPanel(panel);   // operated as an operator does, on a shown panel
    ProcessSystemEvents();
    g_events.clear();
    // The same binding again (a part registering twice) is accepted.
    EXPECT_EQ(RegisterCtrlCallback("Record", Record), 0);
    EXPECT_EQ(RegisterPanelCallback("RecordPanel", RecordPanel), 0);
    EXPECT_EQ(RegisterMenuCallback("CoreTestMenu", OwnMenu), 0);
    EXPECT_EQ(RegisterMenuCallback("CoreTestMenu", OwnMenu), 0);

    // name is the quoted text the stderr message must contain.
    struct Case {
        const char *name;
        std::function<int()> registerAgain;
    } cases[] = {
        {"control callback \"Record\"", [] { return RegisterCtrlCallback("Record", IntruderCtrl); }},
        {"panel callback \"RecordPanel\"", [] { return RegisterPanelCallback("RecordPanel", IntruderPanel); }},
        {"menu callback \"CoreTestMenu\"", [] { return RegisterMenuCallback("CoreTestMenu", IntruderMenu); }},
    };
    for (const Case &c : cases) {
        // Captures stderr through gtest's internal helper, so the refusal message can be checked.
        testing::internal::CaptureStderr();
        // Each attempt to bind a taken name to a different function returns UIE_NAME_TAKEN.
        EXPECT_EQ(c.registerAgain(), UIE_NAME_TAKEN) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_NE(err.find("refused"), std::string::npos) << err;
    }

    // A panel loaded afterwards still calls the first functions.
    const int again = LoadPanelEx(0, "core_test.uir", P_MAIN);
    ASSERT_GT(again, 0);
    DisplayPanel(again);
    g_events.clear();
    g_intruderCalls = 0;
    // Operating a control of the new panel must reach Record, not the intruder.
    ASSERT_EQ(OperateCtrl(again, C_NUM, 4.5), 0);
    ProcessSystemEvents();
    EXPECT_FALSE(EventsOf(C_NUM).empty());
    EXPECT_EQ(g_intruderCalls, 0);
    // Discarded here, because the fixture only knows the main panel.
    DiscardPanel(again);
}

TEST_F(Core, SetCtrlValNeverCallsTheCallback)
{
    ASSERT_EQ(SetCtrlVal(panel, C_NUM, 3.25), 0);
    ASSERT_EQ(SetCtrlVal(panel, C_INT, 77), 0);
    ASSERT_EQ(SetCtrlVal(panel, C_STR, "новый"), 0);
    ASSERT_EQ(SetCtrlVal(panel, C_TOGGLE, 1), 0);
    // Set by value to 3.0 here, then moved to index 0 below; GetCtrlVal then reads item 0's value,
    // 1.0.
    ASSERT_EQ(SetCtrlVal(panel, C_RING, 3.0), 0);
    ASSERT_EQ(SetCtrlVal(panel, C_SLIDE, 7.0), 0);
    ASSERT_EQ(SetCtrlVal(panel, C_LED, 1), 0);
    ASSERT_EQ(SetCtrlVal(panel, C_TEXTBOX, "a\nb"), 0);
    ASSERT_EQ(InsertTreeItem(panel, C_TREE, VAL_SIBLING, 0, VAL_LAST, "K1", "1", nullptr, -1), 0);
    ASSERT_EQ(SetTreeItemAttribute(panel, C_TREE, 0, ATTR_MARK_STATE, 1), 0);
    ASSERT_EQ(SetCtrlIndex(panel, C_RING, 0), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, C_NUM, ATTR_MAX_VALUE, 2.0), 0);   // clamps the value
    ProcessSystemEvents();
    // gtest evaluates the streamed message only when the check fails, so g_events[0] is read only
    // when the log is not empty.
    EXPECT_TRUE(g_events.empty()) << "first event " << g_events[0].event << " on " << g_events[0].control;

    double d = 0;
    GetCtrlVal(panel, C_NUM, &d);
    // Lowering the maximum to 2 clamped the value 3.25 down to 2.
    EXPECT_EQ(d, 2.0);
    int i = 0;
    GetCtrlVal(panel, C_INT, &i);
    EXPECT_EQ(i, 77);
    GetCtrlVal(panel, C_RING, &d);
    EXPECT_EQ(d, 1.0);
    GetCtrlVal(panel, C_SLIDE, &d);
    EXPECT_EQ(d, 7.0);
    std::string s;
    GetCtrlVal(panel, C_STR, &s);
    EXPECT_EQ(s, "новый");
    int lines = 0;
    GetNumTextBoxLines(panel, C_TEXTBOX, &lines);
    // The text "a\nb" counts as two lines.
    EXPECT_EQ(lines, 2);
}

// What an operator cannot reach is refused, and its callback never runs: a hidden or dimmed
// control, a control of a hidden panel or of a shown child of a hidden panel. Time's own events
// (timer ticks) still reach their controls.
TEST_F(Core, OperatorOnlyRefusesWhatAnOperatorCannotReach)
{
    DisplayPanel(panel);   // operated as an operator does, on a shown panel
    ProcessSystemEvents();
    g_events.clear();
    // The child is loaded inside the main panel.
    const int child = LoadPanelEx(panel, "core_test.uir", P_CHILD);
    ASSERT_GT(child, 0);
    // The copy sits in the child, labelled "Копия", at top 5, left 6.
    const int copy = DuplicateCtrl(panel, C_NUM, child, "Копия", 5, 6);
    ASSERT_GT(copy, 0);
    // hide makes the control unreachable and show undoes it; panelOf picks which panel's handle is
    // operated.
    struct Case {
        const char *name;
        std::function<void()> hide, show;
        int panelOf;   // 0: the main panel, 1: the child
        int control;
        const char *why;
    } cases[] = {
        {"hidden control", [&] { SetCtrlAttribute(panel, C_NUM, ATTR_VISIBLE, 0); },
         [&] { SetCtrlAttribute(panel, C_NUM, ATTR_VISIBLE, 1); }, 0, C_NUM, "is hidden"},
        {"dimmed control", [&] { SetCtrlAttribute(panel, C_BTN, ATTR_DIMMED, 1); },
         [&] { SetCtrlAttribute(panel, C_BTN, ATTR_DIMMED, 0); }, 0, C_BTN, "is dimmed"},
        {"hidden panel", [&] { HidePanel(panel); }, [&] { DisplayPanel(panel); }, 0, C_RING, "is not shown"},
        {"child of a hidden panel", [&] { DisplayPanel(child); HidePanel(panel); },
         [&] { DisplayPanel(panel); }, 1, copy, "is not shown"},
    };
    for (const Case &c : cases) {
        // Events are processed after hiding, and the log is cleared, so only the refused calls
        // below could add entries.
        c.hide();
        ProcessSystemEvents();
        g_events.clear();
        const int on = c.panelOf == 0 ? panel : child;
        std::vector<std::string> refused;
        {
            // Collects refusal messages while it exists. They are copied out before the block ends
            // and the collector is destroyed.
            suite_test::ExpectRefusals refusals;
            EXPECT_EQ(OperateCtrl(on, c.control, 1.0), UIE_NOT_OPERABLE) << c.name;
            EXPECT_EQ(SendCtrlEvent(on, c.control, EVENT_LEFT_CLICK, 0, 0), UIE_NOT_OPERABLE) << c.name;
            refused = refusals.refused;
        }
        EXPECT_TRUE(g_events.empty()) << c.name << ": a callback ran";
        // One refusal each for OperateCtrl and SendCtrlEvent, the first naming the reason.
        ASSERT_EQ(refused.size(), 2u) << c.name;
        EXPECT_NE(refused[0].find(c.why), std::string::npos) << c.name << ": " << refused[0];
        // A timer tick is time's own event, so it is not refused even on a control the operator
        // cannot reach.
        EXPECT_NE(SendCtrlEvent(on, c.control, EVENT_TIMER_TICK, 0, 0), UIE_NOT_OPERABLE) << c.name;
        c.show();
        ProcessSystemEvents();
        // Refusal follows the current state: once shown again, the control can be operated.
        EXPECT_EQ(OperateCtrl(on, c.control, 1.0), 0) << c.name << " once reachable again";
    }
    HidePanel(panel);
    {
        suite_test::ExpectRefusals refusals;
        // A panel event on a hidden panel is refused the same way, with one refusal.
        EXPECT_EQ(SendPanelEvent(panel, EVENT_CLOSE, 0, 0), UIE_NOT_OPERABLE);
        EXPECT_EQ(refusals.refused.size(), 1u);
    }
    DisplayPanel(panel);
    DiscardPanel(child);
}

TEST_F(Core, OperateCtrlFiresValueChangedThenCommit)
{
    DisplayPanel(panel);   // operated as an operator does, on a shown panel
    ProcessSystemEvents();
    g_events.clear();
    struct Case {
        int control;
        double value;
    };
    // For each kind of value, OperateCtrl sets the value, then fires VAL_CHANGED and then COMMIT,
    // in that order.
    for (Case c : {Case{C_NUM, 4.5}, Case{C_TOGGLE, 1}, Case{C_RING, 3}, Case{C_SLIDE, 2}}) {
        g_events.clear();
        ASSERT_EQ(OperateCtrl(panel, c.control, c.value), 0);
        EXPECT_EQ(EventsOf(c.control), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT})) << c.control;
        double v = -1;
        GetCtrlVal(panel, c.control, &v);
        EXPECT_EQ(v, c.value) << c.control;
        // Exactly these two events, both carrying the panel handle.
        ASSERT_EQ(g_events.size(), 2u);
        EXPECT_EQ(g_events[0].panel, panel);
    }
    g_events.clear();
    ASSERT_EQ(OperateCtrl(panel, C_STR, "xyz"), 0);
    EXPECT_EQ(EventsOf(C_STR), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
    // An unknown control id gives UIE_BAD_CONTROL, and an unknown panel handle gives
    // UIE_BAD_PANEL.
    EXPECT_EQ(OperateCtrl(panel, 999, 1.0), UIE_BAD_CONTROL);
    EXPECT_EQ(OperateCtrl(9999, C_NUM, 1.0), UIE_BAD_PANEL);
}

TEST_F(Core, TypedNumericCommitsOnEnterAndOnFocusLossOnlyAfterAnEdit)
{
    DisplayPanel(panel);
    // The numeric control is a QAbstractSpinBox; typing goes to the QLineEdit inside it.
    auto *box = qobject_cast<QAbstractSpinBox *>(CtrlWidget(panel, C_NUM));
    ASSERT_NE(box, nullptr);
    auto *edit = box->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "-3.75");
    // One key press event for each of the five characters of "-3.75".
    EXPECT_EQ(EventsOf(C_NUM).size(), 5u);   // typing: key presses only, nothing committed
    EXPECT_TRUE(NonKeyEventsOf(C_NUM).empty());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(NonKeyEventsOf(C_NUM), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
    // The five typed keys, the Return key press, VAL_CHANGED and COMMIT make eight events.
    EXPECT_EQ(EventsOf(C_NUM).size(), 8u);
    double v = 0;
    GetCtrlVal(panel, C_NUM, &v);
    EXPECT_EQ(v, -3.75);

    // Out of range input is coerced into the range; garbage leaves the value as it was.
    g_events.clear();
    edit->selectAll();
    QTest::keyClicks(edit, "25");
    QTest::keyClick(edit, Qt::Key_Return);
    GetCtrlVal(panel, C_NUM, &v);
    // 25 is above the maximum of 10, so it becomes 10 and is shown with precision 2 as "10.00".
    EXPECT_EQ(v, 10.0);
    EXPECT_EQ(edit->text(), "10.00");
    g_events.clear();
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Return);
    GetCtrlVal(panel, C_NUM, &v);
    EXPECT_EQ(v, 10.0);
    EXPECT_EQ(edit->text(), "10.00");
    EXPECT_TRUE(NonKeyEventsOf(C_NUM).empty());

    // Focus loss after an edit commits; focus loss without one does not.
    g_events.clear();
    edit->selectAll();
    QTest::keyClicks(edit, "2");
    // The focus loss is sent straight to the box, so the check does not depend on the window
    // system moving focus.
    CtrlWidget(panel, C_STR)->setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(NonKeyEventsOf(C_NUM), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT, EVENT_LOST_FOCUS}));
    GetCtrlVal(panel, C_NUM, &v);
    EXPECT_EQ(v, 2.0);
    g_events.clear();
    // A second focus loss with no edit since gives only LOST_FOCUS, with no commit.
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(NonKeyEventsOf(C_NUM), (std::vector<int>{EVENT_LOST_FOCUS}));
}

TEST_F(Core, NumericPrecisionIsDisplayOnly)
{
    auto *box = qobject_cast<QAbstractSpinBox *>(CtrlWidget(panel, C_NUM));
    ASSERT_NE(box, nullptr);
    struct Case {
        int precision;
        double value;
        const char *shown;
    };
    // 2.7 at precision 0 shows "3", so the shown text is rounded; 8e-10 shows "0.000", yet
    // GetCtrlVal returns the exact value each time.
    const Case cases[] = {{2, 1.23456789, "1.23"}, {0, 2.7, "3"}, {6, -0.1234567891, "-0.123457"}, {3, 8e-10, "0.000"}};
    for (const Case &c : cases) {
        ASSERT_EQ(SetCtrlAttribute(panel, C_NUM, ATTR_PRECISION, c.precision), 0);
        ASSERT_EQ(SetCtrlVal(panel, C_NUM, c.value), 0);
        EXPECT_EQ(box->text().toStdString(), c.shown);
        double back = 0;
        GetCtrlVal(panel, C_NUM, &back);
        EXPECT_EQ(back, c.value);
    }
    // An Enter on the unchanged text commits, but keeps the full value rather than the shown one.
    DisplayPanel(panel);
    SetCtrlAttribute(panel, C_NUM, ATTR_PRECISION, 2);
    SetCtrlVal(panel, C_NUM, 1.23456789);
    g_events.clear();
    QTest::keyClick(box->findChild<QLineEdit *>(), Qt::Key_Return);
    double back = 0;
    GetCtrlVal(panel, C_NUM, &back);
    EXPECT_EQ(back, 1.23456789);
    // Enter on unchanged text gives COMMIT alone, without VAL_CHANGED.
    EXPECT_EQ(NonKeyEventsOf(C_NUM), (std::vector<int>{EVENT_COMMIT}));
    // A precision of 16 is refused.
    EXPECT_EQ(SetCtrlAttribute(panel, C_NUM, ATTR_PRECISION, 16), UIE_BAD_VALUE);
}

// ---------------------------------------------------------------------------------------------
void DeferredMark(void *data) { g_order.push_back(static_cast<const char *>(data)); }

// Posts another deferred call from inside a deferred call; that one must wait for the next pass of
// event processing.
void DeferredReposting(void *)
{
    g_order.push_back("first");
    PostDeferredCall(DeferredMark, const_cast<char *>("second"));
}

// On COMMIT it posts a deferred call and then logs; the log order shows whether the deferred call
// ran inside the callback.
int PostingCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    PostDeferredCall(DeferredMark, const_cast<char *>("deferred"));
    g_order.push_back("callback end");
    return 0;
}

TEST_F(Core, DeferredCallRunsAfterTheCallbackNotInsideIt)
{
    DisplayPanel(panel);   // operated as an operator does, on a shown panel
    ProcessSystemEvents();
    g_events.clear();
    // Replaces Record on the button for this test.
    InstallCtrlCallback(panel, C_BTN, PostingCallback, nullptr);
    // OperateCtrl runs the callback at once, but the deferred call waits for event processing.
    OperateCtrl(panel, C_BTN, 0.0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"callback end"}));
    ProcessSystemEvents();
    EXPECT_EQ(g_order, (std::vector<std::string>{"callback end", "deferred"}));

    // A real button click from the event loop.
    g_order.clear();
    DisplayPanel(panel);
    // The same order holds for a click delivered by QTest through Qt's event handling.
    QTest::mouseClick(CtrlWidget(panel, C_BTN), Qt::LeftButton);
    EXPECT_EQ(g_order, (std::vector<std::string>{"callback end"}));
    ProcessSystemEvents();
    EXPECT_EQ(g_order, (std::vector<std::string>{"callback end", "deferred"}));
}

TEST_F(Core, DeferredCallPostedByADeferredCallWaitsForTheNextPassAndRunsFromTheQtLoop)
{
    PostDeferredCall(DeferredReposting, nullptr);
    ProcessSystemEvents();
    // One pass runs only "first"; "second" was posted during that pass.
    EXPECT_EQ(g_order.front(), "first");
    ProcessSystemEvents();
    EXPECT_EQ(g_order, (std::vector<std::string>{"first", "second"}));

    g_order.clear();
    // No ProcessSystemEvents here: a plain QEventLoop running for 50 ms is enough to run the
    // deferred call.
    PostDeferredCall(DeferredMark, const_cast<char *>("from loop"));
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(g_order, (std::vector<std::string>{"from loop"}));
    // A null function is refused with UIE_BAD_VALUE.
    EXPECT_EQ(PostDeferredCall(nullptr, nullptr), UIE_BAD_VALUE);
}

// ---------------------------------------------------------------------------------------------
TEST_F(Core, TestClockDrivesTimersAndTimerReadings)
{
    // Resets the tick globals, which outlive each test.
    g_tickTimes.clear();
    g_stopAfterTicks = 0;
    // The test clock stops Timer() from following real time; TearDown switches it back off.
    UseTestClock(true);
    const double t0 = Timer();
    ASSERT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_ENABLED, 1), 0);   // 0.01 s interval

    // Real time passing and events being processed tick nothing; Timer() stands still.
    QEventLoop loop;
    QTimer::singleShot(60, &loop, &QEventLoop::quit);
    loop.exec();
    ProcessSystemEvents();
    EXPECT_TRUE(EventsOf(C_TIMER).empty());
    EXPECT_EQ(Timer(), t0);

    // Delay moves the clock at once, without ticks (it processes no events).
    Delay(0.005);
    EXPECT_DOUBLE_EQ(Timer(), t0 + 0.005);
    EXPECT_TRUE(EventsOf(C_TIMER).empty());

    // Each tick sees the clock at its own due time.
    AdvanceTestClock(0.0301);
    ASSERT_EQ(g_tickTimes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(g_tickTimes[i], t0 + 0.01 * static_cast<double>(i + 1), 1e-12) << i;
    EXPECT_NEAR(Timer(), t0 + 0.0351, 1e-12);

    // A tick that disables its timer is the last one.
    g_stopAfterTicks = 5;
    AdvanceTestClock(1.0);
    EXPECT_EQ(g_tickTimes.size(), 5u);
    EXPECT_NEAR(Timer(), t0 + 1.0351, 1e-12);

    UseTestClock(false);
    g_stopAfterTicks = 0;
    // Back on the real clock, Timer() is positive again.
    EXPECT_GT(Timer(), 0.0);
}

TEST_F(Core, TimerTicksOnlyWhileEnabledAndOnlyFromEventProcessing)
{
    // Processes events for the given number of milliseconds of real time, sleeping 2 ms between
    // passes.
    auto pump = [](int ms) {
        double end = Timer() + ms / 1000.0;
        while (Timer() < end) {
            ProcessSystemEvents();
            Sleep(2);
        }
    };
    pump(60);
    // The timer starts off in the resource, so events alone produce no tick.
    EXPECT_TRUE(EventsOf(C_TIMER).empty());

    ASSERT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_ENABLED, 1), 0);
    Delay(0.06);   // no event processing: no tick
    EXPECT_TRUE(EventsOf(C_TIMER).empty());
    // Event processing makes it tick: two ticks come while events are processed (a loaded
    // machine may take longer than two intervals for them, so the wait ends on the ticks).
    for (double end = Timer() + 5.0; EventsOf(C_TIMER).size() < 2 && Timer() < end;) {
        ProcessSystemEvents();
        Sleep(2);
    }
    std::size_t ticks = EventsOf(C_TIMER).size();
    EXPECT_GE(ticks, 2u);
    for (int e : EventsOf(C_TIMER))
        EXPECT_EQ(e, EVENT_TIMER_TICK);

    // After the timer is turned off, the tick count stays where it was however long events are
    // processed.
    ASSERT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_ENABLED, 0), 0);
    ticks = EventsOf(C_TIMER).size();
    pump(60);
    EXPECT_EQ(EventsOf(C_TIMER).size(), ticks);
    int enabled = 1;
    GetCtrlAttribute(panel, C_TIMER, ATTR_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    // A zero interval is refused with UIE_BAD_VALUE.
    EXPECT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_INTERVAL, 0.0), UIE_BAD_VALUE);
}

// ---------------------------------------------------------------------------------------------
TEST_F(Core, DuplicateCtrlKeepsKindValueRangePrecisionImageAndCallback)
{
    DisplayPanel(panel);   // operated as an operator does, on a shown panel
    ProcessSystemEvents();
    g_events.clear();
    // Precision, value and callback data are set on the original first, so the copy must carry all
    // three.
    SetCtrlAttribute(panel, C_NUM, ATTR_PRECISION, 4);
    SetCtrlVal(panel, C_NUM, 3.14159265);
    int data = 42;
    SetCtrlAttribute(panel, C_NUM, ATTR_CALLBACK_DATA, static_cast<void *>(&data));
    int child = LoadPanelEx(panel, "core_test.uir", P_CHILD);
    ASSERT_GT(child, 0);
    DisplayPanel(child);
    int copy = DuplicateCtrl(panel, C_NUM, child, "Копия", 5, 6);
    ASSERT_GT(copy, 0);
    double v = 0, mn = 0, mx = 0, inc = 0;
    int prec = 0, top = 0, left = 0;
    GetCtrlVal(child, copy, &v);
    GetCtrlAttribute(child, copy, ATTR_MIN_VALUE, &mn);
    GetCtrlAttribute(child, copy, ATTR_MAX_VALUE, &mx);
    GetCtrlAttribute(child, copy, ATTR_INCR_VALUE, &inc);
    GetCtrlAttribute(child, copy, ATTR_PRECISION, &prec);
    GetCtrlAttribute(child, copy, ATTR_TOP, &top);
    GetCtrlAttribute(child, copy, ATTR_LEFT, &left);
    EXPECT_EQ(v, 3.14159265);
    EXPECT_EQ(mn, -10.0);
    EXPECT_EQ(mx, 10.0);
    EXPECT_EQ(inc, 0.5);
    EXPECT_EQ(prec, 4);
    EXPECT_EQ(top, 5);
    EXPECT_EQ(left, 6);
    char label[32];
    GetCtrlAttribute(child, copy, ATTR_LABEL_TEXT, label, sizeof label);
    EXPECT_STREQ(label, "Копия");
    void *back = nullptr;
    GetCtrlAttribute(child, copy, ATTR_CALLBACK_DATA, &back);
    EXPECT_EQ(back, &data);
    // Precision 4 shows 3.14159265 as "3.1416" in the copy.
    EXPECT_EQ(qobject_cast<QAbstractSpinBox *>(CtrlWidget(child, copy))->text(), "3.1416");

    g_events.clear();
    // The copy kept Record as its callback: the second event is COMMIT, with the child's handle
    // and the copy's id.
    OperateCtrl(child, copy, 1.0);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].panel, child);
    EXPECT_EQ(g_events[1].control, copy);
    EXPECT_EQ(g_events[1].event, EVENT_COMMIT);
    GetCtrlVal(panel, C_NUM, &v);
    EXPECT_EQ(v, 3.14159265);   // the template is untouched

    // Pictures keep their image; rings their items.
    int pic = DuplicateCtrl(panel, C_PICTURE, child, nullptr, 0, 0);
    auto *l = qobject_cast<QLabel *>(CtrlWidget(child, pic));
    ASSERT_NE(l, nullptr);
    // The copied picture shows the same 2 by 2 image.
    QImage img = l->pixmap().toImage();
    ASSERT_EQ(img.size(), QSize(2, 2));
    EXPECT_EQ(img.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(1, 1), 0xFFFFFFFFu);
    int ring = DuplicateCtrl(panel, C_RING, child, nullptr, 0, 0);
    int n = 0;
    GetNumListItems(child, ring, &n);
    EXPECT_EQ(n, 3);
    GetCtrlVal(child, ring, &v);
    // The copied ring keeps its selection, the item with value 2.
    EXPECT_EQ(v, 2.0);
    // Copies get fresh ids: a second copy does not replace the first.
    int copy2 = DuplicateCtrl(panel, C_NUM, child, nullptr, 0, 0);
    EXPECT_NE(copy2, copy);
    // The first copy still exists after the second was made.
    EXPECT_NE(CtrlWidget(child, copy), nullptr);
}

// ---------------------------------------------------------------------------------------------
TEST_F(Core, GeometryIsExactPixelsForPanelsChildrenAndControls)
{
    int t = 0, l = 0, w = 0, h = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &w);
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    // Top comes first and left second, as the two reads below show.
    ASSERT_EQ(SetPanelPos(panel, 150, 210), 0);
    GetPanelAttribute(panel, ATTR_TOP, &t);
    GetPanelAttribute(panel, ATTR_LEFT, &l);
    EXPECT_EQ(t, 150);
    EXPECT_EQ(l, 210);

    struct Case {
        int attr, value;
    };
    for (Case c : {Case{ATTR_TOP, 17}, Case{ATTR_LEFT, 23}, Case{ATTR_WIDTH, 111}, Case{ATTR_HEIGHT, 29}}) {
        ASSERT_EQ(SetCtrlAttribute(panel, C_STR, c.attr, c.value), 0);
        int back = -1;
        GetCtrlAttribute(panel, C_STR, c.attr, &back);
        EXPECT_EQ(back, c.value);
    }
    // QRect takes x, y, width and height, so left 23 and top 17 give QRect(23, 17, 111, 29).
    EXPECT_EQ(CtrlWidget(panel, C_STR)->geometry(), QRect(23, 17, 111, 29));

    int child = LoadPanelEx(panel, "core_test.uir", P_CHILD);
    ASSERT_GT(child, 0);
    // Top 60 and left 70 map to the point (70, 60) in the widget that holds the main panel's
    // controls: a child's position is relative to its parent's client area.
    SetPanelPos(child, 60, 70);
    DisplayPanel(panel);
    DisplayPanel(child);
    QWidget *cw = PanelWidget(child);
    QWidget *mainClient = CtrlWidget(panel, C_STR)->parentWidget();
    EXPECT_EQ(cw->mapTo(mainClient, QPoint(0, 0)), QPoint(70, 60));
    GetPanelAttribute(child, ATTR_HEIGHT, &h);
    EXPECT_EQ(h, 30);
    int parent = 0;
    GetPanelAttribute(child, ATTR_PANEL_PARENT, &parent);
    EXPECT_EQ(parent, panel);
    // Discarding the parent discards the child.
    DiscardPanel(panel);
    EXPECT_EQ(PanelWidget(child), nullptr);
    panel = LoadPanelEx(0, "core_test.uir", P_MAIN);
}

TEST_F(Core, ClicksAndMouseStateAreRelativeToTheControl)
{
    DisplayPanel(panel);
    ProcessSystemEvents();
    QWidget *led = CtrlWidget(panel, C_LED);
    QTest::mousePress(led, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    int x = 0, y = 0, left = 0, right = 0, mods = 0;
    ASSERT_EQ(GetRelativeMouseState(panel, C_LED, &x, &y, &left, &right, &mods), 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(left, 1);
    int gx = 0, gy = 0, pt = 0, pl = 0;
    GetGlobalMouseState(nullptr, &gx, &gy, nullptr, nullptr, nullptr);
    GetPanelAttribute(panel, ATTR_TOP, &pt);
    GetPanelAttribute(panel, ATTR_LEFT, &pl);
    // The control sits at left 10 and top 260 in the definition; the global position adds these
    // and the press point to the panel's position.
    EXPECT_EQ(gx, pl + 10 + 5);   // panel left + control left + x
    EXPECT_EQ(gy, pt + 260 + 7);
    QTest::mouseRelease(led, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    GetRelativeMouseState(panel, C_LED, &x, &y, &left, &right, &mods);
    EXPECT_EQ(left, 0);
    QTest::mousePress(led, Qt::RightButton, Qt::NoModifier, QPoint(2, 3));
    QTest::mouseRelease(led, Qt::RightButton, Qt::NoModifier, QPoint(2, 3));
    // Each press and each release raises its own event, for both buttons.
    ASSERT_EQ(EventsOf(C_LED), (std::vector<int>{EVENT_LEFT_CLICK, EVENT_LEFT_CLICK_UP, EVENT_RIGHT_CLICK,
                                                 EVENT_RIGHT_CLICK_UP}));
    const Event *first = FirstEventOf(C_LED);
    // In click events, d1 is y and d2 is x, both measured in the panel: 260 + 7 and 10 + 5.
    EXPECT_EQ(first->d1, 260 + 7);   // y in the panel
    EXPECT_EQ(first->d2, 10 + 5);    // x in the panel
}

TEST_F(Core, KeysReachTheCallbackWhichMaySwallowThem)
{
    DisplayPanel(panel);
    auto *edit = qobject_cast<QLineEdit *>(CtrlWidget(panel, C_STR));
    ASSERT_NE(edit, nullptr);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    };
    // Shift+Tab becomes VAL_TAB_VKEY with VAL_SHIFT_MODIFIER, and Ctrl+S becomes 'S' with
    // VAL_MENUKEY_MODIFIER.
    const Case cases[] = {{Qt::Key_Up, Qt::NoModifier, VAL_UP_ARROW_VKEY},
                          {Qt::Key_PageDown, Qt::NoModifier, VAL_PAGE_DOWN_VKEY},
                          {Qt::Key_Tab, Qt::ShiftModifier, VAL_TAB_VKEY | VAL_SHIFT_MODIFIER},
                          {Qt::Key_Home, Qt::NoModifier, VAL_HOME_VKEY},
                          {Qt::Key_S, Qt::ControlModifier, 'S' | VAL_MENUKEY_MODIFIER}};
    for (const Case &c : cases) {
        g_events.clear();
        QTest::keyClick(edit, c.key, c.mods);
        const Event *first = FirstEventOf(C_STR);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->event, EVENT_KEYPRESS);
        EXPECT_EQ(first->d1, c.code) << c.key;   // modifier keys alone are not reported
    }
    edit->setText("");
    g_swallowKeys = 1;
    QTest::keyClicks(edit, "zz");
    // Record returned 1 for each key, so neither character reached the text.
    EXPECT_EQ(edit->text(), "");
    g_swallowKeys = 0;
    g_events.clear();
    QTest::keyClicks(edit, "q");
    EXPECT_EQ(edit->text(), "q");
    // A key that is let through gives KEYPRESS and then VAL_CHANGED; typing alone does not commit.
    EXPECT_EQ(EventsOf(C_STR), (std::vector<int>{EVENT_KEYPRESS, EVENT_VAL_CHANGED}));
}

TEST_F(Core, CloseBoxAsksThePanelCallbackAndClosesNothing)
{
    DisplayPanel(panel);
    // Closing the window only sends EVENT_CLOSE, with control 0, to the panel callback; the panel
    // stays shown until HidePanel hides it.
    PanelWidget(panel)->close();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.back().event, EVENT_CLOSE);
    EXPECT_EQ(g_events.back().control, 0);
    EXPECT_TRUE(PanelWidget(panel)->isVisible());
    int vis = 0;
    GetPanelAttribute(panel, ATTR_VISIBLE, &vis);
    EXPECT_EQ(vis, 1);
    HidePanel(panel);
    GetPanelAttribute(panel, ATTR_VISIBLE, &vis);
    EXPECT_EQ(vis, 0);
}

TEST_F(Core, TreeMarksRowsAndCommitsOperatorMarkChanges)
{
    // Three top-level items added at the end, with no event.
    for (const char *name : {"K1", "K2", "K3"})
        InsertTreeItem(panel, C_TREE, VAL_SIBLING, 0, VAL_LAST, name, "1", nullptr, -1);
    int n = 0;
    GetNumTreeItems(panel, C_TREE, &n);
    EXPECT_EQ(n, 3);
    SetTreeCellAttribute(panel, C_TREE, 1, 1, ATTR_LABEL_TEXT_CELL, "Формула");
    char cell[32];
    GetTreeCellAttribute(panel, C_TREE, 1, 1, ATTR_LABEL_TEXT_CELL, cell, sizeof cell);
    EXPECT_STREQ(cell, "Формула");
    SetTreeItemAttribute(panel, C_TREE, 0, ATTR_MARK_STATE, 1);
    SetTreeItemAttribute(panel, C_TREE, 2, ATTR_MARK_STATE, 1);
    // Marks set from code count as checked and raise no event.
    GetNumCheckedItems(panel, C_TREE, &n);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(g_events.empty());

    // The operator ticks row 1: commit, with row 1 the active item and marked.
    auto *tw = qobject_cast<QTreeWidget *>(CtrlWidget(panel, C_TREE));
    ASSERT_NE(tw, nullptr);
    // Checking the QTreeWidget item directly raises one COMMIT and makes row 1 the active, marked
    // item.
    tw->topLevelItem(1)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(EventsOf(C_TREE), (std::vector<int>{EVENT_COMMIT}));
    int active = -1, mark = 0;
    GetActiveTreeItem(panel, C_TREE, &active);
    GetTreeItemAttribute(panel, C_TREE, active, ATTR_MARK_STATE, &mark);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(mark, 1);

    // Deleting item 0 moves K2 to index 0.
    DeleteListItem(panel, C_TREE, 0, 1);
    GetTreeCellAttribute(panel, C_TREE, 0, 0, ATTR_LABEL_TEXT_CELL, cell, sizeof cell);
    EXPECT_STREQ(cell, "K2");
    GetNumTreeItems(panel, C_TREE, &n);
    EXPECT_EQ(n, 2);
    SetTreeColumnAttribute(panel, C_TREE, 1, ATTR_COLUMN_WIDTH, 151);
    int width = 0;
    GetTreeColumnAttribute(panel, C_TREE, 1, ATTR_COLUMN_WIDTH, &width);
    EXPECT_EQ(width, 151);
    EXPECT_EQ(EventsOf(C_TREE).size(), 1u);   // code changes to the columns fire nothing
}

TEST_F(Core, TextBoxLinesAndListItems)
{
    // An empty line inserted into the empty box makes one line.
    InsertTextBoxLine(panel, C_TEXTBOX, 0, "");
    int n = 0;
    GetNumTextBoxLines(panel, C_TEXTBOX, &n);
    EXPECT_EQ(n, 1);
    ReplaceTextBoxLine(panel, C_TEXTBOX, 0, "K1+K2");
    // Index -1 appends.
    InsertTextBoxLine(panel, C_TEXTBOX, -1, "second");
    char line[64];
    GetTextBoxLine(panel, C_TEXTBOX, 0, line, sizeof line);
    EXPECT_STREQ(line, "K1+K2");
    GetTextBoxLine(panel, C_TEXTBOX, 1, line, sizeof line);
    EXPECT_STREQ(line, "second");
    // An index past the last line gives UIE_BAD_VALUE.
    EXPECT_EQ(GetTextBoxLine(panel, C_TEXTBOX, 2, line, sizeof line), UIE_BAD_VALUE);

    InsertListItem(panel, C_RING, 0, "Шум", 9);   // selection stays on the same item
    double v = 0;
    GetCtrlVal(panel, C_RING, &v);
    EXPECT_EQ(v, 2.0);
    DeleteListItem(panel, C_RING, 2, 1);          // deletes the selected item
    int index = -1;
    GetCtrlIndex(panel, C_RING, &index);
    // After the insert the items are Шум, Синус, Меандр and Пила; deleting Меандр at index 2
    // leaves the selection at index 2, now Пила.
    EXPECT_EQ(index, 2);
    GetLabelFromIndex(panel, C_RING, index, line, sizeof line);
    EXPECT_STREQ(line, "Пила");
    // 77 is the value of no item, so it is refused.
    EXPECT_EQ(SetCtrlVal(panel, C_RING, 77.0), UIE_BAD_VALUE);
    EXPECT_TRUE(g_events.empty());
}

// A count past the end means "to the end", however large: the end is worked out without
// adding the count to the index, which would overflow.
TEST_F(Core, DeleteCountsPastTheEndStopAtTheEnd)
{
    // The box starts empty for each test, so it now holds three lines.
    for (int i = 0; i < 3; ++i)
        InsertTextBoxLine(panel, C_TEXTBOX, -1, "line");
    int n = -1;
    // Deletes from index 1 to the end, leaving one line.
    ASSERT_EQ(DeleteTextBoxLines(panel, C_TEXTBOX, 1, INT_MAX), 0);
    GetNumTextBoxLines(panel, C_TEXTBOX, &n);
    EXPECT_EQ(n, 1);

    GetNumListItems(panel, C_RING, &n);
    ASSERT_GE(n, 2);
    ASSERT_EQ(DeleteListItem(panel, C_RING, 1, INT_MAX), 0);
    GetNumListItems(panel, C_RING, &n);
    EXPECT_EQ(n, 1);

    // Three top-level items with values 1, 2 and 3.
    InsertTreeItem(panel, C_TREE, VAL_SIBLING, -1, VAL_LAST, "a", nullptr, nullptr, 1);
    InsertTreeItem(panel, C_TREE, VAL_SIBLING, -1, VAL_LAST, "b", nullptr, nullptr, 2);
    InsertTreeItem(panel, C_TREE, VAL_SIBLING, -1, VAL_LAST, "c", nullptr, nullptr, 3);
    ASSERT_EQ(DeleteListItem(panel, C_TREE, 1, INT_MAX), 0);
    GetNumListItems(panel, C_TREE, &n);
    EXPECT_EQ(n, 1);
}

TEST_F(Core, AttributesReportBadIdsAndKinds)
{
    int v = 0;
    EXPECT_EQ(GetCtrlAttribute(panel, 555, ATTR_TOP, &v), UIE_BAD_CONTROL);
    EXPECT_EQ(GetCtrlAttribute(-5, C_NUM, ATTR_TOP, &v), UIE_BAD_PANEL);
    // Precision and interval mean nothing for a string control, so both give UIE_BAD_ATTRIBUTE.
    EXPECT_EQ(SetCtrlAttribute(panel, C_STR, ATTR_PRECISION, 2), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(panel, C_STR, ATTR_INTERVAL, 1.0), UIE_BAD_ATTRIBUTE);
    // An unknown panel id or an unknown resource file gives UIE_NOT_FOUND; a parent handle that
    // does not exist gives UIE_BAD_PANEL.
    EXPECT_EQ(LoadPanelEx(0, "core_test.uir", 77), UIE_NOT_FOUND);
    EXPECT_EQ(LoadPanelEx(0, "nothing.uir", P_MAIN), UIE_NOT_FOUND);
    EXPECT_EQ(LoadPanelEx(12345, "core_test.uir", P_CHILD), UIE_BAD_PANEL);
    SetCtrlAttribute(panel, C_NUM, ATTR_DIMMED, 1);
    // A dimmed control has its Qt widget disabled.
    EXPECT_FALSE(CtrlWidget(panel, C_NUM)->isEnabled());
    SetCtrlAttribute(panel, C_NUM, ATTR_VISIBLE, 0);
    GetCtrlAttribute(panel, C_NUM, ATTR_VISIBLE, &v);
    EXPECT_EQ(v, 0);
    // The lookup goes by the panel's constant name in the resource and gives -1 when no panel has
    // it.
    EXPECT_EQ(FindPanelByName("MP"), panel);
    EXPECT_EQ(FindPanelByName("nope"), -1);
    char msg[64];
    GetCtrlVal(panel, C_MSG, msg, sizeof msg);
    EXPECT_STREQ(msg, "Сообщение");
}

namespace {
// Stays a default id until NoteThread runs.
std::thread::id g_ranOn;
void NoteThread(void *) { g_ranOn = std::this_thread::get_id(); }
}  // namespace

TEST_F(Core, DeferredCallsPostedFromAnotherThreadRunOnTheUserInterfaceThread)
{
    unsigned ui = CurrThreadId();
    int result = 1;
    unsigned workerId = 0;
    // The worker posts to the user-interface thread's id; join makes its results visible before
    // the checks.
    std::thread worker([&] {
        workerId = CurrThreadId();
        result = PostDeferredCallToThread(NoteThread, nullptr, ui);
    });
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_NE(workerId, ui);
    // A thread id other than the user-interface thread's, here the joined worker's, is refused.
    EXPECT_EQ(PostDeferredCallToThread(NoteThread, nullptr, workerId), UIE_BAD_VALUE);
    // Nothing runs until events are processed on the user-interface thread.
    EXPECT_EQ(g_ranOn, std::thread::id());
    ProcessSystemEvents();
    EXPECT_EQ(g_ranOn, std::this_thread::get_id());
}

TEST_F(Core, DragOverAControlReportsPressMovesAndRelease)
{
    DisplayPanel(panel);
    QWidget *led = CtrlWidget(panel, C_LED);
    QTest::mouseMove(led, QPoint(3, 3));   // no button: nothing reported
    QTest::mousePress(led, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // QTest::mouseMove takes no button state, so a move with the left button held is built and
    // sent by hand.
    QMouseEvent move(QEvent::MouseMove, QPointF(9, 12), led->mapToGlobal(QPointF(9, 12)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(led, &move);
    int x = 0, y = 0, left = 0;
    GetRelativeMouseState(panel, C_LED, &x, &y, &left, nullptr, nullptr);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(left, 1);
    QTest::mouseRelease(led, Qt::LeftButton, Qt::NoModifier, QPoint(9, 12));
    // Only the move made while the button was held is reported, between the press and the release.
    ASSERT_EQ(EventsOf(C_LED), (std::vector<int>{EVENT_LEFT_CLICK, EVENT_MOUSE_POINTER_MOVE, EVENT_LEFT_CLICK_UP}));
    for (auto &e : g_events)
        if (e.event == EVENT_MOUSE_POINTER_MOVE) {
            // Unlike clicks, which give panel coordinates, a move gives y and x inside the
            // control.
            EXPECT_EQ(e.d1, 12);   // y in the control
            EXPECT_EQ(e.d2, 9);
        }
}

namespace {
int g_discardEvents = 0;
int DiscardAgain(int panel, int event, void *, int, int)
{
    if (event == EVENT_DISCARD) {
        ++g_discardEvents;
        DiscardPanel(panel);   // a callback that discards again must not recurse
    }
    return 0;
}
int DiscardFromCommit(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        DiscardPanel(panel);
    return 0;
}
}  // namespace

TEST_F(Core, PanelsDiscardedFromTheirOwnCallbacksGoCleanly)
{
    int other = LoadPanelEx(0, "core_test.uir", P_MAIN);
    ASSERT_GT(other, 0);
    InstallPanelCallback(other, DiscardAgain, nullptr);
    g_discardEvents = 0;
    // The discard raises one EVENT_DISCARD; the discard inside it neither recurses nor counts
    // again.
    EXPECT_EQ(DiscardPanel(other), 0);
    EXPECT_EQ(g_discardEvents, 1);
    // The handle is stale after the discard.
    EXPECT_EQ(DiscardPanel(other), UIE_BAD_PANEL);

    // A button whose callback discards its own panel, clicked by the operator.
    other = LoadPanelEx(0, "core_test.uir", P_MAIN);
    InstallCtrlCallback(other, C_BTN, DiscardFromCommit, nullptr);
    DisplayPanel(other);
    // The click's commit discards the panel inside its own callback, and the widget is gone as
    // soon as the click returns.
    QTest::mouseClick(CtrlWidget(other, C_BTN), Qt::LeftButton);
    EXPECT_EQ(PanelWidget(other), nullptr);
    ProcessSystemEvents();
    // Same with a string committed by Enter and a timer tick.
    other = LoadPanelEx(0, "core_test.uir", P_MAIN);
    InstallCtrlCallback(other, C_STR, DiscardFromCommit, nullptr);
    DisplayPanel(other);
    // Enter in the string control commits, and the commit discards the panel.
    QTest::keyClick(CtrlWidget(other, C_STR), Qt::Key_Return);
    EXPECT_EQ(PanelWidget(other), nullptr);
    ProcessSystemEvents();
}

namespace {
void QuitWithSeven(void *) { QuitUserInterface(7); }
}  // namespace

TEST_F(Core, RunUserInterfaceRunsUntilQuitAndReturnsItsCode)
{
    // The deferred call runs inside RunUserInterface, which returns the code given to
    // QuitUserInterface.
    PostDeferredCall(QuitWithSeven, nullptr);
    EXPECT_EQ(RunUserInterface(), 7);
}

TEST_F(Core, BitmapsCarryImagesBetweenControls)
{
    int bitmap = 0;
    // Makes a bitmap handle from the picture's image.
    ASSERT_EQ(GetCtrlBitmap(panel, C_PICTURE, 0, &bitmap), 0);
    int child = LoadPanelEx(panel, "core_test.uir", P_CHILD);
    int pic = NewCtrl(child, CTRL_PICTURE, "", 0, 0);
    ASSERT_GT(pic, 0);
    ASSERT_EQ(SetCtrlBitmap(child, pic, 0, bitmap), 0);
    QImage img = qobject_cast<QLabel *>(CtrlWidget(child, pic))->pixmap().toImage();
    ASSERT_EQ(img.size(), QSize(2, 2));
    // The new picture shows kIcon's second and third pixels at (1,0) and (0,1).
    EXPECT_EQ(img.pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(img.pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(DiscardBitmap(bitmap), 0);
    // A discarded bitmap handle is refused.
    EXPECT_EQ(SetCtrlBitmap(child, pic, 0, bitmap), UIE_BAD_VALUE);
    // A zero width is refused.
    EXPECT_EQ(RegisterImage("bad", 0, 2, kIcon), UIE_BAD_VALUE);

    // Registering an image again updates the pictures that name it.
    const std::uint32_t black[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    // Registering the name again repaints the picture that names it; the original pixels are
    // registered again afterwards.
    ASSERT_EQ(RegisterImage("core_test_icon", 2, 2, black), 0);
    img = qobject_cast<QLabel *>(CtrlWidget(panel, C_PICTURE))->pixmap().toImage();
    EXPECT_EQ(img.pixel(0, 0), 0xFF000000u);
    RegisterImage("core_test_icon", 2, 2, kIcon);
}

// ---------------------------------------------------------------------------------------------
// Text copied into a caller's buffer is cut to fit at a whole UTF-8 character, whichever getter
// copies it. The text mixes characters of one, two, three and four bytes; the byte offsets where
// its characters start are written out by hand.
TEST_F(Core, TextGettersCutAtWholeCharacters)
{
    const std::string text = "Ab\u0429\u20AC\U0001D11Ez";   // A b Щ € 𝄞 z
    // Offsets where each character starts, plus the end: A, b, Щ, €, 𝄞 and z take 1, 1, 2, 3, 4
    // and 1 bytes.
    const std::vector<std::size_t> starts = {0, 1, 2, 4, 7, 11, 12};
    ASSERT_EQ(text.size(), 12u);

    ASSERT_EQ(SetCtrlVal(panel, C_STR, text.c_str()), 0);
    ASSERT_EQ(SetCtrlAttribute(panel, C_NUM, ATTR_LABEL_TEXT, text.c_str()), 0);
    ASSERT_EQ(InsertTextBoxLine(panel, C_TEXTBOX, -1, text.c_str()), 0);
    ASSERT_EQ(InsertListItem(panel, C_RING, 0, text.c_str(), 9), 0);
    ASSERT_EQ(SetPanelAttribute(panel, ATTR_TITLE, text.c_str()), 0);
    // Answers each popup with the test text; the previous responder is put back at the end.
    PopupResponder previous = SetPopupResponder([&](const PopupRequest &) { return PopupAnswer{1, text}; });
    int lines = 0;
    // The line count is used to read the line just appended.
    GetNumTextBoxLines(panel, C_TEXTBOX, &lines);

    using Getter = std::function<int(char *, std::size_t)>;
    const std::pair<const char *, Getter> getters[] = {
        {"GetCtrlVal", [&](char *b, std::size_t n) { return GetCtrlVal(panel, C_STR, b, n); }},
        {"ATTR_CTRL_VAL", [&](char *b, std::size_t n) { return GetCtrlAttribute(panel, C_STR, ATTR_CTRL_VAL, b, n); }},
        {"ATTR_LABEL_TEXT",
         [&](char *b, std::size_t n) { return GetCtrlAttribute(panel, C_NUM, ATTR_LABEL_TEXT, b, n); }},
        {"GetTextBoxLine", [&](char *b, std::size_t n) { return GetTextBoxLine(panel, C_TEXTBOX, lines - 1, b, n); }},
        {"GetLabelFromIndex", [&](char *b, std::size_t n) { return GetLabelFromIndex(panel, C_RING, 0, b, n); }},
        {"ATTR_TITLE", [&](char *b, std::size_t n) { return GetPanelAttribute(panel, ATTR_TITLE, b, n); }},
        {"PromptPopup", [&](char *b, std::size_t n) { return PromptPopup("t", "m", b, n); }},
    };
    for (const auto &[name, get] : getters) {
        for (std::size_t capacity = 1; capacity <= text.size() + 2; ++capacity) {
            // The largest start below the capacity. With capacity 8, fits is 7, "AbЩ€" plus the
            // terminator; with capacity 7 it is 4, since € needs bytes 4 to 6 and the terminator
            // byte 7.
            std::size_t fits = 0;   // longest run of whole characters that leaves room for the terminator
            for (std::size_t s : starts)
                if (s < capacity)
                    fits = s;
            // Four guard bytes past the capacity; the check below requires them unchanged.
            std::string buf(capacity + 4, '#');   // bytes past the capacity must stay untouched
            ASSERT_EQ(get(buf.data(), capacity), 0) << name << " capacity " << capacity;
            EXPECT_EQ(std::string(buf.c_str()), text.substr(0, fits)) << name << " capacity " << capacity;
            EXPECT_EQ(buf.substr(capacity), std::string(4, '#')) << name << " capacity " << capacity;
        }
    }
    SetPopupResponder(previous);
}

// A timer interval is kept in whole milliseconds: what has no such count is refused and the
// timer keeps running at the interval it had.
TEST_F(Core, TimerIntervalWithoutAMillisecondCountRefused)
{
    // 0.257 s is 257 ms; exactly one QTimer of the panel has that interval.
    ASSERT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_INTERVAL, 0.257), 0);
    QList<QTimer *> timers = PanelWidget(panel)->findChildren<QTimer *>();
    timers.removeIf([](const QTimer *t) { return t->interval() != 257; });
    ASSERT_EQ(timers.size(), 1);

    const double inf = std::numeric_limits<double>::infinity();
    // 2147483.649 s is 2147483649 ms, one past the largest int of 2147483647; 3e6 and 1e300 are
    // larger still, and the others have no positive count.
    for (double bad : {inf, -inf, std::nan(""), 0.0, -0.0, -1.0, 2147483.649, 3e6, 1e300}) {
        EXPECT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_INTERVAL, bad), UIE_BAD_VALUE) << bad;
        double interval = 0;
        EXPECT_EQ(GetCtrlAttribute(panel, C_TIMER, ATTR_INTERVAL, &interval), 0);
        // After each refusal both the stored interval and the QTimer still hold the old value.
        EXPECT_EQ(interval, 0.257) << bad;
        EXPECT_EQ(timers[0]->interval(), 257) << bad;
    }
    // The longest and a sub-millisecond interval still work.
    EXPECT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_INTERVAL, 2147483.0), 0);
    // 2147483 s is 2147483000 ms, which fits in an int.
    EXPECT_EQ(timers[0]->interval(), 2147483000);
    EXPECT_EQ(SetCtrlAttribute(panel, C_TIMER, ATTR_INTERVAL, 0.0004), 0);
    // 0.0004 s is 0.4 ms and becomes 1 ms.
    EXPECT_EQ(timers[0]->interval(), 1);
}

// NaN as a limit would make every clamping comparison false: it is refused, the old limits
// stay and keep clamping.
TEST_F(Core, NaNLimitsRefusedAndClampingKept)
{
    struct Case {
        int control;
        double min, max;   // limits of the definition
    };
    // min and max are the limits from the resource definition.
    for (const Case &c : {Case{C_NUM, -10, 10}, Case{C_INT, 2, 5000000}, Case{C_SLIDE, 0, 10}}) {
        for (int attribute : {ATTR_MIN_VALUE, ATTR_MAX_VALUE}) {
            EXPECT_EQ(SetCtrlAttribute(panel, c.control, attribute, std::nan("")), UIE_BAD_VALUE)
                << c.control << " " << attribute;
        }
        double mn = 0, mx = 0, v = 0;
        GetCtrlAttribute(panel, c.control, ATTR_MIN_VALUE, &mn);
        GetCtrlAttribute(panel, c.control, ATTR_MAX_VALUE, &mx);
        EXPECT_EQ(mn, c.min) << c.control;
        EXPECT_EQ(mx, c.max) << c.control;
        // -1e9 clamps to the minimum and 1e9 to the maximum, so the old limits still hold after
        // the refused NaN.
        SetCtrlVal(panel, c.control, -1e9);
        GetCtrlVal(panel, c.control, &v);
        EXPECT_EQ(v, c.min) << c.control;
        SetCtrlVal(panel, c.control, 1e9);
        GetCtrlVal(panel, c.control, &v);
        EXPECT_EQ(v, c.max) << c.control;
    }
}
