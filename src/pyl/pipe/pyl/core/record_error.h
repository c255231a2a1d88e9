// Recording an error of the core into the calling thread's context.
#pragma once

#include <cstdint>

namespace pyl {
struct PylThreadContext;
}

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

namespace pyl {

// Zeroes the error status record and, unless errors are held, the status
// word of the error-information image (the start of every call).
void clearRecordedErrors(PylThreadContext& context);

// True when the error type is one the context's log mask writes to the user log.
bool errorIsLogged(const PylThreadContext& context, uint32_t errorType);

}  // namespace pyl

// Records an error with this source file and line.
#define PYL_RECORD_ERROR(rc, opType, reason, position, errorType, text)                         \
  pylRecordError((rc), (opType), (reason), (position), (errorType), __LINE__, nullptr, nullptr, \
                 __FILE__, (text))

// The common form of the core's own failures: operation type 0, the return
// code as reason.
#define PYL_RECORD_CORE_ERROR(rc, position, errorType, text) \
  PYL_RECORD_ERROR((rc), PYLOPTYPE_PYL, (rc), (position), (errorType), (text))
