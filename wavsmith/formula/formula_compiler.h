// Formula compiler: turns a formula text such as "sin(2*pi*1e6*x)*exp(-x/K2)"
// into three node tables (call nodes, argument-group nodes, group nodes).
// The compiler shows nothing: it returns a result code and, on failure, the
// title and text of the message the caller shows.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace wavsmith {

// Limits of the node tables.
inline constexpr int kFormulaMaxText = 255;      // characters of a formula
inline constexpr int kFormulaMaxNodes = 22;      // nodes per table
inline constexpr int kFormulaMaxTokens = 39;     // token positions per node
inline constexpr int kFormulaMaxOperands = 30;   // operands the evaluator takes
inline constexpr int kFormulaMaxTokenText = 31;  // characters of a token text
inline constexpr int kFormulaKomponNumbers = 31; // component numbers K1 .. K31

// The function table, in the order that decides which call is extracted next.
inline constexpr int kFormulaFunctionCount = 14;
enum FormulaFunction : int {
  kFnSin = 0, kFnCos, kFnCtg, kFnTg, kFnTan, kFnLog10, kFnLn,
  kFnExp, kFnSqrt, kFnImpulse /* d */, kFnStep /* H */, kFnShift /* D */,
  kFnAbs, kFnFix
};
extern const char kFormulaFunctionNames[kFormulaFunctionCount][9];

// One compiled operand of a node.
struct FormulaToken {
  char text[32];  // "%.12f" number, "x", "K%d", "ff%d"/"mm%d"/"ww%d", or empty
  int32_t ref;    // component number or node number
  char op;        // operator in front of it; for token 0 the sign '+' or '-'
};

// One node: a call's argument, an argument group or a group.
struct FormulaNode {
  double value;
  char name[12];  // function name of a call node
  int16_t count;  // token positions in use, 1 .. kFormulaMaxOperands
  FormulaToken tokens[kFormulaMaxTokens];
};

struct FormulaTable {
  int16_t count;
  FormulaNode nodes[kFormulaMaxNodes];
};

// The output of one compilation. Call node n was extracted n-th (inner calls
// first); its argument groups are FormulaWW nodes wwFirst[n] .. wwFirst[n] +
// wwCount[n] - 1. The last FormulaMM node is the top level.
struct CompiledFormula {
  FormulaTable Formula;    // call nodes, named "ff%d" in the text
  FormulaTable FormulaWW;  // argument-group nodes, "ww%d"
  FormulaTable FormulaMM;  // group nodes, "mm%d"
  int16_t function[kFormulaMaxNodes];  // function index of each call node
  int16_t wwFirst[kFormulaMaxNodes];
  int16_t wwCount[kFormulaMaxNodes];
};

// The components a formula can name. komponMap has kFormulaKomponNumbers
// entries: entry n - 1 holds slot + 1 of component Kn, 0 when there is none.
// row(slot) gives the samples of a slot (empty when it holds none).
struct FormulaComponents {
  const int32_t *komponMap = nullptr;
  int ownSlot = -1;  // the slot the result is written to
  std::function<std::span<const double>(int slot)> row;

  // Slot of component `number`, or -1 when there is no such component.
  int SlotOf(int number) const;
};

enum class FormulaError {
  None,
  Empty,            // "Empty string." (result 1)
  ParenCount,       // numbers of "(" and ")" differ
  FunctionName,     // a function name without "(" after it
  UnknownSymbol,    // a character the tokenizer does not accept here
  TooLong,          // more than kFormulaMaxText characters
  TooManyCalls,
  TooManyGroups,
  TooManyArgGroups,
  TooManyOperands,
  NumberTooLong,    // a number whose "%.12f" form exceeds a token
  Nesting,          // parentheses equal in number but not nested
  NoComponent,      // Kn outside K1..K31 or not on the segment
  OwnComponent,     // the formula names the component it computes
  ShiftOperand,     // D whose first operand is not a component
  NoRoom,           // the caller's row cannot hold the segment's samples
};

// Result of a compilation or of a whole formula evaluation.
struct FormulaOutcome {
  int result = 0;  // 0 ok, 1 empty text, -1 error
  FormulaError error = FormulaError::None;
  std::string title;  // message title in the chosen language (empty when ok)
  std::string text;   // message text
};

// Title and text of a failure in English (english true) or Russian. `detail`
// fills the "%s" of the texts that quote part of the formula.
FormulaOutcome FormulaFailure(FormulaError error, bool english,
                              std::string_view detail = {});

// Compiles `text` (at most kFormulaMaxText characters, smoothing prefix
// already removed) into `out`. Components are checked against `components`
// when its map is given. Never reads or writes outside its tables.
FormulaOutcome CompileFormula(std::string_view text,
                              const FormulaComponents &components,
                              bool english, CompiledFormula &out);

// Offset of the last occurrence of `name` in `text`, -1 when there is none,
// -2 as soon as one occurrence is not directly followed by "(" (that test is
// skipped when name is "("). `cursor` is set to each occurrence found.
int FindFunctionName(std::string_view name, std::string_view text,
                     std::size_t &cursor);

}  // namespace wavsmith
