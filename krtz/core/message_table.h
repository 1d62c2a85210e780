// Operator texts of the front panel: 50 slots per language, block 0 Russian, block 1 English.
// A text is taken in the language of LanguageFlag at the moment it is shown.
#pragma once

#include <cstddef>

namespace krtz {

inline constexpr int kMessageSlots = 50;
// Texts are UTF-8, where a Cyrillic letter takes two bytes: a slot holds 96 letters of either
// alphabet.
inline constexpr std::size_t kMessageTextSize = 192;

extern char MessageTable[2][kMessageSlots][kMessageTextSize];

// 0 Russian, 1 English.
extern int LanguageFlag;

// The text of a slot in the current language ("" for an unused or invalid slot).
const char *Msg(int slot);

}  // namespace krtz
