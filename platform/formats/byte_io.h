// Byte streams under the signal-file codecs: a file on disk in the program, a
// scripted stream in tests (short writes, read errors half way).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sys/safe_file.h"

namespace formats {

class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Total size in bytes, or -1 when unknown.
  virtual int64_t Size() = 0;
  // Reads up to n bytes; returns the count read (0 at the end) or -1 on error,
  // with the reason in Error().
  virtual int64_t Read(void *dst, std::size_t n) = 0;
  virtual std::string Error() const = 0;
  // The system's error number of the last failure, 0 when it did not come from the system.
  virtual int ErrorNumber() const { return 0; }
};

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // Writes up to n bytes; returns the count written or -1 on error. A count
  // below n is a short write.
  virtual int64_t Write(const void *src, std::size_t n) = 0;
  virtual std::string Error() const = 0;
};

// A file opened for reading (binary); only a regular file is opened, without blocking on a
// FIFO or a device.
class FileInput final : public ByteInput {
 public:
  explicit FileInput(const std::string &path);
  ~FileInput() override;
  FileInput(const FileInput &) = delete;
  FileInput &operator=(const FileInput &) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() override;
  int64_t Read(void *dst, std::size_t n) override;
  std::string Error() const override { return error_; }
  // Why the file could not be opened or read (problem kind and the system's error number).
  const sys::FileStatus &Status() const { return status_; }
  int ErrorNumber() const override { return status_.error; }

 private:
  int fd_ = -1;
  std::string error_;
  sys::FileStatus status_;
};

// Writing to an open file descriptor that the caller owns (the temporary of a safe save).
class FileOutput final : public ByteOutput {
 public:
  explicit FileOutput(int fd) : fd_(fd) {}
  int64_t Write(const void *src, std::size_t n) override;
  std::string Error() const override { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace formats
