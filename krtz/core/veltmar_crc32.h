// Identification of the math library.
//
// The front panel never loads the math library: it searches for its file in
// the starting folder and then along the machine's search path, checks the
// CRC-32 the file carries (sys/embedded_crc.h) and shows version, date and the
// CRC-32 of the file as it lies on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/embedded_crc.h"

namespace krtz {

// File name of the math library searched for by the identification.
inline constexpr const char *kMathLibraryFile = "libvexnor_math.so";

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
