// Language files: keys, escapes, comments, bad lines, cache refresh.
#include "uikit/plain_langfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "../common/hostile_files.h"
#include "../common/temp_dir.h"

TEST(LanguageFile, ParsesKeysEscapesAndSkipsComments)
{
    // The table keeps its texts in texts; Find returns nullptr for an unknown key.
    uikit_lang::LanguageTable t;
    std::string err;
    // Each line is a key, a tab and the text. A '#' line is a comment, CRLF is accepted, a blank
    // line is ignored and a key may have empty text.
    ASSERT_TRUE(uikit_lang::ParseLanguageText("\xEF\xBB\xBF# comment\tnot a key\r\n"
                                              "MP\tSignal editor\r\n"
                                              "MP.GRAPH\tSignal\n"
                                              "MP.RING[1]\tSquare\n"
                                              "PR.MSG\tLine one\\nLine two\\t\\\\end\\x\n"
                                              "\n"
                                              "MP.EMPTY\t\n",
                                              t, &err));
    EXPECT_TRUE(err.empty()) << err;
    struct Case {
        const char *key;
        const char *text;
    };
    const Case cases[] = {{"MP", "Signal editor"},
                          {"MP.GRAPH", "Signal"},
                          {"MP.RING[1]", "Square"},
                          {"PR.MSG", "Line one\nLine two\t\\end\\x"},
                          {"MP.EMPTY", ""}};
    for (const Case &c : cases) {
        const std::string *s = t.Find(c.key);
        ASSERT_NE(s, nullptr) << c.key;
        EXPECT_EQ(*s, c.text) << c.key;
    }
    EXPECT_EQ(t.Find("# comment"), nullptr);
    // Five keys in all: the comment and the blank line added nothing.
    EXPECT_EQ(t.texts.size(), 5u);
}

TEST(LanguageFile, BadLinesAreSkippedAndReportedWithTheirNumber)
{
    uikit_lang::LanguageTable t;
    std::string err;
    ASSERT_TRUE(uikit_lang::ParseLanguageText("MP\tTitle\nno tab here\n\tno key\nPR\tOther\n", t, &err));
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_EQ(t.texts.size(), 2u);
    // Bytes that are not valid UTF-8 make the whole parse fail rather than just the one line.
    EXPECT_FALSE(uikit_lang::ParseLanguageText("MP\t\xC0\xFF\n", t, &err));
    EXPECT_NE(err.find("UTF-8"), std::string::npos);
}

TEST(LanguageFile, MissingFileIsReportedAndChangedFileIsReread)
{
    std::string err;
    // A missing file gives nullptr, and the error names the path.
    EXPECT_EQ(uikit_lang::LoadLanguageFile("/nonexistent/dir/x.lwl", &err), nullptr);
    EXPECT_NE(err.find("/nonexistent/dir/x.lwl"), std::string::npos);

    auto path = std::filesystem::temp_directory_path() / ("uikit_lang_" + std::to_string(::getpid()) + ".lwl");
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the load.
        std::ofstream(path) << "MP\tOne\n";
    }
    const uikit_lang::LanguageTable *t = uikit_lang::LoadLanguageFile(path.c_str(), &err);
    ASSERT_NE(t, nullptr) << err;
    EXPECT_EQ(*t->Find("MP"), "One");
    {
        // The longer text changes the file's size as well as its content; the next load must
        // return the new text.
        std::ofstream(path) << "MP\tTwo, longer\n";
    }
    // Only the pointer from this call is used afterwards.
    t = uikit_lang::LoadLanguageFile(path.c_str(), &err);
    ASSERT_NE(t, nullptr) << err;
    EXPECT_EQ(*t->Find("MP"), "Two, longer");
    std::filesystem::remove(path);
}

// A FIFO, a link to /dev/zero, a folder or a huge file named as the language file is refused at
// once; before, /dev/zero was read to the end of memory once per panel.
TEST(LanguageFile, SpecialFilesAreRefusedAtOnce)
{
    suite_test::TempDir dir("langfile_");
    for (const auto &c : suite_test::kSpecialFiles) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / (std::to_string(int(c.kind)) + ".lwl");
        ASSERT_TRUE(suite_test::PlantSpecial(c.kind, path));
        std::string err;
        // Each special file gives nullptr, and the error wording depends on the kind.
        EXPECT_EQ(uikit_lang::LoadLanguageFile(path.c_str(), &err), nullptr);
        EXPECT_NE(err.find(c.kind == suite_test::Special::Huge ? "larger than" : "not a regular file"),
                  std::string::npos) << err;
    }
}
