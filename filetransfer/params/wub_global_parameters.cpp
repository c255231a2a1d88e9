#include "wub_global_parameters.h"

#include <cstdarg>
#include <cstdlib>

#include "oslayer/ascii_text.h"
#include "saq/bss1.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

void traceValue(const char* name, const char* value) {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "%s = %s", name, value);
}

}  // namespace

WUB_Status WUB_GlobalParameters::getEnvFlag(const char* name) {
  const char* value = BSS1_GetEnv(name, nullptr);
  if (value == nullptr) return WUB_EnvNotSet;
  return osl::asciiCaseCompare(value, "Y") == 0 || osl::asciiCaseCompare(value, "YES") == 0
             ? WUB_Success
             : WUB_EnvNo;
}

int32_t WUB_GlobalParameters::getEnvInteger(const char* name, int32_t dflt) {
  const char* value = BSS1_GetEnv(name, nullptr);
  if (value == nullptr) return dflt;
  traceValue(name, value);
  int32_t number = std::atoi(value);
  if (number < 0) {
    // Every one of these is a count, a size or a time: a negative one would
    // wrap to a huge unsigned value where it is used.
    RAS1_DEFINE_FUNCTION(trace);
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR) {
      RAS1_Printf(&trace, __LINE__, "%s = %s is negative; the default %d is used", name, value,
                  static_cast<int>(dflt));
    }
    return dflt;
  }
  return number != 0 ? number : dflt;
}

const char* WUB_GlobalParameters::getEnvString(const char* name, const char* dflt) {
  const char* value = BSS1_GetEnv(name, nullptr);
  if (value == nullptr) return dflt;
  traceValue(name, value);
  return value;
}

WUB_GlobalParameters::WUB_GlobalParameters() : WUB_Base("WUBGLOB") {
  RAS1_DEFINE_FUNCTION(trace);
  bool detail = (RAS1_Level(&trace) & WUB_TRACE_DETAIL) != 0;
  auto yes = [](const char* name) { return getEnvFlag(name) == WUB_Success; };
  auto yesOrAbsent = [](const char* name) {
    WUB_Status s = getEnvFlag(name);
    return s == WUB_Success || s == WUB_EnvNotSet;
  };
  if (yesOrAbsent("WUB_RECOVERY")) {
    flags_ |= WUB_GLOBAL_RECOVERY;
  } else if (detail) {
    RAS1_Printf(&trace, __LINE__, "Recovery bypassed");
  }
  if (yes("WUB_CONSOLE")) flags_ |= WUB_GLOBAL_CONSOLE;
  if (yes("WUB_DEBUGCONSOLE")) flags_ |= WUB_GLOBAL_DEBUG_CONSOLE;
  if (yes("WUB_USE_FAST_ZLIB")) flags_ |= WUB_GLOBAL_FAST_ZLIB;
  if (yes("WUB_USEREQUESTTID")) flags_ |= WUB_GLOBAL_REQUEST_TID;
  if (yes("WUB_ROUTING")) flags_ |= WUB_GLOBAL_ROUTING;
  if (yesOrAbsent("WUB_COMPRESSION")) {
    flags_ |= WUB_GLOBAL_COMPRESSION;
  } else if (detail) {
    RAS1_Printf(&trace, __LINE__, "Compression bypassed");
  }
  checkpointInterval_ = getEnvInteger("WUB_CHECKPOINTINTERVAL", 1);
  dispatchInterval_ = getEnvInteger("WUB_DISPATCHINTERVAL", 60);
  bufferFillLimit_ = getEnvInteger("WUB_BUFFERFILLLIMIT", 80);
  blockSize_ = getEnvInteger("WUB_BLOCKSIZE", 0);
  expiry_ = getEnvInteger("WUB_EXPIRY", 0);
  ioBufferSize_ = getEnvInteger("WUB_IOBUFFERSIZE", 1024000);
  sendPath_ = getEnvString("WUB_SENDPATH", nullptr);
  receivePath_ = getEnvString("WUB_RECEIVEPATH", nullptr);
  recoveryFilename_ = getEnvString("WUB_RECOVERYFILENAME", nullptr);
  if (flags_ & WUB_GLOBAL_FAST_ZLIB) console("Using Fast ZLIB Compression\n");
  if (flags_ & WUB_GLOBAL_REQUEST_TID) console("Using Request TID for Datagrams\n");
  if (flags_ & WUB_GLOBAL_ROUTING) console("Routing Enabled\n");
  if (sendPath_ != nullptr) console("Using %s for Send Path\n", sendPath_);
  if (receivePath_ != nullptr) console("Using %s for Receive Path\n", receivePath_);
  if (detail) {
    WUB_Drep drep = WUB_LocalDrep;
    RAS1_Dump(&trace, __LINE__, &drep, sizeof drep, "Drep:");
    RAS1_Dump(&trace, __LINE__, WUB_LocalPackedDrep, 4, "Packed   Drep:");
  }
}

// Its own console flag decides: the process pointer is not set yet while
// the constructor runs.
void WUB_GlobalParameters::console(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  writeConsole(consoleEnabled(), format, args);
  va_end(args);
}
