// Language-file parser: see plain_langfile.h.
#include "uikit/plain_langfile.h"

#include "sys/safe_file.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace uikit_lang {

namespace {

bool ValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes come from the lead byte's high bits: 0xC3 >> 5 is 6, so one byte
        // follows; a lone continuation byte, or a byte from 0xF8 up, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Fails a sequence that runs past the end: with size 2 and a two-byte lead at i = 1, 1 + 1
        // >= 2 holds. For ASCII the added 1 keeps the test false.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::string Unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n' || n == 't' || n == '\\') {
                out += n == 'n' ? '\n' : n == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

}  // namespace

bool ParseLanguageText(std::string_view text, LanguageTable &table, std::string *error)
{
    // A leading byte-order mark is skipped so that it does not become part of the first key.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (!ValidUtf8(text)) {
        if (error)
            *error = "the language file is not UTF-8 text";
        return false;
    }
    // Only the first malformed line is described.
    bool reported = false;
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only a '#' in the first column marks a comment.
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t tab = line.find('\t');
        std::string_view key = line.substr(0, tab);
        // A key of only spaces trims to empty and counts as malformed.
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        if (tab == std::string_view::npos || key.empty()) {
            if (error && !reported)
                *error = "line " + std::to_string(lineNo) + " has no \"KEY<TAB>text\" form";
            reported = true;
            continue;
        }
        // A repeated key keeps the text of its last line.
        table.texts[std::string(key)] = Unescape(line.substr(tab + 1));
    }
    return true;
}

const LanguageTable *LoadLanguageFile(const char *path, std::string *error)
{
    struct Cache {
        std::string path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        LanguageTable table;
    };
    // Only the last file is kept. Loading another file, or a changed one, destroys the previous
    // table, so a pointer returned earlier is valid only until then.
    static std::unique_ptr<Cache> cache;
    if (!path || !*path) {
        if (error)
            *error = "no language file named";
        return nullptr;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // If the size cannot be read, ec stays set, the cache is bypassed and the read below reports
    // the failure.
    auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    if (!ec && cache && cache->path == path && cache->size == size && cache->time == time)
        return &cache->table;
    // Only a regular file of a few MB is read: a FIFO would block every panel load and a link to
    // a device would be read to exhaustion.
    std::string text;
    const sys::FileStatus status = sys::ReadSmallFile(path, sys::kSettingsFileLimit, text);
    if (!status) {
        if (error)
            *error = std::string("cannot read the language file \"") + path + "\": " + status.reason;
        return nullptr;
    }
    // A new entry is filled so that a failed read or parse leaves the cached table in place.
    auto fresh = std::make_unique<Cache>();
    std::string parseError;
    if (!ParseLanguageText(text, fresh->table, &parseError)) {
        if (error)
            *error = std::string("\"") + path + "\": " + parseError;
        return nullptr;
    }
    // Malformed lines still count as success. A cache hit returns without repeating this note.
    if (!parseError.empty() && error)
        *error = std::string("\"") + path + "\": " + parseError;
    fresh->path = path;
    fresh->size = size;
    fresh->time = time;
    cache = std::move(fresh);
    return &cache->table;
}

}  // namespace uikit_lang
