#include "wub_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "oslayer/append_file.h"
#include "saq/bss1.h"
#include "wub_escaped_text.h"
#include "wub_global_parameters.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

constexpr size_t kMaxLogName = 127;  // the log name's buffer holds 128 bytes

bool bareName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxLogName && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

WUB_Log::WUB_Log(const char* businessServiceName)
    : WUB_Base("WUBLOG"), name_(businessServiceName != nullptr ? businessServiceName : "") {
  if (globalParms_ != nullptr) globalParms_->log = this;
}

WUB_Log::~WUB_Log() {
  closeLogFile();
  if (globalParms_ != nullptr && globalParms_->log == this) globalParms_->log = nullptr;
}

WUB_Status WUB_Log::initOnce(const char* businessServiceName, WUB_Log** log) {
  *log = nullptr;
  try {
    *log = new WUB_Log(businessServiceName);
  } catch (...) {
    return WUB_NoMemory;
  }
  return (*log)->openLogFile();
}

WUB_Status WUB_Log::openLogFile() {
  RAS1_DEFINE_FUNCTION(trace);
  closeLogFile();
  const char* home = BSS1_GetEnv("ORVANE_QUVO_HOME", nullptr);
  if (!bareName(name_) || home == nullptr || *home == '\0') {
    return WUB_TraceExit(
        &trace, __LINE__,
        setError(WUB_LogFileOpenError, __FILE__, "openLogFile", __LINE__, 0, 0, name_.c_str(),
                 "a bare business service name and ORVANE_QUVO_HOME are needed"));
  }
  // A fresh home has no logs folder yet: it is made, the owner's only, so
  // that a connector does not lose its plug-in to a missing folder.
  const std::string folder = std::string(home) + "/logs";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    const int error = errno;
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_LogFileOpenError, __FILE__, "openLogFile", __LINE__, 0, 0,
                                  folder.c_str(), nullptr, "mkdir", error));
  }
  path_ = folder + "/" + name_ + ".log";
  // Neither a link nor another user's file planted at the name is written
  // through (or narrowed below).
  int fd = osl::openOwnAppendFile(path_.c_str(), 0600);
  int error = errno;
  // The log names every file and service a transfer touched: an older log
  // that others could read becomes its owner's.
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) fchmod(fd, st.st_mode & 0700);
  if (fd >= 0) stream_ = fdopen(fd, "a");
  if (stream_ == nullptr) {
    if (fd >= 0) close(fd);
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_LogFileOpenError, __FILE__, "openLogFile", __LINE__, 0, 0,
                                  path_.c_str(), nullptr, "open", error));
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Log::closeLogFile() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  return WUB_Success;
}

WUB_Status WUB_Log::writeLogRecord(const char* format, ...) {
  if (stream_ == nullptr) return WUB_Success;
  time_t now = static_cast<time_t>(BSS1_GetTime());
  struct tm local {};
  localtime_r(&now, &local);
  char record[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(record, sizeof record, format, args);
  va_end(args);
  // A name from a peer may hold a line break: each record stays one line,
  // so that no text of a peer reads as a record of its own.
  const std::string line = WUB_EscapedText(record, true, true);
  // One write sequence, then the flush: a record is never split.
  std::fprintf(
      stream_, "%02u/%02u/%02u %02u:%02u:%02u: %s\n", static_cast<unsigned>(local.tm_mon + 1) % 13u,
      static_cast<unsigned>(local.tm_mday) % 32u, static_cast<unsigned>(local.tm_year) % 100u,
      static_cast<unsigned>(local.tm_hour) % 24u, static_cast<unsigned>(local.tm_min) % 60u,
      static_cast<unsigned>(local.tm_sec) % 61u, line.c_str());
  std::fflush(stream_);
  return WUB_Success;
}
