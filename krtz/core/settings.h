// The settings folder of the front panel and its language file "krtz.ini".
#pragma once

#include <string>

#include "panel_texts.h"

namespace krtz {

inline constexpr const char *kSettingsSubFolder = "KRTZ";
inline constexpr const char *kLanguageIniFile = "krtz.ini";
inline constexpr const char *kLanguageSection = "LANGUAGE";
inline constexpr const char *kLanguageItem = "Language";

// Builds the settings folder path (ending in '/') and creates the folder with its missing
// parents. false with a message naming the path when it cannot be made.
bool MakeSettingsPath(std::string &folder, PanelText *message = nullptr);

// Makes the settings folder the current folder and sets LanguageFlag from "krtz.ini": 0 when
// the item reads exactly "Russian", else 1. Lines that are no section, item or comment are
// passed over. A missing, unreadable or empty file gives Russian and is written anew. Returns 0,
// or -1 when the folder cannot be made; the flag then stays as it was. What went wrong with the
// folder or the file (also when 0 is returned) goes into *message, for the operator.
int ReadLanguageIni(PanelText *message = nullptr);

// Makes the settings folder the current folder and writes LanguageFlag into "krtz.ini".
// 0 on success; otherwise the reason goes into *message.
int WriteLanguageIni(PanelText *message = nullptr);

}  // namespace krtz
