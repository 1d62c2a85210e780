// The segment's owner: a state the undo history kept, put back as the current segment (its
// components whole, no tree items, a length for the sampling period in use); a slot an add
// reserved and gave back; a zone taken into a slot that held another component; slots outside the
// segment changing nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "composer/zone_samples.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"

namespace {

using namespace wavsmith;

// The state record's bytes as they are, to see that an operation changed none of them.
std::vector<unsigned char> RecordBytes() {
  const auto *p = reinterpret_cast<const unsigned char *>(&DateSignal);
  return {p, p + sizeof DateSignal};
}

TEST(SegmentChanges, AKeptStatePutBackTakesTheSamplingPeriodInUse) {
  struct Case {
    const char *what;
    int32_t Nseg;        // kept
    double duration;     // kept, s
    bool zone;           // the kept state holds a zone of the signal
    double dt;           // sampling period now, s
    int32_t wantNseg;
    double wantDuration;
  };
  const Case cases[] = {
      {"kept at this rate", 12500, 1e-5, false, 8e-10, 12500, 1e-5},
      {"kept at half the rate: the duration stays", 6250, 1e-5, false, 8e-10, 12500, 1e-5},
      {"kept at twice the rate: the duration stays", 12500, 1e-5, false, 1.6e-9, 6250, 1e-5},
      {"a zone kept at half the rate: the points stay", 6250, 1e-5, true, 8e-10, 6250, 5e-6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DateSignal = DateSignalRecord{};
    DateSignal.dt = c.dt;
    DateSignal.segment.treeItemCount = 9;
    SegmentState kept = MakeInitialSegmentState();
    kept.Nseg = c.Nseg;
    kept.segmentDuration = c.duration;
    kept.componentCount = 2;
    kept.treeItemCount = 2;
    kept.records[0].type = 2;
    kept.records[0].frequency = 1e6;
    kept.records[1].type = c.zone ? kZoneKomponType : -1;
    std::snprintf(kept.records[1].text, sizeof kept.records[1].text, "K1*2");
    DateSignal.history[0] = kept;

    PutBackKeptState(DateSignal.history[0]);
    const SegmentState &now = DateSignal.segment;
    EXPECT_EQ(now.Nseg, c.wantNseg);
    EXPECT_NEAR(now.segmentDuration, c.wantDuration, 1e-18);
    EXPECT_EQ(now.componentCount, 2);
    EXPECT_EQ(now.treeItemCount, 0);  // the list registers its items again
    EXPECT_EQ(now.records[0].frequency, 1e6);
    EXPECT_EQ(std::string(now.records[1].text), "K1*2");
    // The kept state itself is left as it was.
    EXPECT_EQ(DateSignal.history[0].Nseg, c.Nseg);
    EXPECT_EQ(DateSignal.history[0].treeItemCount, 2);
  }
}

TEST(SegmentChanges, AnAddThatIsNotMadeGivesItsNumberBack) {
  DateSignal = DateSignalRecord{};
  DateSignal.segment.componentCount = 2;
  DateSignal.KomponMap[4] = 7;  // left by a component deleted earlier
  int32_t previous = -1;
  const int slot = ReserveNextSlot(4, &previous);
  ASSERT_EQ(slot, 2);
  EXPECT_EQ(previous, 7);
  EXPECT_EQ(DateSignal.KomponMap[4], 3);
  EXPECT_EQ(DateSignal.segment.records[2].number, 5);
  EXPECT_EQ(DateSignal.segment.records[2].colour, ColorKompon[4]);
  EXPECT_EQ(DateSignal.segment.componentCount, 2);  // counted only once made
  PutBackMapEntry(4, previous);
  EXPECT_EQ(DateSignal.KomponMap[4], 7);

  // No free slot, or no free number: nothing is reserved; a number no add may take has no map
  // entry to give back.
  for (const auto &[count, counter] : {std::pair{MAX_KOMPON, 0}, std::pair{0, MAX_KOMPON_NUMBERS}, std::pair{-1, 0}}) {
    DateSignal = DateSignalRecord{};
    DateSignal.segment.componentCount = count;
    const std::vector<unsigned char> before = RecordBytes();
    EXPECT_EQ(ReserveNextSlot(counter, &previous), -1);
    EXPECT_TRUE(RecordBytes() == before) << count << " " << counter;
  }
  const std::vector<unsigned char> before = RecordBytes();
  PutBackMapEntry(MAX_KOMPON_NUMBERS, 9);
  PutBackMapEntry(-1, 9);
  EXPECT_TRUE(RecordBytes() == before);
}

TEST(SegmentChanges, AZoneTakesItsSlotWithNothingOfTheFormerComponent) {
  DateSignal = DateSignalRecord{};
  KomponentRec &former = DateSignal.segment.records[0];
  former.type = 19;
  former.carrierFrequency = 5e6;
  std::snprintf(former.text, sizeof former.text, "K2*3");
  const int slot = StartZoneKomponent();
  ASSERT_EQ(slot, 0);
  SetNextSlotFrequency(1e3);
  RegisterZoneKomponent(slot, 0, 42, "Zone");
  const KomponentRec &zone = DateSignal.segment.records[0];
  EXPECT_EQ(zone.type, kZoneKomponType);
  EXPECT_EQ(zone.carrierFrequency, 0.0);
  EXPECT_EQ(std::string(zone.text), "");
  EXPECT_EQ(zone.frequency, 1e3);
  EXPECT_EQ(zone.reserved, 42);
  EXPECT_EQ(zone.number, 1);
  EXPECT_EQ(zone.shown, 1);
  EXPECT_EQ(std::string(zone.typeName), "Zone");
  EXPECT_EQ(DateSignal.KomponMap[0], 1);
  EXPECT_EQ(DateSignal.segment.componentCount, 1);
  EXPECT_EQ(DateSignal.segment.treeItemCount, 1);
}

TEST(SegmentChanges, ASlotOutsideTheSegmentChangesNothing) {
  const char kText[kTextBytes] = "K1";
  const std::pair<const char *, std::function<void(int)>> operations[] = {
      {"SetSlotType", [](int s) { SetSlotType(s, 2, "Sine"); }},
      {"SetSlotText", [](int s) { SetSlotText(s, "K1+K2"); }},
      {"PutBackSlotText", [&](int s) { PutBackSlotText(s, kText); }},
      {"MarkBrokenReference", [](int s) { MarkBrokenReference(s); }},
      {"SetKomponentShown", [](int s) { SetKomponentShown(s, 0); }},
      {"SetKomponentColour", [](int s) { SetKomponentColour(s, 0x123456); }},
      {"CountTreeItem", [](int s) { CountTreeItem(s, 3); }},
      {"RegisterZoneKomponent", [](int s) { RegisterZoneKomponent(s, 0, 1, "Zone"); }},
      {"RemoveKomponent", [](int s) { RemoveKomponent(s); }},
  };
  for (const auto &[what, operation] : operations) {
    for (const int slot : {-1, MAX_KOMPON}) {
      SCOPED_TRACE(std::string(what) + " " + std::to_string(slot));
      DateSignal = DateSignalRecord{};
      DateSignal.segment.componentCount = MAX_KOMPON;
      const std::vector<unsigned char> before = RecordBytes();
      operation(slot);
      EXPECT_TRUE(RecordBytes() == before);
    }
  }
}

}  // namespace
