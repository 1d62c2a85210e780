// The block program against the node-by-node evaluation and against itself
// on several threads; and the checked-in fuzz corpus replayed through both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formula_fuzz_check.h"
#include "formula_test_util.h"

namespace {

// Draws `count` formulas of depth 4 from `expr` and checks each one that compiles: its samples
// must be the node-by-node evaluation's. Counts those that compiled and those that ran a chain
// beside a library function.
struct RandomRun {
  int compiled = 0, paired = 0;
};
RandomRun CheckRandomFormulas(const std::function<std::string(int)> &expr, int count) {
  RandomRun run;
  for (int k = 0; k < count; ++k) {
    const std::string text = expr(4);
    SCOPED_TRACE(text);
    const auto c = formula_fuzz::CheckFormula(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    if (c.result != 0) continue;
    ++run.compiled;
    run.paired += c.pairs > 0;
    EXPECT_TRUE(c.agree);
  }
  return run;
}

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
  const int32_t nseg = 300007;  // long enough for four threads to be started
  std::vector<double> one(nseg + 1), many(nseg + 1), all(nseg + 1);
  wavsmith::EvaluateFormula(*compiled, none, 8e-10, one, 1);
  wavsmith::EvaluateFormula(*compiled, none, 8e-10, many, 7);
  wavsmith::EvaluateFormula(*compiled, none, 8e-10, all, 0);
  EXPECT_TRUE(formula_fuzz::SameBits(one, many));
  EXPECT_TRUE(formula_fuzz::SameBits(one, all));
  // Measuring the threads' shares changes no sample, and every thread's share is accounted.
  std::vector<double> measured(nseg + 1);
  wavsmith::FormulaProgram::Balance balance;
  wavsmith::FormulaProgram(*compiled, none, 8e-10).Evaluate(measured, 4, &balance);
  EXPECT_TRUE(formula_fuzz::SameBits(one, measured));
  ASSERT_EQ(balance.busy.size(), 4u);
  ASSERT_EQ(balance.done.size(), 4u);
  for (std::size_t w = 0; w < 4; ++w) {
    EXPECT_GE(balance.busy[w], 0.0);
    EXPECT_LE(balance.busy[w], balance.done[w]);
  }
  // and against a plain loop over the running time
  double t = 0;
  const double p = 3.14159265359;
  for (int32_t i = 0; i <= nseg; i += 997) {
    t = 0;
    for (int32_t k = 0; k < i; ++k) t += 8e-10;
    // A square is the correctly rounded product (see SquareIsTheExactProduct).
    const double c = formula_test::lib::cos(2 * p * 7e6 * t);
    const double want = 0.3 * formula_test::lib::sin(2 * p * 5e6 * t) + 0.2 * (c * c) - 0.1 * std::fabs(t - 2e-3);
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

// A segment too short to be worth a thread is evaluated on the calling thread alone, whatever
// the thread count asked for; longer ones get a thread per share of some 65,536 samples, up to
// the count asked for. The samples are the same either way.
TEST(FormulaEvaluation, ShortSegmentsStartNoThreads) {
  auto compiled = std::make_unique<wavsmith::CompiledFormula>();
  const wavsmith::FormulaComponents none;
  ASSERT_EQ(wavsmith::CompileFormula("sin(2*pi*1e6*x)*exp(-x/1e-6)+0.5", none, true, *compiled).result, 0);
  const wavsmith::FormulaProgram program(*compiled, none, 8e-10);
  const struct {
    std::size_t samples;
    unsigned threads, used;
  } cases[] = {{10001, 4, 1}, {10001, 0, 1}, {65535, 8, 1}, {131072, 4, 2}, {300008, 4, 4}, {300008, 2, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.samples << " samples, " << c.threads << " threads");
    std::vector<double> one(c.samples), many(c.samples);
    program.Evaluate(one, 1);
    wavsmith::FormulaProgram::Balance balance;
    program.Evaluate(many, c.threads, &balance);
    EXPECT_EQ(balance.busy.size(), c.used);
    EXPECT_TRUE(formula_fuzz::SameBits(one, many));
  }
}

// Element-wise operations whose results feed one another take one pass over a block together;
// library functions, and operations whose results are read twice, end a pass. A library
// function's argument c * v is formed in the function's own loop.
TEST(FormulaEvaluation, ElementWiseOperationsShareAPass) {
  struct Shape {
    const char *text;
    std::size_t operations, passes;
  };
  const Shape shapes[] = {
      // |x - c| * 0.1, the scaled square and the final sum join; c * x goes into sin and cos.
      {"0.3*sin(2*pi*5e6*x)+0.2*cos(2*pi*7e6*x)^2-0.1*ABS(x-2e-3)", 12, 5},
      {"sin(2*pi*1e6*x)*exp(-x/1e-6)+0.5", 7, 4},
      {"sin(2*pi*1e6*x)", 2, 1},
      {"-ABS(x*2-1)/3+x", 6, 1},
      {"(x-1)*2+(x-1)/3", 5, 2},
      {"sin(x)*2+3", 3, 2},
      {"sin(x+1)", 2, 2},
      {"x*x*x+1", 3, 1},
  };
  for (const Shape &s : shapes) {
    SCOPED_TRACE(s.text);
    auto compiled = std::make_unique<wavsmith::CompiledFormula>();
    const wavsmith::FormulaComponents none;
    ASSERT_EQ(wavsmith::CompileFormula(s.text, none, true, *compiled).result, 0);
    const wavsmith::FormulaProgram program(*compiled, none, 1e-9);
    EXPECT_EQ(program.Operations(), s.operations);
    EXPECT_EQ(program.Passes(), s.passes);
  }
}

// A group's value read twice (node tables the compiler does not make from text today, but the
// evaluators take): the operation that formed it cannot hand its value to a pass that skips
// writing it, or the second reader finds the register empty.
TEST(FormulaEvaluation, AValueReadTwiceIsKeptForItsSecondReader) {
  auto formula = std::make_unique<wavsmith::CompiledFormula>();
  *formula = {};
  auto token = [](wavsmith::FormulaToken &t, const char *text, char op, int ref = 0) {
    std::snprintf(t.text, sizeof t.text, "%s", text);
    t.op = op;
    t.ref = ref;
  };
  // mm0 = x - 1; mm1 = mm0 * 2 + mm0
  wavsmith::FormulaNode &first = formula->FormulaMM.nodes[0];
  first.count = 2;
  token(first.tokens[0], "x", '+');
  token(first.tokens[1], "1.000000000000", '-');
  wavsmith::FormulaNode &second = formula->FormulaMM.nodes[1];
  second.count = 3;
  token(second.tokens[0], "mm0", '+', 0);
  token(second.tokens[1], "2.000000000000", '*');
  token(second.tokens[2], "mm0", '+', 0);
  formula->FormulaMM.count = 2;
  const wavsmith::FormulaComponents none;
  std::vector<double> block(1001), nodes(1001);
  wavsmith::EvaluateFormula(*formula, none, 1e-3, block, 1);
  wavsmith::EvaluateFormulaByNodes(*formula, none, 1e-3, nodes);
  const double t = wavsmith::RunningTime(0.0, 1e-3, 1000);
  EXPECT_EQ(nodes[1000], (t - 1) * 2 + (t - 1));
  EXPECT_EQ(nodes[0], -3.0);
  EXPECT_TRUE(formula_fuzz::SameBits(block, nodes));
}

// Random formulas of the element-wise operations, magnitudes, signs, squares and a few library
// functions over the time and two components, nested in groups: the block program (whose
// passes join operations in many shapes) gives the node-by-node evaluation's samples.
TEST(FormulaEvaluation, RandomElementWiseFormulasAgreeWithTheNodeByNodeEvaluation) {
  std::mt19937 rng(20261212);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char *leaves[] = {"x", "K1", "K2", "2", "0.5", "3e-1", "1e3", "x"};
  const char *ops[] = {"+", "-", "*", "/"};
  std::function<std::string(int)> expr = [&](int depth) -> std::string {
    if (depth == 0 || pick(4) == 0) return leaves[pick(8)];
    switch (pick(8)) {
      case 0: return "(" + expr(depth - 1) + ")^2";
      case 1: return "ABS(" + expr(depth - 1) + ")";
      case 2: return "(-" + expr(depth - 1) + ")";
      case 3: return std::string(pick(2) ? "sin(" : "exp(") + expr(depth - 1) + ")";
      case 4: return "(" + expr(depth - 1) + ops[pick(4)] + expr(depth - 1) + ")";
      default: return expr(depth - 1) + ops[pick(4)] + expr(depth - 1);
    }
  };
  EXPECT_GT(CheckRandomFormulas(expr, 400).compiled, 300);
}

// A chain with a division runs beside a library function that neither feeds it nor reads it, a
// piece of the group at a time (the divisions then overlap the function's work); a chain that
// feeds the function or reads its value cannot. The samples stay the node-by-node evaluation's.
TEST(FormulaEvaluation, ADividingChainRunsBesideAnUnrelatedLibraryFunction) {
  const struct {
    const char *text;
    std::size_t pairs;
  } shapes[] = {
      {"sin(2*pi*1e6*x)*exp(-x/1e-6)+0.5", 1},                        // -x/1e-6 beside the sine
      {"sin(x)*exp(-x/1e-6)+cos(x)*exp(-x/2e-6)", 2},                 // each quotient beside its own
      {"exp(-x/1e-6)", 0},                                            // the chain feeds the function
      {"sin(-x/3)+cos(-x/5)", 0},  // each quotient feeds the other's partner: the written order
      {"sin(x)/3+1", 0},                                              // the chain reads its value
      {"sin(x)*3+x*2+1", 0},                                          // no division
      {"0.3*sin(2*pi*5e6*x)+0.2*cos(2*pi*7e6*x)^2-0.1*ABS(x-2e-3)", 0},
  };
  for (const auto &s : shapes) {
    SCOPED_TRACE(s.text);
    const auto c = formula_fuzz::CheckFormula(reinterpret_cast<const uint8_t *>(s.text), std::strlen(s.text));
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(c.pairs, s.pairs);
    EXPECT_TRUE(c.agree);
  }
}

// Random sums and products of library functions and quotients over the time and two
// components: the block program moves dividing chains beside library functions across
// operations that reuse the same registers; its samples must stay the node-by-node
// evaluation's, on one thread and three.
TEST(FormulaEvaluation, ChainsMovedBesideLibraryFunctionsKeepTheNodeByNodeSamples) {
  std::mt19937 rng(20261213);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char *leaves[] = {"x", "K1", "K2", "3", "0.5", "x"};
  const char *functions[] = {"sin(", "cos(", "exp(", "ABS("};
  const char *ops[] = {"+", "-", "*", "/"};
  std::function<std::string(int)> expr = [&](int depth) -> std::string {
    if (depth == 0 || pick(5) == 0) return leaves[pick(6)];
    switch (pick(6)) {
      case 0: case 1: return functions[pick(4)] + expr(depth - 1) + ")";
      case 2: return "(-" + expr(depth - 1) + "/" + leaves[pick(6)] + "+" + leaves[pick(6)] + ")";
      case 3: return "(" + expr(depth - 1) + ")/" + expr(depth - 1);
      default: return expr(depth - 1) + ops[pick(4)] + expr(depth - 1);
    }
  };
  const RandomRun run = CheckRandomFormulas(expr, 400);
  EXPECT_GT(run.compiled, 300);
  EXPECT_GT(run.paired, run.compiled / 10);  // the moves are taken often enough to be tested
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

namespace {

// Distance in units in the last place between two doubles of the same sign (the ordered bit
// patterns' difference); NaN and NaN are 0 apart, NaN and a number far apart.
uint64_t UlpDistance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT64_MAX;
  if (a == b) return 0;
  auto ordered = [](double v) {
    int64_t i;
    std::memcpy(&i, &v, sizeof i);
    return i < 0 ? INT64_MIN - i : i;
  };
  const int64_t x = ordered(a), y = ordered(b);
  return x > y ? static_cast<uint64_t>(x - y) : static_cast<uint64_t>(y - x);
}

}  // namespace

// The library functions as formulas evaluate them: within 4 units in the last place of libm over
// the ranges formulas reach (random arguments in each), the special values included; the block
// routine and the one-value routine give the same bits, so every evaluation agrees.
TEST(FormulaEvaluation, LibraryFunctionsOnVectorsStayWithin4UlpOfLibm) {
  using wavsmith::formula_detail::LibraryFn;
  using wavsmith::formula_detail::LibraryFunction;
  using wavsmith::formula_detail::ScalarLibraryFunction;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    LibraryFn f;
    const char *name;
    double lo, hi;
  } ranges[] = {
      {LibraryFn::Sin, "sin", -10, 10},         {LibraryFn::Sin, "sin", -1e6, 1e6},
      {LibraryFn::Sin, "sin", 1e9, 1e15},       {LibraryFn::Sin, "sin", -1e-300, 1e-300},
      {LibraryFn::Cos, "cos", -10, 10},         {LibraryFn::Cos, "cos", -1e6, 1e6},
      {LibraryFn::Cos, "cos", 1e9, 1e15},       {LibraryFn::Tan, "tan", -1.5, 1.5},
      {LibraryFn::Tan, "tan", -1e5, 1e5},       {LibraryFn::Exp, "exp", -5, 5},
      {LibraryFn::Exp, "exp", -745, -700},      {LibraryFn::Exp, "exp", 700, 709.7},
      {LibraryFn::Exp, "exp", -1e4, -740},
      {LibraryFn::Log, "ln", 1e-300, 1e-3},     {LibraryFn::Log, "ln", 0.5, 2},
      {LibraryFn::Log, "ln", 1, 1e300},         {LibraryFn::Log10, "log10", 1e-300, 1e-3},
      {LibraryFn::Log10, "log10", 0.5, 2},      {LibraryFn::Log10, "log10", 1, 1e300},
  };
  const double specials[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, nan, 4.9e-324, -4.9e-324, 2.2e-308, 1e308,
                             -1e308, 710.0, -746.0, 3.14159265359, 1.5707963267948966};
  std::mt19937_64 rng(5);
  for (const auto &r : ranges) {
    SCOPED_TRACE(r.name);
    std::uniform_real_distribution<double> pick(r.lo, r.hi);
    std::vector<double> in(4099);   // not a multiple of four: the tail goes through the same routine
    for (double &v : in) v = pick(rng);
    for (std::size_t k = 0; k < std::size(specials); ++k) in[k * 7] = specials[k];
    std::vector<double> out(in.size());
    LibraryFunction(r.f, in.data(), out.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      const double want = ScalarLibraryFunction(r.f, in[i]);
      ASSERT_LE(UlpDistance(out[i], want), 4u) << "at " << in[i] << ": " << out[i] << " against " << want;
      const double one = LibraryFunction(r.f, in[i]);
      ASSERT_EQ(std::memcmp(&one, &out[i], sizeof one), 0) << "one value at " << in[i];
    }
  }
}

// Whole formulas against the same formulas evaluated with the scalar C library, over the
// 5,000,009 samples of a full segment. The 4-ulp bound holds per library call, so a formula that
// ends in one call (F1) stays within 4 ulp; elsewhere the calls' differences are carried through
// the arithmetic, and where terms cancel near zero they are many ulp of the small result (F3:
// thousands), so what holds for whole samples is an absolute bound. With terms within 1 in
// magnitude: two calls within 4 ulp each (4.4e-16 below 1) and the roundings after them give
// less than 2e-15.
TEST(FormulaEvaluation, WholeFormulasStayWithinTheCallsBoundOfTheScalarEvaluation) {
  const double p = 3.14159265359;  // pi as formulas write it, to 12 decimals
  const struct {
    const char *text;
    std::function<double(double)> scalar;
    uint64_t maxUlp;  // 0: not bounded in ulp
  } cases[] = {
      {"sin(2*pi*1e6*x)", [&](double t) { return std::sin(2 * p * 1e6 * t); }, 4},
      {"sin(2*pi*1e6*x)*exp(-x/1e-6)+0.5",
       [&](double t) { return std::sin(2 * p * 1e6 * t) * std::exp(-t / 1e-6) + 0.5; }, 0},
      {"0.3*sin(2*pi*5e6*x)+0.2*cos(2*pi*7e6*x)^2-0.1*ABS(x-2e-3)",
       [&](double t) {
         const double c = std::cos(2 * p * 7e6 * t);
         return 0.3 * std::sin(2 * p * 5e6 * t) + 0.2 * (c * c) - 0.1 * std::fabs(t - 2e-3);
       },
       0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const auto run = formula_test::CompileAndRun(c.text, 5000008, 8e-10);
    ASSERT_EQ(run.outcome.result, 0);
    double t = 0, worstAbs = 0;
    uint64_t worstUlp = 0;
    for (const double v : run.samples) {
      const double want = c.scalar(t);
      worstAbs = std::max(worstAbs, std::fabs(v - want));
      worstUlp = std::max(worstUlp, UlpDistance(v, want));
      t += 8e-10;
    }
    EXPECT_LT(worstAbs, 2e-15);
    if (c.maxUlp > 0) {
      EXPECT_LE(worstUlp, c.maxUlp);
    }
  }
}

// The running time taken binade by binade equals the chain of single additions bit for bit:
// periods of the sampling-rate table and awkward ones, halfway cases (dt a power of two against
// a coarser ulp), starts at 0, inside and at the edge of a binade, counts across many binades.
TEST(FormulaEvaluation, RunningTimeEqualsTheChainOfAdditions) {
  const double dts[] = {8e-10, 4e-10, 1e-9, 2e-9, 1.6e-9, 3.2e-8, 1e-7, 1e-3, 0.1, 0.25, 1.0 / 3, 7.7e-12,
                        std::ldexp(1.0, -40), std::ldexp(3.0, -40), 0x1.0000000000001p-30, 1e-300};
  const double starts[] = {0.0, 1e-12, 0.5, 1.0, std::nextafter(1.0, 0.0), 3.999e-3, 1e6};
  const std::size_t counts[] = {0, 1, 2, 3, 17, 1000, 65536, 5000009};
  for (double dt : dts)
    for (double t0 : starts) {
      double chain = t0;
      std::size_t done = 0;
      for (std::size_t n : counts) {
        for (; done < n; ++done) chain += dt;
        const double fast = wavsmith::RunningTime(t0, dt, n);
        ASSERT_EQ(std::memcmp(&fast, &chain, sizeof fast), 0)
            << "dt " << dt << " from " << t0 << " after " << n << ": " << fast << " against " << chain;
      }
    }
}
