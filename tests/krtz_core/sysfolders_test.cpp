/*
 * Tests the system folder and file information helpers: the settings folder built under a
 * data-home environment override, changing the current folder, reading values from a version
 * block, and file existence, size and local write time. Each fixture test gets its own scratch
 * folder, emptied in SetUp and removed in TearDown. SetUp records the data-home variable and
 * TearDown puts it back, so a test that calls setenv leaves the environment as it found it.
 */
#include "sys/fileinfo.h"
#include "sys/sysfolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name holds the process id and the test name, so concurrent runs and separate tests never
    // share a folder; it is removed first in case an earlier run left it.
    root_ = fs::temp_directory_path() /
            ("krtz_sys_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    const char *old = std::getenv(sys::kDataHomeEnv);
    // An optional keeps "unset" apart from "set to empty", so TearDown can either unset the
    // variable or restore the exact old text.
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
  }
  void TearDown() override {
    if (saved_) ::setenv(sys::kDataHomeEnv, saved_->c_str(), 1);
    else ::unsetenv(sys::kDataHomeEnv);
    fs::remove_all(root_);
  }
  fs::path root_;
  std::optional<std::string> saved_;
};

using SettingsFolderTest = ScratchFolder;

TEST_F(SettingsFolderTest, EnvironmentOverrideIsCreatedWithParents) {
  const fs::path base = root_ / "deep" / "data";
  ::setenv(sys::kDataHomeEnv, (base.string() + "/").c_str(), 1);
  EXPECT_EQ(sys::UserDataFolder(), base.string());
  const auto r = sys::SettingsFolder("KRTZ");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.path, base.string() + "/Veltamer/KRTZ/");
  EXPECT_TRUE(fs::is_directory(base / "Veltamer" / "KRTZ"));
  // Building the path again finds the folder in place.
  EXPECT_TRUE(sys::SettingsFolder("KRTZ/").ok);
}

TEST_F(SettingsFolderTest, FileInTheWayGivesAMessage) {
  ::setenv(sys::kDataHomeEnv, root_.c_str(), 1);
  // A regular file where the "Veltamer" folder should go makes creation fail, and the message
  // names that component.
  std::ofstream(root_ / "Veltamer") << "not a folder";
  const auto r = sys::SettingsFolder("KRTZ");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("Veltamer"), std::string::npos) << r.message;
}

TEST_F(SettingsFolderTest, CurrentFolderFollowsChange) {
  const std::string before = sys::CurrentFolder();
  ASSERT_TRUE(sys::SetCurrentFolder(root_.string()));
  // Compared through canonical because the temporary directory path may pass through symbolic
  // links; the folder is restored at the end so later tests keep their starting folder.
  EXPECT_EQ(fs::path(sys::CurrentFolder()), fs::canonical(root_));
  std::string message;
  EXPECT_FALSE(sys::SetCurrentFolder((root_ / "missing").string(), &message));
  EXPECT_FALSE(message.empty());
  ASSERT_TRUE(sys::SetCurrentFolder(before));
}

using FileInfoTest = ScratchFolder;

TEST_F(FileInfoTest, VersionBlockValues) {
  const std::string withBlock = (root_ / "lib.so").string();
  {
    std::ofstream out(withBlock, std::ios::binary);
    // Junk bytes, then the signature, then name and value pairs each ended by a NUL; an empty name
    // ends the list and the trailing "x" lies beyond it. sizeof counts the literal's final NUL, so
    // it is written too.
    const char block[] = "garbage" SYS_VERSION_SIGNATURE "ProductVersion\0" "2.5\0" "FileVersion\0" "1.0\0" "\0" "x";
    out.write(block, sizeof block);
  }
  EXPECT_EQ(sys::FileVersionValue(withBlock, "FileVersion"), std::optional<std::string>("1.0"));
  EXPECT_EQ(sys::FileVersionValue(withBlock, "ProductVersion"), std::optional<std::string>("2.5"));
  EXPECT_EQ(sys::FileVersionValue(withBlock, "InternalName"), std::nullopt);

  const std::string cut = (root_ / "cut.so").string();
  {
    std::ofstream out(cut, std::ios::binary);
    const char block[] = SYS_VERSION_SIGNATURE "FileVersion\0" "1.";  // ends inside the value
    // Subtracting one drops the literal's final NUL, so the value "1." has no terminator and the
    // lookup must give nullopt instead of a partial value.
    out.write(block, sizeof block - 1);
  }
  EXPECT_EQ(sys::FileVersionValue(cut, "FileVersion"), std::nullopt);
  EXPECT_EQ(sys::FileVersionValue((root_ / "none").string(), "FileVersion"), std::nullopt);
}

TEST_F(FileInfoTest, SizeExistenceAndLocalWriteTime) {
  const std::string path = (root_ / "f.bin").string();
  std::ofstream(path, std::ios::binary) << "12345";
  EXPECT_TRUE(sys::FileExists(path));
  EXPECT_FALSE(sys::FileExists(root_.string()));  // a folder is no file
  EXPECT_EQ(sys::FileSize(path), std::optional<std::uint64_t>(5));
  EXPECT_EQ(sys::FileSize((root_ / "none").string()), std::nullopt);

  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 1 is February; FileLastWriteLocal is expected
  // to report months from 1, hence month 2 below.
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 1;  // February
  tm.tm_mday = 29;
  tm.tm_hour = 13;
  tm.tm_min = 7;
  // -1 lets mktime decide whether daylight saving applies, so the local time set here reads back
  // unchanged.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // Sets both the access and the modification time to t.
  utimbuf times{t, t};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  const auto lt = sys::FileLastWriteLocal(path);
  ASSERT_TRUE(lt);
  EXPECT_EQ(lt->year, 2024);
  EXPECT_EQ(lt->month, 2);
  EXPECT_EQ(lt->day, 29);
  EXPECT_EQ(lt->hour, 13);
  EXPECT_EQ(lt->minute, 7);
}

TEST(SearchPath, IsTheEnvironmentPath) {
  const char *path = std::getenv("PATH");
  // With PATH unset the expected search path is the empty string.
  EXPECT_EQ(sys::MachineSearchPath(), path ? std::string(path) : std::string());
}

}  // namespace
