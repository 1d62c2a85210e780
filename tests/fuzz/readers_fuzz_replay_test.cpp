// Replays the checked-in corpora of the readers' fuzz targets through their checks, so a
// reader that starts to misbehave on an input the fuzzer once found fails a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "readers_fuzz_check.h"

namespace {

using CheckFn = std::string (*)(const uint8_t *, std::size_t);

// Each parameter pairs a corpus folder name with the check that takes one input's bytes and
// returns an empty string when the reader behaved, or the problem otherwise.
class CorpusReplay : public ::testing::TestWithParam<std::pair<const char *, CheckFn>> {};

TEST_P(CorpusReplay, EveryInputBehaves) {
  const auto &[name, check] = GetParam();
  // The corpora are read from the source tree named by SUITE_SOURCE_DIR, so the test does not
  // depend on the build folder.
  const std::filesystem::path dir = std::filesystem::path(SUITE_SOURCE_DIR) / "tests/fuzz/corpus" / name;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    // Subfolders and other non-regular entries are neither checked nor counted.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration; the binary stream
    // keeps every byte, zeros included.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    EXPECT_EQ(check(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
  }
  // An emptied or nearly emptied corpus fails here: at least 11 files must have been replayed.
  EXPECT_GT(files, 10);
}

// The name lambda labels each instance by its folder, e.g.
// Readers/CorpusReplay.EveryInputBehaves/ini.
INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay,
                         ::testing::Values(std::pair{"signal", &readers_fuzz::CheckSignalFile},
                                           std::pair{"ini", &readers_fuzz::CheckIni},
                                           std::pair{"langfile", &readers_fuzz::CheckLanguageFile},
                                           std::pair{"cp1251", &readers_fuzz::CheckCp1251},
                                           std::pair{"cmn", &readers_fuzz::CheckComponentSet}),
                         [](const auto &info) { return std::string(info.param.first); });

}  // namespace
