// libFuzzer target over the formula compiler and both evaluators. Built only
// with clang (see build_fuzz.sh); a disagreement between the evaluations is
// reported as a crash.
#include <cstdint>
#include <cstdlib>

#include "formula_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 400) return 0;  // far beyond the 255-character limit already
  const formula_fuzz::Check c = formula_fuzz::CheckFormula(data, size);
  if (c.result != 0 && c.message.empty()) std::abort();
  if (!c.agree) std::abort();
  return 0;
}
