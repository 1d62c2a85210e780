// Column min/max decimation against a naive scan of the same samples.
#include "uikit/plain_graph_decimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using graphplain::BlockSummary;
using graphplain::Reduced;

namespace {

template <class T>
Reduced<T> NaiveMinMax(const std::vector<T> &v, std::size_t first, std::size_t last) {
    Reduced<T> r = graphplain::MinMaxOp<T>::Identity();
    for (std::size_t i = first; i < last; ++i) {
        if (v[i] < r.lo) r.lo = v[i];
        if (v[i] > r.hi) r.hi = v[i];
    }
    return r;
}

// Random samples with one-sample spikes far outside the normal band.
template <class T>
std::vector<T> NoisyWithSpikes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-100.0, 100.0);
    std::uniform_int_distribution<std::size_t> pos(0, n ? n - 1 : 0);
    std::vector<T> v(n);
    for (auto &x : v) x = static_cast<T>(noise(rng));
    for (std::size_t k = 0; k < n / 997 + 2 && n; ++k) {
        const std::size_t i = pos(rng);
        v[i] = static_cast<T>(k % 2 ? 30000 : -30000);
    }
    return v;
}

template <class T>
void CheckAllRanges(const std::vector<T> &v, const BlockSummary<T> &s, unsigned seed, int trials) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pos(0, v.size());
    for (int t = 0; t < trials; ++t) {
        std::size_t a = pos(rng), b = pos(rng);
        if (a > b) std::swap(a, b);
        const Reduced<T> want = NaiveMinMax(v, a, b);
        const Reduced<T> got = s.Range(v.data(), a, b);
        ASSERT_EQ(got.lo, want.lo) << "range " << a << ".." << b << " of " << v.size();
        ASSERT_EQ(got.hi, want.hi) << "range " << a << ".." << b << " of " << v.size();
    }
}

// One step of a changing signal: the size after it and the samples written.
struct Step {
    std::size_t n;
    std::size_t first, last;
};

// Resizes v to the step's size and writes the step's samples: noise that grows with the step
// number k, and a spike inside the written range that only a refreshed block can know of. With
// nanFirst the first written sample is NaN.
void WriteStep(std::vector<float> &v, const Step &st, int k, std::mt19937 &rng, bool nanFirst) {
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    v.resize(st.n);
    for (std::size_t i = st.first; i < st.last; ++i) v[i] = noise(rng) * static_cast<float>(1 + k);
    if (st.last <= st.first) return;
    v[(st.first + st.last) / 2] = 1000.0f + static_cast<float>(k);
    if (nanFirst) v[st.first] = std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

// Ranges of every length around block edges (64, 1024, 16384 samples) and random ranges,
// for sizes from empty to several levels of blocks.
TEST(GraphDecimate, RangeEqualsNaiveScanForEverySize) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{63}, std::size_t{64},
                          std::size_t{65}, std::size_t{1023}, std::size_t{1024}, std::size_t{1025},
                          std::size_t{70001}, std::size_t{300007}}) {
        const std::vector<float> v = NoisyWithSpikes<float>(n, static_cast<unsigned>(n) + 1);
        BlockSummary<float> s;
        s.Build(v.data(), n);
        EXPECT_EQ(s.size(), n);
        CheckAllRanges(v, s, 7, 400);
        for (std::size_t edge : {std::size_t{64}, std::size_t{1024}, std::size_t{16384}}) {
            for (std::size_t a = edge > 3 ? edge - 3 : 0; a <= edge + 3 && a <= n; ++a)
                for (std::size_t b = a; b <= n && b <= a + 3 * edge; b += 61) {
                    const Reduced<float> want = NaiveMinMax(v, a, b), got = s.Range(v.data(), a, b);
                    ASSERT_EQ(got.lo, want.lo) << n << ": " << a << ".." << b;
                    ASSERT_EQ(got.hi, want.hi) << n << ": " << a << ".." << b;
                }
        }
    }
}

// A single spike at every position of a block is found by the columns that contain it.
TEST(GraphDecimate, OneSampleSpikeAtEachPositionOfABlock) {
    const std::size_t n = 4096;
    for (std::size_t spike = 60; spike < 70 + 64; ++spike) {
        std::vector<float> v(n, 0.5f);
        v[spike] = 9.0f;
        BlockSummary<float> s;
        s.Build(v.data(), n);
        // Columns of 37 samples: only the one holding the spike sees 9.
        std::vector<std::size_t> bounds;
        for (std::size_t b = 0; b < n; b += 37) bounds.push_back(b);
        bounds.push_back(n);
        std::vector<Reduced<float>> cols(bounds.size() - 1);
        s.Columns(v.data(), bounds.data(), static_cast<int>(cols.size()), cols.data());
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const bool holds = bounds[c] <= spike && spike < bounds[c + 1];
            EXPECT_EQ(cols[c].hi, holds ? 9.0f : 0.5f) << "spike " << spike << " column " << c;
            EXPECT_EQ(cols[c].lo, 0.5f);
        }
    }
}

// The copying build gives the same copy and the same answers as a build over the data.
TEST(GraphDecimate, CopyAndBuildCopiesAndSummarises) {
    const std::size_t n = 5 * 4096 + 77;
    const std::vector<double> v = NoisyWithSpikes<double>(n, 3);
    std::vector<double> copy(n);
    BlockSummary<double> s;
    s.CopyAndBuild(v.data(), n, copy.data());
    EXPECT_EQ(copy, v);
    CheckAllRanges(copy, s, 11, 300);
    const Reduced<double> whole = s.Whole(), want = NaiveMinMax(v, 0, n);
    EXPECT_EQ(whole.lo, want.lo);
    EXPECT_EQ(whole.hi, want.hi);
}

TEST(GraphDecimate, IntegerSampleTypes) {
    const std::size_t n = 100003;
    std::vector<std::int16_t> a = NoisyWithSpikes<std::int16_t>(n, 5);
    // The ends of the type, at the first, a middle and the last place of a leaf.
    a[64 * 7] = INT16_MIN;
    a[64 * 9 + 31] = INT16_MAX;
    a[64 * 11 + 63] = INT16_MIN;
    a[64 * 12 + 63] = INT16_MAX;
    BlockSummary<std::int16_t> sa;
    sa.Build(a.data(), n);
    CheckAllRanges(a, sa, 13, 300);
    // A leaf of one repeated value, and leaves that hold only the ends of the type.
    std::vector<std::int16_t> flat(64 * 4, -5);
    std::fill(flat.begin() + 64, flat.begin() + 128, INT16_MIN);
    std::fill(flat.begin() + 128, flat.begin() + 192, INT16_MAX);
    BlockSummary<std::int16_t> sf;
    sf.Build(flat.data(), flat.size());
    CheckAllRanges(flat, sf, 1, 256);
    for (std::size_t leaf = 0; leaf < 4; ++leaf) {
        const Reduced<std::int16_t> got = sf.Range(flat.data(), leaf * 64, leaf * 64 + 64);
        const Reduced<std::int16_t> want = NaiveMinMax(flat, leaf * 64, leaf * 64 + 64);
        EXPECT_EQ(got.lo, want.lo) << "leaf " << leaf;
        EXPECT_EQ(got.hi, want.hi) << "leaf " << leaf;
    }
    EXPECT_EQ(sa.Whole().lo, INT16_MIN);
    EXPECT_EQ(sa.Whole().hi, INT16_MAX);
    std::vector<std::int32_t> b(n);
    // Scaled to the ends of the wider type: -32768 * 65536 is its least value.
    for (std::size_t i = 0; i < n; ++i) b[i] = a[i] * 65536;
    BlockSummary<std::int32_t> sb;
    sb.Build(b.data(), n);
    CheckAllRanges(b, sb, 17, 300);
}

// NaN samples are ignored; a range of NaN only has nothing to draw (lo > hi).
TEST(GraphDecimate, NanSamplesAreIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> v(1000, nan);
    v[500] = -2.0f;
    v[700] = 3.0f;
    BlockSummary<float> s;
    s.Build(v.data(), v.size());
    Reduced<float> r = s.Range(v.data(), 0, 1000);
    EXPECT_EQ(r.lo, -2.0f);
    EXPECT_EQ(r.hi, 3.0f);
    r = s.Range(v.data(), 0, 400);
    EXPECT_GT(r.lo, r.hi);
}

// Digital lines: AND/OR per range tells whether a bit is ever 0 or ever 1.
TEST(GraphDecimate, DigitalAndOrSummary) {
    const std::size_t n = 20000;
    std::vector<std::uint16_t> v(n, 0x0001);
    v[12345] = 0x0002;   // bit 0 low and bit 1 high at one sample only
    BlockSummary<std::uint16_t, graphplain::AndOrOp> s;
    s.Build(v.data(), n);
    Reduced<std::uint16_t> r = s.Range(v.data(), 12000, 13000);
    EXPECT_EQ(r.lo, 0x0000);
    EXPECT_EQ(r.hi, 0x0003);
    r = s.Range(v.data(), 12346, 20000);
    EXPECT_EQ(r.lo, 0x0001);
    EXPECT_EQ(r.hi, 0x0001);
}

// Column bounds worked out by hand.
TEST(GraphDecimate, ColumnBoundsByHand) {
    struct Case {
        double x0, dx;
        std::size_t n;
        double xmin, xmax;
        int columns;
        std::vector<std::size_t> want;
    };
    const Case cases[] = {
        // 10 samples at 0..9 over 0..10 in 5 columns of width 2: {0,1},{2,3},...
        {0.0, 1.0, 10, 0.0, 10.0, 5, {0, 2, 4, 6, 8, 10}},
        // Same samples, axis 2..6 in 2 columns: column 0 holds 2,3; column 1 holds 4,5,6 (xmax included).
        {0.0, 1.0, 10, 2.0, 6.0, 2, {2, 4, 7}},
        // Plot starting at x0 = 5 on an axis 0..10: the first columns are empty.
        {5.0, 1.0, 4, 0.0, 10.0, 5, {0, 0, 0, 1, 3, 4}},
        // Axis entirely left of the plot: every column empty.
        {100.0, 0.5, 8, 0.0, 10.0, 3, {0, 0, 0, 0}},
        // Axis entirely right of the plot.
        {0.0, 0.5, 8, 10.0, 20.0, 2, {8, 8, 8}},
        // dx 0.25: samples at 0, .25, .5, ... over 0..1 in 2 columns: {0, .25}, {.5, .75, 1}.
        {0.0, 0.25, 100, 0.0, 1.0, 2, {0, 2, 5}},
    };
    for (const Case &c : cases) {
        std::vector<std::size_t> got(c.columns + 1);
        graphplain::ColumnBounds(c.x0, c.dx, c.n, c.xmin, c.xmax, c.columns, got.data());
        EXPECT_EQ(got, c.want) << "x0 " << c.x0 << " axis " << c.xmin << ".." << c.xmax;
    }
    std::size_t first = 0, last = 0;
    graphplain::VisibleRange(0.0, 1.0, 10, 2.5, 6.0, &first, &last);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 7u);
}

// The kept bounds: a sequence of partitions, each differing from the one before in one input
// (or in none), always reads what ColumnBounds computes for it then.
TEST(GraphDecimate, ColumnBoundsMemoFollowsEveryInput) {
    struct Inputs {
        const char *what;
        double x0, dx;
        std::size_t n;
        double xmin, xmax;
        int columns;
    };
    const double nan = std::nan("");
    const Inputs steps[] = {
        {"first", 0.0, 1.0, 100000, 0.0, 99999.0, 750},
        {"same again", 0.0, 1.0, 100000, 0.0, 99999.0, 750},
        {"fewer samples", 0.0, 1.0, 60000, 0.0, 99999.0, 750},
        {"plot moved", 500.0, 1.0, 60000, 0.0, 99999.0, 750},
        {"samples wider apart", 500.0, 2.0, 60000, 0.0, 99999.0, 750},
        {"window start", 500.0, 2.0, 60000, 1000.0, 99999.0, 750},
        {"window end", 500.0, 2.0, 60000, 1000.0, 50000.0, 750},
        {"narrower", 500.0, 2.0, 60000, 1000.0, 50000.0, 450},
        {"no columns", 500.0, 2.0, 60000, 1000.0, 50000.0, 0},
        {"back to the first", 0.0, 1.0, 100000, 0.0, 99999.0, 750},
        {"window of NaN", 0.0, 1.0, 100000, 0.0, nan, 750},
        {"window of NaN again", 0.0, 1.0, 100000, 0.0, nan, 750},
        {"first once more", 0.0, 1.0, 100000, 0.0, 99999.0, 750},
    };
    graphplain::ColumnBoundsMemo memo;
    for (const Inputs &s : steps) {
        SCOPED_TRACE(s.what);
        std::vector<std::size_t> want(static_cast<std::size_t>(std::max(s.columns, 0)) + 1);
        graphplain::ColumnBounds(s.x0, s.dx, s.n, s.xmin, s.xmax, s.columns, want.data());
        const std::size_t *got = memo.Get(s.x0, s.dx, s.n, s.xmin, s.xmax, s.columns);
        EXPECT_EQ(std::vector<std::size_t>(got, got + want.size()), want);
    }
}

// Whole decimation as the graph does it: a plot seen through a partial x range, columns
// straddling block edges, compared with a naive scan per column.
TEST(GraphDecimate, PartialRangeColumnsEqualNaive) {
    const std::size_t n = 1000003;
    const std::vector<float> v = NoisyWithSpikes<float>(n, 21);
    BlockSummary<float> s;
    s.Build(v.data(), n);
    const double x0 = 0.0, dx = 1e-6;
    for (auto range : {std::pair{0.0, 1.0}, std::pair{0.123456, 0.5}, std::pair{0.99, 1.2},
                       std::pair{-0.1, 0.0004}}) {
        const int columns = 750;
        std::vector<std::size_t> bounds(columns + 1);
        graphplain::ColumnBounds(x0, dx, n, range.first, range.second, columns, bounds.data());
        std::vector<Reduced<float>> cols(columns);
        s.Columns(v.data(), bounds.data(), columns, cols.data());
        for (int c = 0; c < columns; ++c) {
            const Reduced<float> want = NaiveMinMax(v, bounds[c], bounds[c + 1]);
            ASSERT_EQ(cols[c].lo, want.lo) << c;
            ASSERT_EQ(cols[c].hi, want.hi) << c;
        }
    }
}

// The largest plot the programs make.
TEST(GraphDecimate, HugePlotSpikeFound) {
    const std::size_t n = 5000009;
    std::vector<float> v(n, 0.0f);
    v[n - 1] = 1.0f;          // last sample
    v[2500000] = -1.0f;       // middle
    BlockSummary<float> s;
    std::vector<float> copy(n);
    s.CopyAndBuild(v.data(), n, copy.data());
    std::vector<std::size_t> bounds(751);
    graphplain::ColumnBounds(0.0, 1.0, n, 0.0, static_cast<double>(n - 1), 750, bounds.data());
    std::vector<Reduced<float>> cols(750);
    s.Columns(copy.data(), bounds.data(), 750, cols.data());
    EXPECT_EQ(cols[749].hi, 1.0f);
    const std::size_t mid = 2500000 * 750 / (n - 1);
    EXPECT_EQ(cols[mid].lo, -1.0f);
    for (int c = 0; c < 750; ++c)
        if (c != static_cast<int>(mid)) {
            EXPECT_EQ(cols[c].lo, 0.0f) << c;
        }
}

// Updating a summary for a changed range, or for an array that grew or shrank across block and
// level edges, gives the same reductions as a summary built anew, and as a naive scan.
TEST(GraphDecimate, UpdateForChangedRangeEqualsFreshBuild) {
    const Step steps[] = {
        {70001, 0, 70001},       // first fill
        {70001, 5000, 5001},     // one sample inside a block
        {70001, 1023, 1025},     // across a level-1 edge
        {70001, 69990, 70001},   // the partial last block
        {70001, 0, 70001},       // all written again at the same size
        {70001, 1024, 2560},     // from a level-1 edge: two groups of eight leaves and one more
        {70001, 3, 3},           // nothing written
        {70100, 70001, 70100},   // grows within the last level-1 block
        {300007, 70100, 300007}, // grows by a level
        {1025, 0, 0},            // shrinks by two levels, nothing written
        {1024, 100, 900},        // shrinks to a whole number of blocks
        {17, 16, 17},            // down to one block
        {0, 0, 0},               // empty
        {5000, 0, 5000},         // grows from empty
    };
    std::mt19937 rng(11);
    std::vector<float> v;
    BlockSummary<float> s;
    int k = 0;
    for (const Step &st : steps) {
        WriteStep(v, st, k, rng, false);
        s.Update(v.data(), st.n, st.first, st.last);
        ASSERT_EQ(s.size(), st.n) << "step " << k;
        BlockSummary<float> fresh;
        fresh.Build(v.data(), st.n);
        const Reduced<float> w = s.Whole(), fw = fresh.Whole();
        ASSERT_EQ(w.lo, fw.lo) << "step " << k;
        ASSERT_EQ(w.hi, fw.hi) << "step " << k;
        CheckAllRanges(v, s, 100 + static_cast<unsigned>(k), 200);
        ++k;
    }
}

// Bringing the summary up to date and reducing columns in one pass gives the columns of a naive
// scan and the summary of a fresh build, over changes of the samples and of the size, for column
// layouts with narrow, wide (beyond one run of leaves), empty and partial-leaf columns.
TEST(GraphDecimate, UpdateAndColumnsEqualsNaiveColumnsAndFreshBuild) {
    const Step steps[] = {
        {300007, 0, 300007},       // first fill, several stretches of leaves
        {300007, 70000, 70001},    // one sample
        {300007, 65530, 131080},   // across stretch edges
        {300007, 5, 5},            // nothing written
        {400011, 300007, 400011},  // grows
        {1025, 0, 0},              // shrinks, nothing written
        {200000, 0, 200000},       // grows again, all written
        {200000, 199990, 200000},  // the highest spike so far, in the last blocks
        {131072, 131072, 131072},  // shrinks to a whole number of blocks, cutting the spike off
    };
    // Column layouts over [0, n): evenly spread, two wide halves, and a middle stretch with
    // empty columns and bounds inside leaves.
    auto layouts = [](std::size_t n) {
        std::vector<std::vector<std::size_t>> all;
        for (int columns : {830, 2}) {
            std::vector<std::size_t> b(static_cast<std::size_t>(columns) + 1);
            graphplain::ColumnBounds(0.0, 1.0, n, 0.0, static_cast<double>(n - 1), columns, b.data());
            all.push_back(b);
        }
        all.push_back({n / 3, n / 3, n / 3 + 1, n / 3 + 63, n / 3 + 65, n / 2 + 7, n / 2 + 7, n / 2 + 100, n});
        return all;
    };
    std::mt19937 rng(23);
    std::vector<float> v;
    BlockSummary<float> s;
    int k = 0;
    for (const Step &st : steps) {
        WriteStep(v, st, k, rng, true);
        for (const std::vector<std::size_t> &bounds : layouts(st.n)) {
            BlockSummary<float> t = s;
            const int columns = static_cast<int>(bounds.size()) - 1;
            std::vector<Reduced<float>> got(static_cast<std::size_t>(columns));
            t.UpdateAndColumns(v.data(), st.n, st.first, st.last, bounds.data(), columns, got.data());
            for (int c = 0; c < columns; ++c) {
                const Reduced<float> want = NaiveMinMax(v, bounds[c], bounds[c + 1]);
                ASSERT_EQ(got[c].lo, want.lo) << "step " << k << ", column " << c << " of " << columns;
                ASSERT_EQ(got[c].hi, want.hi) << "step " << k << ", column " << c << " of " << columns;
            }
            ASSERT_EQ(t.size(), st.n);
            BlockSummary<float> fresh;
            fresh.Build(v.data(), st.n);
            ASSERT_EQ(t.Whole().lo, fresh.Whole().lo) << "step " << k;
            ASSERT_EQ(t.Whole().hi, fresh.Whole().hi) << "step " << k;
            CheckAllRanges(v, t, 200 + static_cast<unsigned>(k), 100);
        }
        s.Update(v.data(), st.n, st.first, st.last);
        ++k;
    }
}

// Each leaf's minimum and maximum equals a naive scan wherever the samples lie in memory (the
// leaves are read eight at a time with loads chosen by the address): spikes at every position
// of a leaf over the leaves of a group, NaN samples at every position, an all-NaN leaf, whole
// groups, single leaves after them and a partial last leaf.
TEST(GraphDecimate, LeavesEqualNaiveScanAtEveryAddress) {
    constexpr std::size_t kLeaf = BlockSummary<float>::kLeaf;
    const std::size_t n = kLeaf * (8 * 3 + 5) + 37;
    std::vector<float> storage(n + 64);
    float *aligned = storage.data();
    while (reinterpret_cast<std::uintptr_t>(aligned) % 64 != 0) ++aligned;
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (std::size_t offset = 0; offset < 9; ++offset) {
        float *p = aligned + offset;
        for (std::size_t i = 0; i < n; ++i) p[i] = noise(rng);
        // Leaf k holds NaN at positions 3k .. 3k + 2: over the leaves, at every position.
        for (std::size_t leaf = 0; leaf * kLeaf < n; ++leaf) {
            const std::size_t at = leaf * kLeaf, len = std::min(kLeaf, n - at);
            for (std::size_t k = 0; k < 3; ++k) p[at + (3 * leaf + k) % len] = std::numeric_limits<float>::quiet_NaN();
            p[at + (leaf * 7 + offset) % len] = 50.0f + static_cast<float>(leaf);
            p[at + (leaf * 13 + 5 + offset) % len] = -50.0f - static_cast<float>(leaf);
        }
        for (std::size_t i = 10 * kLeaf; i < 11 * kLeaf; ++i) p[i] = std::numeric_limits<float>::quiet_NaN();
        const std::vector<float> v(p, p + n);
        BlockSummary<float> s;
        s.Build(p, n);
        for (std::size_t at = 0; at < n; at += kLeaf) {
            const Reduced<float> want = NaiveMinMax(v, at, std::min(n, at + kLeaf));
            const Reduced<float> got = s.Range(p, at, std::min(n, at + kLeaf));
            ASSERT_EQ(got.lo, want.lo) << "offset " << offset << ", leaf " << at / kLeaf;
            ASSERT_EQ(got.hi, want.hi) << "offset " << offset << ", leaf " << at / kLeaf;
        }
        const Reduced<float> whole = s.Whole(), want = NaiveMinMax(v, 0, n);
        ASSERT_EQ(whole.lo, want.lo) << "offset " << offset;
        ASSERT_EQ(whole.hi, want.hi) << "offset " << offset;
    }
}

// Short writes, as the drawing tools make them on each mouse move, and longer ones around the
// edges of leaves, groups of eight leaves and level-1 blocks, keep every leaf, every level-1 block
// and the whole equal to a naive scan after each write, wherever the samples lie in memory (the
// leaf kernel picks its loads by the address). A write with `clear` puts zeros over a range whose
// spikes an earlier write made, so the summary must forget them.
TEST(GraphDecimate, ShortUpdatesAtEveryAddressKeepTheSummaryTrue) {
    constexpr std::size_t kLeaf = BlockSummary<float>::kLeaf, kBlock1 = kLeaf * BlockSummary<float>::kFan;
    const std::size_t n = kBlock1 * 20 + 37;
    struct Write {
        std::size_t first, last;
        bool clear;
    };
    const Write writes[] = {
        {5000, 5020, false},                                   // one freehand move inside a leaf
        {5020, 5040, false},                                   // the next one
        {5050, 5070, false},                                   // across a leaf edge
        {7, 8, false},                                         // one sample
        {3 * kBlock1 - 10, 3 * kBlock1 + 10, false},           // across a level-1 edge
        {2 * kBlock1, 2 * kBlock1 + 8 * kLeaf, false},         // one group of eight from a level-1 edge
        {4 * kBlock1, 5 * kBlock1, false},                     // a whole level-1 block
        {5 * kBlock1 + kLeaf, 5 * kBlock1 + 10 * kLeaf, false},  // nine leaves off a level-1 edge
        {n - 30, n, false},                                    // the partial last leaf
        {5000, 5040, true},                                    // the moves' spikes drawn over
        {4 * kBlock1, 5 * kBlock1, true},                      // the block's spikes drawn over
        {n - 30, n, true},                                     // the last leaf's drawn over
    };
    std::vector<float> storage(n + 64);
    float *aligned = storage.data();
    while (reinterpret_cast<std::uintptr_t>(aligned) % 64 != 0) ++aligned;
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (std::size_t offset = 0; offset < 9; ++offset) {
        std::mt19937 rng(41 + static_cast<unsigned>(offset));
        float *p = aligned + offset;
        for (std::size_t i = 0; i < n; ++i) p[i] = noise(rng);
        BlockSummary<float> s;
        s.Build(p, n);
        int k = 0;
        for (const Write &w : writes) {
            for (std::size_t i = w.first; i < w.last; ++i) p[i] = w.clear ? 0.0f : noise(rng);
            if (!w.clear) {
                p[w.first + (w.last - w.first) / 3] = 100.0f + static_cast<float>(k);
                p[w.last - 1] = -100.0f - static_cast<float>(k);
            }
            s.Update(p, n, w.first, w.last);
            const std::vector<float> v(p, p + n);
            for (std::size_t step : {kLeaf, kBlock1}) {
                for (std::size_t at = 0; at < n; at += step) {
                    const Reduced<float> want = NaiveMinMax(v, at, std::min(n, at + step));
                    const Reduced<float> got = s.Range(p, at, std::min(n, at + step));
                    ASSERT_EQ(got.lo, want.lo) << "offset " << offset << ", write " << k << ", block " << at / step
                                               << " of " << step;
                    ASSERT_EQ(got.hi, want.hi) << "offset " << offset << ", write " << k << ", block " << at / step
                                               << " of " << step;
                }
            }
            const Reduced<float> whole = s.Whole(), want = NaiveMinMax(v, 0, n);
            ASSERT_EQ(whole.lo, want.lo) << "offset " << offset << ", write " << k;
            ASSERT_EQ(whole.hi, want.hi) << "offset " << offset << ", write " << k;
            ++k;
        }
    }
}

// A summary brought up to date from the packed bits of 0/1 flags answers every block, every
// block of blocks and the whole exactly as one built from the flags themselves. Each case
// writes flags[first, last) with a pattern over a summary of other flags (or of another size).
TEST(GraphDecimate, UpdateFromBitsEqualsBuildFromTheFlags) {
    enum class Pattern { Zero, One, Alternating, Random, OneClearPerBlock, OneSetPerBlock, SetInEveryOtherBlockOfBlocks };
    struct Case {
        const char *name;
        std::size_t before, n;    // size summarised before, size after
        std::size_t first, last;  // flags written
        Pattern pattern;
    };
    const std::size_t kN = 64 * 300 + 37;   // several level-1 blocks and a partial last block
    const Case cases[] = {
        {"partial blocks at both ends", kN, kN, 5, 64 * 290 + 17, Pattern::Random},
        {"to the partial last block", kN, kN, 64 * 7 + 3, kN, Pattern::Random},
        {"all zero", kN, kN, 0, kN, Pattern::Zero},
        {"all one", kN, kN, 0, kN, Pattern::One},
        {"alternating", kN, kN, 0, kN, Pattern::Alternating},
        {"whole blocks only", kN, kN, 64 * 3, 64 * 200, Pattern::OneClearPerBlock},
        {"one set flag per block", kN, kN, 64, 64 * 299, Pattern::OneSetPerBlock},
        {"no whole block", kN, kN, 70, 120, Pattern::One},
        {"nothing written", kN, kN, 64 * 5, 64 * 5, Pattern::One},
        {"grown", kN - 1000, kN, 0, kN, Pattern::Random},
        {"shrunk", kN, 64 * 100, 0, 64 * 100, Pattern::Alternating},
        {"grown, part of it written", kN - 1000, kN, 64 * 250 + 9, 64 * 280 + 3, Pattern::Random},
        {"shrunk, nothing written", kN, 64 * 100 + 5, 64 * 100 + 5, 64 * 100 + 5, Pattern::One},
        // From the start of a block of blocks (level 1, 1024 flags), whose summaries are then
        // taken from the bits with the blocks under them: some all set, some not.
        {"blocks of blocks, from the start", kN, kN, 0, kN, Pattern::SetInEveryOtherBlockOfBlocks},
        {"blocks of blocks, from one inside", kN, kN, 64 * 16 * 3, 64 * 16 * 11 + 64 * 5 + 9,
         Pattern::SetInEveryOtherBlockOfBlocks},
        {"blocks of blocks, mixed flags", kN, kN, 64 * 16, kN, Pattern::Random},
        {"blocks of blocks, every flag set in one block or another", kN, kN, 0, kN, Pattern::OneClearPerBlock},
    };
    std::mt19937 rng(23);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flags before: the opposite of most patterns, so a block left stale shows.
        std::vector<std::int16_t> flags(c.before);
        for (std::size_t i = 0; i < c.before; ++i)
            flags[i] = static_cast<std::int16_t>(c.pattern == Pattern::One ? (i % 3 == 0) : (i % 5 != 0));
        BlockSummary<std::int16_t> s;
        s.Build(flags.data(), flags.size());
        flags.resize(c.n, 1);
        for (std::size_t i = c.first; i < c.last; ++i) {
            switch (c.pattern) {
                case Pattern::Zero: flags[i] = 0; break;
                case Pattern::One: flags[i] = 1; break;
                case Pattern::Alternating: flags[i] = static_cast<std::int16_t>(i % 2); break;
                case Pattern::Random: flags[i] = static_cast<std::int16_t>(rng() % 7 == 0); break;
                case Pattern::OneClearPerBlock: flags[i] = static_cast<std::int16_t>(i % 64 != (i / 64) % 64); break;
                case Pattern::OneSetPerBlock: flags[i] = static_cast<std::int16_t>(i % 64 == (i / 64 * 7) % 64); break;
                case Pattern::SetInEveryOtherBlockOfBlocks:
                    flags[i] = static_cast<std::int16_t>((i / 1024) % 2 == 0 || i == (i / 1024) * 1024 + 64 * 7 + 5);
                    break;
            }
        }
        // The packed copy holds only the written flags; the rest of its bits are set against them.
        std::vector<std::uint8_t> bits((c.n + 7) / 8, 0);
        for (std::size_t i = 0; i < c.n; ++i) {
            const bool set = i >= c.first && i < c.last ? flags[i] != 0 : flags[i] == 0;
            if (set) bits[i / 8] = static_cast<std::uint8_t>(bits[i / 8] | (1u << (i % 8)));
        }
        s.UpdateFromBits(flags.data(), bits.data(), c.n, c.first, c.last);
        BlockSummary<std::int16_t> fresh;
        fresh.Build(flags.data(), c.n);
        ASSERT_EQ(s.size(), c.n);
        for (std::size_t width : {std::size_t{64}, std::size_t{64 * 16}, c.n}) {
            for (std::size_t a = 0; a < c.n; a += width) {
                const std::size_t b = std::min(c.n, a + width);
                const Reduced<std::int16_t> got = s.Range(flags.data(), a, b), want = fresh.Range(flags.data(), a, b);
                ASSERT_EQ(got.lo, want.lo) << a << ".." << b;
                ASSERT_EQ(got.hi, want.hi) << a << ".." << b;
            }
        }
        EXPECT_EQ(s.Whole().lo, fresh.Whole().lo);
        EXPECT_EQ(s.Whole().hi, fresh.Whole().hi);
    }
}

// The AVX2 scans (where the processor has them) and the baseline scans agree, NaN samples and
// every tail length included.
TEST(GraphDecimate, VectorScansAgreeWithTheBaseline) {
    std::vector<float> f = NoisyWithSpikes<float>(1000, 3);
    std::vector<std::int16_t> s = NoisyWithSpikes<std::int16_t>(1000, 4);
    for (std::size_t i = 5; i < f.size(); i += 97) f[i] = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
        for (std::size_t count = 0; count + first <= f.size(); count += 13) {
            Reduced<float> a = graphplain::MinMaxOp<float>::Identity(), b = a;
            graphplain::ScanMinMax(f.data() + first, count, a);
            graphplain::ScanMinMaxBaseline(f.data() + first, count, b);
            const Reduced<float> want = NaiveMinMax(f, first, first + count);
            ASSERT_EQ(a.lo, want.lo) << first << "+" << count;
            ASSERT_EQ(a.hi, want.hi) << first << "+" << count;
            ASSERT_EQ(b.lo, want.lo) << first << "+" << count;
            ASSERT_EQ(b.hi, want.hi) << first << "+" << count;
            Reduced<std::int16_t> c = graphplain::MinMaxOp<std::int16_t>::Identity(), d = c;
            graphplain::ScanMinMax(s.data() + first, count, c);
            graphplain::ScanMinMaxBaseline(s.data() + first, count, d);
            const Reduced<std::int16_t> w16 = NaiveMinMax(s, first, first + count);
            ASSERT_EQ(c.lo, w16.lo);
            ASSERT_EQ(c.hi, w16.hi);
            ASSERT_EQ(d.lo, w16.lo);
            ASSERT_EQ(d.hi, w16.hi);
        }
    }
}

// Pixel rounding against std::lround over the range the graph maps into: halves either side of
// zero, the doubles next to them, integers, values near the ends of the range and a sweep of
// fractions.
TEST(GraphDecimate, RoundToPixelRoundsAsLround) {
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                  1e6, -1e6 + 1e-9, 999999.5, -999999.5, 999999.49999999988, 12345.0, -12345.0};
    for (double h : {0.5, 1.5, 2.5, 386.5, 749.5, 99999.5}) {
        values.push_back(std::nextafter(h, 0.0));
        values.push_back(std::nextafter(h, 1e9));
        values.push_back(-std::nextafter(h, 0.0));
        values.push_back(-std::nextafter(h, 1e9));
    }
    for (int k = -4000; k <= 4000; ++k) values.push_back(k * 0.0625 + k * 1e-7);
    for (double v : values) EXPECT_EQ(graphplain::RoundToPixel(v), static_cast<int>(std::lround(v))) << v;
}
