#include "veltmar_crc32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>

#include "sys/fileinfo.h"
#include "sys/safe_file.h"
#include "sys/sysfolders.h"

namespace krtz {
namespace {

// Reads the whole file into a buffer of its size plus 8 zero bytes, so that a number parsed at
// the very end of the data always meets a zero. Only a regular file up to kMaxLibraryBytes is
// read: a FIFO, a device or a huge file in the library's place neither hangs nor floods the panel.
bool ReadWholeFile(const std::string &path, std::string &buf, std::size_t &size, std::string *message) {
  const sys::FileStatus status = sys::ReadSmallFile(path, kMaxLibraryBytes, buf);
  if (!status) {
    if (message)
      *message = status.problem == sys::FileProblem::Missing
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

int GetFileVersionDate(const std::string &path, std::string *version, std::string *date,
                       std::string *time, std::string *name) {
  if (version) version->clear();
  if (date) date->clear();
  if (time) time->clear();
  if (name) {
    const std::size_t cut = path.find_last_of("/\\");
    *name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name->size() > 127) name->resize(127);
  }
  if (date || time) {
    if (const auto t = sys::FileLastWriteLocal(path)) {
      char text[64];
      if (date) {
        std::snprintf(text, sizeof text, "%02i-%02i-%i", t->day, t->month, t->year);
        *date = text;
      }
      if (time) {
        std::snprintf(text, sizeof text, "%02i:%02i", t->hour, t->minute);
        *time = text;
      }
    }
  }
  if (version) {
    const auto v = sys::FileVersionValue(path, "FileVersion");
    *version = v ? v->substr(0, 31) : std::string("n/a");
  }
  return 0;
}

namespace {

std::string JoinPath(const std::string &folder, const std::string &fileName) {
  return folder + sys::kPathSeparator + fileName;
}

// A lone "/" (the root folder) keeps its slash: emptied, it would read as the end of the list.
void TrimOneSlash(std::string &s) {
  if (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
}

}  // namespace

int FindFileInList(PathList &list, const std::string &fileName, std::string &outPath) {
  for (std::size_t i = 1; i < list.entries.size(); ++i) {
    if (list.entries[i].empty()) return 0;
    if (list.tried[i]) continue;
    outPath = JoinPath(list.entries[i], fileName);
    list.tried[i] = true;
    if (sys::FileExists(outPath)) return 1;
  }
  return 0;
}

void FreePathList(PathList &list) {
  list.entries.clear();
  list.tried.clear();
  list.valid = false;
}

PathList FindFileOnPath(const std::string &folder, const std::string &fileName,
                        std::string &outPath, const std::string &searchPath) {
  PathList list;
  // The folder, its separator and the search path share one text block of
  // 64 KiB including its closing zero; what does not fit is cut off.
  std::size_t room = kPathListTextSize - 1;
  std::string_view rest = searchPath;
  if (!folder.empty()) {
    list.entries.push_back(folder.substr(0, room));
    room -= std::min(room, folder.size() + 1);
  }
  rest = rest.substr(0, std::min(rest.size(), room));
  // Split the search path; the last possible entry takes the rest of the text.
  while (list.entries.size() < kPathListMaxEntries) {
    const bool last = list.entries.size() + 1 == kPathListMaxEntries;
    const std::size_t cut = last ? std::string_view::npos : rest.find(sys::kSearchPathSeparator);
    list.entries.emplace_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  for (auto &e : list.entries) TrimOneSlash(e);
  list.tried.assign(list.entries.size(), false);

  outPath = JoinPath(list.entries[0], fileName);
  if (sys::FileExists(outPath)) {
    list.valid = true;
    return list;
  }
  if (FindFileInList(list, fileName, outPath) <= 0) {
    FreePathList(list);
    return list;
  }
  list.valid = true;
  return list;
}

PathList FindFileOnPath(const std::string &folder, const std::string &fileName,
                        std::string &outPath) {
  return FindFileOnPath(folder, fileName, outPath, sys::MachineSearchPath());
}

MathLibraryIdentity IdentifyMathLibrary(const std::string &startFolder,
                                        const std::string &searchPath) {
  MathLibraryIdentity id;
  PathList list = FindFileOnPath(startFolder, kMathLibraryFile, id.path, searchPath);
  id.check = CheckEmbeddedCRC32(id.path, &id.stored, &id.computed, &id.whole);
  char text[512];
  if (id.check == -1) {
    id.warn = true;
    id.warningTitle = "ВНИМАНИЕ!";
    id.warningText = "Невозмжно определить контрольную сумму\nфайл vexnor_math.dll не найден!";
  } else {
    if (id.check == 1) {
      id.warn = true;
      id.warningTitle = "ВНИМАНИЕ!";
      std::snprintf(text, sizeof text,
                    "Некорректная контрольная сумма файла vexnor_math.dll!\nCRC32=%08X. Ожидается CRC32=%08X",
                    static_cast<unsigned>(id.computed), static_cast<unsigned>(id.stored));
      id.warningText = text;
    }
    std::string version, date;
    GetFileVersionDate(id.path, &version, &date, nullptr, nullptr);
    std::snprintf(text, sizeof text, "vexnor_math.dll, версия:%s, дата:%s, CRC32=%08X",
                  version.c_str(), date.c_str(), static_cast<unsigned>(id.whole));
    id.certChanged = true;
    id.certText = text;
  }
  FreePathList(list);
  return id;
}

MathLibraryIdentity IdentifyMathLibrary(const std::string &startFolder) {
  return IdentifyMathLibrary(startFolder, sys::MachineSearchPath());
}

}  // namespace krtz
