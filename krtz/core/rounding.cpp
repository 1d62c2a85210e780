#include "rounding.h"

#include <charconv>
#include <cmath>

namespace krtz {

double RoundToDecimals(double x, int n) {
  if (!std::isfinite(x)) return x;
  if (n < 0) n = 0;
  if (n > 12) n = 12;
  double integral = 0.0;
  const double fraction = std::modf(x, &integral);  // both carry the sign of x
  // Fixed-point text of the fraction, independent of the user's locale.
  char text[64];
  // A fraction exactly halfway between two n-decimal values rounds away from zero, as a sum
  // of money or a voltage is rounded on paper; it is nudged by one unit in the last place,
  // which moves it off the tie and past no other rounding boundary.
  double shown = fraction;
  const auto longer = std::to_chars(text, text + sizeof text, fraction, std::chars_format::fixed, n + 1);
  if (longer.ec == std::errc() && longer.ptr[-1] == '5') {
    double exact = 0.0;
    if (std::from_chars(text, longer.ptr, exact).ec == std::errc() && exact == fraction)
      shown = std::nextafter(fraction, fraction < 0 ? -1.0 : 1.0);
  }
  const auto printed = std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, n);
  if (printed.ec != std::errc()) return x;
  double rounded = 0.0;
  const auto parsed = std::from_chars(text, printed.ptr, rounded);
  if (parsed.ec != std::errc()) return x;
  return integral + rounded;
}

}  // namespace krtz
