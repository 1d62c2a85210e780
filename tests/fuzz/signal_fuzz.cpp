// libFuzzer target: see readers_fuzz_check.h and build_fuzz.sh. A misbehaving reader aborts.
#include <cstdio>
#include <cstdlib>

#include "readers_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string problem = readers_fuzz::CheckSignalFile(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "signal: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
