// Smoothing of a formula component's row, asked for by writing the formula
// inside one of the prefixes "ЛСГ3(...)", "ЛСГ5(...)" or "НСГ7(...)".
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace wavsmith {

// Smoothing modes: 0 none, 1 "ЛСГ3" (3 points), 2 "ЛСГ5" (5 points),
// 3 "НСГ7" (7 points, cubic).
inline constexpr int kSmoothNone = 0;
inline constexpr int kSmooth3 = 1;
inline constexpr int kSmooth5 = 2;
inline constexpr int kSmooth7 = 3;

struct SmoothingSplit {
  int mode = kSmoothNone;
  std::string formula;  // the text to compile
};

// Recognises a smoothing prefix in a formula text as typed or stored. The
// mode is 1 when the text contains "ЛСГ3", then 2 when it contains "ЛСГ5",
// then 3 when it contains "НСГ7" (the later test wins); with a mode, the
// formula is the text without its first 5 characters (the prefix and its
// bracket) and without its last one (the closing bracket). Without a prefix
// the text is returned unchanged. Every evaluation of a formula goes through
// this one function, so stored texts keep their smoothing when re-evaluated.
SmoothingSplit SplitSmoothingPrefix(std::string_view text);

// Smooths samples 0 .. Nseg - 1 of `row` (row.size() == Nseg + 1) in place,
// in ascending order, each formula reading the already smoothed samples to
// its left; sample Nseg keeps its value. Rows shorter than the mode needs
// (Nseg below 3, 5 or 7) and modes other than 1, 2, 3 are left unchanged.
void SmoothRow(std::span<double> row, int mode);

}  // namespace wavsmith
