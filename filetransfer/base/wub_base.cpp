/*
 * Implements the error record, use counting, expiry times, text and byte helpers and console
 * output that WUB classes inherit. Errors from another object pass through the main setError,
 * which replaces the whole record and finishes with setErrno. Objects built with a resource name
 * are counted by RES1 and deleted through destroyObject on the last drop. The constructor copies
 * the global parameters pointer, so pluginInit has to run before objects that need it are built.
 */
#include "wub_base.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "oslayer/ascii_text.h"
#include "oslayer/c_locale.h"
#include "saq/bss1.h"
#include "saq/res1.h"
#include "wub_global_parameters.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// Makes the slot own a copy of text, or null. The old block is freed first, so text must not point
// into it.
void replaceText(char*& slot, const char* text) {
  std::free(slot);
  slot = text != nullptr ? WUBStrdup(text, nullptr, __FILE__, __LINE__) : nullptr;
}

// Written once by pluginInit before any plug-in thread starts.
WUB_GlobalParameters* theGlobalParms = nullptr;

}  // namespace

// Without a name, or when a RES1 call fails, the object stays unregistered: it works normally, but
// the usage calls have no effect and its owner has to delete it.
WUB_Base::WUB_Base(const char* resourceName) : globalParms_(theGlobalParms) {
  if (resourceName == nullptr) return;
  if (RES1_Register(&resourceClass_, &WUB_Base::destroyObject, resourceName,
                    static_cast<uint32_t>(std::strlen(resourceName))) != RES1_OK) {
    return;
  }
  if (RES1_Create(&resourceObject_, resourceClass_, 0, this) != RES1_OK) return;
  // The creator holds no claim: the object lives while it has users.
  if (RES1_Destroy(resourceObject_) != RES1_OK) return;
  // Set only after all three calls succeeded, since addUsage and dropUsage rely on a valid
  // resource object.
  registered_ = true;
}

WUB_Base::~WUB_Base() {
  std::free(errorInfo_);
  std::free(errorValue_);
  std::free(errnoText_);
}

WUB_Status WUB_Base::setError(WUB_Status status, const char* sourceFile, const char* function,
                              int line, int32_t nativeError, int32_t reason, const char* errorValue,
                              const char* errorInfo, const char* api, int32_t errnoValue) {
  RAS1_DEFINE_FUNCTION(trace);
  status_ = status;
  nativeError_ = nativeError;
  reason_ = reason;
  // Source file, function and API are kept as bare pointers and never freed here, so they must
  // outlive the record, as string literals do. Info and value are copied.
  sourceFile_ = sourceFile;
  function_ = function;
  line_ = line;
  api_ = api;
  // The level is read once, so the error, info and value lines of one call appear together or not
  // at all.
  bool traced = (RAS1_Level(&trace) & WUB_TRACE_ERROR) != 0;
  if (traced) {
    char text[256];
    if (api != nullptr) {
      std::snprintf(text, sizeof text, "%d/%d(%08X)/%d executing %s", status, nativeError,
                    static_cast<uint32_t>(nativeError), reason, api);
    } else {
      std::snprintf(text, sizeof text, "%d/%d(%08X)/%d", status, nativeError,
                    static_cast<uint32_t>(nativeError), reason);
    }
    RAS1_Printf(&trace, __LINE__, "Error %s", text);
  }
  replaceText(errorInfo_, errorInfo);
  replaceText(errorValue_, errorValue);
  replaceText(errnoText_, nullptr);
  errno_ = 0;
  if (traced && errorInfo != nullptr) RAS1_Printf(&trace, __LINE__, "Error Info \"%s\"", errorInfo);
  if (traced && errorValue != nullptr) {
    RAS1_Printf(&trace, __LINE__, "Error Value \"%s\"", errorValue);
  }
  // Comes last so that the errno line follows the others in the trace; 0 leaves the record without
  // errno text.
  setErrno(errnoValue);
  return status;
}

// Copies the other record, with errorValue taking precedence over its value if given. The errno is
// passed as 0, so neither number nor text is carried over.
WUB_Status WUB_Base::setError(const WUB_Base& other, const char* errorValue) {
  return setError(other.status_, other.sourceFile_, other.function_, other.line_,
                  other.nativeError_, other.reason_,
                  errorValue != nullptr ? errorValue : other.errorValue_, other.errorInfo_,
                  other.api_, 0);
}

// Info of the other object wins over its errno text. The errno is passed on, so setErrno builds
// the text again for this record.
WUB_Status WUB_Base::setErrorWithSystemText(const WUB_Base& other, const char* errorValue) {
  return setError(
      other.status_, other.sourceFile_, other.function_, other.line_, other.nativeError_,
      other.reason_, errorValue != nullptr ? errorValue : other.errorValue_,
      other.errorInfo_ != nullptr ? other.errorInfo_ : other.errnoText_, other.api_, other.errno_);
}

void WUB_Base::setErrno(int32_t errnoValue) {
  RAS1_DEFINE_FUNCTION(trace);
  replaceText(errnoText_, nullptr);
  errno_ = errnoValue;
  if (errnoValue == 0) return;
  if (RAS1_Level(&trace) & WUB_TRACE_ERROR)
    RAS1_Printf(&trace, __LINE__, "Errno \"%d\"", errnoValue);
  // The text is copied, so the record does not depend on the buffer behind cStrerror.
  replaceText(errnoText_, osl::cStrerror(errnoValue));
}

int WUB_Base::addUsage() {
  if (registered_) RES1_Use(resourceObject_, resourceClass_, nullptr);
  return 0;
}

// The last drop deletes this object, so a caller must not touch it after giving up its claim.
int WUB_Base::dropUsage() {
  if (registered_) RES1_Drop(resourceObject_);
  return 0;
}

// The constructor registered a WUB_Base pointer, so the cast back gets the same type, and the
// virtual destructor takes care of derived classes.
void WUB_Base::destroyObject(void* object) {
  if (object != nullptr) delete static_cast<WUB_Base*>(object);
}

// Stores an absolute time in seconds. With 0 seconds the result has already expired, because
// testExpired wants the current time to be below it.
WUB_Status WUB_Base::setExpireTime(int64_t* expiry, uint32_t seconds) {
  RAS1_DEFINE_FUNCTION(trace);
  *expiry = BSS1_GetTime() + seconds;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Expiration set at %s", convertTime(*expiry));
  }
  return WUB_Success;
}

WUB_Status WUB_Base::testExpired(int64_t expiry) {
  RAS1_DEFINE_FUNCTION(trace);
  int64_t now = BSS1_GetTime();
  if (now < expiry) return WUB_Success;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    // The two times need separate calls: convertTime returns the same buffer each time, so one
    // call with both would print one time twice.
    RAS1_Printf(&trace, __LINE__, "Current Time: %s(%.08X)", convertTime(now),
                static_cast<uint32_t>(now));
    RAS1_Printf(&trace, __LINE__, "Expire  Time: %s(%.08X)", convertTime(expiry),
                static_cast<uint32_t>(expiry));
  }
  return WUB_RequestExpired;
}

// Calculates the same time as setExpireTime; only the trace text differs.
WUB_Status WUB_Base::setupRequestTimeout(int64_t* expiry, uint32_t seconds) {
  RAS1_DEFINE_FUNCTION(trace);
  *expiry = BSS1_GetTime() + seconds;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Request scheduled to expire at %s", convertTime(*expiry));
  }
  return WUB_Success;
}

// Gives local time as HH:MM:SS in a buffer of this object, which the next call overwrites.
const char* WUB_Base::convertTime(int64_t time) {
  time_t t = static_cast<time_t>(time);
  struct tm local {};
  localtime_r(&t, &local);
  // The remainders hold each field to two digits, so the text is always eight characters long; 61
  // lets a leap second of 60 through.
  std::snprintf(
      timeText_, sizeof timeText_, "%02u:%02u:%02u", static_cast<unsigned>(local.tm_hour) % 24u,
      static_cast<unsigned>(local.tm_min) % 60u, static_cast<unsigned>(local.tm_sec) % 61u);
  return timeText_;
}

// Multiplies modulo 2^32, so power(2, 32) gives 0; exponent 0 gives 1.
uint32_t WUB_Base::power(uint32_t base, uint32_t exponent) {
  uint32_t result = 1;
  for (uint32_t i = 0; i < exponent; ++i) result *= base;
  return result;
}

// Cuts the text in place at its first blank, not just at trailing ones, so a leading blank leaves
// an empty string. A length other than 0 limits the scan, which still stops at the terminator.
char* WUB_Base::trim(char* text, size_t length) {
  if (text == nullptr) return text;
  size_t limit = length != 0 ? length : std::strlen(text);
  for (size_t i = 0; i < limit && text[i] != '\0'; ++i) {
    if (text[i] == ' ') {
      text[i] = '\0';
      break;
    }
  }
  return text;
}

char* WUB_Base::WUBStrupr(char* text) {
  if (text == nullptr) return text;
  for (char* p = text; *p != '\0'; ++p)
    *p = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(*p)));
  return text;
}

const uint8_t* WUB_Base::findBytes(const uint8_t* area, size_t areaLength, const uint8_t* pattern,
                                   size_t patternLength) {
  if (area == nullptr || pattern == nullptr || patternLength == 0) return nullptr;
  const uint8_t* end = area + areaLength;
  const uint8_t* at = area;
  while (at < end) {
    // memchr jumps to the next place where the first pattern byte occurs. Once fewer bytes remain
    // than the pattern has, no later place can fit either, so the search ends.
    at = static_cast<const uint8_t*>(std::memchr(at, pattern[0], static_cast<size_t>(end - at)));
    if (at == nullptr || static_cast<size_t>(end - at) < patternLength) return nullptr;
    if (std::memcmp(at, pattern, patternLength) == 0) return at;
    ++at;
  }
  return nullptr;
}

WUB_Status WUB_Base::pluginInit() {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_GlobalParameters* parms = nullptr;
  // An exception from the constructor is turned into a status here and does not reach the caller;
  // theGlobalParms then keeps its former value.
  try {
    parms = new WUB_GlobalParameters;
  } catch (...) {
    return WUB_TraceExit(&trace, __LINE__, WUB_NoMemory);
  }
  theGlobalParms = parms;
  // This claim keeps the parameters alive while other users come and go.
  parms->addUsage();
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "globalParms = %p", static_cast<void*>(parms));
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_GlobalParameters* WUB_Base::globalParameters() { return theGlobalParms; }

// Formats once, because args cannot be read a second time, and cuts the message at 2047
// characters. The text goes to the trace at detail level even when the console is off.
void WUB_Base::writeConsole(bool enabled, const char* format, va_list args) {
  RAS1_DEFINE_FUNCTION(trace);
  char text[2048];
  std::vsnprintf(text, sizeof text, format, args);
  if (enabled) {
    time_t now = static_cast<time_t>(BSS1_GetTime());
    struct tm local {};
    localtime_r(&now, &local);
    // No line break is added; the message has to bring its own.
    std::printf("%02u:%02u:%02u: %s", static_cast<unsigned>(local.tm_hour) % 24u,
                static_cast<unsigned>(local.tm_min) % 60u,
                static_cast<unsigned>(local.tm_sec) % 61u, text);
    std::fflush(stdout);
  }
  // Passed through "%s" so that percent signs in the finished text are not taken as formats.
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "%s", text);
}

void WUB_Base::consoleMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Before pluginInit has run there are no parameters, and the message can go only to the trace.
  writeConsole(theGlobalParms != nullptr && theGlobalParms->consoleEnabled(), format, args);
  va_end(args);
}

void WUB_Base::debugConsoleMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeConsole(theGlobalParms != nullptr && theGlobalParms->debugConsoleEnabled(), format, args);
  va_end(args);
}
