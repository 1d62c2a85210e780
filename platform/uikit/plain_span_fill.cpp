// Column spans written row by row in groups of neighbouring columns.
#include "uikit/plain_span_fill.h"

#include <algorithm>
#include <cstring>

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

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// Copies rows top .. bottom of the `Width` pixels from x on.
template <int Width>
void CopyRows(std::uint32_t *to, const std::uint32_t *from, std::ptrdiff_t stride, int x, int top, int bottom) {
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(top) * stride + x;
    for (int y = top; y <= bottom; ++y, at += stride) std::memcpy(to + at, from + at, Width * sizeof(std::uint32_t));
}

}  // namespace

void RestoreColumnSpans(std::uint32_t *to, const std::uint32_t *from, std::ptrdiff_t stride,
                        const ColumnSpan *spans, std::size_t count, const RowRange *covered, int coveredLeft,
                        std::size_t coveredCount) {
    auto cover = [&](int x) {
        const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(x) - coveredLeft;
        return k >= 0 && static_cast<std::size_t>(k) < coveredCount ? covered[k] : RowRange{1, 0};
    };
    std::size_t i = 0;
    while (i < count) {
        if (count - i >= kGroup && IsGroup(spans + i)) {
            // The rows any span of the group covers, less those every column writes again.
            const ColumnSpan *g = spans + i;
            int lo = g[0].top, hi = g[0].bottom;
            RowRange again = cover(g[0].x);
            for (int k = 1; k < kGroup; ++k) {
                lo = std::min(lo, g[k].top);
                hi = std::max(hi, g[k].bottom);
                const RowRange c = cover(g[k].x);
                again = {std::max(again.top, c.top), std::min(again.bottom, c.bottom)};
            }
            if (again.top > again.bottom) {
                CopyRows<kGroup>(to, from, stride, g[0].x, lo, hi);
            } else {
                CopyRows<kGroup>(to, from, stride, g[0].x, lo, std::min(hi, again.top - 1));
                CopyRows<kGroup>(to, from, stride, g[0].x, std::max(lo, again.bottom + 1), hi);
            }
            i += kGroup;
            continue;
        }
        const ColumnSpan &s = spans[i++];
        const RowRange c = cover(s.x);
        if (c.top > c.bottom) {
            CopyRows<1>(to, from, stride, s.x, s.top, s.bottom);
        } else {
            CopyRows<1>(to, from, stride, s.x, s.top, std::min(s.bottom, c.top - 1));
            CopyRows<1>(to, from, stride, s.x, std::max(s.top, c.bottom + 1), s.bottom);
        }
    }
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

}  // namespace graphplain
