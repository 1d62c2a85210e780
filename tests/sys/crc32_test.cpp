#include "sys/crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using sys::CalcCRC32;

// Known CRC-32 values of the zip/PNG kind (published check values and values
// computed with an independent implementation).
TEST(Crc32, KnownValues) {
  struct Case {
    std::string data;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(32, '\0'), 0x190A55ADu},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CalcCRC32(c.data.data(), c.data.size()), c.crc) << "length " << c.data.size();
    EXPECT_EQ(sys::Crc32Bytewise(0, c.data.data(), c.data.size()), c.crc);
  }
}

// The fast paths must agree with the byte-wise table for every length and
// alignment around their block sizes (16 bytes, 64 bytes) and on large buffers.
TEST(Crc32, FastPathsAgreeWithBytewise) {
  std::mt19937 rng(12345);
  std::vector<unsigned char> buf(5000 + 64);
  for (auto &b : buf) b = static_cast<unsigned char>(rng());
  for (std::size_t offset = 0; offset < 17; ++offset) {
    for (std::size_t len = 0; len <= 300; ++len) {
      const unsigned char *p = buf.data() + offset;
      const uint32_t ref = sys::Crc32Bytewise(0, p, len);
      ASSERT_EQ(sys::Crc32Slicing16(0, p, len), ref) << offset << "/" << len;
      ASSERT_EQ(sys::Crc32Clmul(0, p, len), ref) << offset << "/" << len;
      ASSERT_EQ(CalcCRC32(p, len), ref) << offset << "/" << len;
    }
  }
  const std::size_t sizes[] = {1023, 1024, 4096 + 3, 5000};
  for (std::size_t len : sizes) {
    const uint32_t ref = sys::Crc32Bytewise(0, buf.data() + 1, len);
    EXPECT_EQ(sys::Crc32Clmul(0, buf.data() + 1, len), ref) << len;
    EXPECT_EQ(sys::Crc32Slicing16(0, buf.data() + 1, len), ref) << len;
  }
}

TEST(Crc32, UpdateChainsPieces) {
  const std::string text = "The quick brown fox jumps over the lazy dog, again and again and again.";
  const uint32_t whole = CalcCRC32(text.data(), text.size());
  for (std::size_t cut = 0; cut <= text.size(); cut += 7) {
    const uint32_t first = sys::Crc32Update(0, text.data(), cut);
    EXPECT_EQ(sys::Crc32Update(first, text.data() + cut, text.size() - cut), whole) << cut;
  }
}

}  // namespace
