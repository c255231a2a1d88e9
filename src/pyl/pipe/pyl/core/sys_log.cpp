#include "core/sys_log.h"

#include <string>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/hex_fields.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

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

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylEventLog(const char* text, int32_t severity, const PYLBUFFER* data) {
  PYL_CORE_FUNCTION(fid::EventLog, "severity=%d", severity);
  std::string entry = text ? text : "";
  if (!entry.empty() && entry.back() == '\n') entry.pop_back();
  if (osl::writeEventLog(PYL_EVENT_SOURCE, severity, entry + binaryData(data))) PYL_RETURN(1);
  PYL_TRACE_NOTE("System log file %s not written", BSS1_GetEnv(PYL_SYSLOG_FILE_VARIABLE, ""));
  PYL_RETURN(0);
}

void pylSysLogEntry(PylThreadContext* /*context*/, const char* text, int32_t severity,
                    const PYLBUFFER* data) {
  PYL_CORE_FUNCTION(fid::SysLogEntry, "severity=%d", severity);
  pylEventLog(text, severity, data);
}
