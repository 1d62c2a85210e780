// Column spans written row by row in groups of neighbouring columns.
#include "uikit/plain_span_fill.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define SPAN_AVX2 1
#endif

namespace graphplain {

namespace {

constexpr int kGroup = 8;   // columns written together: one 32-byte piece of a row

void FillColumn(std::uint32_t *bits, std::ptrdiff_t stride, const ColumnSpan &s, std::uint32_t pixel) {
    std::uint32_t *px = bits + static_cast<std::ptrdiff_t>(s.top) * stride + s.x;
    for (int y = s.top; y <= s.bottom; ++y, px += stride) *px = pixel;
}

// True when spans[0, kGroup) lie in kGroup neighbouring columns, left to right.
bool IsGroup(const ColumnSpan *spans) {
    for (int i = 1; i < kGroup; ++i)
        if (spans[i].x != spans[0].x + i) return false;
    return true;
}

#if SPAN_AVX2
// Eight spans in columns x .. x + 7, row by row: each row piece is read, takes the pixel in the
// lanes whose span covers the row, and is written back.
__attribute__((target("avx2"))) void FillGroupAvx2(std::uint32_t *bits, std::ptrdiff_t stride,
                                                   const ColumnSpan *g, std::uint32_t pixel) {
    const __m256i t = _mm256_setr_epi32(g[0].top, g[1].top, g[2].top, g[3].top, g[4].top, g[5].top, g[6].top,
                                        g[7].top);
    const __m256i b = _mm256_setr_epi32(g[0].bottom, g[1].bottom, g[2].bottom, g[3].bottom, g[4].bottom,
                                        g[5].bottom, g[6].bottom, g[7].bottom);
    int lo = g[0].top, hi = g[0].bottom;
    for (int i = 1; i < kGroup; ++i) {
        lo = std::min(lo, g[i].top);
        hi = std::max(hi, g[i].bottom);
    }
    const __m256i value = _mm256_set1_epi32(static_cast<int>(pixel));
    __m256i *row = reinterpret_cast<__m256i *>(bits + static_cast<std::ptrdiff_t>(lo) * stride + g[0].x);
    for (int y = lo; y <= hi; ++y) {
        const __m256i yy = _mm256_set1_epi32(y);
        // Lanes with top > y or y > bottom keep their pixel.
        const __m256i keep = _mm256_or_si256(_mm256_cmpgt_epi32(t, yy), _mm256_cmpgt_epi32(yy, b));
        _mm256_storeu_si256(row, _mm256_blendv_epi8(value, _mm256_loadu_si256(row), keep));
        row = reinterpret_cast<__m256i *>(reinterpret_cast<std::uint32_t *>(row) + stride);
    }
}

// Eight spans in columns x .. x + 7 copied back from `from`, each less the rows its column writes
// again (cover[0, 8), top > bottom: none), row by row: a row piece takes the background in the
// lanes that need it and keeps its pixels in the others.
// Rows lo .. hi hold every row any of them needs back.
__attribute__((target("avx2"))) void RestoreGroupAvx2(std::uint32_t *to, const std::uint32_t *from,
                                                      std::ptrdiff_t stride, const ColumnSpan *g,
                                                      const RowRange *cover, int lo, int hi) {
    const __m256i t = _mm256_setr_epi32(g[0].top, g[1].top, g[2].top, g[3].top, g[4].top, g[5].top, g[6].top,
                                        g[7].top);
    const __m256i b = _mm256_setr_epi32(g[0].bottom, g[1].bottom, g[2].bottom, g[3].bottom, g[4].bottom,
                                        g[5].bottom, g[6].bottom, g[7].bottom);
    const __m256i ct = _mm256_setr_epi32(cover[0].top, cover[1].top, cover[2].top, cover[3].top, cover[4].top,
                                         cover[5].top, cover[6].top, cover[7].top);
    const __m256i cb = _mm256_setr_epi32(cover[0].bottom, cover[1].bottom, cover[2].bottom, cover[3].bottom,
                                         cover[4].bottom, cover[5].bottom, cover[6].bottom, cover[7].bottom);
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(lo) * stride + g[0].x;
    std::uint32_t *row = to + start;
    const std::uint32_t *back = from + start;
    for (int y = lo; y <= hi; ++y, row += stride, back += stride) {
        const __m256i yy = _mm256_set1_epi32(y);
        // Lanes outside their span, or inside the rows their column writes again, keep their pixel.
        const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(t, yy), _mm256_cmpgt_epi32(yy, b));
        const __m256i written = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi32(ct, yy), _mm256_cmpgt_epi32(yy, cb)),
                                                    _mm256_set1_epi32(-1));
        const __m256i keep = _mm256_or_si256(outside, written);
        if (_mm256_movemask_epi8(keep) == -1) continue;
        const __m256i mine = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(row),
                            _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(back)), mine, keep));
    }
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// The rows of column x that covered[] (columns coveredLeft on) keeps; none (top > bottom) outside it.
inline RowRange CoverAt(const RowRange *covered, int coveredLeft, std::size_t coveredCount, int x) {
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(x) - coveredLeft;
    return k >= 0 && static_cast<std::size_t>(k) < coveredCount ? covered[k] : RowRange{1, 0};
}

}  // namespace

#if SPAN_AVX2
namespace {

// RestoreColumnSpans in groups of eight neighbouring spans, each group a column strip whose row
// pieces take the background only in the lanes that need it: no piece list to build and sort.
void RestoreColumnSpansAvx2(std::uint32_t *to, const std::uint32_t *from, std::ptrdiff_t stride,
                            const ColumnSpan *spans, std::size_t count, const RowRange *covered, int coveredLeft,
                            std::size_t coveredCount, RowRange *restored) {
    auto cover = [&](int x) { return CoverAt(covered, coveredLeft, coveredCount, x); };
    // The rows a span brings back (its rows less the cover), as one range from the first to the
    // last (top > bottom: none), noted in `restored`.
    auto needed = [&](const ColumnSpan &s, const RowRange &c) {
        int top = s.top, bottom = s.bottom;
        if (c.top <= c.bottom) {
            if (c.top <= s.top) top = std::max(s.top, c.bottom + 1);
            if (c.bottom >= s.bottom) bottom = std::min(s.bottom, c.top - 1);
        }
        const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(s.x) - coveredLeft;
        if (top <= bottom && restored != nullptr && k >= 0 && static_cast<std::size_t>(k) < coveredCount) {
            RowRange &r = restored[k];
            r = r.top > r.bottom ? RowRange{top, bottom} : RowRange{std::min(r.top, top), std::max(r.bottom, bottom)};
        }
        return RowRange{top, bottom};
    };
    std::size_t i = 0;
    while (i < count) {
        if (count - i >= kGroup && IsGroup(spans + i)) {
            // Only the rows some lane needs; a group its new spans cover whole is left alone.
            RowRange c[kGroup];
            int lo = 0, hi = -1;
            for (int k = 0; k < kGroup; ++k) {
                c[k] = cover(spans[i + static_cast<std::size_t>(k)].x);
                const RowRange n = needed(spans[i + static_cast<std::size_t>(k)], c[k]);
                if (n.top > n.bottom) continue;
                lo = hi < lo ? n.top : std::min(lo, n.top);
                hi = std::max(hi, n.bottom);
            }
            if (lo <= hi) RestoreGroupAvx2(to, from, stride, spans + i, c, lo, hi);
            i += kGroup;
            continue;
        }
        const ColumnSpan &s = spans[i++];
        const RowRange c = cover(s.x);
        needed(s, c);
        std::ptrdiff_t at = static_cast<std::ptrdiff_t>(s.top) * stride + s.x;
        for (int y = s.top; y <= s.bottom; ++y, at += stride)
            if (c.top > y || y > c.bottom) to[at] = from[at];
    }
}

}  // namespace
#endif

void RestoreColumnSpans(std::uint32_t *to, const std::uint32_t *from, std::ptrdiff_t stride,
                        const ColumnSpan *spans, std::size_t count, const RowRange *covered, int coveredLeft,
                        std::size_t coveredCount, RowRange *restored) {
    auto cover = [&](int x) { return CoverAt(covered, coveredLeft, coveredCount, x); };
#if SPAN_AVX2
    if (kHaveAvx2) {
        RestoreColumnSpansAvx2(to, from, stride, spans, count, covered, coveredLeft, coveredCount, restored);
        return;
    }
#endif
    // The pieces to bring back: rows of a group of eight columns, or of a single column.
    struct Piece {
        int x, width, top, bottom;
    };
    std::vector<Piece> pieces;
    // Notes the rows of a piece as copied in each of its columns.
    auto note = [&](const Piece &p) {
        if (restored == nullptr) return;
        for (int x = p.x; x < p.x + p.width; ++x) {
            const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(x) - coveredLeft;
            if (k < 0 || static_cast<std::size_t>(k) >= coveredCount) continue;
            RowRange &r = restored[k];
            r = r.top > r.bottom ? RowRange{p.top, p.bottom} : RowRange{std::min(r.top, p.top), std::max(r.bottom, p.bottom)};
        }
    };
    auto single = [&](int x, int top, int bottom) {
        if (top <= bottom) {
            pieces.push_back(Piece{x, 1, top, bottom});
            note(pieces.back());
        }
    };
    // Per group, how many of its columns still need each row: +1 where a part to bring back
    // starts, -1 after it ends.
    int rows = 0;
    for (std::size_t i = 0; i < count; ++i) rows = std::max(rows, spans[i].bottom + 2);
    std::vector<int> need(static_cast<std::size_t>(rows), 0);
    std::size_t i = 0;
    while (i < count) {
        if (count - i >= kGroup && IsGroup(spans + i)) {
            // The rows any column of the group needs back: each span less the rows its column
            // writes again, above and below them.
            const ColumnSpan *g = spans + i;
            int lo = g[0].top, hi = g[0].bottom;
            bool any = false;
            for (int k = 0; k < kGroup; ++k) {
                const RowRange c = cover(g[k].x);
                lo = std::min(lo, g[k].top);
                hi = std::max(hi, g[k].bottom);
                const RowRange parts[2] = {
                    c.top > c.bottom ? RowRange{g[k].top, g[k].bottom} : RowRange{g[k].top, std::min(g[k].bottom, c.top - 1)},
                    c.top > c.bottom ? RowRange{1, 0} : RowRange{std::max(g[k].top, c.bottom + 1), g[k].bottom}};
                for (const RowRange &p : parts) {
                    if (p.top > p.bottom) continue;
                    ++need[static_cast<std::size_t>(p.top)];
                    --need[static_cast<std::size_t>(p.bottom) + 1];
                    any = true;
                }
            }
            if (any) {
                int needing = 0, start = lo;
                for (int y = lo; y <= hi + 1; ++y) {
                    const int before = needing;
                    needing += need[static_cast<std::size_t>(y)];
                    need[static_cast<std::size_t>(y)] = 0;
                    if (before == 0 && needing > 0) start = y;
                    if (before > 0 && needing == 0) {
                        pieces.push_back(Piece{g[0].x, kGroup, start, y - 1});
                        note(pieces.back());
                    }
                }
            }
            i += kGroup;
            continue;
        }
        const ColumnSpan &s = spans[i++];
        const RowRange c = cover(s.x);
        if (c.top > c.bottom) {
            single(s.x, s.top, s.bottom);
        } else {
            single(s.x, s.top, std::min(s.bottom, c.top - 1));
            single(s.x, std::max(s.top, c.bottom + 1), s.bottom);
        }
    }
    // Copied row after row, each row's pieces together: the rows of both pictures are read and
    // written in the order they lie in memory, not one column strip after another.
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.top < b.top; });
    std::vector<Piece> active;
    std::size_t next = 0;
    for (int y = pieces.empty() ? 0 : pieces.front().top; next < pieces.size() || !active.empty(); ++y) {
        for (; next < pieces.size() && pieces[next].top == y; ++next) active.push_back(pieces[next]);
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * stride;
        for (std::size_t k = 0; k < active.size();) {
            const Piece &p = active[k];
            if (p.width == kGroup)
                std::memcpy(to + row + p.x, from + row + p.x, kGroup * sizeof(std::uint32_t));
            else
                to[row + p.x] = from[row + p.x];
            if (p.bottom == y) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
    }
}

void SpansToWrite(const ColumnSpan *shown, std::size_t shownCount, const ColumnSpan *now, std::size_t nowCount,
                  const RowRange *restored, int left, std::size_t count, const PixelRect *rects,
                  std::size_t rectCount, std::vector<ColumnSpan> *out) {
    auto part = [&](const ColumnSpan &s, int top, int bottom) {
        top = std::max(top, s.top);
        bottom = std::min(bottom, s.bottom);
        if (top <= bottom) out->push_back(ColumnSpan{s.x, top, bottom});
    };
    for (std::size_t i = 0; i < nowCount; ++i) {
        const ColumnSpan &s = now[i];
        const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(s.x) - left;
        if (i >= shownCount || shown[i].x != s.x || shown[i].top != s.top || shown[i].bottom != s.bottom || k < 0 ||
            static_cast<std::size_t>(k) >= count) {
            out->push_back(s);
            continue;
        }
        const RowRange &r = restored[k];
        if (r.top <= r.bottom) part(s, r.top, r.bottom);
        for (std::size_t j = 0; j < rectCount; ++j)
            if (rects[j].left <= s.x && s.x <= rects[j].right) part(s, rects[j].top, rects[j].bottom);
    }
}

bool ChangedRows(const ColumnSpan *before, std::size_t beforeCount, const ColumnSpan *after, std::size_t afterCount,
                 int left, int width, int block, RowRange *out, long limit, RowRange inside) {
    const std::size_t blocks = width > 0 && block > 0 ? static_cast<std::size_t>((width + block - 1) / block) : 0;
    for (std::size_t k = 0; k < blocks; ++k) out[k] = RowRange{1, 0};
    if (blocks == 0) return true;
    // Pixels block k covers with rows r, as far as the limit counts them.
    auto covered = [&](std::size_t k, const RowRange &r) {
        const long columns = std::min<long>(block, width - static_cast<long>(k) * block);
        const long rows = static_cast<long>(std::min(r.bottom, inside.bottom)) - std::max(r.top, inside.top) + 1;
        return rows > 0 ? columns * rows : 0;
    };
    long found = 0;
    // Both sets in column order: a trace comes so and is read in place; others are sorted.
    auto less = [](const ColumnSpan &p, const ColumnSpan &q) {
        return p.x != q.x ? p.x < q.x : p.top != q.top ? p.top < q.top : p.bottom < q.bottom;
    };
    auto inColumns = [&](const ColumnSpan &p) { return p.x >= left && p.x < left + width; };
    std::vector<ColumnSpan> sortedBefore, sortedAfter;
    auto ordered = [&](const ColumnSpan *spans, std::size_t count, std::vector<ColumnSpan> &keep) {
        if (std::is_sorted(spans, spans + count, less)) {
            const ColumnSpan *first = std::find_if(spans, spans + count, inColumns);
            const ColumnSpan *last = std::find_if_not(first, spans + count, inColumns);
            return std::pair<const ColumnSpan *, std::size_t>(first, static_cast<std::size_t>(last - first));
        }
        for (std::size_t k = 0; k < count; ++k)
            if (inColumns(spans[k])) keep.push_back(spans[k]);
        std::sort(keep.begin(), keep.end(), less);
        return std::pair<const ColumnSpan *, std::size_t>(keep.data(), keep.size());
    };
    const auto [a, aSize] = ordered(before, beforeCount, sortedBefore);
    const auto [b, bSize] = ordered(after, afterCount, sortedAfter);
    std::size_t i = 0, j = 0;
    while (i < aSize || j < bSize) {
        const int x = i < aSize && (j >= bSize || a[i].x <= b[j].x) ? a[i].x : b[j].x;
        std::size_t ie = i, je = j;
        while (ie < aSize && a[ie].x == x) ++ie;
        while (je < bSize && b[je].x == x) ++je;
        bool same = ie - i == je - j;
        for (std::size_t k = 0; same && k < ie - i; ++k)
            same = a[i + k].top == b[j + k].top && a[i + k].bottom == b[j + k].bottom;
        if (!same) {
            const std::size_t at = static_cast<std::size_t>((x - left) / block);
            RowRange &r = out[at];
            const long had = limit >= 0 && r.top <= r.bottom ? covered(at, r) : 0;
            for (std::size_t k = i; k < ie; ++k) r = r.top > r.bottom ? RowRange{a[k].top, a[k].bottom}
                                                                     : RowRange{std::min(r.top, a[k].top), std::max(r.bottom, a[k].bottom)};
            for (std::size_t k = j; k < je; ++k) r = r.top > r.bottom ? RowRange{b[k].top, b[k].bottom}
                                                                     : RowRange{std::min(r.top, b[k].top), std::max(r.bottom, b[k].bottom)};
            if (limit >= 0 && r.top <= r.bottom) {
                found += covered(at, r) - had;
                if (found > limit) return false;
            }
        }
        i = ie;
        j = je;
    }
    return true;
}

void FillColumnSpans(std::uint32_t *bits, std::ptrdiff_t stride, const ColumnSpan *spans, std::size_t count,
                     std::uint32_t pixel) {
    std::size_t i = 0;
#if SPAN_AVX2
    if (kHaveAvx2) {
        while (i < count) {
            if (count - i >= kGroup && IsGroup(spans + i)) {
                FillGroupAvx2(bits, stride, spans + i, pixel);
                i += kGroup;
            } else {
                FillColumn(bits, stride, spans[i], pixel);
                ++i;
            }
        }
        return;
    }
#endif
    for (; i < count; ++i) FillColumn(bits, stride, spans[i], pixel);
}

void AlikeRows(const std::uint32_t *bits, std::ptrdiff_t stride, int left, int top, int width, int height,
               std::size_t kinds, std::vector<int> *source) {
    source->assign(static_cast<std::size_t>(std::max(0, height)), 0);
    std::vector<int> distinct;   // the first row of each kind
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, width)) * sizeof(std::uint32_t);
    auto row = [&](int y) { return bits + static_cast<std::ptrdiff_t>(y) * stride + left; };
    for (int k = 0; k < height; ++k) {
        const int y = top + k;
        int from = y;
        for (int d : distinct)
            if (std::memcmp(row(d), row(y), bytes) == 0) {
                from = d;
                break;
            }
        if (from == y && distinct.size() < kinds) distinct.push_back(y);
        (*source)[static_cast<std::size_t>(k)] = from;
    }
}

}  // namespace graphplain
