/*
 * Holds the keypad's editing rules apart from the panel: the key-to-text table, insertion at a
 * character index or in append mode, and the insertion point after clicks, typing and deletes. It
 * also builds the texts of the shift and function dialogs. Every position is a character count,
 * turned into byte offsets through the UTF-8 helpers only when the text is cut.
 */
#include "formula/keypad_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ui/wavsmith_uir.h"

namespace wavsmith {

namespace {

// Each advance equals the character length of its text, so an indexed insertion point ends just
// after the inserted key.
constexpr KeypadKey kKeys[] = {
    {PR_C_1, "sin(", 4},  {PR_C_2, "cos(", 4},     {PR_C_3, "tg(", 3},   {PR_C_4, "ctg(", 4},
    {PR_C_5, "ln(", 3},   {PR_C_6, "log10(", 6},   {PR_C_7, "exp(", 4},  {PR_C_8, "sqrt(", 5},
    {PR_C_116, "H(", 2},  {PR_C_115, "d(", 2},     {PR_C_31, "pi", 2},   {PR_C_32, "e", 1},
    {PR_C_33, "x", 1},    {PR_C_34, "(", 1},       {PR_C_35, ")", 1},    {PR_C_26, ".", 1},
    {PR_C_25, "0", 1},    {PR_C_16, "1", 1},       {PR_C_17, "2", 1},    {PR_C_18, "3", 1},
    {PR_C_19, "4", 1},    {PR_C_20, "5", 1},       {PR_C_21, "6", 1},    {PR_C_22, "7", 1},
    {PR_C_23, "8", 1},    {PR_C_24, "9", 1},       {PR_C_11, "+", 1},    {PR_C_12, "-", 1},
    {PR_C_13, "*", 1},    {PR_C_14, "/", 1},       {PR_C_15, "^", 1},
};

int Clamp(int pos, std::size_t length) {
  if (pos < 0) return 0;
  if (static_cast<std::size_t>(pos) > length) return static_cast<int>(length);
  return pos;
}

}  // namespace

const KeypadKey *FindKeypadKey(int control) {
  for (const KeypadKey &k : kKeys)
    if (k.control == control) return &k;
  return nullptr;
}

int ClampFormulaPos(int pos, std::string_view text) {
  // Any value above the index limit means append mode and passes through unclamped.
  if (pos > kFormulaPosIndexMax) return pos;
  return Clamp(pos, Utf8Length(text));
}

KeypadEdit InsertKeyText(std::string_view text, int pos, std::string_view key, int advance) {
  KeypadEdit e;
  if (pos > kFormulaPosIndexMax) {
    e.text.reserve(text.size() + key.size());
    e.text.append(text).append(key);
    e.pos = pos;
    return e;
  }
  const int at = ClampFormulaPos(pos, text);
  // The character index is turned into a byte offset so that a multi-byte character is never
  // split.
  const std::size_t cut = Utf8Offset(text, static_cast<std::size_t>(at));
  e.text.reserve(text.size() + key.size());
  e.text.append(text.substr(0, cut)).append(key).append(text.substr(cut));
  e.pos = at + advance;
  return e;
}

bool ComponentKeyText(std::string_view label, std::string &text, int &advance) {
  if (label.size() < 2) return false;
  // The number after the first character, as the label shows it ("K12").
  long number = 0;
  std::size_t i = 1;
  for (; i < label.size() && label[i] >= '0' && label[i] <= '9'; ++i) {
    number = number * 10 + (label[i] - '0');
    // Stopping past a million keeps the number within the 16-byte buffer ("K1000000" needs 9
    // bytes).
    if (number > 1000000) return false;
  }
  if (i == 1 || number < 1) return false;
  char buf[16];
  std::snprintf(buf, sizeof buf, "K%ld", number);
  text = buf;
  // For example "K12" gives "K12" with advance 3; "K7" gives advance 2.
  advance = number < 10 ? 2 : 3;
  return true;
}

const char *FunctionKeyText(int choice) {
  if (choice == 1) return "ABS(";
  if (choice == 2) return "FIX(";
  return nullptr;
}

int FormulaPosFromClick(int x, std::string_view text) {
  if (x < 1 || x > kFormulaClickMaxX) return kFormulaPosAppend;
  // For example x = 100 gives character 12, or the text's length when the text is shorter.
  return Clamp(x / kFormulaCharWidth, Utf8Length(text));
}

int FormulaPosAfterTyping(int pos, std::string_view text) {
  // Append mode moves one further but stays above the index limit, so it remains append mode; the
  // limit check avoids int overflow.
  if (pos > kFormulaPosIndexMax) return pos < std::numeric_limits<int>::max() ? pos + 1 : pos;
  return ClampFormulaPos(pos + 1, text);
}

KeypadEdit DeleteLastChar(std::string_view line, int pos) {
  KeypadEdit e;
  e.text.assign(line);
  e.pos = pos;
  if (line.empty()) return e;
  e.text.resize(Utf8LastOffset(line));
  // pos - 1 from append mode (999 to 998) stays in append mode; only 901 drops to 900 and is then
  // clamped to the length.
  e.pos = ClampFormulaPos(pos - 1, e.text);
  return e;
}

std::string ShiftCallText(int number, int direction, int samples) {
  char buf[64];
  // For example number 3, direction 1 and samples 10 give "D(K3;-10)".
  std::snprintf(buf, sizeof buf, "D(K%d;%s%d)", number, direction != 0 ? "-" : "", samples);
  return buf;
}

double ShiftSeconds(int samples, double dt) { return samples * dt; }

int ShiftSamples(double seconds, double dt, int maxSamples) {
  // A zero, negative or NaN dt, a non-finite time or a non-positive time gives 0 samples.
  if (!(dt > 0.0) || !std::isfinite(seconds) || seconds <= 0.0) return 0;
  const double q = seconds / dt;
  if (q >= static_cast<double>(maxSamples)) return maxSamples;
  // A quotient a few units in the last place above a whole number is that number.
  const double n = std::ceil(q - q * 1e-9);
  return n < 0.0 ? 0 : static_cast<int>(n);
}

}  // namespace wavsmith
