// Composer globals, component rows and the component-number limit.
#include <gtest/gtest.h>

#include <string>

#include "state/composer_state.h"

namespace {

using namespace wavsmith;

TEST(KomponRows, RowsHoldNsegPlusOneSamplesAndAZeroGuard) {
  KomponRows rows;
  double *r = rows.Prepare(3, MAX_POINTS);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(rows.Samples(3), static_cast<size_t>(MAX_POINTS) + 1);
  r[MAX_POINTS] = 1.0;  // sample Nseg itself belongs to the row
  EXPECT_EQ(r[MAX_POINTS + 1], 0.0);
  EXPECT_EQ(rows.Row(2), nullptr);

  // Shrinking keeps the guard at zero.
  r = rows.Prepare(3, 10);
  r[10] = 4.0;
  EXPECT_EQ(rows.Samples(3), 11u);
  EXPECT_EQ(r[11], 0.0);

  EXPECT_EQ(rows.Prepare(15, 10), nullptr);
  EXPECT_EQ(rows.Prepare(-1, 10), nullptr);
  EXPECT_EQ(rows.Prepare(0, MAX_POINTS + 1), nullptr);
  EXPECT_EQ(rows.Prepare(0, -1), nullptr);
}

TEST(KomponRows, ErasingASlotMovesLaterRowsDown) {
  KomponRows rows;
  for (int k = 0; k < 4; ++k) rows.Prepare(k, 2)[0] = k;
  rows.EraseSlot(1);
  EXPECT_EQ(rows.Row(0)[0], 0.0);
  EXPECT_EQ(rows.Row(1)[0], 2.0);
  EXPECT_EQ(rows.Row(2)[0], 3.0);
  EXPECT_EQ(rows.Row(3), nullptr);
  rows.Clear();
  EXPECT_EQ(rows.Row(0), nullptr);
}

TEST(ComposerGlobals, ResetAndNumberLimit) {
  KomponCounter = 9;
  RedaktMode = 2;
  PolarState[2][0] = 0;
  PolarState[2][1] = 1;
  KolLast = 3.0;
  MasDateKOMPON.Prepare(0, 5);
  ResetComposerGlobals();
  EXPECT_EQ(KomponCounter, 0);
  EXPECT_EQ(RedaktMode, 0);
  EXPECT_EQ(PolarState[2][0], 1);
  EXPECT_EQ(PolarState[2][1], 0);
  EXPECT_EQ(KolLast, 1.0);
  EXPECT_EQ(MasDateKOMPON.Row(0), nullptr);

  // Numbers K1..K31: the add that would hand out K32 is refused.
  EXPECT_TRUE(KomponNumberAvailable(0));
  EXPECT_TRUE(KomponNumberAvailable(30));
  EXPECT_FALSE(KomponNumberAvailable(31));
  EXPECT_FALSE(KomponNumberAvailable(-1));
  const UserMessage m = KomponNumberLimitMessage();
  EXPECT_NE(std::string(m.Text(1)).find("31"), std::string::npos);
  EXPECT_NE(std::string(m.Text(0)).find("31"), std::string::npos);
  EXPECT_STRNE(m.Text(0), m.Text(1));
}

// The owner's operations as the panel calls them: a number is given back only when it is the one
// handed out last, an edit ended keeps whether it stays open while a reset does not, a toggle
// pair stays complementary and a toggle number out of range changes nothing.
TEST(ComposerGlobals, NumberingEditingAndToggles) {
  ResetComposerGlobals();
  NextKomponentNumber();
  NextKomponentNumber();
  NextKomponentNumber();
  GiveBackKomponentNumber(2);  // K3 was handed out last: K2 is not given back
  EXPECT_EQ(KomponCounter, 3);
  GiveBackKomponentNumber(3);
  EXPECT_EQ(KomponCounter, 2);
  ContinueNumbersFrom(7);
  NextKomponentNumber();
  EXPECT_EQ(KomponCounter, 8);
  ForgetKomponentNumbers();
  EXPECT_EQ(KomponCounter, 0);

  KeepEditOpen(true);
  BeginEditing(4);
  EXPECT_EQ(RedaktMode, 1);
  EXPECT_EQ(RedaktIndex, 4);
  EndEdit();
  EXPECT_EQ(RedaktMode, 0);
  EXPECT_EQ(RedaktSticky, 1);
  BeginEditing(2);
  ResetEditing();
  EXPECT_EQ(RedaktMode, 0);
  EXPECT_EQ(RedaktSticky, 0);

  // A stored list computed again: numbered from K1, each slot the one computed, then adding at 0.
  ContinueNumbersFrom(5);
  BeginListRebuild();
  EXPECT_EQ(KomponCounter, 0);
  RebuildSlot(3);
  EXPECT_EQ(KomponIndex, 3);
  EXPECT_EQ(RedaktIndex, 3);
  EndRebuild();
  EXPECT_EQ(RedaktMode, 0);
  EXPECT_EQ(KomponIndex, 0);
  ContinueNumbersFrom(5);
  BeginSegmentRebuild();
  EXPECT_EQ(RedaktMode, 2);
  EXPECT_EQ(KomponCounter, 5);

  SetPolarState(3, 0);
  EXPECT_EQ(PolarState[2][0], 0);
  EXPECT_EQ(PolarState[2][1], 1);
  EXPECT_EQ(FlipPolarState(3), 1);
  EXPECT_EQ(PolarState[2][1], 0);
  for (int toggle : {0, 5, -1}) {
    SetPolarState(toggle, 0);
    EXPECT_EQ(FlipPolarState(toggle), 0);
  }
  for (const auto &pair : PolarState) {
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 0);
  }
  ResetComposerGlobals();
}

}  // namespace
