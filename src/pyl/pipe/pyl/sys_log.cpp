#include "sys_log.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

#include "core_trace.h"
#include "function_ids.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The event source the entries are written under.
constexpr const char kEventSource[] = "Vela";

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
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylSysLogEntry(PylThreadContext* /*context*/, const char* text, int32_t severity,
                    const PYLBUFFER* /*data*/) {
  PYL_CORE_FUNCTION(fid::SysLogEntry, "severity=%d", severity);
  const char* entry = text ? text : "";
  const EventType type = eventType(severity);
  const char* file = BSS1_GetEnv(PYL_SYSLOG_FILE_VARIABLE, nullptr);
  if (file && *file) {
    std::string line = std::string(kEventSource) + " " + type.word + entry;
    if (line.empty() || line.back() != '\n') line += '\n';
    if (!appendLine(file, line)) PYL_TRACE_NOTE("System log file %s not written", file);
    return;
  }
  syslog(LOG_USER | type.priority, "%s: %s %s", kEventSource, type.word, entry);
}
