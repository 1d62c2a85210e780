// The compiler's node tables and every message it returns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formula/formula_compiler.h"
#include "formula_test_util.h"

namespace {

using wavsmith::CompiledFormula;
using wavsmith::CompileFormula;
using wavsmith::FormulaError;
using wavsmith::FormulaNode;
using formula_test::Segment;

// "text op" of each token, e.g. {"+x", "*2.000000000000"}.
std::vector<std::string> Tokens(const FormulaNode &node) {
  std::vector<std::string> out;
  for (int i = 0; i < node.count; ++i) {
    // Each token is shown as its one-character op followed by its text, so an operand x added with
    // '+' reads "+x"; only the first count entries of tokens are read.
    out.push_back(std::string(1, node.tokens[i].op) + node.tokens[i].text);
  }
  return out;
}

// Compiles with English messages and expects result 0, printing the formula and the message on
// failure. EXPECT is used rather than ASSERT, so the table is still returned and the caller's
// checks still run. The default Segment has no components.
std::unique_ptr<CompiledFormula> Compile(const std::string &text, const Segment &s = Segment{}) {
  auto f = std::make_unique<CompiledFormula>();
  const auto outcome = CompileFormula(text, s.View(), true, *f);
  EXPECT_EQ(outcome.result, 0) << text << ": " << outcome.text;
  return f;
}

using V = std::vector<std::string>;

// A call becomes a node in Formula, named after its function and holding its argument's tokens.
// Later nodes refer to node N as ffN, and the whole expression ends up in FormulaMM. For
// sin(cos(x)): cos is node 0 with +x, sin is node 1 with +ff0, and the top level is +ff1.
TEST(FormulaCompiler, NestedCallsAreExtractedInnerFirst) {
  auto f = Compile("sin(cos(x))");
  ASSERT_EQ(f->Formula.count, 2);
  EXPECT_STREQ(f->Formula.nodes[0].name, "cos");
  EXPECT_EQ(Tokens(f->Formula.nodes[0]), V{"+x"});
  EXPECT_STREQ(f->Formula.nodes[1].name, "sin");
  EXPECT_EQ(Tokens(f->Formula.nodes[1]), V{"+ff0"});
  ASSERT_EQ(f->FormulaMM.count, 1);
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[0]), V{"+ff1"});

  // The inner cos is extracted before both outer calls, and exp, though first in the text, becomes
  // node 2. So the top level reads exp as ff2 and sqrt as ff1.
  f = Compile("exp(x)*sqrt(cos(x))");
  ASSERT_EQ(f->Formula.count, 3);
  EXPECT_STREQ(f->Formula.nodes[0].name, "cos");
  EXPECT_STREQ(f->Formula.nodes[1].name, "sqrt");
  EXPECT_STREQ(f->Formula.nodes[2].name, "exp");
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[0]), (V{"+ff2", "*ff1"}));
}

// "ctg" contains "tg", so these cases check that a ctg call is never parsed as tg. That holds
// whether ctg stands alone, follows a tg call, or wraps one.
TEST(FormulaCompiler, CtgIsNeverTakenForTg) {
  auto f = Compile("ctg(x)");
  ASSERT_EQ(f->Formula.count, 1);
  EXPECT_STREQ(f->Formula.nodes[0].name, "ctg");

  // The ctg call becomes node 0 even though it comes after tg in the text.
  f = Compile("tg(x)*ctg(x)");
  ASSERT_EQ(f->Formula.count, 2);
  EXPECT_STREQ(f->Formula.nodes[0].name, "ctg");
  EXPECT_STREQ(f->Formula.nodes[1].name, "tg");

  f = Compile("ctg(tg(x))");
  ASSERT_EQ(f->Formula.count, 2);
  EXPECT_STREQ(f->Formula.nodes[0].name, "tg");
  EXPECT_STREQ(f->Formula.nodes[1].name, "ctg");
}

// A bare parenthesised group becomes a FormulaMM node, referred to as mmN. The last node is the
// top-level expression. Here the right group is mm0 and the left is mm1, so the top reads
// +mm1*mm0. Numbers are written with twelve decimals.
TEST(FormulaCompiler, GroupsAndArgumentGroups) {
  auto f = Compile("(x+1)*(x+2)");
  ASSERT_EQ(f->FormulaMM.count, 3);
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[0]), (V{"+x", "+2.000000000000"}));
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[1]), (V{"+x", "+1.000000000000"}));
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[2]), (V{"+mm1", "*mm0"}));

  // A group inside a call's argument goes to FormulaWW as wwN, and the call's node refers to it.
  f = Compile("sin((x+1)*2)");
  ASSERT_EQ(f->FormulaWW.count, 1);
  EXPECT_EQ(Tokens(f->FormulaWW.nodes[0]), (V{"+x", "+1.000000000000"}));
  EXPECT_EQ(Tokens(f->Formula.nodes[0]), (V{"+ww0", "*2.000000000000"}));
  // wwFirst and wwCount give, for call 0, the first ww node it uses (0) and how many it uses (1).
  EXPECT_EQ(f->wwFirst[0], 0);
  EXPECT_EQ(f->wwCount[0], 1);
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[0]), V{"+ff0"});
}

TEST(FormulaCompiler, TokensOfNumbersSignsAndComponents) {
  Segment s;
  s.Add(1, 0, {0});
  s.Add(12, 1, {0});
  // The expected tokens show several rules. A leading minus becomes the op '-'. e is written with
  // six decimals while pi gets twelve. 1e-13 is below the twelfth decimal and so prints as zero.
  // Component names stay as text.
  const auto f = Compile("-e*pi+1e-13+K12/K1.7^2", s);
  EXPECT_EQ(Tokens(f->FormulaMM.nodes[0]),
            (V{"-2.718282", "*3.141592653590", "+0.000000000000", "+K12", "/K1", "^2.000000000000"}));
  // For a component token, ref holds the number after K, here 12.
  EXPECT_EQ(f->FormulaMM.nodes[0].tokens[3].ref, 12);
  // Inside D the operands are separated by ';'. The sign of the second operand becomes its op.
  const auto d = Compile("D(K1;-2.9)", s);
  EXPECT_EQ(Tokens(d->Formula.nodes[0]), (V{"+K1", "-2.900000000000"}));
}

// One table row holds the input, the expected result and error code, and the exact English and
// Russian message text.
struct MessageCase {
  const char *text;
  int result;
  FormulaError error;
  const char *en;
  const char *ru;
};

// An empty string gives result 1. Every other error here gives -1, and each message must match
// exactly in both languages.
TEST(FormulaCompiler, MessagesInBothLanguages) {
  const std::vector<MessageCase> cases = {
      {"", 1, FormulaError::Empty, "Empty string.", "Пустая строка."},
      {"sin(x", -1, FormulaError::ParenCount,
       "The number of opening parentheses do not match the number of closing.",
       "Количество открывающихся скобок не соответствует количеству закрывающихся."},
      {"x+d", -1, FormulaError::FunctionName, "Not exact assignment of the function name.",
       "Неточное задание имени функции."},
      {"sin(x)+sin", -1, FormulaError::FunctionName, "Not exact assignment of the function name.",
       "Неточное задание имени функции."},
      {"2,5*x", -1, FormulaError::UnknownSymbol, "Unknown simbol: ,5*x\n",
       "Неопознанный символ: ,5*x\n"},
      {"K1x", -1, FormulaError::UnknownSymbol, "Unknown simbol: x\n", "Неопознанный символ: x\n"},
      {"x;2", -1, FormulaError::UnknownSymbol, "Unknown simbol: ;2\n", "Неопознанный символ: ;2\n"},
      {"sin(x)*(x.)", -1, FormulaError::UnknownSymbol, "Unknown simbol: .\n",
       "Неопознанный символ: .\n"},
      // the compiled form is quoted: calls and groups by their node names
      {"ЛСГ3(sin(x))", -1, FormulaError::UnknownSymbol, "Unknown simbol: ЛСГ3mm0\n",
       "Неопознанный символ: ЛСГ3mm0\n"},
      {"sin(x\ty)", -1, FormulaError::UnknownSymbol, "Unknown simbol: \ty\n",
       "Неопознанный символ: \ty\n"},
      // letters that are no token are reported, never skipped or stalled on
      {"p+1", -1, FormulaError::UnknownSymbol, "Unknown simbol: p+1\n", "Неопознанный символ: p+1\n"},
      {"sin(f)", -1, FormulaError::UnknownSymbol, "Unknown simbol: f\n", "Неопознанный символ: f\n"},
      {"x+w", -1, FormulaError::UnknownSymbol, "Unknown simbol: w\n", "Неопознанный символ: w\n"},
      {"K+1", -1, FormulaError::UnknownSymbol, "Unknown simbol: K+1\n", "Неопознанный символ: K+1\n"},
      {"ww0+1", -1, FormulaError::UnknownSymbol, "Unknown simbol: ww0+1\n",
       "Неопознанный символ: ww0+1\n"},
      // node names that name no node computed before
      {"ff0", -1, FormulaError::UnknownSymbol, "Unknown simbol: ff0\n", "Неопознанный символ: ff0\n"},
      {"(mm0)", -1, FormulaError::UnknownSymbol, "Unknown simbol: mm0\n", "Неопознанный символ: mm0\n"},
      {"sin(ww3)", -1, FormulaError::UnknownSymbol, "Unknown simbol: ww3\n",
       "Неопознанный символ: ww3\n"},
      // a number right after a call or a group is refused, not merged into the node name
      {"sin(x)2", -1, FormulaError::UnknownSymbol, "Unknown simbol: ff02\n", "Неопознанный символ: ff02\n"},
      {"sin(x)0.5", -1, FormulaError::UnknownSymbol, "Unknown simbol: ff00.5\n",
       "Неопознанный символ: ff00.5\n"},
      {"sin(x)0", -1, FormulaError::UnknownSymbol, "Unknown simbol: ff00\n", "Неопознанный символ: ff00\n"},
      {"1+cos(x)*sin(x).5", -1, FormulaError::UnknownSymbol, "Unknown simbol: ff0.5\n",
       "Неопознанный символ: ff0.5\n"},
      {"(x)0.5", -1, FormulaError::UnknownSymbol, "Unknown simbol: mm00.5\n", "Неопознанный символ: mm00.5\n"},
      {"2*(x+1)0.5+x", -1, FormulaError::UnknownSymbol, "Unknown simbol: mm00.5+x\n",
       "Неопознанный символ: mm00.5+x\n"},
      {"sin((x)0.5)", -1, FormulaError::UnknownSymbol, "Unknown simbol: ww00.5\n", "Неопознанный символ: ww00.5\n"},
      // parentheses equal in number but not nested
      {")x(", -1, FormulaError::Nesting, "The parentheses are not properly nested.",
       "Скобки расставлены неправильно."},
      {"x)+(x", -1, FormulaError::Nesting, "The parentheses are not properly nested.",
       "Скобки расставлены неправильно."},
      {"sin(x))+(x", -1, FormulaError::Nesting, "The parentheses are not properly nested.",
       "Скобки расставлены неправильно."},
      // components
      {"K0+1", -1, FormulaError::NoComponent, "There is no component K0 on the segment.",
       "Компоненты K0 нет на сегменте."},
      {"K99999999999", -1, FormulaError::NoComponent, "There is no component K99999999999 on the segment.",
       "Компоненты K99999999999 нет на сегменте."},
      {"x+K1e30", -1, FormulaError::NoComponent, "There is no component K1e30 on the segment.",
       "Компоненты K1e30 нет на сегменте."},
      {"K32", -1, FormulaError::NoComponent, "There is no component K32 on the segment.",
       "Компоненты K32 нет на сегменте."},
      {"sin(K2)", -1, FormulaError::NoComponent, "There is no component K2 on the segment.",
       "Компоненты K2 нет на сегменте."},
      {"K3*2", -1, FormulaError::OwnComponent, "The formula refers to its own component K3.",
       "Формула ссылается на свою же компоненту K3."},
      {"D(x;3)", -1, FormulaError::ShiftOperand,
       "The first operand of D must be a component, as in D(K1;3).",
       "Первый операнд D должен быть компонентой, например D(K1;3)."},
      {"D(3)", -1, FormulaError::ShiftOperand,
       "The first operand of D must be a component, as in D(K1;3).",
       "Первый операнд D должен быть компонентой, например D(K1;3)."},
      // limits
      {"1e18*x", -1, FormulaError::NumberTooLong,
       "Number out of range (at most 18 digits before the point): 1e18",
       "Число вне допустимого диапазона (не больше 18 цифр до точки): 1e18"},
      {"1e999", -1, FormulaError::NumberTooLong,
       "Number out of range (at most 18 digits before the point): 1e999",
       "Число вне допустимого диапазона (не больше 18 цифр до точки): 1e999"},
  };
  // The segment holds components K1 and K3, so K0, K2, K32 and overlong numbers after K give
  // NoComponent.
  Segment s;
  s.Add(1, 0, {1, 2, 3});
  s.Add(3, 1, {1, 2, 3});
  // ownSlot matches the slot given to K3, so a reference to K3 gives OwnComponent rather than
  // passing.
  s.ownSlot = 1;  // the formula computes K3
  for (const MessageCase &c : cases) {
    // Each case runs in both languages. The trace tags any failure with the formula and the
    // language.
    for (bool english : {true, false}) {
      SCOPED_TRACE(std::string(c.text) + (english ? " (en)" : " (ru)"));
      // A fresh CompiledFormula for every run keeps one case's tables from leaking into the next.
      auto f = std::make_unique<CompiledFormula>();
      const auto o = CompileFormula(c.text, s.View(), english, *f);
      EXPECT_EQ(o.result, c.result);
      EXPECT_EQ(o.error, c.error);
      // The title depends only on the language, never on which error occurred.
      EXPECT_EQ(o.title, english ? "Error in formula." : "Ошибка задания формулы.");
      EXPECT_EQ(o.text, english ? c.en : c.ru);
    }
  }
}

// Joins n copies of s; n of zero or less gives an empty string.
std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string &p : parts) out += p;
  return out;
}

// An input paired with the error it must produce.
struct LimitCase {
  std::string text;
  FormulaError error;  // None: within the limit
};

// Each limit is tested as a pair just inside and just past the edge. 22 nested calls pass and 23
// fail. 21 nested groups pass and 22 fail. 22 groups inside one call argument pass and 23 fail. An
// expression of 30 operands passes and 31 fails, and 31 operands inside a call fail too. Strings
// of 256 characters are refused as TooLong even when they are only spaces. 255 characters get past
// the length test and fail on the number instead.
TEST(FormulaCompiler, LimitsOfTheTablesAreRefusedNotOverrun) {
  const std::vector<LimitCase> cases = {
      {std::string(255, '1'), FormulaError::NumberTooLong},  // 255 characters pass the length test
      {std::string(256, 'x'), FormulaError::TooLong},
      {std::string(300, ' '), FormulaError::TooLong},
      {Cat({Repeat("sin(", 22), std::string("x"), Repeat(")", 22)}), FormulaError::None},
      {Cat({Repeat("sin(", 23), std::string("x"), Repeat(")", 23)}), FormulaError::TooManyCalls},
      {Cat({Repeat("(", 21), std::string("x"), Repeat(")", 21)}), FormulaError::None},
      {Cat({Repeat("(", 22), std::string("x"), Repeat(")", 22)}), FormulaError::TooManyGroups},
      {Cat({std::string("sin("), Repeat("(", 22), std::string("x"), Repeat(")", 22), std::string(")")}), FormulaError::None},
      {Cat({std::string("sin("), Repeat("(", 23), std::string("x"), Repeat(")", 23), std::string(")")}), FormulaError::TooManyArgGroups},
      {Cat({std::string("x"), Repeat("+x", 29)}), FormulaError::None},
      {Cat({std::string("x"), Repeat("+x", 30)}), FormulaError::TooManyOperands},
      {Cat({std::string("sin(x"), Repeat(";x", 30), std::string(")")}), FormulaError::TooManyOperands},
      {"999999999999999800*x", FormulaError::None},
      {"999999999999999999*x", FormulaError::NumberTooLong},
  };
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(c.text);
    auto f = std::make_unique<CompiledFormula>();
    // The empty segment has no components, and none of these inputs names one.
    const auto o = CompileFormula(c.text, Segment{}.View(), true, *f);
    EXPECT_EQ(o.error, c.error) << o.text;
    // Result is 0 when the compile succeeds and -1 for every limit error.
    EXPECT_EQ(o.result, c.error == FormulaError::None ? 0 : -1);
    if (c.error != FormulaError::None) {
      EXPECT_EQ(o.title, "Error in formula.");
    }
  }
}

// FindFunctionName returns the start of the last occurrence of the name and stores it in cursor.
// It returns -1 when the name is absent and -2 when that last occurrence has no following
// parenthesis.
TEST(FormulaCompiler, FindFunctionName) {
  // Starting cursor at 99 shows that a successful search overwrites it.
  std::size_t cursor = 99;
  EXPECT_EQ(wavsmith::FindFunctionName("sin", "sin(x)+sin(x)", cursor), 7);
  EXPECT_EQ(cursor, 7u);
  EXPECT_EQ(wavsmith::FindFunctionName("cos", "sin(x)", cursor), -1);
  EXPECT_EQ(wavsmith::FindFunctionName("sin", "sin(x)+sin", cursor), -2);
  // With "(" as the name it finds the last opening parenthesis, at index 4.
  EXPECT_EQ(wavsmith::FindFunctionName("(", "(x)*(y", cursor), 4);
  // The search alone matches "tg" inside "ctg" at index 1. Keeping ctg from being taken for tg is
  // therefore left to the compiler, as CtgIsNeverTakenForTg checks.
  EXPECT_EQ(wavsmith::FindFunctionName("tg", "ctg(x)", cursor), 1);
}

}  // namespace
