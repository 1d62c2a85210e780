// The component list without the panel: what a stored record puts back into the parameter
// rows, removing a slot, the number-to-slot map and the segment length in points. The panel
// callbacks read and write controls around these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/composer_state.h"
#include "composer/param_layout.h"
#include "state/segment_state.h"
#include "composer/synthesis.h"

namespace wavsmith {

// ------------------------------------------------------------------ showing a record

// One value written into a row copy.
struct ShownValue {
  RowCtrl ctrl;
  double value;
};

// What a stored record puts into the parameter rows: the values per row copy, the precision of
// the period row (-1 leaves it), and the toggle (1..4, 0 none) with its state.
struct ShownParams {
  ShownValue values[10];
  std::size_t count = 0;
  int periodPrecision = -1;
  int toggle = 0;
  int32_t toggleState = 1;
};

// The rows of a standard record (types 1..20). The rows hold the peak-to-peak value where the
// record keeps half of it, except types 8, 9 and 12, which keep the amplitude as entered. Any
// other type (a formula) shows nothing.
ShownParams ParamsOfRecord(const KomponentRec &rec);

// Digits after the point of the period row for a period: 1 below 1 us, 4 below 1 ms, 7 below
// 1 s, else 10.
int PeriodPrecision(double period);

// The field of `rows` a row copy feeds (nullptr for the rings and the toggle buttons).
double *ParamRowField(ParamRows &rows, RowCtrl c);

// `shown` written into `rows` as the panel would show it (toggle state included).
void ApplyShownParams(const ShownParams &shown, ParamRows &rows);

// ------------------------------------------------------------------ computing stored records again

// Outcome of one slot of a rebuild.
struct RebuiltSlot {
  bool standard = false;  // a standard record (a formula is left to the formula engine)
  SynthResult result;     // refused: record and row as they were
};

// Computes the rows of every standard record of `seg` again, as showing each record in the
// rows and computing it would, in slot order: the rows of record i are `panelRows` with the
// records 0..i shown into them one after the other. With `cyclesFromDuration` (a new segment
// length) each record's cycles become segment duration x frequency first. Rows are computed on
// up to `threads` threads (0: every core); formula slots are not touched. `lastShown` receives
// the rows as the last standard record left them.
std::vector<RebuiltSlot> ComputeStandardRows(SegmentState &seg, double dt, const ParamRows &panelRows, int langFlag,
                                             KomponRows &rows, bool cyclesFromDuration, unsigned threads,
                                             ParamRows *lastShown = nullptr);

// ------------------------------------------------------------------ list operations

// True when the formula `text` names component K`number`: "K" (or "k") followed by exactly that
// number, not by a further digit, so K1 does not match K12.
bool FormulaNamesKomponent(std::string_view text, int32_t number);

// The marker a formula gets when a component it names was deleted.
inline constexpr const char *kBrokenRefMarker = "   #НССЫЛКА#   ";
// True when the text already carries the marker.
bool HasBrokenRefMarker(std::string_view text);

// Rebuilds the number-to-slot map from the records in use: entry n-1 holds slot + 1 of the
// record numbered Kn, every other entry is 0.
void RebuildKomponMap(const SegmentState &seg, int32_t map[MAX_KOMPON_NUMBERS]);

// The component counter that continues after the highest K number in use (0 when none).
int32_t CounterAfterNumbers(const SegmentState &seg);

// Removes slot k (0 <= k < count): later records and rows move down one slot, the counts drop
// by one, the map is rebuilt from the records left, and every formula after k that names the
// deleted number is marked broken (marker appended, cut to the field). Returns the slots marked.
std::vector<int> RemoveKomponentSlot(SegmentState &seg, int32_t map[MAX_KOMPON_NUMBERS], KomponRows &rows,
                                     int k);

// ------------------------------------------------------------------ segment length

struct SegmentLength {
  bool ok = false;    // false: the length is refused (no points, or more than the rows hold)
  int32_t Nseg = 0;
  double duration = 0;
};
// A duration typed: Nseg = duration / dt, a quotient within rounding noise of a whole number
// counting as that number, else truncated; the duration kept as typed.
SegmentLength SegmentFromDuration(double duration, double dt);
// A point count typed: duration = Nseg * dt.
SegmentLength SegmentFromPoints(double points, double dt);
// The length of a kept segment (an undo copy) put back while the sampling period is dt. A copy
// kept at the other sampling rate (its duration per point is about 2 dt or dt / 2) keeps its
// duration, and its point count follows dt, as the signal's own length does when the rate
// changes; bounded to 1 .. MAX_POINTS points (the duration then follows). With `keepPoints`
// (the copy holds samples taken from the signal, which are what they are at any rate) the point
// count stays and the duration follows dt instead. A copy kept at this rate, or one without
// points, is given back as it is. `ok` tells the length changed.
SegmentLength SegmentAtPeriod(int32_t Nseg, double duration, double dt, bool keepPoints);

}  // namespace wavsmith
