// Per-pixel-column decimation of waveforms for the graph control, free of Qt.
//
// A waveform of n samples is drawn per pixel column as the minimum and maximum of the samples
// that fall in that column. A BlockSummary keeps, for fixed blocks of samples, the reduced
// value of each block (min/max, or the bitwise AND/OR for digital lines) and, above that,
// levels of blocks of blocks. It is built once when the samples are plotted; afterwards the
// reduction of any index range costs a few dozen block reads plus at most two partial leaf
// blocks, so the min/max of every column of a plot costs next to nothing whatever the sample
// count.
//
// NaN samples take no part in a minimum or maximum. A range whose samples are all NaN gives
// lo > hi (nothing to draw).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace graphplain {

// Reduced value of a range of samples: lo/hi are the minimum and maximum (min/max summaries)
// or the bitwise AND and OR (digital summaries).
template <class T>
struct Reduced {
    T lo;
    T hi;
};

// Scans count samples into acc (vectorised for float, double and int16).
void ScanMinMax(const float *p, std::size_t count, Reduced<float> &acc);
void ScanMinMax(const double *p, std::size_t count, Reduced<double> &acc);
void ScanMinMax(const std::int16_t *p, std::size_t count, Reduced<std::int16_t> &acc);
void ScanMinMax(const std::int32_t *p, std::size_t count, Reduced<std::int32_t> &acc);
void ScanMinMax(const std::uint8_t *p, std::size_t count, Reduced<std::uint8_t> &acc);
void ScanAndOr(const std::uint16_t *p, std::size_t count, Reduced<std::uint16_t> &acc);
// The float and int16 scans run in AVX2 code where the processor has it (true then), else in the
// baseline SSE2 code, which benchmarks also call directly to show the difference.
bool ScanMinMaxUsesAvx2();
void ScanMinMaxBaseline(const float *p, std::size_t count, Reduced<float> &acc);
void ScanMinMaxBaseline(const std::int16_t *p, std::size_t count, Reduced<std::int16_t> &acc);

// Reduction policies of BlockSummary.
template <class T>
struct MinMaxOp {
    static Reduced<T> Identity() {
        if constexpr (std::is_floating_point_v<T>)
            return {std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity()};
        else
            return {std::numeric_limits<T>::max(), std::numeric_limits<T>::lowest()};
    }
    static void Scan(const T *p, std::size_t count, Reduced<T> &acc) { ScanMinMax(p, count, acc); }
    static void Merge(Reduced<T> &acc, const Reduced<T> &r) {
        if (r.lo < acc.lo) acc.lo = r.lo;
        if (r.hi > acc.hi) acc.hi = r.hi;
    }
};

struct AndOrOp {
    static Reduced<std::uint16_t> Identity() { return {0xFFFF, 0}; }
    static void Scan(const std::uint16_t *p, std::size_t count, Reduced<std::uint16_t> &acc) {
        ScanAndOr(p, count, acc);
    }
    static void Merge(Reduced<std::uint16_t> &acc, const Reduced<std::uint16_t> &r) {
        acc.lo = static_cast<std::uint16_t>(acc.lo & r.lo);
        acc.hi = static_cast<std::uint16_t>(acc.hi | r.hi);
    }
};

// Multi-level block summary of an array of samples. The samples themselves are not owned:
// every query gets the same array the summary was built from.
template <class T, class Op = MinMaxOp<T>>
class BlockSummary {
public:
    static constexpr std::size_t kLeaf = 64;   // samples per level-0 block
    static constexpr std::size_t kFan = 16;    // blocks of level k per block of level k + 1

    // Builds the summary of data[0, n).
    void Build(const T *data, std::size_t n);
    // Copies src[0, n) to dst and builds the summary of it in the same pass over the data.
    void CopyAndBuild(const T *src, std::size_t n, T *dst);
    // Brings the summary in line with data[0, n) after data[first, last) changed (and, when n
    // differs from size(), after the array grew or shrank to n). Only the blocks over the
    // changed range, and over the grown or shrunk tail, are read again. Update and the private
    // functions it runs are marked hot: the compiler places them together (with the vector
    // kernels they call), so an edit's update of a few samples, which runs after other work
    // has taken the caches, touches few code lines and pages.
    __attribute__((hot)) void Update(const T *data, std::size_t n, std::size_t first, std::size_t last);
    // Update for arrays of 0/1 samples that are also held packed, sample i being bit i % 8 of
    // bits[i / 8]: each whole level-0 block inside [first, last) is reduced from its 64 bits
    // without reading the samples, so they may have been written past the cache. The partial
    // blocks at either end, and what a resize adds beyond [first, last), are read from data as
    // Update does.
    void UpdateFromBits(const T *data, const std::uint8_t *bits, std::size_t n, std::size_t first,
                        std::size_t last);

    std::size_t size() const { return n_; }
    // Reduction of data[first, last); Identity() when the range is empty. When scanned is given,
    // the number of samples read one by one (outside whole blocks) is added to it.
    Reduced<T> Range(const T *data, std::size_t first, std::size_t last, std::size_t *scanned = nullptr) const;
    // Reduction of every column: column c covers data[bounds[c], bounds[c + 1]).
    void Columns(const T *data, const std::size_t *bounds, int columns, Reduced<T> *out,
                 std::size_t *scanned = nullptr) const;
    // Update(data, n, first, last) and Columns(data, bounds, columns, out) in one pass: the
    // changed blocks are read stretch by stretch, and each column is reduced as soon as the
    // blocks under it are fresh, while its samples are still in the cache. The bounds lie in
    // [0, n] and do not decrease.
    void UpdateAndColumns(const T *data, std::size_t n, std::size_t first, std::size_t last,
                          const std::size_t *bounds, int columns, Reduced<T> *out);
    // Reduction of all samples.
    Reduced<T> Whole() const;

private:
    void BuildUpperLevels();
    // Recomputes level 0 blocks [b, e) from the data and the blocks above them.
    __attribute__((hot)) void Refresh(const T *data, std::size_t b, std::size_t e);
    // Recomputes level 0 blocks [b, e) from the data. May write level-1 blocks from b / kFan on
    // with them, when b is the first of one and level 1 has its size; returns how many.
    __attribute__((hot)) std::size_t RefreshLeaves(const T *data, std::size_t b, std::size_t e);
    // Recomputes the blocks of every level above level-0 blocks [b, e), but the first level1Done
    // blocks of level 1 from b / kFan, which RefreshLeaves wrote.
    __attribute__((hot)) void RefreshUpper(std::size_t b, std::size_t e, std::size_t level1Done = 0);
    // Reduction of data[first, last) from its partial leaves and its whole leaves [b, e) folded
    // in one run; only level 0 is read.
    Reduced<T> RunOfLeaves(const T *data, std::size_t first, std::size_t last, std::size_t b, std::size_t e,
                           std::size_t *scanned) const;
    // Resizes to n and widens [first, last) over what a resize changed, as Update does; returns
    // false when nothing is to be read again.
    __attribute__((hot)) bool PrepareUpdate(std::size_t n, std::size_t &first, std::size_t &last);

    std::size_t n_ = 0;
    std::vector<std::vector<Reduced<T>>> levels_;   // levels_[0]: one entry per leaf block
};

// Sample index bounds of pixel columns. Samples sit at x = x0 + i * dx (dx > 0), i in [0, n).
// The plot area shows xmin .. xmax over `columns` columns of equal width; column c covers
// [xmin + c * w, xmin + (c + 1) * w) with w = (xmax - xmin) / columns, the last column
// including xmax. Writes columns + 1 non-decreasing bounds in [0, n]: column c holds the
// samples bounds[c] .. bounds[c + 1] - 1.
void ColumnBounds(double x0, double dx, std::size_t n, double xmin, double xmax, int columns,
                  std::size_t *bounds);

// The bounds ColumnBounds gives, kept with every input they were computed from: a redraw that
// partitions the same samples over the same columns again reads them back, and any input that
// differs (compared bit for bit) computes them again. The storage stays for the next partition.
// The inputs a kept result was computed from. Numbers of floating point compare bit for bit (0.0
// and -0.0 differ, a NaN matches the same NaN), so a kept result is taken again only for the
// very inputs it came from and is never stale; other inputs compare with ==.
template <class... T>
class KeptInputs {
public:
    KeptInputs() = default;
    explicit KeptInputs(const T &...v) : v_(v...) {}
    bool operator==(const KeptInputs &o) const { return Same(o, std::index_sequence_for<T...>{}); }

private:
    template <class U>
    static bool SameValue(const U &a, const U &b) {
        if constexpr (std::is_same_v<U, double>)
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        else if constexpr (std::is_same_v<U, float>)
            return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        else
            return a == b;
    }
    template <std::size_t... I>
    bool Same(const KeptInputs &o, std::index_sequence<I...>) const {
        return (SameValue(std::get<I>(v_), std::get<I>(o.v_)) && ...);
    }
    std::tuple<T...> v_;
};

class ColumnBoundsMemo {
public:
    // columns + 1 bounds as ColumnBounds writes them (one when columns <= 0); valid until the next call.
    const std::size_t *Get(double x0, double dx, std::size_t n, double xmin, double xmax, int columns);

private:
    using Key = KeptInputs<double, double, std::size_t, double, double, int>;   // as Get takes them
    bool valid_ = false;
    Key key_;
    std::vector<std::size_t> bounds_;
};

// A pixel coordinate: v rounded to the nearest integer, halves away from zero (as std::lround),
// computed inline: a plot maps two values a column through it. Only for |v| <= 1e6, the range
// the graph clamps its coordinates to; there the truncation and the difference are exact.
inline int RoundToPixel(double v) {
    const int i = static_cast<int>(v);
    const double f = v - static_cast<double>(i);
    return f >= 0.5 ? i + 1 : f <= -0.5 ? i - 1 : i;
}

// Sample index range [first, last) of samples with xmin <= x <= xmax.
void VisibleRange(double x0, double dx, std::size_t n, double xmin, double xmax, std::size_t *first,
                  std::size_t *last);

extern template class BlockSummary<float>;
extern template class BlockSummary<double>;
extern template class BlockSummary<std::int16_t>;
extern template class BlockSummary<std::int32_t>;
extern template class BlockSummary<std::uint8_t>;
extern template class BlockSummary<std::uint16_t, AndOrOp>;

}  // namespace graphplain
