/*
 * Compiles a formula text into the three node tables of CompiledFormula and builds the failure
 * messages in English or Russian. Run strips spaces and checks the length and the parenthesis
 * counts. It then repeatedly cuts the right-most function call out of the text and replaces it
 * with "ff<n>", after first cutting that call's argument groups, innermost first, into "ww<m>"
 * nodes. The remaining groups are cut innermost first into "mm<g>" nodes, and a last pass compiles
 * what is left as the top level. Tokenize lets a node name only nodes already made, so each table
 * is in evaluation order, and every failure is stored in failure_ by the helper that detects it
 * and returned by Run.
 */
#include "formula/formula_compiler.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "formula/utf8_text.h"

namespace wavsmith {

// Order matters: on a tie Run keeps the earlier entry when two names start within one character of
// each other. This is why "ctg" wins on "ctg(", where "tg" is also found one character later.
const char kFormulaFunctionNames[kFormulaFunctionCount][9] = {
    "sin", "cos", "ctg", "tg", "tan", "log10", "ln",
    "exp", "sqrt", "d", "H", "D", "ABS", "FIX"};

int FormulaComponents::SlotOf(int number) const {
  if (komponMap == nullptr || number < 1 || number > kFormulaKomponNumbers) {
    return -1;
  }
  // Entries hold slot + 1, so 0 or below means the component is absent; e.g. komponMap[1] == 4
  // puts K2 in slot 3.
  const int32_t entry = komponMap[number - 1];
  return entry > 0 ? entry - 1 : -1;
}

namespace {

constexpr const char kTitleEn[] = "Error in formula.";
constexpr const char kTitleRu[] = "Ошибка задания формулы.";

struct MessageText {
  const char *en;
  const char *ru;
};

// Patterns containing "%s" are completed by Fill with a piece of the formula; the others are used
// as they stand.
MessageText TextOf(FormulaError error) {
  switch (error) {
    case FormulaError::None:
      return {"", ""};
    case FormulaError::Empty:
      return {"Empty string.", "Пустая строка."};
    case FormulaError::ParenCount:
      return {"The number of opening parentheses do not match the number of closing.",
              "Количество открывающихся скобок не соответствует количеству закрывающихся."};
    case FormulaError::FunctionName:
      return {"Not exact assignment of the function name.",
              "Неточное задание имени функции."};
    case FormulaError::UnknownSymbol:
      return {"Unknown simbol: %s\n", "Неопознанный символ: %s\n"};
    case FormulaError::TooLong:
      return {"The formula is longer than 255 characters.",
              "Формула длиннее 255 символов."};
    case FormulaError::TooManyCalls:
      return {"The formula has more than 22 function calls.",
              "В формуле больше 22 вызовов функций."};
    case FormulaError::TooManyGroups:
      return {"The formula has more than 21 groups in parentheses.",
              "В формуле больше 21 группы в скобках."};
    case FormulaError::TooManyArgGroups:
      return {"The function arguments have more than 22 groups in parentheses.",
              "В аргументах функций больше 22 групп в скобках."};
    case FormulaError::TooManyOperands:
      return {"More than 30 operands at one level of the formula: %s",
              "Больше 30 операндов на одном уровне формулы: %s"};
    case FormulaError::NumberTooLong:
      return {"Number out of range (at most 18 digits before the point): %s",
              "Число вне допустимого диапазона (не больше 18 цифр до точки): %s"};
    case FormulaError::Nesting:
      return {"The parentheses are not properly nested.",
              "Скобки расставлены неправильно."};
    case FormulaError::NoComponent:
      return {"There is no component %s on the segment.",
              "Компоненты %s нет на сегменте."};
    case FormulaError::OwnComponent:
      return {"The formula refers to its own component %s.",
              "Формула ссылается на свою же компоненту %s."};
    case FormulaError::ShiftOperand:
      return {"The first operand of D must be a component, as in D(K1;3).",
              "Первый операнд D должен быть компонентой, например D(K1;3)."};
    case FormulaError::NoRoom:
      return {"No room for the samples of the segment.", "Нет места для отсчётов сегмента."};
  }
  // Reached only for a value outside the listed enumerators.
  return {"", ""};
}

// Replaces the first "%s" of `pattern` by `detail`.
std::string Fill(const char *pattern, std::string_view detail) {
  std::string s(pattern);
  // Only the first placeholder is replaced; a pattern without one ignores detail.
  const std::size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, detail);
  return s;
}

// "ff", "mm" or "ww" and a node number.
std::string NodeName(char letter, int n) {
  // NodeName('m', 3) gives "mm3"; Tokenize recognises node names only by this doubled letter.
  std::string s(2, letter);
  s += std::to_string(n);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// A decimal number at text[at]: digits, an optional fraction and an optional
// exponent, read whole as strtod would read its decimal form (independent of
// the locale). Returns the end offset, or `at` when no digit starts there.
struct ScannedNumber {
  std::size_t end;
  double value;
  bool overflow;  // magnitude beyond double
};

ScannedNumber ScanNumber(std::string_view text, std::size_t at) {
  std::size_t i = at;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return {at, 0.0, false};
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      ++j;
    }
    // An "e" not followed by digits is left unread, so "2e" scans as 2 and the "e" stays for the
    // caller; the sign already seen is then forgotten.
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    } else {
      negativeExponent = false;
    }
  }
  double value = 0.0;
  const auto r = std::from_chars(text.data() + at, text.data() + i, value,
                                 std::chars_format::general);
  // from_chars leaves value unchanged on this error. Overflow is flagged only for a non-negative
  // exponent: "1e400" sets it, while "1e-400" gives 0.0 with no flag.
  if (r.ec == std::errc::result_out_of_range) {
    // Too small rounds to 0; too large cannot be written as a token.
    return {i, 0.0, !negativeExponent};
  }
  return {i, value, false};
}

// "%.12f" of a non-negative value; false when it does not fit a token.
bool Fixed12(double value, char (&out)[32]) {
  // 400 characters hold the fixed form of any finite double: at most 309 integer digits plus the
  // point and 12 decimals.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value,
                               std::chars_format::fixed, 12);
  if (r.ec != std::errc()) return false;
  const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
  // The point and 12 decimals take 13 characters, so a 31-character token leaves 18 integer
  // digits. For example, 1e17 (18 digits) gives a 31-character text and fits, while 1e18 needs 32
  // and is refused.
  if (n > static_cast<std::size_t>(kFormulaMaxTokenText)) return false;
  std::memcpy(out, buf, n);
  out[n] = '\0';
  return true;
}

void SetText(FormulaToken &token, std::string_view text) {
  // Longer text is cut to 31 characters, which leaves room for the terminator in the 32-byte
  // field.
  const std::size_t n = std::min<std::size_t>(text.size(), kFormulaMaxTokenText);
  std::memcpy(token.text, text.data(), n);
  token.text[n] = '\0';
}

// Formula is the top level and its groups, where a reference must be followed by an operator and
// ww names are refused. CallArgument is a call's argument, where ";" separates operands.
// ArgumentGroup is a group inside such an argument.
enum class Context { Formula, CallArgument, ArgumentGroup };

// Holds one compilation: the output tables being filled and the failure that a helper records
// before returning false.
class Compiler {
 public:
  Compiler(const FormulaComponents &components, bool english, CompiledFormula &out)
      : components_(components), english_(english), out_(out) {}

  FormulaOutcome Run(std::string_view text);

 private:
  // The bool helpers store this result in failure_ and return false; Run returns failures
  // directly.
  FormulaOutcome Fail(FormulaError e, std::string_view detail = {}) {
    return FormulaFailure(e, english_, detail);
  }
  bool ParseFunctionCall(int function, std::size_t offset, std::string &work);
  bool ParseFunctionArgument(std::string &argument);
  // Compiles the innermost group of `work` into the next group node while the
  // group table holds fewer than `groupCount` nodes, else the whole remaining
  // text as the top level.
  bool ParseBracketGroups(std::size_t groupCount, std::string &work);
  bool Tokenize(std::string_view text, FormulaNode &node, Context context,
                char sign, int callLimit, int wwLimit, int mmLimit);
  // Reads the node number after "ff", "mm" or "ww"; false when none is there.
  bool ReadIndex(std::string_view text, std::size_t at, std::size_t &end, int &index);
  // A number written right after the ")" of a call or a group would run into the node name
  // that replaced it ("sin(x)0.5" becomes "ff00.5") and be read as part of the node number:
  // such a formula is refused with message 4, quoting the text from the node name on.
  bool NumberAfterNode(const std::string &work, std::size_t nameAt, std::size_t nameLength);

  const FormulaComponents &components_;
  bool english_;
  CompiledFormula &out_;
  // Meaningful only after a helper has returned false.
  FormulaOutcome failure_;
};

FormulaOutcome Compiler::Run(std::string_view text) {
  // Zeroing sets every table count to 0 and every token text to empty before anything is added, so
  // a failure leaves only the nodes made so far.
  std::memset(&out_, 0, sizeof out_);
  if (text.empty()) return Fail(FormulaError::Empty);
  // The limit counts characters decoded from UTF-8, not bytes.
  if (Utf8Length(text) > static_cast<std::size_t>(kFormulaMaxText)) {
    return Fail(FormulaError::TooLong);
  }

  std::string work;
  work.reserve(text.size());
  // Spaces are dropped before any offset is taken, so "sin (x)" becomes "sin(x)" and passes the
  // "(" test.
  for (char c : text) {
    if (c != ' ') work.push_back(c);
  }

  std::size_t opening = 0, closing = 0;
  for (char c : work) {
    opening += c == '(';
    closing += c == ')';
  }
  // Equal counts do not prove nesting: ")(" passes here and is refused later with Nesting.
  if (opening != closing) return Fail(FormulaError::ParenCount);

  // Function calls, the right-most first.
  for (;;) {
    int choice = -1;
    int choiceOffset = 0;
    for (int f = 0; f < kFormulaFunctionCount; ++f) {
      std::size_t cursor = 0;
      const int offset = FindFunctionName(kFormulaFunctionNames[f], work, cursor);
      // -2 means some occurrence lacks a "(" right after it, as in "sinx", and the formula is
      // refused at once.
      if (offset == -2) return Fail(FormulaError::FunctionName);
      if (offset < 0) continue;
      // The right-most call is the innermost. An offset replaces the choice only when it lies more
      // than one character further right, so on "ctg(x)" ctg (offset 0) keeps the choice over "tg"
      // (offset 1).
      if (choice < 0 || offset > choiceOffset + 1) {
        choice = f;
        choiceOffset = offset;
      }
    }
    if (choice < 0) break;
    if (out_.Formula.count >= kFormulaMaxNodes) return Fail(FormulaError::TooManyCalls);
    if (!ParseFunctionCall(choice, static_cast<std::size_t>(choiceOffset), work)) {
      return failure_;
    }
  }

  // Groups, innermost first, then the top level.
  std::size_t groups = 0;
  // Calls are gone from work by now, so every remaining "(" opens a plain group.
  for (char c : work) groups += c == '(';
  if (groups + 1 > static_cast<std::size_t>(kFormulaMaxNodes)) {
    return Fail(FormulaError::TooManyGroups);
  }
  // The first groups passes cut one group each; the extra pass compiles the rest as the top level,
  // which therefore becomes the last FormulaMM node.
  for (std::size_t g = 0; g <= groups; ++g) {
    if (!ParseBracketGroups(groups, work)) return failure_;
  }
  return FormulaOutcome{};
}

bool Compiler::ParseFunctionCall(int function, std::size_t offset, std::string &work) {
  // FindFunctionName guaranteed a "(" right after the name, so open is its offset.
  const std::size_t open = offset + std::strlen(kFormulaFunctionNames[function]);
  // The argument ends at the ")" that matches: every "(" met before the
  // current end moves the end on to the next ")".
  std::size_t close = work.find(')', open + 1);
  if (close == std::string::npos) {
    failure_ = Fail(FormulaError::Nesting);
    return false;
  }
  // For "sin((x+1)*2)" the first ")" found closes "(x+1"; the inner "(" then moves close on to the
  // final ")", giving the argument "(x+1)*2".
  for (std::size_t p = open + 1; p < close; ++p) {
    if (work[p] == '(') {
      close = work.find(')', close + 1);
      if (close == std::string::npos) {
        failure_ = Fail(FormulaError::Nesting);
        return false;
      }
    }
  }
  std::string argument = work.substr(open + 1, close - open - 1);
  const int n = out_.Formula.count;
  const std::string nodeName = NodeName('f', n);
  // The whole call, from its name through its ")", becomes "ff<n>", which later nodes read as the
  // call's value.
  work.replace(offset, close + 1 - offset, nodeName);
  if (NumberAfterNode(work, offset, nodeName.size())) return false;

  FormulaNode &node = out_.Formula.nodes[n];
  // Set before Tokenize, which keeps this name while it clears the rest of the node.
  std::strcpy(node.name, kFormulaFunctionNames[function]);
  out_.function[n] = static_cast<int16_t>(function);

  char sign = '+';
  // A leading "-" becomes the sign of token 0 rather than an operator.
  if (!argument.empty() && argument[0] == '-') {
    sign = '-';
    argument.erase(0, 1);
  }
  std::size_t groups = 0;
  for (char c : argument) groups += c == '(';
  // The argument's groups take consecutive FormulaWW nodes, innermost first, recorded as
  // wwFirst[n] and, after the loop, wwCount[n].
  out_.wwFirst[n] = out_.FormulaWW.count;
  for (std::size_t r = 0; r < groups; ++r) {
    if (!ParseFunctionArgument(argument)) return false;
  }
  out_.wwCount[n] = static_cast<int16_t>(out_.FormulaWW.count - out_.wwFirst[n]);

  // Node references allowed in the argument: calls extracted before this one
  // and every argument group made so far (all evaluated before it).
  if (!Tokenize(argument, node, Context::CallArgument, sign, n,
                out_.FormulaWW.count, 0)) {
    return false;
  }
  if (function == kFnShift) {
    // D reads a component row directly: its first operand must name one.
    if (node.tokens[0].text[0] != 'K') {
      // For example "D(3;K1)" is refused here, because token 0 holds the number 3.
      failure_ = Fail(FormulaError::ShiftOperand);
      return false;
    }
  }
  // The count grows only on success, so n is also the number of calls that this call's argument
  // may name.
  out_.Formula.count = static_cast<int16_t>(n + 1);
  return true;
}

bool Compiler::ParseFunctionArgument(std::string &argument) {
  // The last "(" has no "(" after it, so it and the next ")" enclose an innermost group.
  const std::size_t open = argument.rfind('(');
  const std::size_t close = argument.find(')', open + 1);
  if (open == std::string::npos || close == std::string::npos) {
    failure_ = Fail(FormulaError::Nesting);
    return false;
  }
  const int m = out_.FormulaWW.count;
  if (m >= kFormulaMaxNodes) {
    failure_ = Fail(FormulaError::TooManyArgGroups);
    return false;
  }
  std::string content = argument.substr(open + 1, close - open - 1);
  const std::string nodeName = NodeName('w', m);
  // The group, with its parentheses, becomes "ww<m>" in the argument, which the caller tokenizes
  // afterwards.
  argument.replace(open, close - open + 1, nodeName);
  if (NumberAfterNode(argument, open, nodeName.size())) return false;
  char sign = '+';
  if (!content.empty() && content[0] == '-') {
    sign = '-';
    content.erase(0, 1);
  }
  // callLimit counts the calls finished so far, not the one being parsed; wwLimit m admits only
  // groups cut earlier.
  if (!Tokenize(content, out_.FormulaWW.nodes[m], Context::ArgumentGroup, sign,
                out_.Formula.count, m, 0)) {
    return false;
  }
  out_.FormulaWW.count = static_cast<int16_t>(m + 1);
  return true;
}

bool Compiler::ParseBracketGroups(std::size_t groupCount, std::string &work) {
  const int g = out_.FormulaMM.count;
  std::string content;
  // On the final pass (g == groupCount) no "(" remains, and the whole text is the top level.
  if (static_cast<std::size_t>(g) >= groupCount) {
    content = work;
  } else {
    const std::size_t open = work.rfind('(');
    const std::size_t close =
        open == std::string::npos ? std::string::npos : work.find(')', open + 1);
    if (close == std::string::npos) {
      failure_ = Fail(FormulaError::Nesting);
      return false;
    }
    content = work.substr(open + 1, close - open - 1);
    const std::string nodeName = NodeName('m', g);
    work.replace(open, close - open + 1, nodeName);
    if (NumberAfterNode(work, open, nodeName.size())) return false;
  }
  char sign = '+';
  if (!content.empty() && content[0] == '-') {
    sign = '-';
    content.erase(0, 1);
  }
  // Group and top-level nodes may name every call and every earlier group, but no argument group.
  if (!Tokenize(content, out_.FormulaMM.nodes[g], Context::Formula, sign,
                out_.Formula.count, 0, g)) {
    return false;
  }
  out_.FormulaMM.count = static_cast<int16_t>(g + 1);
  return true;
}

bool Compiler::NumberAfterNode(const std::string &work, std::size_t nameAt, std::size_t nameLength) {
  const std::size_t after = nameAt + nameLength;
  // Returns true when it has failed; e.g. "(x)2" becomes "mm02", and "mm02" is the quoted detail.
  if (after >= work.size() || !(IsDigit(work[after]) || work[after] == '.')) return false;
  failure_ = Fail(FormulaError::UnknownSymbol, std::string_view(work).substr(nameAt));
  return true;
}

bool Compiler::ReadIndex(std::string_view text, std::size_t at, std::size_t &end,
                         int &index) {
  // Uses the full number syntax, so "ff1.5" reads index 1 and "ff1e1" reads index 10.
  const ScannedNumber number = ScanNumber(text, at);
  if (number.end == at) return false;
  end = number.end;
  // Truncated toward zero; anything beyond the tables names no node.
  index = (number.overflow || number.value >= 1e6) ? 1000000
                                                   : static_cast<int>(number.value);
  return true;
}

bool Compiler::Tokenize(std::string_view text, FormulaNode &node, Context context,
                        char sign, int callLimit, int wwLimit, int mmLimit) {
  // The node is cleared, but its name is saved first, because a call node receives its function
  // name before it is tokenized.
  char name[sizeof node.name];
  std::memcpy(name, node.name, sizeof name);  // a call node's function name
  std::memset(&node, 0, sizeof node);
  std::memcpy(node.name, name, sizeof name);
  int position = 0;
  // Callers strip a leading "-" and pass it here as the first operand's sign.
  node.tokens[0].op = sign;
  const bool formula = context == Context::Formula;

  auto unknown = [&](std::size_t at) {
    // The message quotes the text from the offending character to the end.
    failure_ = Fail(FormulaError::UnknownSymbol, text.substr(at));
    return false;
  };
  // In the formula context a component or node reference must be followed by
  // the end of the text or an operator.
  auto followed = [&](std::size_t at) {
    return !formula || at >= text.size() || IsOperator(text[at]);
  };
  auto next = [&](char op) {
    // Positions 0 .. 29 are allowed; starting a 31st operand fails, and the message quotes the
    // whole node text.
    if (position + 1 >= kFormulaMaxOperands) {
      failure_ = Fail(FormulaError::TooManyOperands, text);
      return false;
    }
    ++position;
    node.tokens[position].op = op;
    return true;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // An operand fills the token at the current position; only an operator or ";" advances it.
    FormulaToken &token = node.tokens[position];
    if (IsOperator(c)) {
      if (!next(c)) return false;
      ++i;
    } else if (IsDigit(c)) {
      // A number never carries its own sign, because "-" is read as an operator, so Fixed12
      // receives a non-negative value.
      const ScannedNumber number = ScanNumber(text, i);
      char fixed[32];
      if (number.overflow || !Fixed12(number.value, fixed)) {
        failure_ = Fail(FormulaError::NumberTooLong, text.substr(i, number.end - i));
        return false;
      }
      SetText(token, fixed);
      token.ref = 0;
      i = number.end;
    } else if (c == 'x' || c == 'X' || c == 't') {
      SetText(token, "x");
      token.ref = 0;
      ++i;
    } else if (c == 'p' || c == 'P') {
      // Only "pi" or "Pi" is accepted; a lone "p" is an unknown symbol.
      if (i + 1 >= text.size() || text[i + 1] != 'i') return unknown(i);
      SetText(token, "3.141592653590");
      token.ref = 0;
      i += 2;
    } else if (c == 'e') {
      SetText(token, "2.718282");
      token.ref = 0;
      ++i;
    } else if (c == 'K') {
      // The number after K uses the full syntax and is truncated, so "K2.7" is component 2 and is
      // written "K2".
      const ScannedNumber number = ScanNumber(text, i + 1);
      if (number.end == i + 1) return unknown(i);
      const double value = number.overflow ? 1e9 : number.value;
      const int k = value >= 1e6 ? 1000000 : static_cast<int>(value);
      std::string name(1, 'K');
      // A number beyond the integer range is named as typed, not by the stand-in value.
      if (value >= 1e6)
        name += text.substr(i + 1, number.end - i - 1);
      else
        name += std::to_string(k);
      const int slot = (k >= 1 && k <= kFormulaKomponNumbers) ? components_.SlotOf(k) : -1;
      // Numbers outside 1..31 are always refused. The slot test applies only when a map is given,
      // and the empty-row test only when row is also set.
      if (k < 1 || k > kFormulaKomponNumbers ||
          (components_.komponMap != nullptr &&
           (slot < 0 || (components_.row && components_.row(slot).empty())))) {
        failure_ = Fail(FormulaError::NoComponent, name);
        return false;
      }
      // Without a map slot stays -1, so this test never fires then.
      if (slot >= 0 && slot == components_.ownSlot) {
        failure_ = Fail(FormulaError::OwnComponent, name);
        return false;
      }
      SetText(token, name);
      token.ref = k;
      i = number.end;
      if (!followed(i)) return unknown(i);
    } else if ((c == 'f' || c == 'm' || c == 'w') && i + 1 < text.size() &&
               text[i + 1] == c) {
      // ww names exist only inside call arguments.
      if (c == 'w' && formula) return unknown(i);
      std::size_t end = 0;
      int index = 0;
      if (!ReadIndex(text, i + 2, end, index)) return unknown(i);
      // Only nodes computed earlier in the same sample can be named.
      const int limit = c == 'f' ? callLimit : c == 'm' ? mmLimit : wwLimit;
      // E.g. in the argument of the third call extracted (callLimit 2), "ff2" is refused.
      if (index >= limit) return unknown(i);
      // The name is rebuilt from the index, so "ff01" is stored as "ff1".
      SetText(token, NodeName(c, index));
      token.ref = index;
      i = end;
      if (c != 'w' && !followed(i)) return unknown(i);
    } else if (c == ';' && context == Context::CallArgument) {
      // ";-" makes the next operand subtracted and a plain ";" adds it. So "D(K1;3)" gives tokens
      // "K1" and "3.000000000000", the second with operator '+'.
      if (i + 1 < text.size() && text[i + 1] == '-') {
        if (!next('-')) return false;
        i += 2;
      } else {
        if (!next('+')) return false;
        ++i;
      }
    } else {
      return unknown(i);
    }
  }
  // At least one position is always counted, even for empty text.
  node.count = static_cast<int16_t>(position + 1);
  return true;
}

}  // namespace

int FindFunctionName(std::string_view name, std::string_view text, std::size_t &cursor) {
  if (name.empty()) return -1;
  int last = -1;
  std::size_t at = text.find(name);
  while (at != std::string_view::npos) {
    cursor = at;
    // Every occurrence is checked, so "sin(x)+sinx" gives -2 although its first occurrence is
    // valid; the "(" test is skipped for the name "(".
    if (name != "(") {
      const std::size_t after = at + name.size();
      if (after >= text.size() || text[after] != '(') return -2;
    }
    last = static_cast<int>(at);
    at = text.find(name, at + 1);
  }
  return last;
}

FormulaOutcome FormulaFailure(FormulaError error, bool english, std::string_view detail) {
  FormulaOutcome o;
  if (error == FormulaError::None) return o;
  const MessageText t = TextOf(error);
  // Only an empty text gives result 1; every other error gives -1.
  o.result = error == FormulaError::Empty ? 1 : -1;
  o.error = error;
  o.title = english ? kTitleEn : kTitleRu;
  o.text = Fill(english ? t.en : t.ru, detail);
  return o;
}

FormulaOutcome CompileFormula(std::string_view text, const FormulaComponents &components,
                              bool english, CompiledFormula &out) {
  // A fresh Compiler is made per call, so no state carries over between compilations.
  Compiler compiler(components, english, out);
  return compiler.Run(text);
}

}  // namespace wavsmith
