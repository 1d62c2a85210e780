// Record length and sample synthesis of the AWG channel's computed signals, and the FM sine
// generator. Samples are normalised to plus or minus 0.5 around zero: the output offset is not in
// them (the module adds it), only in the plot.
#pragma once

#include <cstdint>
#include <vector>

namespace krtz {

// Samples the module holds per record, and the longest FM sine record.
inline constexpr uint64_t kAwgMemorySamples = 0x20000000;
inline constexpr uint64_t kFmSineMaxSamples = 0x4000000;
// Spare zeroed samples after the record in the sample buffer.
inline constexpr uint64_t kAwgSpareSamples = 100;

// Computed kinds of the AWG channel by type code.
enum AwgKind {
  kAwgSine = 0,
  kAwgLevel = 15,
  kAwgSaw = 16,
  kAwgSquare = 17,
  kAwgTriangle = 18,
  kAwgTrapezoid = 19,
  kAwgPulse = 20,
  kAwgNoise = 21,
  kAwgFmSine = 22,
};

// The values of an AWG record the synthesis reads (volts, hertz, seconds, degrees, percent).
struct AwgSignal {
  int type = kAwgSine;
  double amplitude = 0;  // peak to peak (the level kind: the level itself)
  double frequency = 0;  // FM sine: the carrier
  double phase = 0;      // degrees; pulse: duration (s); FM sine: modulating frequency (Hz)
  double deviation = 0;  // Gaussian noise: standard deviation
  double direction = 0;  // saw: 0 slow rise and fast fall, otherwise the mirror; pulse: delay (s);
                         // FM sine: frequency deviation (Hz)
  double blocks = 0;     // record length in blocks of 1024 samples
  double edgeSpeed = 0;  // saw and square edges, volts per nanosecond
  double duty = 0;       // percent
  int noiseKind = 0;     // 0 uniform 0..1, 1 white +-half amplitude, 2 Gaussian clipped to +-0.5
  int noiseSeed = -1;    // -1 new noise at every synthesis; >= 0 the same noise every time
  bool fractionalPeriod = false;  // periods of 3 decimals instead of whole samples
};

// Why a record cannot be built (none = it can).
enum class AwgRefusal {
  kNone,
  kTooLong,            // beyond the module memory
  kZeroLength,         // no samples at all
  kNoFrequency,        // a periodic kind whose frequency gives no whole sample per period
  kBadDuty,            // duty outside 0 .. 100 %
  kBadEdge,            // edge speed 0, or an edge as long as the period
  kNegativeTime,       // pulse delay or duration below 0
  kFmOutOfRange,       // FM sine parameters outside their ranges
  kFmTooLong,          // FM sine record beyond its limit
};

// The operator's text of a refusal (0 Russian, 1 English); "" for none.
const char *AwgRefusalText(AwgRefusal refusal, int language);

// Record length of a signal at a sampling rate; the one rule both the marker limits and the
// synthesis use.
struct AwgLength {
  AwgRefusal refusal = AwgRefusal::kNone;
  uint64_t n = 0;
  double period = 0;        // periodic kinds: samples per period
  double shownBlocks = 0;   // the length in blocks of 1024 as the channel panel shows it
};
AwgLength AwgRecordLength(const AwgSignal &signal, double rate);

// The smallest p = k + 16 j (j >= 0), k = trunc(1024 x blocks), not above the module memory, for
// which p periods of the frequency's whole kilohertz fit whole samples at the rate; the first such
// p beyond the memory when none fits.
uint64_t PeriodicRecordLength(double frequency, double blocks, double rate);

// Result of a synthesis. The samples buffer holds n + kAwgSpareSamples zeroed-then-written
// samples; nothing is written past n.
struct AwgSynthesis {
  AwgRefusal refusal = AwgRefusal::kNone;
  uint64_t n = 0;
  uint64_t plotCount = 0;         // samples the graph shows (never more than n)
  double plotMin = 0, plotMax = 0;  // graph range without the offset
  double fmCarrier = 0, fmDeviation = 0, fmModulation = 0;  // FM sine: the quantised values
};
// Builds the record of a computed kind. A refusal leaves the samples untouched.
AwgSynthesis SynthesizeAwg(const AwgSignal &signal, double rate, std::vector<double> &samples);

// Rounds x in place to a multiple of step (halfway rounds down).
void RoundToStep(double &x, double step);

// FM sine of amplitude a: quantises the carrier (1 MHz), deviation (100 Hz) and modulating
// frequency (50 Hz) in place, sets n to the first whole number of modulation periods that is a
// multiple of 16 samples and nPeriod to the samples of one period, and fills samples[0 .. n-1]
// (resized to n + kAwgSpareSamples). 0 done, 1 a parameter out of range, 2 record too long; on
// 1 or 2 the samples are untouched.
int genFM_Sine(double a, double &carrier, double &deviation, double &modulation, double rate, uint64_t &n,
               uint64_t &nPeriod, std::vector<double> &samples);

}  // namespace krtz
