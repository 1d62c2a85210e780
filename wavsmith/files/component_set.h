// Component-set files (".cmn"): the editor's state record `DateSignal` (header, current segment
// state, five undo copies) as one block of 76,736 bytes, texts in Windows-1251. The reader
// checks the whole image before anything is handed back, so a damaged file changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "composer/zone_samples.h"
#include "formats/signal_files.h"
#include "state/signal_state.h"

namespace wavsmith::files {

// The file's layout of the state record: the 224-byte header, the current segment state at
// 224 and the five undo copies after it, 12,752 bytes a state: 32 bytes of settings, then 15
// records of 848 bytes, each its numbers (208 bytes), a text of 512 and a type name of 128.
inline constexpr std::size_t kComponentSetSize = 76736;
inline constexpr std::size_t kFileStateSize = 12752;
inline constexpr std::size_t kFileRecordSize = 848;
inline constexpr std::size_t kFileTextSize = 512;
inline constexpr std::size_t kFileTypeNameSize = 128;
static_assert(kDateSignalHeaderSize + (1 + MAX_HISTORY) * kFileStateSize == kComponentSetSize);
static_assert(32 + MAX_KOMPON * kFileRecordSize == kFileStateSize);
static_assert(offsetof(KomponentRec, text) + kFileTextSize + kFileTypeNameSize == kFileRecordSize);
static_assert(kFileTextSize == kTextChars + 1 && kFileTypeNameSize == kTypeNameChars + 1);

// A set whose states hold components made from a zone of the signal carries their samples after
// the record, since no parameters can compute them again; a set without such components is the
// record alone, as before. The part after the record:
//   offset 0: the 8 bytes "ZONEROWS"; offset 8: uint32 number of blocks, 1 .. kMaxZoneBlocks;
//   then per block: uint32 key (as the zone records' reserved field holds it, not 0), uint32
//   sample count n (1 .. MAX_POINTS + 1), n float32 samples (finite).
// The file ends with the last block.
inline constexpr char kZoneRowsMagic[8] = {'Z', 'O', 'N', 'E', 'R', 'O', 'W', 'S'};
// A state holds at most one zone component (the zone becomes the only component of a new
// segment), so the current state and the five undo copies name at most six.
inline constexpr std::size_t kMaxZoneBlocks = 1 + MAX_HISTORY;
inline constexpr std::size_t kMaxComponentSetFileSize =
    kComponentSetSize + 12 + kMaxZoneBlocks * (8 + 4 * (static_cast<std::size_t>(MAX_POINTS) + 1));

// The samples of one zone as the file carries them, under the key the records name.
struct ZoneBlock {
  uint32_t key = 0;
  std::vector<float> samples;
};

// The file image of `rec`: texts converted to Windows-1251, reserved fields and the bytes after
// each text's terminator zero. A text with a character the code page lacks is refused (the
// result names it), never cut or replaced.
// Zone components' samples are taken from `zones`; a zone record whose samples are not kept there
// is refused (the result names it).
formats::FileResult EncodeComponentSet(const DateSignalRecord &rec, std::string_view name, std::vector<unsigned char> &out,
                              const ZoneSamples *zones = nullptr);

// Parses and checks an image: exact size; header point count 0..5,000,009 and a period of one
// of the two sampling rates; map entries 0..15; in the current state and in every filled undo
// copy a component count 0..15, types 1..20 or -1, K numbers 1..31 without repeats, texts
// terminated and within the editor's text fields, points per segment 0..5,000,009 and a finite
// segment duration, positive exactly when the segment has points. Undo copies that were never
// filled (all zero) pass. A zone component (type -2) must name a block of samples that follows
// the record (layout above). On success `out` receives the record with texts in UTF-8 and `zones`
// (when given) the blocks; on failure neither is touched.
formats::FileResult DecodeComponentSet(const unsigned char *bytes, std::size_t size, std::string_view name,
                              DateSignalRecord &out, std::vector<ZoneBlock> *zones = nullptr);

// Writes the set to `path` through a temporary beside it that replaces the file only when
// complete (a link is followed to the file it names); a failed write, a short write or a failed
// close keeps the old file.
formats::FileResult WriteComponentSetFile(const std::string &path, const DateSignalRecord &rec,
                                 const ZoneSamples *zones = nullptr);

// Reads and decodes the file. A FIFO or a device is refused without blocking; so is a file
// shorter than 76,736 bytes or longer than the record with six zone blocks of the largest size.
formats::FileResult ReadComponentSetFile(const std::string &path, DateSignalRecord &out,
                                std::vector<ZoneBlock> *zones = nullptr);

}  // namespace wavsmith::files
