// Escape codes of list-box item texts (see plain_list_text.h).
#include "uikit/plain_list_text.h"

#include <cctype>

namespace uikit_detail {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Upper-case letters count like lower-case ones; any character that is not a hex digit gives
    // -1.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

std::vector<ListTextPiece> ParseListItemText(const std::string &text)
{
    // The list starts with one default piece at x 0, so the result is never empty.
    std::vector<ListTextPiece> pieces(1);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != '\033') {
            pieces.back().text += text[i++];
            continue;
        }
        ++i;   // the escape character
        // A colour needs exactly six hex digits. With fewer, the digits already read are dropped
        // with the code, so "\033fg12z" leaves only "z". A seventh hex character stays as text.
        if (i + 1 < n && text[i] == 'f' && text[i + 1] == 'g') {
            int colour = 0, digits = 0;
            std::size_t j = i + 2;
            for (; j < n && digits < 6; ++j, ++digits) {
                const int d = HexDigit(text[j]);
                if (d < 0)
                    break;
                colour = colour * 16 + d;
            }
            if (digits == 6) {
                // A colour starts a new piece at the current position so earlier text keeps its own.
                if (!pieces.back().text.empty()) {
                    // The new piece copies the alignment and colour of the previous one, then
                    // takes the new colour below.
                    ListTextPiece next = pieces.back();
                    next.text.clear();
                    next.x = -1;   // follows the previous piece
                    pieces.push_back(next);
                }
                pieces.back().colour = colour;
            }
            i = j;
            continue;
        }
        // A column code is up to six digits followed by l, c or r. Otherwise the digits read are
        // dropped: "\033p12x" leaves "x".
        if (i < n && text[i] == 'p') {
            std::size_t j = i + 1;
            int x = 0, digits = 0;
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j])) && digits < 6) {
                x = x * 10 + (text[j] - '0');
                ++j;
                ++digits;
            }
            if (digits > 0 && j < n && (text[j] == 'l' || text[j] == 'c' || text[j] == 'r')) {
                ListTextPiece next;
                next.x = x;
                next.align = text[j];
                next.colour = pieces.back().colour;
                // A column code before any text replaces the initial empty piece instead of
                // leaving it in front, keeping any colour already set.
                if (pieces.back().text.empty() && pieces.size() == 1 && pieces.back().x <= 0)
                    pieces.back() = next;
                else
                    pieces.push_back(next);
                i = j + 1;
                continue;
            }
            i = j;
            continue;
        }
        // Unknown code: the escape character alone is dropped.
    }
    return pieces;
}

}  // namespace uikit_detail
