// Safe opening, reading and writing of files: see safe_file.h.
#include "sys/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace sys {
namespace {

FileStatus Problem(FileProblem problem, std::string reason, int error = 0) {
  return FileStatus{problem, std::move(reason), error};
}

FileStatus FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return Problem(FileProblem::Missing, std::strerror(error), error);
    case EACCES:
    case EPERM: return Problem(FileProblem::NoAccess, std::strerror(error), error);
    default: return Problem(FileProblem::Failed, std::strerror(error), error);
  }
}

FileStatus NotRegular(const struct stat &st) {
  const char *what = S_ISDIR(st.st_mode)    ? "a folder"
                     : S_ISFIFO(st.st_mode) ? "a FIFO"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                  : "a special file";
  return Problem(FileProblem::NotRegular, std::string("not a regular file but ") + what);
}

void Set(FileStatus *status, FileStatus value) {
  if (status) *status = std::move(value);
}

// Opens with O_NONBLOCK so that neither a FIFO without a writer nor a device can block the
// open; a path that is not a regular file is refused before it is opened at all (opening a
// device may act on it) and again after (it may have been replaced in between).
int OpenRegular(const std::string &path, int flags, FileStatus *status) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Set(status, NotRegular(st));
    return -1;
  }
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    Set(status, FromErrno(errno));
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = errno;
    Set(status, S_ISREG(st.st_mode) ? FromErrno(error) : NotRegular(st));
    ::close(fd);
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    Set(status, FromErrno(errno));
    ::close(fd);
    return -1;
  }
  Set(status, {});
  return fd;
}

std::string FolderOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary a writer fills: unnamed (path empty) until it is complete, where the file
// system allows it, so a save killed half way leaves nothing behind; else a hidden file made
// exclusively beside the target.
struct TempFile {
  int fd = -1;
  std::string path;
};

// A hidden name beside the target for the temporary; a target name that leaves no room for the
// prefix and the suffix gives up its end to them, so the name stays legal.
std::string HiddenPattern(const std::string &folder, const std::string &name) {
  constexpr std::size_t kSuffix = sizeof(".XXXXXX") - 1;
  return folder + "/." + name.substr(0, NAME_MAX - 1 - kSuffix) + ".XXXXXX";
}

FileStatus MakeTemporary(const std::string &folder, const std::string &name, mode_t mode, TempFile &temp) {
#ifdef O_TMPFILE
  // An unnamed file can be given a name later only through /proc; without it the named
  // temporary is used from the start.
  if (::access("/proc/self/fd", X_OK) == 0) {
    temp.fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (temp.fd >= 0) return {};
  }
#endif
  std::string pattern = HiddenPattern(folder, name);
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  temp.fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (temp.fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      return Problem(FileProblem::Missing, "the folder \"" + folder + "\" does not exist", error);
    return Problem(FileProblem::NoTemporary,
                   "no temporary file can be made in the folder \"" + folder + "\" (" + std::strerror(error) + ")",
                   error);
  }
  temp.path = buf.data();
  return {};
}

// Gives the complete unnamed temporary a fresh hidden name beside the target, from which it is
// renamed over the target. A name that exists already (a planted link among them) is never
// reused: the link fails and another name is tried.
bool LinkUnnamed(TempFile &temp, const std::string &folder, const std::string &name, std::string *reason) {
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd);
  const std::string pattern = HiddenPattern(folder, name);
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = pattern;
    for (std::size_t i = path.size() - 6; i < path.size(); ++i) path[i] = kDigits[rd() % (sizeof kDigits - 1)];
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.path = path;
      return true;
    }
    if (errno != EEXIST) break;
  }
  *reason = std::strerror(errno);
  return false;
}

// Flushes the folder's entries, so the new name survives a power cut too. A file system that
// cannot flush a folder has nothing more to do.
void SyncFolder(const std::string &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int OpenForReading(const std::string &path, FileStatus *status) { return OpenRegular(path, O_RDONLY, status); }

int OpenForUpdate(const std::string &path, bool create, FileStatus *status) {
  return OpenRegular(path, O_RDWR | (create ? O_CREAT : 0), status);
}

FileStatus ReadSmallFile(const std::string &path, std::size_t limit, std::string &text) {
  FileStatus status;
  const int fd = OpenForReading(path, &status);
  if (fd < 0) return status;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    status = FromErrno(errno);
    ::close(fd);
    return status;
  }
  const auto tooLarge = [&] {
    return Problem(FileProblem::TooLarge, "larger than " + std::to_string(limit) + " bytes");
  };
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return tooLarge();
  }
  // The size is a hint only: the file may grow or shrink while it is read, and a file of the
  // kernel's own may report 0. One byte more than the limit is asked for to see a growth past it.
  std::string out;
  out.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) {
      if (out.size() > limit) break;
      out.resize(std::min(limit + 1, out.size() * 2 + 4096));
    }
    const ssize_t r = ::read(fd, out.data() + done, out.size() - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      status = Problem(FileProblem::Failed, std::strerror(error), error);
      ::close(fd);
      return status;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  ::close(fd);
  if (done > limit) return tooLarge();
  out.resize(done);
  text = std::move(out);
  return {};
}

bool WriteAll(int fd, const void *data, std::size_t n, std::string *reason) {
  const auto *p = static_cast<const char *>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(fd, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (reason) *reason = std::strerror(errno);
      return false;
    }
    if (r == 0) {
      if (reason) *reason = "nothing more could be written";
      return false;
    }
    done += static_cast<std::size_t>(r);
  }
  return true;
}

std::string FollowLinks(const std::string &path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return p;
    std::string next(target.data(), static_cast<std::size_t>(n));
    if (next.empty()) return p;
    p = next[0] == '/' ? next : FolderOf(p) + "/" + next;
  }
  return p;
}

FileStatus WriteFileSafely(const std::string &path, const WriteBody &body) {
  if (path.empty()) return Problem(FileProblem::Missing, "no file named");
  const std::string target = FollowLinks(path);
  struct stat st {};
  mode_t mode = 0;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return NotRegular(st);
    // Write permission for nobody is a file kept on purpose, even from an owner allowed to
    // override it.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
      return Problem(FileProblem::ReadOnly, "the file is read-only");
    mode = st.st_mode & 07777;
  } else if (errno == ENOENT) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  } else {
    return FromErrno(errno);
  }

  const std::string folder = FolderOf(target);
  const std::size_t nameStart = target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1;
  TempFile temp;
  if (FileStatus made = MakeTemporary(folder, target.substr(nameStart), mode, temp); !made) return made;
  std::string reason;
  errno = 0;
  bool ok = body(temp.fd, &reason);
  // A body that failed on a call of the system leaves its error number behind.
  int error = ok ? 0 : errno;
  if (ok && ::fchmod(temp.fd, mode) != 0) {
    error = errno;
    reason = std::strerror(error);
    ok = false;
  }
  // The contents reach the disk before the name does: a power cut right after the rename must
  // not leave an empty file under the old name.
  if (ok && ::fsync(temp.fd) != 0) {
    error = errno;
    reason = std::strerror(error);
    ok = false;
  }
  if (ok && temp.path.empty()) {
    ok = LinkUnnamed(temp, folder, target.substr(nameStart), &reason);
    if (!ok) error = errno;
  }
  if (::close(temp.fd) != 0 && ok) {
    error = errno;
    reason = std::strerror(error);
    ok = false;
  }
  if (!ok) {
    if (!temp.path.empty()) ::unlink(temp.path.c_str());
    return Problem(FileProblem::Failed, reason.empty() ? "the file cannot be written" : reason, error);
  }
  if (::rename(temp.path.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temp.path.c_str());
    return Problem(FileProblem::Failed, std::strerror(renameError), renameError);
  }
  SyncFolder(folder);
  return {};
}

}  // namespace sys
