// The data of the default log data: "WORKFLOW:" with the service and the
// queues of the call's workflow, and "MESSAGE:" with the message data.
#include <cstring>
#include <string_view>

#include "core/buffer_blocks.h"
#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/memory_block.h"
#include "core/thread_context.h"
#include "errors/error_function_ids.h"
#include "errors/error_profiles.h"
#include "exceptions/exception_trace.h"
#include "logging/pyl_log.h"
#include "pyl/pyl_workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr std::string_view kWorkflowWord = "WORKFLOW:";
constexpr std::string_view kMessageWord = "MESSAGE:";
constexpr char kSeparator = ':';

std::string_view fieldText(const char (&field)[PYL_NAME_FIELD]) {
  return {field, strnlen(field, sizeof field)};
}

class DataWriter {
 public:
  explicit DataWriter(char* at) : at_(at) {}
  void put(std::string_view text) {
    if (at_) std::memcpy(at_ + length_, text.data(), text.size());
    length_ += text.size();
  }
  void put(const void* data, size_t size) { put({static_cast<const char*>(data), size}); }
  void put(char c) { put(std::string_view(&c, 1)); }
  size_t length() const { return length_; }

 private:
  char* at_;
  size_t length_ = 0;
};

void writeWorkflow(DataWriter& out, const PYLWFLOW_5& workflow) {
  out.put(kWorkflowWord);
  out.put(fieldText(workflow.Service.ServiceName));
  out.put(kSeparator);
  for (uint32_t i = 0; i < workflow.RouteCount; ++i) {
    out.put(fieldText(pylWorkflowRoute(&workflow, i)->TargetQueue));
    out.put(kSeparator);
  }
}

// The message data the log data carries: the notify message, else the raw
// message received; at most MaxMsg bytes when that is positive.
std::string_view messageData(const PYLERRMSGDATA& data, int32_t maxMsg) {
  std::string_view message;
  if (data.NotifyMsgLen > 0 && data.pNotifyMsg)
    message = {static_cast<const char*>(data.pNotifyMsg), static_cast<size_t>(data.NotifyMsgLen)};
  else if (data.RawDataLen != 0 && data.pRawData)
    message = {static_cast<const char*>(data.pRawData), data.RawDataLen};
  if (maxMsg > 0 && message.size() > static_cast<size_t>(maxMsg))
    message = message.substr(0, static_cast<size_t>(maxMsg));
  return message;
}

struct LogParts {
  const PYLWFLOW_5* workflow;
  std::string_view message;
  bool hasMessage;
};

// Writes the parts at `at` (null: only measures); the length written.
size_t writeParts(const LogParts& parts, char* at) {
  DataWriter out(at);
  if (parts.workflow) writeWorkflow(out, *parts.workflow);
  if (parts.hasMessage) {
    out.put(kMessageWord);
    out.put(parts.message.data(), parts.message.size());
  }
  return out.length();
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylErrorDefaultLogData(PylThreadContext* context, PYLLOGDATA* logData,
                            const PYLERRPROFILE* profile) {
  PYL_CORE_FUNCTION(fid::ErrorDefaultLogData, "context=%p", static_cast<void*>(context));
  if (!context || !callRecordOf(context) || !logData || !profile) return;
  const bool wanted = profile->MessageFlags & (PYLEPMSG_DATA | PYLEPMSG_WORKFLOW);
  if (profile->MaxMsg == 0 || !wanted) return;
  PYLCALLRECORD& record = *callRecordOf(context);
  const PYLERRMSGDATA& data = record.MessageData;
  LogParts parts{};
  if ((profile->MessageFlags & PYLEPMSG_WORKFLOW) && record.Workflow)
    parts.workflow = record.Workflow;
  parts.hasMessage = (data.NotifyMsgLen != 0) || (data.RawDataLen != 0);
  parts.message = messageData(data, profile->MaxMsg);
  const size_t workflowLength =
      parts.workflow ? writeParts({parts.workflow, {}, false}, nullptr) : 0;
  const size_t total = writeParts(parts, nullptr);
  PYL_TRACE_NOTE("Using WFlowLen of <%X> and MsgLen of <%X>", static_cast<uint32_t>(workflowLength),
                 static_cast<uint32_t>(total - workflowLength));
  void* block = nullptr;
  if (total > 0 && total <= UINT32_MAX &&
      pylBufferAlloc(context->callInProgress, PYL_BLOCK_CONTEXT, static_cast<uint32_t>(total),
                     &block)) {
    writeParts(parts, static_cast<char*>(block));
    logData->DataBuf = PYLBUFFER{0, static_cast<uint32_t>(total), block};
    logData->DataLen = static_cast<uint32_t>(total);
    PYL_TRACE_DUMP(block, static_cast<uint32_t>(total), "Default LogData buffer");
  }
  record.UserLogData = logData;
  record.SystemLogData = logData;
  record.AlertData = logData;
}
