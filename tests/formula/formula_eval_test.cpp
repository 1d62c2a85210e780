// The block program against the node-by-node evaluation and against itself
// on several threads; and the checked-in fuzz corpus replayed through both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formula_fuzz_check.h"

namespace {

TEST(FormulaEvaluation, BlockProgramEqualsNodeByNodeOnEveryThreadCount) {
  const char *formulas[] = {
      "sin(2*pi*1e6*x)*exp(-x/1e-6)+0.5",
      "0.3*sin(2*pi*5e6*x)+0.2*cos(2*pi*7e6*x)^2-0.1*ABS(x-2e-3)",
      "-x^2^0.5*3/K1-K2+1",
      "-(K1+1)^2/(x-0.5)",
      "ctg(x)+tg(x)-tan(x*2)",
      "log10(x)+ln(K1)*sqrt(x)",
      "FIX(K1*1e9)+H(x-0.3)+d(x-0.5)",
      "D(K1;7)*D(K2;-13)+D(K1;-1000000)",
      "sin((cos(x)+1)*(K1-2))^2",
      "exp(sin(ln(sqrt(x+1))))",
      "sin(x;-2;3)",
      "ff0",
      "2^3^2+x*-2",
      "-2^x^0.5",
      "(x)*(x)*(x)/(x)",
      "sin(cos((x+1)*(x-1))*(2+x))",
  };
  for (const char *f : formulas) {
    SCOPED_TRACE(f);
    const std::string text(f);
    const auto c = formula_fuzz::CheckFormula(reinterpret_cast<const uint8_t *>(text.data()),
                                              text.size());
    if (text == "ff0") {
      EXPECT_EQ(c.result, -1);
      continue;
    }
    ASSERT_EQ(c.result, 0) << c.message;
    EXPECT_TRUE(c.agree);
  }
}

TEST(FormulaEvaluation, ThreadsGiveTheSameSamplesOverALongSegment) {
  const std::string text = "0.3*sin(2*pi*5e6*x)+0.2*cos(2*pi*7e6*x)^2-0.1*ABS(x-2e-3)";
  auto compiled = std::make_unique<wavsmith::CompiledFormula>();
  const wavsmith::FormulaComponents none;
  ASSERT_EQ(wavsmith::CompileFormula(text, none, true, *compiled).result, 0);
  const int32_t nseg = 200003;
  std::vector<double> one(nseg + 1), many(nseg + 1), all(nseg + 1);
  wavsmith::EvaluateFormula(*compiled, none, 8e-10, one, 1);
  wavsmith::EvaluateFormula(*compiled, none, 8e-10, many, 7);
  wavsmith::EvaluateFormula(*compiled, none, 8e-10, all, 0);
  EXPECT_TRUE(formula_fuzz::SameBits(one, many));
  EXPECT_TRUE(formula_fuzz::SameBits(one, all));
  // and against a plain loop over the running time
  double t = 0;
  const double p = 3.14159265359;
  for (int32_t i = 0; i <= nseg; i += 997) {
    t = 0;
    for (int32_t k = 0; k < i; ++k) t += 8e-10;
    // A square is the correctly rounded product (see SquareIsTheExactProduct).
    const double c = std::cos(2 * p * 7e6 * t);
    const double want = 0.3 * std::sin(2 * p * 5e6 * t) + 0.2 * (c * c) - 0.1 * std::fabs(t - 2e-3);
    ASSERT_EQ(one[i], want) << i;
  }
}

TEST(FormulaEvaluation, ConstantRunsAreFoldedOnceNotPerSample) {
  struct Shape {
    const char *text;
    std::size_t operations;
  };
  // (2*pi)*1e6 folds to one constant: one product with the time, one sine.
  const Shape shapes[] = {{"sin(2*pi*1e6*x)", 2}, {"2*3+4^2", 0}, {"sin(2)+x", 1}, {"x", 0}};
  for (const Shape &s : shapes) {
    SCOPED_TRACE(s.text);
    auto compiled = std::make_unique<wavsmith::CompiledFormula>();
    const wavsmith::FormulaComponents none;
    ASSERT_EQ(wavsmith::CompileFormula(s.text, none, true, *compiled).result, 0);
    EXPECT_EQ(wavsmith::FormulaProgram(*compiled, none, 1e-9).Operations(), s.operations);
  }
}

TEST(FormulaEvaluation, CorpusReplaysWithoutFault) {
  const std::filesystem::path dir = std::filesystem::path(SUITE_SOURCE_DIR) / "tests/formula/corpus";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0, compiled = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string() + ": " + bytes);
    const auto c = formula_fuzz::CheckFormula(reinterpret_cast<const uint8_t *>(bytes.data()),
                                              bytes.size());
    ++files;
    if (c.result == 0) {
      ++compiled;
      EXPECT_TRUE(c.agree);
    } else {
      EXPECT_FALSE(c.message.empty());
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(compiled, 0);
}

}  // namespace
