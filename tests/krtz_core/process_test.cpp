// Child processes: started from an argument vector without a shell, polled, terminated, reaped.
#include "sys/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../common/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class Processes : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in program that writes its folder and each argument on a line of its own.
    program_ = dir_.path() / "bin" / "stand_in";
    fs::create_directories(program_.parent_path());
    // The script writes its working folder to "$0.out" beside itself, then appends each argument
    // on a line of its own, so Output() shows both the folder the child ran in and where argument
    // boundaries fell.
    std::ofstream(program_) << "#!/bin/sh\npwd > \"$0.out\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.out\"; done\n";
    // owner_all gives the owner read, write and execute, which the kernel needs to run the script;
    // AFailedStartIsReported later drops execute to make a start fail.
    fs::permissions(program_, fs::perms::owner_all);
  }

  std::string Output() {
    std::ifstream in(program_.string() + ".out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Polls up to 500 times, 10 ms apart, so it gives up after roughly five seconds.
  bool WaitEnded(int handle) {
    for (int i = 0; i < 500; ++i) {
      if (sys::ProcessHasTerminated(handle)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  suite_test::TempDir dir_{"krtz_process_"};
  fs::path program_;
};

TEST_F(Processes, AnArgumentWithBlanksAndShellCharactersStaysOneArgument) {
  const fs::path planted = dir_.path() / "planted";
  // Holds blanks, semicolons and a touch command; a shell would split it and create the planted
  // file, so one output line and no planted file prove it was passed as one argument.
  const std::string path = "/some dir/a b;touch " + planted.string() + ";.wfe";
  const int handle = sys::StartProcess({program_.string(), path}, program_.parent_path().string());
  ASSERT_GE(handle, 1000);
  ASSERT_TRUE(WaitEnded(handle));
  sys::RetireProcessHandle(handle);
  EXPECT_EQ(Output(), program_.parent_path().string() + "\n" + path + "\n");
  EXPECT_FALSE(fs::exists(planted));
}

TEST_F(Processes, AFailedStartIsReported) {
  std::string message;
  // Four failures each give -1: a missing program, a file without execute permission, a working
  // folder that does not exist and an empty argument vector. For the missing program the message
  // names its path.
  EXPECT_EQ(sys::StartProcess({(dir_.path() / "missing").string()}, "", &message), -1);
  EXPECT_NE(message.find("missing"), std::string::npos) << message;
  fs::permissions(program_, fs::perms::owner_read);
  EXPECT_EQ(sys::StartProcess({program_.string()}, "", &message), -1);
  fs::permissions(program_, fs::perms::owner_all);
  EXPECT_EQ(sys::StartProcess({program_.string()}, (dir_.path() / "no-folder").string(), &message), -1);
  EXPECT_EQ(sys::StartProcess({}, "", &message), -1);
}

TEST_F(Processes, RunningProgramIsPolledTerminatedAndReaped) {
  const int handle = sys::StartProcess({"/bin/sleep", "30"}, "");
  ASSERT_GE(handle, 1000);
  // Polling gives 0 while the child runs and 1 once it has ended.
  EXPECT_EQ(sys::ProcessHasTerminated(handle), 0);
  EXPECT_EQ(sys::TerminateProcess(handle), 0);
  // No wait loop is needed here: right after TerminateProcess returns 0, the poll already reports
  // the child as ended.
  EXPECT_EQ(sys::ProcessHasTerminated(handle), 1);
  sys::RetireProcessHandle(handle);
  // After retiring, the handle is unknown: polling reports it ended and terminating gives -1.
  EXPECT_EQ(sys::ProcessHasTerminated(handle), 1) << "an unknown handle counts as ended";
  EXPECT_EQ(sys::TerminateProcess(handle), -1);

  // A retired program that still runs keeps running and is reaped once it has ended.
  const int other = sys::StartProcess({"/bin/sh", "-c", "sleep 0.2"}, "");
  ASSERT_GE(other, 1000);
  sys::RetireProcessHandle(other);
  // 600 ms gives the 0.2 s shell time to exit before the reaping poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  sys::ProcessHasTerminated(other);  // any call reaps retired children
  // waitpid(-1, ..., WNOHANG) gives -1 only when the test process has no children at all; an
  // unreaped child would give its pid and a running one 0.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child was left unreaped";
}

}  // namespace
