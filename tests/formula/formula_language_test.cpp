// The formula language end to end: formula text in, samples out. Expected
// samples are written as plain C++ expressions of the sample time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "formula_test_util.h"

namespace {

using formula_test::CompileAndRun;
using formula_test::Segment;
namespace lib = formula_test::lib;

// NaN matches NaN and everything else matches by ==, so 0.0 and -0.0 count as the same sample.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// With dt = 0.25 every running sum of dt is exact, so sample i is at t = i / 4.
constexpr double kDt = 0.25;
// A segment of kNseg has kNseg + 1 samples, i = 0..8, so t runs from 0 to 2 in steps of 0.25.
constexpr int kNseg = 8;

// The values -3, -2, 1, 6, ... differ at every index, so a shift by one sample already changes the
// expected value.
double K1At(int i) { return i * i - 3.0; }

// The row holds K1At(0..kNseg), one value per sample of the segment, so the expected lambdas can
// read K1 as K1At(i) at sample i.
Segment WithK1() {
  Segment s;
  std::vector<double> row;
  for (int i = 0; i <= kNseg; ++i) row.push_back(K1At(i));
  s.Add(1, 0, row);
  s.ownSlot = 1;
  return s;
}

// A zero argument gives -999999999.0 instead of libm's -inf. For example, log10(x) at i = 0 (t =
// 0) and ln(x-1) at i = 4 (t = 1) both expect this value.
double Log0(double v, double (*f)(double)) { return v == 0.0 ? -999999999.0 : f(v); }

// The expected value gets both t and i: time-based cases use t, while shift and impulse cases
// index by sample.
struct Case {
  const char *text;
  std::function<double(double t, int i)> expected;
};

TEST(FormulaLanguage, SamplesMatchTheWrittenExpression) {
  const double pi12 = 3.14159265359;  // pi as its 12-decimal text
  // A square is the correctly rounded product v * v (SquareIsTheExactProduct below).
  const std::vector<Case> cases = {
      // precedence and associativity
      {"2^3^2", [](double, int) { return 64.0; }},
      {"2*3+4*5", [](double, int) { return 26.0; }},
      {"8/2/2", [](double, int) { return 2.0; }},
      {"1-2-3", [](double, int) { return -4.0; }},
      {"2^-1", [](double, int) { return 0.0; }},  // 2^0 - 1
      {"x^0.5", [](double t, int) { return std::pow(t, 0.5); }},
      // the sign rule
      {"-x^2", [](double t, int) { return -(t * t); }},
      {"-x+1", [](double t, int) { return 1.0 - t; }},
      {"-x", [](double t, int) { return -t; }},
      {"--x", [](double t, int) { return -t; }},
      {"+x", [](double t, int) { return t; }},
      {"-2^2", [](double, int) { return -4.0; }},
      {"-2^2^3", [](double, int) { return -64.0; }},
      {"-2*3", [](double, int) { return -6.0; }},
      {"-2+5", [](double, int) { return 3.0; }},
      {"-(x+1)^2", [](double t, int) { return -((t + 1) * (t + 1)); }},
      {"2*(-x+1)", [](double t, int) { return 2 * (-t + 1); }},
      {"exp(-x/2)", [](double t, int) { return lib::exp(-t / 2); }},
      // empty operands and operand replacement
      {"x*-2", [](double, int) { return -2.0; }},
      {"2x", [](double t, int) { return t; }},
      {"   ", [](double, int) { return 0.0; }},
      // names, constants, number quantisation
      {"s i n (x)", [](double t, int) { return lib::sin(t); }},
      {"X+t", [](double t, int) { return t + t; }},
      {"e", [](double, int) { return 2.718282; }},
      {"pi", [=](double, int) { return pi12; }},
      {"Pi*2", [=](double, int) { return pi12 * 2; }},
      {"1e-13", [](double, int) { return 0.0; }},
      {"1.5e1*x", [](double t, int) { return 15 * t; }},
      {"0.1234567890123456", [](double, int) { return 0.123456789012; }},
      // functions, nesting and the choice between ctg and tg
      {"ctg(x)", [](double t, int) { return 1.0 / lib::tan(t); }},
      {"tg(x)*ctg(x)", [](double t, int) { return lib::tan(t) * (1.0 / lib::tan(t)); }},
      {"tan(x)-tg(x)", [](double, int) { return 0.0; }},
      {"exp(x)*sqrt(cos(x))", [](double t, int) { return lib::exp(t) * std::sqrt(lib::cos(t)); }},
      {"sin(cos(x))", [](double t, int) { return lib::sin(lib::cos(t)); }},
      {"sin((cos(x)+1)*2)", [](double t, int) { return lib::sin((lib::cos(t) + 1) * 2); }},
      {"sqrt(ABS(sin(x)))", [](double t, int) { return std::sqrt(std::fabs(lib::sin(t))); }},
      {"(x+1)*(x+2)", [](double t, int) { return (t + 1) * (t + 2); }},
      {"(((x)))", [](double t, int) { return t; }},
      {"cos(x)^2", [](double t, int) { return lib::cos(t) * lib::cos(t); }},
      {"sin(x;2)", [](double t, int) { return lib::sin(t + 2); }},
      {"sin(x;-2)", [](double t, int) { return lib::sin(t - 2); }},
      {"log10(x)", [](double t, int) { return Log0(t, lib::log10); }},
      {"ln(x-1)", [](double t, int) { return Log0(t - 1, lib::log); }},
      {"sin(x)+log10(x)", [](double t, int) { return lib::sin(t) + Log0(t, lib::log10); }},
      {"FIX(x*3)", [](double t, int) { return std::trunc(t * 3); }},
      {"FIX(-x*3)", [](double t, int) { return std::trunc(-t * 3); }},
      {"ABS(x-1)", [](double t, int) { return std::fabs(t - 1); }},
      {"H(x-1)", [](double t, int) { return t >= 1 ? 1.0 : 0.0; }},
      {"d(x-1)", [](double, int i) { return i == 4 ? 1.0 : 0.0; }},
      // components
      {"K1*2+1", [](double, int i) { return K1At(i) * 2 + 1; }},
      {"sin(K1x)", [](double t, int) { return lib::sin(t); }},
      {"D(K1;0)", [](double, int i) { return K1At(i); }},
      {"D(K1;3)+1", [](double, int i) { return (i < 3 ? 0.0 : K1At(i - 3)) + 1; }},
      {"D(K1;2.9)", [](double, int i) { return i < 2 ? 0.0 : K1At(i - 2); }},
      {"D(K1;-3)", [](double, int i) { return i + 3 > kNseg ? 0.0 : K1At(i + 3); }},
  };
  // Every case runs against the same K1 row; cases that name no component ignore it.
  const Segment segment = WithK1();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // With kDt = 0.25 the running time equals i * kDt exactly, so the expected values can be
    // computed from i * kDt without building the chain of additions.
    const auto run = CompileAndRun(c.text, kNseg, kDt, segment);
    ASSERT_EQ(run.outcome.result, 0) << run.outcome.text;
    ASSERT_EQ(run.samples.size(), static_cast<std::size_t>(kNseg) + 1);
    // Every sample is checked, not just the first failure, so a case that is off at only one
    // sample, such as d(x-1) at i = 4, still shows where.
    for (int i = 0; i <= kNseg; ++i) {
      const double want = c.expected(i * kDt, i);
      EXPECT_TRUE(Same(run.samples[i], want)) << "sample " << i << ": " << run.samples[i]
                                               << " expected " << want;
    }
  }
}

// With dt = 8e-10 the running sum drifts from i * dt. Sample i must equal the sum, not the
// product.
TEST(FormulaLanguage, TimeIsTheRunningSumOfDt) {
  const double dt = 8e-10;
  const int nseg = 3000;
  const auto run = CompileAndRun("x", nseg, dt);
  ASSERT_EQ(run.outcome.result, 0);
  double t = 0;
  bool differsFromProduct = false;
  for (int i = 0; i <= nseg; ++i) {
    ASSERT_EQ(run.samples[i], t) << i;
    // This records whether at least one sample separates the two ways of forming the time. Without
    // such a sample, the test would pass equally for a product-based evaluator.
    differsFromProduct |= t != i * dt;
    t += dt;
  }
  EXPECT_TRUE(differsFromProduct) << "the test should tell the sum from the product";
}

// 1e-6 / 8e-10 is 1250, but the running sum after 1250 additions is still below 1e-6. The step
// therefore switches on at sample 1251. The impulse expects its single 1 at sample 10.
TEST(FormulaLanguage, StepAndImpulseSwitchAtTheSampleTheRunningTimeGives) {
  const double dt = 8e-10;
  const auto step = CompileAndRun("H(x-1e-6)", 2000, dt);
  ASSERT_EQ(step.outcome.result, 0);
  for (int i = 0; i <= 2000; ++i) EXPECT_EQ(step.samples[i], i >= 1251 ? 1.0 : 0.0) << i;

  const auto impulse = CompileAndRun("d(x-8e-9)", 100, dt);
  ASSERT_EQ(impulse.outcome.result, 0);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(impulse.samples[i], i == 10 ? 1.0 : 0.0) << i;
}

// For D(K1;-3), sample i reads K1[i + 3], so sample 0 is 103 and samples 8..10 run past the row
// and give 0. For D(K1;3), sample i reads K1[i - 3], so samples 0..2 give 0.
TEST(FormulaLanguage, ShiftIsZeroBeyondTheRowEnds) {
  // D(K1;-3) for a K1 of Nseg 10: samples 3..10 at 0..7, then 0.
  Segment s;
  std::vector<double> k1;
  for (int i = 0; i <= 10; ++i) k1.push_back(100 + i);
  s.Add(1, 0, k1);
  const auto advance = CompileAndRun("D(K1;-3)", 10, 1e-9, s);
  ASSERT_EQ(advance.outcome.result, 0);
  const std::vector<double> wantAdvance = {103, 104, 105, 106, 107, 108, 109, 110, 0, 0, 0};
  EXPECT_EQ(advance.samples, wantAdvance);
  const auto delay = CompileAndRun("D(K1;3)", 10, 1e-9, s);
  const std::vector<double> wantDelay = {0, 0, 0, 100, 101, 102, 103, 104, 105, 106, 107};
  EXPECT_EQ(delay.samples, wantDelay);
  // A shift longer than the row leaves nothing.
  const auto far = CompileAndRun("D(K1;99999999)+D(K1;-99999999)", 10, 1e-9, s);
  ASSERT_EQ(far.outcome.result, 0);
  EXPECT_EQ(far.samples, std::vector<double>(11, 0.0));
}

// This test checks rounding to the nearest index, as opposed to truncation: at an index where the
// drifted time falls just below i * 0.1, truncating would read sample i - 1, whose value is 10
// lower.
TEST(FormulaLanguage, ComponentIsReadAtTheNearestSample) {
  // dt = 0.1 is inexact: the running time drifts off i * 0.1, but the
  // nearest index still names sample i.
  Segment s;
  std::vector<double> k2;
  for (int i = 0; i <= 50; ++i) k2.push_back(i * 10.0);
  s.Add(2, 3, k2);
  const auto run = CompileAndRun("K2", 50, 0.1, s);
  ASSERT_EQ(run.outcome.result, 0);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(run.samples[i], i * 10.0);
  // A component row shorter than the segment gives 0 past its end.
  Segment shortRow;
  // The segment has 6 samples, numbered 0..5, but the row holds only 3, so samples 3..5 fall past
  // the row's end.
  shortRow.Add(1, 0, {5, 6, 7});
  const auto past = CompileAndRun("K1", 5, 1.0, shortRow);
  ASSERT_EQ(past.outcome.result, 0);
  EXPECT_EQ(past.samples, (std::vector<double>{5, 6, 7, 0, 0, 0}));
}

TEST(FormulaLanguage, SquareIsTheExactProduct) {
  // For these values the library's pow(v, 2) is one unit in the last place
  // off v * v; a square must be the correctly rounded product.
  const std::vector<double> v = {-0x1.3522e660f66fep-1, -0x1.05460fba30fecp-1,
                                 0x1.d0342a7e025bap-1};
  Segment s;
  s.Add(1, 0, v);
  // Nseg 2 with dt 1.0 gives exactly three samples, and sample i reads v[i] at the nearest index.
  const auto run = CompileAndRun("K1^2", 2, 1.0, s);
  ASSERT_EQ(run.outcome.result, 0);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(run.samples[i], v[i] * v[i]) << i;
}

TEST(FormulaLanguage, SegmentOfOneSampleIsTheValueAtZero) {
  // Nseg 0 still yields one sample, at t = 0: cos(0) + 1 = 2, with no added step.
  const auto run = CompileAndRun("cos(x)+1", 0, 1e-9);
  ASSERT_EQ(run.outcome.result, 0);
  EXPECT_EQ(run.samples, std::vector<double>{2.0});
}

}  // namespace
