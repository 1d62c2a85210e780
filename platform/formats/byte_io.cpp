/*
 * Reads and writes files through raw descriptors, recording each failure both as a status and as
 * error text.
 */
#include "formats/byte_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/safe_file.h"

namespace formats {

FileInput::FileInput(const std::string &path) {
  fd_ = sys::OpenForReading(path, &status_);
  // A failed open leaves fd_ negative, so later Size and Read calls fail instead of using a
  // descriptor.
  if (fd_ < 0) error_ = status_.reason;
}

FileInput::~FileInput() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t FileInput::Size() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    status_ = {sys::FileProblem::Failed, std::strerror(errno), errno};
    error_ = status_.reason;
    return -1;
  }
  // Pipes, devices and directories are refused; only regular files report a size.
  if (!S_ISREG(st.st_mode)) {
    status_ = {sys::FileProblem::NotRegular, "not a regular file", 0};
    error_ = status_.reason;
    return -1;
  }
  return st.st_size;
}

int64_t FileInput::Read(void *dst, std::size_t n) {
  auto *p = static_cast<char *>(dst);
  std::size_t done = 0;
  // Retries after short reads and EINTR; end of file stops early, so a result below n means the
  // file ended.
  while (done < n) {
    const ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      status_ = {sys::FileProblem::Failed, std::strerror(errno), errno};
      error_ = status_.reason;
      return -1;
    }
    if (r == 0) break;
    done += std::size_t(r);
  }
  return int64_t(done);
}

int64_t FileOutput::Write(const void *src, std::size_t n) {
  // Returns n only when WriteAll reports the whole buffer as written; otherwise it returns -1.
  return sys::WriteAll(fd_, src, n, &error_) ? int64_t(n) : -1;
}

}  // namespace formats
