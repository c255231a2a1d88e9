// Recording an error of the core into the calling thread's context.
#pragma once

#include <cstdint>

#include "pylxtra/pyl_error.h"

namespace pyl {
struct PylThreadContext;

// A text and its length (0 for none).
struct MeasuredText {
  const char* text;
  uint32_t length;
};

// The texts an error-information record keeps, in their stored order.
struct ErrorInfoTexts {
  MeasuredText module;  // the source file's name
  MeasuredText build;   // the build stamp
  MeasuredText function;
  MeasuredText message;
};

// The texts of a record stored from a source path; any may be null.
ErrorInfoTexts errorInfoTexts(const char* sourceFile, const char* function, const char* message);

}  // namespace pyl

extern "C" {

// Records one error for the calling thread: into the error status record
// (pylStoreError) and the error-information image, traced and, by the log
// mask, logged. The texts may be null. Completion code 2.
void pylRecordError(uint32_t returnCode, uint32_t opType, uint32_t reason, int32_t position,
                    uint32_t errorType, int32_t line, const char* function, const char* revision,
                    const char* sourceFile, const char* message);

// Stores one error into the context's error-information image.
void pylStoreErrInfo(pyl::PylThreadContext* context, uint32_t compCode, uint32_t returnCode,
                     uint32_t opType, uint32_t reason, int32_t position, uint32_t errorType,
                     int32_t line, const char* function, const char* revision,
                     const char* sourceFile, const char* message);

}  // extern "C"

// The same with the texts already measured: a caller that stores one
// record again and again (the success of every call) measures its texts
// once, in storage that lives and stays unchanged as long as the process;
// a text buffer that still holds them is not written again.
void pylStoreErrInfo(pyl::PylThreadContext* context, uint32_t compCode, uint32_t returnCode,
                     uint32_t opType, uint32_t reason, int32_t position, uint32_t errorType,
                     int32_t line, const pyl::ErrorInfoTexts& texts);

namespace pyl {

// Zeroes the error status record and, unless errors are held, the status
// word of the error-information image (the start of every call).
void clearRecordedErrors(PylThreadContext& context);

// The return code of the calling thread's main result, 0 when none is
// recorded.
uint32_t mainReturnCode();

// True when the error type is one the context's log mask writes to the user log.
bool errorIsLogged(const PylThreadContext& context, uint32_t errorType);

// A call that answers one return code by asking again (a buffer too small,
// grown and offered once more) holds one of these around its attempts.
// While it lives, an error of that code recorded on this thread is stored
// as usual but neither logged nor written to the failure trace: an attempt
// that is retried and then succeeds is no failure. A caller that gives up
// calls report(), which logs and dumps the held error as recording would
// have. Scopes nest; the innermost decides.
class PylExpectedError {
 public:
  explicit PylExpectedError(uint32_t returnCode);
  ~PylExpectedError();
  PylExpectedError(const PylExpectedError&) = delete;
  PylExpectedError& operator=(const PylExpectedError&) = delete;

  // Whether an error of `returnCode` recorded now is held by a scope of
  // this thread; a held error is remembered as `stored` with its type.
  static bool hold(uint32_t returnCode, const PYLSUBERROR* stored, uint32_t errorType);
  // Logs and dumps the held error when the thread's status still holds it.
  void report();

 private:
  uint32_t returnCode_;
  const PYLSUBERROR* held_ = nullptr;
  uint32_t heldType_ = 0;
  PylExpectedError* outer_;
};

}  // namespace pyl

// Records an error with this source file and line.
#define PYL_RECORD_ERROR(rc, opType, reason, position, errorType, text)                         \
  pylRecordError((rc), (opType), (reason), (position), (errorType), __LINE__, nullptr, nullptr, \
                 __FILE__, (text))

// The common form of the core's own failures: operation type 0, the return
// code as reason.
#define PYL_RECORD_CORE_ERROR(rc, position, errorType, text) \
  PYL_RECORD_ERROR((rc), PYLOPTYPE_PYL, (rc), (position), (errorType), (text))
