// The component list without the panel: a stored record shown in the rows and computed again,
// removing slots (map, marks, rows) and the segment length in points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "analysis/generators.h"
#include "composer/komponent_list.h"

namespace {

using namespace wavsmith;

// Rows as an operator would fill them for any type: consistent frequency, period and cycles
// (5 periods of 200 samples), every other field a plausible value of its own.
ParamRows FilledRows(const SegmentParams &seg) {
  ParamRows p;
  p.KOL_CIKL_t5r2 = 5;
  p.PERIOD_KOMP_t5r1 = seg.segmentDuration / 5;
  p.FREGUENC_t5r0 = 5 / seg.segmentDuration;
  p.OFFS_t5r0 = 0.1;
  p.OFFS_t5r3 = -0.2;
  p.FREGUENC_0_t5r0 = 2.5e6;
  p.PERIOD_KOMP_0_t5r1 = 4e-7;
  p.FREGUENC_t5r2 = 2.5e6;
  p.PERIOD_KOMP_t5r3 = 4e-7;
  p.KOL_CIKL_t5r4 = 2;
  p.AMPLITUDA2_t6r0 = 1.5;
  p.UROVENI_t6r0 = 0.7;
  p.Urov1_t6r0 = 0.2;
  p.Urov2_t6r1 = 0.9;
  p.DELAY_t6r1 = 2e-7;
  p.BEGIN_FREG_t6r1 = 1e6;
  p.DO_IMP_t6r1 = 1e-7;
  p.FASA_t6r1 = 0.3;
  p.DLINA_IMPULS_t6r1 = 4e-8;
  p.Dt_t6r2 = 4e-8;
  p.FASA2_t6r2 = 1.2;
  p.END_FREG_t6r2 = 8e6;
  p.DLINA_IMP_t6r2 = 8e-8;
  p.OFFS_t6r2 = 0.05;
  p.DLINA_FRONTA_t6r2 = 1.6e-8;
  p.DLINA_SREZA_t6r3 = 2.4e-8;
  p.OFFS_t6r3 = -0.05;
  p.SKVAJN_t6r3 = 30;
  p.DLINA_IMP_t6r3 = 4e-8;
  p.polar[0] = p.polar[1] = p.polar[2] = p.polar[3] = 0;  // the second state of every toggle
  return p;
}

TEST(ShowRecord, ShowingThenComputingAgainReproducesRecordAndRowForEveryType) {
  SegmentParams seg;
  seg.dt = 8e-10;
  seg.Nseg = 1000;
  seg.segmentDuration = 8e-7;
  for (int type = 1; type <= 20; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    ParamRows typed = FilledRows(seg);
    KomponentRec first{};
    std::vector<double> row1(1001), row2(1001);
    analysis::RandomSource noise1(7), noise2(7);
    const SynthResult r1 = SynthesizeKomponent(type, typed, seg, 1, first, row1.data(), row1.size(), &noise1);
    ASSERT_TRUE(r1.ok) << r1.error.textEn;

    // Rows of another component are showing; the record's own fields replace them.
    ParamRows shown = FilledRows(seg);
    for (int t = 0; t < 4; ++t) shown.polar[t] = 1;
    // The trapeze's summary ends in the glyph of the sawtooth's toggle as the panel shows it,
    // which belongs to no trapeze record; only its own fields are shown again.
    if (type == 14) shown.polar[1] = typed.polar[1];
    shown.AMPLITUDA2_t6r0 = shown.UROVENI_t6r0 = 9.0;
    ApplyShownParams(ParamsOfRecord(first), shown);
    KomponentRec second = first;
    const SynthResult r2 = SynthesizeKomponent(type, shown, seg, 1, second, row2.data(), row2.size(), &noise2);
    ASSERT_TRUE(r2.ok) << r2.error.textEn;
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    EXPECT_EQ(row1, row2);
  }
}

TEST(ShowRecord, PeakToPeakRowsDoubleTheStoredAmplitudeExceptTheExponentials) {
  struct Case {
    int type;
    RowCtrl ctrl;
    double shown;
  };
  const Case cases[] = {{2, RowCtrl::AMPLITUDA2, 1.0}, {20, RowCtrl::AMPLITUDA2, 1.0}, {8, RowCtrl::UROVENI, 0.5},
                        {9, RowCtrl::UROVENI, 0.5},    {12, RowCtrl::UROVENI, 0.5}};
  for (const Case &c : cases) {
    KomponentRec r{};
    r.type = c.type;
    r.amplitude = 0.5;
    const ShownParams s = ParamsOfRecord(r);
    bool found = false;
    for (std::size_t k = 0; k < s.count; ++k)
      if (s.values[k].ctrl == c.ctrl) {
        found = true;
        EXPECT_EQ(s.values[k].value, c.shown) << "type " << c.type;
      }
    EXPECT_TRUE(found) << "type " << c.type;
  }
}

TEST(ShowRecord, PeriodPrecisionAndTheRowsOfTheCarrierType) {
  EXPECT_EQ(PeriodPrecision(5e-7), 1);
  EXPECT_EQ(PeriodPrecision(5e-4), 4);
  EXPECT_EQ(PeriodPrecision(0.5), 7);
  EXPECT_EQ(PeriodPrecision(2.0), 10);

  KomponentRec r{};
  r.type = 19;
  r.period = 3e-7;
  r.finalPhase = 1.25;
  const ShownParams s = ParamsOfRecord(r);
  EXPECT_EQ(s.periodPrecision, -1);  // the period row of type 19 keeps its precision
  ParamRows p;
  ApplyShownParams(s, p);
  EXPECT_EQ(p.PERIOD_KOMP_t5r3, 3e-7);
  EXPECT_EQ(p.FASA2_t6r2, 1.25);

  r.type = -1;  // a formula shows nothing
  EXPECT_EQ(ParamsOfRecord(r).count, 0u);
}

TEST(ListOps, FormulaNamesMatchWholeNumbersOnly) {
  struct Case {
    const char *text;
    int number;
    bool names;
  };
  const Case cases[] = {
      {"K1*2", 1, true},   {"K12+1", 1, false},      {"K12", 12, true},   {"sin(K1)+K3", 3, true},
      {"K3", 1, false},    {"ЛСГ3(K1)", 1, true},    {"ЛСГ3(K2)", 3, false}, {"K", 1, false},
      {"2*K10", 1, false}, {"K1   #НССЫЛКА#   ", 1, true},
  };
  for (const Case &c : cases) EXPECT_EQ(FormulaNamesKomponent(c.text, c.number), c.names) << c.text;
}

// K1 standard, K2 a formula naming K1, K3 standard, K4 a formula naming K12.
struct List {
  SegmentState seg = MakeInitialSegmentState();
  int32_t map[MAX_KOMPON_NUMBERS] = {};
  KomponRows rows;

  void Add(int type, int number, const char *text) {
    const int s = seg.componentCount++;
    ++seg.treeItemCount;
    seg.records[s].type = type;
    seg.records[s].number = number;
    std::strcpy(seg.records[s].text, text);
    map[number - 1] = s + 1;
    double *row = rows.Prepare(s, 10);
    for (int i = 0; i <= 10; ++i) row[i] = number * 100 + i;
  }
};

TEST(ListOps, DeletingMarksTheFormulasThatNameItAndKeepsTheOtherNumbers) {
  List l;
  l.Add(2, 1, "sine");
  l.Add(-1, 2, "K1*2");
  l.Add(3, 3, "sinc");
  l.Add(-1, 4, "K12+1");
  const std::vector<int> marked = RemoveKomponentSlot(l.seg, l.map, l.rows, 0);
  ASSERT_EQ(marked, std::vector<int>{0});
  EXPECT_EQ(l.seg.componentCount, 3);
  EXPECT_EQ(l.seg.treeItemCount, 3);
  EXPECT_STREQ(l.seg.records[0].text, "K1*2   #НССЫЛКА#   ");
  EXPECT_EQ(l.seg.records[0].brokenRef, 1);
  EXPECT_EQ(l.seg.records[1].number, 3);
  EXPECT_STREQ(l.seg.records[2].text, "K12+1");
  EXPECT_EQ(l.seg.records[2].brokenRef, 0);
  EXPECT_EQ(l.seg.records[3].type, 0);  // the freed slot is empty
  const int32_t want[5] = {0, 1, 2, 3, 0};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(l.map[n], want[n]) << "K" << n + 1;
  EXPECT_EQ(l.rows.Row(1)[0], 300.0);  // K3's row moved with it
  EXPECT_EQ(l.rows.Row(3), nullptr);
  EXPECT_EQ(CounterAfterNumbers(l.seg), 4);
}

// Entries left by an emptied list must not survive a later delete: after emptying the list,
// adding K1 and deleting it, a new K1 must be the only number that leads to slot 0.
TEST(ListOps, DeletingClearsTheDeletedNumberAndStaleEntries) {
  List l;
  l.map[0] = 1;
  l.map[1] = 2;  // K2 of the list emptied before
  l.map[2] = 3;
  l.Add(2, 1, "sine");
  RemoveKomponentSlot(l.seg, l.map, l.rows, 0);
  for (int n = 0; n < MAX_KOMPON_NUMBERS; ++n) EXPECT_EQ(l.map[n], 0) << "K" << n + 1;
}

TEST(ListOps, TheMarkerIsCutToTheTextField) {
  List l;
  l.Add(2, 1, "sine");
  l.Add(-1, 2, "K1");
  std::string longText = "K1+" + std::string(505, '1');
  std::strcpy(l.seg.records[1].text, longText.c_str());
  RemoveKomponentSlot(l.seg, l.map, l.rows, 0);
  EXPECT_EQ(std::strlen(l.seg.records[0].text), 511u);
  EXPECT_EQ(l.seg.records[0].brokenRef, 1);
  // Deleting again what a marked formula names does not add a second marker.
  List m;
  m.Add(2, 1, "sine");
  m.Add(2, 3, "sine");
  m.Add(-1, 2, "K1+K3   #НССЫЛКА#   ");
  RemoveKomponentSlot(m.seg, m.map, m.rows, 0);
  EXPECT_STREQ(m.seg.records[1].text, "K1+K3   #НССЫЛКА#   ");
}

TEST(ListOps, MapAndCounterFollowTheRecordNumbers) {
  List l;
  l.Add(2, 3, "a");
  l.Add(2, 1, "b");
  int32_t map[MAX_KOMPON_NUMBERS];
  std::fill(map, map + MAX_KOMPON_NUMBERS, 9);
  RebuildKomponMap(l.seg, map);
  EXPECT_EQ(map[0], 2);
  EXPECT_EQ(map[1], 0);
  EXPECT_EQ(map[2], 1);
  EXPECT_EQ(CounterAfterNumbers(l.seg), 3);  // the next add is K4, not K3 again
  EXPECT_EQ(CounterAfterNumbers(MakeInitialSegmentState()), 0);
}

TEST(SegmentLength, DurationAndPointsConvertWithinRoundingNoise) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double duration;
    double dt;
    bool ok;
    int32_t Nseg;
  };
  const Case fromDuration[] = {
      {1e-5, 8e-10, true, 12500},     {2.32e-8, 8e-10, true, 29},        {2e-5, 4e-10, true, 50000},
      {1.0001e-9, 8e-10, true, 1},    {8.1e-10, 8e-10, true, 1},         {7e-10, 8e-10, false, 0},
      {0.0, 8e-10, false, 0},         {-1e-6, 8e-10, false, 0},          {std::nan(""), 8e-10, false, 0},
      {inf, 8e-10, false, 0},         {4.0000072e-3, 8e-10, true, 5000009}, {4.0000080e-3, 8e-10, false, 0},
  };
  for (const Case &c : fromDuration) {
    const SegmentLength s = SegmentFromDuration(c.duration, c.dt);
    EXPECT_EQ(s.ok, c.ok) << c.duration;
    if (c.ok) {
      EXPECT_EQ(s.Nseg, c.Nseg) << c.duration;
      EXPECT_EQ(s.duration, c.duration);
    }
  }
  const SegmentLength p = SegmentFromPoints(12500, 8e-10);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.Nseg, 12500);
  EXPECT_NEAR(p.duration, 1e-5, 1e-18);
  EXPECT_FALSE(SegmentFromPoints(0, 8e-10).ok);
  EXPECT_FALSE(SegmentFromPoints(5000010, 8e-10).ok);
  EXPECT_TRUE(SegmentFromPoints(5000009, 8e-10).ok);
}

// A kept segment put back at the other sampling rate keeps its duration (or, holding samples of
// the signal, its points); one kept at the rate in use stays as it is, a count rounded to 16
// included.
TEST(SegmentLength, AKeptSegmentFollowsTheRateInUse) {
  struct Case {
    int32_t Nseg;
    double duration, dt;
    bool changed;
    int32_t wantNseg;
    double wantDuration;
  };
  const Case cases[] = {
      {12500, 1e-5, 4e-10, true, 25000, 1e-5},
      {25000, 1e-5, 8e-10, true, 12500, 1e-5},
      {99, 99 * 8e-10, 4e-10, true, 198, 99 * 8e-10},
      {12500, 1e-5, 8e-10, false, 0, 0},
      {1248, 1e-6, 8e-10, false, 0, 0},             // 1250 periods rounded down to 16
      {1024, 1000 * 8e-10, 8e-10, false, 0, 0},     // 1000 periods rounded up and raised to 1024
      {5000009, 5000009 * 8e-10, 4e-10, true, 5000009, 5000009 * 4e-10},
      {1, 4e-10, 8e-10, true, 1, 8e-10},
      {0, 0.0, 4e-10, false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.Nseg) + " points kept, dt " + std::to_string(c.dt));
    const SegmentLength s = SegmentAtPeriod(c.Nseg, c.duration, c.dt, false);
    EXPECT_EQ(s.ok, c.changed);
    if (!c.changed) continue;
    EXPECT_EQ(s.Nseg, c.wantNseg);
    EXPECT_NEAR(s.duration, c.wantDuration, 1e-18);
    // Samples taken from the signal keep their count; the duration follows the period.
    const SegmentLength kept = SegmentAtPeriod(c.Nseg, c.duration, c.dt, true);
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.Nseg, c.Nseg);
    EXPECT_NEAR(kept.duration, c.Nseg * c.dt, 1e-18);
  }
  EXPECT_FALSE(SegmentAtPeriod(99, 99 * 8e-10, 8e-10, true).ok);
}

}  // namespace

namespace {

// A sine of 1 MHz over 1e-5 s (10 cycles), then the segment made 2e-5 s: the rebuild keeps
// the frequency and gives 20 cycles; a formula slot between is left alone.
TEST(Rebuild, ANewSegmentLengthKeepsTheFrequency) {
  SegmentState seg = MakeInitialSegmentState();
  seg.segmentDuration = 1e-5;
  seg.Nseg = 12500;
  ParamRows typed;
  typed.FREGUENC_t5r0 = 1e6;
  typed.PERIOD_KOMP_t5r1 = 1e-6;
  typed.KOL_CIKL_t5r2 = 10;
  typed.AMPLITUDA2_t6r0 = 2;
  std::vector<double> row(12501);
  KomponentRec &sine = seg.records[0];
  ASSERT_TRUE(SynthesizeKomponent(2, typed, {8e-10, 12500, 1e-5}, 1, sine, row.data(), row.size()).ok);
  sine.type = 2;
  sine.number = 1;
  seg.records[1].type = -1;
  seg.records[1].number = 2;
  seg.componentCount = 2;
  EXPECT_DOUBLE_EQ(sine.cycles, 10.0);

  seg.segmentDuration = 2e-5;
  seg.Nseg = 25000;
  KomponRows rows;
  const auto out = ComputeStandardRows(seg, 8e-10, ParamRows{}, 1, rows, true, 2);
  ASSERT_EQ(out.size(), 2u);
  ASSERT_TRUE(out[0].standard);
  EXPECT_TRUE(out[0].result.ok);
  EXPECT_FALSE(out[1].standard);
  EXPECT_DOUBLE_EQ(sine.frequency, 1e6);
  EXPECT_DOUBLE_EQ(sine.cycles, 20.0);
  ASSERT_EQ(rows.Samples(0), 25001u);
  EXPECT_NEAR(rows.Row(0)[1250 + 312], std::sin(2 * M_PI * 312 / 1250.0), 1e-9);
  EXPECT_EQ(rows.Row(1), nullptr);
}

// Threads or not, the rows are the same as computing each record alone in slot order.
TEST(Rebuild, ParallelRowsEqualTheSequentialOnes) {
  SegmentState seg = MakeInitialSegmentState();
  seg.segmentDuration = 8e-10 * 200000;
  seg.Nseg = 200000;
  const SegmentParams sp{8e-10, seg.Nseg, seg.segmentDuration};
  for (int k = 0; k < 6; ++k) {
    ParamRows p = FilledRows(sp);
    std::vector<double> row(200001);
    const int type = 2 + 3 * k;  // 2, 5, 8, 11, 14, 17
    ASSERT_TRUE(SynthesizeKomponent(type, p, sp, 0, seg.records[k], row.data(), row.size()).ok) << type;
    seg.records[k].number = k + 1;
    ++seg.componentCount;
  }
  SegmentState copy = seg;
  KomponRows one, many;
  ComputeStandardRows(seg, 8e-10, ParamRows{}, 0, one, false, 1);
  ComputeStandardRows(copy, 8e-10, ParamRows{}, 0, many, false, 4);
  EXPECT_EQ(std::memcmp(&seg, &copy, sizeof seg), 0);
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(std::memcmp(one.Row(k), many.Row(k), one.Samples(k) * sizeof(double)), 0) << k;
}

}  // namespace
