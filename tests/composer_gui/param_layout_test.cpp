// Tables of the parameter rows and of the type chooser.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "composer/param_layout.h"

namespace {

using namespace wavsmith;

// Walks every row from 0 to kChooserRows+1, so the rows just beyond both ends are checked as well,
// and requires codes to rise by one down the rows: row 6 is the second type row, so it gets code
// 2.
TEST(ChooserCatalogue, TypesStandInTheirRowsAndEverythingElseIsASeparator) {
  // Rows written out from the chooser's layout: a type every second row inside a group, three
  // empty rows between groups, one at each end.
  const std::set<int> typeRows = {2, 6, 8, 10, 12, 14, 18, 20, 22, 24, 26, 28, 32, 34, 36, 38, 42, 44, 46, 50};
  // Counts the type rows met so far, so it is the code the current type row must carry.
  int expectedCode = 0;
  for (int r = 0; r <= kChooserRows + 1; ++r) {
    const bool isType = typeRows.count(r) != 0;
    if (isType) ++expectedCode;
    // Separator rows, including the two beyond the ends, must give code 0.
    EXPECT_EQ(ChooserCode(r), isType ? expectedCode : 0) << "row " << r;
    if (isType) {
      // ChooserRowOf must lead back from each code to the row that gave it.
      EXPECT_EQ(ChooserRowOf(expectedCode), r);
    }
  }
  // Exactly one code for each of the 20 type rows.
  EXPECT_EQ(expectedCode, 20);
  // Codes outside 1..20 give row 0, which is a separator.
  EXPECT_EQ(ChooserRowOf(0), 0);
  EXPECT_EQ(ChooserRowOf(21), 0);
  EXPECT_STREQ(CatalogueName(19), "Линейно-фазовая модуляция");
  EXPECT_STREQ(CatalogueName(-1), "");
}

// Each case pairs a control with its stack and row, which for names ending in two numbers are
// those numbers, e.g. PERIOD_KOMP_5_3 on stack 5, row 3.
TEST(ParamLayout, EveryCopySitsOnTheRowItIsNamedFor) {
  const struct {
    RowCtrl c;
    int stack, row;
  } kCases[] = {
      {RowCtrl::FREGUENC_5_0, 5, 0}, {RowCtrl::PERIOD_KOMP_5_3, 5, 3}, {RowCtrl::KOL_CIKL_5_4, 5, 4},
      {RowCtrl::Urov1, 6, 0},        {RowCtrl::DLINA_IMPULS, 6, 1},    {RowCtrl::DLINA_FRONTA, 6, 2},
      {RowCtrl::DLINA_IMP_6_3, 6, 3}, {RowCtrl::PICTUREBUTTON42, 6, 4},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(PlaceOf(c.c).stack, c.stack) << static_cast<int>(c.c);
    EXPECT_EQ(PlaceOf(c.c).row, c.row) << static_cast<int>(c.c);
  }
  // Every row a type shows sits on the stack and row the layout claims for it.
  for (int type = 1; type <= 20; ++type) {
    // Lower rows of each type belong to stack 6 and the rows of its upper layout to stack 5.
    const TypeLayout *t = TypeLayoutOf(type);
    ASSERT_NE(t, nullptr);
    for (std::size_t k = 0; k < t->lowerCount; ++k) {
      EXPECT_EQ(PlaceOf(t->lower[k].ctrl).stack, 6) << type;
      EXPECT_EQ(PlaceOf(t->lower[k].ctrl).row, t->lower[k].row) << type;
    }
    // Types with the same upperMode share these upper rows.
    const UpperLayout *u = UpperLayoutOf(t->upperMode);
    ASSERT_NE(u, nullptr);
    for (std::size_t k = 0; k < u->count; ++k) {
      EXPECT_EQ(PlaceOf(u->rows[k].ctrl).stack, 5) << type;
      EXPECT_EQ(PlaceOf(u->rows[k].ctrl).row, u->rows[k].row) << type;
    }
  }
  // Codes outside 1..20 have no layout.
  EXPECT_EQ(TypeLayoutOf(0), nullptr);
  EXPECT_EQ(TypeLayoutOf(21), nullptr);
}

TEST(ParamLayout, TogglesAndTheirDescriptions) {
  const struct {
    int type, toggle, height;
    RowDesc first;
  } kCases[] = {
      {7, 1, 114, RowDesc::Polarity}, {8, 3, 114, RowDesc::Rising}, {10, 4, 114, RowDesc::Polarity},
      {11, 4, 114, RowDesc::Polarity}, {15, 2, 113, RowDesc::Rising}, {9, 0, 91, RowDesc::None},
  };
  // Type 9 is the case with toggle 0, height 91 and description None.
  for (const auto &c : kCases) {
    EXPECT_EQ(TypeLayoutOf(c.type)->toggle, c.toggle) << c.type;
    EXPECT_EQ(TypeLayoutOf(c.type)->lowerHeight, c.height) << c.type;
    EXPECT_EQ(TypeLayoutOf(c.type)->toggleDesc, c.first) << c.type;
  }
  // The first argument is a toggle number and the second its state: toggle 2 in state 0 gives
  // Falling.
  EXPECT_EQ(ToggleDesc(2, 0), RowDesc::Falling);
  EXPECT_EQ(ToggleDesc(3, 1), RowDesc::Rising);
  EXPECT_EQ(ToggleDesc(1, 0), RowDesc::Polarity);
  EXPECT_EQ(ToggleButton(3, 1), RowCtrl::PICTUREBUTTON32);
  // The second argument picks the language: 1 gives English text, 0 Russian.
  EXPECT_STREQ(RowDescText(RowDesc::PulseDuration, 1), "Impulse duraton");
  EXPECT_STREQ(RowDescText(RowDesc::SignalDelay, 0), "Задержка начала формирования");
  EXPECT_STREQ(RowDescText(RowDesc::None, 0), "");
}

}  // namespace
