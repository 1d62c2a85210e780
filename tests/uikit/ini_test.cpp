// INI files: round trips through a real file, errors that name what is wrong.
#include "sys/inifile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "../common/hostile_files.h"
#include "../common/temp_dir.h"

namespace {

// Lets std::unique_ptr release an IniObject through Ini_Dispose, so each object is freed even when
// an ASSERT leaves the test body early.
struct IniDeleter {
    void operator()(IniObject *p) const { Ini_Dispose(p); }
};
using IniPtr = std::unique_ptr<IniObject, IniDeleter>;

// Puts the process id into the file name so test processes running side by side do not share
// files. For example, pid 4711 with "round.ini" gives "uikit_ini_4711round.ini" in the system temp
// folder.
std::filesystem::path TempPath(const char *name)
{
    return std::filesystem::temp_directory_path() / (std::string("uikit_ini_") + std::to_string(::getpid()) + name);
}

std::string ReadAll(const std::filesystem::path &p)
{
    // Binary mode keeps line endings byte for byte, so the text the INI writer produced can be
    // compared exactly. A missing file only makes the stream fail, and the result is then an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path &p, const std::string &text)
{
    // Binary mode and the default truncation make the file hold exactly the given text, whatever
    // was there before.
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace

TEST(IniFile, RoundTripThroughFileKeepsEveryKindOfValue)
{
    auto path = TempPath("round.ini");
    {
        // Argument 0, unlike the 1 of the sorted test further down; the checks here look for
        // substrings and so do not depend on the order of sections.
        IniPtr ini(Ini_New(0));
        // With checking off, a put to an existing item can replace it; the Count puts below depend
        // on that.
        Ini_SetDuplicateChecking(ini.get(), 0);
        ASSERT_EQ(Ini_PutRawString(ini.get(), "ENGLISH", "ENGLISH", "1"), 0);
        // The written form is quoted, with a backslash before each quote and each backslash; the
        // text check after the write looks for exactly that.
        ASSERT_EQ(Ini_PutString(ini.get(), "LANGUAGE", "Language", "Say \"hi\" \\ bye"), 0);
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
        // "-2147483648" would be a negated wider constant rather than INT_MIN.
        ASSERT_EQ(Ini_PutInt(ini.get(), "Numbers", "Negative", -2147483647 - 1), 0);
        // The value must come back equal, not just close, so the writer has to keep enough digits
        // for an exact round trip.
        ASSERT_EQ(Ini_PutDouble(ini.get(), "Numbers", "Step", 8e-10), 0);
        // Non-ASCII section, item and value bytes must pass through the raw put and get unchanged.
        ASSERT_EQ(Ini_PutRawString(ini.get(), "Текст", "Имя", "Сигнал"), 0);
        // A second put replaces the first.
        ASSERT_EQ(Ini_PutInt(ini.get(), "Numbers", "Count", 7), 0);
        // Names match regardless of case: this put replaces Count = 7 instead of adding a fourth
        // item, which the item count of 3 below checks.
        ASSERT_EQ(Ini_PutInt(ini.get(), "numbers", "COUNT", 1024), 0);
        // Written inside the block so the object is disposed before the file is read back.
        ASSERT_EQ(Ini_WriteToFile(ini.get(), path.c_str()), 0);
    }
    // The writer goes through a ".tmp" file beside the target, and none may be left after a
    // successful write.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("[ENGLISH]\nENGLISH = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Language = \"Say \\\"hi\\\" \\\\ bye\"\n"), std::string::npos) << text;

    IniPtr back(Ini_New(0));
    // The error detail is printed only if the read fails, to show which line broke.
    ASSERT_EQ(Ini_ReadFromFile(back.get(), path.c_str()), 0) << Ini_LastErrorDetail(back.get());
    char buf[128];
    // The getters return 1 when the item is found, 0 when it is missing and a negative code on
    // error.
    EXPECT_EQ(Ini_GetRawStringIntoBuffer(back.get(), "ENGLISH", "ENGLISH", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "1");
    EXPECT_EQ(Ini_GetStringIntoBuffer(back.get(), "LANGUAGE", "Language", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Say \"hi\" \\ bye");
    // The raw getter returns the stored text with its quotes and escapes, while
    // Ini_GetStringIntoBuffer undoes them.
    EXPECT_EQ(Ini_GetRawStringIntoBuffer(back.get(), "LANGUAGE", "Language", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "\"Say \\\"hi\\\" \\\\ bye\"");
    int i = 0;
    EXPECT_EQ(Ini_GetInt(back.get(), "Numbers", "Negative", &i), 1);
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_EQ(Ini_GetInt(back.get(), "NUMBERS", "count", &i), 1);
    EXPECT_EQ(i, 1024);
    // Negative, Step and the merged Count: three items, not four.
    EXPECT_EQ(Ini_NumberOfItems(back.get(), "Numbers"), 3);
    double d = 0;
    EXPECT_EQ(Ini_GetDouble(back.get(), "Numbers", "Step", &d), 1);
    EXPECT_EQ(d, 8e-10);
    EXPECT_EQ(Ini_GetRawStringIntoBuffer(back.get(), "Текст", "Имя", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Сигнал");
    std::filesystem::remove(path);
}

// Whatever is put either reads back from the written text or is refused: one bad put must not
// make the whole file unreadable at the next start.
TEST(IniFile, PutsThatWouldBreakTheFileAreRefusedOrEscaped)
{
    IniPtr ini(Ini_New(0));
    // The line breaks inside the value are escaped by Ini_PutString, so the written text keeps one
    // line per item and the value reads back exactly.
    ASSERT_EQ(Ini_PutString(ini.get(), "Notes", "Text", "first line\nsecond\r\nthird"), 0);
    // A backslash followed by 'n' must read back as those two characters and not turn into a line
    // break.
    ASSERT_EQ(Ini_PutString(ini.get(), "Notes", "Path", "C:\\new\\readme"), 0);
    // Each case is refused as a raw string. namesOk says whether the same section and item names
    // are still accepted by Ini_PutInt, whose value the library formats itself.
    struct Bad {
        const char *section, *item, *raw;
        bool namesOk;   // only the raw value is at fault
    };
    for (const Bad &b : {Bad{"Notes", "Raw", "a\nb = c", true}, Bad{"Notes", "Raw", "a\rb", true},
                         Bad{"No\ntes", "Item", "1", false}, Bad{"Notes]x", "Item", "1", false},
                         Bad{"Notes", "It\nem", "1", false}, Bad{"Notes", "a=b", "1", false}}) {
        // A raw value is stored as given, so a CR or LF in it, or a bad name, would split or
        // corrupt the written line; such puts are refused with INI_ERR_BAD_ARGUMENT.
        EXPECT_EQ(Ini_PutRawString(ini.get(), b.section, b.item, b.raw), INI_ERR_BAD_ARGUMENT)
            << b.section << " / " << b.item;
        // Only the names can be at fault here; the two namesOk cases add an item "Raw" to Notes.
        EXPECT_EQ(Ini_PutInt(ini.get(), b.section, b.item, 1), b.namesOk ? 0 : INI_ERR_BAD_ARGUMENT)
            << b.section << " / " << b.item;
    }
    char text[512];
    // 512 bytes is enough for the whole object; the read below then proves that the written text
    // parses.
    ASSERT_EQ(Ini_WriteToString(ini.get(), text, sizeof text), 0);
    IniPtr back(Ini_New(0));
    ASSERT_EQ(Ini_ReadFromString(back.get(), text), 0) << Ini_LastErrorDetail(back.get()) << "\n" << text;
    char buf[128];
    ASSERT_EQ(Ini_GetStringIntoBuffer(back.get(), "Notes", "Text", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "first line\nsecond\r\nthird");
    ASSERT_EQ(Ini_GetStringIntoBuffer(back.get(), "Notes", "Path", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "C:\\new\\readme");
    // The refused puts with bad section names created no section, so Notes is the only one.
    EXPECT_EQ(Ini_NumberOfSections(back.get()), 1);
}

TEST(IniFile, MissingFileIsAnErrorAndKeepsTheObject)
{
    IniPtr ini(Ini_New(0));
    ASSERT_EQ(Ini_PutInt(ini.get(), "S", "k", 5), 0);
    auto path = TempPath("does_not_exist.ini");
    // Makes sure the file is absent; remove does nothing when there is no file.
    std::filesystem::remove(path);
    EXPECT_EQ(Ini_ReadFromFile(ini.get(), path.c_str()), INI_ERR_FILE_OPEN);
    // The detail text names the path that could not be opened.
    EXPECT_NE(std::string(Ini_LastErrorDetail(ini.get())).find(path.string()), std::string::npos);
    int v = 0;
    // The failed read left the item put before it in place.
    EXPECT_EQ(Ini_GetInt(ini.get(), "S", "k", &v), 1);
    EXPECT_EQ(v, 5);
}

TEST(IniFile, ReadErrorsNameTheLineAndLoseNothing)
{
    // dup is the duplicate-checking switch for the read, status the expected return and detail a
    // substring the error detail must contain.
    struct Case {
        const char *text;
        int dup;
        int status;
        const char *detail;
    };
    // The cases: a line that is neither header nor item, an item before any section, an empty
    // section name, and, with checking on, X repeating x in different case.
    const Case cases[] = {
        {"[A]\nx = 1\nthis line is broken\n", 1, INI_ERR_BAD_LINE, "line 3"},
        {"x = 1\n", 1, INI_ERR_BAD_LINE, "line 1"},
        {"[A]\nx = 1\n[]\n", 1, INI_ERR_BAD_LINE, "line 3"},
        {"[A]\nx = 1\nX = 2\n", 1, INI_ERR_DUPLICATE, "line 3"},
    };
    for (const Case &c : cases) {
        IniPtr ini(Ini_New(0));
        Ini_SetDuplicateChecking(ini.get(), c.dup);
        // An item put before the read shows that a failing read keeps what the object already
        // held.
        ASSERT_EQ(Ini_PutRawString(ini.get(), "Keep", "me", "yes"), 0);
        EXPECT_EQ(Ini_ReadFromString(ini.get(), c.text), c.status) << c.text;
        EXPECT_NE(std::string(Ini_LastErrorDetail(ini.get())).find(c.detail), std::string::npos)
            << Ini_LastErrorDetail(ini.get());
        // The item from before the read is still there after each failed read.
        EXPECT_EQ(Ini_ItemExists(ini.get(), "Keep", "me"), 1) << c.text;
    }
}

TEST(IniFile, LenientInputAndLookups)
{
    IniPtr ini(Ini_New(0));
    Ini_SetDuplicateChecking(ini.get(), 0);
    // The text mixes a leading byte-order mark, CRLF endings, ';' and '#' comments, a blank line,
    // spaces around '=', a repeated x, a non-number y and a '+' sign.
    ASSERT_EQ(Ini_ReadFromString(ini.get(),
                                 "\xEF\xBB\xBF; comment\r\n[A]\r\n  x=  1 \r\n# other comment\r\n\r\nx = 2\r\n"
                                 "y = not a number\r\n[B]\r\nz = +12\r\n"),
              0)
        << Ini_LastErrorDetail(ini.get());
    int v = 0;
    EXPECT_EQ(Ini_GetInt(ini.get(), "A", "x", &v), 1);
    EXPECT_EQ(v, 1);   // duplicates kept without checking; the first one is found
    // A value that does not parse returns INI_ERR_NOT_A_NUMBER and leaves v at 1 from the earlier
    // lookup.
    EXPECT_EQ(Ini_GetInt(ini.get(), "A", "y", &v), INI_ERR_NOT_A_NUMBER);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(Ini_GetInt(ini.get(), "B", "z", &v), 1);
    EXPECT_EQ(v, 12);
    // A missing item or a missing section returns 0 and does not touch v.
    EXPECT_EQ(Ini_GetInt(ini.get(), "B", "missing", &v), 0);
    EXPECT_EQ(Ini_GetInt(ini.get(), "C", "x", &v), 0);
    double d = 7;
    EXPECT_EQ(Ini_GetDouble(ini.get(), "A", "y", &d), INI_ERR_NOT_A_NUMBER);
    EXPECT_EQ(d, 7);   // a value that is not a number leaves the variable alone
    EXPECT_EQ(Ini_GetDouble(ini.get(), "B", "z", &d), 1);
    EXPECT_EQ(d, 12.0);
    char small[4];
    // The getter copies what fits and terminates it: "not" plus the terminator fill the four
    // bytes, and the call still reports INI_ERR_BUFFER_TOO_SMALL.
    EXPECT_EQ(Ini_GetRawStringIntoBuffer(ini.get(), "A", "y", small, sizeof small), INI_ERR_BUFFER_TOO_SMALL);
    EXPECT_STREQ(small, "not");
}

TEST(IniFile, WriteIntoMissingFolderFailsWithoutTouchingAnything)
{
    IniPtr ini(Ini_New(0));
    ASSERT_EQ(Ini_PutInt(ini.get(), "S", "k", 1), 0);
    // The folder part is never created, so the write has nowhere to go.
    auto path = TempPath("no_such_dir") / "x.ini";
    EXPECT_EQ(Ini_WriteToFile(ini.get(), path.c_str()), INI_ERR_FILE_WRITE);
    // A failed write leaves no file at the target.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IniFile, RewriteReplacesTheOldFileWhole)
{
    auto path = TempPath("rewrite.ini");
    // The old file has an extra section that the object does not hold; after the write only the
    // object's content remains, so a write replaces the file rather than merging into it.
    WriteAll(path, "[ENGLISH]\nENGLISH = 1\n[Other]\nkeep = 3\n");
    IniPtr ini(Ini_New(0));
    Ini_SetDuplicateChecking(ini.get(), 0);
    ASSERT_EQ(Ini_PutRawString(ini.get(), "ENGLISH", "ENGLISH", "0"), 0);
    ASSERT_EQ(Ini_WriteToFile(ini.get(), path.c_str()), 0);
    EXPECT_EQ(ReadAll(path), "[ENGLISH]\nENGLISH = 0\n");
    std::filesystem::remove(path);
}

TEST(IniFile, SortedObjectsWriteSectionsAndItemsByName)
{
    // Argument 1 makes the write order sections and items by name, whatever order they were put
    // in.
    IniPtr ini(Ini_New(1));
    Ini_PutInt(ini.get(), "b", "z", 1);
    Ini_PutInt(ini.get(), "b", "a", 2);
    Ini_PutInt(ini.get(), "a", "k", 3);
    char buf[256];
    ASSERT_EQ(Ini_WriteToString(ini.get(), buf, sizeof buf), 0);
    // In section b, a comes before z although z was put first, and sections are separated by a
    // blank line.
    EXPECT_STREQ(buf, "[a]\nk = 3\n\n[b]\na = 2\nz = 1\n");
}

namespace {

// Gives each test its own temporary folder; P joins a file name to that folder.
class IniSafety : public ::testing::Test {
protected:
    suite_test::TempDir dir_{"ini_safety_"};
    std::string P(const char *name) const { return (dir_.path() / name).string(); }
};

// What is no regular file or is too large is refused at once (a FIFO used to block, a 2 GB file
// to abort on memory) and the object keeps what it held.
TEST_F(IniSafety, SpecialFilesAreRefusedAndTheObjectKept)
{
    // Each case plants one kind of special file at a path named after the kind's number.
    for (const auto &c : suite_test::kSpecialFiles) {
        SCOPED_TRACE(c.name);
        const std::string p = P(std::to_string(int(c.kind)).c_str());
        ASSERT_TRUE(suite_test::PlantSpecial(c.kind, p));
        IniPtr ini(Ini_New(0));
        ASSERT_EQ(Ini_PutInt(ini.get(), "S", "k", 5), 0);
        // Any negative status is accepted; the detail text tells a too-large file from one that is
        // not a regular file.
        EXPECT_LT(Ini_ReadFromFile(ini.get(), p.c_str()), 0);
        const std::string detail = Ini_LastErrorDetail(ini.get());
        EXPECT_NE(detail.find(c.kind == suite_test::Special::Huge ? "larger than" : "not a regular file"),
                  std::string::npos) << detail;
        // The refused read kept the one item put before it.
        EXPECT_EQ(Ini_NumberOfItems(ini.get(), "S"), 1);
        if (c.kind != suite_test::Special::Huge) {
            // Writing onto such a path is refused too, and no regular file takes its place; the
            // huge case is skipped because it is a regular file.
            EXPECT_EQ(Ini_WriteToFile(ini.get(), p.c_str()), INI_ERR_FILE_WRITE);
            EXPECT_FALSE(std::filesystem::is_regular_file(p));
        }
    }
}

// The writer's temporary is made exclusively: a link planted at the old temporary name is not
// followed. A link at the target is followed and its file replaced; a read-only file is refused.
TEST_F(IniSafety, WritingTouchesOnlyTheTarget)
{
    WriteAll(P("victim"), "victim");
    // A symbolic link at the name the writer's temporary would take, pointing at another file.
    std::filesystem::create_symlink(P("victim"), P("a.ini.tmp"));
    IniPtr ini(Ini_New(0));
    ASSERT_EQ(Ini_PutInt(ini.get(), "S", "k", 5), 0);
    ASSERT_EQ(Ini_WriteToFile(ini.get(), P("a.ini").c_str()), 0);
    // The link was not followed: the file it points at still holds its old text.
    EXPECT_EQ(ReadAll(P("victim")), "victim");
    EXPECT_EQ(ReadAll(P("a.ini")), "[S]\nk = 5\n");

    // A relative link target, resolved inside the test folder.
    std::filesystem::create_symlink("a.ini", P("link.ini"));
    ASSERT_EQ(Ini_PutInt(ini.get(), "S", "k", 6), 0);
    ASSERT_EQ(Ini_WriteToFile(ini.get(), P("link.ini").c_str()), 0);
    // The link itself survives; only the file behind it got the new content.
    EXPECT_TRUE(std::filesystem::is_symlink(P("link.ini")));
    EXPECT_EQ(ReadAll(P("a.ini")), "[S]\nk = 6\n");

    // The file becomes read-only for its owner, and writing through the link must then fail.
    std::filesystem::permissions(P("a.ini"), std::filesystem::perms::owner_read);
    EXPECT_EQ(Ini_WriteToFile(ini.get(), P("link.ini").c_str()), INI_ERR_FILE_WRITE);
    EXPECT_NE(std::string(Ini_LastErrorDetail(ini.get())).find("read-only"), std::string::npos);
    // The refused write left the old content in place.
    EXPECT_EQ(ReadAll(P("a.ini")), "[S]\nk = 6\n");
}

TEST(IniFile, SkippedBadLinesKeepTheRestAndAreNamed)
{
    IniPtr ini(Ini_New(0));
    // Bad lines are skipped instead of ending the read.
    Ini_SetSkipBadLines(ini.get(), 1);
    // "stray" before any section, "garbage" and the empty header "[]" are bad. y after "[]" still
    // lands in section A, so the skipped header does not start a new section.
    ASSERT_EQ(Ini_ReadFromString(ini.get(), "stray\n[A]\nx = 1\ngarbage\n[]\ny = 2\n"), 0);
    int v = 0;
    EXPECT_EQ(Ini_GetInt(ini.get(), "A", "x", &v), 1);
    EXPECT_EQ(Ini_GetInt(ini.get(), "A", "y", &v), 1);
    EXPECT_EQ(v, 2);
    // The detail is matched whole: it names only the first skipped line.
    EXPECT_EQ(std::string(Ini_LastErrorDetail(ini.get())), "text, line 1: bad line skipped");
}

}  // namespace
