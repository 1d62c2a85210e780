// Plain rules of the channel tables behind the tabs of a channel panel: which slots have tabs,
// the first free slot, the choice of a signal type for a record, and the check of records read
// from a table file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "channel_tables.h"

namespace krtz {

enum class Channel { AFG, AWG };

inline constexpr int kTypeWfe = 100;  // waveform file of the editor
inline constexpr int kTypeWfm = 101;  // ".wfm" file of another instrument

// Number of records of a channel's table (tabs S0 .. S13 or S0 .. S12).
inline constexpr int RecordCount(Channel ch) { return ch == Channel::AFG ? kAfgRecords : kAwgRecords; }

// Whether the channel's type rings offer the type code: AFG 0 .. 8, AWG 0 and 15 .. 22, the AWG
// file types 100 and 101, and 666 (none) on both.
bool IsChannelType(Channel ch, int type);

// The slots 1 .. count-1 whose records have a tab (non-zero slot field), ascending.
std::vector<int> UsedSlots(const SignalRecord *table, int count);

// The lowest slot from 1 whose record has no tab; 1 when every slot has one.
int LowestFreeSlot(const SignalRecord *table, int count);

// Choice of a type for a record: a different type or "none" clears the record and stores the
// type; the same type keeps the entered values. The slot field survives the clear, so the tab
// keeps its slot. Returns true when the record was cleared.
bool ChooseRecordType(SignalRecord &record, int type);

// Removal of a record's tab: no slot, type none; the other fields stay.
void FreeRecord(SignalRecord &record);

// A record made "none" in full: its first 411 bytes (the part a table file keeps) cleared, type
// 666, no tab.
void ClearRecord(SignalRecord &record);

// Checks the records of a table after `bytesRead` bytes of its file were read over it (file
// layout: record i at i x 416). A record that the file cut short or did not reach, whose type
// the channel does not have (record 0, of the tab S0, has none), whose numbers are not finite, or whose path has no terminator
// within the bytes read is cleared to none (ClearRecord). Good records are not touched; an
// empty file (0 bytes, a new one) changes nothing. Returns the indexes of the records cleared.
std::vector<int> RepairLoadedTable(Channel ch, SignalRecord *table, std::size_t bytesRead);

// A chosen waveform file path: accepted when it ends in ".wfe" or ".wfm" (exactly, so a short
// path is simply refused).
bool HasWaveformExtension(const std::string &path);

// The longest path the table file keeps whole for the record of `slot` (the last record of a
// file is cut): 310 characters, 250 for the last AWG record, 245 for the last AFG record.
std::size_t PathCapacity(Channel ch, int slot);

}  // namespace krtz
