// The settings folder of the front panel and its language file "krtz.ini".
#pragma once

#include <string>

namespace krtz {

inline constexpr const char *kSettingsSubFolder = "KRTZ";
inline constexpr const char *kLanguageIniFile = "krtz.ini";
inline constexpr const char *kLanguageSection = "LANGUAGE";
inline constexpr const char *kLanguageItem = "Language";

// Builds the settings folder path (ending in '/') and creates the folder with its missing
// parents. false with a message naming the path when it cannot be made.
bool MakeSettingsPath(std::string &folder, std::string *message = nullptr);

// Makes the settings folder the current folder and sets LanguageFlag from "krtz.ini": 0 when
// the item reads exactly "Russian", else 1. A missing or unreadable file gives Russian and is
// written anew. Returns 0, or -1 (with the reason on stderr) when the folder cannot be made;
// the flag then stays as it was.
int ReadLanguageIni();

// Makes the settings folder the current folder and writes LanguageFlag into "krtz.ini".
// 0 on success.
int WriteLanguageIni();

}  // namespace krtz
