// File facts the programs show: existence and size, the last-write time in
// local time, and the version text of a library.
//
// Version resource: the libraries of this system carry their version texts in
// a block of their own data, found by reading the file:
//
//   SYS_VERSION_SIGNATURE  key "\0" value "\0"  key "\0" value "\0" ... "\0"
//
// i.e. the signature bytes, then pairs of zero-terminated key and value texts
// (ASCII), ended by an empty key. The first such block in the file counts.
// A library defines it as one character array, for example
//
//   extern "C" __attribute__((used)) const char kVersionInfo[] =
//       SYS_VERSION_SIGNATURE "FileVersion\0" "1.0\0" "\0";
//
// The keys used are "FileVersion", "ProductVersion", "OriginalFilename",
// "InternalName" and "FileDescription".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#define SYS_VERSION_SIGNATURE "\x7FVERSIONINFO\x01"

namespace sys {

// Size of the signature above in bytes.
inline constexpr std::size_t kVersionSignatureSize = sizeof(SYS_VERSION_SIGNATURE) - 1;

// A regular file (or a link to one) exists at path.
bool FileExists(const std::string &path);

// Size in bytes of the regular file at path; none when there is no such file.
std::optional<std::uint64_t> FileSize(const std::string &path);

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Last-write time of the file at path converted to local time.
std::optional<LocalTime> FileLastWriteLocal(const std::string &path);

// Largest file searched for a version block.
inline constexpr std::size_t kVersionFileLimit = 64u << 20;

// Value of `key` in the version block of the file at path; none when the file
// is no regular file of at most kVersionFileLimit bytes, cannot be read, holds
// no well-formed block, or the block lacks the key.
std::optional<std::string> FileVersionValue(const std::string &path, const std::string &key);

}  // namespace sys
