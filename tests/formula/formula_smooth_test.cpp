// Row smoothing, the smoothing prefixes and the whole run for one slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/formula_component.h"
#include "formula/formula_smooth.h"
#include "formula_test_util.h"

namespace {

using wavsmith::SmoothRow;
using formula_test::Segment;

// Compares two rows element by element within 1e-15, so hand-worked fractions such as 4/27 must
// match to rounding. The size check is an ASSERT, so the loop never indexes past the shorter
// vector.
void ExpectNear(const std::vector<double> &got, const std::vector<double> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], 1e-15) << "sample " << i;
  }
}

TEST(FormulaSmoothing, ImpulseResponsesWorkedByHand) {
  // 3 points, Nseg 8, 1 at sample 3: the in-place rule shows in the tail.
  std::vector<double> y3 = {0, 0, 0, 1, 0, 0, 0, 0, 0};
  // Mode 1 is the 3-point rule, and each new value reads the already smoothed left neighbour.
  // Sample 2 is (0+0+1)/3 = 1/3, sample 3 is (1/3+1+0)/3 = 4/9, and sample 4 is (4/9+0+0)/3 =
  // 4/27.
  SmoothRow(y3, 1);
  // The second-to-last value breaks the 4/3^k pattern and the last sample keeps its 0, so the end
  // of the row follows its own rule.
  ExpectNear(y3, {0, 0, 1.0 / 3, 4.0 / 9, 4.0 / 27, 4.0 / 81, 4.0 / 243, -2.0 / 729, 0});

  // 5 points, Nseg 6, 1 at sample 0.
  std::vector<double> y5 = {1, 0, 0, 0, 0, 0, 0};
  SmoothRow(y5, 2);
  ExpectNear(y5, {3.0 / 5, 6.0 / 25, 21.0 / 125, 51.0 / 625, 207.0 / 6250, -576.0 / 31250, 0});

  // 7 points, Nseg 8, 1 at sample 6: the first two samples.
  std::vector<double> y7 = {0, 0, 0, 0, 0, 0, 1, 0, 0};
  // For the 7-point rule only the first two samples and the unchanged last one are checked.
  SmoothRow(y7, 3);
  EXPECT_NEAR(y7[0], -1.0 / 21, 1e-15);
  EXPECT_NEAR(y7[1], 38.0 / 441, 1e-15);
  EXPECT_EQ(y7[8], 0.0);
}

// Every mode must leave a constant and a straight line unchanged over rows of 8, 9 and 21 samples.
// Only mode 3 must reproduce a cubic, with a looser tolerance because the cubic reaches about 1000
// at nseg 20.
TEST(FormulaSmoothing, PolynomialsTheFitsFollowAreKept) {
  for (int mode : {1, 2, 3}) {
    for (int nseg : {7, 8, 20}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " nseg " + std::to_string(nseg));
      std::vector<double> constant(nseg + 1, 2.5), line, cubic;
      for (int k = 0; k <= nseg; ++k) {
        line.push_back(1.5 - 0.25 * k);
        cubic.push_back(0.5 + k - 0.125 * k * k + 0.0625 * k * k * k);
      }
      // The copies are smoothed, so the originals stay as the expected values.
      auto c = constant, l = line, q = cubic;
      SmoothRow(c, mode);
      SmoothRow(l, mode);
      SmoothRow(q, mode);
      for (int k = 0; k <= nseg; ++k) {
        EXPECT_NEAR(c[k], constant[k], 1e-12);
        EXPECT_NEAR(l[k], line[k], 1e-12);
        if (mode == 3) {
          EXPECT_NEAR(q[k], cubic[k], 1e-9);
        }
      }
    }
  }
}

TEST(FormulaSmoothing, LastSampleShortRowsAndOtherModesStay) {
  const std::vector<double> noisy = {3, -1, 4, 1, -5, 9, 2, -6, 5, 3, -5};
  for (int mode : {1, 2, 3}) {
    auto y = noisy;
    SmoothRow(y, mode);
    // The last sample is never changed, yet the row as a whole must differ, which shows the
    // smoothing ran.
    EXPECT_EQ(y.back(), noisy.back()) << mode;
    EXPECT_NE(y, noisy) << mode;
  }
  // Modes outside 1 to 3, including 0 and negative ones, leave the row untouched.
  for (int mode : {0, 4, -1}) {
    auto y = noisy;
    SmoothRow(y, mode);
    EXPECT_EQ(y, noisy) << mode;
  }
  // Rows shorter than the window are left as they are; the shortest that
  // fits is smoothed.
  const int minimum[] = {0, 3, 5, 7};
  for (int mode : {1, 2, 3}) {
    for (int nseg = 0; nseg <= minimum[mode]; ++nseg) {
      std::vector<double> y(noisy.begin(), noisy.begin() + nseg + 1);
      const auto before = y;
      SmoothRow(y, mode);
      if (nseg < minimum[mode]) {
        EXPECT_EQ(y, before) << "mode " << mode << " nseg " << nseg;
      } else {
        EXPECT_NE(y, before) << "mode " << mode << " nseg " << nseg;
      }
    }
  }
}

struct PrefixCase {
  const char *text;
  int mode;
  const char *formula;
};

TEST(FormulaSmoothing, PrefixIsRecognisedAndRemoved) {
  // Only the outermost prefix is removed, and mode 0 means none was found. A prefix with a missing
  // or unclosed parenthesis still gives its mode, with an empty formula.
  const std::vector<PrefixCase> cases = {
      {"ЛСГ3(sin(x))", 1, "sin(x)"},
      {"ЛСГ5(K1+1)", 2, "K1+1"},
      {"НСГ7(x^3)", 3, "x^3"},
      {"НСГ7(ЛСГ3(x))", 3, "ЛСГ3(x)"},  // both present: the 7-point test wins
      {"sin(x)", 0, "sin(x)"},
      {"ЛСГ3(", 1, ""},
      {"ЛСГ3", 1, ""},
      {"", 0, ""},
  };
  for (const PrefixCase &c : cases) {
    SCOPED_TRACE(c.text);
    const auto s = wavsmith::SplitSmoothingPrefix(c.text);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.formula, c.formula);
  }
}

// The job reads components through the segment's view, which captures the segment by pointer, so
// the segment must outlive the job.
wavsmith::FormulaJob Job(const char *text, int32_t nseg, double dt, const Segment &s) {
  wavsmith::FormulaJob job;
  job.text = text;
  job.nseg = nseg;
  job.dt = dt;
  job.components = s.View();
  job.english = true;
  return job;
}

TEST(FormulaToRow, StoredTextWithPrefixIsEvaluatedAndSmoothedEveryTime) {
  Segment s;
  s.Add(1, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0});
  s.ownSlot = 1;
  // The row is prefilled with 7, so every sample, zeros included, shows it was written.
  std::vector<double> row(9, 7.0);
  // The text as stored, prefix included: a re-evaluation keeps its smoothing.
  const auto r = wavsmith::FormulaToRow(Job("ЛСГ3(K1)", 8, 1.0, s), row);
  ASSERT_EQ(r.outcome.result, 0) << r.outcome.text;
  EXPECT_EQ(r.smoothMode, 1);
  EXPECT_EQ(r.formula, "K1");
  ExpectNear(row, {0, 0, 1.0 / 3, 4.0 / 9, 4.0 / 27, 4.0 / 81, 4.0 / 243, -2.0 / 729, 0});
}

TEST(FormulaToRow, SmoothingFromThePrefixOrFromTheCaller) {
  // One at sample 3 of a row of Nseg 8; the 3-point values are the ones worked by hand above.
  Segment s;
  s.Add(1, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0});
  s.ownSlot = 1;
  struct Case {
    const char *text;
    int callerMode;
    int result;
    int mode;
    const char *formula;
  };
  // A nonzero caller mode means the prefix was already removed, so the text is compiled as it
  // stands. A second prefix then fails to compile with -1 and leaves the row of 7s.
  const Case cases[] = {
      {"ЛСГ3(K1)", 0, 0, 1, "K1"},       // stored text: the prefix is recognised here
      {"K1", 1, 0, 1, "K1"},             // the caller removed it and passes the mode
      {"K1", 0, 0, 0, "K1"},             // no smoothing
      {"ЛСГ3(K1)", 2, -1, 0, "ЛСГ3(K1)"},  // already stripped once: not stripped again
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    auto job = Job(c.text, 8, 1.0, s);
    job.smoothMode = c.callerMode;
    std::vector<double> row(9, 7.0);
    const auto r = wavsmith::FormulaToRow(job, row);
    EXPECT_EQ(r.outcome.result, c.result) << r.outcome.text;
    EXPECT_EQ(r.formula, c.formula);
    if (c.result != 0) {
      EXPECT_EQ(row, std::vector<double>(9, 7.0));
      continue;
    }
    EXPECT_EQ(r.smoothMode, c.mode);
    if (c.mode == 1) {
      ExpectNear(row, {0, 0, 1.0 / 3, 4.0 / 9, 4.0 / 27, 4.0 / 81, 4.0 / 243, -2.0 / 729, 0});
    } else {
      EXPECT_EQ(row, (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    }
  }
}

TEST(FormulaToRow, FailureLeavesTheRowAsItWas) {
  const Segment s;
  // Covers an empty text, unbalanced parentheses, an unknown name and a component that was never
  // added. Each must report a nonzero result with a message and leave the row unchanged.
  for (const char *bad : {"", "sin(x", "ЛСГ5(x+d)", "x+K4"}) {
    SCOPED_TRACE(bad);
    std::vector<double> row(11, 7.0);
    const auto r = wavsmith::FormulaToRow(Job(bad, 10, 1e-9, s), row);
    EXPECT_NE(r.outcome.result, 0);
    EXPECT_FALSE(r.outcome.text.empty());
    EXPECT_EQ(row, std::vector<double>(11, 7.0));
  }
  // A row without room for the segment is refused too.
  std::vector<double> small(5, 7.0);
  const auto r = wavsmith::FormulaToRow(Job("x", 10, 1e-9, s), small);
  EXPECT_EQ(r.outcome.result, -1);
  EXPECT_EQ(small, std::vector<double>(5, 7.0));
}

TEST(FormulaRegistration, RecordAndTreeTexts) {
  // The arguments are component number 12 and creation counter 11. column2 keeps the text with its
  // prefix, while the update label drops the prefix, and plain text passes through unchanged.
  const auto g = wavsmith::MakeFormulaRegistration(12, 11, "ЛСГ3(sin(x))");
  EXPECT_EQ(g.label, "K12");
  EXPECT_EQ(g.type, -1);
  EXPECT_EQ(g.brokenRef, 0);
  EXPECT_EQ(g.creationCounter, 11);
  EXPECT_EQ(g.column1, "Формула");
  EXPECT_EQ(g.column2, "ЛСГ3(sin(x))");
  EXPECT_EQ(wavsmith::FormulaUpdateLabel("ЛСГ3(sin(x))"), "sin(x)");
  EXPECT_EQ(wavsmith::FormulaUpdateLabel("sin(x)"), "sin(x)");
}

}  // namespace
