// Node-by-node evaluation: one sample at a time, one node at a time, with the
// operands folded in a small work area exactly as the evaluator's passes
// describe. Slow; it states the semantics the block program must reproduce.
#include <cmath>
#include <cstring>

#include "formula/formula_eval.h"
#include "formula/formula_functions.h"

namespace wavsmith {

using namespace formula_detail;

namespace {

// One token's text and operator, copied out of the node, with its value; the folding passes
// rewrite and remove these copies, so the node table's tokens stay as they are.
struct FormulaOperand {
  char text[32];
  double value;
  char op;
};

// Removes operand i (the later ones move one place to the left).
void Remove(FormulaOperand *w, int &n, int i) {
  // Shifts the later operands left by one; the last slot keeps a stale copy, but n no longer
  // counts it.
  for (int k = i; k + 1 < n; ++k) w[k] = w[k + 1];
  --n;
}

}  // namespace

int EvalFormulaNode(const FormulaNodeContext &context, int count, int table, int node,
                    double t, double &result) {
  if (count < 1 || count > kFormulaMaxOperands || node < 0 || node >= kFormulaMaxNodes) {
    return -1;
  }
  CompiledFormula &f = *context.formula;
  // Table 0 picks FormulaMM, 1 picks Formula, and any other value picks FormulaWW.
  const FormulaTable &tab = table == 0 ? f.FormulaMM : table == 1 ? f.Formula : f.FormulaWW;
  const FormulaNode &src = tab.nodes[node];
  FormulaOperand w[kFormulaMaxOperands];
  int n = count;
  for (int i = 0; i < n; ++i) {
    std::memcpy(w[i].text, src.tokens[i].text, sizeof w[i].text);
    w[i].op = src.tokens[i].op;
    w[i].value = 0.0;
  }
  for (int i = 0; i < n; ++i) {
    const FormulaToken &tok = src.tokens[i];
    double &v = w[i].value;
    const char c = w[i].text[0];
    // The first character picks the token's kind; an unmatched first character leaves the value at
    // 0.
    if (c >= '0' && c <= '9') {
      v = NumberOf(w[i].text);
    } else if (c == 'x' || c == 'X' || c == 't') {
      v = t;
    } else if (c == 'K') {
      // A component without a slot or a row reader reads as 0, through ComponentAt's null row.
      const int slot = context.components ? context.components->SlotOf(tok.ref) : -1;
      std::span<const double> row;
      if (slot >= 0 && context.components->row) row = context.components->row(slot);
      v = ComponentAt(row.empty() ? nullptr : row.data(), static_cast<int64_t>(row.size()), t,
                      context.dt);
    } else if (c == 'f' && tok.ref >= 0 && tok.ref < kFormulaMaxNodes) {
      // f, m and w tokens read values already stored in the node tables, so the caller must have
      // evaluated those nodes for this sample first.
      v = f.Formula.nodes[tok.ref].value;
    } else if (c == 'm' && tok.ref >= 0 && tok.ref < kFormulaMaxNodes) {
      v = f.FormulaMM.nodes[tok.ref].value;
    } else if (c == 'w' && tok.ref >= 0 && tok.ref < kFormulaMaxNodes) {
      v = f.FormulaWW.nodes[tok.ref].value;
    } else if (c == 'P') {
      v = 3.14159265358979323846;
    } else if (c == 'e') {
      v = 2.71828182845904523536;
    }
    // A leading minus is applied at once unless the next operator is ^. For "-2^2" it waits,
    // giving -(2^2) = -4 rather than 4.
    if (i == 0 && w[0].op == '-' && (n == 1 || src.tokens[1].op != '^')) w[0].value = -w[0].value;
  }
  // Powers, left to right; a leading minus applies after the powers at 1.
  const bool negateAfterPowers = w[0].op == '-' && n > 1 && w[1].op == '^';
  // Powers fold left to right, so 2^3^2 becomes 8^2 = 64.
  for (int i = 1; i < n;) {
    if (w[i].op == '^') {
      w[i - 1].value = Power(w[i - 1].value, w[i].value);
      Remove(w, n, i);
    } else {
      // Stepping past index 1 means w[0]'s powers are done. "-2^2*3" gives 4 and then -4 here, and
      // the next pass makes it -12.
      if (i == 1 && negateAfterPowers) w[0].value = -w[0].value;
      ++i;
    }
  }
  // When the powers folded every operand into w[0], the loop never reached index 1, so the
  // deferred minus is applied here.
  if (negateAfterPowers && n == 1) w[0].value = -w[0].value;
  // * and / share one pass, left to right: 8/2*2 gives 8.
  for (int i = 1; i < n;) {
    if (w[i].op == '/') {
      w[i - 1].value = w[i - 1].value / w[i].value;
      Remove(w, n, i);
    } else if (w[i].op == '*') {
      w[i - 1].value = w[i - 1].value * w[i].value;
      Remove(w, n, i);
    } else {
      ++i;
    }
  }
  for (int i = 1; i < n;) {
    if (w[i].op == '+') {
      w[i - 1].value = w[i - 1].value + w[i].value;
      Remove(w, n, i);
    } else if (w[i].op == '-') {
      w[i - 1].value = w[i - 1].value - w[i].value;
      Remove(w, n, i);
    } else {
      ++i;
    }
  }
  // One operand is left unless some operator matched no pass; only w[0] is returned.
  result = w[0].value;
  return 0;
}

void EvaluateFormulaByNodes(CompiledFormula &formula, const FormulaComponents &components,
                            double dt, std::span<double> out) {
  const FormulaNodeContext context{&formula, &components, dt};
  // An empty out gives nseg -1, and then no sample is written.
  const int64_t nseg = static_cast<int64_t>(out.size()) - 1;
  double t = 0.0;
  for (int64_t i = 0; i <= nseg; ++i) {
    // Each call node's argument groups run before the call itself, so its w tokens see this
    // sample's values.
    for (int n = 0; n < formula.Formula.count; ++n) {
      for (int k = 0; k < formula.wwCount[n]; ++k) {
        const int m = formula.wwFirst[n] + k;
        FormulaNode &g = formula.FormulaWW.nodes[m];
        EvalFormulaNode(context, g.count, 2, m, t, g.value);
      }
      FormulaNode &call = formula.Formula.nodes[n];
      double v = 0.0;
      // D works on the sample index, not on t. Without a second token the shift is 0, and a minus
      // before the shift means an advance.
      if (formula.function[n] == kFnShift) {
        const int slot = call.tokens[0].text[0] == 'K' ? components.SlotOf(call.tokens[0].ref) : -1;
        std::span<const double> row;
        if (slot >= 0 && components.row) row = components.row(slot);
        const bool two = call.count > 1;
        v = ShiftedAt(row.empty() ? nullptr : row.data(), static_cast<int64_t>(row.size()), i,
                      two ? ShiftOf(call.tokens[1].text) : 0, two && call.tokens[1].op == '-',
                      nseg);
      } else {
        EvalFormulaNode(context, call.count, 1, n, t, v);
        v = Apply(formula.function[n], v, dt / 2);
      }
      call.value = v;
    }
    // Groups run in table order, so m tokens read earlier groups; the last group is the top level
    // and gives the sample.
    for (int g = 0; g < formula.FormulaMM.count; ++g) {
      FormulaNode &node = formula.FormulaMM.nodes[g];
      EvalFormulaNode(context, node.count, 0, g, t, node.value);
    }
    out[static_cast<std::size_t>(i)] =
        formula.FormulaMM.count > 0 ? formula.FormulaMM.nodes[formula.FormulaMM.count - 1].value : 0.0;
    // Running sum: sample i sees i additions of dt, matching RunningTime.
    t += dt;
  }
}

}  // namespace wavsmith
