// Plain parts of the service functions: the words of a DDS register from the bytes of its
// table row and back, and the texts of the output checks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace krtz {

// The eight bytes of a register, most significant first (the table's columns 2 .. 9), as the
// four words the driver takes: word k = byte[7 - 2k] + 256 x byte[6 - 2k].
std::array<uint16_t, 4> DdsWordsFromBytes(const std::array<uint8_t, 8> &bytes);
std::array<uint8_t, 8> DdsBytesFromWords(const std::array<uint16_t, 4> &words);

// Output check k (1 .. 5): its popup title and the cable prompt shown before it.
std::string OutputCheckTitle(int k);
const char *OutputCheckPrompt(int k);

// The front panel's own version text.
inline constexpr const char *kPanelVersion = "1.13";

}  // namespace krtz
