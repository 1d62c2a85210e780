// The axis tick labels of a graph as the last paint drew them: over a table of graph sizes and
// ranges, each axis's labels read different numbers in the order of the axis, lie inside the
// widget and do not touch one another.
#include "uikit/graph_widget.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using uikit_graph::GraphWidget;

namespace {

struct Range {
    const char *what;
    double lo, hi;
};

// Ranges met in the programs: a zoom on 1,200 samples near 2 ms, the default view of 8.192 us,
// a whole signal of 5,000,009 samples, a preview swing around 0, and far ends of the doubles.
const Range kRanges[] = {
    {"1200 samples near 2 ms", 0.002053, 0.002053 + 1200 * 8e-10},
    {"8 samples near 2 ms", 0.0020531, 0.0020531 + 8 * 8e-10},
    {"default view", 0.0, 8.192e-6},
    {"AFG preview", 0.0, 7200 * 1.389e-9},
    {"whole signal", 0.0, 5000009 * 8e-10},
    {"swing around 0", -0.3, 0.2},
    {"negative", -8.192e-6, -8.0e-6},
    {"tiny", 1e-15, 1e-15 + 1e-24},
    {"huge", -1e300, 1e300},
    {"large near each other", 5e9, 5e9 + 3},
};

struct Size {
    const char *what;
    int width, height;
};

const Size kSizes[] = {
    {"editor main graph", 812, 420},
    {"marker view", 812, 44},
    {"AFG preview", 484, 180},
    {"segment graph", 600, 290},
};

std::vector<GraphAxisLabel> Labels(GraphWidget &graph, int axis) {
    graph.grab();
    std::vector<GraphAxisLabel> out;
    for (const GraphAxisLabel &l : graph.LastPaintStats().axisLabels)
        if (l.axis == axis) out.push_back(l);
    return out;
}

TEST(AxisLabels, DistinctOrderedInsideAndApartOverEveryZoom) {
    for (const Size &size : kSizes)
        for (const Range &range : kRanges)
            for (int axis : {VAL_XAXIS, VAL_LEFT_YAXIS}) {
                SCOPED_TRACE(std::string(size.what) + ", " + range.what + (axis == VAL_XAXIS ? ", x" : ", y"));
                GraphWidget graph;
                graph.resize(size.width, size.height);
                ASSERT_EQ(graph.SetAxisScaling(axis, VAL_MANUAL, range.lo, range.hi), 0);
                const std::vector<GraphAxisLabel> labels = Labels(graph, axis == VAL_XAXIS ? 0 : 1);
                ASSERT_GE(labels.size(), 1u);
                if (size.height > 100) {
                    EXPECT_GE(labels.size(), 3u);
                }
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    const GraphAxisLabel &l = labels[i];
                    // Off the control's edges.
                    EXPECT_GE(l.left, 2) << l.text;
                    EXPECT_GE(l.top, 2) << l.text;
                    EXPECT_LE(l.left + l.width, size.width - 2) << l.text;
                    EXPECT_LE(l.top + l.height, size.height - 2) << l.text;
                    const double v = std::strtod(l.text.c_str(), nullptr);
                    // Within a hundredth of a tick step (a fifth of the range) of the axis.
                    const double slack = (range.hi - range.lo) * 2e-3;
                    EXPECT_TRUE(v >= range.lo - slack && v <= range.hi + slack) << l.text << " lies outside the axis";
                    if (i == 0) continue;
                    const GraphAxisLabel &p = labels[i - 1];
                    // x labels run left to right with growing values, y labels top to bottom
                    // with falling ones.
                    const double before = std::strtod(p.text.c_str(), nullptr);
                    if (axis == VAL_XAXIS) {
                        EXPECT_LT(before, v) << p.text << " then " << l.text;
                        EXPECT_LT(p.left + p.width, l.left) << p.text << " touches " << l.text;
                    } else {
                        EXPECT_GT(before, v) << p.text << " then " << l.text;
                        EXPECT_LT(p.top + p.height, l.top + 1) << p.text << " touches " << l.text;
                    }
                }
            }
}

// At the lower left corner the bottom y label and the first x label sit side by side: over every
// size and both x ranges of a zoom (the y axis of the editor's main graph, -0.5 .. 0.5) they keep
// two pixels apart, and the first x label still reads its tick.
TEST(AxisLabels, FirstXLabelKeepsOffTheBottomYLabel) {
    for (const Size &size : kSizes)
        for (const Range &range : kRanges) {
            SCOPED_TRACE(std::string(size.what) + ", " + range.what);
            GraphWidget graph;
            graph.resize(size.width, size.height);
            ASSERT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, range.lo, range.hi), 0);
            ASSERT_EQ(graph.SetAxisScaling(VAL_LEFT_YAXIS, VAL_MANUAL, -0.5, 0.5), 0);
            graph.grab();
            std::vector<GraphAxisLabel> xs, ys;
            for (const GraphAxisLabel &l : graph.LastPaintStats().axisLabels) (l.axis == 0 ? xs : ys).push_back(l);
            ASSERT_FALSE(xs.empty());
            ASSERT_FALSE(ys.empty());
            for (const GraphAxisLabel &x : xs)
                for (const GraphAxisLabel &y : ys) {
                    const bool apart = x.left >= y.left + y.width + 2 || y.left >= x.left + x.width + 2 ||
                                       x.top >= y.top + y.height + 2 || y.top >= x.top + x.height + 2;
                    EXPECT_TRUE(apart) << "x label " << x.text << " at " << x.left << "," << x.top << " touches y label "
                                       << y.text << " at " << y.left << "," << y.top;
                }
            const double first = std::strtod(xs.front().text.c_str(), nullptr);
            EXPECT_NEAR(first, range.lo, (range.hi - range.lo) * 2e-3) << xs.front().text;
        }
}

// Ticks a rounded step puts a hair off round values read as the round values; ticks that are
// not round keep the digits that tell them.
TEST(AxisLabels, RoundingNoiseOfTheRangeIsNotShown) {
    struct Case {
        const char *what;
        double lo, hi;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"AFG preview of a 1 MHz sine (dt 1.389e-9)", 0.0, 7200 * 1.389e-9,
         {"0", "2e-06", "4e-06", "6e-06", "8e-06", "1e-05"}},
        {"AFG preview, 2 keying periods of 0.4 ms", 0.0, 7200 * (0.0004 / 3600),
         {"0", "0.00016", "0.00032", "0.00048", "0.00064", "0.0008"}},
        {"default view", 0.0, 8.192e-6, {"0", "1.638e-06", "3.277e-06", "4.915e-06", "6.554e-06", "8.192e-06"}},
        {"whole numbers", 0.0, 10.0, {"0", "2", "4", "6", "8", "10"}},
        {"whole numbers, a hair off", 0.0, 250.0000001, {"0", "50", "100", "150", "200", "250"}},
        {"a million", 0.0, 1e6, {"0", "200000", "400000", "600000", "800000", "1e+06"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphWidget graph;
        graph.resize(812, 420);
        ASSERT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, c.lo, c.hi), 0);
        std::vector<std::string> texts;
        for (const GraphAxisLabel &l : Labels(graph, 0)) texts.push_back(l.text);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST(AxisLabels, ZeroReadsAsZeroAndEndsAreShownWhenThereIsRoom) {
    GraphWidget graph;
    graph.resize(812, 420);
    ASSERT_EQ(graph.SetAxisScaling(VAL_XAXIS, VAL_MANUAL, -0.3, 0.2), 0);
    std::vector<std::string> texts;
    for (const GraphAxisLabel &l : Labels(graph, 0)) texts.push_back(l.text);
    const std::vector<std::string> expected = {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2"};
    EXPECT_EQ(texts, expected);
}

}  // namespace
