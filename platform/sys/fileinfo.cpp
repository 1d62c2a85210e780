/*
 * Answers questions about files from stat and from the file's own bytes: whether a regular file
 * exists, its size, its last-write time split into local calendar fields, and one value of the
 * version block. The existence and size checks share StatRegular, so links are followed and
 * folders or devices count as absent. The time works for any kind of file, and the version lookup
 * reads the whole file and walks its key and value texts.
 */
#include "fileinfo.h"

#include "safe_file.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>

#include <sys/stat.h>

namespace sys {
namespace {

bool StatRegular(const std::string &path, struct stat &st) {
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FileExists(const std::string &path) {
  struct stat st;
  return StatRegular(path, st);
}

std::optional<std::uint64_t> FileSize(const std::string &path) {
  struct stat st;
  if (!StatRegular(path, st)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

// Uses stat directly rather than StatRegular, so a folder or a device also gets a time.
std::optional<LocalTime> FileLastWriteLocal(const std::string &path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  if (!::localtime_r(&t, &tm)) return std::nullopt;
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  return lt;
}

std::optional<std::string> FileVersionValue(const std::string &path, const std::string &key) {
  std::string bytes;
  if (!ReadSmallFile(path, kVersionFileLimit, bytes)) return std::nullopt;
  const std::string_view sig(SYS_VERSION_SIGNATURE, kVersionSignatureSize);
  const auto it = std::search(bytes.begin(), bytes.end(), sig.begin(), sig.end());
  if (it == bytes.end()) return std::nullopt;
  std::size_t pos = static_cast<std::size_t>(it - bytes.begin()) + sig.size();
  // Reads one zero-terminated text; none when the file ends before its zero.
  auto text = [&](std::string &out) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(pos);
    const auto zero = std::find(begin, bytes.end(), '\0');
    if (zero == bytes.end()) return false;
    out.assign(begin, zero);
    pos = static_cast<std::size_t>(zero - bytes.begin()) + 1;
    return true;
  };
  std::string k, v;
  // An empty key ends the block; a key without its value, or a file ending inside the block, gives
  // none.
  while (text(k) && !k.empty()) {
    if (!text(v)) return std::nullopt;
    if (k == key) return v;
  }
  return std::nullopt;
}

}  // namespace sys
