// Opening, reading and writing files so that a bad day hurts nothing: a FIFO, a device or a
// folder where a file is expected never blocks or floods a reader, and a writer never touches
// anything but the file it was asked to write.
//
// Readers open without blocking and go on only with a regular file (links are followed), so a
// FIFO, /dev/zero or a folder gives an error at once.
//
// Writers put the new contents into a temporary file in the target's folder and rename it over
// the target only once it is complete and flushed to disk; the folder is flushed after the
// rename. The temporary is unnamed (O_TMPFILE) while it is written where the file system allows
// it, so a save killed half way leaves nothing behind; elsewhere it is a hidden file made
// exclusively (mkstemp). A write that fails half way keeps the old file, and a link planted
// where a temporary would go is never followed. A target that is a symbolic link is resolved
// first, so the file it points at is replaced and the link stays a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sys {

enum class FileProblem {
  None,
  Missing,      // no such file (or a folder of its path is missing)
  NotRegular,   // a FIFO, a device, a folder, a socket, ...
  TooLarge,     // larger than the reader takes
  NoAccess,     // permission denied
  ReadOnly,     // a writer's target that may not be written
  NoTemporary,  // no temporary file can be made beside a writer's target
  Failed,       // any other error of the system (the reason tells which)
};

struct FileStatus {
  FileProblem problem = FileProblem::None;
  std::string reason;  // the system's text, or what is wrong, for the messages of the callers
  int error = 0;       // the system's error number when the system refused (else 0)
  explicit operator bool() const { return problem == FileProblem::None; }
};

// Opens path for reading when it is a regular file; the descriptor is in blocking mode again
// when returned. -1 with the status set otherwise.
int OpenForReading(const std::string &path, FileStatus *status);

// As OpenForReading, but read and write; with `create` a missing file is made (mode 0666 less
// the umask). Used for files that stay open while a program works on them.
int OpenForUpdate(const std::string &path, bool create, FileStatus *status);

// Reads the whole regular file at path into `text`, refusing one larger than `limit` bytes. The
// memory taken is about the file's size.
FileStatus ReadSmallFile(const std::string &path, std::size_t limit, std::string &text);

// Size limit of the settings and language files.
inline constexpr std::size_t kSettingsFileLimit = 4u << 20;

// Writes `body` into a new temporary beside the target and renames it over the target. `body`
// gets the open descriptor and returns false (with a reason) when its writing failed. The
// target, after its links are followed, must be a regular file that may be written or must not
// exist; a new file gets mode 0666 less the umask, a replaced one keeps its permission bits.
using WriteBody = std::function<bool(int fd, std::string *reason)>;
FileStatus WriteFileSafely(const std::string &path, const WriteBody &body);

// Writes all of n bytes to fd, going on after interruptions and short writes; false with the
// reason on an error.
bool WriteAll(int fd, const void *data, std::size_t n, std::string *reason);

// The file a path leads to after its symbolic links are followed (at most 40 of them); the path
// itself when it is no link. A link to a missing file gives the missing file's path.
std::string FollowLinks(const std::string &path);

}  // namespace sys
