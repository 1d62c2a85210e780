#include "sys/embedded_crc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "sys/safe_file.h"

namespace sys {
namespace {

// Reads the whole file into a buffer of its size plus 8 zero bytes, so that a number parsed at
// the very end of the data always meets a zero. Only a regular file up to kMaxEmbeddedCrcFileBytes is
// read: a FIFO, a device or a huge file in the library's place neither hangs nor floods the panel.
bool ReadWholeFile(const std::string &path, std::string &buf, std::size_t &size, std::string *message) {
  const FileStatus status = ReadSmallFile(path, kMaxEmbeddedCrcFileBytes, buf);
  if (!status) {
    if (message)
      *message = status.problem == FileProblem::Missing
                     ? "The file \"" + path + "\" does not exist."
                     : "The file \"" + path + "\" cannot be read: " + status.reason + ".";
    return false;
  }
  if (buf.empty()) {
    if (message) *message = "The file \"" + path + "\" is empty.";
    return false;
  }
  size = buf.size();
  buf.append(8, '\0');
  return true;
}

unsigned char *Bytes(std::string &buf) { return reinterpret_cast<unsigned char *>(buf.data()); }

// Parses a hexadecimal number the way strtoul(text, &end, 16) does with a
// 32-bit unsigned long: leading white space, an optional sign, an optional
// "0x" prefix, then digits; saturates at 0xFFFFFFFF. Returns the number of
// characters taken (0 when there is no number). `p` must reach a zero byte.
std::size_t ParseHex32(const unsigned char *p, uint32_t &value) {
  value = 0;
  std::size_t i = 0;
  while (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r')) ++i;
  bool negative = false;
  if (p[i] == '+' || p[i] == '-') negative = p[i++] == '-';
  auto digit = [](unsigned char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (p[i] == '0' && (p[i + 1] == 'x' || p[i + 1] == 'X') && digit(p[i + 2]) >= 0) i += 2;
  if (digit(p[i]) < 0) return 0;
  uint64_t v = 0;
  bool overflow = false;
  for (int d; (d = digit(p[i])) >= 0; ++i) {
    v = v * 16 + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) {
      overflow = true;
      v = 0xFFFFFFFFull;
    }
  }
  value = overflow ? 0xFFFFFFFFu : static_cast<uint32_t>(negative ? 0u - v : v);
  return i;
}

}  // namespace

const unsigned char *FindBytes(const void *data, std::size_t size, const char *text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  if (n == 0 || !data || size < n) return nullptr;
  const auto *begin = static_cast<const unsigned char *>(data);
  const auto *end = begin + size;
  const auto *pattern = reinterpret_cast<const unsigned char *>(text);
  const auto it = std::search(begin, end, std::boyer_moore_horspool_searcher(pattern, pattern + n));
  return it == end ? nullptr : it;
}

int CheckEmbeddedCRC32(const std::string &path, uint32_t *stored, uint32_t *computed,
                       uint32_t *whole) {
  uint32_t s = 0, c = 0, w = 0;
  int result = -1;
  std::string buf;
  std::size_t size = 0;
  if (ReadWholeFile(path, buf, size, nullptr)) {
    w = CalcCRC32(Bytes(buf), size);
    if (const unsigned char *m = FindBytes(Bytes(buf), size, kEmbeddedCrcMarker)) {
      unsigned char *digits = Bytes(buf) + (m - Bytes(buf)) + kEmbeddedCrcMarkerSize;
      const std::size_t taken = ParseHex32(digits, s);
      // Only bytes of the file are replaced; the zero padding stays zero.
      const std::size_t inFile = std::min(taken, size - static_cast<std::size_t>(digits - Bytes(buf)));
      std::memset(digits, '0', inFile);
      result = 0;
    }
    c = CalcCRC32(Bytes(buf), size);
    if (result == 0 && c != s) result = 1;
  }
  if (stored) *stored = s;
  if (computed) *computed = c;
  if (whole) *whole = w;
  return result;
}

int WriteEmbeddedCRC32(const std::string &path, std::string *message) {
  std::string buf;
  std::size_t size = 0;
  if (!ReadWholeFile(path, buf, size, message)) return -1;
  const unsigned char *m = FindBytes(Bytes(buf), size, kEmbeddedCrcMarker);
  if (!m) {
    if (message) *message = "The file \"" + path + "\" holds no CRC-32 marker.";
    return -1;
  }
  const std::size_t at = static_cast<std::size_t>(m - Bytes(buf)) + kEmbeddedCrcMarkerSize;
  if (at + 8 > size) {
    if (message) *message = "The file \"" + path + "\" ends before the digits of its CRC-32 marker.";
    return -1;
  }
  // The zero byte after the digits belongs to the marker; it is written only
  // when the file reaches that far.
  const std::size_t span = std::min<std::size_t>(9, size - at);
  std::memcpy(Bytes(buf) + at, "00000000", 8);
  if (span == 9) buf[at + 8] = 0;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(CalcCRC32(Bytes(buf), size)));
  std::memcpy(Bytes(buf) + at, digits, 8);

  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) {
    if (message) *message = "The file \"" + path + "\" cannot be opened for writing.";
    return -1;
  }
  out.seekp(static_cast<std::streamoff>(at));
  out.write(reinterpret_cast<const char *>(Bytes(buf) + at), static_cast<std::streamsize>(span));
  out.flush();
  if (!out) {
    if (message) *message = "The CRC-32 could not be written into \"" + path + "\".";
    return -1;
  }
  return 0;
}

}  // namespace sys
