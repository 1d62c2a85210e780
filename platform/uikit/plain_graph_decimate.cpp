// Block summaries and column bounds of the graph control's waveform decimation.
#include "uikit/plain_graph_decimate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define GRAPH_AVX2 1
#endif

namespace graphplain {

namespace {

template <class T>
void ScalarMinMax(const T *p, std::size_t count, Reduced<T> &acc) {
    T lo = acc.lo, hi = acc.hi;
    for (std::size_t i = 0; i < count; ++i) {
        const T v = p[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    acc.lo = lo;
    acc.hi = hi;
}

}  // namespace

// The SSE minimum/maximum returns its second operand when the first is NaN, so with the
// accumulator as second operand a NaN sample leaves it unchanged, as the scalar loop does.
void ScanMinMaxBaseline(const float *p, std::size_t count, Reduced<float> &acc) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (count >= 16) {
        __m128 lo0 = _mm_set1_ps(acc.lo), lo1 = lo0, lo2 = lo0, lo3 = lo0;
        __m128 hi0 = _mm_set1_ps(acc.hi), hi1 = hi0, hi2 = hi0, hi3 = hi0;
        for (; i + 16 <= count; i += 16) {
            const __m128 a = _mm_loadu_ps(p + i), b = _mm_loadu_ps(p + i + 4);
            const __m128 c = _mm_loadu_ps(p + i + 8), d = _mm_loadu_ps(p + i + 12);
            lo0 = _mm_min_ps(a, lo0);
            lo1 = _mm_min_ps(b, lo1);
            lo2 = _mm_min_ps(c, lo2);
            lo3 = _mm_min_ps(d, lo3);
            hi0 = _mm_max_ps(a, hi0);
            hi1 = _mm_max_ps(b, hi1);
            hi2 = _mm_max_ps(c, hi2);
            hi3 = _mm_max_ps(d, hi3);
        }
        lo0 = _mm_min_ps(_mm_min_ps(lo0, lo1), _mm_min_ps(lo2, lo3));
        hi0 = _mm_max_ps(_mm_max_ps(hi0, hi1), _mm_max_ps(hi2, hi3));
        float l[4], h[4];
        _mm_storeu_ps(l, lo0);
        _mm_storeu_ps(h, hi0);
        Reduced<float> r{acc.lo, acc.hi};
        ScalarMinMax(l, 4, r);
        const float lo = r.lo;
        r = {acc.lo, acc.hi};
        ScalarMinMax(h, 4, r);
        acc.lo = lo;
        acc.hi = r.hi;
    }
#endif
    ScalarMinMax(p + i, count - i, acc);
}

void ScanMinMax(const double *p, std::size_t count, Reduced<double> &acc) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (count >= 8) {
        __m128d lo0 = _mm_set1_pd(acc.lo), lo1 = lo0, lo2 = lo0, lo3 = lo0;
        __m128d hi0 = _mm_set1_pd(acc.hi), hi1 = hi0, hi2 = hi0, hi3 = hi0;
        for (; i + 8 <= count; i += 8) {
            const __m128d a = _mm_loadu_pd(p + i), b = _mm_loadu_pd(p + i + 2);
            const __m128d c = _mm_loadu_pd(p + i + 4), d = _mm_loadu_pd(p + i + 6);
            lo0 = _mm_min_pd(a, lo0);
            lo1 = _mm_min_pd(b, lo1);
            lo2 = _mm_min_pd(c, lo2);
            lo3 = _mm_min_pd(d, lo3);
            hi0 = _mm_max_pd(a, hi0);
            hi1 = _mm_max_pd(b, hi1);
            hi2 = _mm_max_pd(c, hi2);
            hi3 = _mm_max_pd(d, hi3);
        }
        lo0 = _mm_min_pd(_mm_min_pd(lo0, lo1), _mm_min_pd(lo2, lo3));
        hi0 = _mm_max_pd(_mm_max_pd(hi0, hi1), _mm_max_pd(hi2, hi3));
        double l[2], h[2];
        _mm_storeu_pd(l, lo0);
        _mm_storeu_pd(h, hi0);
        acc.lo = l[1] < l[0] ? l[1] : l[0];
        acc.hi = h[1] > h[0] ? h[1] : h[0];
    }
#endif
    ScalarMinMax(p + i, count - i, acc);
}

void ScanMinMaxBaseline(const std::int16_t *p, std::size_t count, Reduced<std::int16_t> &acc) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (count >= 16) {
        __m128i lo0 = _mm_set1_epi16(acc.lo), lo1 = lo0;
        __m128i hi0 = _mm_set1_epi16(acc.hi), hi1 = hi0;
        for (; i + 16 <= count; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 8));
            lo0 = _mm_min_epi16(a, lo0);
            lo1 = _mm_min_epi16(b, lo1);
            hi0 = _mm_max_epi16(a, hi0);
            hi1 = _mm_max_epi16(b, hi1);
        }
        std::int16_t l[8], h[8];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(l), _mm_min_epi16(lo0, lo1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(h), _mm_max_epi16(hi0, hi1));
        Reduced<std::int16_t> r = acc;
        ScalarMinMax(l, 8, r);
        acc.lo = r.lo;
        r = acc;
        ScalarMinMax(h, 8, r);
        acc.hi = r.hi;
    }
#endif
    ScalarMinMax(p + i, count - i, acc);
}

#if GRAPH_AVX2
// The same scans in 256-bit AVX2 code. Besides doing twice the work per instruction, code in
// the VEX encoding does not pay for upper register halves left dirty by other code (Qt's own
// vector routines leave them so): legacy SSE code after such code runs about half as fast until
// the next vzeroupper.
namespace {

// The lanes of lo and hi folded into acc by halving: three steps each instead of a chain of
// eight comparisons. The lanes never hold NaN (each started from acc and took samples as first
// operand), so the order of the folds does not change the result.
__attribute__((target("avx2"))) inline void FoldLanes(__m256 lo, __m256 hi, Reduced<float> &acc) {
    __m128 l4 = _mm_min_ps(_mm256_castps256_ps128(lo), _mm256_extractf128_ps(lo, 1));
    __m128 h4 = _mm_max_ps(_mm256_castps256_ps128(hi), _mm256_extractf128_ps(hi, 1));
    l4 = _mm_min_ps(l4, _mm_movehl_ps(l4, l4));
    h4 = _mm_max_ps(h4, _mm_movehl_ps(h4, h4));
    l4 = _mm_min_ss(l4, _mm_shuffle_ps(l4, l4, 1));
    h4 = _mm_max_ss(h4, _mm_shuffle_ps(h4, h4, 1));
    acc.lo = _mm_cvtss_f32(l4);
    acc.hi = _mm_cvtss_f32(h4);
}

// Samples p[0, count) into the lanes of lo and hi, eight at a time and the last 1..7 in one
// masked load (lanes past the end keep their value). A NaN sample leaves its lane unchanged.
__attribute__((target("avx2"), always_inline)) inline void SamplesIntoLanes(const float *p, std::size_t count,
                                                                             __m256 &lo, __m256 &hi) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 a = _mm256_loadu_ps(p + i);
        lo = _mm256_min_ps(a, lo);
        hi = _mm256_max_ps(a, hi);
    }
    if (i < count) {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count - i)), lane);
        const __m256 a = _mm256_maskload_ps(p + i, mask);
        const __m256 m = _mm256_castsi256_ps(mask);
        lo = _mm256_min_ps(_mm256_blendv_ps(lo, a, m), lo);
        hi = _mm256_max_ps(_mm256_blendv_ps(hi, a, m), hi);
    }
}

__attribute__((target("avx2"))) void ScanMinMaxAvx2(const float *p, std::size_t count, Reduced<float> &acc) {
    if (count == 0) return;
    __m256 lo0 = _mm256_set1_ps(acc.lo), lo1 = lo0, lo2 = lo0, lo3 = lo0;
    __m256 hi0 = _mm256_set1_ps(acc.hi), hi1 = hi0, hi2 = hi0, hi3 = hi0;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256 a = _mm256_loadu_ps(p + i), b = _mm256_loadu_ps(p + i + 8);
        const __m256 c = _mm256_loadu_ps(p + i + 16), d = _mm256_loadu_ps(p + i + 24);
        lo0 = _mm256_min_ps(a, lo0);
        lo1 = _mm256_min_ps(b, lo1);
        lo2 = _mm256_min_ps(c, lo2);
        lo3 = _mm256_min_ps(d, lo3);
        hi0 = _mm256_max_ps(a, hi0);
        hi1 = _mm256_max_ps(b, hi1);
        hi2 = _mm256_max_ps(c, hi2);
        hi3 = _mm256_max_ps(d, hi3);
    }
    lo0 = _mm256_min_ps(_mm256_min_ps(lo0, lo1), _mm256_min_ps(lo2, lo3));
    hi0 = _mm256_max_ps(_mm256_max_ps(hi0, hi1), _mm256_max_ps(hi2, hi3));
    // Short ranges (the partial blocks of summary queries) mostly start here.
    SamplesIntoLanes(p + i, count - i, lo0, hi0);
    FoldLanes(lo0, hi0, acc);
}

__attribute__((target("avx2"))) void ScanMinMaxAvx2(const std::int16_t *p, std::size_t count,
                                                    Reduced<std::int16_t> &acc) {
    std::size_t i = 0;
    if (count >= 16) {
        __m256i lo0 = _mm256_set1_epi16(acc.lo), lo1 = lo0;
        __m256i hi0 = _mm256_set1_epi16(acc.hi), hi1 = hi0;
        for (; i + 32 <= count; i += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 16));
            lo0 = _mm256_min_epi16(a, lo0);
            lo1 = _mm256_min_epi16(b, lo1);
            hi0 = _mm256_max_epi16(a, hi0);
            hi1 = _mm256_max_epi16(b, hi1);
        }
        for (; i + 16 <= count; i += 16) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            lo0 = _mm256_min_epi16(a, lo0);
            hi0 = _mm256_max_epi16(a, hi0);
        }
        alignas(32) std::int16_t l[16], h[16];
        _mm256_store_si256(reinterpret_cast<__m256i *>(l), _mm256_min_epi16(lo0, lo1));
        _mm256_store_si256(reinterpret_cast<__m256i *>(h), _mm256_max_epi16(hi0, hi1));
        Reduced<std::int16_t> r = acc;
        ScalarMinMax(l, 16, r);
        acc.lo = r.lo;
        r = acc;
        ScalarMinMax(h, 16, r);
        acc.hi = r.hi;
    }
    ScalarMinMax(p + i, count - i, acc);
}

// The minimum and maximum of one leaf of 64 floats in the lanes of lo and hi. Mode 0: q lies on
// a 32-byte boundary; mode 1: 16 bytes past one (where the allocator leaves a large array), read
// as a half vector at each end around seven whole ones, so that no load spans two cache lines;
// mode 2: anywhere. Each sample meets the accumulator as first operand, so a NaN sample leaves it
// unchanged, and the lanes never hold NaN.
template <int kMode>
__attribute__((target("avx2"), always_inline)) inline void LeafLanes(const float *q, __m256 &lo, __m256 &hi) {
    __m256 v[8];
    if constexpr (kMode == 0) {
        for (int k = 0; k < 8; ++k) v[k] = _mm256_load_ps(q + 8 * k);
    } else if constexpr (kMode == 1) {
        v[0] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(q)), _mm_load_ps(q + 60), 1);
        for (int k = 1; k < 8; ++k) v[k] = _mm256_load_ps(q + 8 * k - 4);
    } else {
        for (int k = 0; k < 8; ++k) v[k] = _mm256_loadu_ps(q + 8 * k);
    }
    const __m256 inf = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const __m256 minf = _mm256_set1_ps(-std::numeric_limits<float>::infinity());
    __m256 lo0 = inf, lo1 = inf, hi0 = minf, hi1 = minf;
    for (int k = 0; k < 8; k += 2) {
        lo0 = _mm256_min_ps(v[k], lo0);
        lo1 = _mm256_min_ps(v[k + 1], lo1);
        hi0 = _mm256_max_ps(v[k], hi0);
        hi1 = _mm256_max_ps(v[k + 1], hi1);
    }
    lo = _mm256_min_ps(lo0, lo1);
    hi = _mm256_max_ps(hi0, hi1);
}

// Leaves of groups of eight times 64 floats at p: the lanes of the eight leaves are folded together,
// two leaves a register after the first step and eight after the third, so the folding costs
// a few instructions a leaf instead of a chain of halvings each. Writes out[0, 8 groups) as lo/hi
// pairs. With `parents`, each two groups' leaves are also folded into parents[g / 2] from the
// same registers, so the level above is not read back from the leaves.
// Kept out of line: inlined, its three instances made LeavesAvx2 6 KB long, and an edit's update
// of a leaf or two ran from its entry to a tail kilobytes away, over more code lines and pages.
template <int kMode>
__attribute__((target("avx2"), noinline)) void LeafGroupsAvx2(const float *p, std::size_t groups,
                                                              Reduced<float> *out, Reduced<float> *parents) {
    static_assert(sizeof(Reduced<float>) == 2 * sizeof(float), "leaves are packed lo/hi pairs");
    __m256 pl = _mm256_setzero_ps(), ph = pl;   // the even group's leaf lanes, met with the odd one's
    for (std::size_t g = 0; g < groups; ++g, p += 8 * 64, out += 8) {
        __m256 lo[8], hi[8];
        for (int j = 0; j < 8; ++j) LeafLanes<kMode>(p + 64 * j, lo[j], hi[j]);
        // Leaves j and j + 4 share a register: four lanes each.
        __m256 l4[4], h4[4];
        for (int j = 0; j < 4; ++j) {
            l4[j] = _mm256_min_ps(_mm256_permute2f128_ps(lo[j], lo[j + 4], 0x20),
                                  _mm256_permute2f128_ps(lo[j], lo[j + 4], 0x31));
            h4[j] = _mm256_max_ps(_mm256_permute2f128_ps(hi[j], hi[j + 4], 0x20),
                                  _mm256_permute2f128_ps(hi[j], hi[j + 4], 0x31));
        }
        // Two lanes each: halves of [j, j + 2 | j + 4, j + 6] for j = 0, 1.
        __m256 l2[2], h2[2];
        for (int j = 0; j < 2; ++j) {
            l2[j] = _mm256_min_ps(_mm256_shuffle_ps(l4[j], l4[j + 2], 0x44), _mm256_shuffle_ps(l4[j], l4[j + 2], 0xEE));
            h2[j] = _mm256_max_ps(_mm256_shuffle_ps(h4[j], h4[j + 2], 0x44), _mm256_shuffle_ps(h4[j], h4[j + 2], 0xEE));
        }
        // One lane each, in the order 0 2 1 3 | 4 6 5 7.
        const __m256 l1 = _mm256_min_ps(_mm256_shuffle_ps(l2[0], l2[1], 0x88), _mm256_shuffle_ps(l2[0], l2[1], 0xDD));
        const __m256 h1 = _mm256_max_ps(_mm256_shuffle_ps(h2[0], h2[1], 0x88), _mm256_shuffle_ps(h2[0], h2[1], 0xDD));
        if (parents != nullptr) {
            if (g % 2 == 0) {
                pl = l1;
                ph = h1;
            } else {
                FoldLanes(_mm256_min_ps(l1, pl), _mm256_max_ps(h1, ph), parents[g / 2]);
            }
        }
        // Pairs: x = l0 h0 l2 h2 | l4 h4 l6 h6, y = l1 h1 l3 h3 | l5 h5 l7 h7; then in leaf order.
        const __m256 x = _mm256_unpacklo_ps(l1, h1), y = _mm256_unpackhi_ps(l1, h1);
        const __m256d a = _mm256_castps_pd(_mm256_permute2f128_ps(x, y, 0x20));
        const __m256d b = _mm256_castps_pd(_mm256_permute2f128_ps(x, y, 0x31));
        _mm256_storeu_ps(&out[0].lo, _mm256_castpd_ps(_mm256_permute4x64_pd(a, 0xD8)));
        _mm256_storeu_ps(&out[4].lo, _mm256_castpd_ps(_mm256_permute4x64_pd(b, 0xD8)));
    }
}

// One min/max per leaf of 64 floats, for leaves [0, leaves) of p (the last may be partial,
// ending at n). Whole leaves go eight at a time, with loads chosen by where p lies. With
// `parents`, parents[k] is also written as the fold of leaves [16 k, 16 k + 16) for each k whose
// sixteen leaves are whole ones here; returns how many (0 without `parents`). Fewer than eight
// leaves (an edit's few samples) go straight to the per-leaf loop. Hot: placed with the rest of
// an edit's update (BlockSummary::Update), so that path spans few code pages wherever the linker
// puts the other code.
__attribute__((target("avx2"), hot)) std::size_t LeavesAvx2(const float *p, std::size_t n, std::size_t leaves,
                                                            Reduced<float> *out, Reduced<float> *parents) {
    const std::size_t groups = std::min(leaves, n / 64) / 8;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p) % 32;
    if (groups > 0) {
        if (at == 0)
            LeafGroupsAvx2<0>(p, groups, out, parents);
        else if (at == 16)
            LeafGroupsAvx2<1>(p, groups, out, parents);
        else
            LeafGroupsAvx2<2>(p, groups, out, parents);
    }
    for (std::size_t b = groups * 8; b < leaves; ++b) {
        const float *q = p + b * 64;
        if ((b + 1) * 64 > n) {
            Reduced<float> r = MinMaxOp<float>::Identity();
            ScalarMinMax(q, n - b * 64, r);
            out[b] = r;
            continue;
        }
        __m256 lo, hi;
        LeafLanes<2>(q, lo, hi);
        // Halving folds; with an all-NaN leaf the infinities stay, as the scalar loop leaves them.
        __m128 l4 = _mm_min_ps(_mm256_castps256_ps128(lo), _mm256_extractf128_ps(lo, 1));
        __m128 h4 = _mm_max_ps(_mm256_castps256_ps128(hi), _mm256_extractf128_ps(hi, 1));
        l4 = _mm_min_ps(l4, _mm_movehl_ps(l4, l4));
        h4 = _mm_max_ps(h4, _mm_movehl_ps(h4, h4));
        l4 = _mm_min_ss(l4, _mm_shuffle_ps(l4, l4, 1));
        h4 = _mm_max_ss(h4, _mm_shuffle_ps(h4, h4, 1));
        out[b] = {_mm_cvtss_f32(l4), _mm_cvtss_f32(h4)};
    }
    return parents != nullptr ? groups / 2 : 0;
}

// The same for leaves of 64 int16 samples (the marker tracks). The horizontal folds use the
// unsigned minimum-position instruction: x ^ 0x8000 orders signed values as unsigned ones, and
// x ^ 0x7FFF reverses that order, so one instruction gives the minimum and one the maximum.
__attribute__((target("avx2"))) void LeavesAvx2(const std::int16_t *p, std::size_t n, std::size_t leaves,
                                                Reduced<std::int16_t> *out) {
    const __m128i toMin = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i toMax = _mm_set1_epi16(0x7FFF);
    for (std::size_t b = 0; b < leaves; ++b) {
        const std::int16_t *q = p + b * 64;
        if ((b + 1) * 64 > n) {
            Reduced<std::int16_t> r = MinMaxOp<std::int16_t>::Identity();
            ScalarMinMax(q, n - b * 64, r);
            out[b] = r;
            continue;
        }
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + 16));
        const __m256i a2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + 32));
        const __m256i a3 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q + 48));
        const __m256i lo = _mm256_min_epi16(_mm256_min_epi16(a0, a1), _mm256_min_epi16(a2, a3));
        const __m256i hi = _mm256_max_epi16(_mm256_max_epi16(a0, a1), _mm256_max_epi16(a2, a3));
        const __m128i l8 = _mm_min_epi16(_mm256_castsi256_si128(lo), _mm256_extracti128_si256(lo, 1));
        const __m128i h8 = _mm_max_epi16(_mm256_castsi256_si128(hi), _mm256_extracti128_si256(hi, 1));
        const int l = _mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(l8, toMin))) & 0xFFFF;
        const int h = _mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(h8, toMax))) & 0xFFFF;
        out[b] = {static_cast<std::int16_t>(l ^ 0x8000), static_cast<std::int16_t>(h ^ 0x7FFF)};
    }
}

// The leaves of 0/1 int16 samples held packed, one 64-bit word of bits a leaf (see
// UpdateFromBits), four words per register: a leaf's lowest is 1 with its word all ones, its
// highest with its word non-zero. Leaves [0, groups * 16) are written from words[0, groups *
// 16), and with each sixteen of them its level-1 block up[g], from the AND and the OR of its
// sixteen words.
__attribute__((target("avx2"))) void BitLeavesAvx2(const std::uint8_t *words, std::size_t groups,
                                                   Reduced<std::int16_t> *leaves, Reduced<std::int16_t> *up) {
    static_assert(sizeof(Reduced<std::int16_t>) == 4, "a leaf is its lowest and highest, 16 bits each");
    const __m256i ones = _mm256_set1_epi64x(-1), zero = _mm256_setzero_si256();
    const __m256i highOne = _mm256_set1_epi64x(std::int64_t{1} << 16);
    // The low 32 bits of the four 64-bit lanes, in order, into the low half.
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    for (std::size_t g = 0; g < groups; ++g) {
        __m256i all = ones, any = zero;
        for (int q = 0; q < 4; ++q) {
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(words + (g * 16 + q * 4) * 8));
            all = _mm256_and_si256(all, w);
            any = _mm256_or_si256(any, w);
            // lowest | highest << 16 in each lane: the leaf as it lies in memory.
            const __m256i leaf = _mm256_or_si256(_mm256_srli_epi64(_mm256_cmpeq_epi64(w, ones), 63),
                                                 _mm256_andnot_si256(_mm256_cmpeq_epi64(w, zero), highOne));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(leaves + g * 16 + q * 4),
                             _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(leaf, lowHalves)));
        }
        up[g] = {static_cast<std::int16_t>(_mm256_testc_si256(all, ones)),
                 static_cast<std::int16_t>(!_mm256_testz_si256(any, any))};
    }
}

// Folds a run of float leaf summaries into acc, four leaves per register: the minimum is taken
// over the lo lanes and the maximum over the hi lanes. Leaves never hold NaN, so the result is
// the same as Merge one leaf after another.
__attribute__((target("avx2"))) void MergeRunAvx2(const Reduced<float> *r, std::size_t count,
                                                  Reduced<float> &acc) {
    static_assert(sizeof(Reduced<float>) == 2 * sizeof(float), "leaves are packed lo/hi pairs");
    const float *p = &r[0].lo;
    const __m256 start = _mm256_setr_ps(acc.lo, acc.hi, acc.lo, acc.hi, acc.lo, acc.hi, acc.lo, acc.hi);
    __m256 lo0 = start, lo1 = start, hi0 = start, hi1 = start;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 a = _mm256_loadu_ps(p + 2 * i), b = _mm256_loadu_ps(p + 2 * i + 8);
        lo0 = _mm256_min_ps(a, lo0);
        lo1 = _mm256_min_ps(b, lo1);
        hi0 = _mm256_max_ps(a, hi0);
        hi1 = _mm256_max_ps(b, hi1);
    }
    alignas(32) float l[8], h[8];
    _mm256_store_ps(l, _mm256_min_ps(lo0, lo1));
    _mm256_store_ps(h, _mm256_max_ps(hi0, hi1));
    float lo = acc.lo, hi = acc.hi;
    for (int k = 0; k < 8; k += 2) {
        lo = l[k] < lo ? l[k] : lo;
        hi = h[k + 1] > hi ? h[k + 1] : hi;
    }
    for (; i < count; ++i) {
        lo = r[i].lo < lo ? r[i].lo : lo;
        hi = r[i].hi > hi ? r[i].hi : hi;
    }
    acc.lo = lo;
    acc.hi = hi;
}

// One column's reduction from its samples before leaf b (from `first`), its whole leaves
// [b, e) and its samples from leaf e on (up to `last`), all in the same lanes and folded once.
// The leaves are lo/hi pairs, four to a register: their minimum is taken in the even lanes and
// their maximum in the odd ones, then spread over all lanes and met with the samples'.
__attribute__((target("avx2"))) Reduced<float> RunOfLeavesAvx2(const float *data, std::size_t first,
                                                               std::size_t last, std::size_t b, std::size_t e,
                                                               const Reduced<float> *leaves) {
    static_assert(sizeof(Reduced<float>) == 2 * sizeof(float), "leaves are packed lo/hi pairs");
    const __m256 inf = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const __m256 minf = _mm256_set1_ps(-std::numeric_limits<float>::infinity());
    __m256 lo = inf, hi = minf;
    SamplesIntoLanes(data + first, b * 64 - first, lo, hi);
    SamplesIntoLanes(data + e * 64, last - e * 64, lo, hi);
    __m256 pl = inf, ph = minf;
    SamplesIntoLanes(&leaves[b].lo, 2 * (e - b), pl, ph);
    lo = _mm256_min_ps(_mm256_moveldup_ps(pl), lo);
    hi = _mm256_max_ps(_mm256_movehdup_ps(ph), hi);
    Reduced<float> r;
    FoldLanes(lo, hi, r);
    return r;
}

// Folds each group of 16 float leaf summaries into one: up[j] is the merge of below[16 j, 16 j + 16).
// Hot: on an edit's update path, as LeavesAvx2.
__attribute__((target("avx2"), hot)) void FoldGroupsAvx2(const Reduced<float> *below, std::size_t groups,
                                                         Reduced<float> *up) {
    const float *p = &below[0].lo;
    for (std::size_t j = 0; j < groups; ++j, p += 32) {
        const __m256 a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8), c = _mm256_loadu_ps(p + 16),
                     d = _mm256_loadu_ps(p + 24);
        const __m256 lo = _mm256_min_ps(_mm256_min_ps(a, b), _mm256_min_ps(c, d));
        const __m256 hi = _mm256_max_ps(_mm256_max_ps(a, b), _mm256_max_ps(c, d));
        // Four lo/hi pairs: the lo lanes from the minima, the hi lanes from the maxima.
        const __m256 pairs = _mm256_blend_ps(lo, hi, 0xAA);
        const __m128 x = _mm256_castps256_ps128(pairs), y = _mm256_extractf128_ps(pairs, 1);
        const __m128 two = _mm_blend_ps(_mm_min_ps(x, y), _mm_max_ps(x, y), 0xA);
        const __m128 swapped = _mm_movehl_ps(two, two);
        const __m128 one = _mm_blend_ps(_mm_min_ps(two, swapped), _mm_max_ps(two, swapped), 0xA);
        _mm_storel_pi(reinterpret_cast<__m64 *>(&up[j]), one);
    }
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");

}  // namespace
#endif

bool ScanMinMaxUsesAvx2() {
#if GRAPH_AVX2
    return kHaveAvx2;
#else
    return false;
#endif
}

void ScanMinMax(const float *p, std::size_t count, Reduced<float> &acc) {
#if GRAPH_AVX2
    if (kHaveAvx2) return ScanMinMaxAvx2(p, count, acc);
#endif
    ScanMinMaxBaseline(p, count, acc);
}

void ScanMinMax(const std::int16_t *p, std::size_t count, Reduced<std::int16_t> &acc) {
#if GRAPH_AVX2
    if (kHaveAvx2) return ScanMinMaxAvx2(p, count, acc);
#endif
    ScanMinMaxBaseline(p, count, acc);
}

void ScanMinMax(const std::int32_t *p, std::size_t count, Reduced<std::int32_t> &acc) {
    ScalarMinMax(p, count, acc);
}

void ScanMinMax(const std::uint8_t *p, std::size_t count, Reduced<std::uint8_t> &acc) {
    ScalarMinMax(p, count, acc);
}

void ScanAndOr(const std::uint16_t *p, std::size_t count, Reduced<std::uint16_t> &acc) {
    std::uint16_t a = acc.lo, o = acc.hi;
    for (std::size_t i = 0; i < count; ++i) {
        a = static_cast<std::uint16_t>(a & p[i]);
        o = static_cast<std::uint16_t>(o | p[i]);
    }
    acc.lo = a;
    acc.hi = o;
}

template <class T, class Op>
void BlockSummary<T, Op>::Build(const T *data, std::size_t n) {
    n_ = 0;
    levels_.clear();
    Update(data, n, 0, n);
}

template <class T, class Op>
void BlockSummary<T, Op>::CopyAndBuild(const T *src, std::size_t n, T *dst) {
    // Chunks small enough to stay in the first-level cache between the copy and the scan.
    constexpr std::size_t kChunk = kLeaf * 64;
    n_ = n;
    levels_.clear();
    std::vector<Reduced<T>> leaves((n + kLeaf - 1) / kLeaf);
    std::size_t leaf = 0;
    for (std::size_t start = 0; start < n; start += kChunk) {
        const std::size_t len = std::min(kChunk, n - start);
        std::memcpy(dst + start, src + start, len * sizeof(T));
        for (std::size_t off = 0; off < len; off += kLeaf, ++leaf) {
            Reduced<T> r = Op::Identity();
            Op::Scan(dst + start + off, std::min(kLeaf, len - off), r);
            leaves[leaf] = r;
        }
    }
    levels_.push_back(std::move(leaves));
    BuildUpperLevels();
}

template <class T, class Op>
void BlockSummary<T, Op>::BuildUpperLevels() {
    while (levels_.back().size() > kFan) {
        const std::vector<Reduced<T>> &below = levels_.back();
        std::vector<Reduced<T>> up((below.size() + kFan - 1) / kFan);
        for (std::size_t j = 0; j < up.size(); ++j) {
            Reduced<T> r = Op::Identity();
            const std::size_t end = std::min(below.size(), (j + 1) * kFan);
            for (std::size_t i = j * kFan; i < end; ++i) Op::Merge(r, below[i]);
            up[j] = r;
        }
        levels_.push_back(std::move(up));
    }
}

template <class T, class Op>
bool BlockSummary<T, Op>::PrepareUpdate(std::size_t n, std::size_t &first, std::size_t &last) {
    const bool resized = n != n_ || levels_.empty();
    if (resized) {
        // The block that held the old last sample, and everything after it, is read again.
        first = std::min({first, n_, n});
        last = n;
        n_ = n;
    }
    last = std::min(last, n_);
    if (first >= last && !resized) return false;
    if (levels_.empty()) levels_.emplace_back();
    levels_[0].resize((n_ + kLeaf - 1) / kLeaf);
    return true;
}

template <class T, class Op>
void BlockSummary<T, Op>::Update(const T *data, std::size_t n, std::size_t first, std::size_t last) {
    if (PrepareUpdate(n, first, last)) Refresh(data, first / kLeaf, (last + kLeaf - 1) / kLeaf);
}

template <class T, class Op>
void BlockSummary<T, Op>::UpdateFromBits(const T *data, const std::uint8_t *bits, std::size_t n, std::size_t first,
                                         std::size_t last) {
    static_assert(kLeaf == 64, "a level-0 block is one 64-bit word of the bits");
    last = std::min(last, n);
    // Whole blocks wb .. we - 1 inside the range are taken from the bits. The rest of what is
    // read again (partial blocks at either end, and what a resize adds) is read from the samples.
    const std::size_t wb = (first + kLeaf - 1) / kLeaf, we = last / kLeaf;
    if (!PrepareUpdate(n, first, last)) return;
    const std::size_t b = first / kLeaf, e = (last + kLeaf - 1) / kLeaf;
    if (wb >= we) {
        Refresh(data, b, e);
        return;
    }
    RefreshLeaves(data, b, wb);
    RefreshLeaves(data, we, e);
    const T zero = T(0), one = T(1);
    std::vector<Reduced<T>> &leaves = levels_[0];
    std::size_t i = wb, level1Done = 0;
#if GRAPH_AVX2
    if constexpr (std::is_same_v<T, std::int16_t> && std::is_same_v<Op, MinMaxOp<std::int16_t>>) {
        // Four leaves per register, and the level-1 blocks whose leaves all come from the bits
        // written with them, when level 1 has its size and the range starts one of its blocks:
        // RefreshUpper keeps those.
        if (kHaveAvx2 && b == wb && b % kFan == 0 && levels_.size() > 1 && leaves.size() > kFan &&
            levels_[1].size() == (leaves.size() + kFan - 1) / kFan) {
            level1Done = (we - i) / kFan;
            BitLeavesAvx2(bits + i * (kLeaf / 8), level1Done, leaves.data() + i, levels_[1].data() + i / kFan);
            i += level1Done * kFan;
        }
    }
#endif
    for (; i < we; ++i) {
        std::uint64_t word;
        std::memcpy(&word, bits + i * (kLeaf / 8), sizeof word);
        // The lowest of a block is 1 only with all its flags set (so its AND too), the highest
        // is 1 with any set (its OR).
        leaves[i] = {word == ~std::uint64_t{0} ? one : zero, word != 0 ? one : zero};
    }
    RefreshUpper(b, e, level1Done);
}

template <class T, class Op>
void BlockSummary<T, Op>::Refresh(const T *data, std::size_t b, std::size_t e) {
    RefreshUpper(b, e, RefreshLeaves(data, b, e));
}

template <class T, class Op>
std::size_t BlockSummary<T, Op>::RefreshLeaves(const T *data, std::size_t b, std::size_t e) {
    std::vector<Reduced<T>> &leaves = levels_[0];
    e = std::min(e, leaves.size());
    std::size_t scalarFrom = b;
    std::size_t parents = 0;
#if GRAPH_AVX2
    if constexpr (std::is_same_v<T, float> && std::is_same_v<Op, MinMaxOp<float>>) {
        if (kHaveAvx2 && e > b) {
            // Level 1 is written with the leaves when it has its size already and b starts a
            // block of it: RefreshUpper then keeps it as it is over those blocks.
            static_assert(kFan == 16, "the leaf kernel folds two groups of eight leaves");
            const bool level1 = levels_.size() > 1 && leaves.size() > kFan &&
                                levels_[1].size() == (leaves.size() + kFan - 1) / kFan && b % kFan == 0;
            parents = LeavesAvx2(data + b * kLeaf, n_ - b * kLeaf, e - b, leaves.data() + b,
                                 level1 ? levels_[1].data() + b / kFan : nullptr);
            scalarFrom = e;
        }
    }
    if constexpr (std::is_same_v<T, std::int16_t> && std::is_same_v<Op, MinMaxOp<std::int16_t>>) {
        if (kHaveAvx2 && e > b) {
            LeavesAvx2(data + b * kLeaf, n_ - b * kLeaf, e - b, leaves.data() + b);
            scalarFrom = e;
        }
    }
#endif
    for (std::size_t i = scalarFrom; i < e; ++i) {
        Reduced<T> r = Op::Identity();
        Op::Scan(data + i * kLeaf, std::min(kLeaf, n_ - i * kLeaf), r);
        leaves[i] = r;
    }
    return parents;
}

template <class T, class Op>
void BlockSummary<T, Op>::RefreshUpper(std::size_t b, std::size_t e, std::size_t level1Done) {
    e = std::min(e, levels_[0].size());
    // Each level above: the parents of the changed blocks; a level whose size changed is
    // resized first. Levels stop where one block is left of kFan or fewer.
    std::size_t level = 0;
    for (; levels_[level].size() > kFan; ++level) {
        const std::size_t size = (levels_[level].size() + kFan - 1) / kFan;
        if (level + 1 == levels_.size()) {
            levels_.emplace_back();
            b = 0;
            e = levels_[level].size();
        }
        std::vector<Reduced<T>> &up = levels_[level + 1];
        if (up.size() != size) {
            // The last parent changes with a resized level below.
            b = std::min(b, std::min(up.size(), size) * kFan > 0 ? (std::min(up.size(), size) - 1) * kFan : 0);
            e = levels_[level].size();
            up.resize(size);
        }
        const std::vector<Reduced<T>> &below = levels_[level];
        const std::size_t pb = b / kFan, pe = std::min(size, (e + kFan - 1) / kFan);
        std::size_t j = pb;
        if (level == 0 && b % kFan == 0) j = std::min(pe, pb + level1Done);
#if GRAPH_AVX2
        if constexpr (std::is_same_v<T, float> && std::is_same_v<Op, MinMaxOp<float>>) {
            static_assert(kFan == 16, "the vector fold takes groups of 16");
            // Parents whose kFan children all exist, folded in registers.
            const std::size_t full = std::min(pe, below.size() / kFan);
            if (kHaveAvx2 && full > j) {
                FoldGroupsAvx2(below.data() + j * kFan, full - j, up.data() + j);
                j = full;
            }
        }
#endif
        for (; j < pe; ++j) {
            Reduced<T> r = Op::Identity();
            const std::size_t end = std::min(below.size(), (j + 1) * kFan);
            for (std::size_t i = j * kFan; i < end; ++i) Op::Merge(r, below[i]);
            up[j] = r;
        }
        b = pb;
        e = pe;
    }
    levels_.resize(level + 1);
}

template <class T, class Op>
Reduced<T> BlockSummary<T, Op>::Range(const T *data, std::size_t first, std::size_t last,
                                      std::size_t *scanned) const {
    Reduced<T> acc = Op::Identity();
    last = std::min(last, n_);
    if (first >= last) return acc;
    // Whole leaf blocks b .. e - 1; the partial leaves at both ends are scanned sample by sample.
    std::size_t b = (first + kLeaf - 1) / kLeaf;
    std::size_t e = last / kLeaf;
    if (b >= e) {
        Op::Scan(data + first, last - first, acc);
        if (scanned) *scanned += last - first;
        return acc;
    }
    Op::Scan(data + first, b * kLeaf - first, acc);
    Op::Scan(data + e * kLeaf, last - e * kLeaf, acc);
    if (scanned) *scanned += (b * kLeaf - first) + (last - e * kLeaf);
    // Climb: at each level take the blocks up to the next boundary of the level above on the
    // left and back from the last boundary on the right; the middle goes one level up.
    for (std::size_t level = 0; b < e; ++level) {
        const std::vector<Reduced<T>> &lv = levels_[level];
        const std::size_t nb = (b + kFan - 1) / kFan;
        const std::size_t ne = e / kFan;
        if (level + 1 == levels_.size() || nb >= ne) {
            for (std::size_t i = b; i < e; ++i) Op::Merge(acc, lv[i]);
            break;
        }
        for (std::size_t i = b; i < nb * kFan; ++i) Op::Merge(acc, lv[i]);
        for (std::size_t i = ne * kFan; i < e; ++i) Op::Merge(acc, lv[i]);
        b = nb;
        e = ne;
    }
    return acc;
}

namespace {

// Folds leaf summaries r[0, count) into acc, one after another.
template <class T, class Op>
void MergeRun(const Reduced<T> *r, std::size_t count, Reduced<T> &acc) {
#if GRAPH_AVX2
    if constexpr (std::is_same_v<T, float> && std::is_same_v<Op, MinMaxOp<float>>) {
        if (kHaveAvx2) return MergeRunAvx2(r, count, acc);
    }
#endif
    for (std::size_t i = 0; i < count; ++i) Op::Merge(acc, r[i]);
}

// Up to this many whole leaves a column folds its leaves in one run; wider columns climb the
// levels as Range does. The run is cheaper where it is vectorised.
template <class T, class Op>
std::size_t RunLimit(std::size_t fan) {
#if GRAPH_AVX2
    if constexpr (std::is_same_v<T, float> && std::is_same_v<Op, MinMaxOp<float>>) {
        if (kHaveAvx2) return 1024;
    }
#endif
    return 2 * fan;
}

}  // namespace

template <class T, class Op>
void BlockSummary<T, Op>::Columns(const T *data, const std::size_t *bounds, int columns,
                                  Reduced<T> *out, std::size_t *scanned) const {
    const std::size_t limit = RunLimit<T, Op>(kFan);
    for (int c = 0; c < columns; ++c) {
        const std::size_t first = bounds[c], last = std::min(bounds[c + 1], n_);
        const std::size_t b = (first + kLeaf - 1) / kLeaf, e = last / kLeaf;
        if constexpr (std::is_same_v<Op, MinMaxOp<T>>) {
            // A few samples a column (a plot not much denser than its graph): read in place.
            if (first < last && last - first <= 8) {
                Reduced<T> r = Op::Identity();
                ScalarMinMax(data + first, last - first, r);
                if (scanned) *scanned += last - first;
                out[c] = r;
                continue;
            }
        }
        out[c] = first >= last || b >= e || e - b > limit ? Range(data, first, last, scanned)
                                                          : RunOfLeaves(data, first, last, b, e, scanned);
    }
}

template <class T, class Op>
Reduced<T> BlockSummary<T, Op>::RunOfLeaves(const T *data, std::size_t first, std::size_t last, std::size_t b,
                                            std::size_t e, std::size_t *scanned) const {
    if (scanned) *scanned += (b * kLeaf - first) + (last - e * kLeaf);
#if GRAPH_AVX2
    if constexpr (std::is_same_v<T, float> && std::is_same_v<Op, MinMaxOp<float>>) {
        static_assert(kLeaf == 64, "the vector run takes leaves of 64 samples");
        if (kHaveAvx2) return RunOfLeavesAvx2(data, first, last, b, e, levels_[0].data());
    }
#endif
    Reduced<T> acc = Op::Identity();
    Op::Scan(data + first, b * kLeaf - first, acc);
    Op::Scan(data + e * kLeaf, last - e * kLeaf, acc);
    MergeRun<T, Op>(levels_[0].data() + b, e - b, acc);
    return acc;
}

template <class T, class Op>
void BlockSummary<T, Op>::UpdateAndColumns(const T *data, std::size_t n, std::size_t first, std::size_t last,
                                           const std::size_t *bounds, int columns, Reduced<T> *out) {
    if (!PrepareUpdate(n, first, last)) {
        Columns(data, bounds, columns, out);
        return;
    }
    // Stretches of 1024 leaves: 256 KB of floats, which stay in the second-level cache.
    constexpr std::size_t kStretch = 1024;
    const std::size_t b0 = first / kLeaf, e0 = (last + kLeaf - 1) / kLeaf;
    const std::size_t limit = RunLimit<T, Op>(kFan);
    std::vector<int> wide;   // columns that need the upper levels, reduced once these are fresh
    int c = 0;
    // Reduces the columns that end at or before sample `fresh`: their leaves are all fresh.
    auto reduceUpTo = [&](std::size_t fresh) {
        for (; c < columns && std::min(bounds[c + 1], n_) <= fresh; ++c) {
            const std::size_t a = bounds[c], z = std::min(bounds[c + 1], n_);
            const std::size_t b = (a + kLeaf - 1) / kLeaf, e = z / kLeaf;
            if (a >= z)
                out[c] = Op::Identity();
            else if (b >= e)
                out[c] = Range(data, a, z);
            else if (e - b > limit)
                wide.push_back(c);
            else
                out[c] = RunOfLeaves(data, a, z, b, e, nullptr);
        }
    };
    reduceUpTo(b0 * kLeaf);
    // Each stretch's blocks of the upper levels are brought up to date with it, from leaves still
    // in the cache. A block over several stretches is folded again with each; the last fold sees
    // all its blocks fresh.
    for (std::size_t s = b0; s < e0;) {
        const std::size_t se = std::min(e0, (s / kStretch + 1) * kStretch);
        RefreshUpper(s, se, RefreshLeaves(data, s, se));
        reduceUpTo(std::min(se * kLeaf, n_));
        s = se;
    }
    // Shrunk to a whole number of blocks: no leaf is read again, the upper levels shrink.
    if (b0 >= e0) RefreshUpper(b0, e0);
    reduceUpTo(n_);
    for (int w : wide) out[w] = Range(data, bounds[w], bounds[w + 1]);
}

template <class T, class Op>
Reduced<T> BlockSummary<T, Op>::Whole() const {
    Reduced<T> acc = Op::Identity();
    if (levels_.empty()) return acc;
    for (const Reduced<T> &r : levels_.back()) Op::Merge(acc, r);
    return acc;
}

namespace {

// Smallest index i >= v, clamped into [0, n].
std::size_t CeilIndex(double v, std::size_t n) {
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(n)) return n;
    return std::min(n, static_cast<std::size_t>(std::ceil(v)));
}

// One past the largest index i <= v, clamped into [0, n].
std::size_t FloorIndexEnd(double v, std::size_t n) {
    if (!(v >= 0)) return 0;
    if (v >= static_cast<double>(n)) return n;
    return std::min(n, static_cast<std::size_t>(std::floor(v)) + 1);
}

}  // namespace

void ColumnBounds(double x0, double dx, std::size_t n, double xmin, double xmax, int columns,
                  std::size_t *bounds) {
    if (columns <= 0) {
        bounds[0] = 0;
        return;
    }
    const double span = xmax - xmin;
    std::size_t prev = 0;
    for (int c = 0; c < columns; ++c) {
        const double xc = xmin + span * c / columns;
        std::size_t b = CeilIndex((xc - x0) / dx, n);
        if (b < prev) b = prev;
        bounds[c] = prev = b;
    }
    std::size_t end = FloorIndexEnd((xmax - x0) / dx, n);
    bounds[columns] = std::max(end, prev);
}

const std::size_t *ColumnBoundsMemo::Get(double x0, double dx, std::size_t n, double xmin, double xmax,
                                         int columns) {
    const Key key(x0, dx, n, xmin, xmax, columns);
    if (valid_ && key == key_) return bounds_.data();
    valid_ = false;   // stays so when the storage cannot be had
    bounds_.resize(static_cast<std::size_t>(std::max(columns, 0)) + 1);
    ColumnBounds(x0, dx, n, xmin, xmax, columns, bounds_.data());
    key_ = key;
    valid_ = true;
    return bounds_.data();
}

void VisibleRange(double x0, double dx, std::size_t n, double xmin, double xmax, std::size_t *first,
                  std::size_t *last) {
    *first = CeilIndex((xmin - x0) / dx, n);
    *last = std::max(*first, FloorIndexEnd((xmax - x0) / dx, n));
}

template class BlockSummary<float>;
template class BlockSummary<double>;
template class BlockSummary<std::int16_t>;
template class BlockSummary<std::int32_t>;
template class BlockSummary<std::uint8_t>;
template class BlockSummary<std::uint16_t, AndOrOp>;

}  // namespace graphplain
