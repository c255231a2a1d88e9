// Error results of the messaging family: storing them into a thread's error
// status and turning them into text.
#pragma once

#include <cstdint>

#include "pylxtra/pyl_error_codes.h"
#include "pylxtra_export.h"

inline constexpr uint32_t PYLERRSTAT_MAIN = 0x1;
inline constexpr uint32_t PYLERRSTAT_SUB = 0x2;
inline constexpr uint32_t PYLSUBERRINFO_SIGNATURE = 0x594C5345;  // "YLSE"
inline constexpr int PYL_ERROR_DATA_SIZE = 200;

// One error result (224 bytes).
struct PYLSUBERROR {
  uint32_t CompCode;
  uint32_t ReturnCode;
  uint32_t OpType;
  uint32_t Reason;
  int32_t Position;
  uint32_t ErrorType;
  char Data[PYL_ERROR_DATA_SIZE];  // Data(text) Module(file:line) Build(stamp)
};

// Error status: the first member of every thread context (452 bytes).
struct PYLERROR {
  uint32_t Status;  // PYLERRSTAT_MAIN, PYLERRSTAT_SUB
  PYLSUBERROR Main;
  PYLSUBERROR Sub;
};

// Error information as the function API hands it out: 17 words, the texts
// by pointer and length (a length of 0: the text is absent).
struct PYLSUBERRINFO_1 {
  uint32_t Signature;  // PYLSUBERRINFO_SIGNATURE
  uint32_t Version;    // 1
  uint32_t LastCompCode;
  uint32_t LastReturnCode;
  uint32_t LastOpType;
  uint32_t LastReason;
  int32_t LastPosition;
  uint32_t LastErrorType;
  const char* LastModule;
  uint32_t LastModuleLen;
  const char* LastBuild;
  uint32_t LastBuildLen;
  const char* LastFunction;
  uint32_t LastFunctionLen;
  uint32_t LastLineNum;
  const char* Data;
  uint32_t DataLen;
};

// Option bit of the formatters: append the data part of a failed result.
inline constexpr uint32_t PYLFMT_DATA = 0x1;

extern "C" {

// Stores one error into the status record. errorType may carry
// PYLETYPE_PUSH or PYLETYPE_FORCE_MAIN. function and revision are accepted
// and not used; sourceFile and message may be null. When slot is given, it
// receives the address of the result written.
PYLXTRA_EXPORT void pylStoreError(PYLERROR* status, PYLSUBERROR** slot, uint32_t returnCode,
                                  uint32_t opType, uint32_t reason, int32_t position,
                                  uint32_t errorType, int32_t line, const char* function,
                                  const char* revision, const char* sourceFile,
                                  const char* message);

// Writes the one-line text of a result into buffer. On entry *size is the
// buffer's capacity; when the text did not fit, *size becomes the size
// needed (length plus one). The text is always terminated when capacity > 0;
// with capacity 0 (or a null buffer) nothing is written and only the size
// needed is reported.
PYLXTRA_EXPORT void pylDoFormatError(const PYLSUBERROR* result, uint32_t options, char* buffer,
                                     uint32_t* size);

// The same for an error-information record.
PYLXTRA_EXPORT void pylDoFormatErrInfo(const PYLSUBERRINFO_1* info, uint32_t options, char* buffer,
                                       uint32_t* size);

// The file name of a path: the part after its last '/' or '\'; null for null.
PYLXTRA_EXPORT const char* pylGetFileName(const char* path);

// "QUVO v2.0 <build id> <ddmmyy>", fixed at build time.
PYLXTRA_EXPORT const char* pylGetBuildStamp(void);

}  // extern "C"
