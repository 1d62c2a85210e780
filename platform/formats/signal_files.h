// Signal files of the editor and the front panel: the binary waveform layouts ".wfm"
// and ".wfe" and the fixed-record text layout ".csv". Writers and readers are plain functions;
// readers parse into temporaries, check sizes and ranges, and hand back a result
// only when the whole file was good, so a bad file changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_io.h"
#include "formats/signal_limits.h"
#include "sys/memory_pages.h"

namespace formats {

// Largest signal the editor holds, in samples: the capacity of its sample rows.
inline constexpr uint32_t kMaxSamples = static_cast<uint32_t>(MAX_POINTS);

// Sizes of the fixed parts of the layouts, in bytes.
inline constexpr std::size_t kWfmHeaderSize = 48;
inline constexpr std::size_t kWfeHeaderSize = 12;
inline constexpr std::size_t kCsvRecordSize = 64;
inline constexpr std::size_t kCsvHeaderRecords = 9;
// Longest text of one ".csv" record (line feed and padding not counted).
inline constexpr std::size_t kCsvMaxText = 60;

// Marker bits carried in the integer part of a ".wfe" sample's magnitude.
inline constexpr double kMarker1Bit = 16384.0;
inline constexpr double kMarker2Bit = 32768.0;

enum class Layout { None, Wfm, Wfe, Csv };

// The layout a path names: ".wfm" anywhere in the file's own name (the part after the
// last '/'), else ".wfe", else ".csv" (case-sensitive substring test, in that order);
// None otherwise. Folder names never count.
Layout LayoutOfPath(std::string_view path);

// What went wrong, for callers and tests; the texts are in FileMessage.
enum class Problem {
  None,
  NoLayout,          // the path names none of the three layouts
  OpenFailed,        // the file cannot be opened or created
  ReadFailed,        // the file layer reported an error while reading
  WriteFailed,       // a write failed or wrote fewer bytes than asked
  HeaderTruncated,   // the file ends inside its header
  TooManySamples,    // more samples than the editor holds
  SamplesTruncated,  // fewer sample bytes or records than the header or the caller asks for
  BadNumber,         // a ".csv" sample record holds no number
  BadRecord,         // a ".csv" record has no line end
  BadChannel,        // the channel asked for is not in the file
  BadArgument,       // the caller's data cannot be written (missing marker tracks, too many samples)
};

// Outcome of a file operation. On failure the message names the file and the
// problem in both languages; the title and first line are the editor's popup texts.
struct FileResult {
  Problem problem = Problem::None;
  std::string titleEn, textEn, titleRu, textRu;

  bool ok() const { return problem == Problem::None; }
  explicit operator bool() const { return ok(); }
  // The pair chosen by the editor's language flag (0 Russian, non-zero English).
  const std::string &Title(int langFlag) const { return langFlag ? titleEn : titleRu; }
  const std::string &Text(int langFlag) const { return langFlag ? textEn : textRu; }
};

// The signal as the writers see it.
struct SignalView {
  const float *samples = nullptr;  // `N` samples
  uint32_t count = 0;              // `N`
  double dt = 8e-10;               // sampling period, s
  int32_t plotColour = 0xFFFFFF;   // 0xRRGGBB
  int32_t markersPresent = 0;      // ".wfe": non-zero codes the two tracks into the samples
  const int16_t *marker1 = nullptr;  // flags of track 0 (marker 1), at least `N`
  const int16_t *marker2 = nullptr;  // flags of track 1 (marker 2), at least `N`
};

// Header fields of a ".wfm" file.
struct WfmHeader {
  int32_t channelCount = 1;
  uint32_t sampleCount = 0;
  double dt = 0.0;
  int32_t bytesPerSample = 8;
  double range = 0.5;
  double gain = 0.0;
  double offset = 0.0;
  int32_t plotColour = 0;
};

// Header fields of a ".wfe" file; the sample count comes from the file size.
struct WfeHeader {
  int32_t markersFlag = 0;
  double dt = 0.0;
  uint64_t sampleCount = 0;
};

// Options of a load.
struct ReadOptions {
  // ".csv" keeps the editor's point count: this many sample records are read.
  uint32_t csvSampleCount = 0;
  // ".wfm" with more than one channel: the channel to load, 1-based (the caller
  // asks the operator after ReadWfmHeader). Channel c's samples are the c-th block of
  // `N` samples after the header; channel 1 is the block that follows the header.
  int32_t wfmChannel = 1;
  // ".wfe" with markers: the two tracks come back packed, one bit a flag (LoadedSignal's
  // markerBits1/2), instead of one int16_t a flag. A caller that keeps tracks of its own unpacks
  // them into that storage, so the load takes 1/16 of the memory for them.
  bool packedMarkers = false;
};

// A loaded signal. Which fields the file set depends on its layout:
//   ".wfm": samples, count, dt, plot colour, channel count;
//   ".wfe": samples, count, dt, markers flag, and both tracks when the flag is non-zero;
//   ".csv": samples only (count is the count asked for).
// The dt is the file's own; the editor snaps it with SnapSamplePeriod. Tracks that a
// file does not carry (empty vectors) keep their flags in the editor.
struct LoadedSignal {
  Layout layout = Layout::None;
  // `N` samples, with capacity for one more: appending the zero guard element
  // does not reallocate. The marker tracks have the same spare room. A large signal's samples
  // have memory of their own (sys::AllocateLarge), which the editor takes over as it is.
  sys::LargeArray<float> samples;
  uint32_t count = 0;
  bool hasDt = false;
  double dt = 0.0;
  bool hasPlotColour = false;
  int32_t plotColour = 0;
  int32_t channelCount = 1;
  bool hasMarkersFlag = false;
  int32_t markersPresent = 0;
  std::vector<int16_t> marker1, marker2;  // `N` flags each, filled only when the markers flag is non-zero
  // With ReadOptions::packedMarkers instead of marker1/marker2: PackedMarkerBytes(N) bytes each,
  // flag i is bit i % 8 of byte i / 8 (see UnpackMarkerBits).
  std::vector<uint8_t> markerBits1, markerBits2;
};

// Bytes of a packed track of n flags.
inline constexpr std::size_t PackedMarkerBytes(uint64_t n) { return static_cast<std::size_t>((n + 7) / 8); }
// flags[first, end) := flags first .. end - 1 of a packed track, as 0 or 1.
void UnpackMarkerBits(const uint8_t *bits, std::size_t first, std::size_t end, int16_t *flags);
// The same, written past the cache: for tracks larger than it that nothing reads again soon.
void UnpackMarkerBitsUncached(const uint8_t *bits, std::size_t first, std::size_t end, int16_t *flags);

// Writes the signal in the layout the path names. A path that names no layout is
// refused before anything is created. A failed or short write is a failure.
FileResult WriteSignalFile(const std::string &path, const SignalView &signal);
// Writes the signal in a given layout to an output (the file writer uses this).
FileResult WriteSignal(ByteOutput &out, std::string_view name, Layout layout, const SignalView &signal);

// Reads the file the path names into `result`; on failure `result` is untouched.
FileResult ReadSignalFile(const std::string &path, const ReadOptions &options, LoadedSignal &result);
FileResult ReadSignal(ByteInput &in, std::string_view name, Layout layout, const ReadOptions &options,
                      LoadedSignal &result);

// Header readers, also used where only the header is wanted (channel question,
// streaming of a waveform file). On success `in` stands at the first sample, so a
// caller can go on reading the samples block by block. Both refuse a file of more
// than `maxSamples` samples (the editor's limit unless a streaming caller gives its
// own), so the operator is not asked about a file that cannot be loaded.
FileResult ReadWfmHeader(ByteInput &in, std::string_view name, WfmHeader &header,
                         uint64_t maxSamples = kMaxSamples);
FileResult ReadWfeHeader(ByteInput &in, std::string_view name, WfeHeader &header,
                         uint64_t maxSamples = kMaxSamples);
FileResult ReadWfmHeaderFile(const std::string &path, WfmHeader &header, uint64_t maxSamples = kMaxSamples);
FileResult ReadWfeHeaderFile(const std::string &path, WfeHeader &header, uint64_t maxSamples = kMaxSamples);

// The layout of a waveform file as the generator front panel tells it: a path ending
// in exactly ".wfe" is a ".wfe" file, any other a ".wfm" file.
Layout WaveformLayoutOfPath(std::string_view path);

// Marker coding of one ".wfe" sample: adds 16384 (marker 1) and 32768 (marker 2) to
// the magnitude, keeping the sign; zero counts as positive.
double CodeMarkers(double x, bool marker1, bool marker2);
// Marker decoding of one narrowed sample: the flags from bits 14 and 15 of the
// integer part of |v|, the value is the signed fractional part.
struct DecodedSample {
  float value;
  int16_t marker1;
  int16_t marker2;
};
DecodedSample DecodeMarkers(float v);
// Samples first .. end - 1 of `s` that a ".wfe" with markers cannot give back: coded and read
// back they come out further off than the coding's rounding, having lost their integer part
// (a magnitude of 1 V or more, or a marked sample that rounds up to 1).
uint64_t CountMarkerCodingLosses(const SignalView &s, uint32_t first, uint32_t end);

// The editor's two sampling rates, by the rate ring of the main toolbar (item 0 "1.25E9",
// item 1 "2.5E9"; each item's value is its index), with what follows from the rate: the
// period, the period text the toolbar and the segment panel show, and the largest
// frequency a component row accepts: the one table of the rates.
struct SamplingRate {
  int ringIndex;                 // 0 or 1
  double frequency;              // Hz
  double dt;                     // 1 / frequency, s
  const char *periodText;        // "0.8E-9" or "0.4E-9"
  double componentFrequencyMax;  // Hz: 5e8 at 1.25 GHz, 1e9 at 2.5 GHz
};
// The rate of a ring value; any value but 1 counts as item 0.
SamplingRate SamplingRateOfRing(int ringValue);
// A loaded period snapped to one of the rates: at least 6e-10 s picks item 0 (1.25 GHz),
// anything smaller (a broken period included) item 1 (2.5 GHz).
using SnappedRate = SamplingRate;
SnappedRate SnapSamplePeriod(double dt);

}  // namespace formats
