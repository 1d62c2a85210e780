// Child processes started by the programs: started from an argument vector (no shell, so blanks
// and shell characters in an argument stay one argument and run nothing), polled, terminated
// and reaped. Children left running when their handle is retired are reaped later, at the next
// call of any of these functions, so none stays a zombie.
#pragma once

#include <string>
#include <vector>

namespace sys {

// Starts argv[0] (a path; no search of PATH) with the given arguments in `folder` (empty: the
// current folder). Returns a handle (1000 and above), or -1 with the reason in *message and the
// system's error number in *error when the program could not be started (missing, not
// executable, bad folder).
int StartProcess(const std::vector<std::string> &argv, const std::string &folder, std::string *message = nullptr,
                 int *error = nullptr);

// 1 when the process of the handle has ended (or the handle is unknown), 0 while it runs.
int ProcessHasTerminated(int handle);

// Asks the process to end (SIGTERM), waits up to `waitSeconds` for it, then kills it. 0 when
// it has ended, -1 for an unknown handle.
int TerminateProcess(int handle, double waitSeconds = 2.0);

// Reaps, without waiting, every process started here that has ended, so that none stays a
// zombie while the program runs on. Only these processes are waited for: the exit status of any
// other child of the program stays for its own owner.
void ReapEndedProcesses();

// Forgets the handle. A process that still runs keeps running; it is reaped once it ends.
void RetireProcessHandle(int handle);

}  // namespace sys
