// Graph functions through panels and controls, as the programs call them, and the operator's
// mouse on a graph control reaching its callback.
#include "uikit/graph.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The control is sized so that its plot area, after the margins, is exactly 750 by 387 pixels. The
// plot-area attribute test, the pixel-to-value arithmetic and the screenshot columns all rely on
// this.
constexpr int kWidth = 750 + GRAPH_MARGIN_LEFT + GRAPH_MARGIN_RIGHT;
constexpr int kHeight = 387 + GRAPH_MARGIN_TOP + GRAPH_MARGIN_BOTTOM;
enum { PANEL = 1, GRAPH = 2, DIGGRAPH = 3, NUMBER = 4 };

// One recorded callback call. operator== and operator<< let EXPECT_EQ compare whole vectors of
// them and print any mismatch.
struct Seen {
    int control, event, d1, d2;
    bool operator==(const Seen &o) const {
        return control == o.control && event == o.event && d1 == o.d1 && d2 == o.d2;
    }
};
std::ostream &operator<<(std::ostream &os, const Seen &s) {
    return os << "{" << s.control << ", " << s.event << ", " << s.d1 << ", " << s.d2 << "}";
}
std::vector<Seen> g_seen;
int g_cursorOnClick = 0;   // the callback makes this cursor active on a left click

// Records every event. On a left click with g_cursorOnClick nonzero, it makes that cursor active,
// which decides the cursor the following drag moves.
int GraphCallback(int panel, int control, int event, void *, int d1, int d2) {
    g_seen.push_back({control, event, d1, d2});
    if (event == EVENT_LEFT_CLICK && g_cursorOnClick) SetActiveGraphCursor(panel, control, g_cursorOnClick);
    return 0;
}

const Resource &TestResource() {
    // GRAPH sits at top 20, left 30 on the panel. These offsets reappear in every expected
    // panel-relative click position. Its callback is bound by the name registered in SetUp.
    static const Resource r{
        "graph_api_test.uir",
        {PanelDef{PANEL,
                  "GP",
                  "Graphs",
                  10,
                  10,
                  900,
                  600,
                  nullptr,
                  {CtrlDef{GRAPH, CTRL_GRAPH, "GRAPH", "", 20, 30, kWidth, kHeight, "GraphApiTestCb"},
                   CtrlDef{DIGGRAPH, CTRL_DIGITAL_GRAPH, "DIGGRAPH", "", 460, 30, kWidth, 100, nullptr},
                   CtrlDef{NUMBER, CTRL_NUMERIC, "NUMBER", "", 570, 30, 80, 20, nullptr}}}},
        {}};
    return r;
}

class GraphApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initialiser runs the runtime start-up and the name and resource registrations
        // on the first SetUp only. Later tests reuse them.
        static bool once = [] {
            InitCVIRTEEx(0, nullptr);
            RegisterCtrlCallback("GraphApiTestCb", GraphCallback);
            RegisterResource(&TestResource());
            return true;
        }();
        (void)once;
        // Each test loads a fresh panel, and the recorders are reset so one test's events and
        // cursor choice cannot leak into the next.
        panel = LoadPanel(0, "graph_api_test.uir", PANEL);
        ASSERT_GT(panel, 0);
        DisplayPanel(panel);   // the graph is operated as an operator does, on a shown panel
        g_seen.clear();
        g_cursorOnClick = 0;
    }
    void TearDown() override { DiscardPanel(panel); }
    // Sends a synthetic mouse event directly to the graph widget, with pos relative to the graph.
    // sendEvent delivers it synchronously, so g_seen is complete when it returns.
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget *w = CtrlWidget(panel, GRAPH);
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    int panel = 0;
};

}  // namespace

TEST_F(GraphApiTest, PlotAreaAttributesThroughTheControl) {
    const struct {
        int attribute, want;
    } cases[] = {{ATTR_PLOT_AREA_WIDTH, 750},
                 {ATTR_PLOT_AREA_HEIGHT, 387},
                 {ATTR_PLOT_AREA_TOP, GRAPH_MARGIN_TOP},
                 {ATTR_PLOT_AREA_LEFT, GRAPH_MARGIN_LEFT}};
    // Width and height equal the control size minus the margins, and the plot area's top and left
    // are the margins themselves.
    for (const auto &c : cases) {
        int v = -1;
        EXPECT_EQ(GetCtrlAttribute(panel, GRAPH, c.attribute, &v), 0);
        EXPECT_EQ(v, c.want) << c.attribute;
    }
    EXPECT_EQ(SetCtrlAttribute(panel, GRAPH, ATTR_PLOT_BGCOLOR, 0x203040), 0);
    int bg = 0;
    GetCtrlAttribute(panel, GRAPH, ATTR_PLOT_BGCOLOR, &bg);
    EXPECT_EQ(bg, 0x203040);
}

TEST_F(GraphApiTest, PlotsCursorsAndStatuses) {
    const float y[5] = {0, 1, 0, -1, 0};
    // Five float samples with dx 0.5 give one waveform plot, whose handle must be positive.
    const int h = PlotWaveform(panel, GRAPH, y, 5, VAL_FLOAT, 1, 0, 0, 0.5, VAL_THIN_LINE, VAL_SOLID_SQUARE,
                               VAL_SOLID, 1, 0xFFFFFF);
    ASSERT_GT(h, 0);
    const int r = PlotRectangle(panel, GRAPH, 0, -1, 1, 1, 0x00CCFF, VAL_TRANSPARENT);
    ASSERT_GT(r, 0);
    int count = 0;
    GetPlotCount(panel, GRAPH, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, r, VAL_IMMEDIATE_DRAW), 0);
    // A handle that is already deleted is refused with UIE_BAD_PLOT instead of being ignored.
    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, r, VAL_IMMEDIATE_DRAW), UIE_BAD_PLOT);
    EXPECT_EQ(RefreshGraph(panel, GRAPH), 0);

    // The values set for cursor 2 come back exactly, so the comparison is exact, not approximate.
    EXPECT_EQ(SetGraphCursor(panel, GRAPH, 2, 1.25, -0.5), 0);
    double x = 0, v = 0;
    EXPECT_EQ(GetGraphCursor(panel, GRAPH, 2, &x, &v), 0);
    EXPECT_EQ(x, 1.25);
    EXPECT_EQ(v, -0.5);
    EXPECT_EQ(SetActiveGraphCursor(panel, GRAPH, 2), 0);
    int active = 0;
    GetActiveGraphCursor(panel, GRAPH, &active);
    EXPECT_EQ(active, 2);

    // Wrong panel, a control that is not a graph, a control that does not exist.
    EXPECT_EQ(PlotPoint(panel + 1000, GRAPH, 0, 0, VAL_SOLID_SQUARE, 0), UIE_BAD_PANEL);
    EXPECT_EQ(PlotPoint(panel, NUMBER, 0, 0, VAL_SOLID_SQUARE, 0), UIE_BAD_CONTROL);
    EXPECT_EQ(PlotPoint(panel, 99, 0, 0, VAL_SOLID_SQUARE, 0), UIE_BAD_CONTROL);
    // Digital lines on an analog graph are refused like a control of the wrong kind.
    EXPECT_EQ(PlotDigitalLines(panel, GRAPH, y, 5, VAL_SHORT_INTEGER, 1), UIE_BAD_CONTROL);

    const std::int16_t flags[4] = {0, 1, 1, 0};
    EXPECT_GT(PlotDigitalLines(panel, DIGGRAPH, flags, 4, VAL_SHORT_INTEGER, 1), 0);
    // Clearing removes every plot of the digital graph, so the count becomes 0.
    EXPECT_EQ(ClearDigitalGraph(panel, DIGGRAPH), 0);
    GetPlotCount(panel, DIGGRAPH, &count);
    EXPECT_EQ(count, 0);

    SetAxisScalingMode(panel, GRAPH, VAL_XAXIS, VAL_MANUAL, 0, 7.5);
    SetAxisScalingMode(panel, GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 0.5);
    double xv = 0, yv = 0;
    // The x axis runs 0 to 7.5 over 750 px, which is 0.01 per pixel, so 150 px right of the plot's
    // left edge reads 1.5. The top row of the plot area reads the y maximum, 0.5.
    GraphPixelToValue(panel, GRAPH, GRAPH_MARGIN_LEFT + 150, GRAPH_MARGIN_TOP, &xv, &yv);
    EXPECT_DOUBLE_EQ(xv, 1.5);
    EXPECT_DOUBLE_EQ(yv, 0.5);
}

// The operator drags on the graph: the callback sees the click with y/x relative to the
// panel (the graph sits at top 20, left 30), chooses the cursor, and that cursor follows the
// mouse to the release; pointer moves come relative to the graph.
TEST_F(GraphApiTest, OperatorDragReachesTheCallback) {
    // This scaling makes one unit per pixel. Point a (10, 300 down) reads x 10, y 387 − 300 = 87,
    // and point b (400, 87 down) reads x 400, y 300, which is where cursor 2 must end.
    SetAxisScalingMode(panel, GRAPH, VAL_XAXIS, VAL_MANUAL, 0, 750);
    SetAxisScalingMode(panel, GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, 0, 387);
    g_cursorOnClick = 2;
    const QPoint a(GRAPH_MARGIN_LEFT + 10, GRAPH_MARGIN_TOP + 300), b(GRAPH_MARGIN_LEFT + 400, GRAPH_MARGIN_TOP + 87);
    // Panel positions add the graph's left 30 and top 20. Each event reports y in d1 and x in d2.
    const QPoint pa = a + QPoint(30, 20), pb = b + QPoint(30, 20);   // on the panel
    Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    // The press gives a click and a value change at a. The move is reported in graph coordinates
    // (b, not pb). The release gives a value change, a commit and a click-up, all at pb.
    const std::vector<Seen> want = {
        {GRAPH, EVENT_LEFT_CLICK, pa.y(), pa.x()},       {GRAPH, EVENT_VAL_CHANGED, pa.y(), pa.x()},
        {GRAPH, EVENT_MOUSE_POINTER_MOVE, b.y(), b.x()}, {GRAPH, EVENT_VAL_CHANGED, pb.y(), pb.x()},
        {GRAPH, EVENT_COMMIT, pb.y(), pb.x()},           {GRAPH, EVENT_LEFT_CLICK_UP, pb.y(), pb.x()},
    };
    EXPECT_EQ(g_seen, want);
    double x = 0, y = 0;
    GetGraphCursor(panel, GRAPH, 2, &x, &y);
    EXPECT_DOUBLE_EQ(x, 400.0);
    EXPECT_DOUBLE_EQ(y, 300.0);
    // Only the active cursor 2 moved, so cursor 1 keeps x 0.
    GetGraphCursor(panel, GRAPH, 1, &x, &y);
    EXPECT_EQ(x, 0.0);

    // An indicator graph reports the click but its cursors stay.
    SetCtrlAttribute(panel, GRAPH, ATTR_CTRL_MODE, 0);
    Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    GetGraphCursor(panel, GRAPH, 2, &x, &y);
    EXPECT_DOUBLE_EQ(x, 400.0);
}

// A click on a graph and a click on a plain control at the same spot of the panel report the
// same position; so do right clicks, double clicks and releases, and a copy of the graph placed
// elsewhere reports positions on its own panel.
TEST_F(GraphApiTest, ClicksOnGraphsAndPlainControlsShareThePanelFrame) {
    // NUMBER gets the same callback and is moved to top 60, just right of the graph, so its events
    // can be compared with the graph's.
    InstallCtrlCallback(panel, NUMBER, GraphCallback, nullptr);
    SetCtrlAttribute(panel, NUMBER, ATTR_TOP, 20 + 40);
    SetCtrlAttribute(panel, NUMBER, ATTR_LEFT, 30 + kWidth + 20);   // right of the graph
    // The point (5, 5) inside NUMBER lies at panel left 30 + kWidth + 20 + 5 and top 60 + 5.
    const QPoint onPanel(30 + kWidth + 25, 20 + 45);
    QWidget *number = CtrlWidget(panel, NUMBER);
    // The press goes to the child widget under (5, 5) if there is one, with the point mapped into
    // that child. The reported position must still be panel-relative.
    QWidget *inner = number->childAt(5, 5) ? number->childAt(5, 5) : number;   // the spin box's editor
    const QPointF innerPos = inner->mapFrom(number, QPointF(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, innerPos, inner->mapToGlobal(innerPos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(inner, &press);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front(), (Seen{NUMBER, EVENT_LEFT_CLICK, onPanel.y(), onPanel.x()}));

    // Same question for the graph: a point 7 px right and 9 px below its corner.
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        int event;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, EVENT_RIGHT_CLICK},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, EVENT_RIGHT_CLICK_UP},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, EVENT_LEFT_CLICK},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, EVENT_LEFT_CLICK_UP},
    };
    for (const Case &c : cases) {
        g_seen.clear();
        Mouse(c.type, QPoint(7, 9), c.button, c.buttons);
        ASSERT_FALSE(g_seen.empty()) << c.event;
        // The graph point (7, 9) becomes panel y 20 + 9 and x 30 + 7 for each button and
        // direction.
        EXPECT_EQ(g_seen.front(), (Seen{GRAPH, c.event, 20 + 9, 30 + 7}));
    }

    // A second panel from the same definition, onto which the graph is copied at top 100, left
    // 200.
    const int other = LoadPanel(0, "graph_api_test.uir", PANEL);
    DisplayPanel(other);
    ASSERT_GT(other, 0);
    const int copy = DuplicateCtrl(panel, GRAPH, other, "copy", 100, 200);
    ASSERT_GT(copy, 0);
    InstallCtrlCallback(other, copy, GraphCallback, nullptr);
    g_seen.clear();
    QWidget *w = CtrlWidget(other, copy);
    QMouseEvent copyPress(QEvent::MouseButtonPress, QPointF(7, 9), w->mapToGlobal(QPointF(7, 9)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &copyPress);
    ASSERT_FALSE(g_seen.empty());
    // The copy reports positions on its own panel: 100 + 9 down and 200 + 7 across.
    EXPECT_EQ(g_seen.front(), (Seen{copy, EVENT_RIGHT_CLICK, 100 + 9, 200 + 7}));
    DiscardPanel(other);
}

TEST_F(GraphApiTest, DuplicatedGraphKeepsPlotsAndCursors) {
    const float y[3] = {0, 1, 0};
    PlotY(panel, GRAPH, y, 3, VAL_FLOAT, VAL_THIN_LINE, 0, VAL_SOLID, 1, 0xFFFFFF);
    SetGraphCursor(panel, GRAPH, 1, 0.5, 0.25);
    // The copy, placed at top 300 on the same panel, must carry the one plot and cursor 1 at (0.5,
    // 0.25).
    const int copy = DuplicateCtrl(panel, GRAPH, panel, "copy", 300, 30);
    ASSERT_GT(copy, 0);
    int count = 0;
    EXPECT_EQ(GetPlotCount(panel, copy, &count), 0);
    EXPECT_EQ(count, 1);
    double x = 0, v = 0;
    GetGraphCursor(panel, copy, 1, &x, &v);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(v, 0.25);
}

// The cursor count and shape of a graph's definition hold from the load: a graph without
// cursors takes no cursor position; an out-of-range count leaves the usual two.
TEST_F(GraphApiTest, CursorCountComesFromTheDefinition) {
    // Built once in a static. Control 2 is a digital graph with 0 cursors, and graphs 3, 4 and 5
    // ask for 1, 2 and 11 cursors. Only control 4 uses a vertical-line shape.
    static const Resource r = [] {
        Resource res{"graph_cursor_count_test.uir", {}, {}};
        PanelDef p{1, "GC", "", 10, 10, 400, 300, nullptr, {}};
        const struct {
            int id, count;
        } defs[] = {{2, 0}, {3, 1}, {4, 2}, {5, 11}};
        for (const auto &d : defs) {
            CtrlDef c{d.id, d.id == 2 ? CTRL_DIGITAL_GRAPH : CTRL_GRAPH, "G", "", 10, 10, 200, 60, nullptr};
            c.numCursors = d.count;
            c.crossHair = d.id == 4 ? VAL_VERTICAL_LINE : VAL_LONG_CROSS;
            p.controls.push_back(c);
        }
        res.panels.push_back(p);
        return res;
    }();
    RegisterResource(&r);
    const int gp = LoadPanel(0, r.name, 1);
    ASSERT_GT(gp, 0);
    const struct {
        int control, cursors;
    } cases[] = {{2, 0}, {3, 1}, {4, 2}, {5, 2}};
    for (const auto &c : cases) {
        int n = -1;
        EXPECT_EQ(GetCtrlAttribute(gp, c.control, ATTR_NUM_CURSORS, &n), 0);
        EXPECT_EQ(n, c.cursors) << c.control;
    }
    // A graph without cursors refuses cursor 1 with a negative status. Graph 3 accepts cursor 1
    // but refuses cursor 2.
    EXPECT_LT(SetGraphCursor(gp, 2, 1, 0.5, 0), 0);
    EXPECT_EQ(SetGraphCursor(gp, 3, 1, 0.5, 0), 0);
    EXPECT_LT(SetGraphCursor(gp, 3, 2, 0.5, 0), 0);
    // The defined shape holds for both cursors of graphs 4 and 5.
    for (const auto &[control, shape] : {std::pair{4, VAL_VERTICAL_LINE}, std::pair{5, VAL_LONG_CROSS}}) {
        for (int k = 1; k <= 2; ++k) {
            int v = -1;
            EXPECT_EQ(GetCursorAttribute(gp, control, k, ATTR_CROSS_HAIR_STYLE, &v), 0);
            EXPECT_EQ(v, shape) << control << " cursor " << k;
        }
    }
    DiscardPanel(gp);
}

// A one-sample spike in a large plot shows in the screenshot of the control.
TEST_F(GraphApiTest, SpikeVisibleInScreenshot) {
    // Both cursors are disabled so they cannot paint over the pixels checked below.
    SetCursorAttribute(panel, GRAPH, 1, ATTR_CURSOR_ENABLED, 0);
    SetCursorAttribute(panel, GRAPH, 2, ATTR_CURSOR_ENABLED, 0);
    const std::size_t n = 2000001;
    std::vector<float> y(n, 0.0f);
    y[1500000] = -1.0f;
    // The x axis spans exactly samples 0 to n−1 at dt 1e-6, so sample k maps to plot column
    // k·750/(n−1).
    SetAxisScalingMode(panel, GRAPH, VAL_XAXIS, VAL_MANUAL, 0, static_cast<double>(n - 1) * 1e-6);
    SetAxisScalingMode(panel, GRAPH, VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
    ASSERT_GT(PlotWaveform(panel, GRAPH, y.data(), n, VAL_FLOAT, 1, 0, 0, 1e-6, VAL_THIN_LINE, 0, VAL_SOLID, 1,
                           0xFFFF00),
              0);
    const QImage img = CtrlWidget(panel, GRAPH)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // 1,500,000 × 750 / 2,000,000 = 562.5, which integer division truncates to 562.
    const int col = static_cast<int>(1500000LL * 750 / static_cast<long long>(n - 1));   // 562
    // Row 386 is the bottom row of the 387-pixel plot area, where the −1 of the spike lands. Three
    // columns further right, the yellow line must not reach it.
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + col, GRAPH_MARGIN_TOP + 386), qRgb(255, 255, 0));
    EXPECT_NE(img.pixel(GRAPH_MARGIN_LEFT + col + 3, GRAPH_MARGIN_TOP + 386), qRgb(255, 255, 0));
    // Two million samples are drawn with no more segments than the plot area has columns.
    EXPECT_LE(GetLastGraphPaintStats(panel, GRAPH).segmentsDrawn, 750);
}

// Counts no memory can hold (a caller's garbage) are refused with a status; the plots already
// on the graph stay as they were.
TEST_F(GraphApiTest, AbsurdPointCountsRefusedGraphUnchanged) {
    // The arrays hold four elements while the counts below are far larger. The calls must refuse
    // the count without reading past them.
    const double d[4] = {0, 1, 2, 3};
    const std::int16_t s[4] = {0, 1, 1, 0};
    const std::int32_t i[4] = {0, 1, 1, 0};
    const int kept = PlotY(panel, GRAPH, d, 4, VAL_DOUBLE, VAL_THIN_LINE, 0, VAL_SOLID, 1, 0xFFFFFF);
    ASSERT_GT(kept, 0);
    const int keptDigital = PlotDigitalLines(panel, DIGGRAPH, s, 4, VAL_SHORT_INTEGER, 1);
    ASSERT_GT(keptDigital, 0);

    const std::size_t max = std::numeric_limits<std::size_t>::max();
    // Just past what the run-time's int counts can name: refused before it is allocated (the
    // sanitizer's allocator aborts on the larger sizes instead of failing).
    const std::size_t pastInt = static_cast<std::size_t>(std::numeric_limits<int>::max()) + 1;
    // Counts from the largest size_t down to one past INT_MAX. Each is refused with either
    // UIE_NO_MEMORY or UIE_BAD_VALUE.
    for (const std::size_t n : {max, max / 2, max / 8 + 1, pastInt}) {
        SCOPED_TRACE(n);
        const std::pair<const char *, int> calls[] = {
            {"PlotXY double", PlotXY(panel, GRAPH, d, d, n, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, 0, VAL_SOLID, 1, 0)},
            {"PlotXY short", PlotXY(panel, GRAPH, s, s, n, VAL_SHORT_INTEGER, VAL_SHORT_INTEGER, VAL_THIN_LINE, 0,
                                    VAL_SOLID, 1, 0)},
            {"PlotY", PlotY(panel, GRAPH, d, n, VAL_DOUBLE, VAL_THIN_LINE, 0, VAL_SOLID, 1, 0)},
            {"PlotWaveform", PlotWaveform(panel, GRAPH, s, n, VAL_SHORT_INTEGER, 1, 0, 0, 1, VAL_THIN_LINE, 0,
                                          VAL_SOLID, 1, 0)},
            {"PlotDigitalLines short", PlotDigitalLines(panel, DIGGRAPH, s, n, VAL_SHORT_INTEGER, 1)},
            {"PlotDigitalLines int", PlotDigitalLines(panel, DIGGRAPH, i, n, VAL_INTEGER, 1)},
        };
        for (const auto &[name, status] : calls)
            EXPECT_TRUE(status == UIE_NO_MEMORY || status == UIE_BAD_VALUE) << name << " returned " << status;
    }
    // Each graph still holds its one earlier plot, and deleting the kept handles succeeds, showing
    // they survived the refused calls.
    int count = -1;
    EXPECT_EQ(GetPlotCount(panel, GRAPH, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(GetPlotCount(panel, DIGGRAPH, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(DeleteGraphPlot(panel, GRAPH, kept, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_EQ(DeleteGraphPlot(panel, DIGGRAPH, keptDigital, VAL_IMMEDIATE_DRAW), 0);
}
