// Safe opening, reading and writing of files: see safe_file.h.
#include "sys/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sys {
namespace {

FileStatus Problem(FileProblem problem, std::string reason) { return FileStatus{problem, std::move(reason)}; }

FileStatus FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return Problem(FileProblem::Missing, std::strerror(error));
    case EACCES:
    case EPERM: return Problem(FileProblem::NoAccess, std::strerror(error));
    default: return Problem(FileProblem::Failed, std::strerror(error));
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
      status = Problem(FileProblem::Failed, std::strerror(errno));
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

  // The temporary's name must stay a legal file name: a name that leaves no room for the
  // suffix gives up its end to it.
  const std::string folder = FolderOf(target);
  const std::size_t nameStart = target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1;
  constexpr std::size_t kSuffix = sizeof(".XXXXXX") - 1;
  std::string name = target.substr(nameStart, NAME_MAX - 1 - kSuffix);
  std::string pattern = folder + "/." + name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      return Problem(FileProblem::Missing, "the folder \"" + folder + "\" does not exist");
    return Problem(FileProblem::NoTemporary, "no temporary file can be made in the folder \"" + folder +
                                                 "\" (" + std::strerror(error) + ")");
  }
  const std::string tempPath = temp.data();
  std::string reason;
  bool ok = body(fd, &reason);
  if (ok && ::fchmod(fd, mode) != 0) {
    reason = std::strerror(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    reason = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    return Problem(FileProblem::Failed, reason.empty() ? "the file cannot be written" : reason);
  }
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(tempPath.c_str());
    return Problem(FileProblem::Failed, std::strerror(error));
  }
  return {};
}

}  // namespace sys
