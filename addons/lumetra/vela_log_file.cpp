#include "vela_log_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace ezn {
namespace {

constexpr const char* kPrefix = "eznlogvela-";
constexpr const char* kSuffix = ".log";

std::mutex logLock;

std::string dayName(time_t when) {
  tm parts{};
  gmtime_r(&when, &parts);
  char name[32];
  std::strftime(name, sizeof name, "%Y%m%d", &parts);
  return name;
}

// Removes the folder's log files of days before the oldest kept one.
void removeOld(const std::string& folder, int32_t days) {
  if (days <= 0) return;
  const std::string oldest = dayName(time(nullptr) - static_cast<time_t>(days) * 86400);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const size_t prefix = std::strlen(kPrefix);
  while (dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (name.size() != prefix + 8 + std::strlen(kSuffix) || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(prefix + 8, std::string::npos, kSuffix) != 0)
      continue;
    if (name.substr(prefix, 8) < oldest) unlink((folder + "/" + name).c_str());
  }
  closedir(dir);
}

}  // namespace

bool AppendToLog(const std::string& lines, int32_t days) {
  const char* folder = std::getenv("EZNLOGDIR");
  if (!folder || folder[0] != '/') return false;
  std::lock_guard<std::mutex> hold(logLock);
  const std::string path = std::string(folder) + "/" + kPrefix + dayName(time(nullptr)) + kSuffix;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < lines.size()) {
    const ssize_t wrote = write(fd, lines.data() + done, lines.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  const bool whole = done == lines.size() && close(fd) == 0;
  removeOld(folder, days);
  return whole;
}

}  // namespace ezn
