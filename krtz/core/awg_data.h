// The AWG channel's data path, free of the panels: the header of a waveform file chosen for an
// AWG record, the marker bits coded into computed samples, and the transfers into the module
// (a computed record in one block, a waveform file streamed block by block from the disk).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panel_texts.h"
#include "formats/byte_io.h"

namespace krtz {

// The largest block of one transfer call when a file is streamed (32 MiB of doubles).
inline constexpr uint32_t kAwgBlockSamples = 0x400000;

// Marker bits carried in the integer part of a sample's magnitude.
inline constexpr double kAwgMarker1Bit = 16384.0;
inline constexpr double kAwgMarker2Bit = 32768.0;

// An operator text in both languages (empty = nothing to say).
using AwgDataMessage = PanelText;

// What the header of a waveform file says, and where its samples start.
struct AwgFileHeader {
  bool wfe = true;           // ".wfe" layout (else ".wfm")
  int32_t markersFlag = 0;   // ".wfe": the samples carry marker bits
  double period = 0;         // sampling period, s
  uint64_t sampleCount = 0;
  int32_t bytesPerSample = 8;  // 8 (f64) or 4 (f32, ".wfm" only)
  double offset = 0;         // ".wfm": the output offset the file asks for; ".wfe": 0
  uint64_t dataStart = 0;    // byte position of the first sample
};
// Whether two readings of a header agree (doubles compared bit for bit, so a damaged period that
// is not a number still agrees with itself).
bool SameHeader(const AwgFileHeader &a, const AwgFileHeader &b);

// A path whose last four characters are ".wfe" in any case names a ".wfe" file; any other path
// a ".wfm" file.
bool IsWfePath(std::string_view path);

// Reads the header of the file at path and closes the file again. Refused, with the reason in
// `why`: no path, a file that cannot be opened or is not a regular file, one that ends inside its
// header, holds no sample, holds more samples than the module's memory, has a sample width other
// than 4 or 8 bytes, or is shorter than its header says.
bool ReadAwgFileHeader(const std::string &path, AwgFileHeader &header, AwgDataMessage &why);

// The sample-rate index (1 or 2, as the FreqSample ring holds it) of a file's period: 8e-10 s
// is 1.25 GS/s, 4e-10 s and 2e-10 s play at 2.5 GS/s, anything else at 1.25 GS/s.
int AwgRateIndexOfPeriod(double period);

// One marker output as the channel panel sets it.
struct AwgMarker {
  bool on = false;
  double duration = 0;   // s
  double offset = 0;     // s: the start (single) or the spacing of the pulses (periodic)
  bool periodic = false;
};

// Removes the integer part of every sample's magnitude (the marker bits), keeping the sign.
void ClearMarkersAWG(double *samples, uint64_t n);
// Clears, then codes each enabled marker: every sample under one of its pulses gets the marker's
// bit added to its magnitude, once, whatever pulses overlap. A periodic marker whose spacing is
// under one sample makes one pulse at the start.
void SetMarkersAWG(double *samples, uint64_t n, const AwgMarker &marker1, const AwgMarker &marker2, double dt);
// Both run in AVX2 code where the processor has it (true then), else in the baseline code, which
// gives the same samples bit for bit; tests and benchmarks call the baseline directly.
bool MarkerCodingUsesAvx2();
void ClearMarkersAWGBaseline(double *samples, uint64_t n);
void SetMarkersAWGBaseline(double *samples, uint64_t n, const AwgMarker &marker1, const AwgMarker &marker2,
                           double dt);

enum class AwgTransferOutcome {
  Sent,         // the module got every sample that was announced
  DriverError,  // a driver call failed: `status`
  FileError,    // the file could not be read to its end: `message`
};
struct AwgTransferResult {
  AwgTransferOutcome outcome = AwgTransferOutcome::Sent;
  int status = 0;
  AwgDataMessage message;
  uint64_t sent = 0;  // samples handed to the module
};

// Announces n samples and sends them in one block. A demo session (no module) sends nothing
// and succeeds.
AwgTransferResult SendAwgRecord(uint32_t session, const double *samples, uint64_t n);

// Streams the samples of a waveform file, whose header was read before as `expected`: opens the
// file again, checks that its header still says the same, announces the sample count and sends
// blocks of at most kAwgBlockSamples through `block` (f32 samples are read into `floats` and
// widened). The file is closed at the end, whatever happened; a file that changed or ends early
// is refused with a message.
AwgTransferResult StreamAwgFile(uint32_t session, const std::string &path, const AwgFileHeader &expected,
                                std::vector<double> &block, std::vector<float> &floats);
// The same on an open input standing at its start (tests give scripted inputs).
AwgTransferResult StreamAwgInput(uint32_t session, formats::ByteInput &in, const std::string &name,
                                 const AwgFileHeader &expected, std::vector<double> &block,
                                 std::vector<float> &floats);

}  // namespace krtz
