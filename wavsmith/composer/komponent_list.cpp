/*
 * Turns stored component records back into parameter-row values, computes their samples again, and
 * keeps the component list consistent when a slot is removed or the segment length changes.
 * ParamsOfRecord uses the Shower helper to gather row/value pairs and a toggle for each record
 * type. ApplyShownParams then writes them through ParamRowField into a ParamRows copy.
 * ComputeStandardRows chains those copies record by record, as the panel would carry them, then
 * synthesizes each standard slot on threads that share an atomic work index. RemoveKomponentSlot
 * shifts records down, rebuilds the number map and marks formulas naming the deleted number; the
 * SegmentFrom functions turn a typed length into a checked point count.
 */
#include "composer/komponent_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "analysis/generators.h"

namespace wavsmith {

// ------------------------------------------------------------------ showing a record

int PeriodPrecision(double period) {
  // The thresholds are tested in ascending order, so a period of 5e-4 s fails the first test and
  // returns 4; a NaN period fails every comparison and gets 10.
  if (period < 1e-6) return 1;
  if (period < 1e-3) return 4;
  if (period < 1.0) return 7;
  return 10;
}

namespace {

// Holds a reference to the record, so it must not outlive the record passed to ParamsOfRecord; its
// public out is what the caller copies back.
class Shower {
 public:
  explicit Shower(const KomponentRec &r) : r_(r) {}
  void Put(RowCtrl c, double v) {
    // Pairs past the array's capacity are dropped without notice; the longest case, type 19, puts
    // nine.
    if (out.count < std::size(out.values)) out.values[out.count++] = {c, v};
  }
  // Frequency, period (with its precision) and cycles of the upper rows 0 to 2.
  void Periodic() {
    Put(RowCtrl::FREGUENC_5_0, r_.frequency);
    out.periodPrecision = PeriodPrecision(r_.period);
    Put(RowCtrl::PERIOD_KOMP_5_1, r_.period);
    Put(RowCtrl::KOL_CIKL_5_2, r_.cycles);
  }
  // The record keeps half the peak-to-peak value, so the row gets it doubled: an amplitude of 1.5
  // shows as 3.0.
  void PeakToPeak() { Put(RowCtrl::AMPLITUDA2, 2.0 * r_.amplitude); }
  void Toggle(int t) {
    // A record has one toggle at most; a second call would replace the first, toggle number and
    // state together.
    out.toggle = t;
    out.toggleState = r_.toggle;
  }
  // Types 2, 4, 5, 6, 16 and the start of 13 and 15.
  void Sine() {
    Periodic();
    PeakToPeak();
    Put(RowCtrl::FASA, r_.initialPhase);
    Put(RowCtrl::OFFS_6_2, r_.shiftVoltage);
  }
  // Types 8, 9, 12: the amplitude as entered.
  void Exponential() {
    Put(RowCtrl::UROVENI, r_.amplitude);
    Put(RowCtrl::DO_IMP, r_.delay);
    Put(RowCtrl::DLINA_IMP_6_2, r_.timeConstant);
    Put(RowCtrl::OFFS_6_3, r_.shiftVoltage);
  }
  // Types 7 and 11.
  void Pulse() {
    PeakToPeak();
    Put(RowCtrl::DO_IMP, r_.delay);
    Put(RowCtrl::DLINA_IMP_6_2, r_.pulseDuration);
    Put(RowCtrl::OFFS_6_3, r_.shiftVoltage);
  }

  ShownParams out;

 private:
  const KomponentRec &r_;
};

}  // namespace

// The record's type alone picks the rows; a type outside 1..20, such as a formula's -1, returns
// out untouched, with count 0 and toggle 0.
ShownParams ParamsOfRecord(const KomponentRec &r) {
  Shower s(r);
  switch (r.type) {
    // Types 1 and 17 keep half the hidden peak-to-peak row as well: it goes back there too, so
    // the record computed again is the one stored.
    case 1: s.Put(RowCtrl::UROVENI, r.level); s.PeakToPeak(); break;
    case 2: case 4: case 5: case 6: case 16: s.Sine(); break;
    case 3:
      s.PeakToPeak();
      s.Put(RowCtrl::DELAY, r.sincShift);
      s.Put(RowCtrl::Dt, r.sincInterval);
      s.Put(RowCtrl::OFFS_6_3, r.shiftVoltage);
      break;
    // Types 7, 8, 10, 11 and 15 carry a toggle; the number passed picks which of the four polar
    // entries of ParamRows gets the record's toggle state.
    case 7: s.Pulse(); s.Toggle(1); break;
    case 8: s.Exponential(); s.Toggle(3); break;
    case 9: case 12: s.Exponential(); break;
    case 10:
      s.PeakToPeak();
      s.Put(RowCtrl::DO_IMP, r.delay);
      s.Put(RowCtrl::DLINA_IMP_6_2, r.pulseDuration);
      s.Put(RowCtrl::DLINA_SREZA, r.riseDuration);
      s.Put(RowCtrl::OFFS_5_0, r.shiftVoltage);
      s.Toggle(4);
      break;
    case 11: s.Pulse(); s.Toggle(4); break;
    case 13: s.Sine(); s.Put(RowCtrl::SKVAJN, r.duty); break;
    case 14:
      s.Periodic();
      s.PeakToPeak();
      s.Put(RowCtrl::DLINA_IMPULS, r.pulseDuration);
      s.Put(RowCtrl::DLINA_FRONTA, r.riseDuration);
      s.Put(RowCtrl::DLINA_SREZA, r.fallDuration);
      s.Put(RowCtrl::OFFS_5_3, r.shiftVoltage);
      break;
    case 15: s.Sine(); s.Put(RowCtrl::DLINA_IMP_6_3, r.pulseDuration); s.Toggle(2); break;
    case 17:
      s.Periodic();
      s.PeakToPeak();
      s.Put(RowCtrl::Urov1, r.initialAmplitude);
      s.Put(RowCtrl::Urov2, r.finalAmplitude);
      s.Put(RowCtrl::OFFS_6_2, r.shiftVoltage);
      break;
    case 18:
      // Types 14, 17 and 18 take the periodic rows and the doubled amplitude but not the phase and
      // offset rows that Sine adds.
      s.Periodic();
      s.PeakToPeak();
      s.Put(RowCtrl::BEGIN_FREG, r.initialFrequency);
      s.Put(RowCtrl::END_FREG, r.finalFrequency);
      s.Put(RowCtrl::OFFS_6_3, r.shiftVoltage);
      break;
    case 19:
      // Type 19 has its own carrier rows and its own frequency, period and cycle rows, so it calls
      // neither Periodic nor Sine.
      s.Put(RowCtrl::FREGUENC_0, r.carrierFrequency);
      s.Put(RowCtrl::PERIOD_KOMP_0, r.carrierPeriod);
      s.Put(RowCtrl::FREGUENC_5_2, r.frequency);
      s.Put(RowCtrl::PERIOD_KOMP_5_3, r.period);
      s.Put(RowCtrl::KOL_CIKL_5_4, r.cycles);
      s.PeakToPeak();
      s.Put(RowCtrl::FASA, r.initialPhase);
      s.Put(RowCtrl::FASA2, r.finalPhase);
      s.Put(RowCtrl::OFFS_6_3, r.shiftVoltage);
      break;
    case 20: s.PeakToPeak(); break;
    default: break;
  }
  return s.out;
}

double *ParamRowField(ParamRows &p, RowCtrl c) {
  using R = RowCtrl;
  switch (c) {
    // A RowCtrl without a case here falls to default and returns nullptr, so a value put for it is
    // never written into the rows.
    case R::FREGUENC_5_0: return &p.FREGUENC_t5r0;
    case R::PERIOD_KOMP_5_1: return &p.PERIOD_KOMP_t5r1;
    case R::KOL_CIKL_5_2: return &p.KOL_CIKL_t5r2;
    case R::OFFS_5_0: return &p.OFFS_t5r0;
    case R::OFFS_5_3: return &p.OFFS_t5r3;
    case R::FREGUENC_0: return &p.FREGUENC_0_t5r0;
    case R::PERIOD_KOMP_0: return &p.PERIOD_KOMP_0_t5r1;
    case R::FREGUENC_5_2: return &p.FREGUENC_t5r2;
    case R::PERIOD_KOMP_5_3: return &p.PERIOD_KOMP_t5r3;
    case R::KOL_CIKL_5_4: return &p.KOL_CIKL_t5r4;
    case R::AMPLITUDA2: return &p.AMPLITUDA2_t6r0;
    case R::UROVENI: return &p.UROVENI_t6r0;
    case R::Urov1: return &p.Urov1_t6r0;
    case R::DELAY: return &p.DELAY_t6r1;
    case R::Urov2: return &p.Urov2_t6r1;
    case R::BEGIN_FREG: return &p.BEGIN_FREG_t6r1;
    case R::DO_IMP: return &p.DO_IMP_t6r1;
    case R::FASA: return &p.FASA_t6r1;
    case R::DLINA_IMPULS: return &p.DLINA_IMPULS_t6r1;
    case R::Dt: return &p.Dt_t6r2;
    case R::FASA2: return &p.FASA2_t6r2;
    case R::END_FREG: return &p.END_FREG_t6r2;
    case R::DLINA_IMP_6_2: return &p.DLINA_IMP_t6r2;
    case R::OFFS_6_2: return &p.OFFS_t6r2;
    case R::DLINA_FRONTA: return &p.DLINA_FRONTA_t6r2;
    case R::DLINA_SREZA: return &p.DLINA_SREZA_t6r3;
    case R::OFFS_6_3: return &p.OFFS_t6r3;
    case R::SKVAJN: return &p.SKVAJN_t6r3;
    case R::DLINA_IMP_6_3: return &p.DLINA_IMP_t6r3;
    default: return nullptr;
  }
}

void ApplyShownParams(const ShownParams &shown, ParamRows &rows) {
  // Pairs are written in the order they were gathered, so a row put twice keeps the later value;
  // periodPrecision is not written here.
  for (std::size_t k = 0; k < shown.count; ++k)
    if (double *f = ParamRowField(rows, shown.values[k].ctrl)) *f = shown.values[k].value;
  // A toggle of 0 (none) or outside 1..4 leaves polar unchanged.
  if (shown.toggle >= 1 && shown.toggle <= 4) rows.polar[shown.toggle - 1] = shown.toggleState;
}

// ------------------------------------------------------------------ computing stored records again

namespace {
UserMessage NoMemoryMessage() {
  return UserMessage{"Signal editor", "There is not enough memory for the component's samples.", "Редактор сигналов",
                     "Не хватает памяти для отсчётов компоненты."};
}
}  // namespace

std::vector<RebuiltSlot> ComputeStandardRows(SegmentState &seg, double dt, const ParamRows &panelRows, int langFlag,
                                             KomponRows &rows, bool cyclesFromDuration, unsigned threads,
                                             ParamRows *lastShown) {
  // A negative count does nothing and one above MAX_KOMPON stops at the end of the records array.
  const int count = std::clamp(seg.componentCount, 0, MAX_KOMPON);
  std::vector<RebuiltSlot> out(static_cast<std::size_t>(count));
  std::vector<ParamRows> rowsOf(static_cast<std::size_t>(count));
  std::vector<std::unique_ptr<analysis::RandomSource>> noise(static_cast<std::size_t>(count));
  std::vector<int> work;
  // One running copy of the rows: each standard record is shown into it on top of what earlier
  // records left, as the panel would, and a snapshot is kept for that slot.
  ParamRows shown = panelRows;
  for (int i = 0; i < count; ++i) {
    KomponentRec &rec = seg.records[i];
    // A negative type is a formula record: its slot stays standard=false and its row is not
    // prepared or computed.
    if (rec.type < 0) continue;
    out[std::size_t(i)].standard = true;
    ApplyShownParams(ParamsOfRecord(rec), shown);
    // The frequency stays; the cycles follow the new length (the record takes them when computed).
    if (cyclesFromDuration) {
      shown.FREGUENC_t5r0 = rec.frequency;
      // For example, a record at 50 Hz on a new 0.2 s segment gets 10 cycles.
      shown.KOL_CIKL_t5r2 = seg.segmentDuration * rec.frequency;
    }
    rowsOf[std::size_t(i)] = shown;
    // Each noise record draws from a source of its own: the shared one is not for threads.
    noise[std::size_t(i)] = std::make_unique<analysis::RandomSource>(analysis::RandomSource::FromEntropy());
    work.push_back(i);
  }
  if (lastShown != nullptr) *lastShown = shown;

  const SegmentParams sp{dt, seg.Nseg, seg.segmentDuration};
  // Nseg points span Nseg intervals, so the row holds Nseg + 1 samples; a negative Nseg gives 0.
  const std::size_t samples = seg.Nseg < 0 ? 0 : static_cast<std::size_t>(seg.Nseg) + 1;
  // Each fetch_add hands out a distinct index, so each entry of work is computed once, by
  // whichever thread claims it; a worker writes only the out entry and the record of the slot it
  // claimed.
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t w; (w = next.fetch_add(1)) < work.size();) {
      const int i = work[w];
      RebuiltSlot &slot = out[std::size_t(i)];
      double *row = nullptr;
      try {
        // An allocation failure, whether thrown or returned as nullptr, marks the slot refused
        // with the memory message, and the worker goes on to the next slot.
        row = rows.Prepare(i, seg.Nseg);
      } catch (const std::bad_alloc &) {
        row = nullptr;
      }
      if (row == nullptr) {
        slot.result.ok = false;
        slot.result.error = NoMemoryMessage();
        continue;
      }
      slot.result = SynthesizeKomponent(seg.records[i].type, rowsOf[std::size_t(i)], sp, langFlag, seg.records[i], row,
                                        samples, noise[std::size_t(i)].get());
    }
  };
  // A threads value of 0 means one thread per core, and at least one when hardware_concurrency
  // reports 0.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // Small segments are quicker on one thread than the threads take to start.
  const unsigned n = samples < 100000 ? 1u : std::min<unsigned>(threads, static_cast<unsigned>(work.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(run);
  // The calling thread works as well, and every extra thread is joined before out is returned.
  run();
  for (std::thread &t : pool) t.join();
  return out;
}

// ------------------------------------------------------------------ list operations

bool FormulaNamesKomponent(std::string_view text, int32_t number) {
  // Each K starts a fresh read of the digits after it, so K12 reads as 12 and does not match 1;
  // the running value is capped at 1000000 so a long digit run cannot overflow.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != 'K') continue;
    std::size_t j = i + 1;
    int64_t value = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      value = std::min<int64_t>(value * 10 + (text[j] - '0'), 1000000);
      ++j;
    }
    // A bare K with no digits never matches.
    if (j > i + 1 && value == number) return true;
  }
  return false;
}

bool HasBrokenRefMarker(std::string_view text) { return text.find("#НССЫЛКА#") != std::string_view::npos; }

void RebuildKomponMap(const SegmentState &seg, int32_t map[MAX_KOMPON_NUMBERS]) {
  // Slots are stored one-based so that 0 means unused; numbers outside 1..MAX_KOMPON_NUMBERS are
  // left out, and when two records share a number the later slot wins.
  std::fill(map, map + MAX_KOMPON_NUMBERS, 0);
  const int count = std::clamp(seg.componentCount, 0, MAX_KOMPON);
  for (int i = 0; i < count; ++i) {
    const int32_t n = seg.records[i].number;
    if (n >= 1 && n <= MAX_KOMPON_NUMBERS) map[n - 1] = i + 1;
  }
}

int32_t CounterAfterNumbers(const SegmentState &seg) {
  int32_t top = 0;
  const int count = std::clamp(seg.componentCount, 0, MAX_KOMPON);
  // An empty list gives 0, and the result is capped at MAX_KOMPON_NUMBERS.
  for (int i = 0; i < count; ++i) top = std::max(top, seg.records[i].number);
  return std::min(top, MAX_KOMPON_NUMBERS);
}

std::vector<int> RemoveKomponentSlot(SegmentState &seg, int32_t map[MAX_KOMPON_NUMBERS], KomponRows &rows,
                                     int k) {
  std::vector<int> marked;
  const int count = std::clamp(seg.componentCount, 0, MAX_KOMPON);
  if (k < 0 || k >= count) return marked;
  const int32_t deleted = seg.records[k].number;
  // Moves the count-1-k records after k down one slot: with count 5 and k 1, slots 2..4 move to
  // 1..3.
  std::memmove(&seg.records[k], &seg.records[k + 1], sizeof(KomponentRec) * static_cast<std::size_t>(count - 1 - k));
  // The freed last slot is reset to a default record, so no copy of the moved record stays there.
  seg.records[count - 1] = KomponentRec{};
  rows.EraseSlot(k);
  seg.componentCount = count - 1;
  // The tree item count drops by one but never below zero.
  seg.treeItemCount = std::max(0, seg.treeItemCount - 1);
  RebuildKomponMap(seg, map);

  // Only slots from k on, the records that moved, are checked; a formula is a record of type -1.
  for (int i = k; i < seg.componentCount; ++i) {
    KomponentRec &f = seg.records[i];
    const std::string_view text(f.text, strnlen(f.text, sizeof f.text));
    if (f.type != -1 || !FormulaNamesKomponent(text, deleted)) continue;
    // A text already marked keeps its one marker; it stays marked.
    if (!HasBrokenRefMarker(text)) CopyUtf8Field(f.text, std::string(text) + kBrokenRefMarker);
    // brokenRef is set and the slot reported even when the marker was already there.
    f.brokenRef = 1;
    marked.push_back(i);
  }
  return marked;
}

// ------------------------------------------------------------------ segment length

namespace {
SegmentLength Checked(double points, double duration) {
  SegmentLength s;
  // The negated comparisons also refuse NaN: a NaN point count fails points >= 1.0, and the
  // default length, with ok false, is returned.
  if (!(points >= 1.0) || !(points <= static_cast<double>(MAX_POINTS)) || !std::isfinite(duration) ||
      !(duration > 0.0))
    return s;
  s.ok = true;
  // Both callers round or truncate first, so points is already whole and the cast loses nothing.
  s.Nseg = static_cast<int32_t>(points);
  s.duration = duration;
  return s;
}
}  // namespace

SegmentLength SegmentFromDuration(double duration, double dt) {
  if (!(dt > 0.0) || !std::isfinite(duration)) return {};
  // On the grid the quotient is a whole number within rounding noise.
  const double q = std::round(SnapToSampling(duration, dt) / dt);
  // Checked gets the duration as typed, not q times dt.
  return Checked(q, duration);
}

SegmentLength SegmentFromPoints(double points, double dt) {
  if (!(dt > 0.0) || !std::isfinite(points)) return {};
  const double n = std::trunc(points);
  // Fractional counts are truncated: 10.9 points at dt 0.001 give Nseg 10 and a duration of 0.01.
  return Checked(n, n * dt);
}

SegmentLength SegmentAtPeriod(int32_t Nseg, double duration, double dt, bool keepPoints) {
  if (Nseg <= 0 || !(duration > 0.0) || !std::isfinite(duration) || !(dt > 0.0)) return {};
  // The two rates differ by a factor of two; a count rounded to 16 or cut from a typed duration
  // stays far closer to its own period.
  const double perPoint = duration / Nseg / dt;
  // A perPoint near 1 means the copy was kept at this rate and is given back unchanged: a duration
  // of 0.02 with Nseg 100 gives perPoint 2 at dt 1e-4 and is converted, but perPoint 1 at dt 2e-4
  // and is left.
  if (perPoint >= 0.75 && perPoint < 1.5) return {};
  if (keepPoints) return SegmentFromPoints(Nseg, dt);
  if (SegmentLength s = SegmentFromDuration(duration, dt); s.ok) return s;
  // When the duration itself is refused, for example because it needs more points than MAX_POINTS,
  // the count is clamped to 1..MAX_POINTS and the duration then follows from it.
  const double points = std::clamp(std::trunc(duration / dt), 1.0, static_cast<double>(MAX_POINTS));
  return SegmentFromPoints(points, dt);
}

}  // namespace wavsmith
