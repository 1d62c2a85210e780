// A state the undo history kept, put back as the current segment: its components whole, no tree
// items, and a length for the sampling period in use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "composer/zone_samples.h"
#include "state/segment_changes.h"
#include "state/signal_state.h"

namespace {

using namespace wavsmith;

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

}  // namespace
