#include "settings/install_dir.h"

#include <cstring>

#include "saq/bss1.h"

namespace juq {

bool InstallFolder(std::string* out) {
  const char* home = BSS1_GetEnv("ORVANE_HOME", nullptr);
  if (home == nullptr || *home == '\0') home = BSS1_GetEnv("ORVANE_QUVO_HOME", nullptr);
  if (home == nullptr || *home == '\0') return false;
  *out = std::string(home) + "/AGX";
  return out->size() < kForwardNameBytes;
}

bool BuildInstallDir(std::string* out, const char* file, size_t limit) {
  std::string folder;
  if (!InstallFolder(&folder)) return false;
  std::string name = folder + "/" + file;
  if (name.size() + 1 > limit) return false;
  *out = std::move(name);
  return true;
}

}  // namespace juq
