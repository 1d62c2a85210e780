// Embedded CRC-32 of a file: the checksum a file carries inside its own data.
//
// Such a file holds, once in its data, the marker "ВстроенныйCRC32=" in
// Windows-1251 (16 bytes), eight upper-case hexadecimal digits and a zero
// byte. The digits are the CRC-32 of the whole file computed with them read
// as "00000000". The math library is stamped this way after each link, and
// the front panel checks the stamp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sys/crc32.h"

namespace sys {

// The marker text in Windows-1251 bytes ("ВстроенныйCRC32=").
inline constexpr char kEmbeddedCrcMarker[] = "\xC2\xF1\xF2\xF0\xEE\xE5\xED\xED\xFB\xE9" "CRC32=";
inline constexpr std::size_t kEmbeddedCrcMarkerSize = sizeof(kEmbeddedCrcMarker) - 1;  // 16
static_assert(kEmbeddedCrcMarkerSize == 16);

// Largest file whose embedded CRC-32 is checked or written.
inline constexpr std::size_t kMaxEmbeddedCrcFileBytes = 64u << 20;

// First occurrence of the zero-terminated `text` in the `size` bytes at data;
// nullptr when there is none (or text is empty).
const unsigned char *FindBytes(const void *data, std::size_t size, const char *text);

// Checks the embedded CRC-32 of the file at path.
//   -1: the file cannot be read, is empty, or holds no marker;
//    0: the stored digits agree with the CRC-32 computed over the file with
//       the digits read as zeros;
//    1: they differ.
// stored: the number after the marker (0 without marker); computed: CRC-32
// with the digits zeroed (of the file as read when there is no marker);
// whole: CRC-32 of the file as it is. Any output pointer may be null.
int CheckEmbeddedCRC32(const std::string &path, uint32_t *stored, uint32_t *computed,
                       uint32_t *whole);

// Writes the digits of the embedded CRC-32 into the file at path so that
// CheckEmbeddedCRC32 gives 0 afterwards. Only the eight digits and the zero
// byte after them are written, and never past the end of the file.
// 0 on success; -1 with a message when the file cannot be read or written,
// holds no marker, or ends before the marker's eight digits.
int WriteEmbeddedCRC32(const std::string &path, std::string *message = nullptr);

}  // namespace sys
