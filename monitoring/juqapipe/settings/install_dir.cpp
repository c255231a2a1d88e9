#include "settings/install_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "saq/bss1.h"

namespace juq {

namespace {

// ORVANE_HOME, else ORVANE_QUVO_HOME; null when neither is set.
const char* homeSetting() {
  const char* home = BSS1_GetEnv("ORVANE_HOME", nullptr);
  if (home == nullptr || *home == '\0') home = BSS1_GetEnv("ORVANE_QUVO_HOME", nullptr);
  return home == nullptr || *home == '\0' ? nullptr : home;
}

}  // namespace

bool InstallFolder(std::string* out) {
  const char* home = homeSetting();
  if (!home) return false;
  *out = std::string(home) + "/AGX";
  return out->size() < kForwardNameBytes;
}

std::string InstallDirTrouble(const char* file, size_t limit) {
  const char* home = homeSetting();
  if (!home) return "ORVANE_HOME is not set";
  return std::string("The agent's install folder ") + home + "/AGX is too long: its file " + file +
         " would pass " + std::to_string(limit - 1) + " bytes";
}

bool BuildInstallDir(std::string* out, const char* file, size_t limit) {
  std::string folder;
  if (!InstallFolder(&folder)) return false;
  std::string name = folder + "/" + file;
  if (name.size() + 1 > limit) return false;
  *out = std::move(name);
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeOwnFolder(const std::string& folder, std::string* why) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 &&
      ((::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) ||
       ::stat(folder.c_str(), &info) != 0)) {
    *why = "cannot create " + folder;
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0777) != 0700) {
    *why = folder + " is not the caller's own folder of mode 0700";
    return false;
  }
  return true;
}

}  // namespace juq
