#include <cstring>
#include <string>

#include "conversion/message_delivery.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/sys_log.h"
#include "core/thread_context.h"
#include "pyl/pyl_transport.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace {
constexpr int32_t kAdvisorySeverity = 2;
}

int32_t pylCoreHandleAdvisory(HPYL handle, const PYLXGETREC* advisory) {
  PYL_CORE_FUNCTION(pyl::fid::CoreHandleAdvisory, "hPyl=%X advisory=%p", handle,
                    static_cast<const void*>(advisory));
  // The text ends at its length, the buffer's end or a NUL, whichever comes first.
  std::string text;
  if (advisory && advisory->Buffer) {
    const uint32_t length =
        advisory->DataLength < advisory->BufferSize ? advisory->DataLength : advisory->BufferSize;
    const auto* start = static_cast<const char*>(advisory->Buffer);
    text.assign(start, strnlen(start, length));
  }
  pyl::PylConnection* connection = pyl::resolveConnection(handle);
  pylSysLogEntry(connection ? connection->context : pylContextAccess(), text.c_str(),
                 kAdvisorySeverity, nullptr);
  PYL_RETURN(1);
}
