// Stamps the embedded CRC-32 of a file after linking: vexnor_stamp FILE...
// Each file must carry the CRC-32 marker; the stamp is checked afterwards.
#include <cstdio>
#include <string>

#include "sys/embedded_crc.h"

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
    return 2;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    std::string message;
    if (sys::WriteEmbeddedCRC32(argv[i], &message) != 0) {
      std::fprintf(stderr, "vexnor_stamp: %s\n", message.c_str());
      ++failures;
      continue;
    }
    uint32_t stored = 0, computed = 0;
    if (sys::CheckEmbeddedCRC32(argv[i], &stored, &computed, nullptr) != 0) {
      std::fprintf(stderr, "vexnor_stamp: %s: stamp check failed (stored %08X, computed %08X)\n",
                   argv[i], static_cast<unsigned>(stored), static_cast<unsigned>(computed));
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
