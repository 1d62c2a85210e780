#include "shell/settings.h"

#include <cstdlib>

#include "sys/inifile.h"

namespace wavsmith {

namespace {
constexpr const char *kSection = "ENGLISH";
constexpr const char *kItem = "ENGLISH";

// Owns an INI object for the length of one read or write.
struct IniHolder {
  IniText ini = Ini_New(0);
  IniHolder() { Ini_SetDuplicateChecking(ini, 0); }
  ~IniHolder() { Ini_Dispose(ini); }
  IniHolder(const IniHolder &) = delete;
  IniHolder &operator=(const IniHolder &) = delete;
};
}  // namespace

LanguageSetting ReadLanguageSetting(const char *path) {
  LanguageSetting result;
  IniHolder h;
  if (h.ini == nullptr || Ini_ReadFromFile(h.ini, path) < 0) return result;
  char buffer[128] = {};
  if (Ini_GetRawStringIntoBuffer(h.ini, kSection, kItem, buffer, sizeof buffer) != 1) return result;
  // The item's integer value: the number its text starts with, whatever follows it ("1x" is 1).
  // A number too long for a long is still a non-zero one. A text with no number is unreadable.
  char *end = nullptr;
  const long value = std::strtol(buffer, &end, 10);
  if (end == buffer) return result;
  result.ok = true;
  result.langFlag = value != 0 ? 1 : 0;
  return result;
}

int WriteLanguageSetting(const char *path, bool english) {
  IniHolder h;
  if (h.ini == nullptr) return -1;
  const int put = Ini_PutRawString(h.ini, kSection, kItem, english ? "1" : "0");
  if (put < 0) return put;
  return Ini_WriteToFile(h.ini, path);
}

}  // namespace wavsmith
