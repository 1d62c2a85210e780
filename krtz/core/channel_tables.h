// Signal records of the two channels and their table files "param.afg" and "param.awg".
//
// A table file is the memory image of the first records of its table with the 416-byte record
// stride, little-endian: "param.afg" holds 14 x 411 = 5754 bytes, "param.awg" 13 x 411 = 5343
// bytes, so the last record of each file is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "panel_texts.h"

namespace krtz {

struct SignalRecord {
  double offset;     // 0: output offset, V
  double amplitude;  // 8: V (the level of the level kind)
  double frequency;  // 16: Hz (noise kind: 0, 1 or 2)
  double phase;      // 24: degrees; per type
  double p32, p40, p48, p56, p64, p72, p80;  // per type
  int32_t slot;      // 88: tab number, 0 = no tab
  int32_t type;      // 92: signal type code
  int32_t auxMode;   // 96: AWG: value of KOEFFpr when the type was chosen
  char path[311];    // 100: AWG waveform file path
  unsigned char padding[5];  // 411: kept as read, never set by the front panel
};
// The file layout: every field at its offset, records 416 bytes apart.
static_assert(sizeof(SignalRecord) == 416);
static_assert(offsetof(SignalRecord, offset) == 0);
static_assert(offsetof(SignalRecord, amplitude) == 8);
static_assert(offsetof(SignalRecord, frequency) == 16);
static_assert(offsetof(SignalRecord, phase) == 24);
static_assert(offsetof(SignalRecord, p32) == 32);
static_assert(offsetof(SignalRecord, p40) == 40);
static_assert(offsetof(SignalRecord, p48) == 48);
static_assert(offsetof(SignalRecord, p56) == 56);
static_assert(offsetof(SignalRecord, p64) == 64);
static_assert(offsetof(SignalRecord, p72) == 72);
static_assert(offsetof(SignalRecord, p80) == 80);
static_assert(offsetof(SignalRecord, slot) == 88);
static_assert(offsetof(SignalRecord, type) == 92);
static_assert(offsetof(SignalRecord, auxMode) == 96);
static_assert(offsetof(SignalRecord, path) == 100);
static_assert(offsetof(SignalRecord, padding) == 411);
static_assert(sizeof(SignalRecord::path) == 311 && sizeof(SignalRecord::padding) == 5);

inline constexpr std::size_t kRecordStride = sizeof(SignalRecord);
inline constexpr int kAfgRecords = 14;
inline constexpr int kAwgRecords = 13;
inline constexpr std::size_t kRecordFileBytes = 411;
inline constexpr std::size_t kAfgFileBytes = kAfgRecords * kRecordFileBytes;  // 5754
inline constexpr std::size_t kAwgFileBytes = kAwgRecords * kRecordFileBytes;  // 5343
static_assert(kAfgFileBytes == 5754 && kAwgFileBytes == 5343);

inline constexpr int kTypeNone = 666;
inline constexpr const char *kAfgTableFile = "param.afg";
inline constexpr const char *kAwgTableFile = "param.awg";

extern SignalRecord SignalTableAFG[kAfgRecords];
extern SignalRecord SignalTableAWG[kAwgRecords];

// The file image of `count` records (count x 416 bytes, little-endian), written field by field.
void EncodeTable(const SignalRecord *table, int count, unsigned char *out);
// Replaces the first `size` bytes of the table's file image by `bytes` (size at most
// count x 416), field by field; the rest of the table keeps its values.
void OverlayTable(SignalRecord *table, int count, const unsigned char *bytes, std::size_t size);

// Reads up to `fileBytes` bytes of a table file over the table (a missing file is created
// empty, so that a folder that cannot take it shows at once). A file that gives 0 bytes marks
// every record "no signal" (type 666). The number of bytes read goes to *bytesRead. false
// (table unchanged, reason in *message) when the file cannot be opened or read.
bool ReadTableFile(const std::string &path, SignalRecord *table, int count, std::size_t fileBytes,
                   std::size_t *bytesRead, PanelText *message = nullptr);

// Writes the first `fileBytes` bytes of the table's image as the whole table file, through a
// temporary beside it that replaces the old file only when complete. 0 on success, -1 (the
// old file kept, what went wrong in *status) when it could not be written.
int WriteTableFile(const std::string &path, const SignalRecord *table, int count, std::size_t fileBytes,
                   sys::FileStatus *status = nullptr);

}  // namespace krtz
