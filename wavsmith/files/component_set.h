// Component-set files (".cmn"): the editor's state record `DateSignal` (header, current segment
// state, five undo copies) as one block of 76,736 bytes, texts in Windows-1251. The reader
// checks the whole image before anything is handed back, so a damaged file changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/signal_files.h"
#include "shell/signal_state.h"

namespace wavsmith::files {

inline constexpr std::size_t kComponentSetSize = sizeof(DateSignalRecord);
static_assert(kComponentSetSize == 76736);

// The file image of `rec`: texts converted to Windows-1251, reserved fields and the bytes after
// each text's terminator zero. A text with a character the code page lacks is refused (the
// result names it), never cut or replaced.
FileResult EncodeComponentSet(const DateSignalRecord &rec, std::string_view name, std::vector<unsigned char> &out);

// Parses and checks an image: exact size; header point count 0..5,000,009 and a period of one
// of the two sampling rates; map entries 0..15; in the current state and in every filled undo
// copy a component count 0..15, types 1..20 or -1, K numbers 1..31 without repeats, texts
// terminated and within the editor's text fields, points per segment 0..5,000,009 and a finite
// segment duration, positive exactly when the segment has points. Undo copies that were never filled (all zero) pass. On success
// `out` receives the record with texts in UTF-8; on failure `out` is untouched.
FileResult DecodeComponentSet(const unsigned char *bytes, std::size_t size, std::string_view name,
                              DateSignalRecord &out);

// Writes the set to `path` through a temporary beside it that replaces the file only when
// complete (a link is followed to the file it names); a failed write, a short write or a failed
// close keeps the old file.
FileResult WriteComponentSetFile(const std::string &path, const DateSignalRecord &rec);

// Reads and decodes the file. A FIFO or a device is refused without blocking; so is a file of
// any size but 76,736 bytes.
FileResult ReadComponentSetFile(const std::string &path, DateSignalRecord &out);

}  // namespace wavsmith::files
