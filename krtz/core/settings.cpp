#include "settings.h"

#include <cstdio>
#include <cstring>

#include "message_table.h"
#include "sys/inifile.h"
#include "sys/safe_file.h"
#include "sys/sysfolders.h"

namespace krtz {

bool MakeSettingsPath(std::string &folder, PanelText *message) {
  sys::FolderResult result = sys::SettingsFolder(kSettingsSubFolder);
  if (!result.ok) {
    std::fprintf(stderr, "KRTZ: %s\n", result.message.c_str());
    if (message) *message = SettingsFolderNotMadeText(sys::UserDataFolder() + "/Veltamer/" + kSettingsSubFolder, result.error);
    return false;
  }
  folder = result.path;
  return true;
}

namespace {

// The settings folder becomes the current folder; false with the reason when it cannot.
bool EnterSettingsFolder(PanelText *message) {
  std::string folder, why;
  if (!MakeSettingsPath(folder, message)) return false;
  int error = 0;
  if (!sys::SetCurrentFolder(folder, &why, &error)) {
    std::fprintf(stderr, "KRTZ: settings folder: %s\n", why.c_str());
    if (message) *message = FolderNotEnteredText(folder, error);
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

int ReadLanguageIni(PanelText *message) {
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

int WriteLanguageIni(PanelText *message) {
  if (!EnterSettingsFolder(message)) return -1;
  IniText ini = Ini_New(0);
  Ini_SetDuplicateChecking(ini, 0);
  Ini_PutString(ini, kLanguageSection, kLanguageItem, LanguageFlag == 1 ? "English" : "Russian");
  char text[256] = "";
  const int formatted = Ini_WriteToString(ini, text, sizeof text);
  Ini_Dispose(ini);
  if (formatted < 0) return formatted;
  // Written through the safe writer itself, so that a failure can be told in the panel's words.
  const std::string body = text;
  const sys::FileStatus status = sys::WriteFileSafely(kLanguageIniFile, [&](int fd, std::string *reason) {
    return sys::WriteAll(fd, body.data(), body.size(), reason);
  });
  if (!status) {
    std::fprintf(stderr, "KRTZ: cannot write \"%s\": %s\n", kLanguageIniFile, status.reason.c_str());
    if (message) *message = FileNotWrittenText(kLanguageIniFile, &status);
    return -1;
  }
  return 0;
}

}  // namespace krtz
