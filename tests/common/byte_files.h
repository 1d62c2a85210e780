// Whole files as byte strings, for tests that build, damage and compare files byte by byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace suite_test {

inline std::string Slurp(const std::filesystem::path &p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Spit(const std::filesystem::path &p, const std::string &bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace suite_test
