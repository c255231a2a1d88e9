#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "logging/pyl_log.h"
#include "oslayer/append_file.h"
#include "oslayer/c_locale.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Stands for "no open was attempted" among the remembered open errors.
constexpr int kNoAttempt = -1;

// Error of the last failed open, so that a failure repeated by every writer
// is recorded once; 0 after a successful open.
std::atomic<int> lastOpenError{0};

// The C library's text for an error number.
const char* errorText(int error, char (&)[128]) { return osl::cStrerror(error); }

// Opens the file for appending with other writers shut out: a lock another
// writer holds counts as access denied. The descriptor, or -1 with error set.
int openExclusive(const char* path, int& error) {
  const int fd = osl::openOwnAppendFile(path, 0600);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = (errno == EWOULDBLOCK) ? EACCES : errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// Records a failed open unless the same failure was the last one.
void recordOpenFailure(int error) {
  if (lastOpenError.exchange(error) == error) return;
  char buffer[128];
  if (error == kNoAttempt) {
    PYL_RECORD_CORE_ERROR(PYLRC_RESOURCE_PROBLEM, 2, PYLETYPE_ERROR,
                          "User log not opened: PYLLOGRETRY allows no attempt");
  } else if (error == EACCES) {
    PYL_RECORD_ERROR(PYLRC_RESOURCE_PROBLEM, PYLOPTYPE_CLIB, static_cast<uint32_t>(error), 1,
                     PYLETYPE_TRANSIENT, errorText(error, buffer));
  } else {
    PYL_RECORD_ERROR(PYLRC_RESOURCE_PROBLEM, PYLOPTYPE_CLIB, static_cast<uint32_t>(error), 2,
                     PYLETYPE_ERROR, errorText(error, buffer));
  }
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylWriteLogToDisk(PylThreadContext* context, const char* text, int length) {
  PYL_CORE_FUNCTION(fid::WriteLogToDisk, "context=%p length=%d", static_cast<void*>(context),
                    length);
  if (!context) context = pylContextAccess();
  if (!context) PYL_RETURN(0);
  const PylUserLogSettings& settings = context->userLog;
  const uint32_t delay = settings.retryDelay > 0 ? static_cast<uint32_t>(settings.retryDelay) : 0;
  int error = kNoAttempt;
  int fd = -1;
  int attempts = 0;
  while (attempts < settings.retryCount) {
    ++attempts;
    fd = openExclusive(settings.fileName, error);
    if (fd >= 0 || error != EACCES) break;
    BSS1_Sleep(delay);
  }
  if (fd < 0) {
    recordOpenFailure(error);
    char buffer[128];
    PYL_TRACE_NOTE("Failed open append [%d] %s", error,
                   error == kNoAttempt ? "no attempt" : errorText(error, buffer));
    PYL_RETURN(0);
  }
  lastOpenError.store(0);
  if (attempts > 1) PYL_TRACE_NOTE("Got lock after %d attempts", attempts);
  int32_t result = 1;
  if (!writeAll(fd, text ? text : "", text && length > 0 ? static_cast<size_t>(length) : 0)) {
    const int writeError = errno;
    char buffer[128];
    PYL_RECORD_ERROR(PYLRC_RESOURCE_PROBLEM, PYLOPTYPE_CLIB, static_cast<uint32_t>(writeError), 3,
                     PYLETYPE_ERROR, errorText(writeError, buffer));
    result = 0;
  }
  ::close(fd);
  PYL_RETURN(result);
}
