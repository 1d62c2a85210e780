// Embedded CRC-32 of a file and the identification of the math library.
//
// A file that carries its own checksum holds, once in its data, the marker
// "ВстроенныйCRC32=" in Windows-1251 (16 bytes), eight upper-case hexadecimal
// digits and a zero byte. The digits are the CRC-32 of the whole file computed
// with them read as "00000000".
//
// The front panel never loads the math library: it searches for its file in
// the starting folder and then along the machine's search path, checks the
// embedded CRC-32 and shows version, date and the CRC-32 of the file as it
// lies on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crc32.h"

namespace krtz {

// The marker text in Windows-1251 bytes ("ВстроенныйCRC32=").
inline constexpr char kEmbeddedCrcMarker[] = "\xC2\xF1\xF2\xF0\xEE\xE5\xED\xED\xFB\xE9" "CRC32=";
inline constexpr std::size_t kEmbeddedCrcMarkerSize = sizeof(kEmbeddedCrcMarker) - 1;  // 16
static_assert(kEmbeddedCrcMarkerSize == 16);

// File name of the math library searched for by the identification.
inline constexpr const char *kMathLibraryFile = "libvexnor_math.so";
// Largest file taken for the math library when its checksum is checked.
inline constexpr std::size_t kMaxLibraryBytes = 64u << 20;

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

// Version, last-write date and time, and name of a file. Each output may be
// null; each given one is cleared first.
//   version: the FileVersion text of the file's version block (at most 31
//            characters), "n/a" when there is none;
//   date:    "%02i-%02i-%i" (day, month, year), local time;
//   time:    "%02i:%02i" (hour, minute);
//   name:    the part of path after its last '/' or '\', at most 127 characters.
// Returns 0.
int GetFileVersionDate(const std::string &path, std::string *version, std::string *date,
                       std::string *time, std::string *name);

// The folders searched for a file: entry 0 is the starting folder (when one
// was given), the others come from the search path; at most 256 entries, the
// last one taking the rest of the text. Each entry lost one trailing '/' or '\'.
struct PathList {
  std::vector<std::string> entries;
  std::vector<bool> tried;
  bool valid = false;  // false: the file was found nowhere (the list was freed)
};

inline constexpr std::size_t kPathListMaxEntries = 256;
inline constexpr std::size_t kPathListTextSize = 64 * 1024;

// Looks for fileName in folder, then in the folders of searchPath (separated
// by ':'; the search stops at the first empty folder). outPath receives the
// path tried last, so it names the file when it was found. The returned list
// is valid when the file was found.
PathList FindFileOnPath(const std::string &folder, const std::string &fileName,
                        std::string &outPath, const std::string &searchPath);
// The same with the machine's search path (PATH).
PathList FindFileOnPath(const std::string &folder, const std::string &fileName,
                        std::string &outPath);

// Tries the untried entries from 1 on, marking each tried, until the file
// exists in one (1) or an empty entry or the end of the list is reached (0).
int FindFileInList(PathList &list, const std::string &fileName, std::string &outPath);

void FreePathList(PathList &list);

// What the front panel shows after identifying the math library.
struct MathLibraryIdentity {
  int check = -1;  // result of CheckEmbeddedCRC32
  uint32_t stored = 0, computed = 0, whole = 0;
  std::string path;  // the path checked (the last one tried)

  bool warn = false;  // show a popup with warningTitle / warningText
  std::string warningTitle, warningText;

  bool certChanged = false;  // the versions field takes certText; else keeps its text
  std::string certText;
};

// Runs the identification: search from startFolder, then along searchPath;
// check; build the texts.
MathLibraryIdentity IdentifyMathLibrary(const std::string &startFolder,
                                        const std::string &searchPath);
// The same with the machine's search path.
MathLibraryIdentity IdentifyMathLibrary(const std::string &startFolder);

}  // namespace krtz
