// Things a program may meet where it expects a file: a FIFO (a blocking reader hangs on it for
// good), a link to /dev/zero (endless bytes), a folder, and a huge sparse file (a reader that
// takes the whole file runs out of memory). Tests of every reader plant each in turn.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace suite_test {

enum class Special { Fifo, DevZero, Folder, Huge };

struct SpecialCase {
  const char *name;
  Special kind;
};

inline constexpr SpecialCase kSpecialFiles[] = {
    {"FIFO", Special::Fifo},
    {"link to /dev/zero", Special::DevZero},
    {"folder", Special::Folder},
    {"huge file", Special::Huge},
};

// Size of the huge file: sparse, so it takes no room on the disk.
inline constexpr std::uintmax_t kHugeFileBytes = 3ull << 30;

// Puts the special thing at path (which must not exist); false when it cannot be made.
inline bool PlantSpecial(Special kind, const std::filesystem::path &path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  switch (kind) {
    case Special::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case Special::DevZero: fs::create_symlink("/dev/zero", path, ec); return !ec;
    case Special::Folder: return fs::create_directory(path, ec);
    case Special::Huge: {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) return false;
      const bool ok = ::ftruncate(fd, static_cast<off_t>(kHugeFileBytes)) == 0;
      ::close(fd);
      return ok;
    }
  }
  return false;
}

}  // namespace suite_test
