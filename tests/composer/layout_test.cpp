// Record layout of the component-set file and the composer's fixed tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "state/segment_state.h"

namespace {

using namespace wavsmith;

TEST(Layout, RecordNumbersLieWhereTheFileHasThem) {
  // Offsets are fixed by static_assert in the header; this checks the bytes a record really puts
  // where the file expects them, up to its texts (the file reader converts those field by field).
  KomponentRec rec{};
  rec.type = 7;
  rec.colour = 0x6666CC;
  rec.timeConstant = 2.5;
  std::strcpy(rec.text, "x");
  const auto *bytes = reinterpret_cast<const unsigned char *>(&rec);
  int32_t i32;
  double f64;
  std::memcpy(&i32, bytes + 0, 4);
  EXPECT_EQ(i32, 7);
  std::memcpy(&i32, bytes + 28, 4);
  EXPECT_EQ(i32, 0x6666CC);
  std::memcpy(&f64, bytes + 200, 8);
  EXPECT_EQ(f64, 2.5);
  EXPECT_EQ(bytes[208], 'x');

  SegmentState s = MakeInitialSegmentState();
  EXPECT_EQ(s.spare, 0.5);
  EXPECT_EQ(s.Nseg, 0);
  EXPECT_EQ(s.componentCount, 0);
  // A text field takes the 511 characters of the file's field, each up to three bytes in UTF-8.
  EXPECT_GE(sizeof rec.text, 511u * 3 + 1);
  EXPECT_GE(sizeof rec.typeName, 127u * 3 + 1);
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
