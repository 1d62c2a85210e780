/*
 * Finds a named file by looking first in a starting folder and then along a separated search path,
 * and uses that search to identify the math library: it checks the file's embedded CRC-32, reads
 * its version and date, and builds the texts a panel shows. FindFileOnPath splits the folder and
 * search path into a PathList and tests entry 0 itself. It then hands the list to FindFileInList,
 * which walks the remaining entries and marks each one tried, and the list is freed when nothing
 * matches. IdentifyMathLibrary runs that search, checks whatever path was tried last whether or
 * not the file exists there, and frees the list before returning.
 */
#include "veltmar_crc32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sys/fileinfo.h"
#include "sys/sysfolders.h"

namespace krtz {

int GetFileVersionDate(const std::string &path, std::string *version, std::string *date,
                       std::string *time, std::string *name) {
  if (version) version->clear();
  if (date) date->clear();
  if (time) time->clear();
  if (name) {
    // Both separators count, so "C:\lib\x.so" and "/lib/x.so" both yield "x.so"; a path with
    // neither is taken whole.
    const std::size_t cut = path.find_last_of("/\\");
    *name = cut == std::string::npos ? path : path.substr(cut + 1);
    // The name is cut to its first 127 characters.
    if (name->size() > 127) name->resize(127);
  }
  if (date || time) {
    // When no last-write time is available, date and time stay empty, since they were cleared
    // above.
    if (const auto t = sys::FileLastWriteLocal(path)) {
      char text[64];
      if (date) {
        // Day and month are zero-padded to two digits; the year is printed unpadded.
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
  // Every path through the function returns 0; a missing file shows only as empty or "n/a"
  // outputs.
  return 0;
}

namespace {

std::string JoinPath(const std::string &folder, const std::string &fileName) {
  return folder + sys::kPathSeparator + fileName;
}

// A lone "/" (the root folder) keeps its slash: emptied, it would read as the end of the list.
void TrimOneSlash(std::string &s) {
  // Only one separator is removed, so "a//" becomes "a/", and "a" stays as it is.
  if (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
}

}  // namespace

int FindFileInList(PathList &list, const std::string &fileName, std::string &outPath) {
  // Starts at 1 because FindFileOnPath tests entry 0 itself; entry 0 is never marked tried.
  for (std::size_t i = 1; i < list.entries.size(); ++i) {
    // An empty entry, from "::" or a trailing ':', ends the search even when more entries follow
    // it.
    if (list.entries[i].empty()) return 0;
    // A second call skips every entry a first call already tried, so it resumes after the last
    // match.
    if (list.tried[i]) continue;
    outPath = JoinPath(list.entries[i], fileName);
    list.tried[i] = true;
    // outPath keeps the last joined path even on failure, so callers always receive some path.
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
    // The folder is cut to the room left; room then drops by its length plus one separator,
    // clamped at zero. For example, a 10-character folder leaves 65535 - 11 = 65524.
    list.entries.push_back(folder.substr(0, room));
    room -= std::min(room, folder.size() + 1);
  }
  // The search path is cut so that folder, separator and path together fit the one text block.
  rest = rest.substr(0, std::min(rest.size(), room));
  // Split the search path; the last possible entry takes the rest of the text.
  while (list.entries.size() < kPathListMaxEntries) {
    // With 255 entries already present, the 256th takes all remaining text, separators included,
    // unsplit.
    const bool last = list.entries.size() + 1 == kPathListMaxEntries;
    const std::size_t cut = last ? std::string_view::npos : rest.find(sys::kSearchPathSeparator);
    // Empty pieces are kept as entries; with no folder, entry 0 is the search path's first piece.
    list.entries.emplace_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  for (auto &e : list.entries) TrimOneSlash(e);
  list.tried.assign(list.entries.size(), false);

  // The split loop always pushes at least one entry, so entries[0] exists even for an empty folder
  // and search path.
  outPath = JoinPath(list.entries[0], fileName);
  if (sys::FileExists(outPath)) {
    list.valid = true;
    return list;
  }
  // On failure the list comes back freed: no entries, and valid stays false.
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
  // The check runs on id.path even when the search failed; the -1 branch below builds the
  // missing-file warning.
  id.check = sys::CheckEmbeddedCRC32(id.path, &id.stored, &id.computed, &id.whole);
  char text[512];
  if (id.check == -1) {
    id.warn = true;
    id.warningTitle = "ВНИМАНИЕ!";
    id.warningText = "Невозмжно определить контрольную сумму\nфайл vexnor_math.dll не найден!";
  } else {
    // A result of 1 warns and shows the computed CRC next to the stored one.
    if (id.check == 1) {
      id.warn = true;
      id.warningTitle = "ВНИМАНИЕ!";
      std::snprintf(text, sizeof text,
                    "Некорректная контрольная сумма файла vexnor_math.dll!\nCRC32=%08X. Ожидается CRC32=%08X",
                    static_cast<unsigned>(id.computed), static_cast<unsigned>(id.stored));
      id.warningText = text;
    }
    // Any result other than -1, a mismatch included, still fills certText with version, date and
    // the CRC of the whole file.
    std::string version, date;
    GetFileVersionDate(id.path, &version, &date, nullptr, nullptr);
    std::snprintf(text, sizeof text, "vexnor_math.dll, версия:%s, дата:%s, CRC32=%08X",
                  version.c_str(), date.c_str(), static_cast<unsigned>(id.whole));
    id.certChanged = true;
    id.certText = text;
  }
  // When the search failed, the list is already empty, and clearing it again changes nothing.
  FreePathList(list);
  return id;
}

MathLibraryIdentity IdentifyMathLibrary(const std::string &startFolder) {
  return IdentifyMathLibrary(startFolder, sys::MachineSearchPath());
}

}  // namespace krtz
