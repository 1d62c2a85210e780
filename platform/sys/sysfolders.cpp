/*
 * Finds the per-user folders the program works in: the data folder from the environment with a
 * home-based default, the settings folder beneath it (created when missing), the search path, and
 * the current folder.
 */
#include "sysfolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace sys {
namespace {

std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string UserDataFolder() {
  // The variable named by kDataHomeEnv comes first, then XDG_DATA_HOME, then HOME plus
  // /.local/share, with "." standing in for a missing HOME.
  std::string base = Env(kDataHomeEnv);
  if (base.empty()) base = Env("XDG_DATA_HOME");
  if (base.empty()) {
    const std::string home = Env("HOME");
    base = (home.empty() ? std::string(".") : home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

FolderResult SettingsFolder(std::string_view subFolder) {
  FolderResult r;
  std::string path = UserDataFolder() + "/Veltamer/";
  if (!subFolder.empty()) {
    path.append(subFolder);
    if (path.back() != '/') path.push_back('/');
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories reports no error for a path that exists already, so is_directory catches a
  // plain file standing at that name.
  if (ec || !std::filesystem::is_directory(path, ec)) {
    r.message = "Cannot create the settings folder \"" + path + "\"" +
                (ec ? ": " + ec.message() : std::string(": a file of that name is in the way"));
    // 0 when no system error is behind the failure, that is a file in the way.
    r.error = ec ? ec.value() : 0;
    return r;
  }
  r.ok = true;
  r.path = std::move(path);
  return r;
}

std::string MachineSearchPath() { return Env("PATH"); }

std::string CurrentFolder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  // An empty string when the current folder cannot be read, for example after it was removed.
  return ec ? std::string() : p.string();
}

bool SetCurrentFolder(const std::string &path, std::string *message, int *error) {
  if (::chdir(path.c_str()) == 0) return true;
  const int why = errno;
  if (error) *error = why;
  if (message) *message = "Cannot change to the folder \"" + path + "\": " + std::strerror(why);
  return false;
}

}  // namespace sys
