#define VEXNOR_MATH_BUILD 1
#include "vexnor_math.h"

#include <cmath>

#include "sys/fileinfo.h"

namespace {

// Identification carried in the file's data; the library never reads it.
//
// The CRC-32 marker: "ВстроенныйCRC32=" in Windows-1251, eight upper-case
// hexadecimal digits and the zero byte that ends the literal. The build stamps
// the digits after linking with the CRC-32 of the whole file (taken with the
// digits read as "00000000"). This text must stand only once in the file:
// the arrays are not const, so debug information never repeats their bytes
// as constant values.
__attribute__((used)) char kEmbeddedCrc[] =
    "\xC2\xF1\xF2\xF0\xEE\xE5\xED\xED\xFB\xE9" "CRC32=" "00000000";
static_assert(sizeof(kEmbeddedCrc) == 16 + 8 + 1);

// Version texts, read from the file by the front panel (format in sys/fileinfo.h).
__attribute__((used)) char kVersionInfo[] =
    SYS_VERSION_SIGNATURE
    "FileVersion\0" "1.0\0"
    "ProductVersion\0" "1.0\0"
    "OriginalFilename\0" "vexnor_math.dll\0"
    "InternalName\0" "vexnor_math\0"
    "FileDescription\0" "vexnor_math\0";

// Rounds to the nearest integer (halves away from zero) and reduces the result
// modulo 2^32 into a signed 32-bit value. fmod is exact, so this is defined
// for every finite double; NaN and infinities give 0.
int32_t RoundToCode(double v) {
  if (!std::isfinite(v)) return 0;
  const double two32 = 4294967296.0;
  double r = std::fmod(std::round(v), two32);  // (-2^32, 2^32), an integer
  if (r < 0) r += two32;                        // [0, 2^32]
  if (r >= two32) r -= two32;
  return static_cast<int32_t>(static_cast<uint32_t>(r));
}

}  // namespace

extern "C" {

int32_t vexnorMath_measCodeFreq(double frequency) {
  return RoundToCode(std::pow(2.0, 32.0) * (frequency / 1e9));
}

int32_t vexnorMath_measCodePhase(double phase) {
  const uint32_t c = static_cast<uint32_t>(RoundToCode(std::pow(2.0, 16.0) * (phase + 180.0) / 360.0));
  return static_cast<int32_t>(c & 0xFFFFu);
}

int32_t vexnorMath_measCodeU(double u) {
  const uint32_t c = static_cast<uint32_t>(RoundToCode(std::pow(2.0, 14.0) * u));
  const int16_t low = static_cast<int16_t>(static_cast<uint16_t>(c & 0xFFFFu));
  return (low < 0 || low > 16383) ? 16383 : low;
}

int32_t vexnorMath_calculDataAWG(double x) { return RoundToCode((x + 0.5) * 16383.0); }

}
