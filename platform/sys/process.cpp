/*
 * Keeps a registry of started children in a static map from handle to pid, and every call but
 * TerminateProcess first reaps retired children that have ended. StartProcess spawns the program
 * and hands back a handle; the polling, terminating and reaping calls look the handle up and
 * update its ended flag through non-blocking waits. RetireProcessHandle drops the handle and, if
 * its child still runs, moves the pid to an orphan list that later calls reap.
 */
#include "sys/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

// Passed to posix_spawn so the child inherits the program's environment.
extern char **environ;

namespace sys {
namespace {

// Once a child is reaped its pid may be reused, so ended stops any later wait or signal on that
// pid.
struct Child {
  pid_t pid = 0;
  bool ended = false;
};

std::map<int, Child> &Children() {
  static std::map<int, Child> children;
  return children;
}

// Retired children that may still run.
std::vector<pid_t> &Orphans() {
  static std::vector<pid_t> orphans;
  return orphans;
}

int &NextHandle() {
  static int next = 1000;
  return next;
}

// Reaps retired children that have ended.
void ReapOrphans() {
  auto &orphans = Orphans();
  orphans.erase(std::remove_if(orphans.begin(), orphans.end(),
                               [](pid_t pid) {
                                 const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
                                 // ECHILD means the pid is no child waitable here any more
                                 // (already reaped), so it is dropped as well.
                                 return r == pid || (r < 0 && errno == ECHILD);
                               }),
                orphans.end());
}

// Updates the ended flag without blocking.
bool HasEnded(Child &child) {
  if (child.ended) return true;
  const pid_t r = ::waitpid(child.pid, nullptr, WNOHANG);
  if (r == child.pid || (r < 0 && errno == ECHILD)) child.ended = true;
  return child.ended;
}

}  // namespace

int StartProcess(const std::vector<std::string> &argv, const std::string &folder, std::string *message,
                 int *error) {
  ReapOrphans();
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = ENOENT;
    if (message) *message = "no program named";
    return -1;
  }
  std::vector<char *> args;
  args.reserve(argv.size() + 1);
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // An empty folder leaves the child in the parent's current folder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  // posix_spawn reports a failed change of folder or a failed exec as its result.
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (error) *error = rc;
    if (message) *message = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  // Handles count up from 1000 and are never reused within a run.
  const int handle = NextHandle()++;
  Children()[handle] = Child{pid, false};
  return handle;
}

int ProcessHasTerminated(int handle) {
  ReapOrphans();
  auto it = Children().find(handle);
  // An unknown or retired handle reports ended, so pollers stop waiting on it.
  if (it == Children().end()) return 1;
  return HasEnded(it->second) ? 1 : 0;
}

int TerminateProcess(int handle, double waitSeconds) {
  auto it = Children().find(handle);
  if (it == Children().end()) return -1;
  Child &child = it->second;
  if (HasEnded(child)) return 0;
  ::kill(child.pid, SIGTERM);
  // The wait is polled in 10 ms pauses: 2.0 seconds gives 200 steps; zero or a negative wait gives
  // none, going straight to SIGKILL.
  const int steps = std::max(0, static_cast<int>(waitSeconds * 100));
  for (int i = 0; i < steps && !HasEnded(child); ++i) {
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  if (!HasEnded(child)) {
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    child.ended = true;
  }
  return 0;
}

void ReapEndedProcesses() {
  ReapOrphans();
  for (auto &entry : Children()) HasEnded(entry.second);
}

void RetireProcessHandle(int handle) {
  auto it = Children().find(handle);
  if (it == Children().end()) return;
  // A running child is not waited for here; its pid joins the orphans reaped by later calls.
  if (!HasEnded(it->second)) Orphans().push_back(it->second.pid);
  Children().erase(it);
  ReapOrphans();
}

}  // namespace sys
