// Code conversions of the generator module: physical values to the integer
// codes its hardware takes.
//
// Every export takes one double and returns a 32-bit code. Rounding is to the
// nearest integer, halves away from zero. Results are defined for every
// argument: the rounded value is reduced modulo 2^32 and returned as a signed
// 32-bit number (so where the code does not fit 32 bits, its low 32 bits come
// back); NaN and infinities give 0.
#pragma once

#include <cstdint>

#if defined(VEXNOR_MATH_BUILD)
#define VEXNOR_MATH_API __attribute__((visibility("default")))
#else
#define VEXNOR_MATH_API
#endif

extern "C" {

// Frequency tuning word for a 1 GHz reference: round(2^32 * (f / 1e9)), f in Hz.
VEXNOR_MATH_API int32_t vexnorMath_measCodeFreq(double frequency);

// Phase word: round(2^16 * (phase + 180) / 360) reduced to its low 16 bits
// (0 .. 65535); phase in degrees, -180 gives 0.
VEXNOR_MATH_API int32_t vexnorMath_measCodePhase(double phase);

// Voltage code: c = round(2^14 * u), u a fraction of full scale; the low 16
// bits of c read as a signed 16-bit number; 16383 when that is negative or
// above 16383, else that number.
VEXNOR_MATH_API int32_t vexnorMath_measCodeU(double u);

// AWG sample code: round((x + 0.5) * 16383) for a normalised sample x
// (-0.5 .. +0.5 maps to 0 .. 16383).
VEXNOR_MATH_API int32_t vexnorMath_calculDataAWG(double x);

}
