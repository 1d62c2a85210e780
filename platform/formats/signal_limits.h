// Size limit of a signal, shared by the signal-file layouts and the editor's sample rows.
#pragma once

#include <cstdint>

namespace formats {

// Capacity of the signal, its window copy and each component row, in samples.
inline constexpr int32_t MAX_POINTS = 5000009;

}  // namespace formats
