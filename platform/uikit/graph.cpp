// Graph functions of uikit: find the graph widget of (panel, control) and forward to it;
// the hooks the uikit core calls to create, copy and configure graph controls.
#include "uikit/graph.h"

#include "uikit/graph_internal.h"
#include "uikit/graph_widget.h"

namespace {

using uikit_graph::GraphWidget;

// The graph of (panel, control), or a status when there is none.
int Find(int panel, int control, GraphWidget **graph, bool digital = false) {
    // A null widget is told apart by asking for the panel: a live panel means the control id is
    // wrong (UIE_BAD_CONTROL), a missing panel gives UIE_BAD_PANEL.
    QWidget *w = CtrlWidget(panel, control);
    if (!w) return PanelWidget(panel) ? UIE_BAD_CONTROL : UIE_BAD_PANEL;
    // A widget of another kind is a bad control too. The digital check is one-way: a digital graph
    // passes when digital is false, but an analog graph fails when digital is true.
    auto *g = dynamic_cast<GraphWidget *>(w);
    if (!g || (digital && !g->IsDigital())) return UIE_BAD_CONTROL;
    *graph = g;
    return 0;
}

}  // namespace

namespace uikit_graph {

// Builds the widget from the definition. A negative def.bgColor leaves the widget's own plot
// background in place.
QWidget *CreateGraphWidget(int panel, int control, const CtrlDef &def, QWidget *parent, bool digital) {
    auto *g = new GraphWidget(parent, digital);
    g->setGeometry(def.left, def.top, def.width, def.height);
    if (def.bgColor >= 0) g->SetAttribute(ATTR_PLOT_BGCOLOR, def.bgColor);
    // The sink captures panel and control by value, so every operator action is reported through
    // SendCtrlEvent under this control's id.
    g->SetEventSink([panel, control](int event, int d1, int d2) {
        return SendCtrlEvent(panel, control, event, d1, d2);
    });
    g->SetAttribute(ATTR_CTRL_MODE, def.mode);
    g->SetAttribute(ATTR_NUM_CURSORS, def.numCursors);
    // The count is read back because SetAttribute refuses values outside 0..10 and leaves the
    // cursors as they were. For example, numCursors 12 is refused, the graph keeps its 2 cursors,
    // and the loop styles those 2.
    int cursors = 0;
    g->GetAttribute(ATTR_NUM_CURSORS, &cursors);
    for (int k = 1; k <= cursors; ++k) g->SetCursorAttribute(k, ATTR_CROSS_HAIR_STYLE, def.crossHair);
    return g;
}

// Returns nullptr when the source is not a graph. Clone copies plots, axes and cursors but sets no
// sink, so the copy's events are bound here to its own panel and control.
QWidget *CloneGraphWidget(QWidget *source, int panel, int control, QWidget *parent) {
    auto *s = dynamic_cast<GraphWidget *>(source);
    if (!s) return nullptr;
    GraphWidget *g = s->Clone(parent);
    g->SetEventSink([panel, control](int event, int d1, int d2) {
        return SendCtrlEvent(panel, control, event, d1, d2);
    });
    return g;
}

// A widget that is not a graph gives the same status as an unknown attribute.
int SetGraphAttribute(QWidget *graph, int attribute, int value) {
    auto *g = dynamic_cast<GraphWidget *>(graph);
    return g ? g->SetAttribute(attribute, value) : UIE_BAD_ATTRIBUTE;
}

// GraphWidget refuses non-finite values and values outside the int range, then truncates to int
// and uses the int path.
int SetGraphAttribute(QWidget *graph, int attribute, double value) {
    auto *g = dynamic_cast<GraphWidget *>(graph);
    return g ? g->SetAttribute(attribute, value) : UIE_BAD_ATTRIBUTE;
}

int GetGraphAttribute(QWidget *graph, int attribute, int *value) {
    auto *g = dynamic_cast<GraphWidget *>(graph);
    // A null value pointer is also reported as UIE_BAD_ATTRIBUTE, not as UIE_BAD_VALUE.
    return g && value ? g->GetAttribute(attribute, value) : UIE_BAD_ATTRIBUTE;
}

int GetGraphAttribute(QWidget *graph, int attribute, double *value) {
    auto *g = dynamic_cast<GraphWidget *>(graph);
    return g && value ? g->GetAttribute(attribute, value) : UIE_BAD_ATTRIBUTE;
}

bool IsGraphWidget(QWidget *widget) { return dynamic_cast<GraphWidget *>(widget) != nullptr; }

}  // namespace uikit_graph

// Declares g in the calling function and returns Find's negative status from it. It can be used
// once per function.
#define FIND_GRAPH(panel, control)                      \
    GraphWidget *g = nullptr;                           \
    if (int rc = Find(panel, control, &g); rc < 0) return rc

// pointFrequency is accepted for the call's shape but never used.
int PlotWaveform(int panel, int control, const void *yArray, std::size_t numberOfPoints, int dataType,
                 double yGain, double yOffset, double initialX, double xIncrement, int plotStyle, int pointStyle,
                 int lineStyle, int /*pointFrequency*/, int color) {
    FIND_GRAPH(panel, control);
    return g->PlotWaveform(yArray, numberOfPoints, dataType, yGain, yOffset, initialX, xIncrement, plotStyle,
                           pointStyle, lineStyle, color);
}

int PlotY(int panel, int control, const void *yArray, std::size_t numberOfPoints, int dataType, int plotStyle,
          int pointStyle, int lineStyle, int /*pointFrequency*/, int color) {
    FIND_GRAPH(panel, control);
    // A waveform with gain 1, offset 0, initialX 0 and step 1, so sample i is drawn at x = i.
    return g->PlotWaveform(yArray, numberOfPoints, dataType, 1.0, 0.0, 0.0, 1.0, plotStyle, pointStyle, lineStyle,
                           color);
}

int PlotXY(int panel, int control, const void *xArray, const void *yArray, std::size_t numberOfPoints,
           int xDataType, int yDataType, int plotStyle, int pointStyle, int lineStyle, int /*pointFrequency*/,
           int color) {
    FIND_GRAPH(panel, control);
    return g->PlotXY(xArray, yArray, numberOfPoints, xDataType, yDataType, plotStyle, pointStyle, lineStyle, color);
}

int PlotPoint(int panel, int control, double x, double y, int pointStyle, int color) {
    FIND_GRAPH(panel, control);
    return g->PlotPoint(x, y, pointStyle, color);
}

int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color) {
    FIND_GRAPH(panel, control);
    return g->PlotLine(x1, y1, x2, y2, color);
}

int PlotRectangle(int panel, int control, double x1, double y1, double x2, double y2, int color, int fillColor) {
    FIND_GRAPH(panel, control);
    return g->PlotRectangle(x1, y1, x2, y2, color, fillColor);
}

int PlotText(int panel, int control, double x, double y, const char *text, int color) {
    FIND_GRAPH(panel, control);
    return g->PlotText(x, y, text, color);
}

int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh) {
    FIND_GRAPH(panel, control);
    return g->DeletePlot(plotHandle, refresh);
}

int RefreshGraph(int panel, int control) {
    FIND_GRAPH(panel, control);
    // Refresh cannot fail here: once the graph is found, the result is always 0.
    g->Refresh();
    return 0;
}

int GetPlotCount(int panel, int control, int *count) {
    FIND_GRAPH(panel, control);
    // The pointer is checked only after the graph is found, so a wrong control is reported before
    // a null count.
    if (!count) return UIE_BAD_VALUE;
    *count = g->PlotCount();
    return 0;
}

int GraphHasPlot(int panel, int control, int plotHandle) {
    FIND_GRAPH(panel, control);
    // The plot's presence is folded to 1 or 0. Negative results come only from Find.
    return g->HasPlot(plotHandle) ? 1 : 0;
}

int SetPlotAttribute(int panel, int control, int plotHandle, int attribute, int value) {
    FIND_GRAPH(panel, control);
    return g->SetPlotAttribute(plotHandle, attribute, value);
}

int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    FIND_GRAPH(panel, control);
    return g->SetAxisScaling(axis, mode, min, max);
}

int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max) {
    FIND_GRAPH(panel, control);
    return g->GetAxisScaling(axis, mode, min, max);
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y) {
    FIND_GRAPH(panel, control);
    return g->SetCursor(cursor, x, y);
}

int GetGraphCursor(int panel, int control, int cursor, double *x, double *y) {
    FIND_GRAPH(panel, control);
    return g->GetCursor(cursor, x, y);
}

int SetActiveGraphCursor(int panel, int control, int cursor) {
    FIND_GRAPH(panel, control);
    return g->SetActiveCursor(cursor);
}

int GetActiveGraphCursor(int panel, int control, int *cursor) {
    FIND_GRAPH(panel, control);
    // A graph always has an active cursor index; it is 0 when the graph has no cursors.
    if (!cursor) return UIE_BAD_VALUE;
    *cursor = g->ActiveCursor();
    return 0;
}

int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value) {
    FIND_GRAPH(panel, control);
    return g->SetCursorAttribute(cursor, attribute, value);
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value) {
    FIND_GRAPH(panel, control);
    // A null value is refused here, because GraphWidget::GetCursorAttribute writes through it
    // unchecked.
    if (!value) return UIE_BAD_VALUE;
    return g->GetCursorAttribute(cursor, attribute, value);
}

int GraphPixelToValue(int panel, int control, int x, int y, double *xValue, double *yValue) {
    FIND_GRAPH(panel, control);
    // Either result pointer may be null; only the non-null ones are written.
    g->PixelToValue(x, y, xValue, yValue);
    return 0;
}

int GraphValueToPixel(int panel, int control, double xValue, double yValue, int *x, int *y) {
    FIND_GRAPH(panel, control);
    g->ValueToPixel(xValue, yValue, x, y);
    return 0;
}

int PlotDigitalLines(int panel, int control, const void *array, std::size_t numberOfPoints, int dataType,
                     int numberOfLines) {
    GraphWidget *g = nullptr;
    // Requires a digital graph; an analog graph gives UIE_BAD_CONTROL.
    if (int rc = Find(panel, control, &g, true); rc < 0) return rc;
    return g->PlotDigital(array, numberOfPoints, dataType, numberOfLines);
}

int ClearDigitalGraph(int panel, int control) {
    GraphWidget *g = nullptr;
    if (int rc = Find(panel, control, &g, true); rc < 0) return rc;
    // Deletes every plot and repaints. On an empty graph DeletePlot returns 0 at once and asks for
    // no repaint.
    return g->DeletePlot(VAL_ALL_PLOTS, VAL_IMMEDIATE_DRAW);
}

GraphPaintStats GetLastGraphPaintStats(int panel, int control) {
    GraphWidget *g = nullptr;
    // A missing graph gives zeroed counters and no labels, the same as a paint that drew nothing.
    if (Find(panel, control, &g) < 0) return GraphPaintStats{};
    return g->LastPaintStats();
}
