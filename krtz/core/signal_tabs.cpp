#include "signal_tabs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace krtz {

bool IsChannelType(Channel ch, int type) {
  if (type == kTypeNone || type == 0) return true;
  if (ch == Channel::AFG) return type >= 1 && type <= 8;
  return (type >= 15 && type <= 22) || type == kTypeWfe || type == kTypeWfm;
}

std::vector<int> UsedSlots(const SignalRecord *table, int count) {
  std::vector<int> slots;
  for (int i = 1; i < count; ++i)
    if (table[i].slot != 0) slots.push_back(i);
  return slots;
}

int LowestFreeSlot(const SignalRecord *table, int count) {
  for (int i = 1; i < count; ++i)
    if (table[i].slot == 0) return i;
  return 1;
}

bool ChooseRecordType(SignalRecord &record, int type) {
  if (type != kTypeNone && type == record.type) return false;
  const int32_t slot = record.slot;
  std::memset(static_cast<void *>(&record), 0, kRecordFileBytes);
  record.slot = slot;
  record.type = type;
  return true;
}

void FreeRecord(SignalRecord &record) {
  record.slot = 0;
  record.type = kTypeNone;
}

namespace {

bool FiniteNumbers(const SignalRecord &r) {
  const double values[] = {r.offset, r.amplitude, r.frequency, r.phase, r.p32, r.p40,
                           r.p48,    r.p56,       r.p64,       r.p72,   r.p80};
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

void ClearRecord(SignalRecord &record) {
  std::memset(static_cast<void *>(&record), 0, kRecordFileBytes);
  record.type = kTypeNone;
}

std::vector<int> RepairLoadedTable(Channel ch, SignalRecord *table, std::size_t bytesRead) {
  std::vector<int> changed;
  // An empty file is a new one: the reader has set every record to none.
  if (bytesRead == 0) return changed;
  const int count = RecordCount(ch);
  const std::size_t fileBytes = ch == Channel::AFG ? kAfgFileBytes : kAwgFileBytes;
  for (int i = 0; i < count; ++i) {
    const std::size_t start = static_cast<std::size_t>(i) * kRecordStride;
    SignalRecord &r = table[i];
    // A record the file does not reach was lost with the end of the file.
    const std::size_t got = bytesRead > start ? bytesRead - start : 0;
    // A whole file holds every record but the last one whole, and the last one up to the start
    // of its path; a record with fewer bytes was cut by a short file. The path needs its
    // terminator among the bytes read.
    const std::size_t expected = std::min(kRecordStride, fileBytes - start);
    const std::size_t pathBytes = got > offsetof(SignalRecord, path) ? got - offsetof(SignalRecord, path) : 0;
    const std::size_t pathRead = std::min(pathBytes, sizeof r.path);
    // S0 is the fixed tab that never holds a signal (no type can be chosen there): a record 0
    // with a type would be started from S0 with no field showing its values.
    bool good = got >= expected && IsChannelType(ch, r.type) && FiniteNumbers(r) && (i != 0 || r.type == kTypeNone);
    if (good && ch == Channel::AWG) good = std::memchr(r.path, '\0', pathRead) != nullptr;
    if (good) continue;
    // Its numbers go too, so the repaired table reads back as good and is reported only once.
    ClearRecord(r);
    changed.push_back(i);
  }
  return changed;
}

bool HasWaveformExtension(const std::string &path) {
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return tail == ".wfe" || tail == ".wfm";
}

std::size_t PathCapacity(Channel ch, int slot) {
  const int count = RecordCount(ch);
  const std::size_t full = sizeof(SignalRecord::path) - 1;
  if (slot != count - 1) return full;
  const std::size_t fileBytes = ch == Channel::AFG ? kAfgFileBytes : kAwgFileBytes;
  const std::size_t lastStart = static_cast<std::size_t>(count - 1) * kRecordStride;
  const std::size_t kept = fileBytes - lastStart - offsetof(SignalRecord, path);  // 246 or 251
  return kept - 1;  // one byte for the terminator
}

}  // namespace krtz
