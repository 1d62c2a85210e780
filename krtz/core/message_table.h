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

// Slots the generation sequences of both channels show: read-back mismatches and the state label.
enum : int {
  kSlotRefSource = 8,
  kSlotDelay = 10,
  kSlotInputMode = 11,
  kSlotInputLevel = 12,
  kSlotChannel = 13,
  kSlotOffset = 14,
  kSlotEvents = 15,
  kSlotRate = 16,
  kSlotWaiting = 17,
  kSlotRunning = 18,
  kSlotNoInterrupt = 20,
};

}  // namespace krtz
