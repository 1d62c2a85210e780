#include "channel_tables.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "sys/safe_file.h"

namespace krtz {

SignalRecord SignalTableAFG[kAfgRecords] = {};
SignalRecord SignalTableAWG[kAwgRecords] = {};

namespace {

static_assert(std::endian::native == std::endian::little,
              "the table files are memory images of a little-endian machine");

}  // namespace

void EncodeTable(const SignalRecord *table, int count, unsigned char *out) {
  // The record layout is fixed by the static_asserts above and the machine is little-endian,
  // so the memory image is the file image.
  std::memcpy(out, table, static_cast<std::size_t>(count) * kRecordStride);
}

void OverlayTable(SignalRecord *table, int count, const unsigned char *bytes, std::size_t size) {
  const std::size_t whole = static_cast<std::size_t>(count) * kRecordStride;
  if (size > whole) size = whole;
  std::memcpy(static_cast<void *>(table), bytes, size);
}

std::FILE *OpenTableFile(const std::string &path, SignalRecord *table, int count, std::size_t fileBytes,
                         PanelText *message) {
  // Only a regular file is opened (a FIFO or a device in its place would block the panel or
  // feed it garbage); a missing one is made.
  sys::FileStatus status;
  const int fd = sys::OpenForUpdate(path, true, &status);
  std::FILE *file = fd < 0 ? nullptr : ::fdopen(fd, "r+b");
  if (file == nullptr) {
    if (fd >= 0) {
      status = {sys::FileProblem::Failed, std::strerror(errno), errno};
      ::close(fd);
    }
    std::fprintf(stderr, "KRTZ: cannot open %s: %s\n", path.c_str(), status.reason.c_str());
    if (message) *message = FileNotOpenedText(path, status);
    return nullptr;
  }
  const std::size_t limit = std::min(fileBytes, static_cast<std::size_t>(count) * kRecordStride);
  std::vector<unsigned char> bytes(limit);
  const std::size_t got = std::fread(bytes.data(), 1, limit, file);
  if (got == 0) {
    for (int i = 0; i < count; ++i) table[i].type = kTypeNone;
  } else {
    OverlayTable(table, count, bytes.data(), got);
  }
  return file;
}

int WriteTableFile(std::FILE *&file, const SignalRecord *table, int count, std::size_t fileBytes) {
  if (file == nullptr) return 0;
  const std::size_t whole = static_cast<std::size_t>(count) * kRecordStride;
  if (fileBytes > whole) fileBytes = whole;
  std::vector<unsigned char> image(whole);
  EncodeTable(table, count, image.data());
  int status = 0;
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(image.data(), 1, fileBytes, file) != fileBytes ||
      std::fflush(file) != 0)
    status = -1;
  if (std::fclose(file) != 0) status = -1;
  file = nullptr;
  return status;
}

}  // namespace krtz
