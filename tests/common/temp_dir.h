// A scratch folder for a test or benchmark program: made under the system's temporary folder
// (TMPDIR is honoured) and removed, with everything in it, when the object goes away. Programs
// that need one folder for their whole run keep it in a function-local static, so the folder is
// made on first use and removed when the program ends.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace suite_test {

class TempDir {
 public:
  // Makes <temporary folder>/<prefix>XXXXXX. A program that cannot get its folder cannot run:
  // it says why and ends with a failure status.
  explicit TempDir(const std::string &prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
      const char *tmpdir = std::getenv("TMPDIR");
      Fail(std::string("cannot find the temporary folder") + (tmpdir ? std::string(" ") + tmpdir : ""),
           ec.message());
    }
    origin_ = fs::current_path(ec);
    const std::string pattern = (fs::absolute(base, ec) / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) Fail("cannot make a folder " + pattern, std::strerror(errno));
    path_ = name.data();
  }

  ~TempDir() { Remove(); }

  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::filesystem::path &path() const { return path_; }

  // Leaves the folder first when the program works inside it, then removes it. Never throws: a
  // folder that cannot be removed is reported and left behind.
  void Remove() noexcept {
    namespace fs = std::filesystem;
    if (path_.empty()) return;
    try {
      std::error_code ec;
      if (Inside(fs::current_path(ec))) {
        fs::current_path(origin_.empty() ? path_.parent_path() : origin_, ec);
        if (ec) fs::current_path(path_.parent_path(), ec);
      }
      fs::remove_all(path_, ec);
      if (ec) std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), ec.message().c_str());
    } catch (...) {
      std::fprintf(stderr, "cannot remove %s\n", path_.c_str());
    }
    path_.clear();
  }

 private:
  [[noreturn]] static void Fail(const std::string &what, const std::string &why) {
    std::fprintf(stderr, "%s: %s\n", what.c_str(), why.c_str());
    std::exit(EXIT_FAILURE);
  }

  // True when `dir` is the folder or lies somewhere below it.
  bool Inside(const std::filesystem::path &dir) const {
    namespace fs = std::filesystem;
    if (dir.empty()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(path_, ec);
    if (ec) return false;
    for (fs::path p = fs::weakly_canonical(dir, ec); !ec && !p.empty(); p = p.parent_path()) {
      if (p == root) return true;
      if (p == p.parent_path()) break;
    }
    return false;
  }

  std::filesystem::path path_;
  std::filesystem::path origin_;
};

}  // namespace suite_test
