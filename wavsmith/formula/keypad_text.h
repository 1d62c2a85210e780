// Text editing of the formula keypad on the segment panel, without the panel: which text each
// key inserts, where it goes, the insertion point after a click or a typed character, deleting
// the last character and the texts of the shift and function dialogs. Qt-free, so the rules
// can be tested on their own; the callbacks only read and write the controls.
//
// Positions count characters (UTF-8 code points), as the text box shows them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formula/utf8_text.h"

namespace wavsmith {

// Insertion point: an index up to kFormulaPosIndexMax inserts at that character; a larger value
// appends at the end. The keypad starts in append mode.
inline constexpr int kFormulaPosAppend = 999;
inline constexpr int kFormulaPosIndexMax = 900;
// A click in the text box: 8 pixels per character, from x = 1 up to x = 439.
inline constexpr int kFormulaCharWidth = 8;
inline constexpr int kFormulaClickMaxX = 439;

// One key of the keypad: its control on the segment panel, the text it inserts and how far the
// insertion point moves after it.
struct KeypadKey {
  int control;
  const char *text;
  int advance;
};

// The key of a keypad control, nullptr when the control is not one of the text keys.
const KeypadKey *FindKeypadKey(int control);

// The insertion point kept inside the text: an index is held between 0 and the text's length;
// append mode stays as it is.
int ClampFormulaPos(int pos, std::string_view text);

struct KeypadEdit {
  std::string text;
  int pos = kFormulaPosAppend;
};

// Inserts `key` into `text` at the insertion point, or appends it in append mode. An index moves
// on by `advance`; append mode is left as it is.
KeypadEdit InsertKeyText(std::string_view text, int pos, std::string_view key, int advance);

// The text of a component key from its button label ("K12"): "K%d" of the number after the
// first character, advance 2 below K10 and 3 from K10 on. False when the label holds no number.
bool ComponentKeyText(std::string_view label, std::string &text, int &advance);

// The text of the function dialog's choice: "ABS(" for 1, "FIX(" for 2, nullptr otherwise.
const char *FunctionKeyText(int choice);

// Insertion point after a release of the mouse button at x pixels over the text box holding
// `text`: the character under the pointer (at most the end of the text), or append mode when x
// lies outside 1 .. 439.
int FormulaPosFromClick(int x, std::string_view text);

// Insertion point after a change typed into the text box, which now holds `text`: one further.
int FormulaPosAfterTyping(int pos, std::string_view text);

// Removes the last character of `line` (wherever the insertion point is) and moves the
// insertion point back by one, never below 0. An empty line stays as it is.
KeypadEdit DeleteLastChar(std::string_view line, int pos);

// "D(K%d;%s%d)": component `number`, a minus when `direction` is not 0 (advance), `samples`.
std::string ShiftCallText(int number, int direction, int samples);

// The shift dialog's two fields: seconds from samples, and the fewest whole samples that cover
// a time (held within 0 .. maxSamples). A quotient that misses a whole number only by rounding
// (11 * dt / dt) counts as that number.
double ShiftSeconds(int samples, double dt);
int ShiftSamples(double seconds, double dt, int maxSamples);

}  // namespace wavsmith
