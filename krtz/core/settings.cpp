#include "settings.h"

#include <cstdio>
#include <cstring>

#include "message_table.h"
#include "sys/inifile.h"
#include "sys/sysfolders.h"

namespace krtz {

bool MakeSettingsPath(std::string &folder, std::string *message) {
  sys::FolderResult result = sys::SettingsFolder(kSettingsSubFolder);
  if (!result.ok) {
    if (message) *message = result.message;
    return false;
  }
  folder = result.path;
  return true;
}

namespace {

// The settings folder becomes the current folder; false with the reason when it cannot.
bool EnterSettingsFolder(std::string *message) {
  std::string folder, why;
  if (!MakeSettingsPath(folder, &why) || !sys::SetCurrentFolder(folder, &why)) {
    std::fprintf(stderr, "KRTZ: settings folder: %s\n", why.c_str());
    if (message) *message = why;
    return false;
  }
  return true;
}

// Reads "krtz.ini" keeping every good line; false when the file cannot be read or holds no
// section at all (empty, or nothing but bad lines), which counts as no file.
bool ReadIni(IniText ini) {
  Ini_SetDuplicateChecking(ini, 0);
  Ini_SetSkipBadLines(ini, 1);
  if (Ini_ReadFromFile(ini, kLanguageIniFile) < 0) return false;
  if (*Ini_LastErrorDetail(ini)) std::fprintf(stderr, "KRTZ: %s\n", Ini_LastErrorDetail(ini));
  return Ini_NumberOfSections(ini) > 0;
}

}  // namespace

int ReadLanguageIni(std::string *message) {
  if (!EnterSettingsFolder(message)) return -1;
  {
    IniText ini = Ini_New(0);
    const bool read = ReadIni(ini);
    Ini_Dispose(ini);
    if (!read) {
      LanguageFlag = 0;
      WriteLanguageIni(message);
    }
  }
  IniText ini = Ini_New(0);
  if (!ReadIni(ini)) {
    Ini_Dispose(ini);
    return 0;
  }
  // The value is stored as a quoted string and compared without its quotes.
  char text[128] = "";
  Ini_GetStringIntoBuffer(ini, kLanguageSection, kLanguageItem, text, sizeof text);
  LanguageFlag = std::strcmp(text, "Russian") == 0 ? 0 : 1;
  Ini_Dispose(ini);
  return 0;
}

int WriteLanguageIni(std::string *message) {
  if (!EnterSettingsFolder(message)) return -1;
  IniText ini = Ini_New(0);
  Ini_SetDuplicateChecking(ini, 0);
  Ini_PutString(ini, kLanguageSection, kLanguageItem, LanguageFlag == 1 ? "English" : "Russian");
  const int status = Ini_WriteToFile(ini, kLanguageIniFile);
  if (status < 0) {
    std::fprintf(stderr, "KRTZ: %s\n", Ini_LastErrorDetail(ini));
    if (message) *message = Ini_LastErrorDetail(ini);
  }
  Ini_Dispose(ini);
  return status < 0 ? status : 0;
}

}  // namespace krtz
