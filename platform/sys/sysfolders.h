// Folders the programs work with: the per-user settings folder, the machine's
// search path and the current folder.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// Environment variable that replaces the per-user data folder (tests point it
// at a scratch folder so they never touch the user's real settings).
inline constexpr const char *kDataHomeEnv = "KRTZ_DATA_HOME";

// The per-user data folder: $KRTZ_DATA_HOME when set and not empty, else
// $XDG_DATA_HOME, else $HOME/.local/share. No trailing slash.
std::string UserDataFolder();

struct FolderResult {
  bool ok = false;
  std::string path;     // ends in '/' when ok
  std::string message;  // why it failed, when not ok
  int error = 0;        // the system's error number, when not ok (0: a file is in the way)
};

// The settings folder "<user data folder>/Veltamer/<subFolder>/" (subFolder
// may be empty), created with every missing parent. A path that exists but
// is no folder, or a folder that cannot be created, gives ok = false and a
// message naming the path.
FolderResult SettingsFolder(std::string_view subFolder);

// The machine's search path as stored in the environment (PATH), not expanded;
// empty when unset.
std::string MachineSearchPath();

// Separator between the folders of the search path.
inline constexpr char kSearchPathSeparator = ':';

// Separator between a folder and a file name in paths built by the programs.
inline constexpr char kPathSeparator = '/';

// The process's current folder (empty when it cannot be read) and changing it; a failed change
// leaves the system's error number in *error.
std::string CurrentFolder();
bool SetCurrentFolder(const std::string &path, std::string *message = nullptr, int *error = nullptr);

}  // namespace sys
