// Escape codes of list-box item texts: colours and columns, and what is never shown raw.
#include "uikit/plain_list_text.h"

#include <gtest/gtest.h>

using uikit_detail::ListTextPiece;
using uikit_detail::ParseListItemText;

namespace {

std::string Describe(const std::vector<ListTextPiece> &pieces)
{
    std::string s;
    char buf[64];
    for (const ListTextPiece &p : pieces) {
        std::snprintf(buf, sizeof buf, "[%d%c %06X]", p.x, p.align, p.colour < 0 ? 0xFFFFFF : p.colour);
        s += buf + p.text;
    }
    return s;
}

}  // namespace

TEST(ListItemText, CodesBecomeColoursAndColumns)
{
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"plain", "[0l FFFFFF]plain"},
        // The instrument list's row: dark blue, six left-aligned columns.
        {"\033fg000080\033p0lКРТЗ\033p60l0\033p105l1\033p145l2\033p190l5\033p225lvexcase",
         "[0l 000080]КРТЗ[60l 000080]0[105l 000080]1[145l 000080]2[190l 000080]5[225l 000080]vexcase"},
        {"a\033fgFF0000b", "[0l FFFFFF]a[-1l FF0000]b"},          // a colour mid-text follows on
        {"\033p40rright", "[40r FFFFFF]right"},
        // Broken or unknown codes are dropped, never shown as raw bytes.
        {"x\033fg12y", "[0l FFFFFF]xy"},
        {"x\033p12qy", "[0l FFFFFF]xqy"},
        {"x\033zy", "[0l FFFFFF]xzy"},
        {"x\033", "[0l FFFFFF]x"},
        {"\033p", "[0l FFFFFF]"},
    };
    for (const Case &c : cases) {
        const std::string got = Describe(ParseListItemText(c.text));
        EXPECT_EQ(got, c.expected) << "text: " << c.text;
        EXPECT_EQ(got.find('\033'), std::string::npos);
    }
}
