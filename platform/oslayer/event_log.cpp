#include "oslayer/event_log.h"

#include <syslog.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "oslayer/append_file.h"

namespace osl {
namespace {

struct EventType {
  int priority;
  const char* word;
};

EventType eventType(int32_t severity) {
  if (severity == 0) return {LOG_INFO, "Information,"};
  if (severity == 1) return {LOG_WARNING, "Warning,"};
  return {LOG_ERR, "Error,"};
}

// One append of the whole line, so that entries of several writers never mix.
bool appendLine(const char* path, const std::string& line) {
  const int fd = openOwnAppendFile(path, 0600);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace

bool writeEventLog(std::string_view source, int32_t severity, std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const EventType type = eventType(severity);
  const std::string entry = std::string(source) + " " + type.word + std::string(text);
  const char* file = std::getenv(kEventLogFileVariable);
  if (file && *file) return appendLine(file, entry + "\n");
  const std::string head(source);
  syslog(LOG_USER | type.priority, "%s: %s %.*s", head.c_str(), type.word,
         static_cast<int>(text.size()), text.data());
  return true;
}

}  // namespace osl
