/*
 * Checks the library's value-to-code conversions against tables of hand-worked cases, and checks
 * the built library file itself. The file test finds the single embedded CRC marker and requires
 * its eight hex digits to equal a bit-by-bit CRC-32 of the file with those digits set to zeros. It
 * also compares against sys::CheckEmbeddedCRC32 and reads three version strings.
 */
#include "vexnor_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "sys/fileinfo.h"
#include "sys/embedded_crc.h"

namespace {

// One table row: the input value and the code the conversion must return for it.
struct Case {
  double in;
  int32_t out;
};

// Expected codes worked out by hand from the definitions (halves round away
// from zero; codes reduced as documented).
TEST(CodeConversions, Frequency) {
  // The table fits code = f × 2^32 / 1e9, rounded and kept to 32 bits. For example, 1e6 gives
  // 4294967.296, which becomes 4294967. NaN and infinity expect 0.
  const Case cases[] = {
      {1e6, 4294967},                    // 4294967.296
      {0.0, 0},
      {1.0, 4},                          // 4.294967296
      {250e6, 1073741824},               // 2^30
      {-1e6, -4294967},
      {5e8, std::numeric_limits<int32_t>::min()},  // 2^31: low 32 bits
      {1e9, 0},                          // 2^32: low 32 bits
      {1.5e9, -2147483648},              // 3 * 2^31 -> 2^31
      {std::nan(""), 0},
      {INFINITY, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(vexnorMath_measCodeFreq(c.in), c.out) << c.in;
}

TEST(CodeConversions, Phase) {
  // The rows fit code = round((deg + 180) × 65536 / 360) kept to 16 bits. For example, 90 gives
  // 270 × 182.04 = 49152.
  const Case cases[] = {
      {0.0, 32768},   {-180.0, 0},    {180.0, 0},     {90.0, 49152},
      {-90.0, 16384}, {360.0, 32768}, {-540.0, 0},    {1.0, 32950},  // 32950.04
      {-181.0, 65354},                                               // -182 -> low 16 bits
      {179.9, 65518},                                                // 65517.8
  };
  for (const auto &c : cases) EXPECT_EQ(vexnorMath_measCodePhase(c.in), c.out) << c.in;
}

TEST(CodeConversions, Voltage) {
  // The rows fit: scale by 16384, round halves away from zero, and read the low 16 bits as signed.
  // A result outside 0..16383 becomes 16383, so -0.1 (-1638.4) and 1.0 (16384) both give 16383.
  const Case cases[] = {
      {0.5, 8192},     {1.0, 16383},  {-0.1, 16383},         {4.0, 0},
      {0.0, 0},        {0.25, 4096},  {1.0 / 16384, 1},      {0.5 / 16384, 1},  // half: away from zero
      {1.5, 16383},    // 24576 is above 16383
      {2.0, 16383},    // 32768 reads as -32768
      {3.9999, 16383}, // 65534 reads as -2
      {4.5, 8192},     // 73728 -> low 16 bits 8192
      {16383.0 / 16384, 16383},
  };
  for (const auto &c : cases) EXPECT_EQ(vexnorMath_measCodeU(c.in), c.out) << c.in;
}

TEST(CodeConversions, AwgSample) {
  // The rows fit code = (x + 0.5) × 16383, rounded, with no clamping. For example, -0.6 gives -0.1
  // × 16383 = -1638.3, which becomes -1638.
  const Case cases[] = {
      {-0.5, 0},  {0.5, 16383}, {0.25, 12287},  // 12287.25
      {0.0, 8192},                             // 8191.5: half away from zero
      {-0.6, -1638},                           // -1638.3
      {1.0, 24575},                            // 24574.5
  };
  for (const auto &c : cases) EXPECT_EQ(vexnorMath_calculDataAWG(c.in), c.out) << c.in;
}

// Bit-by-bit CRC-32, independent of the library's table paths.
uint32_t SlowCrc32(const std::string &s) {
  // Reflected CRC-32, one bit at a time. The mask 0u - (crc & 1u) is all ones when the low bit is
  // set and zero otherwise, so no branch is needed.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : s) {
    crc ^= ch;
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The built library carries one marker, stamped with the CRC-32 of the file
// taken with its digits read as zeros, and its version block.
TEST(LibraryFile, StampedMarkerAndVersion) {
  std::ifstream in(VEXNOR_MATH_FILE, std::ios::binary);
  ASSERT_TRUE(in) << VEXNOR_MATH_FILE;
  // The whole file is read as raw bytes, so offsets found in it match file offsets.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::string marker(sys::kEmbeddedCrcMarker, sys::kEmbeddedCrcMarkerSize);
  const std::size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.find(marker, at + 1), std::string::npos) << "marker stands more than once";
  // The digits sit 16 bytes past the marker's start, so 16 + 8 digits + 1 terminating zero bytes
  // must remain.
  ASSERT_LE(at + 16 + 9, bytes.size());
  const std::string digits = bytes.substr(at + 16, 8);
  for (char ch : digits) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << digits;
  EXPECT_EQ(bytes[at + 24], '\0');

  // The stamp is computed over the file with its own digits read as "00000000". Replacing them
  // reproduces that input.
  std::string zeroed = bytes;
  zeroed.replace(at + 16, 8, "00000000");
  char expected[9];
  std::snprintf(expected, sizeof expected, "%08X", static_cast<unsigned>(SlowCrc32(zeroed)));
  EXPECT_EQ(digits, expected);

  uint32_t stored = 0, computed = 0, whole = 0;
  // Beside a zero status, `whole` must be the CRC-32 of the file as it stands, digits included.
  EXPECT_EQ(sys::CheckEmbeddedCRC32(VEXNOR_MATH_FILE, &stored, &computed, &whole), 0);
  EXPECT_EQ(whole, SlowCrc32(bytes));

  EXPECT_EQ(sys::FileVersionValue(VEXNOR_MATH_FILE, "FileVersion"), std::optional<std::string>("1.0"));
  EXPECT_EQ(sys::FileVersionValue(VEXNOR_MATH_FILE, "OriginalFilename"),
            std::optional<std::string>("vexnor_math.dll"));
  EXPECT_EQ(sys::FileVersionValue(VEXNOR_MATH_FILE, "InternalName"), std::optional<std::string>("vexnor_math"));
}

}  // namespace
