// Safe reading and writing: special files refused at once, size limits, and writes that touch
// nothing but their target and keep the old file when they fail.
#include "sys/safe_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../common/byte_files.h"
#include "../common/file_size_limit.h"
#include "../common/hostile_files.h"
#include "../common/temp_dir.h"

namespace fs = std::filesystem;
using sys::FileProblem;

namespace {

using suite_test::Slurp;
using suite_test::Spit;

std::size_t Entries(const fs::path &dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

sys::FileStatus WriteText(const fs::path &p, const std::string &text) {
  return sys::WriteFileSafely(p.string(), [&](int fd, std::string *reason) {
    return sys::WriteAll(fd, text.data(), text.size(), reason);
  });
}

class SafeFile : public ::testing::Test {
 protected:
  suite_test::TempDir dir_{"safe_file_"};
  fs::path P(const std::string &name) const { return dir_.path() / name; }
};

TEST_F(SafeFile, SpecialFilesAreRefusedAtOnceAndLimitsHold) {
  for (const auto &c : suite_test::kSpecialFiles) {
    SCOPED_TRACE(c.name);
    const fs::path p = P(std::string("x") + std::to_string(int(c.kind)));
    ASSERT_TRUE(suite_test::PlantSpecial(c.kind, p));
    std::string text = "kept";
    const sys::FileStatus s = sys::ReadSmallFile(p.string(), 1 << 20, text);
    EXPECT_EQ(s.problem, c.kind == suite_test::Special::Huge ? FileProblem::TooLarge : FileProblem::NotRegular);
    EXPECT_EQ(text, "kept");
    sys::FileStatus open;
    if (c.kind != suite_test::Special::Huge) {
      EXPECT_EQ(sys::OpenForReading(p.string(), &open), -1);
      EXPECT_EQ(open.problem, FileProblem::NotRegular);
      EXPECT_NE(open.reason.find("not a regular file"), std::string::npos) << open.reason;
      EXPECT_EQ(sys::OpenForUpdate(p.string(), true, &open), -1);
      // A writer never replaces what is no regular file.
      EXPECT_EQ(WriteText(p, "new").problem, FileProblem::NotRegular);
    }
  }
  // At the limit a file is read whole; one byte more is refused; a missing file says so.
  Spit(P("small"), std::string(100, 'a'));
  std::string text;
  ASSERT_TRUE(sys::ReadSmallFile(P("small").string(), 100, text));
  EXPECT_EQ(text, std::string(100, 'a'));
  EXPECT_EQ(sys::ReadSmallFile(P("small").string(), 99, text).problem, FileProblem::TooLarge);
  EXPECT_EQ(sys::ReadSmallFile(P("none").string(), 99, text).problem, FileProblem::Missing);
  // A kernel file reports size 0 and is read all the same.
  ASSERT_TRUE(sys::ReadSmallFile("/proc/self/stat", 1 << 20, text));
  EXPECT_FALSE(text.empty());
}

// Links planted at names a temporary could take are never followed: the target is replaced,
// the files the links point at keep their bytes.
TEST_F(SafeFile, PlantedLinksNearTheTargetAreNeverFollowed) {
  Spit(P("victim"), "victim");
  Spit(P("a.ini"), "old");
  for (const char *name : {"a.ini.tmp", "a.ini.saving~", ".a.ini.XXXXXX", "a.ini~"})
    fs::create_symlink(P("victim"), P(name));
  ASSERT_TRUE(WriteText(P("a.ini"), "new"));
  EXPECT_EQ(Slurp(P("a.ini")), "new");
  EXPECT_EQ(Slurp(P("victim")), "victim");
  EXPECT_EQ(Entries(dir_.path()), 6u);
}

// Through a link the file it points at is replaced and the link stays; a write that fails half
// way keeps every old byte and leaves no temporary behind.
TEST_F(SafeFile, WritesThroughALinkReplaceItsTargetOrKeepItWhole) {
  fs::create_directories(P("real"));
  Spit(P("real/t.ini"), std::string(10000, 'o'));
  fs::permissions(P("real/t.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/t.ini", P("link1"));
  fs::create_symlink("link1", P("link2"));
  ASSERT_TRUE(WriteText(P("link2"), "new"));
  EXPECT_TRUE(fs::is_symlink(P("link1")));
  EXPECT_TRUE(fs::is_symlink(P("link2")));
  EXPECT_EQ(Slurp(P("real/t.ini")), "new");
  EXPECT_EQ(fs::status(P("real/t.ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const sys::FileStatus s = [&] {
    suite_test::FileSizeLimit limit(4096);
    return WriteText(P("link2"), std::string(100000, 'x'));
  }();
  EXPECT_EQ(s.problem, FileProblem::Failed);
  EXPECT_EQ(Slurp(P("real/t.ini")), "new");
  EXPECT_EQ(Entries(P("real")), 1u);

  // A link to a missing file makes that file; a new file takes the umask.
  fs::create_symlink("real/made.ini", P("dangling"));
  ASSERT_TRUE(WriteText(P("dangling"), "made"));
  EXPECT_EQ(Slurp(P("real/made.ini")), "made");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(P("real/made.ini")).permissions()), 0666 & ~mask);
}

// A save killed half way keeps the old file and, where the folder takes unnamed files, leaves
// nothing else behind: the temporary has no name until it is complete.
TEST_F(SafeFile, ASaveKilledHalfWayLeavesTheOldFileAndNothingElse) {
  Spit(P("big.wfe"), "old");
  const int probe = ::open(dir_.path().c_str(), O_TMPFILE | O_RDWR, 0600);
  if (probe < 0) GTEST_SKIP() << "this folder's file system takes no unnamed files";
  ::close(probe);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sys::WriteFileSafely(P("big.wfe").string(), [](int fd, std::string *reason) {
      const std::string block(1 << 20, 'x');
      for (int i = 0; i < 4; ++i)
        if (!sys::WriteAll(fd, block.data(), block.size(), reason)) return false;
      ::kill(::getpid(), SIGKILL);
      return true;
    });
    ::_exit(12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Slurp(P("big.wfe")), "old");
  EXPECT_EQ(Entries(dir_.path()), 1u);
  // A complete save still lands under its name, with the bytes written.
  ASSERT_TRUE(WriteText(P("big.wfe"), "new"));
  EXPECT_EQ(Slurp(P("big.wfe")), "new");
  EXPECT_EQ(Entries(dir_.path()), 1u);
}

TEST_F(SafeFile, ReadOnlyTargetIsRefusedAndKept) {
  Spit(P("ro.ini"), "old");
  fs::permissions(P("ro.ini"), fs::perms::owner_read | fs::perms::group_read);
  const sys::FileStatus s = WriteText(P("ro.ini"), "new");
  EXPECT_EQ(s.problem, FileProblem::ReadOnly);
  EXPECT_EQ(Slurp(P("ro.ini")), "old");
  EXPECT_EQ(Entries(dir_.path()), 1u);
}

// A writable file in a folder where the writer may make nothing: no temporary, so the file is
// not replaced, and the reason says so. The write runs in a child without the right to write
// into the folder (as root the child takes the identity of nobody).
TEST_F(SafeFile, FolderWhereNoTemporaryCanBeMadeIsSaidClearly) {
  fs::create_directories(P("locked"));
  Spit(P("locked/w.ini"), "old");
  fs::permissions(P("locked/w.ini"), fs::perms::all);
  fs::permissions(P("locked"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir_.path(), fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
  const bool root = ::geteuid() == 0;
  if (!root) fs::permissions(P("locked"), fs::perms::owner_write, fs::perm_options::remove);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    const sys::FileStatus s = WriteText(P("locked/w.ini"), "new");
    const bool said = s.problem == FileProblem::NoTemporary &&
                      s.reason.find("no temporary file can be made") != std::string::npos &&
                      s.reason.find("locked") != std::string::npos;
    if (!said) std::fprintf(stderr, "%d %s\n", int(s.problem), s.reason.c_str());
    ::_exit(said ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (!root) fs::permissions(P("locked"), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(P("locked/w.ini")), "old");
  EXPECT_EQ(Entries(P("locked")), 1u);
}

}  // namespace
