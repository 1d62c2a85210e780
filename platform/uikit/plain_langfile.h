// Language files: one text per line, "KEY<TAB>text", '#' starts a comment line, UTF-8.
// Keys are "PANEL", "PANEL.CONTROL", "PANEL.CONTROL[n]" and "MENUBAR.ITEM" (resource constant
// names). In texts a backslash escapes "\n", "\t" and "\\".
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace uikit_lang {

struct LanguageTable {
    std::unordered_map<std::string, std::string> texts;
    const std::string *Find(const std::string &key) const
    {
        auto it = texts.find(key);
        return it == texts.end() ? nullptr : &it->second;
    }
};

// Parses a whole file's text. Lines without a tab or with an empty key are skipped and the
// first of them is described in *error (when given); returns false only when text is not UTF-8.
bool ParseLanguageText(std::string_view text, LanguageTable &table, std::string *error);

// Reads and parses a file; the last file read is kept and reused while its size and time stay
// the same (programs relabel a dozen panels from one file at start-up).
// Returns nullptr when the file cannot be read, with the reason in *error.
const LanguageTable *LoadLanguageFile(const char *path, std::string *error);

}  // namespace uikit_lang
