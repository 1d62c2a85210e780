// Character counting in UTF-8 texts: formulas, their smoothing prefixes and the keypad's
// insertion point count characters (code points), as the text box shows them, not bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace wavsmith {

inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters of a UTF-8 text.
inline std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsUtf8Continuation(c)) ++n;
  return n;
}

// Byte offset of character `n` (the text's size when it has fewer characters).
inline std::size_t Utf8Offset(std::string_view text, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsUtf8Continuation(text[i])) continue;
    if (chars == n) return i;
    ++chars;
  }
  return text.size();
}

// Byte offset of the last character (0 for an empty text).
inline std::size_t Utf8LastOffset(std::string_view text) {
  std::size_t i = text.size();
  while (i > 0) {
    --i;
    if (!IsUtf8Continuation(text[i])) return i;
  }
  return 0;
}

}  // namespace wavsmith
