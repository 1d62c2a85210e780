// The undo history: the rules on any five slots, and the editor's history over the state record
// (push the current segment, step back and forward, the position after a set was read, reset).
#include <gtest/gtest.h>

#include <vector>

#include "composer/undo_history.h"
#include "state/composer_state.h"
#include "state/signal_state.h"

namespace {

using namespace wavsmith;

// States told apart by their point count.
SegmentState State(int32_t n) {
  SegmentState s = MakeInitialSegmentState();
  s.Nseg = n;
  s.segmentDuration = n * 8e-10;
  return s;
}

TEST(History, PushesDropTheOldestAndStepsStayInsideTheNewestState) {
  SegmentState h[MAX_HISTORY] = {};
  HistoryPosition pos;
  EXPECT_FALSE(CanStepBack(h, pos));
  EXPECT_FALSE(CanStepForward(h, pos));
  PushHistory(h, pos, State(1));
  EXPECT_FALSE(CanStepBack(h, pos));  // nothing before the first state
  for (int n = 2; n <= 7; ++n) PushHistory(h, pos, State(n));
  EXPECT_EQ(pos.count, 5);
  EXPECT_EQ(h[0].Nseg, 3);  // seven pushes: the first two are gone
  EXPECT_EQ(h[4].Nseg, 7);

  // Back to the oldest and forward to the newest, and no further either way.
  std::vector<int32_t> seen;
  for (int j; (j = StepBackSlot(h, pos)) >= 0; --pos.count) seen.push_back(h[j].Nseg);
  EXPECT_EQ(seen, (std::vector<int32_t>{6, 5, 4, 3}));
  EXPECT_EQ(pos.count, 1);
  seen.clear();
  for (int j; (j = StepForwardSlot(h, pos)) >= 0; ++pos.count) seen.push_back(h[j].Nseg);
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 5, 6, 7}));
  EXPECT_EQ(pos.count, 5);
}

TEST(History, APushAfterSteppingBackEndsTheWayForward) {
  SegmentState h[MAX_HISTORY] = {};
  HistoryPosition pos;
  for (int n = 1; n <= 3; ++n) PushHistory(h, pos, State(n));
  ASSERT_EQ(StepBackSlot(h, pos), 1);
  --pos.count;
  ASSERT_EQ(StepForwardSlot(h, pos), 2);
  PushHistory(h, pos, State(9));
  EXPECT_EQ(pos.count, 3);
  EXPECT_EQ(h[2].Nseg, 9);
  EXPECT_FALSE(CanStepForward(h, pos));
  EXPECT_TRUE(CanStepBack(h, pos));

  // Fewer than five states: forward never reaches an empty slot.
  SegmentState g[MAX_HISTORY] = {};
  HistoryPosition q;
  PushHistory(g, q, State(1));
  PushHistory(g, q, State(2));
  --q.count;
  ++q.count;
  EXPECT_FALSE(CanStepForward(g, q));
  // A position beyond the filled slots (a set file's copies) does not step into an empty one.
  HistoryPosition r{4, 4};
  EXPECT_FALSE(CanStepBack(g, r));
}

// The editor's history starts empty for each test.
class EditorHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    DateSignal = DateSignalRecord{};
    DateSignal.segment = MakeInitialSegmentState();
    ResetHistoryPosition();
  }
  // Makes the current segment the state of `n` points and keeps it.
  static void Push(int32_t n) {
    DateSignal.segment = State(n);
    PushSegmentState();
  }
  static std::vector<int32_t> Kept() {
    std::vector<int32_t> n;
    for (const SegmentState &s : DateSignal.history) n.push_back(s.Nseg);
    return n;
  }
};

TEST_F(EditorHistory, StepsGiveTheKeptStatesAndStopAtTheEnds) {
  EXPECT_FALSE(HistoryCanStepBack());
  EXPECT_EQ(StepHistoryBack(), nullptr);
  for (int n = 1; n <= 7; ++n) Push(n);
  EXPECT_EQ(Kept(), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(HistoryCount, 5);
  EXPECT_EQ(HistoryNewest, 5);
  EXPECT_FALSE(HistoryCanStepForward());

  std::vector<int32_t> seen;
  while (HistoryCanStepBack()) {
    const SegmentState *kept = StepHistoryBack();
    ASSERT_NE(kept, nullptr);
    seen.push_back(kept->Nseg);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{6, 5, 4, 3}));
  EXPECT_EQ(StepHistoryBack(), nullptr);
  EXPECT_EQ(HistoryCount, 1);  // a refused step leaves the position

  seen.clear();
  while (const SegmentState *kept = StepHistoryForward()) seen.push_back(kept->Nseg);
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 5, 6, 7}));
  EXPECT_EQ(HistoryCount, 5);

  // A push after two steps back gives up the two later states.
  StepHistoryBack();
  StepHistoryBack();
  Push(9);
  EXPECT_EQ(HistoryCount, 4);
  EXPECT_EQ(HistoryNewest, 4);
  EXPECT_EQ(DateSignal.history[3].Nseg, 9);
  EXPECT_FALSE(HistoryCanStepForward());
  // The kept states are copies: changing the current segment changes none of them.
  DateSignal.segment.Nseg = 100;
  EXPECT_EQ(Kept(), (std::vector<int32_t>{3, 4, 5, 9, 7}));
}

TEST_F(EditorHistory, AfterASetReadThePositionFollowsTheFilledStates) {
  struct Case {
    std::vector<int32_t> file;   // the points of the states a set brought, 0 = never filled
    int32_t position;            // where the history stands after the read
    std::vector<int32_t> after;  // the slots after one more push (of 50 points)
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 0, {50, 0, 0, 0, 0}},
      {{10, 20, 0, 0, 0}, 2, {10, 20, 50, 0, 0}},
      {{10, 20, 30, 40, 50}, 5, {20, 30, 40, 50, 50}},
      // A filled state after an empty one is not reached.
      {{10, 0, 30, 0, 0}, 1, {10, 50, 30, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.file));
    SetUp();
    for (int h = 0; h < MAX_HISTORY; ++h) DateSignal.history[h] = State(c.file[static_cast<std::size_t>(h)]);
    HistoryAfterSetRead();
    EXPECT_EQ(HistoryCount, c.position);
    EXPECT_EQ(HistoryNewest, c.position);
    EXPECT_FALSE(HistoryCanStepForward());
    Push(50);
    EXPECT_EQ(Kept(), c.after);
    // A step back from the pushed state reaches the set's last state, never an empty slot.
    const SegmentState *back = StepHistoryBack();
    if (c.position == 0) {
      EXPECT_EQ(back, nullptr);
    } else {
      ASSERT_NE(back, nullptr);
      EXPECT_GT(back->Nseg, 0);
    }
  }
}

TEST_F(EditorHistory, AResetOffersNoStepUntilTheNextPush) {
  for (int n = 1; n <= 3; ++n) Push(n);
  StepHistoryBack();
  ASSERT_TRUE(HistoryCanStepBack());
  ASSERT_TRUE(HistoryCanStepForward());
  ResetHistoryPosition();
  EXPECT_FALSE(HistoryCanStepBack());
  EXPECT_FALSE(HistoryCanStepForward());
  Push(4);
  EXPECT_EQ(HistoryCount, 1);
  EXPECT_EQ(DateSignal.history[0].Nseg, 4);

  // The composer's reset puts the position back too.
  Push(5);
  ResetComposerGlobals();
  EXPECT_EQ(HistoryCount, 0);
  EXPECT_EQ(HistoryNewest, 0);
  EXPECT_FALSE(HistoryCanStepBack());
}

}  // namespace
