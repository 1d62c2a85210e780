/*
 * Converts the values the operator enters into the units the tables use and back into display
 * text: MHz and kHz entries become rounded Hz, millivolts become volts, keying rates become
 * period, pulse width and ratio, and amplitudes are related to rms and dBm into 50 ohms. It also
 * snaps entries to step sizes, lists marker lengths and places two panels side by side. The
 * functions keep no state.
 */
#include "param_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "rounding.h"

namespace krtz {

namespace {

constexpr double kRms1mW = 0.2236;  // rms voltage of 1 mW into 50 ohms

std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Texts longer than 255 bytes are cut by vsnprintf.
std::string Format(const char *format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

// RoundToDecimals is applied to the MHz entry at 7 decimals before scaling, then to the Hz result
// at 1 decimal; 1.5 MHz gives 1500000 Hz.
double FrequencyFromMHz(double mhz) { return RoundToDecimals(RoundToDecimals(mhz, 7) * 1e6, 1); }
double WholeHertzFromMHz(double mhz) { return RoundToDecimals(RoundToDecimals(mhz, 6) * 1e6, 0); }
double AmplitudeFromMillivolts(double mv) { return RoundToDecimals(mv * 0.001, 3); }
double KeyingHertzFromKHz(double khz) { return RoundToDecimals(RoundToDecimals(khz, 1) * 1000, 0); }
double ModulatingHertzFromKHz(double khz) { return RoundToDecimals(RoundToDecimals(khz, 3) * 1000, 0); }

bool KeyingFromHertz(double hertz, double duty, Keying *out) {
  // !(x > 0) also rejects NaN, leaving *out untouched. Example: 1000 Hz at duty 25 gives T 0.001
  // s, t 0.00025 s and 1 kHz.
  if (!(hertz > 0) || !(duty > 0)) return false;
  out->T = 1.0 / hertz;
  out->duty = duty;
  out->t = out->T * duty / 100;
  out->fKHz = hertz / 1000;
  return true;
}

bool KeyingFromPeriod(double T, double duty, Keying *out) {
  if (!(T > 0) || !(duty > 0)) return false;
  out->T = T;
  out->duty = duty;
  out->t = T * duty / 100;
  // With T in seconds, 0.001 / T is the rate in kHz.
  out->fKHz = RoundToDecimals(0.001 / T, 3);
  return true;
}

std::string KeyingTimesText(double T, double t, const char *periodWord, const char *pulseWord) {
  // The threshold just below 1e-3 lets a period computed a hair under 1 ms still show as 1.0E-3.
  std::string text = T >= 0.0009999999 ? Format("%s-%0.1fE-3, ", periodWord, T * 1000)
                                       : Format("%s-%0.1fE-6, ", periodWord, T * 1e6);
  text += t >= 0.001 ? Format("%s-%0.1fE-3.", pulseWord, t * 1000) : Format("%s-%0.1fE-6.", pulseWord, t * 1e6);
  return text;
}

std::string KeyingRatioText(double T, double t, const char *ratioWord) {
  // A non-positive pulse width shows ratio 0.0 instead of dividing by it.
  return Format("%s-%0.1f.", ratioWord, t > 0 ? T / t : 0.0);
}

std::string PulseText(double frequency, double duty, const char *pulseWord, const char *ratioWord) {
  if (!(frequency > 0) || !(duty > 0)) return "";
  const double T = 1.0 / frequency;
  const double t = T * duty / 100;
  std::string text = T < 0.0009999999 ? Format("T=%0.3fE-6  ", T * 1e6) : Format("T=%0.3fE-3  ", T * 1000);
  text += t < 0.0009999999 ? Format("%s=%0.3fE-6", pulseWord, t * 1e6) : Format("%s=%0.3fE-3", pulseWord, t * 1000);
  // T / t equals 100 / duty: 1000 Hz at duty 25 reads "T=1.000E-3  <pulse>=250.000E-6
  // <ratio>=4.0".
  text += Format("  %s=%0.1f", ratioWord, T / t);
  return text;
}

ModAmplitude FromAmplitude(double volts) {
  ModAmplitude m;
  m.amplitude = volts;
  // Example: 1 V gives rms 0.3536 and 20 log10(0.3536 / 0.2236) = 3.98 dBm; AmplitudeFromRms
  // multiplies back by 2 sqrt(2).
  m.rms = std::sqrt(2.0) * volts / 4;
  m.dbm = 20 * std::log10(m.rms / kRms1mW);
  return m;
}

double AmplitudeFromRms(double rms) { return std::sqrt(2.0) * rms * 2; }
double AmplitudeFromDbm(double dbm) { return AmplitudeFromRms(std::pow(10.0, dbm / 20) * kRms1mW); }

DeviationLimit LimitDeviation(double carrierHz, double deviationHz) {
  DeviationLimit d;
  // Above 2 MHz only raiseTo2 is set; the other fields keep their defaults.
  if (carrierHz > 2000000) {
    d.raiseTo2 = true;
    return d;
  }
  d.maximumMHz = RoundToDecimals(0.99 * carrierHz / 1e6, 3);
  // The negated test also clamps a NaN deviation. Example: carrier 1 MHz, deviation 1 MHz: maximum
  // 0.99 MHz, clamped to 990000 Hz.
  if (!(deviationHz / 1e6 < d.maximumMHz)) {
    d.clamp = true;
    d.deviationHz = RoundToDecimals(d.maximumMHz * 1e6, 0);
  }
  return d;
}

double SnapToIncrement(double value, double increment) {
  if (value == 0 || !(increment > 0)) return value;
  const double steps = value / increment;
  double whole = std::floor(steps);
  // Compare the remainder in steps with a tolerance of the binary representation, so that
  // 1.25 / 0.1 counts as a tie and 1.26 / 0.1 as above it.
  const double rest = steps - whole;
  // A half step stays down: 1.25 with step 0.1 gives 1.2, 1.26 gives 1.3.
  if (rest > 0.5 + 1e-9) whole += 1;
  return RoundToDecimals(whole * increment, 12);
}

double SnapMarkerOffset(double value, double step) {
  if (!(step > 0)) return value;
  // trunc goes toward zero, and only a remainder above half a step rounds up: 0.8 with step 0.5
  // gives 1.0, 0.75 gives 0.5.
  const double n = std::trunc(value / step);
  const double rest = value - n * step;
  return RoundToDecimals((rest > step / 2 ? n + 1 : n) * step, 12);
}

std::vector<MarkerLength> MarkerLengths(double period) {
  std::vector<MarkerLength> out;
  // The label is the length scaled by 1e9: period 1e-9 gives labels 16.0, 160.0 and 800.0.
  for (int m : {1, 10, 50}) out.push_back({Format("%0.1f", 16e9 * m * period), 16 * m * period});
  return out;
}

bool AlignSideBySide(int leftA, int widthA, int leftB, int widthB, int *newLeftA, int *newLeftB) {
  *newLeftA = leftA;
  *newLeftB = leftB;
  // Left edges more than 499 apart stay as they are and false is returned.
  if (std::abs(leftA - leftB) > 499) return false;
  // The panel further left moves so its right edge meets the other's left edge; with equal lefts B
  // moves. Example: A at 100 with width 300 and B at 200: A goes to -100, then both shift right by
  // 100, to 0 and 300.
  if (leftA < leftB) {
    *newLeftA = leftB - widthA;
  } else {
    *newLeftB = leftA - widthB;
  }
  const int lowest = std::min(*newLeftA, *newLeftB);
  if (lowest < 0) {
    *newLeftA -= lowest;
    *newLeftB -= lowest;
  }
  return true;
}

}  // namespace krtz
