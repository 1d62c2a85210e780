// Rounding of entered values to a number of decimals.
#pragma once

namespace krtz {

// x rounded to n decimals (n is clamped to 0 .. 12): the fractional part is rounded as the
// fixed-point text of n decimals shows it and added back to the integer part, so the result is
// the value the operator sees. A fraction exactly halfway rounds away from zero (2.5 -> 3,
// 0.125 to 2 decimals -> 0.13). Not-a-number and infinities come back unchanged.
double RoundToDecimals(double x, int n);

}  // namespace krtz
