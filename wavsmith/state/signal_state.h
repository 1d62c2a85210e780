// The editor's working data: the state record `DateSignal` (header, current segment state and
// five undo copies), the signal and its marker tracks with their summaries, the view state of the
// main graph (state/view_state.h) and the editor-wide flags. All of it lives for the whole
// process; every part of the editor reads it in place. The signal's header, its storage, the
// colour, the fill position, the file path and the signal's flags are written only in
// shell/signal_state.cpp, through the operations below; the samples are written in place by the
// edit tools, each announcing what it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/composer_state.h"
#include "state/limits.h"
#include "state/segment_state.h"
#include "state/view_state.h"
#include "sys/memory_pages.h"
#include "uikit/plain_graph_decimate.h"

namespace wavsmith {

// Header of the state record, followed by the segment states. Written whole into ".cmn" files,
// so the layout is fixed byte for byte.
struct DateSignalRecord {
  int32_t plotColour;         // 0xRRGGBB of the signal curve
  int32_t reserved0;          // padding, zero
  double dt;                  // sampling period, s
  double columnTime;          // visible window width / 750, s
  double rowVolts;            // DiapazonY / 387, V
  double samplingFrequency;   // Hz
  double reserved1;           // not used
  double windowStart;         // s
  double windowEnd;           // s
  double T;                   // signal duration, s
  double windowWidth;         // s
  uint32_t N;                 // signal points
  int32_t visiblePoints;      // samples in the visible window
  int32_t fillPosition;       // next insertion index; 0 = empty signal
  int32_t hScrollPos;         // horizontal scroll bar value
  int32_t vScrollPos;         // vertical scroll bar value
  int32_t KomponMap[MAX_KOMPON_NUMBERS];   // entry n-1: slot + 1 of component Kn
  SegmentState segment;                    // the current segment state
  SegmentState history[MAX_HISTORY];       // undo copies
};

static_assert(offsetof(DateSignalRecord, plotColour) == 0);
static_assert(offsetof(DateSignalRecord, dt) == 8);
static_assert(offsetof(DateSignalRecord, columnTime) == 16);
static_assert(offsetof(DateSignalRecord, rowVolts) == 24);
static_assert(offsetof(DateSignalRecord, samplingFrequency) == 32);
static_assert(offsetof(DateSignalRecord, reserved1) == 40);
static_assert(offsetof(DateSignalRecord, windowStart) == 48);
static_assert(offsetof(DateSignalRecord, windowEnd) == 56);
static_assert(offsetof(DateSignalRecord, T) == 64);
static_assert(offsetof(DateSignalRecord, windowWidth) == 72);
static_assert(offsetof(DateSignalRecord, N) == 80);
static_assert(offsetof(DateSignalRecord, visiblePoints) == 84);
static_assert(offsetof(DateSignalRecord, fillPosition) == 88);
static_assert(offsetof(DateSignalRecord, hScrollPos) == 92);
static_assert(offsetof(DateSignalRecord, vScrollPos) == 96);
static_assert(offsetof(DateSignalRecord, KomponMap) == 100);
static_assert(offsetof(DateSignalRecord, segment) == 224);

inline constexpr std::size_t kDateSignalHeaderSize = 224;

extern DateSignalRecord DateSignal;

// The edited signal, sized to what is used: it grows to the largest N + 1 asked for and never
// shrinks, so samples past the current N stay as they were (as in fixed storage), and the
// element just past the last sample ever stored is zero. Readers may index 0 .. N inclusive.
// The views draw the visible window straight from it. A large signal has memory of its own
// (sys::AllocateLarge), so a loaded signal's samples are taken over as they are and a replaced
// signal's memory goes back to the system at once.
extern sys::LargeArray<float> MasSignal;

// Makes MasSignal hold at least n + 1 elements (n <= MAX_POINTS); new elements are zero.
// Returns false (and changes nothing) when n exceeds MAX_POINTS.
bool EnsureSignalCapacity(uint32_t n);

// Every change of the samples in place is announced, so the summaries the views draw from stay
// true: after writing MasSignal[first, end), call SignalSamplesChanged(first, end) once for the
// whole edit (not once per sample); it reads again only the blocks of the changed range. A
// redraw then posted with ViewOnlyTag() draws the edit from the updated summary; a redraw posted
// with any other data counts the whole signal as changed and summarises it anew. Ranges are
// clamped to the storage; an empty range does nothing.
void SignalSamplesChanged(int first, int end);
// SignalSamplesChanged over the whole storage, after any sample may have changed; in the same
// pass the columns MasSignal[bounds[c], bounds[c + 1]) of a view are reduced into out[c] (see
// BlockSummary::UpdateAndColumns). columns may be 0.
void SignalAllChanged(const std::size_t *bounds, int columns, graphplain::Reduced<float> *out);
// Min/max summary of MasSignal[0, MasSignal.size()) and a counter that grows with every change.
const graphplain::BlockSummary<float> &SignalSummary();
uint64_t SignalGeneration();

// One of the two marker channels: the selection flag of the marker tools, the pulse period and
// length last applied by the pulse-train tool, and one 0/1 flag per signal sample. The flags
// are empty while the signal has no markers; once EnsureMarkerCapacity(N) ran they hold at least
// N + 1 entries, and they never shrink, so flags past the current N keep what they held.
struct MarkerTrack {
  int32_t selected = 0;
  double pulsePeriod = 0.0;  // s
  double pulseLength = 0.0;  // s
  std::vector<int16_t> flags;
};

// Track 0 is marker 1, track 1 marker 2.
extern MarkerTrack MasMarker[2];

// Makes both tracks hold at least n + 1 flags (n <= MAX_POINTS); new flags are 0.
// Returns false (changing nothing) when n is beyond MAX_POINTS.
bool EnsureMarkerCapacity(uint32_t n);

// The same for the marker tracks: after writing MasMarker[track].flags[first, end), call
// MarkerSamplesChanged(track, first, end). Track 0 or 1; anything else is ignored.
void MarkerSamplesChanged(int track, int first, int end);
// The same after flags[first, end) were unpacked from bits (flag i is bit i % 8 of bits[i / 8]):
// whole summary blocks are taken from the bits, so the flags need not be read back.
void MarkerFlagsUnpacked(int track, const uint8_t *bits, int first, int end);
// Min/max summary of MasMarker[track].flags and its change counter (track 0 or 1).
const graphplain::BlockSummary<int16_t> &MarkerSummary(int track);
uint64_t MarkerGeneration(int track);

// Editor-wide flags. QuitFlag and LangFlag are set by the menus (shell/gui_menus.cpp), ResultCode
// by the component apply (composer/gui_komponent.cpp); SignalFormed and MarkersPresent through
// SetSignalFormed and SetMarkersPresent. The pointer tool's flags are in state/view_state.h.
extern int32_t QuitFlag;
extern int32_t SignalFormed;    // 1: the signal was made or changed (offered for saving at exit)
extern int32_t MarkersPresent;  // 1: the signal has marker tracks
extern int32_t ResultCode;
extern int32_t LangFlag;

// Pointer tools of the main graph (values of GrafMode).
enum GrafModeValue : int32_t {
  kGrafFreehand = 0,
  kGrafHorizontal = 1,
  kGrafStraight = 2,
  kGrafCursors = 7,
  kGrafZone = 9,
  kGrafIdle = 22,
  kGrafZoom = 99,
};

// The path of the last chosen or command-line file: 259 characters and the terminating zero.
inline constexpr std::size_t kFilePathSize = 260;
extern char FilePath[kFilePathSize];
extern char FileDir[kFilePathSize];

// Puts the defaults of a fresh start into the header record and the view state:
// white plot colour, 1.25 GHz, dt = 0.8 ns, 1024 points over 819.2 ns, the whole signal visible,
// swing 1 V, cursor tool, cursors locked, empty segment (spare value 0.5), fill position 0.
void SetStartupDefaults();

// Writes a length into the header: N, T, column time, whole signal visible; grows the storage.
// A count beyond the storage limit changes nothing.
void ApplyLength(uint32_t N, double T);
// The sampling rate: frequency (Hz) and period (s) together, or the period alone.
void SetSamplingRate(double frequency, double dt);
void SetSamplePeriod(double dt);
// A loaded signal's samples replace the storage whole: `samples` holds the n samples and at
// least the zero guard after them. N becomes n; the change is announced.
void TakeOverSamples(sys::LargeArray<float> &&samples, uint32_t n);
// count samples copied over the start of the storage (which holds at least count elements),
// the rest kept; the change is announced.
void OverwriteSamples(const float *samples, std::size_t count);
// Every sample and every marker flag zeroed, announced chunk by chunk.
void ZeroSignalAndMarkers();
// The whole state record as a component-set file gave it.
void AdoptStateRecord(const DateSignalRecord &record);
// 0xRRGGBB of the signal curve.
void SetPlotColour(int32_t colour);
// The next insertion index (0: the signal is empty).
void SetFillPosition(int32_t position);
void SetSignalFormed(int32_t formed);
void SetMarkersPresent(int32_t present);
// The path of a file the operator chose (a zero-terminated buffer of kFilePathSize).
void SetFilePath(const char (&chosen)[kFilePathSize]);

// Copies a command-line path into FilePath. A path that does not fit (259 characters) is refused:
// returns false and leaves FilePath empty, so no cut path is ever handed to the loader.
bool SetFilePathFromArgument(const char *argument);

}  // namespace wavsmith
