// INI files: see inifile.h.
#include "sys/inifile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "sys/safe_file.h"

namespace {

// value is the trimmed text after '=' (raw), including any quotes and escapes that Ini_PutString
// added.
struct Item {
    std::string name;
    std::string value;   // raw text
};

// Items keep file or insertion order, and Format writes that order unless sorting is on.
struct Section {
    std::string name;
    std::vector<Item> items;
};

// Compares byte by byte through tolower, so only letter case may differ: "Main" equals "MAIN" but
// not "Main ".
bool SameName(const std::string &a, const char *b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips spaces and tabs at both ends and also a trailing '\r', so lines from a file with CRLF
// endings read like LF lines; a leading '\r' is kept.
std::string Trim(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Section and item names must be non-null and non-empty.
bool ValidName(const char *s) { return s && *s; }

}  // namespace

// State behind an IniText handle. Each section name occurs at most once, because Put reuses a
// matching section and Parse merges a repeated header, so the first match of FindSection is the
// only one.
struct IniObject {
    std::vector<Section> sections;
    bool sorted = false;
    bool checkDuplicates = true;
    bool skipBadLines = false;
    // Detail of the last failed read, write or number lookup. A successful read sets it to the
    // note on the first skipped line, or to empty; a successful file write clears it.
    std::string lastError;

    // Linear, case-blind search; the returned pointer becomes invalid after any push_back or erase
    // on sections.
    Section *FindSection(const char *name)
    {
        for (auto &s : sections)
            if (SameName(s.name, name))
                return &s;
        return nullptr;
    }
    Item *FindItem(const char *section, const char *item)
    {
        Section *s = FindSection(section);
        if (!s)
            return nullptr;
        for (auto &i : s->items)
            if (SameName(i.name, item))
                return &i;
        return nullptr;
    }
    // Replaces an existing item's value in place, keeping its stored name spelling and position.
    // Otherwise it appends the item, creating the section at the end with the caller's spelling.
    int Put(const char *section, const char *item, std::string value)
    {
        if (!ValidName(section) || !ValidName(item))
            return INI_ERR_BAD_ARGUMENT;
        // Text that would not read back as the same section and item (a line break anywhere,
        // ']' in a section name, '=' in an item name) is refused: written, it would make the
        // whole file unreadable.
        if (std::strpbrk(section, "\r\n]") || std::strpbrk(item, "\r\n=") ||
            value.find_first_of("\r\n") != std::string::npos)
            return INI_ERR_BAD_ARGUMENT;
        if (Item *found = FindItem(section, item)) {
            found->value = std::move(value);
            return 0;
        }
        Section *s = FindSection(section);
        if (!s) {
            sections.push_back(Section{section, {}});
            s = &sections.back();
        }
        s->items.push_back(Item{item, std::move(value)});
        return 0;
    }

    // Builds the new sections in a local vector and assigns them only after the last line, so any
    // failure returns with the old contents intact and only lastError changed.
    int Parse(const std::string &text, const std::string &origin)
    {
        std::vector<Section> parsed;
        std::istringstream in(text);
        std::string line;
        std::string skipped;   // the first line passed over, when bad lines are skipped
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (lineNo == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
                line.erase(0, 3);   // UTF-8 byte-order mark
            std::string t = Trim(line);
            if (t.empty() || t[0] == ';' || t[0] == '#')
                continue;
            if (t[0] == '[') {
                std::size_t close = t.find(']');
                // A header without ']' or with only blanks inside gives an empty name and counts
                // as bad; text after ']' is ignored, so "[a] x" names section a.
                std::string name = close == std::string::npos ? std::string() : Trim(t.substr(1, close - 1));
                if (name.empty() && skipBadLines) {
                    if (skipped.empty())
                        skipped = origin + ", line " + std::to_string(lineNo) + ": bad section header skipped";
                    continue;
                }
                if (name.empty()) {
                    lastError = origin + ", line " + std::to_string(lineNo) + ": bad section header \"" + t + "\"";
                    return INI_ERR_BAD_LINE;
                }
                Section *existing = nullptr;
                for (auto &s : parsed)
                    if (SameName(s.name, name.c_str()))
                        existing = &s;
                // Moving a repeated section to the back keeps the current section at
                // parsed.back(); for example, [a] [b] [a] leaves the order b, a, with a's earlier
                // items first.
                if (!existing)
                    parsed.push_back(Section{name, {}});
                else if (&parsed.back() != existing) {
                    // A section named again later: its items join the first one.
                    Section moved = std::move(*existing);
                    parsed.erase(parsed.begin() + (existing - parsed.data()));
                    parsed.push_back(std::move(moved));
                }
                continue;
            }
            std::size_t eq = t.find('=');
            // A line is bad when it has no '=', comes before any section, or has an empty item
            // name; an empty value such as "x =" is accepted.
            const bool bad = eq == std::string::npos || parsed.empty() || Trim(t.substr(0, eq)).empty();
            if (bad && skipBadLines) {
                if (skipped.empty())
                    skipped = origin + ", line " + std::to_string(lineNo) + ": bad line skipped";
                continue;
            }
            if (bad) {
                lastError = origin + ", line " + std::to_string(lineNo) +
                            (parsed.empty() ? ": item outside any section" : ": not an \"item = value\" line");
                return INI_ERR_BAD_LINE;
            }
            // Only the first '=' splits, so "url = a=b" stores the value "a=b".
            Item item{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
            Section &s = parsed.back();
            // With checking off, a repeated item is appended as well, and FindItem finds only the
            // first.
            if (checkDuplicates) {
                for (auto &i : s.items)
                    if (SameName(i.name, item.name.c_str())) {
                        lastError = origin + ", line " + std::to_string(lineNo) + ": item \"" + item.name +
                                    "\" appears twice in section \"" + s.name + "\"";
                        return INI_ERR_DUPLICATE;
                    }
            }
            s.items.push_back(std::move(item));
        }
        sections = std::move(parsed);
        lastError = skipped;
        return 0;
    }

    // Writes "[name]" and then "name = value" lines, with one blank line between sections. With
    // sorting on, sections and items are ordered by byte-wise, case-sensitive comparison ("B"
    // before "a"), and stable sorting keeps equal names in stored order.
    std::string Format() const
    {
        std::vector<const Section *> order;
        for (auto &s : sections)
            order.push_back(&s);
        auto lessName = [](const std::string &a, const std::string &b) { return a < b; };
        if (sorted)
            std::stable_sort(order.begin(), order.end(),
                             [&](const Section *a, const Section *b) { return lessName(a->name, b->name); });
        std::string out;
        bool first = true;
        for (const Section *s : order) {
            if (!first)
                out += '\n';
            first = false;
            out += '[';
            out += s->name;
            out += "]\n";
            std::vector<const Item *> items;
            for (auto &i : s->items)
                items.push_back(&i);
            if (sorted)
                std::stable_sort(items.begin(), items.end(),
                                 [&](const Item *a, const Item *b) { return lessName(a->name, b->name); });
            for (const Item *i : items) {
                out += i->name;
                out += " = ";
                out += i->value;
                out += '\n';
            }
        }
        return out;
    }
};

namespace {

// Copies at most capacity - 1 bytes and always terminates. Returns 1 when the whole value fit,
// else INI_ERR_BUFFER_TOO_SMALL with the cut text; capacity 4 and "hello" give "hel".
int CopyOut(const std::string &value, char *buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return INI_ERR_BAD_ARGUMENT;
    std::size_t n = std::min(value.size(), capacity - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n < value.size() ? INI_ERR_BUFFER_TOO_SMALL : 1;
}

// Quotes a value; line breaks become \n and \r so that the value stays on its line.
std::string Quote(const char *value)
{
    std::string out = "\"";
    for (const char *p = value; *p; ++p) {
        if (*p == '\n' || *p == '\r') {
            out += *p == '\n' ? "\\n" : "\\r";
            continue;
        }
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    out += '"';
    return out;
}

// Text that does not both start and end with '"' is returned as it is. Inside the quotes, '\'
// followed by n or r gives a line break and followed by any other character gives that character,
// so Quote's output reads back exactly. A '\' just before the closing quote is kept as written.
std::string Unquote(const std::string &raw)
{
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
        return raw;
    std::string out;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 2 < raw.size()) {
            ++i;
            if (raw[i] == 'n' || raw[i] == 'r') {
                out += raw[i] == 'n' ? '\n' : '\r';
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

}  // namespace

// The caller owns the returned object and passes it to Ini_Dispose; duplicate checking starts on
// and skipping starts off.
IniText Ini_New(int automaticSorting)
{
    auto *ini = new IniObject;
    ini->sorted = automaticSorting != 0;
    return ini;
}

void Ini_Dispose(IniText ini) { delete ini; }

void Ini_SetDuplicateChecking(IniText ini, int checkForDuplicates)
{
    if (ini)
        ini->checkDuplicates = checkForDuplicates != 0;
}

void Ini_SetSkipBadLines(IniText ini, int skip)
{
    if (ini)
        ini->skipBadLines = skip != 0;
}

int Ini_ReadFromFile(IniText ini, const char *path)
{
    if (!ini || !path || !*path)
        return INI_ERR_BAD_ARGUMENT;
    std::string text;
    const sys::FileStatus status = sys::ReadSmallFile(path, sys::kSettingsFileLimit, text);
    if (!status) {
        // Missing, forbidden and non-regular paths report INI_ERR_FILE_OPEN; any other problem
        // from ReadSmallFile reports INI_ERR_FILE_READ.
        const bool open = status.problem == sys::FileProblem::Missing ||
                          status.problem == sys::FileProblem::NoAccess ||
                          status.problem == sys::FileProblem::NotRegular;
        ini->lastError = std::string(open ? "cannot open \"" : "cannot read \"") + path + "\": " + status.reason;
        return open ? INI_ERR_FILE_OPEN : INI_ERR_FILE_READ;
    }
    // The quoted path becomes the origin that starts each line-numbered message.
    return ini->Parse(text, std::string("\"") + path + "\"");
}

int Ini_ReadFromString(IniText ini, const char *text)
{
    if (!ini || !text)
        return INI_ERR_BAD_ARGUMENT;
    return ini->Parse(text, "text");
}

int Ini_WriteToString(IniText ini, char *buffer, std::size_t capacity)
{
    if (!ini)
        return INI_ERR_BAD_ARGUMENT;
    // Maps CopyOut's 1 (fit) to 0; a cut text still reports INI_ERR_BUFFER_TOO_SMALL.
    int r = CopyOut(ini->Format(), buffer, capacity);
    return r == 1 ? 0 : r;
}

int Ini_WriteToFile(IniText ini, const char *path)
{
    if (!ini || !path || !*path)
        return INI_ERR_BAD_ARGUMENT;
    const std::string text = ini->Format();
    // The callback writes the whole formatted text with one WriteAll on the descriptor that
    // WriteFileSafely provides.
    const sys::FileStatus status = sys::WriteFileSafely(path, [&](int fd, std::string *reason) {
        return sys::WriteAll(fd, text.data(), text.size(), reason);
    });
    if (!status) {
        ini->lastError = "cannot write \"" + std::string(path) + "\": " + status.reason;
        return INI_ERR_FILE_WRITE;
    }
    ini->lastError.clear();
    return 0;
}

int Ini_PutRawString(IniText ini, const char *section, const char *item, const char *value)
{
    if (!ini || !value)
        return INI_ERR_BAD_ARGUMENT;
    // The value is stored without quoting, so a line break in it makes Put refuse it.
    return ini->Put(section, item, value);
}

int Ini_PutString(IniText ini, const char *section, const char *item, const char *value)
{
    if (!ini || !value)
        return INI_ERR_BAD_ARGUMENT;
    // Quote turns line breaks into escapes, so a multi-line value passes Put's check.
    return ini->Put(section, item, Quote(value));
}

int Ini_PutInt(IniText ini, const char *section, const char *item, int value)
{
    if (!ini)
        return INI_ERR_BAD_ARGUMENT;
    // Stored unquoted so that Ini_GetInt reads it back; a value stored by Ini_PutString, even "5",
    // fails as a number because of its quotes.
    return ini->Put(section, item, std::to_string(value));
}

int Ini_PutDouble(IniText ini, const char *section, const char *item, double value)
{
    if (!ini)
        return INI_ERR_BAD_ARGUMENT;
    char buf[64];
    // to_chars without a format gives the shortest text that reads back as the same double, so 0.1
    // becomes "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return ini->Put(section, item, std::string(buf, r.ptr));
}

int Ini_GetRawStringIntoBuffer(IniText ini, const char *section, const char *item, char *buffer,
                               std::size_t capacity)
{
    if (!ini || !ValidName(section) || !ValidName(item))
        return INI_ERR_BAD_ARGUMENT;
    Item *found = ini->FindItem(section, item);
    // A missing item returns 0 before the buffer is checked, so a null buffer in that case is no
    // error.
    if (!found)
        return 0;
    return CopyOut(found->value, buffer, capacity);
}

int Ini_GetStringIntoBuffer(IniText ini, const char *section, const char *item, char *buffer,
                            std::size_t capacity)
{
    if (!ini || !ValidName(section) || !ValidName(item))
        return INI_ERR_BAD_ARGUMENT;
    Item *found = ini->FindItem(section, item);
    if (!found)
        return 0;
    return CopyOut(Unquote(found->value), buffer, capacity);
}

namespace {

// An item read as a whole number (int) or a number (double): an optional '+', then the number
// and nothing else. 1 found, 0 missing, INI_ERR_NOT_A_NUMBER (with the reason kept) otherwise.
template <typename T>
int GetNumber(IniText ini, const char *section, const char *item, T *value, const char *kindText)
{
    if (!ini || !value || !ValidName(section) || !ValidName(item))
        return INI_ERR_BAD_ARGUMENT;
    Item *found = ini->FindItem(section, item);
    if (!found)
        return 0;
    // from_chars accepts no leading '+', so it is skipped here. A value that is not consumed to
    // its end fails, so "1.5" read as an int fails, and an int out of range fails with
    // result_out_of_range.
    const std::string &s = found->value;
    const char *b = s.data(), *e = s.data() + s.size();
    if (b != e && *b == '+')
        ++b;
    T v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) {
        ini->lastError = "item \"" + found->name + "\" = \"" + s + "\" is not " + kindText;
        return INI_ERR_NOT_A_NUMBER;
    }
    *value = v;
    return 1;
}

}  // namespace

int Ini_GetInt(IniText ini, const char *section, const char *item, int *value)
{
    return GetNumber(ini, section, item, value, "an integer");
}

int Ini_GetDouble(IniText ini, const char *section, const char *item, double *value)
{
    return GetNumber(ini, section, item, value, "a number");
}

int Ini_SectionExists(IniText ini, const char *section)
{
    // A null object or a bad name gives 0 here, not INI_ERR_BAD_ARGUMENT.
    return ini && ValidName(section) && ini->FindSection(section) ? 1 : 0;
}

int Ini_ItemExists(IniText ini, const char *section, const char *item)
{
    return ini && ValidName(section) && ValidName(item) && ini->FindItem(section, item) ? 1 : 0;
}

int Ini_RemoveItem(IniText ini, const char *section, const char *item)
{
    if (!ini || !ValidName(section) || !ValidName(item))
        return INI_ERR_BAD_ARGUMENT;
    Section *s = ini->FindSection(section);
    if (!s)
        return 0;
    // Removes only the first item of that name; with duplicate checking off, any later ones stay.
    for (auto it = s->items.begin(); it != s->items.end(); ++it)
        if (SameName(it->name, item)) {
            s->items.erase(it);
            return 1;
        }
    return 0;
}

int Ini_RemoveSection(IniText ini, const char *section)
{
    if (!ini || !ValidName(section))
        return INI_ERR_BAD_ARGUMENT;
    // Section names are unique, so the first match is the only one.
    for (auto it = ini->sections.begin(); it != ini->sections.end(); ++it)
        if (SameName(it->name, section)) {
            ini->sections.erase(it);
            return 1;
        }
    return 0;
}

// A null object gives INI_ERR_BAD_ARGUMENT rather than 0.
int Ini_NumberOfSections(IniText ini) { return ini ? static_cast<int>(ini->sections.size()) : INI_ERR_BAD_ARGUMENT; }

int Ini_NumberOfItems(IniText ini, const char *section)
{
    if (!ini || !ValidName(section))
        return INI_ERR_BAD_ARGUMENT;
    Section *s = ini->FindSection(section);
    return s ? static_cast<int>(s->items.size()) : 0;
}

const char *Ini_ErrorText(int status)
{
    switch (status) {
    case INI_ERR_NONE: return "no error";
    case INI_ERR_BAD_ARGUMENT: return "invalid argument";
    case INI_ERR_FILE_OPEN: return "the file cannot be opened";
    case INI_ERR_FILE_READ: return "the file cannot be read";
    case INI_ERR_FILE_WRITE: return "the file cannot be written";
    case INI_ERR_BAD_LINE: return "the file holds a line that is not a section, an item or a comment";
    case INI_ERR_DUPLICATE: return "an item appears twice in a section";
    case INI_ERR_BUFFER_TOO_SMALL: return "the value does not fit the buffer";
    case INI_ERR_NOT_A_NUMBER: return "the value is not a number";
    default: return "unknown INI status";
    }
}

// The pointer stays valid until lastError next changes or the object is disposed; a null object
// gives an empty text.
const char *Ini_LastErrorDetail(IniText ini) { return ini ? ini->lastError.c_str() : ""; }
