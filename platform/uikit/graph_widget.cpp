// Graph widget: plots, cursors, axes and the operator's mouse and keys.
#include "uikit/graph_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QHash>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "uikit/plain_axis_labels.h"
#include "uikit/plain_graph_decimate.h"
#include "uikit/plain_span_fill.h"

namespace uikit_graph {

using graphplain::BlockSummary;
using graphplain::Reduced;

// ---------------------------------------------------------------------------------------------
// Samples of one waveform (or digital) plot, kept in their own type, with the block summary
// built while they are copied in.
struct WaveData {
    virtual ~WaveData() = default;
    int type = 0;
    std::size_t n = 0;
    virtual std::size_t Capacity() const = 0;
    // Reduction of each column c over samples [bounds[c], bounds[c + 1]); lo > hi when empty.
    virtual void Columns(const std::size_t *bounds, int columns, double *lo, double *hi,
                         std::size_t *scanned) const = 0;
    virtual double At(std::size_t i) const = 0;
    virtual void Whole(double *lo, double *hi) const = 0;
};

namespace {

// One vertical span per pixel column, each stretched to touch the previous column's span, so a
// trace that moves by more than a pixel between columns shows no gap. Break() starts afresh after
// a column with nothing in it.
struct ColumnJoin {
    bool have = false;
    int prevTop = 0, prevBottom = 0;

    void Break() { have = false; }

    QLine Span(int x, int top, int bottom) {
        int t = top, b = bottom;
        if (have) {
            if (t > prevBottom) t = prevBottom;
            if (b < prevTop) b = prevTop;
        }
        have = true;
        prevTop = top;
        prevBottom = bottom;
        return QLine(x, t, x, b);
    }
};

template <class T, class Op = graphplain::MinMaxOp<T>>
struct WaveDataT final : WaveData {
    std::unique_ptr<T[]> buf;
    std::size_t cap = 0;
    BlockSummary<T, Op> summary;
    // The columns' reductions as Columns reads them: storage kept with the samples (which a
    // replot reuses), one entry per column of the widest area read.
    mutable std::vector<Reduced<T>> reduced;

    void Assign(const T *src, std::size_t count) {
        if (cap < count) {
            buf.reset();
            buf.reset(new T[count]);
            cap = count;
        }
        summary.CopyAndBuild(src, count, buf.get());
        n = count;
    }
    std::size_t Capacity() const override { return cap; }
    void Columns(const std::size_t *bounds, int columns, double *lo, double *hi,
                 std::size_t *scanned) const override {
        std::vector<Reduced<T>> &r = reduced;
        r.resize(static_cast<std::size_t>(columns));
        summary.Columns(buf.get(), bounds, columns, r.data(), scanned);
        for (int c = 0; c < columns; ++c) {
            lo[c] = static_cast<double>(r[c].lo);
            hi[c] = static_cast<double>(r[c].hi);
        }
    }
    double At(std::size_t i) const override { return static_cast<double>(buf[i]); }
    void Whole(double *lo, double *hi) const override {
        const Reduced<T> r = summary.Whole();
        *lo = static_cast<double>(r.lo);
        *hi = static_cast<double>(r.hi);
    }
};

using DigitalData = WaveDataT<std::uint16_t, graphplain::AndOrOp>;
constexpr int kDigitalType = -1;   // WaveData::type of digital samples (not a VAL_* type)

QColor ToColor(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

bool Finite(double v) { return std::isfinite(v); }

// Most points one plot takes: the run-time counts them in an int. A larger count is a caller's
// garbage and is refused before anything is allocated (an allocator may abort on such a size
// instead of failing).
constexpr std::size_t kMaxPlotPoints = static_cast<std::size_t>(std::numeric_limits<int>::max());

// Pixel coordinate from a double, kept in a range QPainter handles without overflow.
int ToPixel(double v) {
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return graphplain::RoundToPixel(v);
}

std::size_t TypeSize(int type) {
    switch (type) {
    case VAL_FLOAT: return sizeof(float);
    case VAL_DOUBLE: return sizeof(double);
    case VAL_SHORT_INTEGER: return sizeof(std::int16_t);
    case VAL_INTEGER: return sizeof(std::int32_t);
    case VAL_UNSIGNED_CHAR: return sizeof(std::uint8_t);
    default: return 0;
    }
}

double ReadAs(const void *array, int type, std::size_t i) {
    switch (type) {
    case VAL_FLOAT: return static_cast<const float *>(array)[i];
    case VAL_DOUBLE: return static_cast<const double *>(array)[i];
    case VAL_SHORT_INTEGER: return static_cast<const std::int16_t *>(array)[i];
    case VAL_INTEGER: return static_cast<const std::int32_t *>(array)[i];
    case VAL_UNSIGNED_CHAR: return static_cast<const std::uint8_t *>(array)[i];
    default: return 0;
    }
}

template <class T>
std::shared_ptr<WaveData> MakeWave(std::shared_ptr<WaveData> reuse, const void *src, std::size_t n) {
    std::shared_ptr<WaveDataT<T>> w = std::dynamic_pointer_cast<WaveDataT<T>>(reuse);
    if (!w) w = std::make_shared<WaveDataT<T>>();
    w->Assign(static_cast<const T *>(src), n);
    return w;
}

// Axis labels laid out once and kept: a repaint draws them without shaping the text again. The
// set holds the labels of one font (every graph uses the same); it is emptied when the font
// changes or when it grows large (labels of many ranges). A label is handed out as a copy
// (it shares the laid-out text): the next call may grow or empty the set.
QStaticText AxisLabel(const QString &text, const QFont &font) {
    // Kept to the end of the program: nothing of the GUI run-time is released after it closes.
    static auto *labels = new QHash<QString, QStaticText>;
    static auto *labelFont = new QFont(font);
    if (!(font == *labelFont) || labels->size() > 512) {
        labels->clear();
        *labelFont = font;
    }
    auto it = labels->find(text);
    if (it != labels->end()) return *it;
    QStaticText label(text);
    label.setTextFormat(Qt::PlainText);
    label.prepare(QTransform(), font);
    return *labels->insert(text, label);
}

// How far around its end points a drawn line may reach (the widest pen is 2 pixels).
constexpr int kPenReach = 3;

// The pixels a point marker may cover around its centre.
QRect MarkerReach(const QPoint &c) { return QRect(c.x() - 4, c.y() - 4, 9, 9); }

void DrawMarker(QPainter &p, const QPoint &c, int style, const QColor &color) {
    switch (style) {
    case VAL_SOLID_SQUARE: p.fillRect(QRect(c.x() - 2, c.y() - 2, 5, 5), color); break;
    case VAL_SIMPLE_DOT: p.fillRect(QRect(c.x() - 1, c.y() - 1, 2, 2), color); break;
    case VAL_CROSS:
        p.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
        p.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
        break;
    default: p.drawRect(QRect(c.x() - 2, c.y() - 2, 4, 4)); break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Column reductions of the last paint, reused while the x range and the width stay; and the
// segments drawn from them, reused while the plot area and both ranges stay (a repaint with
// the same plot is then one drawLines call).
struct GraphWidget::ColumnCache {
    bool valid = false;
    double xmin = 0, xmax = 0;
    int columns = 0;
    std::vector<double> lo, hi;
    bool segsValid = false;
    using SegmentsKey = graphplain::KeptInputs<QRect, double, double, double, double>;   // area, x and y ranges
    SegmentsKey segsKey;
    std::vector<QLine> segs;
    bool SegmentsFor(const QRect &area, double x0, double x1, double y0, double y1) const {
        return segsValid && segsKey == SegmentsKey(area, x0, x1, y0, y1);
    }
    void KeepSegmentsFor(const QRect &area, double x0, double x1, double y0, double y1) {
        segsValid = true;
        segsKey = SegmentsKey(area, x0, x1, y0, y1);
    }
    // Emptied for another plot; the storage stays.
    void Reset() {
        valid = segsValid = false;
        lo.clear();
        hi.clear();
        segs.clear();
    }
};

struct GraphWidget::Plot {
    enum Kind { Wave, XY, Point, Line, Rect, Text, Digital } kind = Wave;
    int handle = 0;
    int color = 0xFFFFFF;
    int fillColor = VAL_TRANSPARENT;
    int plotStyle = VAL_THIN_LINE, pointStyle = VAL_EMPTY_SQUARE, lineStyle = VAL_SOLID;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    // Waveforms and digital lines
    std::shared_ptr<WaveData> wave;
    double x0 = 0, dx = 1, gain = 1, offset = 0;
    int lines = 1;
    // XY plots
    std::shared_ptr<const std::vector<double>> xs, ys;
    // Column reductions and segments of the last paint (see ColumnCache).
    using ColumnCache = GraphWidget::ColumnCache;
    std::shared_ptr<ColumnCache> cache = std::make_shared<ColumnCache>();
};

GraphWidget::GraphWidget(QWidget *parent, bool digital) : QWidget(parent), digital_(digital), cursors_(2) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    cursors_[0].color = 0xFFFF00;
    cursors_[1].color = 0xFF0000;
    axes_[VAL_XAXIS].mode = VAL_AUTOSCALE;
    axes_[VAL_LEFT_YAXIS].mode = VAL_AUTOSCALE;
    axes_[VAL_RIGHT_YAXIS].mode = VAL_AUTOSCALE;
}

GraphWidget::~GraphWidget() = default;

GraphWidget *GraphWidget::Clone(QWidget *parent) const {
    auto *g = new GraphWidget(parent, digital_);
    g->setGeometry(geometry());
    g->plots_ = plots_;
    for (Plot &p : g->plots_) p.cache = std::make_shared<Plot::ColumnCache>();
    g->nextHandle_ = nextHandle_;
    for (int a = 0; a < 3; ++a) g->axes_[a] = axes_[a];
    g->cursors_ = cursors_;
    g->activeCursor_ = activeCursor_;
    g->plotBg_ = plotBg_;
    g->frameBg_ = frameBg_;
    g->axesVisible_ = axesVisible_;
    g->zoomPan_ = zoomPan_;
    g->ctrlMode_ = ctrlMode_;
    return g;
}

// ---------------------------------------------------------------------------------------------
// Plots

int GraphWidget::AddPlot(Plot &&plot) {
    if (nextHandle_ == INT32_MAX) nextHandle_ = 1;
    // A waveform replotted after the last one was deleted takes over its emptied column cache,
    // whose storage then fits without allocating.
    if (plot.wave && spareCache_) {
        spareCache_->Reset();
        plot.cache = std::move(spareCache_);
    }
    plot.handle = nextHandle_++;
    plots_.push_back(std::move(plot));
    UpdateContent();
    return plots_.back().handle;
}

// A deleted plot's waveform storage and column cache are kept for the next waveform.
void GraphWidget::RecyclePlot(Plot &plot) {
    if (plot.wave && plot.cache && plot.cache.use_count() == 1) spareCache_ = std::move(plot.cache);
    RecycleWave(plot.wave);
}

void GraphWidget::RecycleWave(std::shared_ptr<WaveData> &wave) {
    if (wave && wave.use_count() == 1 && (!spare_ || wave->Capacity() >= spare_->Capacity()))
        spare_ = std::move(wave);
    wave.reset();
}

int GraphWidget::PlotWaveform(const void *y, std::size_t n, int dataType, double gain, double offset,
                              double x0, double dx, int plotStyle, int pointStyle, int lineStyle,
                              int color) {
    if (!y || n == 0 || n > kMaxPlotPoints || TypeSize(dataType) == 0) return UIE_BAD_VALUE;
    if (!Finite(gain) || !Finite(offset) || !Finite(x0) || !Finite(dx) || dx <= 0) return UIE_BAD_VALUE;
    std::shared_ptr<WaveData> reuse;
    // The storage of the last deleted waveform serves again when it fits (the usual
    // delete-and-replot of a view), which spares allocating and faulting in fresh pages.
    if (spare_ && spare_->type == dataType && spare_->Capacity() >= n && spare_->Capacity() <= 2 * n + 65536)
        reuse = std::move(spare_);
    Plot plot;
    try {
        switch (dataType) {
        case VAL_FLOAT: plot.wave = MakeWave<float>(reuse, y, n); break;
        case VAL_DOUBLE: plot.wave = MakeWave<double>(reuse, y, n); break;
        case VAL_SHORT_INTEGER: plot.wave = MakeWave<std::int16_t>(reuse, y, n); break;
        case VAL_INTEGER: plot.wave = MakeWave<std::int32_t>(reuse, y, n); break;
        default: plot.wave = MakeWave<std::uint8_t>(reuse, y, n); break;
        }
    } catch (const std::bad_alloc &) {
        return UIE_NO_MEMORY;
    } catch (const std::length_error &) {   // a count no vector can hold
        return UIE_NO_MEMORY;
    }
    plot.wave->type = dataType;
    plot.kind = Plot::Wave;
    plot.x0 = x0;
    plot.dx = dx;
    plot.gain = gain;
    plot.offset = offset;
    plot.plotStyle = plotStyle;
    plot.pointStyle = pointStyle;
    plot.lineStyle = lineStyle;
    plot.color = color;
    return AddPlot(std::move(plot));
}

int GraphWidget::PlotXY(const void *x, const void *y, std::size_t n, int xType, int yType, int plotStyle,
                        int pointStyle, int lineStyle, int color) {
    if (!x || !y || n == 0 || n > kMaxPlotPoints || TypeSize(xType) == 0 || TypeSize(yType) == 0)
        return UIE_BAD_VALUE;
    Plot plot;
    try {
        auto xs = std::make_shared<std::vector<double>>(n);
        auto ys = std::make_shared<std::vector<double>>(n);
        for (std::size_t i = 0; i < n; ++i) {
            (*xs)[i] = ReadAs(x, xType, i);
            (*ys)[i] = ReadAs(y, yType, i);
        }
        plot.xs = std::move(xs);
        plot.ys = std::move(ys);
    } catch (const std::bad_alloc &) {
        return UIE_NO_MEMORY;
    } catch (const std::length_error &) {   // a count no vector can hold
        return UIE_NO_MEMORY;
    }
    plot.kind = Plot::XY;
    plot.plotStyle = plotStyle;
    plot.pointStyle = pointStyle;
    plot.lineStyle = lineStyle;
    plot.color = color;
    return AddPlot(std::move(plot));
}

int GraphWidget::PlotPoint(double x, double y, int pointStyle, int color) {
    if (!Finite(x) || !Finite(y)) return UIE_BAD_VALUE;
    Plot plot;
    plot.kind = Plot::Point;
    plot.x1 = x;
    plot.y1 = y;
    plot.pointStyle = pointStyle;
    plot.color = color;
    return AddPlot(std::move(plot));
}

int GraphWidget::PlotLine(double x1, double y1, double x2, double y2, int color) {
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return UIE_BAD_VALUE;
    Plot plot;
    plot.kind = Plot::Line;
    plot.x1 = x1;
    plot.y1 = y1;
    plot.x2 = x2;
    plot.y2 = y2;
    plot.color = color;
    return AddPlot(std::move(plot));
}

int GraphWidget::PlotRectangle(double x1, double y1, double x2, double y2, int color, int fillColor) {
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return UIE_BAD_VALUE;
    Plot plot;
    plot.kind = Plot::Rect;
    plot.x1 = std::min(x1, x2);
    plot.x2 = std::max(x1, x2);
    plot.y1 = std::min(y1, y2);
    plot.y2 = std::max(y1, y2);
    plot.color = color;
    plot.fillColor = fillColor;
    return AddPlot(std::move(plot));
}

int GraphWidget::PlotText(double x, double y, const char *text, int color) {
    if (!Finite(x) || !Finite(y) || !text) return UIE_BAD_VALUE;
    Plot plot;
    plot.kind = Plot::Text;
    plot.x1 = x;
    plot.y1 = y;
    plot.text = text;
    plot.color = color;
    return AddPlot(std::move(plot));
}

int GraphWidget::PlotDigital(const void *samples, std::size_t n, int dataType, int lines) {
    if (!samples || n == 0 || n > kMaxPlotPoints || TypeSize(dataType) == 0 || lines < 1 || lines > 16)
        return UIE_BAD_VALUE;
    Plot plot;
    try {
        std::shared_ptr<DigitalData> w = std::dynamic_pointer_cast<DigitalData>(spare_);
        if (w && w->Capacity() >= n && w->Capacity() <= 2 * n + 65536)
            spare_.reset();
        else
            w = std::make_shared<DigitalData>();
        if (dataType == VAL_SHORT_INTEGER) {
            w->Assign(static_cast<const std::uint16_t *>(samples), n);
        } else {
            std::vector<std::uint16_t> bits(n);
            for (std::size_t i = 0; i < n; ++i)
                bits[i] = static_cast<std::uint16_t>(static_cast<std::int64_t>(ReadAs(samples, dataType, i)));
            w->Assign(bits.data(), n);
        }
        w->type = kDigitalType;
        plot.wave = std::move(w);
    } catch (const std::bad_alloc &) {
        return UIE_NO_MEMORY;
    } catch (const std::length_error &) {   // a count no vector can hold
        return UIE_NO_MEMORY;
    }
    plot.kind = Plot::Digital;
    plot.lines = lines;
    plot.color = 0x00FF00;
    return AddPlot(std::move(plot));
}

int GraphWidget::DeletePlot(int handle, int refresh) {
    if (handle == VAL_ALL_PLOTS) {
        if (plots_.empty()) return 0;   // nothing drawn changes: no repaint
        for (Plot &p : plots_) RecyclePlot(p);
        plots_.clear();
    } else {
        auto it = std::find_if(plots_.begin(), plots_.end(), [&](const Plot &p) { return p.handle == handle; });
        if (it == plots_.end()) return UIE_BAD_PLOT;
        RecyclePlot(*it);
        plots_.erase(it);
    }
    if (refresh == VAL_IMMEDIATE_DRAW) UpdateContent();
    return 0;
}

int GraphWidget::PlotCount() const { return static_cast<int>(plots_.size()); }

bool GraphWidget::HasPlot(int handle) const {
    return std::any_of(plots_.begin(), plots_.end(), [&](const Plot &p) { return p.handle == handle; });
}

int GraphWidget::SetPlotAttribute(int handle, int attribute, int value) {
    auto it = std::find_if(plots_.begin(), plots_.end(), [&](const Plot &p) { return p.handle == handle; });
    if (it == plots_.end()) return UIE_BAD_PLOT;
    if (attribute == ATTR_TRACE_COLOR)
        it->color = value;
    else if (attribute == ATTR_PLOT_STYLE)
        it->plotStyle = value;
    else
        return UIE_BAD_ATTRIBUTE;
    UpdateContent();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Axes and geometry

int GraphWidget::SetAxisScaling(int axis, int mode, double min, double max) {
    if (axis < VAL_XAXIS || axis > VAL_RIGHT_YAXIS) return UIE_BAD_VALUE;
    if (mode == VAL_MANUAL) {
        if (!Finite(min) || !Finite(max) || !(min < max)) return UIE_BAD_VALUE;
        if (axes_[axis].mode == mode && axes_[axis].min == min && axes_[axis].max == max) return 0;   // no repaint
        axes_[axis].min = min;
        axes_[axis].max = max;
    } else if (mode != VAL_AUTOSCALE) {
        return UIE_BAD_VALUE;
    }
    axes_[axis].mode = mode;
    update();
    return 0;
}

int GraphWidget::GetAxisScaling(int axis, int *mode, double *min, double *max) const {
    if (axis < VAL_XAXIS || axis > VAL_RIGHT_YAXIS) return UIE_BAD_VALUE;
    if (mode) *mode = axes_[axis].mode;
    double lo, hi;
    RangeOf(axis, &lo, &hi);
    if (min) *min = lo;
    if (max) *max = hi;
    return 0;
}

// Autoscaled ranges come from the plots' extents (waveforms from their summaries).
void GraphWidget::RangeOf(int axis, double *min, double *max) const {
    if (axes_[axis].mode == VAL_MANUAL) {
        *min = axes_[axis].min;
        *max = axes_[axis].max;
        return;
    }
    double lo = INFINITY, hi = -INFINITY;
    auto take = [&](double v) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    };
    const bool x = axis == VAL_XAXIS;
    for (const Plot &p : plots_) {
        switch (p.kind) {
        case Plot::Wave:
            if (x) {
                take(p.x0);
                take(p.x0 + p.dx * static_cast<double>(p.wave->n - 1));
            } else {
                double a, b;
                p.wave->Whole(&a, &b);
                if (a <= b) {
                    take(a * p.gain + p.offset);
                    take(b * p.gain + p.offset);
                }
            }
            break;
        case Plot::XY:
            for (double v : x ? *p.xs : *p.ys) take(v);
            break;
        case Plot::Digital: break;
        default:
            take(x ? p.x1 : p.y1);
            if (p.kind == Plot::Line || p.kind == Plot::Rect) take(x ? p.x2 : p.y2);
            break;
        }
    }
    if (!(lo <= hi) || !Finite(lo) || !Finite(hi)) {
        lo = 0;
        hi = 10;
    } else if (lo == hi) {
        lo -= 1;
        hi += 1;
    }
    *min = lo;
    *max = hi;
}

QRect GraphWidget::PlotArea() const {
    if (!axesVisible_) return QRect(0, 0, std::max(1, width()), std::max(1, height()));
    return QRect(GRAPH_MARGIN_LEFT, GRAPH_MARGIN_TOP,
                 std::max(1, width() - GRAPH_MARGIN_LEFT - GRAPH_MARGIN_RIGHT),
                 std::max(1, height() - GRAPH_MARGIN_TOP - GRAPH_MARGIN_BOTTOM));
}

// Pixel x of the plot area's left edge is the axis minimum and x = left + width the maximum;
// pixel y = top is the y maximum and top + height the minimum.
void GraphWidget::PixelToValue(int x, int y, double *xv, double *yv) const {
    const QRect a = PlotArea();
    double xmin, xmax, ymin, ymax;
    RangeOf(VAL_XAXIS, &xmin, &xmax);
    RangeOf(VAL_LEFT_YAXIS, &ymin, &ymax);
    if (xv) *xv = xmin + (x - a.left()) * (xmax - xmin) / a.width();
    if (yv) *yv = ymax - (y - a.top()) * (ymax - ymin) / a.height();
}

void GraphWidget::ValueToPixel(double xv, double yv, int *x, int *y) const {
    const QRect a = PlotArea();
    double xmin, xmax, ymin, ymax;
    RangeOf(VAL_XAXIS, &xmin, &xmax);
    RangeOf(VAL_LEFT_YAXIS, &ymin, &ymax);
    if (x) *x = a.left() + ToPixel((xv - xmin) * a.width() / (xmax - xmin));
    if (y) *y = a.top() + ToPixel((ymax - yv) * a.height() / (ymax - ymin));
}

// ---------------------------------------------------------------------------------------------
// Cursors

int GraphWidget::SetCursor(int cursor, double x, double y) {
    if (cursor < 1 || cursor > static_cast<int>(cursors_.size())) return UIE_BAD_VALUE;
    if (!Finite(x) || !Finite(y)) return UIE_BAD_VALUE;
    if (cursors_[cursor - 1].x == x && cursors_[cursor - 1].y == y) return 0;   // in place: no repaint
    cursors_[cursor - 1].x = x;
    cursors_[cursor - 1].y = y;
    UpdateContent();
    return 0;
}

int GraphWidget::GetCursor(int cursor, double *x, double *y) const {
    if (cursor < 1 || cursor > static_cast<int>(cursors_.size())) return UIE_BAD_VALUE;
    if (x) *x = cursors_[cursor - 1].x;
    if (y) *y = cursors_[cursor - 1].y;
    return 0;
}

int GraphWidget::SetActiveCursor(int cursor) {
    if (cursor < 1 || cursor > static_cast<int>(cursors_.size())) return UIE_BAD_VALUE;
    activeCursor_ = cursor;
    return 0;
}

int GraphWidget::SetCursorAttribute(int cursor, int attribute, int value) {
    if (cursor < 1 || cursor > static_cast<int>(cursors_.size())) return UIE_BAD_VALUE;
    Cursor &c = cursors_[cursor - 1];
    switch (attribute) {
    case ATTR_CURSOR_COLOR: c.color = value; break;
    case ATTR_CURSOR_POINT_STYLE: c.pointStyle = value; break;
    case ATTR_CURSOR_ENABLED: c.enabled = value ? 1 : 0; break;
    case ATTR_CURSOR_MODE:
        if (value != VAL_FREE_FORM && value != VAL_SNAP_TO_POINT) return UIE_BAD_VALUE;
        c.mode = value;
        break;
    case ATTR_CROSS_HAIR_STYLE:
        if (value != VAL_LONG_CROSS && value != VAL_VERTICAL_LINE) return UIE_BAD_VALUE;
        c.crossHair = value;
        break;
    default: return UIE_BAD_ATTRIBUTE;
    }
    UpdateContent();
    return 0;
}

int GraphWidget::GetCursorAttribute(int cursor, int attribute, int *value) const {
    if (cursor < 1 || cursor > static_cast<int>(cursors_.size())) return UIE_BAD_VALUE;
    const Cursor &c = cursors_[cursor - 1];
    switch (attribute) {
    case ATTR_CURSOR_COLOR: *value = c.color; break;
    case ATTR_CURSOR_POINT_STYLE: *value = c.pointStyle; break;
    case ATTR_CURSOR_ENABLED: *value = c.enabled; break;
    case ATTR_CURSOR_MODE: *value = c.mode; break;
    case ATTR_CROSS_HAIR_STYLE: *value = c.crossHair; break;
    default: return UIE_BAD_ATTRIBUTE;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Graph attributes

int GraphWidget::SetAttribute(int attribute, int value) {
    switch (attribute) {
    case ATTR_PLOT_BGCOLOR: plotBg_ = value; break;
    case ATTR_BACKCOLOR: frameBg_ = value; break;
    case ATTR_ENABLE_ZOOM_AND_PAN: zoomPan_ = value ? 1 : 0; break;
    case ATTR_GRAPH_AXES_VISIBLE: axesVisible_ = value ? 1 : 0; break;
    case ATTR_CTRL_MODE: ctrlMode_ = value ? 1 : 0; break;
    case ATTR_NUM_CURSORS:
        if (value < 0 || value > 10) return UIE_BAD_VALUE;
        cursors_.resize(static_cast<std::size_t>(value));
        if (activeCursor_ > value) activeCursor_ = value > 0 ? 1 : 0;
        if (activeCursor_ < 1 && value > 0) activeCursor_ = 1;
        break;
    default: return UIE_BAD_ATTRIBUTE;
    }
    update();
    return 0;
}

int GraphWidget::SetAttribute(int attribute, double value) {
    if (!Finite(value) || value < INT32_MIN || value > INT32_MAX) return UIE_BAD_VALUE;
    return SetAttribute(attribute, static_cast<int>(value));
}

int GraphWidget::GetAttribute(int attribute, int *value) const {
    const QRect a = PlotArea();
    switch (attribute) {
    case ATTR_PLOT_AREA_WIDTH: *value = a.width(); break;
    case ATTR_PLOT_AREA_HEIGHT: *value = a.height(); break;
    case ATTR_PLOT_AREA_TOP: *value = a.top(); break;
    case ATTR_PLOT_AREA_LEFT: *value = a.left(); break;
    case ATTR_PLOT_BGCOLOR: *value = plotBg_; break;
    case ATTR_BACKCOLOR: *value = frameBg_; break;
    case ATTR_ENABLE_ZOOM_AND_PAN: *value = zoomPan_; break;
    case ATTR_GRAPH_AXES_VISIBLE: *value = axesVisible_; break;
    case ATTR_CTRL_MODE: *value = ctrlMode_; break;
    case ATTR_NUM_CURSORS: *value = static_cast<int>(cursors_.size()); break;
    default: return UIE_BAD_ATTRIBUTE;
    }
    return 0;
}

int GraphWidget::GetAttribute(int attribute, double *value) const {
    int v = 0;
    const int rc = GetAttribute(attribute, &v);
    if (rc == 0) *value = v;
    return rc;
}

// ---------------------------------------------------------------------------------------------
// Painting

void GraphWidget::SetComposedPaint(bool on) {
    composed_ = on;
    backgroundValid_ = false;
    background_ = QImage();
    picture_ = QImage();
    update();
}

QFont GraphWidget::PlotFont() const {
    QFont f = font();
    if (AxesPainted()) f.setPixelSize(10);   // the labels' size, which texts of plots also take
    return f;
}

// A change that touches the plot area alone (plots, cursors). When the window already shows
// the background this state has around the area, only the area is painted and copied to the
// window again. With autoscaled axes labelled the ranges (and so the labels) may follow the
// plots: the whole widget is painted then.
void GraphWidget::UpdateContent() {
    const bool rangesFixed = axes_[VAL_XAXIS].mode == VAL_MANUAL && axes_[VAL_LEFT_YAXIS].mode == VAL_MANUAL;
    if (!shown_ || (AxesPainted() && !rangesFixed)) {
        update();
        return;
    }
    const QRect area = PlotArea();
    double xmin, xmax, ymin, ymax;
    RangeOf(VAL_XAXIS, &xmin, &xmax);
    RangeOf(VAL_LEFT_YAXIS, &ymin, &ymax);
    QRegion changed;
    if (BackgroundFor(area, xmin, xmax, ymin, ymax) != backgroundKey_) {
        update();
    } else if (areaAsked_ || !isVisible()) {
        // The next paint covers the whole area already, or there is no window to paint.
    } else if (composed_ && ContentChange(area, xmin, xmax, ymin, ymax, &changed)) {
        update(changed);
    } else {
        update(area);
        areaAsked_ = true;
    }
}

// Where the next composition may differ from the last one, which the window shows around the
// part a paint asks for (each change asks for the part it makes differ): what the last
// composition drew other than spans, what the current plots and cursors draw other than spans,
// and per block of 32 columns the rows where the spans differ. False when this cannot be told:
// the last composition is not known pixel by pixel, a plot draws what only its painting shows
// (texts, lines through points, traces drawn as lines), or the spans are not of one trace of
// the colour they had.
bool GraphWidget::ContentChange(const QRect &area, double xmin, double xmax, double ymin, double ymax,
                                QRegion *changed) {
    if (touchedAll_ || picture_.isNull()) return false;
    const QRect clip = area & rect();
    auto px = [&](double x) { return area.left() + ToPixel((x - xmin) * area.width() / (xmax - xmin)); };
    auto py = [&](double y) { return area.top() + ToPixel((ymax - y) * area.height() / (ymax - ymin)); };
    // Kept across calls (each change of the plots asks this again): cleared, not freed, up to
    // the rectangles of a usual change; what one with many markers took is given back here.
    constexpr std::size_t kKeptParts = 4096;
    if (changeParts_.capacity() > kKeptParts) std::vector<QRect>().swap(changeParts_);
    std::vector<QRect> &parts = changeParts_;
    std::vector<Span> &spans = changeSpans_;
    std::vector<int> &colours = changeColours_;
    parts.assign(touched_.begin(), touched_.end());
    spans.clear();
    colours.clear();
    for (const Plot &plot : plots_) {
        if (plot.color == VAL_TRANSPARENT && plot.kind != Plot::Rect) continue;
        if (const std::vector<QLine> *segs = SpanSegments(plot, area, xmin, xmax, ymin, ymax)) {
            colours.push_back(plot.color);
            for (const QLine &s : *segs) {   // as DrawSegments writes them
                if (s.x1() < clip.left() || s.x1() > clip.right()) continue;
                const int y0 = std::max(std::min(s.y1(), s.y2()), clip.top());
                const int y1 = std::min(std::max(s.y1(), s.y2()), clip.bottom());
                if (y0 <= y1) spans.push_back(Span{s.x1(), y0, y1});
            }
            continue;
        }
        switch (plot.kind) {   // as PaintContent notes them
        case Plot::Point: parts.push_back(MarkerReach(QPoint(px(plot.x1), py(plot.y1)))); break;
        case Plot::Line:
            parts.push_back(QRect(QPoint(px(plot.x1), py(plot.y1)), QPoint(px(plot.x2), py(plot.y2)))
                                .normalized()
                                .adjusted(-kPenReach, -kPenReach, kPenReach, kPenReach));
            break;
        case Plot::Rect:
            parts.push_back(QRect(QPoint(px(plot.x1), py(plot.y2)), QPoint(px(plot.x2), py(plot.y1)))
                                .normalized()
                                .adjusted(-kPenReach, -kPenReach, kPenReach, kPenReach));
            break;
        default: return false;
        }
    }
    // One trace written as spans, over the spans of the last: where they match, so do the pixels.
    if (colours.size() > 1 || (!colours.empty() && !spanColours_.empty() && colours != spanColours_) ||
        spanColours_.size() > 1)
        return false;
    for (const Cursor &c : cursors_) {
        if (!c.enabled || c.color == VAL_TRANSPARENT) continue;
        const int cx = std::clamp(px(c.x), area.left(), area.right());
        const int cy = std::clamp(py(c.y), area.top(), area.bottom());
        parts.push_back(QRect(cx, area.top(), 1, area.height()));
        if (c.crossHair == VAL_VERTICAL_LINE) continue;
        parts.push_back(QRect(area.left(), cy, area.width(), 1));
        parts.push_back(MarkerReach(QPoint(cx, cy)));
    }
    // Rectangles that cover much of the area make it whole: one copy instead of many. The sum
    // only grows as rectangles are added, so once the ones known cover more than half, the
    // rows of the spans need not be found.
    const long whole = static_cast<long>(clip.width()) * clip.height();
    long pixels = 0;
    for (const QRect &r : parts) pixels += static_cast<long>((r & clip).width()) * (r & clip).height();
    if (pixels * 2 > whole) return false;
    // Neighbouring blocks that changed go as one rectangle over the rows of them all.
    constexpr int kBlock = 32;
    std::vector<graphplain::RowRange> &rows = changeRows_;
    rows.assign(static_cast<std::size_t>((std::max(0, clip.width()) + kBlock - 1) / kBlock), graphplain::RowRange{1, 0});
    const bool sameSpans = spans.size() == touchedSpans_.size() &&
                           (spans.empty() || std::memcmp(spans.data(), touchedSpans_.data(), spans.size() * sizeof(Span)) == 0);
    // The rows stop being sought once they alone make the area whole.
    if (!sameSpans &&
        !graphplain::ChangedRows(touchedSpans_.data(), touchedSpans_.size(), spans.data(), spans.size(), clip.left(),
                                 clip.width(), kBlock, rows.data(), whole / 2 - pixels,
                                 graphplain::RowRange{clip.top(), clip.bottom()}))
        return false;
    for (std::size_t k = 0; k < rows.size();) {
        if (rows[k].top > rows[k].bottom) {
            ++k;
            continue;
        }
        std::size_t e = k;
        graphplain::RowRange run = rows[k];
        for (; e < rows.size() && rows[e].top <= rows[e].bottom; ++e)
            run = {std::min(run.top, rows[e].top), std::max(run.bottom, rows[e].bottom)};
        const QRect r(clip.left() + static_cast<int>(k) * kBlock, run.top, static_cast<int>(e - k) * kBlock,
                      run.bottom - run.top + 1);
        pixels += static_cast<long>((r & clip).width()) * (r & clip).height();
        if (pixels * 2 > whole) return false;
        parts.push_back(r);
        k = e;
    }
    QRegion region;
    for (const QRect &r : parts)
        if (!(r & clip).isEmpty()) region += r & clip;
    *changed = region;
    return true;
}

void GraphWidget::paintEvent(QPaintEvent *event) {
    stats_ = GraphPaintStats{};
    areaAsked_ = false;
    const QRect area = PlotArea();
    double xmin, xmax, ymin, ymax;
    RangeOf(VAL_XAXIS, &xmin, &xmax);
    RangeOf(VAL_LEFT_YAXIS, &ymin, &ymax);
    // The picture starts as the kept background; plots and cursors touch the plot area only
    // (they are clipped to it), the border and labels lie outside it. A background seen for the
    // first time (a scroll draws new labels each step) is drawn straight into the window's buffer
    // where the paint covers the widget and the buffer allows it (DrawFreshInWindow), else into
    // the picture, and kept only when the next paint shows it again. Without the memory for the
    // pictures, or on a scaled screen, everything is drawn on the widget as it comes.
    bool composed = composed_ && devicePixelRatioF() == 1.0 && width() > 0 && height() > 0;
    bool fresh = false;   // the background is drawn into the picture
    bool newPicture = false;   // the picture was made for this paint and holds nothing yet
    bool sameKey = false;
    if (composed) {
        const BackgroundKey key = BackgroundFor(area, xmin, xmax, ymin, ymax);
        sameKey = key == backgroundKey_;
        if (!(backgroundValid_ && key == backgroundKey_)) {
            fresh = !(key == backgroundKey_);
            backgroundValid_ = false;
            backgroundKey_ = key;
            if (!fresh) backgroundValid_ = DrawBackground(background_, area, xmin, xmax, ymin, ymax);
            areaRowsValid_ = false;
            touchedAll_ = true;
        }
        if (picture_.size() != size()) {
            picture_ = QImage(size(), QImage::Format_RGB32);
            touchedAll_ = true;
            newPicture = true;
        }
        composed = !picture_.isNull() && (fresh || backgroundValid_);
    }
    if (!composed) {
        shown_ = false;
        touchedAll_ = true;
        direct_.clear();
        QPainter p(this);
        PaintBackground(p, area, xmin, xmax, ymin, ymax);
        PaintContent(p, area, xmin, xmax, ymin, ymax);
        PaintBorder(p, area);
        return;
    }
    spans_.clip = area & picture_.rect();
    std::vector<int> &coloursShown = coloursShown_;   // storage kept across paints
    coloursShown.assign(spanColours_.begin(), spanColours_.end());
    PrepareSpans(area, xmin, xmax, ymin, ymax);
    if (fresh) {
        // A picture made for this paint (at start, after a resize) is drawn into, so the partial
        // repaints that follow (a cursor, an edit) find it whole and the editor's memory as it
        // starts holds its pictures; later new backgrounds may go to the window straight.
        if (!newPicture && DrawFreshInWindow(event->region(), area, xmin, xmax, ymin, ymax)) {
            spans_ = SpanTarget{};
            direct_.clear();
            shown_ = true;
            return;
        }
        if (!DrawBackground(picture_, area, xmin, xmax, ymin, ymax)) {
            shown_ = false;
            return;
        }
        StartRecord();
        pictureHolds_ = true;
        keepShown_ = false;
    } else {
        // One trace of the colour it had, mostly where it was (an edit): its spans the picture
        // still holds need no writing. A trace that moved is written whole, without the noting.
        const bool traceStays =
            coloursShown.size() == 1 && spanColours_ == coloursShown && 2 * sameSpans_ >= touchedSpans_.size();
        keepShown_ = !touchedAll_ && pictureHolds_ && traceStays;
        // Otherwise (every column replotted, as after a change of every sample) a paint of the
        // whole plot area gains nothing from the picture: bringing back the last trace there and
        // copying the area to the window costs more than composing in the window's buffer.
        if (!traceStays && ComposeInWindow(event->region(), area, xmin, xmax, ymin, ymax)) {
            spans_ = SpanTarget{};
            direct_.clear();
            shown_ = (shown_ && sameKey) || QRegion(rect()).subtracted(event->region()).isEmpty();
            return;
        }
        RestoreBackground();
    }
    MatchResolution(picture_);
    {
        QPainter p(&picture_);
        // The pixels as the painter holds them (it never copies an image that is not shared).
        spans_.bits = reinterpret_cast<std::uint32_t *>(picture_.bits());
        spans_.stride = picture_.bytesPerLine() / 4;
        p.setFont(PlotFont());
        PaintContent(p, area, xmin, xmax, ymin, ymax);
    }
    spans_ = SpanTarget{};
    direct_.clear();
    keepShown_ = false;
    // Only the pixels of the paint's region reach the window (the painter is clipped to it).
    QPainter(this).drawImage(0, 0, picture_);
    shown_ = (shown_ && sameKey) || QRegion(rect()).subtracted(event->region()).isEmpty();
}

// The frame around the plot area, the area, and the axes: each pixel is filled once.
void GraphWidget::PaintBackground(QPainter &p, const QRect &area, double xmin, double xmax, double ymin,
                                  double ymax) {
    const QColor frame = ToColor(frameBg_);
    const QRect all = rect();
    p.fillRect(QRect(all.left(), all.top(), all.width(), area.top() - all.top()), frame);
    p.fillRect(QRect(all.left(), area.bottom() + 1, all.width(), all.bottom() - area.bottom()), frame);
    p.fillRect(QRect(all.left(), area.top(), area.left() - all.left(), area.height()), frame);
    p.fillRect(QRect(area.right() + 1, area.top(), all.right() - area.right(), area.height()), frame);
    p.fillRect(area, ToColor(plotBg_));
    if (AxesPainted()) PaintAxes(p, area, xmin, xmax, ymin, ymax);
}

void GraphWidget::PaintBorder(QPainter &p, const QRect &area) {
    if (axesVisible_) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(-1, -1, 0, 0));
    }
}

// Texts sized in points take as many pixels in the pictures as on the widget's screen.
void GraphWidget::MatchResolution(QImage &img) const {
    img.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
}

// What the background shows: it is drawn again when any of it changed.
GraphWidget::BackgroundKey GraphWidget::BackgroundFor(const QRect &area, double xmin, double xmax, double ymin,
                                                      double ymax) const {
    BackgroundKey key;
    key.size = size();
    key.area = area;
    key.plotBg = plotBg_;
    key.frameBg = frameBg_;
    key.axes = (axesVisible_ ? 1 : 0) | (AxesPainted() ? 2 : 0);
    if (AxesPainted()) {   // the labels show the ranges
        key.xmin = xmin;
        key.xmax = xmax;
        key.ymin = ymin;
        key.ymax = ymax;
    }
    key.font = font();
    return key;
}

// The background with its border into `img` (made the widget's size); false without the memory.
bool GraphWidget::DrawBackground(QImage &img, const QRect &area, double xmin, double xmax, double ymin,
                                 double ymax) {
    if (img.size() != size()) img = QImage(size(), QImage::Format_RGB32);
    if (img.isNull()) return false;
    MatchResolution(img);
    QPainter p(&img);
    p.setFont(font());
    PaintBackground(p, area, xmin, xmax, ymin, ymax);
    PaintBorder(p, area);
    return true;
}

// The picture becomes the background again: only the pixels the last composition drew over
// are copied back while the background stayed and the picture holds that composition, the whole
// picture otherwise.
// What the picture held and what was copied back are kept for the trace of the paint
// (shownSpans_, restoredRows_, restoredRects_; see DrawSegments).
void GraphWidget::RestoreBackground() {
    shownSpans_.clear();
    restoredRects_.clear();
    if (touchedAll_ || !pictureHolds_) {
        std::memcpy(picture_.bits(), background_.constBits(), static_cast<std::size_t>(background_.sizeInBytes()));
        keepShown_ = false;
    } else {
        const std::ptrdiff_t stride = picture_.bytesPerLine() / 4;
        auto *to = reinterpret_cast<std::uint32_t *>(picture_.bits());
        const auto *from = reinterpret_cast<const std::uint32_t *>(background_.constBits());
        // Rows a span of this paint covers are left: they are overwritten anyway. While the trace
        // may stay where it was, the rows copied back are noted for it.
        restoredRows_.assign(keepShown_ ? cover_.size() : 0, Cover{1, 0});
        graphplain::RestoreColumnSpans(to, from, stride, touchedSpans_.data(), touchedSpans_.size(), cover_.data(),
                                       spans_.clip.left(), cover_.size(),
                                       keepShown_ ? restoredRows_.data() : nullptr);
        for (const QRect &r : touched_) {
            std::ptrdiff_t at = r.top() * stride + r.left();
            const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
            for (int y = r.top(); y <= r.bottom(); ++y, at += stride) std::memcpy(to + at, from + at, bytes);
        }
        shownSpans_.swap(touchedSpans_);
        restoredRects_.swap(touched_);
    }
    StartRecord();
    pictureHolds_ = true;
}

// What the composition under way draws over the background is noted afresh.
void GraphWidget::StartRecord() {
    touched_.clear();
    touchedSpans_.clear();
    touchedAll_ = false;
}

// The buffer the widget's painter writes while the paint event runs, when it is a 32-bit image
// of the picture's format at scale 1; nullptr otherwise, and for a paint through a caller's
// painter, whose clipping and transformation are the caller's.
QImage *GraphWidget::WindowBuffer() {
    if (sharedPainter() != nullptr) return nullptr;
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    QImage *const window = static_cast<QImage *>(device);
    if (window->format() != QImage::Format_RGB32 || window->devicePixelRatio() != 1.0) return nullptr;
    return window;
}

// The pixel of `window` at the widget's origin, when `p`, the widget's painter on it, writes it
// unclipped and shifted by whole pixels alone, the widget lies whole inside it and the painter
// may paint all of `in`: pixels written there straight show as the painter's own would. nullptr
// otherwise; `stride` is the buffer's row length in pixels.
std::uint32_t *GraphWidget::WindowOrigin(QPainter &p, QImage &window, const QRect &in, std::ptrdiff_t *stride) const {
    QPaintEngine *engine = p.paintEngine();
    if (!p.isActive() || p.hasClipping() || engine == nullptr || engine->type() != QPaintEngine::Raster ||
        engine->paintDevice() != static_cast<QPaintDevice *>(&window))
        return nullptr;
    // Widget coordinates to the buffer's: a whole-pixel shift and nothing else.
    const QTransform &toWindow = p.deviceTransform();
    if (toWindow.type() > QTransform::TxTranslate || toWindow.dx() != std::floor(toWindow.dx()) ||
        toWindow.dy() != std::floor(toWindow.dy()))
        return nullptr;
    const QPoint shift(static_cast<int>(toWindow.dx()), static_cast<int>(toWindow.dy()));
    if (!window.rect().contains(rect().translated(shift))) return nullptr;
    // The pixels written bypass the painter: all of them must lie where it may paint.
    const QRegion allowed = engine->systemClip();
    if (!allowed.isEmpty() && !QRegion(in.translated(shift)).subtracted(allowed).isEmpty()) return nullptr;
    // The painter holds the buffer's pixels unshared (it detached them as it began).
    if (!window.isDetached()) return nullptr;
    *stride = window.bytesPerLine() / 4;
    return reinterpret_cast<std::uint32_t *>(window.bits()) + static_cast<std::ptrdiff_t>(shift.y()) * *stride +
           shift.x();
}

// The plots and cursors of a paint composed in the window's buffer, whose pixel at the widget's
// origin is `origin`: spans are written there, the rest drawn by `p`. What is drawn is noted as
// usual (touched_, touchedSpans_); the picture does not hold it.
void GraphWidget::PaintContentInWindow(QPainter &p, std::uint32_t *origin, std::ptrdiff_t stride, const QRect &area,
                                       double xmin, double xmax, double ymin, double ymax) {
    shownSpans_.clear();
    restoredRects_.clear();
    StartRecord();
    keepShown_ = false;
    pictureHolds_ = false;
    spans_.bits = origin;
    spans_.stride = stride;
    p.setFont(PlotFont());
    PaintContent(p, area, xmin, xmax, ymin, ymax);
    stats_.composedInWindow = true;
}

// A background seen for the first time (a scroll or a zoom moves the axis labels), with a paint
// of the whole widget: the background, the border, the plots and the cursors are drawn straight
// in the window's buffer, where ComposeInWindow may write, instead of in the picture that is
// then copied whole to the window. The window shows the composition, noted as usual (touched_,
// touchedSpans_); the picture does not hold it. False, with nothing drawn, when the buffer does
// not allow it.
bool GraphWidget::DrawFreshInWindow(const QRegion &region, const QRect &area, double xmin, double xmax, double ymin,
                                    double ymax) {
    if (!QRegion(rect()).subtracted(region).isEmpty()) return false;
    QImage *const window = WindowBuffer();
    if (window == nullptr) return false;
    QPainter p(this);
    std::ptrdiff_t stride = 0;
    std::uint32_t *const origin = WindowOrigin(p, *window, rect(), &stride);
    if (origin == nullptr) return false;
    p.setFont(font());
    PaintBackground(p, area, xmin, xmax, ymin, ymax);
    PaintBorder(p, area);
    PaintContentInWindow(p, origin, stride, area, xmin, xmax, ymin, ymax);
    return true;
}

// Composes the paint straight into the window's buffer, when the paint covers the whole plot
// area and the buffer is a 32-bit image of the picture's format that the widget's painter
// writes unscaled, and the widget lies whole inside it: the parts of the paint around the plot
// area and the area itself are copied from the kept background, the spans written into the
// buffer's pixels, and the other plots and the cursors drawn by the painter. The window then
// shows the composition, noted as usual (touched_, touchedSpans_); the picture does not hold it.
// False, with nothing drawn, when the buffer does not allow it.
bool GraphWidget::ComposeInWindow(const QRegion &region, const QRect &area, double xmin, double xmax, double ymin,
                                  double ymax) {
    const QRect in = area & rect();
    if (!backgroundValid_ || background_.size() != size() || in.isEmpty() ||
        !QRegion(in).subtracted(region).isEmpty())
        return false;
    QImage *const window = WindowBuffer();
    if (window == nullptr) return false;
    QPainter p(this);
    std::ptrdiff_t stride = 0;
    std::uint32_t *const origin = WindowOrigin(p, *window, in, &stride);
    if (origin == nullptr) return false;
    for (const QRect &r : region.subtracted(QRegion(in))) p.drawImage(r.topLeft(), background_, r);
    {
        // Each row of the area from the first row of the background alike (the area is mostly of
        // one colour, with a few grid lines): a few rows are read, and they stay in the cache.
        const std::ptrdiff_t from = background_.bytesPerLine() / 4;
        const auto *bg = reinterpret_cast<const std::uint32_t *>(background_.constBits());
        if (!areaRowsValid_ || areaRowsFor_ != in) {
            graphplain::AlikeRows(bg, from, in.left(), in.top(), in.width(), in.height(), 16, &areaRows_);
            areaRowsFor_ = in;
            areaRowsValid_ = true;
        }
        const std::size_t bytes = static_cast<std::size_t>(in.width()) * 4;
        for (int y = in.top(); y <= in.bottom(); ++y)
            std::memcpy(origin + y * stride + in.left(),
                        bg + areaRows_[static_cast<std::size_t>(y - in.top())] * from + in.left(), bytes);
    }
    PaintContentInWindow(p, origin, stride, area, xmin, xmax, ymin, ymax);
    return true;
}


// Before the picture is restored: the plots written as column spans (dense traces and digital
// lines, each drawn with a thin solid opaque pen), and per column the rows their spans cover.
const std::vector<QLine> *GraphWidget::SpanSegments(const Plot &plot, const QRect &area, double xmin, double xmax,
                                                   double ymin, double ymax) {
    if (plot.color == VAL_TRANSPARENT) return nullptr;
    const std::vector<QLine> *segs = nullptr;
    if (plot.kind == Plot::Wave && plot.plotStyle != VAL_SCATTER && plot.plotStyle != VAL_FAT_LINE &&
        plot.lineStyle != VAL_DASH && plot.lineStyle != VAL_DOT)
        segs = &WaveSegments(plot, area, xmin, xmax, ymin, ymax);
    else if (plot.kind == Plot::Digital)
        segs = &DigitalSegments(plot, area);
    if (segs == nullptr || !std::all_of(segs->begin(), segs->end(), [](const QLine &s) { return s.x1() == s.x2(); }))
        return nullptr;
    return segs;
}

void GraphWidget::PrepareSpans(const QRect &area, double xmin, double xmax, double ymin, double ymax) {
    direct_.assign(plots_.size(), 0);
    const QRect clip = spans_.clip;
    cover_.assign(static_cast<std::size_t>(std::max(0, clip.width())), Cover{1, 0});
    spanColours_.clear();
    sameSpans_ = 0;
    std::size_t index = 0;   // of the span among those the paint writes
    for (std::size_t i = 0; i < plots_.size(); ++i) {
        const Plot &plot = plots_[i];
        const std::vector<QLine> *segs = SpanSegments(plot, area, xmin, xmax, ymin, ymax);
        if (segs == nullptr) continue;
        direct_[i] = 1;
        spanColours_.push_back(plot.color);
        for (const QLine &s : *segs) {
            if (s.x1() < clip.left() || s.x1() > clip.right()) continue;
            const int top = std::max(std::min(s.y1(), s.y2()), clip.top());
            const int bottom = std::min(std::max(s.y1(), s.y2()), clip.bottom());
            if (top > bottom) continue;
            // Spans where the last composition wrote the same (see DrawSegments).
            if (index < touchedSpans_.size()) {
                const Span &was = touchedSpans_[index];
                sameSpans_ += was.x == s.x1() && was.top == top && was.bottom == bottom;
            }
            ++index;
            // One range a column: spans that meet or overlap join, else the longer one stays.
            Cover &c = cover_[static_cast<std::size_t>(s.x1() - clip.left())];
            if (c.top > c.bottom) {
                c = Cover{top, bottom};
            } else if (top <= c.bottom + 1 && bottom >= c.top - 1) {
                c = Cover{std::min(c.top, top), std::max(c.bottom, bottom)};
            } else if (bottom - top > c.bottom - c.top) {
                c = Cover{top, bottom};
            }
        }
    }
}

// Notes pixels drawn over the background of the picture (within the plot area, where all
// plots and cursors are clipped).
void GraphWidget::Touched(const QRect &r) {
    if (spans_.bits == nullptr || touchedAll_) return;
    const QRect in = r.normalized() & spans_.clip;
    if (in.isEmpty()) return;
    if (touched_.size() >= 16384) {   // many small parts: the whole picture is restored
        touchedAll_ = true;
        touched_.clear();
        touchedSpans_.clear();
        return;
    }
    touched_.push_back(in);
}

// Plots and cursors, clipped to the plot area.
void GraphWidget::PaintContent(QPainter &p, const QRect &area, double xmin, double xmax, double ymin,
                               double ymax) {
    p.setClipRect(area);
    auto px = [&](double x) { return area.left() + ToPixel((x - xmin) * area.width() / (xmax - xmin)); };
    auto py = [&](double y) { return area.top() + ToPixel((ymax - y) * area.height() / (ymax - ymin)); };
    for (std::size_t i = 0; i < plots_.size(); ++i) {
        const Plot &plot = plots_[i];
        if (plot.color == VAL_TRANSPARENT && plot.kind != Plot::Rect) continue;
        const QColor color = ToColor(plot.color);
        QPen pen(color);
        pen.setCosmetic(true);
        pen.setWidth(plot.plotStyle == VAL_FAT_LINE ? 2 : 0);
        pen.setStyle(plot.lineStyle == VAL_DASH ? Qt::DashLine : plot.lineStyle == VAL_DOT ? Qt::DotLine
                                                                                            : Qt::SolidLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (plot.kind) {
        case Plot::Wave: PaintWave(p, plot, Direct(i), area, xmin, xmax, ymin, ymax); break;
        case Plot::Digital: PaintDigital(p, plot, Direct(i), area); break;
        case Plot::XY: {
            // Consecutive points in the same pixel column merge into one vertical span.
            const std::vector<double> &xs = *plot.xs, &ys = *plot.ys;
            std::vector<QLine> segs;
            QPoint prev(px(xs[0]), py(ys[0]));
            int top = prev.y(), bottom = prev.y();
            for (std::size_t i = 1; i < xs.size(); ++i) {
                const QPoint q(px(xs[i]), py(ys[i]));
                if (q.x() == prev.x()) {
                    top = std::min(top, q.y());
                    bottom = std::max(bottom, q.y());
                } else {
                    if (bottom > top) segs.emplace_back(prev.x(), top, prev.x(), bottom);
                    segs.emplace_back(prev, q);
                    top = bottom = q.y();
                }
                prev = q;
            }
            if (bottom > top) segs.emplace_back(prev.x(), top, prev.x(), bottom);
            if (plot.plotStyle != VAL_SCATTER) DrawSegments(p, segs, false);
            if (plot.plotStyle == VAL_SCATTER || plot.plotStyle == VAL_CONNECTED_POINTS)
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    const QPoint c(px(xs[i]), py(ys[i]));
                    DrawMarker(p, c, plot.pointStyle, color);
                    Touched(MarkerReach(c));
                }
            break;
        }
        case Plot::Point: {
            const QPoint c(px(plot.x1), py(plot.y1));
            DrawMarker(p, c, plot.pointStyle, color);
            Touched(MarkerReach(c));
            break;
        }
        case Plot::Line: {
            const QPoint a(px(plot.x1), py(plot.y1)), b(px(plot.x2), py(plot.y2));
            p.drawLine(a, b);
            ++stats_.segmentsDrawn;
            Touched(QRect(a, b).normalized().adjusted(-kPenReach, -kPenReach, kPenReach, kPenReach));
            break;
        }
        case Plot::Rect: {
            const QRect r(QPoint(px(plot.x1), py(plot.y2)), QPoint(px(plot.x2), py(plot.y1)));
            if (plot.fillColor != VAL_TRANSPARENT) p.fillRect(r, ToColor(plot.fillColor));
            if (plot.color != VAL_TRANSPARENT) p.drawRect(r.adjusted(0, 0, -1, -1));
            // A filled rectangle covers its inside, an outline its four edges.
            const QRect n = r.normalized().adjusted(-kPenReach, -kPenReach, kPenReach, kPenReach);
            if (plot.fillColor != VAL_TRANSPARENT) {
                Touched(n);
            } else {
                const int edge = 2 * kPenReach + 1;
                Touched(QRect(n.left(), n.top(), n.width(), edge));
                Touched(QRect(n.left(), n.bottom() - edge + 1, n.width(), edge));
                Touched(QRect(n.left(), n.top(), edge, n.height()));
                Touched(QRect(n.right() - edge + 1, n.top(), edge, n.height()));
            }
            break;
        }
        case Plot::Text:   // its extent depends on the font's shapes: the next paint restores all
            p.drawText(QPoint(px(plot.x1), py(plot.y1)), QString::fromUtf8(plot.text.c_str()));
            if (spans_.bits != nullptr) touchedAll_ = true;
            break;
        }
    }

    // Cursors: a cross-hair over the plot area with a marker at the crossing, or a vertical line.
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
        const Cursor &c = cursors_[i];
        if (!c.enabled || c.color == VAL_TRANSPARENT) continue;
        const QColor color = ToColor(c.color);
        p.setPen(QPen(color, 0));
        const int cx = std::clamp(px(c.x), area.left(), area.right());
        const int cy = std::clamp(py(c.y), area.top(), area.bottom());
        p.drawLine(cx, area.top(), cx, area.bottom());
        Touched(QRect(cx, area.top(), 1, area.height()));
        if (c.crossHair == VAL_VERTICAL_LINE) continue;
        p.drawLine(area.left(), cy, area.right(), cy);
        Touched(QRect(area.left(), cy, area.width(), 1));
        DrawMarker(p, QPoint(cx, cy), c.pointStyle, color);
        Touched(MarkerReach(QPoint(cx, cy)));
    }
    p.setClipping(false);
}

// Segments of a plot: column spans written straight into the picture (`direct`, see
// PrepareSpans), or lines drawn with the painter's pen.
void GraphWidget::DrawSegments(QPainter &p, const std::vector<QLine> &segs, bool direct) {
    stats_.segmentsDrawn += static_cast<long>(segs.size());
    if (!direct || spans_.bits == nullptr) {
        if (segs.empty()) return;
        p.drawLines(segs.data(), static_cast<int>(segs.size()));
        int x0 = segs[0].x1(), x1 = x0, y0 = segs[0].y1(), y1 = y0;
        for (const QLine &s : segs) {
            x0 = std::min({x0, s.x1(), s.x2()});
            x1 = std::max({x1, s.x1(), s.x2()});
            y0 = std::min({y0, s.y1(), s.y2()});
            y1 = std::max({y1, s.y1(), s.y2()});
        }
        Touched(QRect(QPoint(x0, y0), QPoint(x1, y1)).adjusted(-kPenReach, -kPenReach, kPenReach, kPenReach));
        return;
    }
    const std::uint32_t pixel = 0xFF000000u | (p.pen().color().rgb() & 0xFFFFFFu);
    const int left = spans_.clip.left(), right = spans_.clip.right();
    const int top = spans_.clip.top(), bottom = spans_.clip.bottom();
    const std::size_t from = touchedSpans_.size();
    for (const QLine &s : segs) {
        const int x = s.x1();
        if (x < left || x > right) continue;
        const int y0 = std::max(std::min(s.y1(), s.y2()), top), y1 = std::min(std::max(s.y1(), s.y2()), bottom);
        if (y0 > y1) continue;
        touchedSpans_.push_back(Span{x, y0, y1});
    }
    // The one trace of the paint, over the picture that holds the last one in the same colour: an
    // edit changes a few columns, and only those spans, and the parts of others that the restore
    // or this paint's drawings went over, are written. With many rectangles to check, or once a
    // text made the extent of this paint unknown, all are written.
    if (keepShown_ && from == 0 && !touchedAll_ && restoredRects_.size() + touched_.size() <= 64) {
        std::vector<graphplain::PixelRect> &over = over_;   // storage kept across paints
        over.clear();
        for (const std::vector<QRect> *rects : {&restoredRects_, &touched_})
            for (const QRect &r : *rects) over.push_back({r.left(), r.top(), r.right(), r.bottom()});
        fill_.clear();
        graphplain::SpansToWrite(shownSpans_.data(), shownSpans_.size(), touchedSpans_.data(), touchedSpans_.size(),
                                 restoredRows_.data(), spans_.clip.left(), restoredRows_.size(), over.data(),
                                 over.size(), &fill_);
        graphplain::FillColumnSpans(spans_.bits, spans_.stride, fill_.data(), fill_.size(), pixel);
    } else {
        graphplain::FillColumnSpans(spans_.bits, spans_.stride, touchedSpans_.data() + from,
                                    touchedSpans_.size() - from, pixel);
    }
    keepShown_ = false;
    // While the whole picture is to be restored, the spans need not be kept.
    if (touchedAll_) touchedSpans_.resize(from);
}

void GraphWidget::PaintAxes(QPainter &p, const QRect &area, double xmin, double xmax, double ymin,
                            double ymax) {
    constexpr int kDivisions = 5;
    constexpr int kEdgeGap = 2;
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    const QColor grid(0x40, 0x40, 0x40);
    const QColor text(0, 0, 0);
    p.setPen(QPen(grid, 0, Qt::DotLine));
    for (int k = 1; k < kDivisions; ++k) {
        const int gx = area.left() + (area.width() * k) / kDivisions;
        const int gy = area.top() + (area.height() * k) / kDivisions;
        p.drawLine(gx, area.top(), gx, area.bottom());
        p.drawLine(area.left(), gy, area.right(), gy);
    }
    // Labels with as many digits as tell neighbouring ticks apart, centred under their grid line
    // and right-aligned left of it, kept inside the widget; a label that would touch the one
    // drawn before it on its axis is left out, so a small graph shows fewer labels, all readable.
    p.setPen(QPen(text, 0));
    const std::vector<std::string> xTexts = graphplain::AxisTickTexts(graphplain::AxisTicks(xmin, xmax, kDivisions));
    const std::vector<std::string> yTexts = graphplain::AxisTickTexts(graphplain::AxisTicks(ymax, ymin, kDivisions));
    axisLabels_.clear();
    // The y label of the bottom tick reaches below the plot area, beside the first x label: the
    // x labels keep right of it, so the two never touch at the corner.
    const QSizeF bottomY = AxisLabel(QString::fromStdString(yTexts[kDivisions]), f).size();
    const QRectF cornerY(std::max(double(kEdgeGap), area.left() - 4 - bottomY.width()),
                         graphplain::AxisLabelStart(area.top() + area.height(), static_cast<int>(std::ceil(bottomY.height())),
                                                    height(), kEdgeGap),
                         bottomY.width(), bottomY.height());
    QRectF lastX, lastY;
    auto draw = [&](const std::string &label, const QStaticText &shaped, const QRectF &r, QRectF *last,
                    const QMarginsF &gap, int axis) {
        if (!last->isNull() && r.intersects(*last + gap)) return;
        p.drawStaticText(r.topLeft(), shaped);
        const QRect at = r.toAlignedRect();
        axisLabels_.push_back({label, at.left(), at.top(), at.width(), at.height(), axis});
        *last = r;
    };
    for (int k = 0; k <= kDivisions; ++k) {
        const int gx = area.left() + (area.width() * k) / kDivisions;
        const int gy = area.top() + (area.height() * k) / kDivisions;
        // Copies: a later label may change the kept set.
        const QStaticText xl = AxisLabel(QString::fromStdString(xTexts[k]), f);
        const QStaticText yl = AxisLabel(QString::fromStdString(yTexts[k]), f);
        const QSizeF xs = xl.size(), ys = yl.size();
        // Labels keep off the control's edges by kEdgeGap pixels.
        QRectF xr(graphplain::AxisLabelStart(gx, static_cast<int>(std::ceil(xs.width())), width(), kEdgeGap),
                  area.bottom() + 3, xs.width(), xs.height());
        if (xr.intersects(cornerY + QMarginsF(2, 0, 2, 0))) xr.moveLeft(std::ceil(cornerY.right()) + 3);
        const QRectF yr(std::max(double(kEdgeGap), area.left() - 4 - ys.width()),
                        graphplain::AxisLabelStart(gy, static_cast<int>(std::ceil(ys.height())), height(), kEdgeGap),
                        ys.width(), ys.height());
        draw(xTexts[k], xl, xr, &lastX, QMarginsF(2, 0, 2, 0), 0);
        draw(yTexts[k], yl, yr, &lastY, QMarginsF(0, 1, 0, 1), 1);
    }
}

// A waveform: while it has fewer visible samples than columns, lines between its samples;
// otherwise one vertical segment per column from the column's min to its max, stretched to
// meet the previous column so the trace stays connected. The segments are kept with the plot:
// while the area and the ranges stay, a repaint draws them again without reading the samples.
const std::vector<QLine> &GraphWidget::WaveSegments(const Plot &plot, const QRect &area, double xmin, double xmax,
                                                    double ymin, double ymax) {
    const WaveData &w = *plot.wave;
    const int columns = area.width();
    auto py = [&](double raw) {
        return area.top() + ToPixel((ymax - (raw * plot.gain + plot.offset)) * area.height() / (ymax - ymin));
    };
    auto px = [&](double x) { return area.left() + ToPixel((x - xmin) * columns / (xmax - xmin)); };
    std::size_t first, last;
    graphplain::VisibleRange(plot.x0, plot.dx, w.n, xmin, xmax, &first, &last);
    const bool sparse = last - first + 1 <= static_cast<std::size_t>(columns);
    const std::size_t a = first > 0 ? first - 1 : 0;   // one sample beyond each edge when sparse
    const std::size_t b = std::min(w.n, last + 1);
    Plot::ColumnCache &cache = *plot.cache;
    std::vector<QLine> &segs = cache.segs;
    if (!cache.SegmentsFor(area, xmin, xmax, ymin, ymax)) {
        segs.clear();
        if (sparse) {
            // Lines between samples, reaching the edges.
            if (b > a) {
                QPoint prev(px(plot.x0 + plot.dx * static_cast<double>(a)), py(w.At(a)));
                if (b - a == 1) segs.emplace_back(prev, prev);
                for (std::size_t i = a + 1; i < b; ++i) {
                    const QPoint q(px(plot.x0 + plot.dx * static_cast<double>(i)), py(w.At(i)));
                    segs.emplace_back(prev, q);
                    prev = q;
                }
                stats_.samplesScanned += static_cast<long>(b - a);
            }
        } else {
            if (!cache.valid || cache.xmin != xmin || cache.xmax != xmax || cache.columns != columns) {
                const std::size_t *bounds = bounds_.Get(plot.x0, plot.dx, w.n, xmin, xmax, columns);
                cache.lo.resize(static_cast<std::size_t>(columns));
                cache.hi.resize(static_cast<std::size_t>(columns));
                std::size_t scanned = 0;
                w.Columns(bounds, columns, cache.lo.data(), cache.hi.data(), &scanned);
                stats_.samplesScanned += static_cast<long>(scanned);
                cache.valid = true;
                cache.xmin = xmin;
                cache.xmax = xmax;
                cache.columns = columns;
            }
            segs.reserve(static_cast<std::size_t>(columns));
            ColumnJoin join;
            for (int c = 0; c < columns; ++c) {
                const double lo = cache.lo[static_cast<std::size_t>(c)], hi = cache.hi[static_cast<std::size_t>(c)];
                if (!(lo <= hi)) {
                    join.Break();
                    continue;
                }
                const int y1 = py(lo), y2 = py(hi);
                segs.push_back(join.Span(area.left() + c, std::min(y1, y2), std::max(y1, y2)));
            }
        }
        cache.KeepSegmentsFor(area, xmin, xmax, ymin, ymax);
    }
    return segs;
}

void GraphWidget::PaintWave(QPainter &p, const Plot &plot, bool direct, const QRect &area, double xmin, double xmax,
                            double ymin, double ymax) {
    const std::vector<QLine> &segs = WaveSegments(plot, area, xmin, xmax, ymin, ymax);
    const WaveData &w = *plot.wave;
    auto py = [&](double raw) {
        return area.top() + ToPixel((ymax - (raw * plot.gain + plot.offset)) * area.height() / (ymax - ymin));
    };
    auto px = [&](double x) { return area.left() + ToPixel((x - xmin) * area.width() / (xmax - xmin)); };
    std::size_t first, last;
    graphplain::VisibleRange(plot.x0, plot.dx, w.n, xmin, xmax, &first, &last);
    const bool sparse = last - first + 1 <= static_cast<std::size_t>(area.width());
    const std::size_t a = first > 0 ? first - 1 : 0;
    const std::size_t b = std::min(w.n, last + 1);
    if (sparse && b > a && (plot.plotStyle == VAL_SCATTER || plot.plotStyle == VAL_CONNECTED_POINTS)) {
        for (std::size_t i = a; i < b; ++i) {
            const QPoint c(px(plot.x0 + plot.dx * static_cast<double>(i)), py(w.At(i)));
            DrawMarker(p, c, plot.pointStyle, p.pen().color());
            Touched(MarkerReach(c));
        }
    }
    if (plot.plotStyle != VAL_SCATTER) DrawSegments(p, segs, direct);
}

// Digital lines: line k (bit k) in band k of the plot area, high near the top of the band.
// The samples spread over the whole width; per column the AND/OR of the samples tells
// whether the bit was low or high anywhere in it. The segments are kept while the area stays.
const std::vector<QLine> &GraphWidget::DigitalSegments(const Plot &plot, const QRect &area) {
    const WaveData &w = *plot.wave;
    const int columns = area.width();
    const int lines = plot.lines;
    const int band = std::max(1, area.height() / lines);
    Plot::ColumnCache &cache = *plot.cache;
    std::vector<QLine> &segs = cache.segs;
    if (!cache.SegmentsFor(area, 0, 0, 0, 0)) {
        if (!cache.valid || cache.columns != columns) {
            const double span = w.n > 1 ? static_cast<double>(w.n - 1) : 1.0;
            const std::size_t *bounds = bounds_.Get(0.0, 1.0, w.n, 0.0, span, columns);
            cache.lo.resize(static_cast<std::size_t>(columns));
            cache.hi.resize(static_cast<std::size_t>(columns));
            std::size_t scanned = 0;
            w.Columns(bounds, columns, cache.lo.data(), cache.hi.data(), &scanned);
            stats_.samplesScanned += static_cast<long>(scanned);
            cache.valid = true;
            cache.columns = columns;
        }
        segs.clear();
        segs.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(lines));
        for (int k = 0; k < lines; ++k) {
            const int high = area.top() + band * k + 3;
            const int low = area.top() + band * (k + 1) - 4;
            ColumnJoin join;
            for (int c = 0; c < columns; ++c) {
                const std::size_t ci = static_cast<std::size_t>(c);
                const unsigned a = static_cast<unsigned>(cache.lo[ci]), o = static_cast<unsigned>(cache.hi[ci]);
                if (a == 0xFFFF && o == 0) {   // empty column: the identity of AND/OR (AND is a subset of OR otherwise)
                    join.Break();
                    continue;
                }
                const bool everLow = !((a >> k) & 1u), everHigh = ((o >> k) & 1u) != 0;
                segs.push_back(join.Span(area.left() + c, everHigh ? high : low, everLow ? low : high));
            }
        }
        cache.KeepSegmentsFor(area, 0, 0, 0, 0);
    }
    return segs;
}

void GraphWidget::PaintDigital(QPainter &p, const Plot &plot, bool direct, const QRect &area) {
    const std::vector<QLine> &segs = DigitalSegments(plot, area);
    p.setPen(QPen(ToColor(plot.color), 0));
    DrawSegments(p, segs, direct);
}

// ---------------------------------------------------------------------------------------------
// Operator actions

int GraphWidget::Send(int event, int data1, int data2) { return sink_ ? sink_(event, data1, data2) : 0; }

void GraphWidget::MoveActiveCursorTo(const QPoint &pos) {
    if (activeCursor_ < 1 || activeCursor_ > static_cast<int>(cursors_.size())) return;
    Cursor &c = cursors_[static_cast<std::size_t>(activeCursor_ - 1)];
    const QRect a = PlotArea();
    const int x = std::clamp(pos.x(), a.left(), a.left() + a.width());
    const int y = std::clamp(pos.y(), a.top(), a.top() + a.height());
    double xv, yv;
    PixelToValue(x, y, &xv, &yv);
    if (c.mode == VAL_SNAP_TO_POINT) {
        for (const Plot &p : plots_) {
            if (p.kind != Plot::Wave) continue;
            double idx = std::nearbyint((xv - p.x0) / p.dx);
            idx = std::clamp(idx, 0.0, static_cast<double>(p.wave->n - 1));
            const std::size_t i = static_cast<std::size_t>(idx);
            xv = p.x0 + p.dx * idx;
            yv = p.wave->At(i) * p.gain + p.offset;
            break;
        }
    }
    c.x = xv;
    c.y = yv;
    UpdateContent();
}

// Positions reported with clicks are relative to the panel's client area (the parent of
// the graph), as for every control; pointer moves are relative to the graph.
QPoint GraphWidget::InPanel(const QPoint &pos) const {
    return parentWidget() != nullptr ? mapTo(parentWidget(), pos) : pos;
}

void GraphWidget::mousePressEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const QPoint at = InPanel(pos);
    if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
        if (Send(EVENT_LEFT_CLICK, at.y(), at.x()) != 0) return;
        // The active cursor (chosen, possibly, by the callback just run) jumps to the press.
        if (Hot() && PlotArea().contains(pos) && activeCursor_ >= 1 &&
            activeCursor_ <= static_cast<int>(cursors_.size()) &&
            cursors_[static_cast<std::size_t>(activeCursor_ - 1)].enabled) {
            cursorDrag_ = true;
            MoveActiveCursorTo(pos);
            Send(EVENT_VAL_CHANGED, at.y(), at.x());
        }
    } else if (event->button() == Qt::RightButton) {
        rightDown_ = true;
        Send(EVENT_RIGHT_CLICK, at.y(), at.x());
    }
}

void GraphWidget::mouseMoveEvent(QMouseEvent *event) {
    if (!leftDown_ && !rightDown_) return;
    const QPoint pos = event->position().toPoint();
    Send(EVENT_MOUSE_POINTER_MOVE, pos.y(), pos.x());
    if (cursorDrag_) {
        MoveActiveCursorTo(pos);
        const QPoint at = InPanel(pos);
        Send(EVENT_VAL_CHANGED, at.y(), at.x());
    }
}

void GraphWidget::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint at = InPanel(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        leftDown_ = false;
        if (cursorDrag_) {
            cursorDrag_ = false;
            Send(EVENT_COMMIT, at.y(), at.x());
        }
        Send(EVENT_LEFT_CLICK_UP, at.y(), at.x());
    } else if (event->button() == Qt::RightButton) {
        rightDown_ = false;
        Send(EVENT_RIGHT_CLICK_UP, at.y(), at.x());
    }
}

void GraphWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        const QPoint at = InPanel(event->position().toPoint());
        Send(EVENT_LEFT_DOUBLE_CLICK, at.y(), at.x());
    }
}

// Arrow keys move the active cursor: to the neighbouring sample in snapping mode, by one pixel
// column otherwise; the move is reported as a commit.
void GraphWidget::keyPressEvent(QKeyEvent *event) {
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Left: code = VAL_LEFT_ARROW_VKEY; break;
    case Qt::Key_Right: code = VAL_RIGHT_ARROW_VKEY; break;
    case Qt::Key_Up: code = VAL_UP_ARROW_VKEY; break;
    case Qt::Key_Down: code = VAL_DOWN_ARROW_VKEY; break;
    case Qt::Key_Home: code = VAL_HOME_VKEY; break;
    case Qt::Key_End: code = VAL_END_VKEY; break;
    case Qt::Key_PageUp: code = VAL_PAGE_UP_VKEY; break;
    case Qt::Key_PageDown: code = VAL_PAGE_DOWN_VKEY; break;
    case Qt::Key_Tab: code = VAL_TAB_VKEY; break;
    case Qt::Key_Backtab: code = VAL_TAB_VKEY | VAL_SHIFT_MODIFIER; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: code = VAL_ENTER_VKEY; break;
    case Qt::Key_Escape: code = VAL_ESC_VKEY; break;
    case Qt::Key_Backspace: code = VAL_BACKSPACE_VKEY; break;
    case Qt::Key_Delete: code = VAL_DELETE_VKEY; break;
    default: {
        const QString t = event->text();
        if (t.size() == 1 && t[0].unicode() < 0x80) code = t[0].unicode();
        break;
    }
    }
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) code |= VAL_SHIFT_MODIFIER;
    if (event->modifiers() & Qt::ControlModifier) code |= VAL_MENUKEY_MODIFIER;
    if (Send(EVENT_KEYPRESS, code, 0) != 0) return;
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!Hot() || activeCursor_ < 1 || activeCursor_ > static_cast<int>(cursors_.size())) return;
    Cursor &c = cursors_[static_cast<std::size_t>(activeCursor_ - 1)];
    if (!c.enabled) return;
    const Plot *wave = nullptr;
    for (const Plot &p : plots_)
        if (p.kind == Plot::Wave) {
            wave = &p;
            break;
        }
    if (c.mode == VAL_SNAP_TO_POINT && wave) {
        double idx = std::nearbyint((c.x - wave->x0) / wave->dx) + step;
        idx = std::clamp(idx, 0.0, static_cast<double>(wave->wave->n - 1));
        c.x = wave->x0 + wave->dx * idx;
        c.y = wave->wave->At(static_cast<std::size_t>(idx)) * wave->gain + wave->offset;
    } else {
        double xmin, xmax;
        RangeOf(VAL_XAXIS, &xmin, &xmax);
        c.x += step * (xmax - xmin) / PlotArea().width();
    }
    UpdateContent();
    Send(EVENT_COMMIT, 0, 0);
}

}  // namespace uikit_graph
