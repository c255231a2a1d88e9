#include <cstdlib>
#include <cstring>
#include <string>

#include "core/call_record.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/sys_config.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "oslayer/process.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

void composeNodeName(const char* envValue, const char* computerName,
                     char (&nodeName)[PYL_NODE_NAME_MAX + 1]) {
  const char* value = envValue ? envValue : computerName;
  size_t valueLength = std::strlen(value);
  size_t kept = std::min<size_t>(valueLength, PYL_NODE_NAME_MAX);
  std::memcpy(nodeName, value, kept);
  nodeName[kept] = '\0';
  size_t computerLength = std::strlen(computerName);
  if (envValue && valueLength > 0 && value[valueLength - 1] == ':' &&
      valueLength < PYL_NODE_NAME_MAX && computerLength < PYL_NODE_NAME_MAX - valueLength) {
    std::memcpy(nodeName + kept, computerName, computerLength + 1);
  }
}

namespace {

int32_t decimalSetting(const char* name, const char* dflt) {
  return static_cast<int32_t>(std::atol(BSS1_GetEnv(name, dflt)));
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylSetThreadConfig(PylThreadContext* context, pthread_t thread, PYLCALLRECORD* callRecord) {
  PYL_CORE_FUNCTION(fid::SetThreadConfig, "context=%p", static_cast<void*>(context));
  std::memset(static_cast<void*>(context), 0, sizeof *context);
  context->ownerThread = thread;
  std::memset(static_cast<void*>(callRecord), 0, sizeof *callRecord);
  context->callRecordBlock = callRecord;
  context->callRecordTouched = 1;  // not yet in its reset form

  std::string computer = osl::computerName();
  composeNodeName(BSS1_GetEnv("PYLNODENAME", nullptr), computer.c_str(),
                  context->sysConfig.nodeName);

  context->node.signature = PYL_NODE_SIGNATURE;
  context->node.idState.processId = osl::processId();
  context->node.idState.counter = PYL_NO_ID_BASE;

  const char* logFile = BSS1_GetEnv("PYLLOGFILENAME", "pyluser.log");
  copyField(context->userLog.fileName, logFile);
  context->userLog.retryDelay = decimalSetting("PYLLOGDELAY", "50");
  context->userLog.retryCount = decimalSetting("PYLLOGRETRY", "50");
  context->logLocalTime = static_cast<uint32_t>(decimalSetting("PYLLOGLOCALTZ", "0"));

  const char* fastPath = BSS1_GetEnv("PYLMQFASTPATH", "0");
  PYL_TRACE_NOTE("MQ FASTPATH Env Var [%s]", fastPath);
  if (std::atol(fastPath) > 0) {
    context->flags |= PYL_CTX_FASTPATH;
    PYL_TRACE_NOTE("Enabling MQ FASTPATH on from Env Var");
  }

  int32_t result = pylLogInitialize();
  if (result) context->logMask = pylGetLogLevel();
  PYL_RETURN(result);
}
