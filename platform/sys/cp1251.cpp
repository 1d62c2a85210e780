/*
 * Converts text between Windows-1251 bytes and UTF-8. Decoding maps each byte to a code point
 * (ASCII as is, 0xC0..0xFF by offset, 0x80..0xBF through the 64-entry table) and appends it as
 * UTF-8. Encoding parses UTF-8 one sequence at a time and maps each code point back by the same
 * three rules. Anything malformed or unmappable becomes the caller's replacement byte.
 */
#include "sys/cp1251.h"

#include <array>
#include <cstdint>

namespace sys {
namespace {

// Code points of bytes 0x80 .. 0xBF; 0xC0 .. 0xFF are U+0410 .. U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t CodePoint(unsigned char b) {
  if (b < 0x80) return b;
  // Example: byte 0xC1 gives 0x0410 + 1 = U+0411.
  if (b >= 0xC0) return char32_t(0x0410 + (b - 0xC0));
  return kHigh[b - 0x80];
}

void AppendUtf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    // Three bytes at most suffice here, since every code point CodePoint yields fits in 16 bits.
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// Byte for a code point, or -1 when the code page has none.
int ByteOf(char32_t cp) {
  if (cp < 0x80) return int(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return int(0xC0 + (cp - 0x0410));
  // U+FFFD is the table's entry for the unassigned byte, so without this check a replacement
  // character in the input would encode as that byte instead of failing.
  if (cp == 0xFFFD) return -1;
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return int(0x80 + i);
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFFFFFF on a bad sequence.
char32_t NextUtf8(std::string_view s, std::size_t &i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Lead patterns 110xxxxx, 1110xxxx and 11110xxx give lengths 2, 3 and 4; a stray continuation
  // byte or 0xF8 and above gives 0.
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Stops before the bad byte so it is read again as a lead.
      i += k;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past U+10FFFF;
  // ByteOf maps the error value to -1.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFFFFFF;
  return cp;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement, bool *lossless) {
  std::string out;
  out.reserve(utf8.size());
  bool all = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = ByteOf(NextUtf8(utf8, i));
    if (b < 0) {
      all = false;
      out.push_back(replacement);
    } else {
      out.push_back(char(b));
    }
  }
  if (lossless) *lossless = all;
  return out;
}

}  // namespace sys
