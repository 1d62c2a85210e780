// Column spans written in groups against the same spans written pixel by pixel.
#include "uikit/plain_span_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

using graphplain::ColumnSpan;

namespace {

constexpr int kWidth = 37, kHeight = 23;   // rows not a multiple of any vector width

std::vector<std::uint32_t> Naive(const std::vector<ColumnSpan> &spans, std::uint32_t pixel) {
    std::vector<std::uint32_t> img(kWidth * kHeight);
    for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint32_t>(i);
    for (const ColumnSpan &s : spans)
        for (int y = s.top; y <= s.bottom; ++y) img[static_cast<std::size_t>(y * kWidth + s.x)] = pixel;
    return img;
}

}  // namespace

// Runs of neighbouring columns (shorter and longer than a group, at the right edge), gaps,
// columns out of order and twice, spans of one pixel and of the whole height: every pixel
// outside the spans keeps its value, every pixel inside takes the colour.
TEST(SpanFill, GroupsWriteWhatSingleColumnsWrite) {
    const std::uint32_t pixel = 0xFF123456u;
    std::vector<std::vector<ColumnSpan>> cases = {
        {},
        {{0, 0, kHeight - 1}},
        {{3, 5, 5}, {4, 4, 6}, {5, 0, 22}, {6, 10, 10}, {7, 1, 2}, {8, 20, 22}, {9, 7, 9}, {10, 3, 3}},
        {{29, 2, 4}, {30, 3, 5}, {31, 4, 6}, {32, 5, 7}, {33, 6, 8}, {34, 7, 9}, {35, 8, 10}, {36, 9, 11}},
        {{1, 2, 3}, {2, 2, 3}, {4, 2, 3}, {5, 2, 3}, {6, 2, 3}, {7, 2, 3}, {8, 2, 3}, {9, 2, 3}, {10, 2, 3}},
        {{9, 1, 1}, {8, 2, 2}, {7, 3, 3}, {6, 4, 4}, {5, 5, 5}, {4, 6, 6}, {3, 7, 7}, {2, 8, 8}, {2, 0, 22}},
    };
    // Random traces of neighbouring spans, as a dense waveform makes them.
    std::mt19937 rng(5);
    for (int k = 0; k < 20; ++k) {
        std::vector<ColumnSpan> trace;
        const int start = static_cast<int>(rng() % 10), length = static_cast<int>(rng() % 28);
        for (int x = start; x < start + length && x < kWidth; ++x) {
            const int a = static_cast<int>(rng() % kHeight), b = static_cast<int>(rng() % kHeight);
            trace.push_back({x, std::min(a, b), std::max(a, b)});
        }
        cases.push_back(trace);
    }
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::vector<std::uint32_t> img(kWidth * kHeight);
        for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint32_t>(i);
        graphplain::FillColumnSpans(img.data(), kWidth, cases[c].data(), cases[c].size(), pixel);
        ASSERT_EQ(img, Naive(cases[c], pixel)) << "case " << c;
    }
}

// A picture with old spans drawn over a background: restoring the old spans and writing new ones
// gives the background with only the new spans, pixel for pixel, whichever rows the new spans
// cover again (each column's first new span is passed as written again). Without any cover the
// restore alone gives the background back. Old and new traces are the cases above paired with
// each other and with random traces: groups of eight, single columns, columns twice, gaps.
TEST(SpanFill, RestoreBringsBackTheBackgroundUnderOldSpans) {
    const std::uint32_t oldPixel = 0xFF0000FFu, newPixel = 0xFF00FF00u;
    std::vector<std::vector<ColumnSpan>> traces = {
        {},
        {{0, 0, kHeight - 1}},
        {{3, 5, 5}, {4, 4, 6}, {5, 0, 22}, {6, 10, 10}, {7, 1, 2}, {8, 20, 22}, {9, 7, 9}, {10, 3, 3}},
        {{29, 2, 4}, {30, 3, 5}, {31, 4, 6}, {32, 5, 7}, {33, 6, 8}, {34, 7, 9}, {35, 8, 10}, {36, 9, 11}},
        {{9, 1, 1}, {8, 2, 2}, {7, 3, 3}, {6, 4, 4}, {5, 5, 5}, {4, 6, 6}, {3, 7, 7}, {2, 8, 8}, {2, 0, 22}},
    };
    // Thick traces over the same columns, whose groups have rows every column writes again.
    for (int k = 0; k < 3; ++k) {
        std::vector<ColumnSpan> trace;
        for (int x = 8; x < 26; ++x) trace.push_back({x, 2 * k + x % 3, kHeight - 1 - 2 * k - x % 2});
        traces.push_back(trace);
    }
    std::mt19937 rng(7);
    for (int k = 0; k < 12; ++k) {
        std::vector<ColumnSpan> trace;
        const int start = static_cast<int>(rng() % 6), length = 8 + static_cast<int>(rng() % 28);
        for (int x = start; x < start + length && x < kWidth; ++x) {
            const int a = static_cast<int>(rng() % kHeight), b = static_cast<int>(rng() % kHeight);
            trace.push_back({x, std::min(a, b), std::max(a, b)});
        }
        traces.push_back(trace);
    }
    std::vector<std::uint32_t> background(kWidth * kHeight);
    for (std::size_t i = 0; i < background.size(); ++i) background[i] = static_cast<std::uint32_t>(i);
    auto draw = [](std::vector<std::uint32_t> img, const std::vector<ColumnSpan> &spans, std::uint32_t pixel) {
        for (const ColumnSpan &s : spans)
            for (int y = s.top; y <= s.bottom; ++y) img[static_cast<std::size_t>(y * kWidth + s.x)] = pixel;
        return img;
    };
    const int coverLeft = 2;   // columns left of it have no cover
    for (std::size_t o = 0; o < traces.size(); ++o) {
        const std::vector<ColumnSpan> &old = traces[o];
        std::vector<std::uint32_t> img = draw(background, old, oldPixel);
        graphplain::RestoreColumnSpans(img.data(), background.data(), kWidth, old.data(), old.size(), nullptr, 0, 0);
        ASSERT_EQ(img, background) << "old trace " << o << " without cover";
        for (std::size_t n = 0; n < traces.size(); ++n) {
            const std::vector<ColumnSpan> &fresh = traces[n];
            std::vector<graphplain::RowRange> cover(kWidth - coverLeft, graphplain::RowRange{1, 0});
            for (const ColumnSpan &s : fresh) {
                graphplain::RowRange &c = cover[static_cast<std::size_t>(std::max(0, s.x - coverLeft))];
                if (s.x >= coverLeft && c.top > c.bottom) c = {s.top, s.bottom};
            }
            img = draw(background, old, oldPixel);
            const std::vector<std::uint32_t> before = img;
            std::vector<graphplain::RowRange> restored(cover.size(), graphplain::RowRange{1, 0});
            graphplain::RestoreColumnSpans(img.data(), background.data(), kWidth, old.data(), old.size(), cover.data(),
                                           coverLeft, cover.size(), restored.data());
            // Every pixel the restore changed lies in the rows it names for its column.
            for (int y = 0; y < kHeight; ++y)
                for (int x = coverLeft; x < kWidth; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
                    const graphplain::RowRange &r = restored[static_cast<std::size_t>(x - coverLeft)];
                    if (img[i] != before[i]) {
                        ASSERT_TRUE(r.top <= y && y <= r.bottom)
                            << "old trace " << o << ", new trace " << n << ", pixel " << x << "," << y;
                    }
                }
            graphplain::FillColumnSpans(img.data(), kWidth, fresh.data(), fresh.size(), newPixel);
            ASSERT_EQ(img, draw(background, fresh, newPixel)) << "old trace " << o << ", new trace " << n;
        }
    }
}

// The rows where two sets of spans differ, per block of columns, against a reading column by
// column: a trace against itself and against itself shifted in one column; spans of a column in
// another order; a column only one set has; several spans a column (digital lines); spans left
// and right of the columns; a last block narrower than the others; random pairs.
TEST(SpanFill, ChangedRowsNameTheBlocksWhereSpansDiffer) {
    constexpr int kLeft = 2, kColumns = 33, kBlock = 8;
    const std::vector<ColumnSpan> trace = {{2, 5, 9}, {3, 9, 12}, {4, 12, 12}, {5, 3, 12}, {10, 0, 22}, {34, 4, 4}};
    std::vector<ColumnSpan> shifted = trace;
    shifted[3].bottom = 13;
    struct Case {
        std::vector<ColumnSpan> before, after;
    };
    std::vector<Case> cases = {
        {trace, trace},
        {trace, shifted},
        {{{7, 1, 2}, {7, 5, 6}}, {{7, 5, 6}, {7, 1, 2}}},
        {{{7, 1, 2}, {7, 5, 6}}, {{7, 5, 6}, {7, 1, 3}}},
        {{{20, 4, 8}}, {}},
        {{}, {{33, 0, 22}, {34, 2, 3}}},
        {{{0, 1, 2}, {1, 1, 2}, {35, 1, 2}}, {{0, 3, 4}, {35, 7, 7}}},
        {{{18, 3, 4}, {18, 10, 11}, {19, 3, 4}}, {{18, 3, 4}, {18, 10, 12}, {19, 3, 4}}},
    };
    std::mt19937 rng(9);
    for (int k = 0; k < 30; ++k) {
        Case c;
        for (int side = 0; side < 2; ++side) {
            std::vector<ColumnSpan> &v = side == 0 ? c.before : c.after;
            for (int x = 0; x < kLeft + kColumns + 2; ++x)
                if (rng() % 3 != 0) {
                    const int a = static_cast<int>(rng() % 4), b = static_cast<int>(rng() % 4);   // often alike
                    v.push_back({x, std::min(a, b), std::max(a, b)});
                }
        }
        cases.push_back(c);
    }
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case &c = cases[n];
        std::vector<graphplain::RowRange> got((kColumns + kBlock - 1) / kBlock);
        graphplain::ChangedRows(c.before.data(), c.before.size(), c.after.data(), c.after.size(), kLeft, kColumns,
                                kBlock, got.data());
        std::vector<graphplain::RowRange> want(got.size(), graphplain::RowRange{1, 0});
        for (int x = kLeft; x < kLeft + kColumns; ++x) {
            std::vector<std::pair<int, int>> a, b;
            for (const ColumnSpan &s : c.before)
                if (s.x == x) a.push_back({s.top, s.bottom});
            for (const ColumnSpan &s : c.after)
                if (s.x == x) b.push_back({s.top, s.bottom});
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a == b) continue;
            graphplain::RowRange &w = want[static_cast<std::size_t>((x - kLeft) / kBlock)];
            for (const auto &[top, bottom] : a) w = w.top > w.bottom ? graphplain::RowRange{top, bottom}
                                                                     : graphplain::RowRange{std::min(w.top, top), std::max(w.bottom, bottom)};
            for (const auto &[top, bottom] : b) w = w.top > w.bottom ? graphplain::RowRange{top, bottom}
                                                                     : graphplain::RowRange{std::min(w.top, top), std::max(w.bottom, bottom)};
        }
        for (std::size_t k = 0; k < got.size(); ++k) {
            const bool gotNone = got[k].top > got[k].bottom, wantNone = want[k].top > want[k].bottom;
            ASSERT_EQ(gotNone, wantNone) << "case " << n << ", block " << k;
            if (!wantNone) {
                ASSERT_EQ(got[k].top, want[k].top) << "case " << n << ", block " << k;
                ASSERT_EQ(got[k].bottom, want[k].bottom) << "case " << n << ", block " << k;
            }
        }
        // With a limit: stopped exactly when the complete rows, counted within the rows inside,
        // cover more than it; complete and alike otherwise.
        for (const graphplain::RowRange inside : {graphplain::RowRange{-100, 100}, graphplain::RowRange{2, 3}}) {
            long covered = 0;
            for (std::size_t k = 0; k < want.size(); ++k) {
                const long columns = std::min<long>(kBlock, kColumns - static_cast<long>(k) * kBlock);
                const long rows = static_cast<long>(std::min(want[k].bottom, inside.bottom)) -
                                  std::max(want[k].top, inside.top) + 1;
                if (want[k].top <= want[k].bottom && rows > 0) covered += columns * rows;
            }
            for (const long limit : {0L, covered - 1, covered, covered + 1}) {
                if (limit < 0) continue;
                std::vector<graphplain::RowRange> part(got.size());
                const bool complete =
                    graphplain::ChangedRows(c.before.data(), c.before.size(), c.after.data(), c.after.size(), kLeft,
                                            kColumns, kBlock, part.data(), limit, inside);
                ASSERT_EQ(complete, covered <= limit) << "case " << n << ", limit " << limit;
                for (std::size_t k = 0; complete && k < part.size(); ++k) {
                    ASSERT_EQ(part[k].top, got[k].top) << "case " << n << ", block " << k;
                    ASSERT_EQ(part[k].bottom, got[k].bottom) << "case " << n << ", block " << k;
                }
            }
        }
    }
}

// A picture that held a trace (and rectangles drawn over it) is brought to the next trace as a
// paint does it: the old trace restored except rows the new one writes again (the rows copied
// noted), the rectangles restored, this paint's rectangles drawn before the trace, then only the
// parts SpansToWrite names written. It equals the background with the rectangles and the whole
// new trace drawn, pixel for pixel: for the same trace, one column changed, a trace shifted, two
// spans a column (digital lines), and rectangles left or placed across the trace.
TEST(SpanFill, SpansToWriteCompleteThePictureThatHeldTheLastTrace) {
    const std::uint32_t trace = 0xFFFFFFFFu, over = 0xFFFF0000u, zone = 0xFF404080u;
    std::vector<std::uint32_t> background(kWidth * kHeight);
    for (std::size_t i = 0; i < background.size(); ++i) background[i] = static_cast<std::uint32_t>(i);
    auto wave = [](int shift, int changed) {
        std::vector<ColumnSpan> t;
        for (int x = 1; x < kWidth - 1; ++x) {
            const int top = 4 + (x * 7 + shift) % 9, bottom = top + 2 + (x % 4);
            t.push_back({x, top, x == changed ? kHeight - 1 : bottom});
        }
        return t;
    };
    std::vector<ColumnSpan> lines;   // two spans a column
    for (int x = 0; x < kWidth; ++x) {
        lines.push_back({x, 2, x % 5 == 0 ? 8 : 2});
        lines.push_back({x, 14, x % 7 == 0 ? 20 : 14});
    }
    std::vector<ColumnSpan> gap = wave(0, -1);   // the trace broken after its fifth column
    gap.erase(gap.begin() + 5, gap.begin() + 9);
    std::vector<ColumnSpan> linesChanged = lines;
    linesChanged[20] = {10, 2, 9};
    struct Pair {
        const char *name;
        std::vector<ColumnSpan> old, now;
    };
    const std::vector<Pair> pairs = {
        {"same trace", wave(0, -1), wave(0, -1)},
        {"one column changed", wave(0, -1), wave(0, 17)},
        {"one column back", wave(0, 17), wave(0, -1)},
        {"shifted", wave(0, -1), wave(3, -1)},
        {"broken trace", wave(0, -1), gap},
        {"digital lines", lines, linesChanged},
    };
    using graphplain::PixelRect;
    struct Rects {
        const char *name;
        std::vector<PixelRect> drawnBefore;   // over the old trace, restored
        std::vector<PixelRect> drawnNow;      // by this paint, before the trace
    };
    const std::vector<Rects> rectSets = {
        {"none", {}, {}},
        {"cursor lines", {{12, 0, 12, kHeight - 1}, {0, 9, kWidth - 1, 9}}, {}},
        {"cursor lines moved", {{12, 0, 12, kHeight - 1}, {0, 9, kWidth - 1, 9}}, {{30, 0, 30, kHeight - 1}}},
        {"zone", {{5, 3, 14, 18}}, {{5, 3, 14, 18}}},
    };
    auto paint = [](std::vector<std::uint32_t> &img, const PixelRect &r, std::uint32_t pixel) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) img[static_cast<std::size_t>(y * kWidth + x)] = pixel;
    };
    auto spans = [](std::vector<std::uint32_t> &img, const std::vector<ColumnSpan> &v, std::uint32_t pixel) {
        for (const ColumnSpan &s : v)
            for (int y = s.top; y <= s.bottom; ++y) img[static_cast<std::size_t>(y * kWidth + s.x)] = pixel;
    };
    for (const Pair &p : pairs)
        for (const Rects &r : rectSets) {
            SCOPED_TRACE(std::string(p.name) + ", " + r.name);
            std::vector<std::uint32_t> img = background;
            spans(img, p.old, trace);
            for (const PixelRect &q : r.drawnBefore) paint(img, q, over);
            // The rows each column writes again: its first new span.
            std::vector<graphplain::RowRange> cover(kWidth, graphplain::RowRange{1, 0});
            for (const ColumnSpan &s : p.now)
                if (cover[static_cast<std::size_t>(s.x)].top > cover[static_cast<std::size_t>(s.x)].bottom)
                    cover[static_cast<std::size_t>(s.x)] = {s.top, s.bottom};
            std::vector<graphplain::RowRange> restored(kWidth, graphplain::RowRange{1, 0});
            graphplain::RestoreColumnSpans(img.data(), background.data(), kWidth, p.old.data(), p.old.size(), cover.data(),
                                           0, cover.size(), restored.data());
            for (const PixelRect &q : r.drawnBefore)
                for (int y = q.top; y <= q.bottom; ++y)
                    for (int x = q.left; x <= q.right; ++x)
                        img[static_cast<std::size_t>(y * kWidth + x)] = background[static_cast<std::size_t>(y * kWidth + x)];
            for (const PixelRect &q : r.drawnNow) paint(img, q, zone);
            std::vector<PixelRect> overs = r.drawnBefore;
            overs.insert(overs.end(), r.drawnNow.begin(), r.drawnNow.end());
            std::vector<ColumnSpan> parts;
            graphplain::SpansToWrite(p.old.data(), p.old.size(), p.now.data(), p.now.size(), restored.data(), 0,
                                     restored.size(), overs.data(), overs.size(), &parts);
            graphplain::FillColumnSpans(img.data(), kWidth, parts.data(), parts.size(), trace);
            std::vector<std::uint32_t> want = background;
            for (const PixelRect &q : r.drawnNow) paint(want, q, zone);
            spans(want, p.now, trace);
            ASSERT_EQ(img, want);
            if (std::string(p.name) == "same trace" && r.drawnBefore.empty()) {
                EXPECT_TRUE(parts.empty());
            }
        }
}

// Rows of a rectangle taken from the first row alike: copying every row from its source gives
// the rectangle back, each source is the first alike row found among the kinds kept, and
// columns outside the rectangle do not tell rows apart.
TEST(SpanFill, AlikeRowsGiveTheRectangleBack) {
    constexpr int w = 40, h = 30;
    auto plain = [](std::uint32_t c) { return std::vector<std::uint32_t>(w * h, c); };
    struct Case {
        std::string name;
        std::vector<std::uint32_t> img;
        int left, top, width, height;
        std::size_t kinds;
        std::size_t sources;   // distinct sources expected
    };
    std::vector<Case> cases;
    cases.push_back({"one colour", plain(7), 2, 3, 30, 20, 16, 1});
    {
        // Dotted vertical lines (every other row), two full grid rows, a border row.
        std::vector<std::uint32_t> img = plain(0);
        for (int y = 0; y < h; ++y)
            for (int x : {10, 20}) img[y * w + x] = (y % 2) ? 0x404040u : 0u;
        for (int x = 0; x < w; ++x) img[12 * w + x] = img[24 * w + x] = 0x404040u;
        for (int x = 0; x < w; ++x) img[29 * w + x] = 0x808080u;
        cases.push_back({"grid", img, 0, 0, w, h, 16, 4});
        cases.push_back({"grid, the lines left out", img, 21, 0, 19, 29, 16, 2});
    }
    {
        // Every row its own: only `kinds` of them are kept to compare with.
        std::vector<std::uint32_t> img = plain(0);
        for (int y = 0; y < h; ++y) img[y * w + 5] = static_cast<std::uint32_t>(y);
        cases.push_back({"all rows differ", img, 0, 0, w, h, 4, static_cast<std::size_t>(h)});
        cases.push_back({"the differing column left out", img, 6, 1, 30, 28, 4, 1});
    }
    cases.push_back({"no columns", plain(3), 5, 5, 0, 10, 16, 1});
    cases.push_back({"no rows", plain(3), 5, 5, 10, 0, 16, 0});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> source;
        graphplain::AlikeRows(c.img.data(), w, c.left, c.top, c.width, c.height, c.kinds, &source);
        ASSERT_EQ(source.size(), static_cast<std::size_t>(c.height));
        std::vector<int> used;
        for (int k = 0; k < c.height; ++k) {
            const int y = c.top + k, s = source[static_cast<std::size_t>(k)];
            ASSERT_GE(s, c.top);
            ASSERT_LE(s, y);
            for (int x = c.left; x < c.left + c.width; ++x) ASSERT_EQ(c.img[s * w + x], c.img[y * w + x]) << y;
            if (std::find(used.begin(), used.end(), s) == used.end()) used.push_back(s);
        }
        EXPECT_EQ(used.size(), c.sources);
    }
}
