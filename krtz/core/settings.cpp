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

// The settings folder becomes the current folder; false (reported on stderr) when it cannot.
bool EnterSettingsFolder() {
  std::string folder, message;
  if (!MakeSettingsPath(folder, &message) || !sys::SetCurrentFolder(folder, &message)) {
    std::fprintf(stderr, "KRTZ: settings folder: %s\n", message.c_str());
    return false;
  }
  return true;
}

}  // namespace

int ReadLanguageIni() {
  if (!EnterSettingsFolder()) return -1;
  {
    IniText ini = Ini_New(0);
    Ini_SetDuplicateChecking(ini, 0);
    const int read = Ini_ReadFromFile(ini, kLanguageIniFile);
    Ini_Dispose(ini);
    if (read < 0) {
      LanguageFlag = 0;
      WriteLanguageIni();
    }
  }
  IniText ini = Ini_New(0);
  Ini_SetDuplicateChecking(ini, 0);
  if (Ini_ReadFromFile(ini, kLanguageIniFile) < 0) {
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

int WriteLanguageIni() {
  if (!EnterSettingsFolder()) return -1;
  IniText ini = Ini_New(0);
  Ini_SetDuplicateChecking(ini, 0);
  Ini_PutString(ini, kLanguageSection, kLanguageItem, LanguageFlag == 1 ? "English" : "Russian");
  const int status = Ini_WriteToFile(ini, kLanguageIniFile);
  Ini_Dispose(ini);
  return status < 0 ? status : 0;
}

}  // namespace krtz
