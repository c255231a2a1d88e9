#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "agentfw/agent_places.h"
#include "agentfw/avo.h"
#include "oslayer/append_file.h"
#include "oslayer/clock.h"

namespace {

// An agent runs for weeks; a log that reached this size goes to
// "<name>.log.1" (replacing the one before) and a new log starts.
constexpr off_t kLogLimit = off_t{4} << 20;

// Log names become file names: no separators, no dot-only names.
bool safeLogName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string_view::npos;
}

std::string utcStamp() {
  const osl::WallTime now = osl::wallClock();
  const time_t seconds = static_cast<time_t>(now.seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03uZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, now.milliseconds);
  return text;
}

// One line each: embedded line ends would forge further entries.
std::string oneLine(const char* text) {
  std::string line = text ? text : "";
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

}  // namespace

extern "C" int TAVO_insert_log(const char* logName, const char* text, const char* source) {
  if (logName == nullptr || !safeLogName(logName)) return 1;
  const std::string folder = agentfw::logFolder();
  if (folder.empty()) return 1;
  mkdir(folder.c_str(), 0750);
  const std::string line = utcStamp() + " " + oneLine(source) + ": " + oneLine(text) + "\n";
  static std::mutex writing;
  std::lock_guard lock(writing);
  const std::string path = folder + "/" + logName + ".log";
  // Only our own full log is turned; a link or another's file at the name is
  // left for the open below to refuse.
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
      status.st_size > 0 && status.st_size + static_cast<off_t>(line.size()) > kLogLimit)
    std::rename(path.c_str(), (path + ".1").c_str());
  // The folder may be one others can write in: an agent run as root would
  // otherwise append wherever a link left there points.
  const int fd = osl::openOwnAppendFile(path.c_str(), 0640);
  if (fd < 0) return 1;
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return ::close(fd) == 0 && written ? 0 : 1;
}
