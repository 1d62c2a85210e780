// One input of the compiler fuzz target, also replayed by a plain test:
// compile the bytes as a formula on a small segment with two components;
// when it compiles, evaluate it with the block program (one thread and
// three, and into outputs starting at several alignments) and node by node,
// and report whether all of them agree bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formula/formula_compiler.h"
#include "formula/formula_eval.h"

namespace formula_fuzz {

struct Check {
  int result = 0;        // the compiler's result
  bool agree = true;     // the evaluations gave the same samples
  std::string message;   // the compiler's text
  std::size_t pairs = 0;  // library functions the block program runs beside a chain
};

inline bool SameBits(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
  }
  return true;
}

inline Check CheckFormula(const uint8_t *data, std::size_t size) {
  static const std::vector<double> k1 = [] {
    std::vector<double> r;
    for (int i = 0; i <= 1100; ++i) r.push_back(std::sin(i * 0.01) * 3);
    return r;
  }();
  static const std::vector<double> k2(1200, -0.5);
  int32_t map[31] = {};
  map[0] = 1;  // K1 in slot 0
  map[1] = 2;  // K2 in slot 1
  map[4] = 3;  // K5 in slot 2, the slot being computed
  wavsmith::FormulaComponents components;
  components.komponMap = map;
  components.ownSlot = 2;
  components.row = [](int slot) -> std::span<const double> {
    if (slot == 0) return k1;
    if (slot == 1) return k2;
    return {};
  };

  Check c;
  const std::string text(reinterpret_cast<const char *>(data), size);
  auto compiled = std::make_unique<wavsmith::CompiledFormula>();
  const auto outcome = wavsmith::CompileFormula(text, components, true, *compiled);
  c.result = outcome.result;
  c.message = outcome.text;
  if (outcome.result != 0) return c;

  const int32_t nseg = 1100;  // more than two blocks
  const double dt = 1e-3;
  c.pairs = wavsmith::FormulaProgram(*compiled, components, dt).Pairs();
  std::vector<double> one(nseg + 1), three(nseg + 1), nodes(nseg + 1);
  wavsmith::EvaluateFormula(*compiled, components, dt, one, 1);
  wavsmith::EvaluateFormula(*compiled, components, dt, three, 3);
  wavsmith::EvaluateFormulaByNodes(*compiled, components, dt, nodes);
  c.agree = SameBits(one, three) && SameBits(one, nodes);
  // Outputs that start part-way into a cache line: the block program's first block is then
  // shorter than the others.
  std::vector<double> wide(nseg + 1 + 8);
  for (const std::size_t skip : {1, 3, 6}) {
    wavsmith::EvaluateFormula(*compiled, components, dt, std::span<double>(wide.data() + skip, nseg + 1), 1);
    c.agree = c.agree && SameBits(one, std::vector<double>(wide.begin() + skip, wide.begin() + skip + nseg + 1));
  }
  return c;
}

}  // namespace formula_fuzz
