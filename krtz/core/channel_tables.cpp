/*
 * Holds the two channel tables and converts them to and from their file image, where each record
 * is 416 little-endian bytes with every field at its struct offset, whatever the host's byte
 * order. ReadTableFile reads a prefix of the file and OverlayTable lays it over the table's
 * current image, so bytes the file does not reach keep the values the table already had.
 * WriteTableFile encodes the whole table but passes only its first fileBytes bytes to the writer.
 */
#include "channel_tables.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "sys/safe_file.h"

namespace krtz {

SignalRecord SignalTableAFG[kAfgRecords] = {};
SignalRecord SignalTableAWG[kAwgRecords] = {};

namespace {

// The lowest byte is written first, so the image is little-endian on any host; GetU32 and GetU64
// read it back in the same order.
void PutU32(unsigned char *at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU64(unsigned char *at, uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t GetU32(const unsigned char *at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return v;
}
uint64_t GetU64(const unsigned char *at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(at[i]) << (8 * i);
  return v;
}

// The eleven doubles of a record, in file order from offset 0.
template <class Record>
auto *Numbers(Record &r, int i) {
  // Pointers to the record's fields; for a const record they point to const double, so
  // EncodeRecord and DecodeRecord share one field order. i must be 0 to 10.
  decltype(&r.offset) const fields[] = {&r.offset, &r.amplitude, &r.frequency, &r.phase, &r.p32, &r.p40,
                            &r.p48,    &r.p56,       &r.p64,       &r.p72,   &r.p80};
  return fields[i];
}
constexpr int kNumbers = 11;
// The doubles lie 8 bytes apart from offset 0, so double i written at 8 x i matches the struct
// layout.
static_assert(offsetof(SignalRecord, p80) == 8 * (kNumbers - 1));

void EncodeRecord(const SignalRecord &record, unsigned char *out) {
  const SignalRecord &r = record;
  // bit_cast keeps each double's exact bits. With the fields below (88-99 integers, 100-410 path,
  // 411-415 padding), all 416 bytes of out are written.
  for (int i = 0; i < kNumbers; ++i) PutU64(out + 8 * i, std::bit_cast<uint64_t>(*Numbers(r, i)));
  PutU32(out + offsetof(SignalRecord, slot), static_cast<uint32_t>(r.slot));
  PutU32(out + offsetof(SignalRecord, type), static_cast<uint32_t>(r.type));
  PutU32(out + offsetof(SignalRecord, auxMode), static_cast<uint32_t>(r.auxMode));
  std::memcpy(out + offsetof(SignalRecord, path), r.path, sizeof r.path);
  std::memcpy(out + offsetof(SignalRecord, padding), r.padding, sizeof r.padding);
}

void DecodeRecord(const unsigned char *in, SignalRecord &r) {
  for (int i = 0; i < kNumbers; ++i) *Numbers(r, i) = std::bit_cast<double>(GetU64(in + 8 * i));
  r.slot = static_cast<int32_t>(GetU32(in + offsetof(SignalRecord, slot)));
  r.type = static_cast<int32_t>(GetU32(in + offsetof(SignalRecord, type)));
  r.auxMode = static_cast<int32_t>(GetU32(in + offsetof(SignalRecord, auxMode)));
  std::memcpy(r.path, in + offsetof(SignalRecord, path), sizeof r.path);
  std::memcpy(r.padding, in + offsetof(SignalRecord, padding), sizeof r.padding);
}

}  // namespace

void EncodeTable(const SignalRecord *table, int count, unsigned char *out) {
  for (int i = 0; i < count; ++i) EncodeRecord(table[i], out + static_cast<std::size_t>(i) * kRecordStride);
}

void OverlayTable(SignalRecord *table, int count, const unsigned char *bytes, std::size_t size) {
  const std::size_t whole = static_cast<std::size_t>(count) * kRecordStride;
  if (size > whole) size = whole;
  // The records the bytes reach are decoded from their image with the bytes laid over it.
  const int reached = static_cast<int>((size + kRecordStride - 1) / kRecordStride);
  std::vector<unsigned char> image(static_cast<std::size_t>(reached) * kRecordStride);
  // The current values are encoded first so the part of a record past the read bytes decodes back
  // unchanged.
  EncodeTable(table, reached, image.data());
  std::memcpy(image.data(), bytes, size);
  for (int i = 0; i < reached; ++i) DecodeRecord(image.data() + static_cast<std::size_t>(i) * kRecordStride, table[i]);
}

bool ReadTableFile(const std::string &path, SignalRecord *table, int count, std::size_t fileBytes,
                   std::size_t *bytesRead, PanelText *message) {
  *bytesRead = 0;
  // Only a regular file is opened (a FIFO or a device in its place would block the panel or
  // feed it garbage); a missing one is made.
  sys::FileStatus status;
  const int fd = sys::OpenForUpdate(path, true, &status);
  if (fd < 0) {
    std::fprintf(stderr, "KRTZ: cannot open %s: %s\n", path.c_str(), status.reason.c_str());
    if (message) *message = FileNotOpenedText(path, status);
    return false;
  }
  // Never reads past the table: 14 AFG records give at most 5824 bytes, and a longer file gives
  // only its first fileBytes.
  const std::size_t limit = std::min(fileBytes, static_cast<std::size_t>(count) * kRecordStride);
  std::vector<unsigned char> bytes(limit);
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
    // An interrupted read is retried; 0 bytes means end of file, so a short file gives fewer bytes
    // than the limit.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = {sys::FileProblem::Failed, std::strerror(errno), errno};
      std::fprintf(stderr, "KRTZ: cannot read %s: %s\n", path.c_str(), status.reason.c_str());
      if (message) *message = FileNotOpenedText(path, status);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // An empty file changes only the type of each record.
  if (got == 0) {
    for (int i = 0; i < count; ++i) table[i].type = kTypeNone;
  } else {
    OverlayTable(table, count, bytes.data(), got);
  }
  *bytesRead = got;
  return true;
}

int WriteTableFile(const std::string &path, const SignalRecord *table, int count, std::size_t fileBytes,
                   sys::FileStatus *status) {
  const std::size_t whole = static_cast<std::size_t>(count) * kRecordStride;
  if (fileBytes > whole) fileBytes = whole;
  std::vector<unsigned char> image(whole);
  EncodeTable(table, count, image.data());
  // Only the prefix goes to the file; for the AFG table that is 5754 of 5824 encoded bytes.
  const sys::FileStatus written = sys::WriteFileSafely(
      path, [&](int fd, std::string *reason) { return sys::WriteAll(fd, image.data(), fileBytes, reason); });
  if (status) *status = written;
  return written ? 0 : -1;
}

}  // namespace krtz
