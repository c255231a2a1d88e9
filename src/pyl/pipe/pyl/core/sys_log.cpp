#include "core/sys_log.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/hex_fields.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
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

// The event's binary data as text: " Data(" and two hex digits a byte.
std::string binaryData(const PYLBUFFER* data) {
  if (!data || !data->pBuffer || data->BufLen == 0) return {};
  std::string text(" Data(");
  const auto* bytes = static_cast<const unsigned char*>(data->pBuffer);
  for (uint32_t i = 0; i < data->BufLen; ++i) {
    char digits[2];
    writeHex(digits, 2, bytes[i]);
    text.append(digits, 2);
  }
  return text + ")";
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

int32_t pylEventLog(const char* text, int32_t severity, const PYLBUFFER* data) {
  PYL_CORE_FUNCTION(fid::EventLog, "severity=%d", severity);
  const char* entry = text ? text : "";
  const EventType type = eventType(severity);
  const std::string binary = binaryData(data);
  const char* file = BSS1_GetEnv(PYL_SYSLOG_FILE_VARIABLE, nullptr);
  if (file && *file) {
    std::string line = std::string(PYL_EVENT_SOURCE) + " " + type.word + entry;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    line += binary + "\n";
    if (appendLine(file, line)) PYL_RETURN(1);
    PYL_TRACE_NOTE("System log file %s not written", file);
    PYL_RETURN(0);
  }
  syslog(LOG_USER | type.priority, "%s: %s %s%s", PYL_EVENT_SOURCE, type.word, entry,
         binary.c_str());
  PYL_RETURN(1);
}

void pylSysLogEntry(PylThreadContext* /*context*/, const char* text, int32_t severity,
                    const PYLBUFFER* data) {
  PYL_CORE_FUNCTION(fid::SysLogEntry, "severity=%d", severity);
  pylEventLog(text, severity, data);
}
