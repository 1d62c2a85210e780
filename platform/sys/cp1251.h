// Windows-1251 <-> UTF-8 conversion for the file boundaries whose bytes are fixed
// (text records of signal and component files). The program itself keeps text in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// Decodes Windows-1251 bytes to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Encodes UTF-8 text to Windows-1251. A character the code page lacks, or a byte
// sequence that is no valid UTF-8, becomes `replacement`; `lossless` (when given)
// tells whether every character was mapped.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?', bool *lossless = nullptr);

}  // namespace sys
