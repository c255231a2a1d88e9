#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "logging/log_line.h"
#include "logging/pyl_log.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// The record's data, when it has any: never more than its buffer holds.
std::string_view loggedData(const PYLLOGDATA& log) {
  if (log.DataBuf.BufLen == 0 || log.DataLen == 0 || !log.DataBuf.pBuffer) return {};
  return {static_cast<const char*>(log.DataBuf.pBuffer), std::min(log.DataLen, log.DataBuf.BufLen)};
}

// Prefix, severity word and text.
std::string headOfLine(const PYLLOGDATA& log, bool localTime) {
  std::string line;
  if (!(log.Format & PYLLOG_FMT_NO_TIME)) line = logTimePrefix(osl::wallClock(), localTime);
  if (!(log.Format & PYLLOG_FMT_NO_SEVERITY)) line += logSeverityWord(log.Severity);
  if (log.pUserText) line += log.pUserText;
  return line;
}

void endWithNewline(std::string& line) {
  if (line.empty() || line.back() != '\n') line += '\n';
}

// The user log's line: data on lines of their own, the whole ending in a
// newline. False when the hex dump could not be made (recorded).
bool appendData(std::string& line, const PYLLOGDATA& log) {
  const std::string_view data = loggedData(log);
  if (!data.empty()) {
    endWithNewline(line);
    if (log.Format & PYLLOG_FMT_HEX) {
      char* dump = nullptr;
      int dumpLength = 0;
      if (!FormatBinaryDump(&dump, data.data(), static_cast<uint32_t>(data.size()), &dumpLength))
        return false;
      std::unique_ptr<char, FreeDeleter> owned(dump);
      line.append(dump, static_cast<size_t>(dumpLength));
    } else {
      line.append(data);
    }
  }
  endWithNewline(line);
  return true;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylDoWriteLog(PylThreadContext* context, const PYLLOGDATA* log, int toFile) {
  PYL_CORE_FUNCTION(fid::DoWriteLog, "context=%p log=%p toFile=%d", static_cast<void*>(context),
                    static_cast<const void*>(log), toFile);
  if (!context) context = pylContextAccess();
  if (!context || !log) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_API,
                          "Invalid Signature/Version for PYLLOGDATA structure");
    PYL_RETURN(0);
  }
  std::string line;
  try {
    line = headOfLine(*log, context->logLocalTime != 0);
    if (toFile && !appendData(line, *log)) PYL_RETURN(0);
  } catch (const std::bad_alloc&) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, ENOMEM, 1, PYLETYPE_ERROR,
                     "Memory allocation failed for log message");
    PYL_RETURN(0);
  }
  if (toFile) {
    if (pylTrace.on())
      RAS1_Dump(&pylTraceBlock_, __LINE__, line.data(), line.size(), "Logged data");
    PYL_RETURN(pylWriteLogToDisk(context, line.data(), static_cast<int>(line.size())));
  }
  if (pylTrace.on())
    RAS1_Dump(&pylTraceBlock_, __LINE__, line.data(), line.size(), "System Log Data");
  const PYLBUFFER* binary = (log->Format & PYLLOG_FMT_HEX) ? &log->DataBuf : nullptr;
  pylSysLogEntry(context, line.c_str(), static_cast<int32_t>(log->Severity), binary);
  PYL_RETURN(1);
}
