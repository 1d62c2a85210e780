/*
 * Checks conversion between Windows-1251 bytes and UTF-8 both ways: known chart bytes, a round
 * trip of every assigned byte, and input with no byte in the code page, which becomes the given
 * replacement and clears the lossless flag.
 */
#include "sys/cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251, KnownBytesDecodeAndEncode) {
  // Byte values read off the code page chart.
  struct Case {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"\xCA\xE0\xED\xE0\xEB\x20\x31", "Канал 1"},
      {"\xC0\xDF\xE0\xFF", "АЯая"},
      {"\xA8\xB8", "Ёё"},
      {"\xB9", "№"},
      {"\x88", "€"},
      {"\xAB\xBB", "«»"},
      {"\x96\x97", "–—"},
      {"\xA5\xB4\xB2\xB3\xAA\xBA\xAF\xBF", "ҐґІіЄєЇї"},
      {"\xA0", "\xC2\xA0"},
      {"plain ASCII;0.5", "plain ASCII;0.5"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(sys::Cp1251ToUtf8(c.bytes), c.utf8) << c.utf8;
    // Starts false so a pass shows the call itself set it true.
    bool lossless = false;
    EXPECT_EQ(sys::Utf8ToCp1251(c.utf8, '?', &lossless), c.bytes) << c.utf8;
    EXPECT_TRUE(lossless) << c.utf8;
  }
}

TEST(Cp1251, EveryAssignedByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    // 0x98 has no character, so it cannot round trip; it decodes to U+FFFD instead.
    if (b == 0x98) continue;  // unassigned
    const std::string one(1, char(b));
    bool lossless = false;
    EXPECT_EQ(sys::Utf8ToCp1251(sys::Cp1251ToUtf8(one), '?', &lossless), one) << b;
    EXPECT_TRUE(lossless) << b;
  }
  EXPECT_EQ(sys::Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

TEST(Cp1251, UnmappableAndBrokenInputBecomeTheReplacement) {
  struct Case {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"a日b", "a?b"},        // no such character in the code page
      {"x\xFFy", "x?y"},      // not UTF-8
      {"\xD0", "?"},          // cut sequence
      {"\xC0\xAF", "?"},      // overlong form of '/'
      {"\xED\xA0\x80", "?"},  // surrogate
      {"\xEF\xBF\xBD", "?"},  // the replacement character itself has no byte
  };
  for (const auto &c : cases) {
    // Starts true so only the call can turn it false.
    bool lossless = true;
    EXPECT_EQ(sys::Utf8ToCp1251(c.utf8, '?', &lossless), c.bytes) << c.utf8;
    // Each case here loses something, so the flag must end false.
    EXPECT_FALSE(lossless) << c.utf8;
  }
}

}  // namespace
