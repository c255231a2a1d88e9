// Base of every file-transfer class: the last-error record the failing
// operation fills, the lock, optional sharing through the resource manager,
// expiry helpers and the small text utilities the other areas share.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "wub_lock.h"
#include "wub_memory.h"
#include "wub_status.h"

class WUB_GlobalParameters;
struct WUB_FileDescriptor;
struct WUB_ExtendedFileDescriptor;
struct WUB_OS390AllocParms;
struct WUB_VSAMAllocParms;
struct WUB_ReceiveResponse;

class WUB_Base : public WUB_Memory {
 public:
  // With a resource name the object is registered with the resource manager
  // and deleted after its last dropUsage.
  explicit WUB_Base(const char* resourceName = nullptr);
  virtual ~WUB_Base();
  WUB_Base(const WUB_Base&) = delete;
  WUB_Base& operator=(const WUB_Base&) = delete;

  // Records the error and returns status unchanged. The texts are copied;
  // source file, function and API must outlive the object.
  WUB_Status setError(WUB_Status status, const char* sourceFile, const char* function, int line,
                      int32_t nativeError = 0, int32_t reason = 0, const char* errorValue = nullptr,
                      const char* errorInfo = nullptr, const char* api = nullptr,
                      int32_t errnoValue = 0);
  // Copies another object's last error (errno 0); with errorValue that
  // text stands in for the other's value.
  WUB_Status setError(const WUB_Base& other, const char* errorValue = nullptr);
  // The same keeping the other's errno, whose system text ("No space left
  // on device") becomes the error info where the other has none: what a
  // peer is told of a failed write.
  WUB_Status setErrorWithSystemText(const WUB_Base& other, const char* errorValue = nullptr);
  void setErrno(int32_t errnoValue);

  WUB_Status getStatus() const { return status_; }
  int32_t getLastNativeError() const { return nativeError_; }
  int getLastErrorLinenum() const { return line_; }
  int32_t getLastErrorReason() const { return reason_; }
  int32_t getLastErrno() const { return errno_; }
  const char* getLastErrorSourceFile() const { return sourceFile_; }
  const char* getLastErrorFunction() const { return function_; }
  const char* getLastErrorInfo() const { return errorInfo_; }
  const char* getLastErrorValue() const { return errorValue_; }
  const char* getLastErrorAPI() const { return api_; }
  const char* getLastErrnoText() const { return errnoText_; }

  static const char* getStatusText(int32_t status) { return WUB_GetStatusText(status); }
  static const char* getStatusMessage(int32_t status) { return WUB_GetStatusMessage(status); }
  static int32_t getStatusCodeFromText(const char* text) { return WUB_GetStatusCodeFromText(text); }

  // Shared objects: one more user, one user less (0 both).
  int addUsage();
  int dropUsage();
  static void destroyObject(void* object);

  // Creates the process's global parameters from the environment and holds
  // one usage of them; 1 when they cannot be created.
  static WUB_Status pluginInit();
  // The process's global parameters, or null before pluginInit.
  static WUB_GlobalParameters* globalParameters();
  // Time-stamped messages on standard output when WUB_CONSOLE (or
  // WUB_DEBUGCONSOLE) is set; the text goes to the detail trace as well.
  static void consoleMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void debugConsoleMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // Times are the basic-services seconds of the process clock.
  WUB_Status setExpireTime(int64_t* expiry, uint32_t seconds);
  WUB_Status testExpired(int64_t expiry);
  WUB_Status setupRequestTimeout(int64_t* expiry, uint32_t seconds);
  // "hh:mm:ss" local time in the object's own buffer.
  const char* convertTime(int64_t time);

  // base to the power exponent (>= 1) in wrapping 32-bit arithmetic.
  static uint32_t power(uint32_t base, uint32_t exponent);
  // Ends text at its first blank within length bytes (the whole string if 0).
  static char* trim(char* text, size_t length);
  static char* WUBStrupr(char* text);
  // First position of pattern in area, or null.
  static const uint8_t* findBytes(const uint8_t* area, size_t areaLength, const uint8_t* pattern,
                                  size_t patternLength);

  // Detail traces of the wire records (wire/wub_record_trace.cpp), one
  // line a field under its label padded to 33 characters. Passwords are
  // never traced.
  void traceFileDescriptor(const WUB_FileDescriptor& descriptor) const;
  void traceExtendedFileDescriptor(const WUB_ExtendedFileDescriptor& descriptor) const;
  void traceResponse(const WUB_ReceiveResponse& response) const;
  static void traceOS390AllocParms(const WUB_OS390AllocParms& parms);
  static void traceVSAMAllocParms(const WUB_VSAMAllocParms& parms);

  WUB_Lock lock;

 protected:
  // The global parameters taken at construction (null before pluginInit).
  WUB_GlobalParameters* globalParms_ = nullptr;
  // Prints format with its time stamp when enabled, and traces it.
  static void writeConsole(bool enabled, const char* format, va_list args);

 private:
  uint32_t resourceObject_ = 0;
  uint32_t resourceClass_ = 0;
  bool registered_ = false;
  WUB_Status status_ = WUB_Success;
  int32_t nativeError_ = 0;
  int32_t reason_ = 0;
  int32_t errno_ = 0;
  const char* sourceFile_ = nullptr;
  const char* function_ = nullptr;
  int line_ = 0;
  const char* api_ = nullptr;
  char* errorInfo_ = nullptr;
  char* errorValue_ = nullptr;
  char* errnoText_ = nullptr;
  char timeText_[10] = {};
};
