/*
 * Splits a smoothing prefix off a formula text and smooths a sample row in place with
 * least-squares-style windows of 3, 5 or 7 points. SplitSmoothingPrefix gives the mode and the
 * text to compile, and SmoothRow then uses that mode on the evaluated row. Both work in
 * characters, through the UTF-8 helpers, so the Cyrillic prefixes are cut whole.
 */
#include "formula/formula_smooth.h"

#include <cstddef>

#include "formula/utf8_text.h"

namespace wavsmith {

namespace {

constexpr std::string_view kPrefix3 = "ЛСГ3";
constexpr std::string_view kPrefix5 = "ЛСГ5";
constexpr std::string_view kPrefix7 = "НСГ7";

// Weights of the 7-point cubic fit at the first three samples (mirrored at
// the last three) and in the interior.
constexpr double kW7Edge[3][7] = {{39, 8, -4, -4, 1, 4, -2},
                                  {8, 19, 16, 6, -4, -7, 4},
                                  {-4, 16, 19, 12, 2, -4, 1}};
// The interior row sums to 21 and each edge row to 42 (39+8-4-4+1+4-2 = 42), which are the
// divisors used in SmoothRow.
constexpr double kW7Mid[7] = {-2, 3, 6, 7, 6, 3, -2};

}  // namespace

SmoothingSplit SplitSmoothingPrefix(std::string_view text) {
  SmoothingSplit s;
  // The prefixes are searched anywhere in the text, not only at its start, and a later match
  // overrides an earlier one.
  if (text.find(kPrefix3) != std::string_view::npos) s.mode = kSmooth3;
  if (text.find(kPrefix5) != std::string_view::npos) s.mode = kSmooth5;
  if (text.find(kPrefix7) != std::string_view::npos) s.mode = kSmooth7;
  if (s.mode == kSmoothNone) {
    s.formula.assign(text);
    return s;
  }
  // Character 5 is the first after the 4-character prefix and its opening bracket; `to` drops the
  // final character. A text of only "ЛСГ3(" gives from == to, so the formula stays empty.
  const std::size_t from = Utf8Offset(text, 5);
  const std::size_t to = Utf8LastOffset(text);
  if (from < to) s.formula.assign(text.substr(from, to - from));
  return s;
}

void SmoothRow(std::span<double> row, int mode) {
  if (row.empty()) return;
  const std::ptrdiff_t nseg = static_cast<std::ptrdiff_t>(row.size()) - 1;
  // L is the last index smoothed; sample nseg is never written.
  const std::ptrdiff_t L = nseg - 1;
  double *y = row.data();
  switch (mode) {
    case kSmooth3:
      // nseg >= 3 makes L >= 2, so y[L - 2] exists. With 4 samples, L = 2 and only i = 1 takes the
      // interior formula.
      if (nseg < 3) return;
      for (std::ptrdiff_t i = 0; i <= L; ++i) {
        if (i == 0) {
          y[0] = (5 * y[0] + 2 * y[1] - y[2]) / 6;
        } else if (i == L) {
          y[L] = (5 * y[L] + 2 * y[L - 1] - y[L - 2]) / 6;
        } else {
          y[i] = (y[i - 1] + y[i] + y[i + 1]) / 3;
        }
      }
      break;
    case kSmooth5:
      // nseg >= 5 makes L >= 4, so y[L - 4] is at least index 0.
      if (nseg < 5) return;
      for (std::ptrdiff_t i = 0; i <= L; ++i) {
        if (i == 0) {
          y[0] = (3 * y[0] + 2 * y[1] + y[2] - y[4]) / 5;
        } else if (i == 1) {
          y[1] = (4 * y[0] + 3 * y[1] + 2 * y[2] + y[3]) / 10;
        } else if (i == L - 1) {
          y[i] = (4 * y[L] + 3 * y[L - 1] + 2 * y[L - 2] + y[L - 3]) / 10;
        } else if (i == L) {
          y[i] = (3 * y[L] + 2 * y[L - 1] + y[L - 2] - y[L - 4]) / 5;
        } else {
          y[i] = (y[i - 2] + y[i - 1] + y[i] + y[i + 1] + y[i + 2]) / 5;
        }
      }
      break;
    case kSmooth7:
      // nseg >= 7 makes L >= 6, so the edge windows y[0..6] and y[L-6..L] stay inside the row.
      // With 8 samples, i 0..2 use the edge rows, i = 3 uses the interior window y[0..6], and i
      // 4..6 use the mirrored rows.
      if (nseg < 7) return;
      for (std::ptrdiff_t i = 0; i <= L; ++i) {
        double s = 0;
        if (i <= 2) {
          for (int k = 0; k < 7; ++k) s += kW7Edge[i][k] * y[k];
          y[i] = s / 42;
        } else if (i >= L - 2) {
          const std::ptrdiff_t e = L - i;  // 2, 1, 0 for L-2, L-1, L
          // The mirrored edge reads the row backwards from L, so weight k falls on y[L - k].
          for (int k = 0; k < 7; ++k) s += kW7Edge[e][k] * y[L - k];
          y[i] = s / 42;
        } else {
          for (int k = 0; k < 7; ++k) s += kW7Mid[k] * y[i - 3 + k];
          y[i] = s / 21;
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace wavsmith
