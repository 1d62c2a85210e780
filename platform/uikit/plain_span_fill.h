// Vertical pixel spans written into a 32-bit picture, free of Qt.
//
// A dense trace is one span per pixel column, and neighbouring spans mostly cover the same rows.
// Column by column, every pixel is a store of its own; spans of neighbouring columns are written
// instead eight columns at a time, row by row, one vector store a row; and brought back from a
// kept background the same way.
#pragma once

#include <cstddef>
#include <limits>
#include <cstdint>
#include <vector>

namespace graphplain {

// The pixels (x, top) .. (x, bottom) of a picture, top <= bottom, all inside the picture.
struct ColumnSpan {
    int x, top, bottom;
};

// Sets every pixel of spans[0, count) to `pixel` in the picture at bits (stride pixels a row).
// The result is the same as writing the spans one by one.
void FillColumnSpans(std::uint32_t *bits, std::ptrdiff_t stride, const ColumnSpan *spans, std::size_t count,
                     std::uint32_t pixel);

// Rows of one column, top > bottom when none.
struct RowRange {
    int top, bottom;
};

// Copies back from `from` into `to` (pictures of the same stride) every pixel of spans[0, count),
// leaving out rows that are written again afterwards: covered[x - coveredLeft] for the columns
// coveredLeft .. coveredLeft + coveredCount - 1 (other columns have none). Spans of eight
// neighbouring columns are copied together, a 32-byte piece a row: in AVX2 code only the lanes
// that need the row take it; in the baseline code the other pixels of such a piece, over the rows
// any of them needs back, are copied too, which changes nothing where `to` holds what `from`
// holds outside the spans. With `restored` (coveredCount entries, indexed as
// covered), each column's entry is widened over the rows copied in it, those copied beside a
// neighbour's included; columns outside coveredLeft .. coveredLeft + coveredCount - 1 are not
// reported.
void RestoreColumnSpans(std::uint32_t *to, const std::uint32_t *from, std::ptrdiff_t stride,
                        const ColumnSpan *spans, std::size_t count, const RowRange *covered, int coveredLeft,
                        std::size_t coveredCount, RowRange *restored = nullptr);

// A rectangle of pixels, columns left .. right and rows top .. bottom.
struct PixelRect {
    int left, top, right, bottom;
};

// What of the spans `now` a picture lacks that held the spans `shown` in the same colour before
// some of its pixels were written over: per column, the rows `restored[x - left]` (for the columns
// left .. left + count - 1; other columns count as written over whole), and the rectangles
// rects[0, rectCount). A span of `now` that is not the span at the same place in `shown` is
// lacking whole; one that is, only in the rows written over in its column. Appends the parts to
// `out`: writing them gives the picture every span of `now`, as writing all of `now` would.
void SpansToWrite(const ColumnSpan *shown, std::size_t shownCount, const ColumnSpan *now, std::size_t nowCount,
                  const RowRange *restored, int left, std::size_t count, const PixelRect *rects,
                  std::size_t rectCount, std::vector<ColumnSpan> *out);

// Where two sets of spans differ, per block of `block` columns: out[k] holds the rows of block k
// (columns left + k * block .. left + (k + 1) * block - 1, among the `width` columns from left)
// that either set covers in a column whose spans differ between the sets; top > bottom where no
// column of the block differs. A column differs unless it holds the same spans in both sets, in
// whatever order. Spans outside the columns are left out. out holds (width + block - 1) / block
// entries.
// With limit >= 0 the work stops once the rows found so far are known to cover more than
// `limit` pixels: each block counted over its columns among the width and its rows within
// `inside`. Rows only grow as columns are read, so that count is a bound from below of what the
// complete result covers. Returns false when it stopped (out is then partial), true otherwise.
bool ChangedRows(const ColumnSpan *before, std::size_t beforeCount, const ColumnSpan *after, std::size_t afterCount,
                 int left, int width, int block, RowRange *out, long limit = -1,
                 RowRange inside = RowRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});

// Rows of a rectangle of a 32-bit picture that hold the same pixels: for each row top ..
// top + height - 1 (columns left .. left + width - 1), the first of those rows alike, sought
// among the first `kinds` rows unlike each other; a row unlike all of them is its own. A plain
// background (one colour with a few grid lines) is then copied from a few rows that stay in the
// cache instead of from all of it. Fills `source` with height entries (rows of the picture).
void AlikeRows(const std::uint32_t *bits, std::ptrdiff_t stride, int left, int top, int width, int height,
               std::size_t kinds, std::vector<int> *source);

}  // namespace graphplain
