// The formula keypad's text rules: what each key inserts, where, and where the insertion point
// goes after keys, clicks, typing and delete-last; the texts and fields of the shift dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/keypad_text.h"

using namespace wavsmith;

namespace {

// Control id on the segment panel, text inserted, advance (the keypad's published table).
struct KeyCase {
  int id;
  const char *text;
  int advance;
};
const KeyCase kKeyTable[] = {
    {58, "sin(", 4}, {57, "cos(", 4}, {56, "tg(", 3}, {55, "ctg(", 4}, {51, "ln(", 3},
    {50, "log10(", 6}, {49, "exp(", 4}, {48, "sqrt(", 5}, {54, "H(", 2}, {187, "d(", 2},
    {47, "pi", 2}, {45, "e", 1}, {44, "x", 1}, {46, "(", 1}, {43, ")", 1},
    {13, ".", 1}, {14, "0", 1}, {42, "1", 1}, {40, "2", 1}, {37, "3", 1},
    {36, "4", 1}, {35, "5", 1}, {34, "6", 1}, {33, "7", 1}, {16, "8", 1},
    {15, "9", 1}, {11, "+", 1}, {10, "-", 1}, {9, "*", 1}, {7, "/", 1}, {6, "^", 1},
};

TEST(KeypadKeys, EveryKeyInsertsItsTextAndAdvance) {
  for (const KeyCase &k : kKeyTable) {
    const KeypadKey *key = FindKeypadKey(k.id);
    ASSERT_NE(key, nullptr) << "control " << k.id;
    EXPECT_STREQ(key->text, k.text) << "control " << k.id;
    EXPECT_EQ(key->advance, k.advance) << "control " << k.id;
  }
  // "+/-" (12), the text box (8), the dialog buttons D( ; ) (53) and F (52) insert nothing here.
  for (int id : {12, 8, 53, 52, 38, 39, 41})
    EXPECT_EQ(FindKeypadKey(id), nullptr) << "control " << id;
}

TEST(KeypadKeys, ComponentKeyFromButtonLabel) {
  struct Case {
    const char *label;
    bool ok;
    const char *text;
    int advance;
  };
  const Case cases[] = {
      {"K7", true, "K7", 2},   {"K1", true, "K1", 2},  {"K9", true, "K9", 2},
      {"K10", true, "K10", 3}, {"K12", true, "K12", 3}, {"K31", true, "K31", 3},
      {"K", false, "", 0},     {"", false, "", 0},      {"Kx", false, "", 0}, {"K0", false, "", 0},
  };
  for (const Case &c : cases) {
    std::string text;
    int advance = 0;
    EXPECT_EQ(ComponentKeyText(c.label, text, advance), c.ok) << c.label;
    if (!c.ok) continue;
    EXPECT_EQ(text, c.text) << c.label;
    EXPECT_EQ(advance, c.advance) << c.label;
  }
}

TEST(KeypadKeys, FunctionDialogChoices) {
  EXPECT_STREQ(FunctionKeyText(1), "ABS(");
  EXPECT_STREQ(FunctionKeyText(2), "FIX(");
  EXPECT_EQ(FunctionKeyText(0), nullptr);
  EXPECT_EQ(FunctionKeyText(3), nullptr);
}

TEST(KeypadInsert, AtTheInsertionPointOrAppended) {
  struct Case {
    const char *text;
    int pos;
    const char *key;
    int advance;
    const char *want;
    int wantPos;
  };
  const Case cases[] = {
      // Append mode: at the end, the insertion point stays.
      {"", 999, "sin(", 4, "sin(", 999},
      {"x+1", 999, "*", 1, "x+1*", 999},
      {"x+1", 901, "*", 1, "x+1*", 901},
      // An index: at that character, then moved on by the advance.
      {"0123456789abcdef", 12, "sin(", 4, "0123456789absin(cdef", 16},
      {"abc", 0, "K12", 3, "K12abc", 3},
      {"abc", 3, "x", 1, "abcx", 4},
      // Characters, not bytes: the prefix's Cyrillic letters count one each.
      {"ЛСГ3(x)", 5, "2*", 2, "ЛСГ3(2*x)", 7},
      // An index past the text appends and the point stays at the text's end.
      {"abc", 40, "x", 1, "abcx", 4},
      {"abc", 900, "x", 1, "abcx", 4},
      // A point below the start inserts at the start.
      {"abc", -5, "x", 1, "xabc", 1},
  };
  for (const Case &c : cases) {
    const KeypadEdit e = InsertKeyText(c.text, c.pos, c.key, c.advance);
    EXPECT_EQ(e.text, c.want) << c.text << " @" << c.pos;
    EXPECT_EQ(e.pos, c.wantPos) << c.text << " @" << c.pos;
  }
}

TEST(KeypadPosition, FromAClickOverTheBox) {
  const std::string sixty(60, 'x');
  struct Case {
    int x;
    std::string text;
    int want;
  };
  const std::vector<Case> cases = {
      {100, sixty, 12}, {80, sixty, 10}, {1, sixty, 0},     {7, sixty, 0},   {8, sixty, 1},
      {439, sixty, 54}, {0, sixty, 999}, {440, sixty, 999}, {-3, sixty, 999}, {1000, sixty, 999},
      // Right of a short text: its end.
      {100, "sin(x)", 6}, {9, "", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(FormulaPosFromClick(c.x, c.text), c.want) << "x=" << c.x;
}

TEST(KeypadPosition, TypingMovesItOn) {
  const std::string text(40, 'x');
  int pos = FormulaPosFromClick(80, text);  // 10
  for (int i = 0; i < 3; ++i) pos = FormulaPosAfterTyping(pos, text);
  EXPECT_EQ(pos, 13);
  EXPECT_EQ(FormulaPosAfterTyping(999, text), 1000);  // append mode stays append mode
  EXPECT_EQ(FormulaPosAfterTyping(3, "abc"), 3);      // never past the text
}

TEST(KeypadDelete, RemovesTheLastCharacter) {
  struct Case {
    const char *line;
    int pos;
    const char *want;
    int wantPos;
  };
  const Case cases[] = {
      {"", 5, "", 5},            // nothing to delete: nothing changes
      {"", 999, "", 999},
      {"abcdef", 2, "abcde", 1}, // the last character, wherever the point is
      {"abc", 999, "ab", 998},   // still append mode
      {"abc", 0, "ab", 0},       // never below the start
      {"abc", 3, "ab", 2},
      {"x", 3, "", 0},           // never past the text
      {"НСГ", 999, "НС", 998},   // a whole Cyrillic letter
      {"x+Г", 3, "x+", 2},
  };
  for (const Case &c : cases) {
    const KeypadEdit e = DeleteLastChar(c.line, c.pos);
    EXPECT_EQ(e.text, c.want) << c.line;
    EXPECT_EQ(e.pos, c.wantPos) << c.line;
  }
}

TEST(KeypadDelete, RepeatedFromAppendModeStaysInsideTheText) {
  std::string line(200, 'x');
  int pos = 999;
  for (int i = 0; i < 150; ++i) {
    const KeypadEdit e = DeleteLastChar(line, pos);
    line = e.text;
    pos = e.pos;
    if (pos <= kFormulaPosIndexMax) {
      EXPECT_LE(pos, static_cast<int>(line.size())) << "after " << i + 1;
      EXPECT_GE(pos, 0);
    }
  }
  EXPECT_EQ(line.size(), 50u);
  // A key now goes to a place inside the text.
  const KeypadEdit e = InsertKeyText(line, pos, "+", 1);
  EXPECT_EQ(e.text.size(), 51u);
}

TEST(ShiftDialog, TextOfTheShiftedComponent) {
  EXPECT_EQ(ShiftCallText(2, 1, 5), "D(K2;-5)");
  EXPECT_EQ(ShiftCallText(2, 7, 5), "D(K2;-5)");
  EXPECT_EQ(ShiftCallText(3, 0, 10), "D(K3;10)");
  EXPECT_EQ(ShiftCallText(12, 0, 0), "D(K12;0)");
}

TEST(ShiftDialog, SamplesAndSeconds) {
  EXPECT_DOUBLE_EQ(ShiftSeconds(10, 8e-10), 8e-9);
  EXPECT_DOUBLE_EQ(ShiftSeconds(0, 8e-10), 0.0);
  struct Case {
    double seconds, dt;
    int want;
  };
  const Case cases[] = {
      {1e-9, 8e-10, 2},     // 1.25 samples: 2 cover it
      {8e-9, 8e-10, 10},
      {8.8e-9, 8e-10, 11},  // 11.000000000000002 by division: 11, not 12
      {1.2e-9, 4e-10, 3},
      {0.5 * 8e-10, 8e-10, 1},
      {0.0, 8e-10, 0},
      {-1e-9, 8e-10, 0},
      {1.0, 8e-10, 5000009},  // held at the field's maximum
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShiftSamples(c.seconds, c.dt, 5000009), c.want) << c.seconds << " / " << c.dt;
}

TEST(ShiftDialog, WholeSampleCountsSurviveTheRoundTrip) {
  // Seconds shown for n samples give n back, for both sampling periods.
  for (double dt : {8e-10, 4e-10}) {
    int wrong = 0;
    for (int n = 0; n <= 200000; ++n)
      if (ShiftSamples(ShiftSeconds(n, dt), dt, 5000009) != n) ++wrong;
    EXPECT_EQ(wrong, 0) << "dt " << dt;
  }
}

}  // namespace
