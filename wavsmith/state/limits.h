// Size limits of the editor's sample rows and of the segment composer.
#pragma once

#include <cstdint>

#include "formats/signal_limits.h"

namespace wavsmith {

// The capacity of the signal, its window copy and each component row.
using formats::MAX_POINTS;

// Components kept at one time by the segment composer (slots 0 .. 14).
inline constexpr int32_t MAX_KOMPON = 15;

// Component numbers K1 .. K31 that can be handed out (size of the colour table
// and of the number-to-slot map).
inline constexpr int32_t MAX_KOMPON_NUMBERS = 31;

// Undo copies of the segment state kept after the current one.
inline constexpr int32_t MAX_HISTORY = 5;

}  // namespace wavsmith
