// The graph widget as the programs and the operator use it: plots by handle, axes and plot
// area, cursors, mouse and keys, digital lines, and pictures of what is drawn.
#include "uikit/graph_widget.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

using uikit_graph::GraphWidget;

namespace {

// A graph whose plot area is 750 x 387 pixels, as the editor's main graph.
constexpr int kWidth = 750 + GRAPH_MARGIN_LEFT + GRAPH_MARGIN_RIGHT;
constexpr int kHeight = 387 + GRAPH_MARGIN_TOP + GRAPH_MARGIN_BOTTOM;

struct Event {
    int event, d1, d2;
    bool operator==(const Event &o) const { return event == o.event && d1 == o.d1 && d2 == o.d2; }
};

std::ostream &operator<<(std::ostream &os, const Event &e) {
    return os << "{" << e.event << ", " << e.d1 << ", " << e.d2 << "}";
}

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        graph.resize(kWidth, kHeight);
        graph.SetEventSink([this](int e, int d1, int d2) {
            events.push_back({e, d1, d2});
            return e == swallow ? 1 : 0;
        });
    }
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(pos), graph.mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&graph, &e);
    }
    void Key(int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&graph, &e);
    }
    QImage Grab() { return graph.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void NoCursors() {
        graph.SetCursorAttribute(1, ATTR_CURSOR_ENABLED, 0);
        graph.SetCursorAttribute(2, ATTR_CURSOR_ENABLED, 0);
    }

    GraphWidget graph;
    std::vector<Event> events;
    int swallow = -1;
};

bool IsTrace(const QImage &img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }

}  // namespace

TEST_F(GraphTest, PlotAreaGeometryReadsBackWhatIsDrawn) {
    int w = 0, h = 0, top = 0, left = 0;
    ASSERT_EQ(graph.GetAttribute(ATTR_PLOT_AREA_WIDTH, &w), 0);
    ASSERT_EQ(graph.GetAttribute(ATTR_PLOT_AREA_HEIGHT, &h), 0);
    ASSERT_EQ(graph.GetAttribute(ATTR_PLOT_AREA_TOP, &top), 0);
    ASSERT_EQ(graph.GetAttribute(ATTR_PLOT_AREA_LEFT, &left), 0);
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 387);
    EXPECT_EQ(top, GRAPH_MARGIN_TOP);
    EXPECT_EQ(left, GRAPH_MARGIN_LEFT);
    EXPECT_EQ(graph.SetAttribute(ATTR_PLOT_AREA_WIDTH, 10), UIE_BAD_ATTRIBUTE);

    // The picture: plot background inside exactly that rectangle, frame colour outside.
    NoCursors();
    graph.SetAttribute(ATTR_PLOT_BGCOLOR, 0x102030);
    graph.SetAttribute(ATTR_BACKCOLOR, 0xC0C0C0);
    const QImage img = Grab();
    const QRgb plot = qRgb(0x10, 0x20, 0x30);
    EXPECT_EQ(img.pixel(left + 1, top + 1), plot);
    EXPECT_EQ(img.pixel(left + w - 2, top + h - 2), plot);
    EXPECT_NE(img.pixel(left + w + 2, top + 5), plot);
    EXPECT_NE(img.pixel(left + 5, top + h + 2), plot);

    // Without axes the plot area is the whole control.
    graph.SetAttribute(ATTR_GRAPH_AXES_VISIBLE, 0);
    graph.GetAttribute(ATTR_PLOT_AREA_WIDTH, &w);
    graph.GetAttribute(ATTR_PLOT_AREA_LEFT, &left);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(left, 0);
}

TEST_F(GraphTest, PixelValueConversionsFollowTheManualAxes) {
    ASSERT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0.0, 7.5), 0);
    ASSERT_EQ(graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 0.5), 0);
    // 750 px for 7.5 s: 0.01 s per pixel; 387 px for 1 V.
    struct Case {
        int x, y;
        double xv, yv;
    } cases[] = {
        {GRAPH_MARGIN_LEFT, GRAPH_MARGIN_TOP, 0.0, 0.5},
        {GRAPH_MARGIN_LEFT + 750, GRAPH_MARGIN_TOP + 387, 7.5, -0.5},
        {GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 129, 1.0, 0.5 - 129.0 / 387.0},
    };
    for (const Case &c : cases) {
        double xv = 0, yv = 0;
        graph.PixelToValue(c.x, c.y, &xv, &yv);
        EXPECT_NEAR(xv, c.xv, 1e-12);
        EXPECT_NEAR(yv, c.yv, 1e-12);
        int x = 0, y = 0;
        graph.ValueToPixel(c.xv, c.yv, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    int mode = -1;
    double lo = 0, hi = 0;
    graph.GetAxisScaling(VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_MANUAL);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 7.5);
    // An empty or reversed range is refused and changes nothing.
    EXPECT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 2.0, 2.0), UIE_BAD_VALUE);
    EXPECT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 3.0, 1.0), UIE_BAD_VALUE);
    EXPECT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, NAN, 1.0), UIE_BAD_VALUE);
    graph.GetAxisScaling(VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_EQ(hi, 7.5);
}

TEST_F(GraphTest, PlotsKeptByHandle) {
    const float y[4] = {0, 1, 2, 3};
    const int a = graph.PlotWaveform(y, 4, VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    const int b = graph.PlotRectangle(0, 0, 1, 1, 0xFF, VAL_TRANSPARENT);
    const int c = graph.PlotPoint(1, 1, VAL_SOLID_SQUARE, 0xFF0000);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(graph.PlotCount(), 3);
    EXPECT_EQ(graph.DeletePlot(b, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_EQ(graph.DeletePlot(b, VAL_IMMEDIATE_DRAW), UIE_BAD_PLOT);
    EXPECT_EQ(graph.PlotCount(), 2);
    EXPECT_EQ(graph.SetPlotAttribute(a, ATTR_TRACE_COLOR, 0x00FF00), 0);
    EXPECT_EQ(graph.SetPlotAttribute(b, ATTR_TRACE_COLOR, 0x00FF00), UIE_BAD_PLOT);
    EXPECT_EQ(graph.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW), 0);
    EXPECT_EQ(graph.PlotCount(), 0);
    // A handle is never given out twice.
    const int d = graph.PlotLine(0, 0, 1, 1, 0xFFFFFF);
    EXPECT_GT(d, c);

    // Bad input is refused without adding a plot.
    struct Bad {
        const void *data;
        std::size_t n;
        int type;
        double dx;
    } bad[] = {{nullptr, 4, VAL_FLOAT, 1}, {y, 0, VAL_FLOAT, 1}, {y, 4, 99, 1}, {y, 4, VAL_FLOAT, 0},
               {y, 4, VAL_FLOAT, -1}, {y, 4, VAL_FLOAT, INFINITY}};
    for (const Bad &x : bad)
        EXPECT_EQ(graph.PlotWaveform(x.data, x.n, x.type, 1, 0, 0, x.dx, 0, 0, 0, 0), UIE_BAD_VALUE);
    EXPECT_EQ(graph.PlotCount(), 1);
}

// The samples are copied: changing the caller's array afterwards changes nothing drawn.
TEST_F(GraphTest, WaveformDataIsCopied) {
    NoCursors();
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 749);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
    std::vector<double> y(750, 0.0);
    y[300] = 1.0;
    graph.PlotWaveform(y.data(), y.size(), VAL_DOUBLE, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
    y[300] = 0.0;
    const QImage img = Grab();
    EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + 300, GRAPH_MARGIN_TOP + 50));
}

// A one-sample spike among 5,000,009 samples shows in its pixel column, and the repaint
// draws at most one segment per column.
TEST_F(GraphTest, OneSampleSpikeVisibleInHugePlot) {
    NoCursors();
    const std::size_t n = 5000009, spike = 3333333;
    std::vector<float> y(n, 0.0f);
    y[spike] = 1.0f;
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, static_cast<double>(n - 1));
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
    ASSERT_GT(graph.PlotWaveform(y.data(), n, VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF), 0);
    const QImage img = Grab();
    const int col = static_cast<int>(spike * 750 / (n - 1));   // 499
    const int x = GRAPH_MARGIN_LEFT + col;
    EXPECT_TRUE(IsTrace(img, x, GRAPH_MARGIN_TOP + 1));      // value 1 is the top row
    EXPECT_TRUE(IsTrace(img, x, GRAPH_MARGIN_TOP + 100));
    EXPECT_FALSE(IsTrace(img, x - 1, GRAPH_MARGIN_TOP + 100));
    EXPECT_FALSE(IsTrace(img, x + 1, GRAPH_MARGIN_TOP + 100));
    // The zero line is drawn all along (row of value 0: top + 387 / 2 rounded).
    const int zeroRow = GRAPH_MARGIN_TOP + 194;
    for (int c : {0, 1, 200, 498, 500, 749}) EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + c, zeroRow)) << c;
    const GraphPaintStats first = graph.LastPaintStats();
    EXPECT_LE(first.segmentsDrawn, 750);
    EXPECT_LT(first.samplesScanned, 750 * 2 * 64);   // partial blocks only, never the whole plot

    // Unchanged samples: a repaint (a cursor moved) reads no sample at all.
    graph.SetCursorAttribute(1, ATTR_CURSOR_ENABLED, 1);
    graph.SetCursor(1, 1000.0, 0.5);
    Grab();
    EXPECT_EQ(graph.LastPaintStats().samplesScanned, 0);
    EXPECT_LE(graph.LastPaintStats().segmentsDrawn, 750);
}

// Only part of the plot visible: spikes outside the x range are not drawn, inside they are.
TEST_F(GraphTest, PartialXRangeShowsOnlyItsSamples) {
    NoCursors();
    const std::size_t n = 200000;
    std::vector<std::int16_t> y(n, 0);
    y[50000] = 1000;    // before the range
    y[120000] = 1000;   // inside: x = 120000 on an axis 100000 .. 175000
    y[180000] = -1000;  // after the range
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 100000, 175000);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1000, 1000);
    graph.PlotWaveform(y.data(), n, VAL_SHORT_INTEGER, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
    const QImage img = Grab();
    const int col = (120000 - 100000) * 750 / 75000;   // 200
    EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + col, GRAPH_MARGIN_TOP + 20));
    int high = 0, low = 0;
    for (int c = 0; c < 750; ++c) {
        high += IsTrace(img, GRAPH_MARGIN_LEFT + c, GRAPH_MARGIN_TOP + 20);
        low += IsTrace(img, GRAPH_MARGIN_LEFT + c, GRAPH_MARGIN_TOP + 380);
    }
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

// Gain and offset scale the samples: int16 counts shown in volts.
TEST_F(GraphTest, GainAndOffsetApplied) {
    NoCursors();
    std::vector<std::int16_t> y(100000, 0);
    y[70000] = 8000;   // 8000 * 0.0001 - 0.5 = 0.3 V
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 99999);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
    graph.PlotWaveform(y.data(), y.size(), VAL_SHORT_INTEGER, 0.0001, -0.5, 0, 1, 0, 0, 0, 0xFFFFFF);
    const QImage img = Grab();
    const int col = static_cast<int>(70000LL * 750 / 99999);
    const int rowPeak = GRAPH_MARGIN_TOP + static_cast<int>(std::lround((1 - 0.3) * 387 / 2));
    const int rowBase = GRAPH_MARGIN_TOP + static_cast<int>(std::lround((1 + 0.5) * 387 / 2));
    EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + col, rowPeak));
    EXPECT_FALSE(IsTrace(img, GRAPH_MARGIN_LEFT + col, rowPeak - 2));
    EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + 10, rowBase));
}

// Fewer samples than columns: lines between the samples.
TEST_F(GraphTest, SparseWaveformJoinsItsSamples) {
    NoCursors();
    const float y[3] = {0.0f, 1.0f, 0.0f};
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 2);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 1);
    graph.PlotWaveform(y, 3, VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
    const QImage img = Grab();
    // Halfway between samples 0 and 1 (column 187) the line is at half height.
    EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + 187, GRAPH_MARGIN_TOP + 193) ||
                IsTrace(img, GRAPH_MARGIN_LEFT + 187, GRAPH_MARGIN_TOP + 194));
    EXPECT_EQ(graph.LastPaintStats().segmentsDrawn, 2);
}

TEST_F(GraphTest, RectanglesFilledAndOutlined) {
    NoCursors();
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 750);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 387);
    graph.PlotRectangle(100, 100, 200, 200, 0x6666CC, 0x6666CC);
    graph.PlotRectangle(400, 100, 500, 200, 0x00CCFF, VAL_TRANSPARENT);
    const QImage img = Grab();
    const int l = GRAPH_MARGIN_LEFT, t = GRAPH_MARGIN_TOP;
    EXPECT_EQ(img.pixel(l + 150, t + 387 - 150), qRgb(0x66, 0x66, 0xCC));
    EXPECT_EQ(img.pixel(l + 460, t + 387 - 140), qRgb(0, 0, 0));        // inside the outline: not filled
    EXPECT_EQ(img.pixel(l + 400, t + 387 - 150), qRgb(0x00, 0xCC, 0xFF));  // left edge of the outline
}

TEST_F(GraphTest, CursorsSetGetAndAttributes) {
    EXPECT_EQ(graph.SetCursor(1, 0.25, -0.125), 0);
    EXPECT_EQ(graph.SetCursor(2, 3.5, 1.0), 0);
    double x = 0, y = 0;
    graph.GetCursor(1, &x, &y);
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(y, -0.125);
    graph.GetCursor(2, &x, &y);
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(graph.SetCursor(3, 0, 0), UIE_BAD_VALUE);
    EXPECT_EQ(graph.SetCursor(0, 0, 0), UIE_BAD_VALUE);
    EXPECT_EQ(graph.SetCursor(1, NAN, 0), UIE_BAD_VALUE);
    EXPECT_EQ(graph.SetActiveCursor(2), 0);
    EXPECT_EQ(graph.ActiveCursor(), 2);
    EXPECT_EQ(graph.SetActiveCursor(3), UIE_BAD_VALUE);

    struct Attr {
        int attribute, value;
    } attrs[] = {{ATTR_CURSOR_COLOR, 0x123456}, {ATTR_CURSOR_POINT_STYLE, VAL_CROSS}, {ATTR_CURSOR_ENABLED, 0},
                 {ATTR_CURSOR_MODE, VAL_SNAP_TO_POINT}, {ATTR_CROSS_HAIR_STYLE, VAL_VERTICAL_LINE}};
    for (const Attr &a : attrs) {
        ASSERT_EQ(graph.SetCursorAttribute(2, a.attribute, a.value), 0);
        int v = -1;
        graph.GetCursorAttribute(2, a.attribute, &v);
        EXPECT_EQ(v, a.value) << a.attribute;
    }
    EXPECT_EQ(graph.SetCursorAttribute(2, ATTR_CURSOR_MODE, 77), UIE_BAD_VALUE);
    EXPECT_EQ(graph.SetCursorAttribute(2, ATTR_CROSS_HAIR_STYLE, 5), UIE_BAD_VALUE);

    // More cursors when asked.
    EXPECT_EQ(graph.SetAttribute(ATTR_NUM_CURSORS, 4), 0);
    EXPECT_EQ(graph.SetCursor(4, 1, 1), 0);
    int count = 0;
    graph.GetAttribute(ATTR_NUM_CURSORS, &count);
    EXPECT_EQ(count, 4);
}

// A cursor is drawn in its colour across the plot area; a transparent one is not drawn.
TEST_F(GraphTest, CursorDrawnInItsColour) {
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 750);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 387);
    graph.SetCursorAttribute(1, ATTR_CURSOR_COLOR, 0xFF0000);
    graph.SetCursorAttribute(2, ATTR_CURSOR_COLOR, VAL_TRANSPARENT);
    graph.SetCursor(1, 300, 100);
    graph.SetCursor(2, 600, 300);
    const QImage img = Grab();
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + 300, GRAPH_MARGIN_TOP + 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + 600, GRAPH_MARGIN_TOP + 20), qRgb(0, 0, 0));
}

// A cross-hair cursor draws both lines through its point; a vertical-line cursor only the line
// at its x, nothing along its y.
TEST_F(GraphTest, CursorShapes) {
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 750);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 387);
    graph.SetCursorAttribute(1, ATTR_CURSOR_COLOR, 0xFF0000);
    graph.SetCursorAttribute(2, ATTR_CURSOR_COLOR, 0x00FF00);
    graph.SetCursorAttribute(2, ATTR_CROSS_HAIR_STYLE, VAL_VERTICAL_LINE);
    graph.SetCursor(1, 200, 300);   // y 300 of 0 .. 387: pixel row 387 - 300 = 87
    graph.SetCursor(2, 500, 100);   // pixel row 287
    const QImage img = Grab();
    const struct {
        int x, y;
        QRgb want;
    } pixels[] = {
        {200, 20, qRgb(255, 0, 0)},  {200, 350, qRgb(255, 0, 0)},   // cursor 1, vertical line
        {40, 87, qRgb(255, 0, 0)},   {700, 87, qRgb(255, 0, 0)},    // cursor 1, horizontal line
        {500, 20, qRgb(0, 255, 0)},  {500, 350, qRgb(0, 255, 0)},   // cursor 2, vertical line
        {40, 287, qRgb(0, 0, 0)},    {700, 287, qRgb(0, 0, 0)},     // no horizontal line of cursor 2
    };
    for (const auto &p : pixels)
        EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + p.x, GRAPH_MARGIN_TOP + p.y), p.want) << p.x << "," << p.y;
}

// Press, drag and release over the plot area: the active cursor follows the mouse, with the
// events the programs expect, in order.
TEST_F(GraphTest, DraggingTheActiveCursor) {
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 7.5);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 0.5);
    graph.SetActiveCursor(2);
    const QPoint press(GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 50);
    const QPoint move(GRAPH_MARGIN_LEFT + 200, GRAPH_MARGIN_TOP + 60);
    const QPoint outside(kWidth - 2, 2);
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, move, Qt::NoButton, Qt::LeftButton);
    double x = 0, y = 0;
    graph.GetCursor(2, &x, &y);
    EXPECT_NEAR(x, 2.0, 1e-12);                 // 200 px at 0.01 s per px
    EXPECT_NEAR(y, 0.5 - 60.0 / 387.0, 1e-12);
    Mouse(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
    graph.GetCursor(2, &x, &y);
    EXPECT_NEAR(x, 7.5, 1e-12);                 // held at the edge of the plot area
    EXPECT_NEAR(y, 0.5, 1e-12);
    Mouse(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);

    const std::vector<Event> want = {
        {EVENT_LEFT_CLICK, press.y(), press.x()},       {EVENT_VAL_CHANGED, press.y(), press.x()},
        {EVENT_MOUSE_POINTER_MOVE, move.y(), move.x()}, {EVENT_VAL_CHANGED, move.y(), move.x()},
        {EVENT_MOUSE_POINTER_MOVE, outside.y(), outside.x()}, {EVENT_VAL_CHANGED, outside.y(), outside.x()},
        {EVENT_COMMIT, outside.y(), outside.x()},       {EVENT_LEFT_CLICK_UP, outside.y(), outside.x()},
    };
    EXPECT_EQ(events, want);
    graph.GetCursor(1, &x, &y);
    EXPECT_EQ(x, 0.0);   // the other cursor stayed
}

TEST_F(GraphTest, ClicksThatDoNotMoveACursor) {
    const QPoint inPlot(GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 50);
    struct Case {
        const char *name;
        int swallow;
        bool hot;
        bool enabled;
        QPoint pos;
    } cases[] = {
        {"callback swallows the click", EVENT_LEFT_CLICK, true, true, inPlot},
        {"indicator mode", -1, false, true, inPlot},
        {"active cursor disabled", -1, true, false, inPlot},
        {"press outside the plot area", -1, true, true, QPoint(5, 5)},
    };
    for (const Case &c : cases) {
        graph.SetCursor(1, 0, 0);
        graph.SetActiveCursor(1);
        graph.SetCursorAttribute(1, ATTR_CURSOR_ENABLED, c.enabled);
        graph.SetAttribute(ATTR_CTRL_MODE, c.hot ? 1 : 0);
        swallow = c.swallow;
        events.clear();
        Mouse(QEvent::MouseButtonPress, c.pos, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, c.pos, Qt::LeftButton, Qt::NoButton);
        double x = 1, y = 1;
        graph.GetCursor(1, &x, &y);
        EXPECT_EQ(x, 0.0) << c.name;
        const std::vector<Event> want = {{EVENT_LEFT_CLICK, c.pos.y(), c.pos.x()},
                                         {EVENT_LEFT_CLICK_UP, c.pos.y(), c.pos.x()}};
        EXPECT_EQ(events, want) << c.name;
    }
}

TEST_F(GraphTest, RightClickReportsPressAndRelease) {
    const QPoint pos(GRAPH_MARGIN_LEFT + 10, GRAPH_MARGIN_TOP + 20);
    Mouse(QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
    const std::vector<Event> want = {{EVENT_RIGHT_CLICK, pos.y(), pos.x()}, {EVENT_RIGHT_CLICK_UP, pos.y(), pos.x()}};
    EXPECT_EQ(events, want);
}

// Snapping cursor: a click goes to the nearest sample; arrow keys step sample by sample
// and report a commit.
TEST_F(GraphTest, SnappingCursorAndArrowKeys) {
    std::vector<float> y(751);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(i) / 1000.0f;
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 0.75);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
    graph.PlotWaveform(y.data(), y.size(), VAL_FLOAT, 1, 0, 0, 0.001, 0, 0, 0, 0xFFFFFF);
    graph.SetCursorAttribute(1, ATTR_CURSOR_MODE, VAL_SNAP_TO_POINT);
    const QPoint pos(GRAPH_MARGIN_LEFT + 300, GRAPH_MARGIN_TOP + 5);
    Mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    double x = 0, v = 0;
    graph.GetCursor(1, &x, &v);
    EXPECT_NEAR(x, 0.300, 1e-12);
    EXPECT_FLOAT_EQ(static_cast<float>(v), 0.300f);

    events.clear();
    Key(Qt::Key_Right);
    graph.GetCursor(1, &x, &v);
    EXPECT_NEAR(x, 0.301, 1e-12);
    EXPECT_FLOAT_EQ(static_cast<float>(v), 0.301f);
    const std::vector<Event> want = {{EVENT_KEYPRESS, VAL_RIGHT_ARROW_VKEY, 0}, {EVENT_COMMIT, 0, 0}};
    EXPECT_EQ(events, want);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    graph.GetCursor(1, &x, &v);
    EXPECT_NEAR(x, 0.299, 1e-12);
}

// Digital lines: one 0/1 line from 16-bit samples, a single high sample among a million
// visible in its column; two lines in two bands.
TEST_F(GraphTest, DigitalLines) {
    GraphWidget dig(nullptr, true);
    dig.resize(kWidth, kHeight);
    dig.SetCursorAttribute(1, ATTR_CURSOR_ENABLED, 0);
    dig.SetCursorAttribute(2, ATTR_CURSOR_ENABLED, 0);
    const std::size_t n = 1000001;
    std::vector<std::int16_t> flags(n, 0);
    flags[600000] = 1;
    ASSERT_GT(dig.PlotDigital(flags.data(), n, VAL_SHORT_INTEGER, 1), 0);
    QImage img = dig.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb green = qRgb(0, 255, 0);
    const int col = static_cast<int>(600000LL * 750 / (n - 1));   // 450
    const int high = GRAPH_MARGIN_TOP + 3, low = GRAPH_MARGIN_TOP + 387 - 4;
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + col, high), green);
    EXPECT_NE(img.pixel(GRAPH_MARGIN_LEFT + col - 2, high), green);
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + 10, low), green);
    EXPECT_LE(dig.LastPaintStats().segmentsDrawn, 750);

    // Bits 0 and 1 as two lines: bit 1 high over the second half only.
    dig.DeletePlot(VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
    std::vector<std::int16_t> two(1000, 1);
    for (std::size_t i = 500; i < two.size(); ++i) two[i] = 3;
    dig.PlotDigital(two.data(), two.size(), VAL_SHORT_INTEGER, 2);
    img = dig.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int band = 387 / 2;
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 3), green);                 // line 0 high
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 2 * band - 4), green);      // line 1 low
    EXPECT_EQ(img.pixel(GRAPH_MARGIN_LEFT + 600, GRAPH_MARGIN_TOP + band + 3), green);          // line 1 high
}

TEST_F(GraphTest, CloneCopiesPlotsCursorsAndAxes) {
    const float y[4] = {0, 1, 2, 3};
    graph.PlotWaveform(y, 4, VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
    graph.SetCursor(2, 1.5, 2.5);
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, -1, 5);
    std::unique_ptr<GraphWidget> copy(graph.Clone(nullptr));
    EXPECT_EQ(copy->PlotCount(), 1);
    double x = 0, v = 0;
    copy->GetCursor(2, &x, &v);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(v, 2.5);
    double lo = 0, hi = 0;
    copy->GetAxisScaling(VAL_XAXIS, nullptr, &lo, &hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(copy->size(), graph.size());
    // Deleting in the copy leaves the original alone.
    copy->DeletePlot(VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
    EXPECT_EQ(graph.PlotCount(), 1);
}

// Delete and replot of the same size reuses the storage; the new samples are what is drawn.
TEST_F(GraphTest, ReplotAfterDeleteDrawsTheNewSamples) {
    NoCursors();
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 99999);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
    std::vector<float> y(100000, 0.0f);
    y[10000] = 1.0f;
    graph.PlotWaveform(y.data(), y.size(), VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
    Grab();
    graph.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    y[10000] = 0.0f;
    y[90000] = 1.0f;
    graph.PlotWaveform(y.data(), y.size(), VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
    const QImage img = Grab();
    EXPECT_FALSE(IsTrace(img, GRAPH_MARGIN_LEFT + static_cast<int>(10000LL * 750 / 99999), GRAPH_MARGIN_TOP + 50));
    EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + static_cast<int>(90000LL * 750 / 99999), GRAPH_MARGIN_TOP + 50));
}

// Never more segments than columns, from one sample to many, and something is always drawn.
TEST_F(GraphTest, SegmentsNeverExceedColumns) {
    NoCursors();
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{749}, std::size_t{750}, std::size_t{751},
                          std::size_t{1500}, std::size_t{100003}}) {
        std::vector<float> y(n);
        for (std::size_t i = 0; i < n; ++i) y[i] = (i % 2) ? 0.5f : -0.5f;
        graph.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, n > 1 ? static_cast<double>(n - 1) : 1.0);
        graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
        graph.PlotWaveform(y.data(), n, VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF);
        const QImage img = Grab();
        const long segs = graph.LastPaintStats().segmentsDrawn;
        EXPECT_GE(segs, 1) << n;
        EXPECT_LE(segs, 750) << n;
        int lit = 0;
        for (int r = GRAPH_MARGIN_TOP; r < GRAPH_MARGIN_TOP + 387; ++r) lit += IsTrace(img, GRAPH_MARGIN_LEFT, r);
        EXPECT_GE(lit, 1) << n;   // the first sample is drawn at the left edge
    }
}

// Autoscaled axes take the extent of the plots (waveform values with gain and offset).
TEST_F(GraphTest, AutoscaleFollowsThePlots) {
    double lo = 0, hi = 0;
    int mode = -1;
    graph.GetAxisScaling(VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_AUTOSCALE);
    const std::int16_t y[4] = {-200, 50, 400, 0};
    graph.PlotWaveform(y, 4, VAL_SHORT_INTEGER, 0.01, 1.0, 2.0, 0.5, 0, 0, 0, 0xFFFFFF);
    graph.GetAxisScaling(VAL_XAXIS, nullptr, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 2.0);
    EXPECT_DOUBLE_EQ(hi, 3.5);
    graph.GetAxisScaling(VAL_LEFT_YAXIS, nullptr, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, -1.0);   // -200 * 0.01 + 1
    EXPECT_DOUBLE_EQ(hi, 5.0);    // 400 * 0.01 + 1
    graph.PlotPoint(10.0, -3.0, VAL_SOLID_SQUARE, 0xFF);
    graph.GetAxisScaling(VAL_XAXIS, nullptr, &lo, &hi);
    EXPECT_DOUBLE_EQ(hi, 10.0);
    graph.GetAxisScaling(VAL_LEFT_YAXIS, nullptr, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, -3.0);
}

// XY plot: a line between its points; points in one column merge into one vertical span.
TEST_F(GraphTest, XYPlotDrawsBetweenItsPoints) {
    NoCursors();
    graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 750);
    graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, 0, 387);
    const double x[4] = {100, 100.2, 100.4, 500};
    const double y[4] = {100, 300, 200, 200};
    ASSERT_GT(graph.PlotXY(x, y, 4, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF), 0);
    const QImage img = Grab();
    const int l = GRAPH_MARGIN_LEFT, t = GRAPH_MARGIN_TOP;
    EXPECT_TRUE(IsTrace(img, l + 100, t + 387 - 250));   // the vertical span 100 .. 300 at x = 100
    EXPECT_TRUE(IsTrace(img, l + 300, t + 387 - 200));   // the horizontal run to x = 500
    EXPECT_EQ(graph.LastPaintStats().segmentsDrawn, 2);
}

// Inside a parent (the panel's client area) clicks and the cursor changes they cause report the
// position in the parent; pointer moves report it in the graph.
TEST(GraphInParent, ClicksReportPositionsInTheParent) {
    QWidget host;
    host.resize(kWidth + 100, kHeight + 100);
    GraphWidget graph(&host);
    graph.setGeometry(40, 25, kWidth, kHeight);
    std::vector<Event> events;
    graph.SetEventSink([&](int e, int d1, int d2) {
        events.push_back({e, d1, d2});
        return 0;
    });
    graph.SetActiveCursor(1);
    const auto mouse = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(pos), graph.mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&graph, &e);
    };
    const QPoint a(GRAPH_MARGIN_LEFT + 10, GRAPH_MARGIN_TOP + 20), b(GRAPH_MARGIN_LEFT + 30, GRAPH_MARGIN_TOP + 40);
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, a, Qt::LeftButton, Qt::LeftButton);
    const std::vector<Event> want = {
        {EVENT_LEFT_CLICK, a.y() + 25, a.x() + 40},       {EVENT_VAL_CHANGED, a.y() + 25, a.x() + 40},
        {EVENT_MOUSE_POINTER_MOVE, b.y(), b.x()},         {EVENT_VAL_CHANGED, b.y() + 25, b.x() + 40},
        {EVENT_COMMIT, b.y() + 25, b.x() + 40},           {EVENT_LEFT_CLICK_UP, b.y() + 25, b.x() + 40},
        {EVENT_LEFT_CLICK, a.y() + 25, a.x() + 40},       {EVENT_VAL_CHANGED, a.y() + 25, a.x() + 40},
        {EVENT_LEFT_DOUBLE_CLICK, a.y() + 25, a.x() + 40},
    };
    EXPECT_EQ(events, want);
}

// Segments are kept with a plot between paints: every change of what they depend on (y range,
// x range, size of the plot area) draws them anew, and going back draws the first picture again.
TEST_F(GraphTest, KeptSegmentsFollowTheAxesAndTheSize) {
    NoCursors();
    struct Case {
        const char *name;
        std::size_t n;   // dense (more samples than columns) or sparse
    } cases[] = {{"dense", 100000}, {"sparse", 300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        graph.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        graph.resize(kWidth, kHeight);
        std::vector<float> y(c.n, 0.0f);   // a flat line at 0 with a step to 0.5 in the second half
        for (std::size_t i = c.n / 2; i < c.n; ++i) y[i] = 0.5f;
        const double last = static_cast<double>(c.n - 1);
        graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, last);
        graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
        ASSERT_GT(graph.PlotWaveform(y.data(), c.n, VAL_FLOAT, 1, 0, 0, 1, 0, 0, 0, 0xFFFFFF), 0);
        const QImage first = Grab();
        const int zero = GRAPH_MARGIN_TOP + 194;     // value 0 on -1 .. 1
        EXPECT_TRUE(IsTrace(first, GRAPH_MARGIN_LEFT + 100, zero));

        graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 1.5);   // value 0 moves down
        QImage img = Grab();
        EXPECT_FALSE(IsTrace(img, GRAPH_MARGIN_LEFT + 100, zero));
        EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 290));

        graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
        graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, last / 2, last);   // only the step's high part
        img = Grab();
        EXPECT_FALSE(IsTrace(img, GRAPH_MARGIN_LEFT + 100, zero));
        EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + 100, GRAPH_MARGIN_TOP + 97));   // value 0.5

        graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, last);
        graph.resize(kWidth - 300, kHeight);   // the step moves to column 225 of 450
        img = Grab();
        EXPECT_TRUE(IsTrace(img, GRAPH_MARGIN_LEFT + 100, zero));
        EXPECT_FALSE(IsTrace(img, GRAPH_MARGIN_LEFT + 300, zero));

        graph.resize(kWidth, kHeight);
        EXPECT_EQ(Grab(), first);
    }
}

namespace {

// The number of pixels where two graphs' pictures differ, and the first of them.
::testing::AssertionResult SamePicture(GraphWidget &composed, GraphWidget &drawn) {
    const QImage a = composed.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = drawn.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    long differ = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differ++ == 0) first = QPoint(x, y);
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, first at (" << first.x() << ", " << first.y()
                                         << "): " << QString::number(a.pixel(first), 16).toStdString()
                                         << " composed, " << QString::number(b.pixel(first), 16).toStdString() << " drawn";
}

long CountColour(GraphWidget &g, QRgb colour) {
    const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

}  // namespace

// The composed paint (kept background, column spans written into the picture) gives the picture
// QPainter draws, pixel for pixel, for traces of every shape, at the borders of the plot area,
// with values far outside the axes, and with the plots and pens it leaves to QPainter.
TEST(ComposedPaint, SamePictureAsDrawingEveryPart) {
    const float nan = std::nanf(""), inf = INFINITY;
    auto dense = [](std::size_t n, auto f) {
        std::vector<float> y(n);
        for (std::size_t i = 0; i < n; ++i) y[i] = f(i);
        return y;
    };
    auto wave = [](GraphWidget &g, const std::vector<float> &y, int style = VAL_THIN_LINE, int line = VAL_SOLID,
                   int colour = 0xFFFFFF) {
        g.PlotWaveform(y.data(), y.size(), VAL_FLOAT, 1, 0, 0, 1, style, VAL_EMPTY_SQUARE, line, colour);
    };
    auto axes = [](GraphWidget &g, double x0, double x1, double y0, double y1) {
        g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, x0, x1);
        g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, y0, y1);
    };
    struct Case {
        const char *name;
        int width = kWidth;
        bool digital = false;
        bool cursors = false;
        std::function<void(GraphWidget &)> setup;
        QRgb trace = qRgb(255, 255, 255);   // a colour the picture must show
    };
    const std::vector<float> zeros(100000, 0.0f);
    const std::vector<float> sine = dense(5000, [](std::size_t i) { return static_cast<float>(std::sin(i * 0.01)); });
    // Columns whose spans do not meet: the trace is stretched to join them, up and down.
    const std::vector<float> steps =
        dense(100000, [](std::size_t i) { return (i / 130) % 2 ? 0.8f : -0.8f + 0.001f * static_cast<float>(i % 7); });
    const std::vector<float> wide = dense(100000, [](std::size_t i) { return 3.0f * std::sin(i * 1e-4f); });
    std::vector<float> odd(100000, 0.25f);
    const float specials[] = {nan, inf, -inf, 1e30f, -1e30f, 3.4e38f, nan, nan};
    for (std::size_t k = 0; k < 8; ++k) odd[10000 + k * 11000] = specials[k];
    for (std::size_t i = 60000; i < 60500; ++i) odd[i] = nan;
    std::vector<std::int16_t> flags(1000001, 0);
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = static_cast<std::int16_t>(((i / 9000) & 1) | ((i / 200000) & 2));
    flags[600000] ^= 1;

    const std::vector<Case> cases = {
        {"flat", kWidth, false, false, [&](GraphWidget &g) { axes(g, 0, 99999, -1, 1), wave(g, zeros); }},
        {"one column", GRAPH_MARGIN_LEFT + GRAPH_MARGIN_RIGHT + 1, false, false,
         [&](GraphWidget &g) { axes(g, 0, 4999, -1, 1), wave(g, sine); }},
        {"spans apart and crossing", kWidth, false, false, [&](GraphWidget &g) { axes(g, 0, 99999, -1, 1), wave(g, steps); }},
        {"clipped at every border", kWidth, false, false,
         [&](GraphWidget &g) { axes(g, -5000, 104999, -1, 1), wave(g, wide, VAL_THIN_LINE, VAL_SOLID, 0x00FF80); },
         qRgb(0, 255, 0x80)},
        {"NaN, infinite and huge values", kWidth, false, false, [&](GraphWidget &g) { axes(g, 0, 99999, -1, 1), wave(g, odd); }},
        {"autoscaled to huge values", kWidth, false, false, [&](GraphWidget &g) { wave(g, odd); }},
        {"digital lines", kWidth, true, false,
         [&](GraphWidget &g) { g.PlotDigital(flags.data(), flags.size(), VAL_SHORT_INTEGER, 2); }, qRgb(0, 255, 0)},
        {"zone, text and cursors over the trace", kWidth, false, true,
         [&](GraphWidget &g) {
             axes(g, 0, 99999, -1.5, 1.5);
             g.PlotRectangle(20000, 1, 40000, -1, 0x404080, 0x404080);
             wave(g, steps);
             g.PlotText(50000, 0.5, "0.5 V", 0xFFFF00);
             g.PlotRectangle(30000, 1.2, 70000, -1.2, 0xFF0000, VAL_TRANSPARENT);
             g.SetCursor(1, 30000, 0.8);
             g.SetCursor(2, 99999, -1.5);
         }},
        {"pens left to QPainter", kWidth, false, false,
         [&](GraphWidget &g) {
             axes(g, 0, 99999, -1.5, 1.5);
             wave(g, steps, VAL_FAT_LINE);
             const std::vector<float> low = dense(100000, [](std::size_t i) { return -1.2f + 0.1f * std::sin(i * 1e-3f); });
             wave(g, low, VAL_THIN_LINE, VAL_DASH, 0xFF8000);
             const std::vector<float> few = {0.1f, 0.9f, -0.4f, 1.4f};
             g.PlotWaveform(few.data(), few.size(), VAL_FLOAT, 1, 0, 0, 33333, VAL_CONNECTED_POINTS, VAL_SOLID_SQUARE,
                            VAL_SOLID, 0x00FFFF);
             const double xs[] = {0, 10, 10, 50000, 99999}, ys[] = {0, 1, -1, 0.2, 0.2};
             g.PlotXY(xs, ys, 5, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, 0, VAL_SOLID, 0xFF00FF);
         }},
        {"axes hidden, own colours", kWidth, false, true,
         [&](GraphWidget &g) {
             g.SetAttribute(ATTR_GRAPH_AXES_VISIBLE, 0);
             g.SetAttribute(ATTR_PLOT_BGCOLOR, 0x102030);
             g.SetAttribute(ATTR_BACKCOLOR, 0x808000);
             axes(g, 0, 99999, -1, 1);
             wave(g, steps, VAL_THIN_LINE, VAL_SOLID, 0x20C020);
         },
         qRgb(0x20, 0xC0, 0x20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GraphWidget composed(nullptr, c.digital), drawn(nullptr, c.digital);
        drawn.SetComposedPaint(false);
        for (GraphWidget *g : {&composed, &drawn}) {
            g->resize(c.width, kHeight);
            if (!c.cursors) {
                g->SetCursorAttribute(1, ATTR_CURSOR_ENABLED, 0);
                g->SetCursorAttribute(2, ATTR_CURSOR_ENABLED, 0);
            }
            c.setup(*g);
        }
        EXPECT_TRUE(SamePicture(composed, drawn));
        EXPECT_GT(CountColour(composed, c.trace), 0);
        EXPECT_EQ(composed.LastPaintStats().segmentsDrawn, drawn.LastPaintStats().segmentsDrawn);
    }
}

// The kept background follows whatever it shows: ranges (labels), colours, font, size, axes
// shown or hidden; over an unchanged background, whatever a paint drew (traces, rectangles,
// texts, markers, cursors) leaves nothing behind once it is gone or moved, and a trace plotted
// again with a few columns changed (under cursors, over a zone) shows all of its new columns.
TEST(ComposedPaint, KeptBackgroundFollowsEveryChange) {
    GraphWidget composed, drawn;
    drawn.SetComposedPaint(false);
    std::vector<float> a(100000), b(100000);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<float>(std::sin(i * 2e-4));
        b[i] = static_cast<float>(0.5 * std::cos(i * 3e-4));
    }
    QFont big = composed.font();
    big.setPixelSize(15);
    int zone = 0, frame = 0, item = 0;   // handles, the same in both graphs
    auto gone = [&](GraphWidget &g) { g.DeletePlot(item, VAL_DELAYED_DRAW); };
    std::vector<float> edited = b;   // b with a few samples changed, in one column and across two
    edited[50000] = 0.9f;
    edited[70010] = -0.95f;
    edited[70011] = 0.95f;
    auto replot = [](GraphWidget &g, const std::vector<float> &y) {
        g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        g.PlotWaveform(y.data(), y.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    };
    struct Step {
        const char *name;
        std::function<void(GraphWidget &)> change;
    } steps[] = {
        {"first plot",
         [&](GraphWidget &g) {
             g.resize(kWidth, kHeight);
             g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 99999);
             g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
             g.PlotWaveform(a.data(), a.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         }},
        {"new trace, same axes",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotWaveform(b.data(), b.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         }},
        {"cursor moved", [&](GraphWidget &g) { g.SetCursor(1, 12345, 0.25); }},
        // An edit: the trace plotted again with a few columns changed, under the cursors' lines
        // and over a zone, then as it was.
        {"one sample changed", [&](GraphWidget &g) { replot(g, edited); }},
        {"the sample back", [&](GraphWidget &g) { replot(g, b); }},
        {"cursors across the edit",
         [&](GraphWidget &g) {
             g.SetCursor(1, 50000, 0.9);
             g.SetCursor(2, 20000, 0.1);
         }},
        {"edited again under the cursors", [&](GraphWidget &g) { replot(g, edited); }},
        {"zone under the edited trace",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotRectangle(45000, 0.95, 60000, -0.95, 0x404080, 0x404080);
             g.PlotWaveform(b.data(), b.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         }},
        {"edited over the zone",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotRectangle(45000, 0.95, 60000, -0.95, 0x404080, 0x404080);
             g.PlotWaveform(edited.data(), edited.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         }},
        {"zone gone, trace as before", [&](GraphWidget &g) { replot(g, b); }},
        {"cursor moved back", [&](GraphWidget &g) { g.SetCursor(1, 12345, 0.25); }},
        {"zone and frame",
         [&](GraphWidget &g) {
             zone = g.PlotRectangle(20000, 0.8, 40000, -0.8, 0x404080, 0x404080);
             frame = g.PlotRectangle(10000, 0.9, 70000, -0.9, 0xFF0000, VAL_TRANSPARENT);
         }},
        {"zone and frame gone",
         [&](GraphWidget &g) {
             g.DeletePlot(zone, VAL_DELAYED_DRAW);
             g.DeletePlot(frame, VAL_DELAYED_DRAW);
         }},
        {"text", [&](GraphWidget &g) { item = g.PlotText(50000, 0.5, "1.25 V", 0xFFFF00); }},
        {"text gone", gone},
        {"points with markers",
         [&](GraphWidget &g) {
             const float few[] = {0.1f, 0.9f, -0.4f, 0.7f};
             item = g.PlotWaveform(few, 4, VAL_FLOAT, 1, 0, 30000, 9000, VAL_CONNECTED_POINTS, VAL_SOLID_SQUARE,
                                   VAL_SOLID, 0x00FFFF);
         }},
        {"points gone", gone},
        {"line", [&](GraphWidget &g) { item = g.PlotLine(1000, -0.9, 98000, 0.9, 0xFF8000); }},
        {"line gone", gone},
        {"fat XY line",
         [&](GraphWidget &g) {
             const double xs[] = {60000, 61000, 61000, 90000}, ys[] = {0.9, -0.9, 0.3, 0.3};
             item = g.PlotXY(xs, ys, 4, VAL_DOUBLE, VAL_DOUBLE, VAL_FAT_LINE, 0, VAL_SOLID, 0xFF00FF);
         }},
        {"fat XY line gone", gone},
        {"marker point", [&](GraphWidget &g) { item = g.PlotPoint(80000, -0.5, VAL_CROSS, 0xFFFFFF); }},
        {"marker point gone", gone},
        {"cursors moved again", [&](GraphWidget &g) {
             g.SetCursor(1, 99999, -1);
             g.SetCursor(2, 0, 1);
         }},
        {"y range", [&](GraphWidget &g) { g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.7, 0.9); }},
        {"x range", [&](GraphWidget &g) { g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 5000, 60000); }},
        {"autoscale", [&](GraphWidget &g) { g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0); }},
        {"plot area colour", [&](GraphWidget &g) { g.SetAttribute(ATTR_PLOT_BGCOLOR, 0x203040); }},
        {"frame colour", [&](GraphWidget &g) { g.SetAttribute(ATTR_BACKCOLOR, 0xC0C0FF); }},
        {"font", [&](GraphWidget &g) { g.setFont(big); }},
        {"smaller", [&](GraphWidget &g) { g.resize(kWidth - 200, kHeight - 100); }},
        {"axes hidden", [&](GraphWidget &g) { g.SetAttribute(ATTR_GRAPH_AXES_VISIBLE, 0); }},
        {"axes shown again", [&](GraphWidget &g) { g.SetAttribute(ATTR_GRAPH_AXES_VISIBLE, 1); }},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.change(composed);
        s.change(drawn);
        EXPECT_TRUE(SamePicture(composed, drawn));
    }
}

namespace {

// The regions a widget's paint events covered.
struct PaintRegions : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent *>(e)->region());
        return false;
    }
};

}  // namespace

// A shown graph after changes inside its plot area: only what changed in the plot area is
// painted again while the labels around it stay (a trace plotted again as it was, nothing but the
// cursor's lines), the whole widget when they change; a part the system asks for (a widget laid
// over the graph and taken away) is painted whole; the window shows, pixel for pixel, the picture
// QPainter draws of the new state.
TEST(ComposedPaint, WindowRepaintedWhereItChanged) {
    GraphWidget composed, drawn;
    drawn.SetComposedPaint(false);
    std::vector<float> a(200000), b(200000);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<float>(std::sin(i * 1e-4));
        b[i] = static_cast<float>(0.6 * std::cos(i * 7e-4));
    }
    for (GraphWidget *g : {&composed, &drawn}) {
        g->resize(kWidth, kHeight);
        g->SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 199999);
        g->SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 1);
        g->PlotWaveform(a.data(), a.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
    }
    composed.show();
    for (int i = 0; i < 200 && !(composed.windowHandle() && composed.windowHandle()->isExposed()); ++i)
        QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(composed.windowHandle() && composed.windowHandle()->isExposed());
    PaintRegions painted;
    composed.installEventFilter(&painted);
    const QRect area = composed.PlotArea();
    int zone = 0;
    const struct Step {
        const char *name;
        std::function<void(GraphWidget &)> change;
        bool areaOnly;
        double maxShare = 1.0;   // of the plot area's pixels painted again
    } steps[] = {
        {"new trace",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotWaveform(b.data(), b.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         },
         true},
        {"cursor moved", [&](GraphWidget &g) { g.SetCursor(1, 150000, 0.5); }, true},
        {"the same trace again",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotWaveform(b.data(), b.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         },
         true, 0.02},
        {"a widget over the plot area taken away",
         [&](GraphWidget &g) {
             if (&g != &composed) return;
             auto *over = new QWidget(&g);
             over->setAutoFillBackground(true);
             QPalette red = over->palette();
             red.setColor(QPalette::Window, Qt::red);
             over->setPalette(red);
             over->setGeometry(area.adjusted(100, 50, -300, -100));
             over->show();
             QApplication::processEvents();
             delete over;
         },
         true},
        {"zone", [&](GraphWidget &g) { zone = g.PlotRectangle(20000, 0.8, 90000, -0.8, 0x404080, 0x404080); }, true},
        {"zone gone", [&](GraphWidget &g) { g.DeletePlot(zone, VAL_IMMEDIATE_DRAW); }, true},
        {"x range", [&](GraphWidget &g) { g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 10000, 150000); }, false},
        {"trace over the new range",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotWaveform(a.data(), a.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0x00FF00);
         },
         true},
        // Autoscaled, the labels may follow the plots: all is painted.
        {"autoscale", [&](GraphWidget &g) { g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0); }, false},
        {"trace of another height",
         [&](GraphWidget &g) {
             g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
             g.PlotWaveform(b.data(), b.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
         },
         false},
        {"manual again", [&](GraphWidget &g) { g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -2, 2); }, false},
        {"frame colour", [&](GraphWidget &g) { g.SetAttribute(ATTR_BACKCOLOR, 0xC0C0FF); }, false},
        {"cursor after the colour", [&](GraphWidget &g) { g.SetCursor(1, 20000, -1.5); }, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        painted.regions.clear();
        s.change(composed);
        s.change(drawn);
        QApplication::processEvents();
        ASSERT_FALSE(painted.regions.empty());
        QRegion all;
        for (const QRegion &r : painted.regions) all += r;
        if (s.areaOnly) {
            EXPECT_TRUE(all.subtracted(QRegion(area)).isEmpty());
            long pixels = 0;
            for (const QRect &r : all) pixels += static_cast<long>(r.width()) * r.height();
            EXPECT_LE(pixels, static_cast<long>(s.maxShare * area.width() * area.height()));
        } else {
            EXPECT_EQ(all, QRegion(composed.rect()));
        }
        const QImage shown =
            composed.screen()->grabWindow(composed.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage want = drawn.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), want.size());
        long differ = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) differ += shown.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
    composed.removeEventFilter(&painted);
}

namespace {

// The pixels of `shown` in the rectangle `at` against `want` (of that rectangle's size), and
// the first that differs.
::testing::AssertionResult SamePixels(const QImage &shown, const QRect &at, const QImage &want) {
    if (!shown.rect().contains(at) || want.size() != at.size()) return ::testing::AssertionFailure() << "sizes differ";
    long differ = 0;
    QPoint first;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (shown.pixel(at.left() + x, at.top() + y) != want.pixel(x, y) && differ++ == 0) first = QPoint(x, y);
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, first at (" << first.x() << ", " << first.y()
                                         << "): " << QString::number(shown.pixel(first + at.topLeft()), 16).toStdString()
                                         << " shown, " << QString::number(want.pixel(first), 16).toStdString()
                                         << " drawn";
}

// Every plot of `g` replaced by one waveform of `y`.
void Replot(GraphWidget &g, const std::vector<float> &y, int colour = 0xFFFFFF) {
    g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    g.PlotWaveform(y.data(), y.size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, colour);
}

// Two traces of 200,000 samples: slow waves with fast ripples, so that every column holds a span.
std::vector<float> RippledWave(double slow, double slowSize, double fast, double fastSize, bool cosine) {
    std::vector<float> y(200000);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<float>(slowSize * (cosine ? std::cos(i * slow) : std::sin(i * slow)) +
                                  fastSize * std::sin(i * fast));
    return y;
}

// A composed graph inside a shown window at `at` (away from the window's corner) and the same
// graph drawn directly, whose pixels the window must show. Both start with `y` over all its
// points, a y range of -1.5..1.5 and cursor 1 placed.
class GraphInWindow {
  public:
    struct Step {
        const char *name;
        std::function<void(GraphWidget &)> change;
        bool inWindow;   // composed in the window's buffer
    };

    GraphInWindow(const QRect &at, const std::vector<float> &y) : composed_(new GraphWidget(&window_)), at_(at) {
        window_.resize(kWidth + 40, kHeight + 30);
        composed_->setGeometry(at);
        drawn_.SetComposedPaint(false);
        drawn_.resize(kWidth, kHeight);
        for (GraphWidget *g : {composed_, &drawn_}) {
            g->SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, static_cast<double>(y.size() - 1));
            g->SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1.5, 1.5);
            g->SetCursor(1, 30000, 0.5);
            Replot(*g, y);
        }
        window_.show();
        for (int i = 0; i < 200 && !Exposed(); ++i) QApplication::processEvents();
        QApplication::processEvents();
    }
    bool Exposed() const { return window_.windowHandle() && window_.windowHandle()->isExposed(); }
    GraphWidget &Composed() { return *composed_; }

    // Each step made on both graphs; then the path the composed one took and the window's pixels.
    void Run(std::initializer_list<Step> steps) {
        for (const Step &s : steps) {
            SCOPED_TRACE(s.name);
            Both(s.change);
            EXPECT_EQ(composed_->LastPaintStats().composedInWindow, s.inWindow);
            EXPECT_TRUE(ShowsDrawn());
        }
    }
    // A change made on both graphs, and the paints it asks for done.
    void Both(const std::function<void(GraphWidget &)> &change) {
        change(*composed_);
        change(drawn_);
        QApplication::processEvents();
    }
    // A red widget laid over `r` of the composed graph, shown.
    QWidget *Cover(const QRect &r) {
        auto *over = new QWidget(composed_);
        over->setAutoFillBackground(true);
        QPalette red = over->palette();
        red.setColor(QPalette::Window, Qt::red);
        over->setPalette(red);
        over->setGeometry(r);
        over->show();
        QApplication::processEvents();
        return over;
    }
    // The window shows the drawn graph, with `covered` red where a widget covers it.
    ::testing::AssertionResult ShowsDrawn(const QRect &covered = QRect()) {
        QImage want = drawn_.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!covered.isEmpty()) {
            QPainter p(&want);
            p.fillRect(covered, Qt::red);
        }
        const QImage shown =
            window_.screen()->grabWindow(window_.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return SamePixels(shown, at_, want);
    }

  private:
    QWidget window_;
    GraphWidget *composed_;   // a child of the window
    GraphWidget drawn_;
    QRect at_;
};

}  // namespace

// A graph inside a window, away from its corner: a change of every sample (each column
// replotted) is composed straight in the window's buffer, and whatever is painted afterwards
// over only a part of the plot area (an edit, a cursor moved, a part a widget laid over the graph
// covered, a zone, a text) shows the state it was asked for, nothing of a trace from before.
// With a widget over the plot area, a change of every sample leaves that widget's pixels alone.
TEST(ComposedPaint, WholeChangesComposedInTheWindow) {
    const std::vector<float> a = RippledWave(1e-4, 1, 0.3, 0.2, false);
    const std::vector<float> b = RippledWave(7e-4, 0.6, 0.7, -0.1, true);
    std::vector<float> c(a.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = static_cast<float>(-1.3 * std::sin(i * 3e-5) + 0.1 * std::cos(i * 0.9));
    std::vector<float> edited = c;
    edited[100000] = 0.95f;
    GraphInWindow f(QRect(13, 7, kWidth, kHeight), a);
    ASSERT_TRUE(f.Exposed());
    const QRect covered = f.Composed().PlotArea().adjusted(100, 50, -300, -100);
    int item = 0;
    f.Run({
        {"every sample changed", [&](GraphWidget &g) { Replot(g, b); }, true},
        {"every sample changed again", [&](GraphWidget &g) { Replot(g, c); }, true},
        {"one sample changed", [&](GraphWidget &g) { Replot(g, edited); }, false},
        {"cursor moved", [&](GraphWidget &g) { g.SetCursor(1, 150000, -0.5); }, false},
        {"every sample back, under a zone and a cursor",
         [&](GraphWidget &g) {
             Replot(g, a);
             g.PlotRectangle(20000, 0.8, 90000, -0.8, 0x404080, 0x404080);
         },
         true},
        {"a widget over the plot area taken away",
         [&](GraphWidget &g) {
             if (&g == &f.Composed()) delete f.Cover(covered);
         },
         false},
        {"a trace of another colour", [&](GraphWidget &g) { Replot(g, b, 0x00FF80); }, true},
        {"text", [&](GraphWidget &g) { item = g.PlotText(50000, 0.5, "1.25 V", 0xFFFF00); }, false},
        {"every sample changed with the text", [&](GraphWidget &g) {
             Replot(g, c);
             item = g.PlotText(50000, 0.5, "1.25 V", 0xFFFF00);
         }, true},
        {"text gone", [&](GraphWidget &g) { g.DeletePlot(item, VAL_IMMEDIATE_DRAW); }, false},
        {"every sample changed after the text", [&](GraphWidget &g) { Replot(g, a); }, true},
        {"cursor moved back", [&](GraphWidget &g) { g.SetCursor(1, 30000, 0.5); }, false},
    });

    // Covered while every sample changes: composed in the picture, the widget over it untouched.
    QWidget *over = f.Cover(covered);
    f.Both([&](GraphWidget &g) { Replot(g, b); });
    EXPECT_FALSE(f.Composed().LastPaintStats().composedInWindow);
    EXPECT_TRUE(f.ShowsDrawn(covered));
    delete over;
    QApplication::processEvents();
    EXPECT_TRUE(f.ShowsDrawn());
}

// A graph inside a window, away from its corner: a paint after new ranges (a scroll or a zoom
// moves the labels) draws the background, trace, zone, text and cursor straight in the window's
// buffer, and whatever is painted afterwards (every sample, one sample, a cursor) shows the
// state it was asked for. With a widget over the plot area, new ranges leave that widget's
// pixels alone.
TEST(ComposedPaint, NewRangesDrawnInTheWindow) {
    const std::vector<float> a = RippledWave(1e-4, 1, 0.3, 0.2, false);
    const std::vector<float> b = RippledWave(7e-4, 0.6, 0.7, -0.1, true);
    std::vector<float> edited = b;
    edited[55000] = 1.2f;
    auto xRange = [](GraphWidget &g, double from, double to) { g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, from, to); };
    GraphInWindow f(QRect(11, 9, kWidth, kHeight), a);
    ASSERT_TRUE(f.Exposed());
    f.Run({
        {"scrolled", [&](GraphWidget &g) { xRange(g, 20000, 120000); }, true},
        {"cursor moved", [&](GraphWidget &g) { g.SetCursor(1, 70000, -0.5); }, false},
        {"scrolled back under a zone",
         [&](GraphWidget &g) {
             xRange(g, 0, static_cast<double>(a.size() - 1));
             g.PlotRectangle(20000, 0.8, 90000, -0.8, 0x404080, 0x404080);
         },
         true},
        {"zoomed, a trace of another colour",
         [&](GraphWidget &g) {
             xRange(g, 50000, 60000);
             Replot(g, b, 0x00FF80);
         },
         true},
        {"one sample changed", [&](GraphWidget &g) { Replot(g, edited, 0x00FF80); }, false},
        {"every sample changed", [&](GraphWidget &g) { Replot(g, a, 0x00FF80); }, true},
        {"new y range", [&](GraphWidget &g) { g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1, 2); }, true},
        {"cursor moved back", [&](GraphWidget &g) { g.SetCursor(1, 52000, 0.5); }, false},
        {"zoomed to lines between samples", [&](GraphWidget &g) { xRange(g, 50000, 50300); }, true},
        {"scrolled with a text",
         [&](GraphWidget &g) {
             xRange(g, 50100, 50400);
             g.PlotText(50200, 0.5, "1.25 V", 0xFFFF00);
         },
         true},
    });

    // Covered while the ranges change: drawn in the picture, the widget over it untouched.
    const QRect covered = f.Composed().PlotArea().adjusted(100, 50, -300, -100);
    QWidget *over = f.Cover(covered);
    f.Both([&](GraphWidget &g) { xRange(g, 1000, 101000); });
    EXPECT_FALSE(f.Composed().LastPaintStats().composedInWindow);
    EXPECT_TRUE(f.ShowsDrawn(covered));
    delete over;
    QApplication::processEvents();
    EXPECT_TRUE(f.ShowsDrawn());
}

// Rendered into a 32-bit image at an offset, by a painter of Qt's or by the caller's painter
// clipped to a part of the graph, a change of every sample is composed in the kept picture, not
// in the image the painter writes: the graph's pixels are the drawn picture's, and the image
// around them (or around the part) stays as it was.
TEST(ComposedPaint, WholeChangeRenderedIntoAnImage) {
    GraphWidget composed, drawn;
    drawn.SetComposedPaint(false);
    std::vector<float> a(100000), b(100000);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<float>(std::sin(i * 2e-4) + 0.1 * std::sin(i * 0.37));
        b[i] = static_cast<float>(0.8 * std::cos(i * 7e-5) - 0.1 * std::sin(i * 0.91));
    }
    for (GraphWidget *g : {&composed, &drawn}) {
        g->resize(kWidth, kHeight);
        g->SetAxisScaling(VAL_XAXIS, VAL_MANUAL, 0, 99999);
        g->SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1.5, 1.5);
    }
    const QPoint offset(9, 4);
    const QRgb around = qRgb(0x12, 0x34, 0x56);
    QImage img(kWidth + 20, kHeight + 10, QImage::Format_RGB32);
    int step = 0;
    for (const std::vector<float> *y : {&a, &b, &a}) {
        SCOPED_TRACE(step++);
        for (GraphWidget *g : {&composed, &drawn}) {
            g->DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
            g->PlotWaveform(y->data(), y->size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
        }
        img.fill(around);
        composed.render(&img, offset);
        EXPECT_FALSE(composed.LastPaintStats().composedInWindow);
        const QRect at(offset, composed.size());
        EXPECT_TRUE(SamePixels(img, at, drawn.grab().toImage().convertToFormat(QImage::Format_RGB32)));
        long outside = 0;
        for (int yy = 0; yy < img.height(); ++yy)
            for (int x = 0; x < img.width(); ++x) outside += !at.contains(x, yy) && img.pixel(x, yy) != around;
        EXPECT_EQ(outside, 0);
    }
    EXPECT_TRUE(SamePicture(composed, drawn));

    // Through a caller's painter clipped to a part of the graph: nothing outside that part.
    for (const std::vector<float> *y : {&b, &a}) {
        SCOPED_TRACE(step++);
        for (GraphWidget *g : {&composed, &drawn}) {
            g->DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
            g->PlotWaveform(y->data(), y->size(), VAL_FLOAT, 1, 0, 0, 1, VAL_THIN_LINE, 0, VAL_SOLID, 0xFFFFFF);
        }
        img.fill(around);
        const QRect part(offset + QPoint(200, 60), QSize(300, 150));
        {
            QPainter painter(&img);
            painter.setClipRect(part);
            composed.render(&painter, offset);
        }
        EXPECT_FALSE(composed.LastPaintStats().composedInWindow);
        const QImage want = drawn.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(SamePixels(img, part, want.copy(part.translated(-offset))));
        long outside = 0;
        for (int yy = 0; yy < img.height(); ++yy)
            for (int x = 0; x < img.width(); ++x) outside += !part.contains(x, yy) && img.pixel(x, yy) != around;
        EXPECT_EQ(outside, 0);
    }
}

// Digital lines replotted over an unchanged background: each picture is the drawn one.
TEST(ComposedPaint, DigitalLinesReplotted) {
    GraphWidget composed(nullptr, true), drawn(nullptr, true);
    drawn.SetComposedPaint(false);
    std::vector<std::int16_t> a(1000001), b(1000001);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<std::int16_t>((i / 7000) & 3);
        b[i] = static_cast<std::int16_t>((i / 31000) % 3 == 0 ? 3 : (i / 5000) & 1);
    }
    const struct {
        const std::vector<std::int16_t> *flags;
        int lines;
    } plots[] = {{&a, 2}, {&b, 2}, {&a, 1}, {&b, 1}};
    for (GraphWidget *g : {&composed, &drawn}) g->resize(kWidth, kHeight);
    int step = 0;
    for (const auto &p : plots) {
        SCOPED_TRACE(step++);
        for (GraphWidget *g : {&composed, &drawn}) {
            g->DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
            g->PlotDigital(p.flags->data(), p.flags->size(), VAL_SHORT_INTEGER, p.lines);
        }
        EXPECT_TRUE(SamePicture(composed, drawn));
    }
}

// A graph that deletes and replots through a sequence of states, each differing from the one
// before in one thing (the samples only, their count, where they start, their spacing, the x
// range, the width, the number of digital lines), shows in each the picture of a new graph
// given only that state: nothing kept from an earlier plot (column bounds, emptied caches)
// shows through.
TEST(ComposedPaint, ReplotsShowWhatANewGraphShows) {
    std::vector<float> a(100000), b(100000);
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<float>(std::sin(i * 2e-4) + 0.1 * std::sin(i * 0.37));
        b[i] = static_cast<float>(0.8 * std::cos(i * 7e-5) - 0.1 * std::sin(i * 0.91));
    }
    struct State {
        const char *what;
        const std::vector<float> *y;
        std::size_t n;
        double x0, dx, xmin, xmax;
        int width;
    };
    const State waves[] = {
        {"first", &a, 100000, 0, 1, 0, 99999, kWidth},
        {"other samples", &b, 100000, 0, 1, 0, 99999, kWidth},
        {"fewer samples", &b, 60000, 0, 1, 0, 99999, kWidth},
        {"plot moved", &b, 60000, 3000, 1, 0, 99999, kWidth},
        {"samples wider apart", &b, 60000, 3000, 1.5, 0, 99999, kWidth},
        {"window start", &b, 60000, 3000, 1.5, 20000, 99999, kWidth},
        {"window end", &b, 60000, 3000, 1.5, 20000, 70000, kWidth},
        {"narrower", &b, 60000, 3000, 1.5, 20000, 70000, kWidth - 300},
        {"back to the first", &a, 100000, 0, 1, 0, 99999, kWidth},
        {"same again", &a, 100000, 0, 1, 0, 99999, kWidth},
    };
    auto show = [](GraphWidget &g, const State &s) {
        g.resize(s.width, kHeight);
        g.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, s.xmin, s.xmax);
        g.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -1.5, 1.5);
        g.DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        g.PlotWaveform(s.y->data(), s.n, VAL_FLOAT, 1, 0, s.x0, s.dx, VAL_THIN_LINE, VAL_EMPTY_SQUARE, VAL_SOLID,
                       0xFFFFFF);
    };
    GraphWidget kept;
    for (const State &s : waves) {
        SCOPED_TRACE(s.what);
        show(kept, s);
        GraphWidget fresh;
        show(fresh, s);
        EXPECT_TRUE(SamePicture(kept, fresh));
    }

    std::vector<std::int16_t> f(1000001);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::int16_t>((i / 7000) & 3);
    const struct {
        const char *what;
        std::size_t n;
        int lines, width;
    } digital[] = {
        {"flags", 1000001, 2, kWidth},     {"fewer flags", 600001, 2, kWidth}, {"one line", 600001, 1, kWidth},
        {"narrower", 600001, 1, kWidth - 300}, {"back to the first", 1000001, 2, kWidth},
    };
    GraphWidget keptDigital(nullptr, true);
    for (const auto &s : digital) {
        SCOPED_TRACE(s.what);
        GraphWidget fresh(nullptr, true);
        for (GraphWidget *g : {&keptDigital, &fresh}) {
            g->resize(s.width, kHeight);
            g->DeletePlot(VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
            g->PlotDigital(f.data(), s.n, VAL_SHORT_INTEGER, s.lines);
        }
        EXPECT_TRUE(SamePicture(keptDigital, fresh));
    }
}

// Axis labels of many ranges (the kept labels are emptied now and then, and grow meanwhile):
// every paint places each label from its own laid-out text, never from a released one.
TEST(ComposedPaint, LabelsOfManyRanges) {
    GraphWidget composed, drawn;
    drawn.SetComposedPaint(false);
    for (GraphWidget *g : {&composed, &drawn}) {
        g->resize(kWidth, kHeight);
        g->SetCursorAttribute(1, ATTR_CURSOR_ENABLED, 0);
        g->SetCursorAttribute(2, ATTR_CURSOR_ENABLED, 0);
    }
    for (int k = 0; k < 120; ++k) {
        SCOPED_TRACE(k);
        for (GraphWidget *g : {&composed, &drawn}) {
            g->SetAxisScaling(VAL_XAXIS, VAL_MANUAL, k * 1.5, k * 1.5 + 7.25);
            g->SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -k - 0.5, k + 0.75);
        }
        ASSERT_TRUE(SamePicture(composed, drawn));
    }
}
