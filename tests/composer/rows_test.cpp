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

}  // namespace
