// Graph control of uikit: plots kept by handle, two cursors, manual axis ranges, digital graphs.
//
// A waveform plot is drawn per pixel column as the min/max of the samples that fall in that
// column, so a repaint never draws more line segments than the plot area has columns. Each
// waveform plot keeps a min/max summary (see plain_graph_decimate.h) built once when it is plotted,
// so repaints after a cursor move or a rectangle added cost nothing in the sample count.
//
// Operator actions reach the control's callback with eventData1 = y and eventData2 = x, pixels
// relative to the panel's client area, as clicks on every control (uikit.h); only
// EVENT_MOUSE_POINTER_MOVE gives them relative to the graph. GetRelativeMouseState and
// GraphPixelToValue work in pixels relative to the graph:
// - left press: EVENT_LEFT_CLICK. Then, unless the callback returned non-zero, when the graph
//   is hot (ATTR_CTRL_MODE 1), the press lies in the plot area and the active cursor (as the
//   callback left it) is enabled, that cursor jumps to the mouse: EVENT_VAL_CHANGED;
// - moves while a button is held: EVENT_MOUSE_POINTER_MOVE, and while a cursor is being
//   dragged it follows the mouse (held inside the plot area): EVENT_VAL_CHANGED;
// - left release: EVENT_COMMIT after a cursor drag, then EVENT_LEFT_CLICK_UP;
// - right button: EVENT_RIGHT_CLICK on the press, EVENT_RIGHT_CLICK_UP on the release;
// - keys: EVENT_KEYPRESS (eventData1 the key code); the left and right arrows, unless
//   swallowed, move the active cursor one sample (snapping cursor) or one pixel column (free
//   cursor), then EVENT_COMMIT.
// The bgColor of a graph's definition is its plot background colour.
#pragma once

#include "uikit.h"

enum { VAL_FLOAT = 1, VAL_DOUBLE = 2, VAL_SHORT_INTEGER = 3, VAL_INTEGER = 4, VAL_UNSIGNED_CHAR = 5 };
enum { VAL_THIN_LINE = 0, VAL_CONNECTED_POINTS = 1, VAL_SCATTER = 2, VAL_FAT_LINE = 3 };
enum { VAL_SOLID = 0, VAL_DASH = 1, VAL_DOT = 2 };
enum { VAL_SOLID_SQUARE = 0, VAL_SIMPLE_DOT = 1, VAL_EMPTY_SQUARE = 2, VAL_CROSS = 3 };
enum { VAL_TRANSPARENT = 0x1000000 };
enum { VAL_IMMEDIATE_DRAW = 1, VAL_DELAYED_DRAW = 0 };
enum { VAL_XAXIS = 0, VAL_LEFT_YAXIS = 1, VAL_RIGHT_YAXIS = 2 };
enum { VAL_MANUAL = 0, VAL_AUTOSCALE = 1 };
enum { VAL_ALL_PLOTS = -1 };
// Cursor modes (ATTR_CURSOR_MODE): a free cursor goes where the operator puts it; a snapping
// cursor goes to the nearest sample of the first waveform plot.
enum { VAL_SNAP_TO_POINT = 1, VAL_FREE_FORM = 3 };
// Cursor shapes (ATTR_CROSS_HAIR_STYLE): a cross-hair through the cursor's point with a marker
// there, or only a vertical line at its x (for graphs whose cursors mark a time).
enum { VAL_LONG_CROSS = 0, VAL_VERTICAL_LINE = 1 };
// Graph attribute: 1 (default) axes with tick labels around the plot area; 0 no axes, labels,
// grid or margins: the plot area is the whole control (a plain drawing surface).
enum { ATTR_GRAPH_AXES_VISIBLE = 1160 };
// Plot area of a graph with axes: the control less these margins (pixels).
enum { GRAPH_MARGIN_LEFT = 50, GRAPH_MARGIN_RIGHT = 12, GRAPH_MARGIN_TOP = 10, GRAPH_MARGIN_BOTTOM = 24 };

// Waveform: numberOfPoints values of dataType at x = initialX + i * xIncrement. The data is
// copied; returns a plot handle > 0 or a negative status.
int PlotWaveform(int panel, int control, const void *yArray, std::size_t numberOfPoints, int dataType,
                 double yGain, double yOffset, double initialX, double xIncrement, int plotStyle,
                 int pointStyle, int lineStyle, int pointFrequency, int color);
int PlotY(int panel, int control, const void *yArray, std::size_t numberOfPoints, int dataType, int plotStyle,
          int pointStyle, int lineStyle, int pointFrequency, int color);
int PlotXY(int panel, int control, const void *xArray, const void *yArray, std::size_t numberOfPoints,
           int xDataType, int yDataType, int plotStyle, int pointStyle, int lineStyle, int pointFrequency,
           int color);
int PlotPoint(int panel, int control, double x, double y, int pointStyle, int color);
int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color);
// Rectangle between two corners; fillColor VAL_TRANSPARENT for an outline only.
int PlotRectangle(int panel, int control, double x1, double y1, double x2, double y2, int color, int fillColor);
int PlotText(int panel, int control, double x, double y, const char *text, int color);
int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh);   // VAL_ALL_PLOTS for all
int RefreshGraph(int panel, int control);
int GetPlotCount(int panel, int control, int *count);
// 1 while the graph holds the plot of that handle, 0 once it was deleted, negative on error.
// Handles are not reused until the graph has made 2^31 plots.
int GraphHasPlot(int panel, int control, int plotHandle);
int SetPlotAttribute(int panel, int control, int plotHandle, int attribute, int value);
enum { ATTR_TRACE_COLOR = 1300, ATTR_PLOT_STYLE = 1301 };

// Axes
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max);

// Cursors (1-based). Positions are in axis units.
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int GetGraphCursor(int panel, int control, int cursor, double *x, double *y);
int SetActiveGraphCursor(int panel, int control, int cursor);
int GetActiveGraphCursor(int panel, int control, int *cursor);
int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value);

// Converts between pixel positions relative to the control and axis units.
int GraphPixelToValue(int panel, int control, int x, int y, double *xValue, double *yValue);
int GraphValueToPixel(int panel, int control, double xValue, double yValue, int *x, int *y);

// Digital graph: tracks of 0/1 values (one bit of each 16-bit sample per line, bit 0 the top
// line). The samples are spread over the whole width of the plot area.
int PlotDigitalLines(int panel, int control, const void *array, std::size_t numberOfPoints, int dataType,
                     int numberOfLines);
int ClearDigitalGraph(int panel, int control);

// Counters for tests and benchmarks: line segments drawn by the last paint and samples it read
// one by one (partial summary blocks; 0 when every plot came from its column cache).
// The axis labels as the graph shows them (drawn with its background): text and place in the
// widget's pixels; axis 0 is the bottom (x) axis, 1 the left (y) axis.
struct GraphAxisLabel {
    std::string text;
    int left, top, width, height;
    int axis;
};
struct GraphPaintStats {
    long segmentsDrawn = 0;
    long samplesScanned = 0;
    bool composedInWindow = false;   // the paint was composed straight into the window's buffer
    std::vector<GraphAxisLabel> axisLabels;
};
GraphPaintStats GetLastGraphPaintStats(int panel, int control);
