// The widget behind a graph control: plots by handle, cursors, axes, mouse and keys.
// The public functions of graph.h find it through the uikit core and forward to it; tests
// can also build it directly.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/graph.h"
#include "uikit/plain_graph_decimate.h"
#include "uikit/plain_span_fill.h"

namespace uikit_graph {

struct WaveData;   // samples of one waveform plot with their block summary

class GraphWidget : public QWidget {
public:
    // Receives the events an operator's actions raise: (event, eventData1, eventData2).
    // A non-zero return swallows the event (the graph then skips its own reaction).
    using EventSink = std::function<int(int event, int data1, int data2)>;

    explicit GraphWidget(QWidget *parent = nullptr, bool digital = false);
    ~GraphWidget() override;

    // A copy with the same plots (samples shared, never changed), cursors, axes and colours.
    GraphWidget *Clone(QWidget *parent) const;

    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
    bool IsDigital() const { return digital_; }

    // Plots; each returns a handle > 0 or a negative UIE_* status.
    int PlotWaveform(const void *y, std::size_t n, int dataType, double gain, double offset, double x0,
                     double dx, int plotStyle, int pointStyle, int lineStyle, int color);
    int PlotXY(const void *x, const void *y, std::size_t n, int xType, int yType, int plotStyle,
               int pointStyle, int lineStyle, int color);
    int PlotPoint(double x, double y, int pointStyle, int color);
    int PlotLine(double x1, double y1, double x2, double y2, int color);
    int PlotRectangle(double x1, double y1, double x2, double y2, int color, int fillColor);
    int PlotText(double x, double y, const char *text, int color);
    int PlotDigital(const void *samples, std::size_t n, int dataType, int lines);
    int DeletePlot(int handle, int refresh);   // VAL_ALL_PLOTS for all
    int PlotCount() const;
    bool HasPlot(int handle) const;
    int SetPlotAttribute(int handle, int attribute, int value);
    void Refresh() { update(); }

    // Axes
    int SetAxisScaling(int axis, int mode, double min, double max);
    int GetAxisScaling(int axis, int *mode, double *min, double *max) const;

    // Cursors (1-based)
    int SetCursor(int cursor, double x, double y);
    int GetCursor(int cursor, double *x, double *y) const;
    int SetActiveCursor(int cursor);
    int ActiveCursor() const { return activeCursor_; }
    int SetCursorAttribute(int cursor, int attribute, int value);
    int GetCursorAttribute(int cursor, int attribute, int *value) const;

    // Graph attributes (plot area, colours, cursor count, axes, control mode).
    int SetAttribute(int attribute, int value);
    int SetAttribute(int attribute, double value);
    int GetAttribute(int attribute, int *value) const;
    int GetAttribute(int attribute, double *value) const;

    // Plot area in pixels relative to the control.
    QRect PlotArea() const;
    // Pixel (relative to the control) <-> axis units.
    void PixelToValue(int x, int y, double *xv, double *yv) const;
    void ValueToPixel(double xv, double yv, int *x, int *y) const;

    GraphPaintStats LastPaintStats() const {
        GraphPaintStats s = stats_;
        s.axisLabels = axisLabels_;
        return s;
    }

    // A paint composes the graph in a kept picture: the background, grid, labels and border
    // come from a prepared copy while they stay the same, traces made of column spans are
    // written straight into its pixels. Off, every part is drawn with QPainter on the widget
    // as it comes; the picture is the same either way.
    void SetComposedPaint(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Plot;
    struct Cursor {
        double x = 0, y = 0;
        int color = 0xFFFF00;
        int pointStyle = VAL_EMPTY_SQUARE;
        int enabled = 1;
        int mode = VAL_FREE_FORM;
        int crossHair = VAL_LONG_CROSS;
    };
    struct Axis {
        int mode = VAL_MANUAL;
        double min = 0, max = 10;
    };

    int AddPlot(Plot &&plot);
    void RangeOf(int axis, double *min, double *max) const;   // effective range (autoscale applied)
    const std::vector<class QLine> &WaveSegments(const Plot &plot, const QRect &area, double xmin, double xmax,
                                                 double ymin, double ymax);
    const std::vector<class QLine> &DigitalSegments(const Plot &plot, const QRect &area);
    void PaintWave(class QPainter &p, const Plot &plot, bool direct, const QRect &area, double xmin, double xmax,
                   double ymin, double ymax);
    void PaintDigital(class QPainter &p, const Plot &plot, bool direct, const QRect &area);
    void PaintAxes(class QPainter &p, const QRect &area, double xmin, double xmax, double ymin, double ymax);
    void PaintBackground(class QPainter &p, const QRect &area, double xmin, double xmax, double ymin,
                         double ymax);
    void PaintBorder(class QPainter &p, const QRect &area);
    void PaintContent(class QPainter &p, const QRect &area, double xmin, double xmax, double ymin, double ymax);
    void DrawSegments(class QPainter &p, const std::vector<class QLine> &segs, bool direct);
    void PrepareSpans(const QRect &area, double xmin, double xmax, double ymin, double ymax);
    // The segments of a plot written as column spans, or nullptr when it is drawn otherwise.
    const std::vector<class QLine> *SpanSegments(const Plot &plot, const QRect &area, double xmin, double xmax,
                                                 double ymin, double ymax);
    bool ContentChange(const QRect &area, double xmin, double xmax, double ymin, double ymax, class QRegion *changed);
    bool Direct(std::size_t plot) const { return plot < direct_.size() && direct_[plot] != 0; }
    bool AxesPainted() const { return axesVisible_ && !digital_; }
    void Touched(const QRect &r);
    void RestoreBackground();
    void StartRecord();
    bool ComposeInWindow(const QRegion &region, const QRect &area, double xmin, double xmax, double ymin,
                         double ymax);
    bool DrawFreshInWindow(const QRegion &region, const QRect &area, double xmin, double xmax, double ymin,
                           double ymax);
    class QImage *WindowBuffer();
    std::uint32_t *WindowOrigin(class QPainter &p, class QImage &window, const QRect &in, std::ptrdiff_t *stride) const;
    void PaintContentInWindow(class QPainter &p, std::uint32_t *origin, std::ptrdiff_t stride, const QRect &area,
                              double xmin, double xmax, double ymin, double ymax);
    void UpdateContent();
    QFont PlotFont() const;
    void MatchResolution(QImage &img) const;
    struct BackgroundKey;
    BackgroundKey BackgroundFor(const QRect &area, double xmin, double xmax, double ymin, double ymax) const;
    bool DrawBackground(QImage &img, const QRect &area, double xmin, double xmax, double ymin, double ymax);
    int Send(int event, int data1, int data2);
    bool Hot() const { return ctrlMode_ != 0; }
    void MoveActiveCursorTo(const QPoint &pos);
    QPoint InPanel(const QPoint &pos) const;
    void RecycleWave(std::shared_ptr<WaveData> &wave);
    void RecyclePlot(Plot &plot);

    bool digital_ = false;
    std::vector<Plot> plots_;
    int nextHandle_ = 1;
    Axis axes_[3];
    std::vector<Cursor> cursors_;
    int activeCursor_ = 1;
    int plotBg_ = 0x000000;
    int frameBg_ = 0xD4D0C8;
    int axesVisible_ = 1;
    int zoomPan_ = 0;
    EventSink sink_;
    int ctrlMode_ = 1;   // ATTR_CTRL_MODE: 0 indicator (the operator cannot move the cursors)
    bool cursorDrag_ = false;
    bool leftDown_ = false;
    bool rightDown_ = false;
    std::shared_ptr<WaveData> spare_;   // storage of the last deleted waveform, reused by the next
    struct ColumnCache;   // of one plot (see Plot)
    std::shared_ptr<ColumnCache> spareCache_;   // of the last deleted waveform, emptied, reused by the next
    GraphPaintStats stats_;
    std::vector<GraphAxisLabel> axisLabels_;   // as the axes were last drawn (kept with the background)

    // The composed paint: the prepared background (with what it was drawn for) and the picture.
    struct BackgroundKey {
        QSize size;
        QRect area;
        int plotBg = 0, frameBg = 0, axes = 0;
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        QFont font;
        bool operator==(const BackgroundKey &o) const {
            return size == o.size && area == o.area && plotBg == o.plotBg && frameBg == o.frameBg && axes == o.axes &&
                   xmin == o.xmin && xmax == o.xmax && ymin == o.ymin && ymax == o.ymax && font == o.font;
        }
    };
    // Where spans go while the picture is composed: its pixels and the plot area they may touch.
    struct SpanTarget {
        std::uint32_t *bits = nullptr;
        std::ptrdiff_t stride = 0;   // pixels per row
        QRect clip;
    };
    bool composed_ = true;
    bool backgroundValid_ = false;
    BackgroundKey backgroundKey_;
    QImage background_, picture_;
    SpanTarget spans_;
    // What the last composition drew over the background (each rectangle may hold more): the
    // next one brings back only these pixels, or the whole background when touchedAll_.
    using Span = graphplain::ColumnSpan;
    std::vector<QRect> touched_;
    std::vector<Span> touchedSpans_;   // column spans written straight into the picture
    bool touchedAll_ = true;
    // The picture holds the last composition. Not so after one composed straight into the
    // window's buffer: the next composition in the picture starts from the whole background.
    bool pictureHolds_ = true;
    // Per row of the plot area (areaRowsFor_) in the kept background, the first row alike, from
    // which a composition in the window's buffer copies it; drawn again with the background.
    std::vector<int> areaRows_;
    QRect areaRowsFor_;
    bool areaRowsValid_ = false;
    // The window shows the background of backgroundKey_ around the plot area (the last
    // composed paints covered the whole widget, or kept that background).
    bool shown_ = false;
    // For the paint under way: which plots are written as spans, and per column of the plot
    // area the rows their spans cover (top > bottom: none).
    using Cover = graphplain::RowRange;
    std::vector<char> direct_;
    std::vector<Cover> cover_;
    std::vector<int> spanColours_;   // of the plots the last composition wrote as spans
    // For the paint under way, what the picture held before it was restored: the spans of the
    // last composition, per column of the plot area the rows the restore copied back, and the
    // rectangles it copied back. While keepShown_, spans the picture holds as they are, with
    // nothing copied back or drawn over them, are not written again.
    std::vector<Span> shownSpans_;
    std::vector<Cover> restoredRows_;
    std::vector<QRect> restoredRects_;
    std::vector<Span> fill_;   // the spans written
    // Working storage kept across paints and changes (cleared, never freed; each holds at most
    // what one plot area needs): the last composition's span colours during a paint, the
    // rectangles DrawSegments checks, and what ContentChange gathers.
    std::vector<int> coloursShown_;
    std::vector<graphplain::PixelRect> over_;
    std::vector<QRect> changeParts_;
    std::vector<Span> changeSpans_;
    std::vector<int> changeColours_;
    std::vector<graphplain::RowRange> changeRows_;
    // The sample bounds of the columns of the last dense waveform or digital plot partitioned.
    graphplain::ColumnBoundsMemo bounds_;
    std::size_t sameSpans_ = 0;   // spans of the paint the last composition wrote alike
    bool keepShown_ = false;
    bool areaAsked_ = false;         // the whole plot area waits for the next paint
};

}  // namespace uikit_graph
