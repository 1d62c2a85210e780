// libFuzzer target of one reader, chosen when it is built (build_fuzz.sh defines FUZZ_CHECK as
// one of the checks in readers_fuzz_check.h). A misbehaving reader aborts.
#include <cstdio>
#include <cstdlib>

#include "readers_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string problem = readers_fuzz::FUZZ_CHECK(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
