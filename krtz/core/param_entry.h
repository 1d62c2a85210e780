// Plain arithmetic of the parameter entry on the type and channel panels: unit conversions with
// their rounding, the amplitude-keying times and texts, the pulse text, the amplitude/rms/power
// triple of the modulation kinds, the deviation limit of the linear FM, the snapping of delays
// and marker offsets, the marker lengths of a sampling period and the alignment of the two
// channel panels.
#pragma once

#include <string>
#include <vector>

namespace krtz {

// Conversions of the parameter callbacks (panel unit in, record unit out).
double FrequencyFromMHz(double mhz);         // carrier of the AFG kinds: 0.1 Hz steps
double WholeHertzFromMHz(double mhz);        // end frequency, deviation, AWG kinds
double AmplitudeFromMillivolts(double mv);   // 1 mV steps
double KeyingHertzFromKHz(double khz);       // keying frequency: whole hertz of 0.1 kHz steps
double ModulatingHertzFromKHz(double khz);   // modulating frequency: whole hertz

// Working values of the amplitude keying: period T and pulse t in seconds, keying frequency f
// in kHz, duty in percent.
struct Keying {
  double T = 0, t = 0, fKHz = 0, duty = 0;
};
// From a keying frequency (Hz, already rounded) and a duty; false when either is not above 0
// (a period of 1/0 would go into the record).
bool KeyingFromHertz(double hertz, double duty, Keying *out);
// From a stored period and duty; false when the period is not above 0.
bool KeyingFromPeriod(double T, double duty, Keying *out);

// Texts of the keying panel: the period and pulse times, and the ratio T / t.
std::string KeyingTimesText(double T, double t, const char *periodWord, const char *pulseWord);
std::string KeyingRatioText(double T, double t, const char *ratioWord);

// Text of the square and trapezoid kinds: period, pulse and ratio of a frequency and duty; empty
// when either is not above 0.
std::string PulseText(double frequency, double duty, const char *pulseWord, const char *ratioWord);

// Amplitude (V), its rms value and its power into 50 ohms (dBm) of the modulation kinds.
struct ModAmplitude {
  double amplitude = 0, rms = 0, dbm = 0;
};
ModAmplitude FromAmplitude(double volts);
double AmplitudeFromRms(double rms);
double AmplitudeFromDbm(double dbm);

// Deviation limit of the linear FM for a carrier f (Hz) and a stored deviation (Hz).
struct DeviationLimit {
  double maximumMHz = 0;   // the deviation control's new maximum (0: leave it unless below 2)
  bool raiseTo2 = false;   // carrier above 2 MHz: the maximum goes up to 2 MHz when lower
  bool clamp = false;      // the deviation is not below the limit and becomes it
  double deviationHz = 0;  // the clamped deviation (whole hertz)
};
DeviationLimit LimitDeviation(double carrierHz, double deviationHz);

// A non-zero delay rounded to the nearest multiple of the increment; a remainder of exactly half
// an increment rounds down.
double SnapToIncrement(double value, double increment);
// A marker offset as a whole number of steps: truncated, plus one when the remainder exceeds
// half a step.
double SnapMarkerOffset(double value, double step);

// The three marker lengths of a sampling period: 16, 160 and 800 samples, labelled in ns.
struct MarkerLength {
  std::string label;
  double seconds;
};
std::vector<MarkerLength> MarkerLengths(double period);

// Lefts of two panels after aligning them side by side (the one further left, B on a tie, is
// moved to touch the other; both move right when that goes below 0). False when they are more
// than 499 pixels apart and stay where they are.
bool AlignSideBySide(int leftA, int widthA, int leftB, int widthB, int *newLeftA, int *newLeftB);

}  // namespace krtz
