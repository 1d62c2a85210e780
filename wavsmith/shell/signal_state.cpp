/*
 * Holds the editor's global signal state and keeps a block summary of the sample array and of each
 * of the two marker tracks in step with their storage. Writers of MasSignal or of a track's flags
 * announce the changed range through SignalSamplesChanged or MarkerSamplesChanged. That updates
 * the matching Summarised entry and raises its generation counter, so a reader that remembered a
 * generation can tell the samples changed. The summary getters summarise the whole array again
 * when its size no longer matches the summary's, so storage replaced or grown without an
 * announcement is still caught. Storage grows to n + 1 samples here and is never shrunk.
 */
#include "state/signal_state.h"
#include "state/segment_changes.h"
#include "state/view_math.h"
#include "shell/signal_edit.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace wavsmith {

DateSignalRecord DateSignal{};
sys::LargeArray<float> MasSignal;

int32_t QuitFlag = 0;
int32_t SignalFormed = 0;
int32_t MarkersPresent = 0;
int32_t ResultCode = 0;
int32_t LangFlag = 0;

char FilePath[kFilePathSize] = {};
char FileDir[kFilePathSize] = {};

MarkerTrack MasMarker[2];

namespace {

// A summary with the change counter of the samples it summarises.
template <class T>
struct Summarised {
  graphplain::BlockSummary<T> summary;
  // Raised on every update that reaches the summary, never lowered.
  uint64_t generation = 0;

  // Brings the summary in line with v after v[first, end) changed (clamped to v).
  template <class Row>
  void Changed(const Row &v, int first, int end) {
    std::size_t a, b;
    if (!Clamped(v.size(), first, end, &a, &b)) return;
    summary.Update(v.data(), v.size(), a, b);
    ++generation;
  }

  // As Changed, for 0/1 samples v[first, end) also held packed in bits.
  template <class Row>
  void ChangedFromBits(const Row &v, const uint8_t *bits, int first, int end) {
    std::size_t a, b;
    if (!Clamped(v.size(), first, end, &a, &b)) return;
    summary.UpdateFromBits(v.data(), bits, v.size(), a, b);
    ++generation;
  }

 private:
  // [first, end) clamped to [0, size) into [*a, *b); false when the summary is up to date.
  bool Clamped(std::size_t size, int first, int end, std::size_t *a, std::size_t *b) const {
    *a = static_cast<std::size_t>(std::clamp<int64_t>(first, 0, static_cast<int64_t>(size)));
    *b = static_cast<std::size_t>(std::clamp<int64_t>(end, 0, static_cast<int64_t>(size)));
    // Example: size 10, first -5, end 3 gives [0, 3). First 12, end 20 gives [10, 10), which is
    // applied only when the summary's size is not 10, so a resized array is summarised even by an
    // empty announcement.
    return *a < *b || summary.size() != size;
  }
};

Summarised<float> gSignal;
Summarised<int16_t> gMarker[2];

// Refuses counts above MAX_POINTS and leaves v untouched. Otherwise it makes room for n + 1
// samples, the extra one being the guard at index N, and zero-fills the new ones. A larger array
// is never shrunk, so true does not mean the size is exactly n + 1.
template <class Row>
bool Grow(Row &v, uint32_t n) {
  if (n > static_cast<uint32_t>(MAX_POINTS)) return false;
  const std::size_t want = static_cast<std::size_t>(n) + 1;
  if (v.size() < want) v.resize(want, typename Row::value_type{0});
  return true;
}

bool ValidTrack(int track) { return track == 0 || track == 1; }

}  // namespace

bool EnsureSignalCapacity(uint32_t n) {
  const std::size_t before = MasSignal.size();
  if (!Grow(MasSignal, n)) return false;
  // Only the grown tail [before, size) is announced; the samples kept are unchanged.
  if (MasSignal.size() != before) SignalSamplesChanged(static_cast<int>(before), static_cast<int>(MasSignal.size()));
  return true;
}

bool EnsureMarkerCapacity(uint32_t n) {
  // The limit is checked once here, so either both tracks grow or neither does, and Grow's result
  // can be ignored below.
  if (n > static_cast<uint32_t>(MAX_POINTS)) return false;
  for (int t = 0; t < 2; ++t) {
    const std::size_t before = MasMarker[t].flags.size();
    Grow(MasMarker[t].flags, n);
    if (MasMarker[t].flags.size() != before)
      MarkerSamplesChanged(t, static_cast<int>(before), static_cast<int>(MasMarker[t].flags.size()));
  }
  return true;
}

// Hot: runs after each drawn point, placed with the summary update it calls.
__attribute__((hot)) void SignalSamplesChanged(int first, int end) { gSignal.Changed(MasSignal, first, end); }

void SignalAllChanged(const std::size_t *bounds, int columns, graphplain::Reduced<float> *out) {
  // Without columns this is a plain update of the whole summary.
  if (columns <= 0) {
    SignalSamplesChanged(0, static_cast<int>(MasSignal.size()));
    return;
  }
  // With columns, one pass over all samples rebuilds the summary and also fills out with the
  // reduction of each column bounds[c] .. bounds[c + 1]. The generation is raised by hand because
  // Changed is bypassed.
  gSignal.summary.UpdateAndColumns(MasSignal.data(), MasSignal.size(), 0, MasSignal.size(), bounds, columns, out);
  ++gSignal.generation;
}

const graphplain::BlockSummary<float> &SignalSummary() {
  // Storage replaced whole (a load moves its samples in) is summarised anew.
  if (gSignal.summary.size() != MasSignal.size()) SignalSamplesChanged(0, static_cast<int>(MasSignal.size()));
  return gSignal.summary;
}

uint64_t SignalGeneration() { return gSignal.generation; }

void MarkerSamplesChanged(int track, int first, int end) {
  // A track other than 0 or 1 is ignored; MarkerGeneration reports 0 for it.
  if (ValidTrack(track)) gMarker[track].Changed(MasMarker[track].flags, first, end);
}

void MarkerFlagsUnpacked(int track, const uint8_t *bits, int first, int end) {
  if (ValidTrack(track)) gMarker[track].ChangedFromBits(MasMarker[track].flags, bits, first, end);
}

const graphplain::BlockSummary<int16_t> &MarkerSummary(int track) {
  assert(ValidTrack(track));
  Summarised<int16_t> &m = gMarker[track];
  if (m.summary.size() != MasMarker[track].flags.size())
    MarkerSamplesChanged(track, 0, static_cast<int>(MasMarker[track].flags.size()));
  return m.summary;
}

uint64_t MarkerGeneration(int track) { return ValidTrack(track) ? gMarker[track].generation : 0; }

void ApplyLength(uint32_t N, double T) {
  // When the capacity cannot be had (N above MAX_POINTS), the length and the duration stay as they
  // were and the view is not told.
  if (!EnsureSignalCapacity(N)) return;
  DateSignal.N = N;
  DateSignal.T = T;
  ViewFollowsLength(N, T);
}

void SetSamplingRate(double frequency, double dt) {
  DateSignal.samplingFrequency = frequency;
  DateSignal.dt = dt;
}

void SetSamplePeriod(double dt) { DateSignal.dt = dt; }

void TakeOverSamples(sys::LargeArray<float> &&samples, uint32_t n) {
  MasSignal = std::move(samples);
  DateSignal.N = n;
  // The whole new storage is announced, so the summary's size follows the moved-in array.
  SignalSamplesChanged(0, static_cast<int>(MasSignal.size()));
}

void OverwriteSamples(const float *samples, std::size_t count) {
  std::copy(samples, samples + count, MasSignal.begin());
  // Only [0, count) is announced. If the array's size differs from the summary's, Clamped still
  // forces the update.
  SignalSamplesChanged(0, static_cast<int>(count));
}

void ZeroSignalAndMarkers() {
  // The whole storage, guard sample included, is zeroed, and each summary reads a chunk right
  // after it is written.
  edit::ZeroInChunks(MasSignal, SignalSamplesChanged);
  for (int t = 0; t < 2; ++t) edit::ZeroInChunks(MasMarker[t].flags, [t](int a, int b) { MarkerSamplesChanged(t, a, b); });
}

void AdoptStateRecord(const DateSignalRecord &record) { DateSignal = record; }

void SetPlotColour(int32_t colour) { DateSignal.plotColour = colour; }
void SetFillPosition(int32_t position) { DateSignal.fillPosition = position; }
void SetSignalFormed(int32_t formed) { SignalFormed = formed; }
void SetMarkersPresent(int32_t present) { MarkersPresent = present; }

void SetFilePath(const char (&chosen)[kFilePathSize]) { std::memcpy(FilePath, chosen, sizeof FilePath); }

void SetStartupDefaults() {
  // SegmentAtStart runs first, and dt is set before the length is derived from it. 819.2 ns over
  // 0.8 ns snaps to 1024 points, subject to the limits LengthFromDuration clamps to.
  SegmentAtStart();
  DateSignal.fillPosition = 0;
  SignalFormed = 0;
  DateSignal.plotColour = 0xFFFFFF;
  DateSignal.samplingFrequency = 1.25e9;
  DateSignal.dt = 8e-10;
  MarkersPresent = 0;
  SetSignalPlotHandle(0);
  SetGrafMode(kGrafCursors);
  SetKursorMode(1);
  SetShowDiskrety(0);
  SetZonaExists(0);
  ApplySwing(1.0);
  const view::Length start = view::LengthFromDuration(819.2e-9, DateSignal.dt, false);
  ApplyLength(start.N, start.T);
}

bool SetFilePathFromArgument(const char *argument) {
  // Cleared first, so every rejected argument leaves an empty path.
  FilePath[0] = '\0';
  if (argument == nullptr) return false;
  const std::size_t len = std::strlen(argument);
  // Rejects an empty argument and one whose terminator would not fit: len must be at most
  // kFilePathSize - 1. The copy takes the terminator with it.
  if (len == 0 || len >= kFilePathSize) return false;
  std::memcpy(FilePath, argument, len + 1);
  return true;
}

}  // namespace wavsmith
