// Synthesis of the standard component types 1..20: from the values of the
// parameter rows to the filled component record, its sample row and its
// summary text; plus the frequency / period / cycles conversions of the rows.
//
// Plain functions: the panel reads its controls into ParamRows, calls these,
// writes back the snapped row values and shows the texts and messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "state/segment_state.h"
#include "state/user_message.h"

namespace analysis {
class RandomSource;
}

namespace wavsmith {

// Values of the parameter rows, named by control and row: t5rN is row N of
// the upper stack (frequency, period, cycles), t6rN row N of the lower stack.
// The synthesis writes snapped values back into the fields it snaps, so the
// panel can show what was used.
struct ParamRows {
  // Upper stack.
  double FREGUENC_t5r0 = 0;       // frequency, Hz
  double PERIOD_KOMP_t5r1 = 0;    // period, s
  double KOL_CIKL_t5r2 = 0;       // cycles
  double OFFS_t5r0 = 0;           // shift voltage of type 10, V
  double OFFS_t5r3 = 0;           // shift voltage of type 14, V
  double FREGUENC_0_t5r0 = 0;     // carrier frequency (type 19), Hz
  double PERIOD_KOMP_0_t5r1 = 0;  // carrier period (type 19), s
  double FREGUENC_t5r2 = 0;       // effective frequency (type 19), Hz
  double PERIOD_KOMP_t5r3 = 0;    // effective period (type 19), s
  double KOL_CIKL_t5r4 = 0;       // cycles (type 19)
  // Lower stack.
  double AMPLITUDA2_t6r0 = 0;     // peak-to-peak voltage, V
  double UROVENI_t6r0 = 0;        // level / impulse amplitude, V
  double Urov1_t6r0 = 0;          // initial amplitude (type 17), V
  double DELAY_t6r1 = 0;          // sinc shift, s
  double Urov2_t6r1 = 0;          // final amplitude (type 17), V
  double BEGIN_FREG_t6r1 = 0;     // initial frequency (type 18), Hz
  double DO_IMP_t6r1 = 0;         // delay of a single impulse, s
  double FASA_t6r1 = 0;           // initial phase, unit of ring 1
  double DLINA_IMPULS_t6r1 = 0;   // pulse duration (type 14), s
  double Dt_t6r2 = 0;             // sinc interval, s
  double FASA2_t6r2 = 0;          // final phase (type 19), unit of ring 2
  double END_FREG_t6r2 = 0;       // final frequency (type 18), Hz
  double DLINA_IMP_t6r2 = 0;      // pulse duration / time constant, s
  double OFFS_t6r2 = 0;           // shift voltage, V
  double DLINA_FRONTA_t6r2 = 0;   // rise duration (type 14), s
  double DLINA_SREZA_t6r3 = 0;    // rise (type 10) / fall (type 14) duration, s
  double OFFS_t6r3 = 0;           // shift voltage, V
  double SKVAJN_t6r3 = 0;         // duty ratio (type 13), %
  double DLINA_IMP_t6r3 = 0;      // sawtooth pulse duration (type 15), s
  // Phase-unit rings: 1 radians, 2 degrees.
  int32_t ring1 = 1;              // initial phase
  int32_t ring2 = 1;              // final phase
  // First state s of each toggle pair (PolarState[t][0]), toggles 1..4.
  int32_t polar[4] = {1, 1, 1, 1};
};

// Segment settings the synthesis works with.
struct SegmentParams {
  double dt = 0;               // sampling period, s
  int32_t Nseg = 0;            // points per segment; the row holds Nseg + 1
  double segmentDuration = 0;  // s
};

struct SynthResult {
  bool ok = true;          // false: nothing was changed; show `error`
  UserMessage error;
  bool warned = false;     // true: computed as asked; show `warning`
  UserMessage warning;
};

// Computes a component of a standard type (1..20) into `rec` and `row`.
// `row` must hold at least Nseg + 1 doubles (rowSize). Sets the common fields
// (frequency, period, cycles, amplitude = peak-to-peak / 2), the type's own
// fields (snapped where the type snaps them, and written back into `rows`),
// the toggle state of types 7, 8, 10, 11, 15, all samples 0 .. Nseg, and the
// summary text in the language `langFlag` selects (English when non-zero).
// On a refused parameter set nothing is changed (record, row, rows).
// `noise` is the random source of type 20; nullptr gives new noise each call.
SynthResult SynthesizeKomponent(int type, ParamRows &rows, const SegmentParams &seg, int langFlag,
                                KomponentRec &rec, double *row, std::size_t rowSize,
                                analysis::RandomSource *noise = nullptr);

// Name of a type as the component tree shows it ("" outside 1..20).
const char *KomponentTypeName(int type, int langFlag);

// The one-line parameter summary of a standard record. `ring1`, `ring2` give
// the unit words of the phases; `toggle2` is the state the sawtooth toggle
// shows, whose glyph ends the trapeze summary.
std::string FormatKomponentSummary(const KomponentRec &rec, int32_t ring1, int32_t ring2,
                                   int32_t toggle2, int langFlag);

// A duration on the sampling grid: dt * k with k = v / dt truncated toward
// zero. A quotient that lies within rounding noise of a whole number counts as
// that number, so an entry already on the grid stays where it is. No integer
// conversion takes place, so no value overflows or wraps.
double SnapToSampling(double v, double dt);

// The sinc rule: values of at least 1e-4 are kept as entered, smaller ones
// (negative ones included) are snapped as above.
double SnapSinc(double v, double dt);

// The platform's rounding to the nearest integer (halves away from zero),
// saturated to +-2^53 so a huge quotient converts safely.
int64_t RoundRealToNearestInteger(double x);

// Longest prefix of a UTF-8 `text` that fits `limit` bytes without cutting a
// character, and holds at most `chars` characters.
std::size_t FitUtf8(const std::string &text, std::size_t limit, std::size_t chars = SIZE_MAX);

// Copies a UTF-8 text into a fixed record field, cut at a character boundary
// so the field always ends in a terminator; the rest of the field is zeroed.
// A record's text and type name keep the characters the file's fields hold.
template <std::size_t N>
void CopyUtf8Field(char (&field)[N], const std::string &text) {
  const std::size_t len = FitUtf8(text, N - 1, FieldChars<N>());
  std::memcpy(field, text.data(), len);
  std::memset(field + len, 0, N - len);
}

// --- Frequency / period / cycles rows -------------------------------------

enum class UpperRow { Frequency = 0, Period = 1, Cycles = 2 };

struct PeriodRowsResult {
  bool ok = true;          // false: rows unchanged; show `error`
  UserMessage error;
  double frequency = 0;    // 1 / period, Hz
  double period = 0;       // whole sampling periods, s
  double cycles = 0;       // segment duration / period
  int periodPrecision = 0; // digits after the point for the period field
};

// A commit on upper row 0, 1 or 2: `value` is the frequency, the period or the
// cycles typed; `previousPeriod` the period the row showed before. The new
// period goes onto the sampling grid; a change smaller than one sampling
// period moves it by exactly one in its direction; an unchanged value (within
// rounding noise) keeps it. The period is never below one sampling period.
PeriodRowsResult CommitPeriodRows(UpperRow which, double value, double previousPeriod,
                                  double segmentDuration, double dt);

struct CarrierRowsResult {
  bool ok = true;
  UserMessage error;
  double carrierFrequency = 0;  // Hz
  double carrierPeriod = 0;     // s
  double frequency = 0;         // effective frequency, Hz
  double period = 0;            // 1 / frequency, s
  double cycles = 0;            // segment duration * frequency
};

// A commit on the carrier rows of type 19 (row 0 frequency, row 1 period) or
// on one of the phases: the effective frequency of a carrier whose phase runs
// linearly from phase1 to phase2 over the segment.
CarrierRowsResult CommitCarrierRows(UpperRow which, double value, double phase1, int32_t ring1,
                                    double phase2, int32_t ring2, double segmentDuration);

}  // namespace wavsmith
