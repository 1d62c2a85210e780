// Record layout of the component-set file and the composer's fixed tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "composer/segment_state.h"

namespace {

using namespace wavsmith;

TEST(Layout, RecordImageMatchesTheFileLayout) {
  // Offsets are fixed by static_assert in the header; this checks the bytes a
  // record really puts where the file expects them.
  KomponentRec rec{};
  rec.type = 7;
  rec.colour = 0x6666CC;
  rec.timeConstant = 2.5;
  std::strcpy(rec.typeName, "x");
  unsigned char bytes[sizeof rec];
  std::memcpy(bytes, &rec, sizeof rec);
  int32_t i32;
  double f64;
  std::memcpy(&i32, bytes + 0, 4);
  EXPECT_EQ(i32, 7);
  std::memcpy(&i32, bytes + 28, 4);
  EXPECT_EQ(i32, 0x6666CC);
  std::memcpy(&f64, bytes + 200, 8);
  EXPECT_EQ(f64, 2.5);
  EXPECT_EQ(bytes[720], 'x');

  SegmentState s = MakeInitialSegmentState();
  EXPECT_EQ(s.spare, 0.5);
  EXPECT_EQ(s.Nseg, 0);
  EXPECT_EQ(s.componentCount, 0);
  s.records[14].number = 31;
  unsigned char sb[sizeof s];
  std::memcpy(sb, &s, sizeof s);
  std::memcpy(&i32, sb + 32 + 848 * 14 + 4, 4);
  EXPECT_EQ(i32, 31);
  EXPECT_EQ(sizeof(SegmentState), 12752u);
  EXPECT_EQ(sizeof(KomponentRec), 848u);
}

TEST(Layout, ColourTableHasThirtyOneDistinctColours) {
  std::set<int32_t> seen(std::begin(ColorKompon), std::end(ColorKompon));
  EXPECT_EQ(seen.size(), 31u);
  EXPECT_EQ(ColorKompon[0], 0xFF0000);
  EXPECT_EQ(ColorKompon[17], 0x000080);
  EXPECT_EQ(ColorKompon[30], 0x6666CC);
  EXPECT_EQ(MAX_POINTS, 5000009);
}

}  // namespace
