// List-box item texts with escape codes: "\033fgRRGGBB" sets the text colour of what follows and
// "\033pNNl" starts a left-aligned column NN pixels from the item's left edge ("c" centred and
// "r" right-aligned end at NN instead of starting there). The program keeps the text as written;
// only the drawing reads the codes.
#pragma once

#include <string>
#include <vector>

namespace uikit_detail {

struct ListTextPiece {
    int x = 0;                 // column position in pixels; -1 = right after the previous piece
    char align = 'l';          // 'l', 'c' or 'r'
    int colour = -1;           // 0xRRGGBB, -1 = the list box's text colour
    std::string text;          // UTF-8, without codes
};

// Splits an item text into its pieces. Text without codes is one piece at 0; an unknown or
// incomplete code is dropped with its escape character, never shown as raw bytes.
std::vector<ListTextPiece> ParseListItemText(const std::string &text);

}  // namespace uikit_detail
