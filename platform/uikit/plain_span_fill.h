// Vertical pixel spans written into a 32-bit picture, free of Qt.
//
// A dense trace is one span per pixel column, and neighbouring spans mostly cover the same rows.
// Column by column, every pixel is a store of its own; spans of neighbouring columns are written
// instead eight columns at a time, row by row, one vector store a row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graphplain {

// The pixels (x, top) .. (x, bottom) of a picture, top <= bottom, all inside the picture.
struct ColumnSpan {
    int x, top, bottom;
};

// Sets every pixel of spans[0, count) to `pixel` in the picture at bits (stride pixels a row).
// The result is the same as writing the spans one by one.
void FillColumnSpans(std::uint32_t *bits, std::ptrdiff_t stride, const ColumnSpan *spans, std::size_t count,
                     std::uint32_t pixel);

}  // namespace graphplain
