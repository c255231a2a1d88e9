// The exception record: one exception with its time, element, system,
// error and user data. Applications fill one to report an error or put an
// exception message and get one back from an interpreted exception
// message; an exception message carries it as text in its exception
// trailer. In-memory record: field order and widths as the API gives them,
// the user data buffer's pointer native.
#pragma once

#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"
#include "pylxtra/pyl_error.h"

inline constexpr uint32_t PYLEXCEPTION_SIGNATURE = 0x594C4558;  // "YLEX"
inline constexpr uint32_t PYLEXCEPTION_VERSION_2 = 2;
inline constexpr uint32_t PYLEXCPART_VERSION_1 = 1;  // each of the four parts

// ExceptionFlags: the parts the record carries.
inline constexpr uint32_t PYLEXC_TIMESTAMP = 0x01;
inline constexpr uint32_t PYLEXC_VELA_CONFIG = 0x02;
inline constexpr uint32_t PYLEXC_SYSTEM_CONFIG = 0x04;
inline constexpr uint32_t PYLEXC_ERROR_DATA = 0x08;
inline constexpr uint32_t PYLEXC_USER_DATA = 0x10;

// EnvironmentType: family in the high byte, system in the next one.
inline constexpr uint32_t PYLENV_INTEL_WINDOWS_NT = 0x01010000;

inline constexpr int PYLEXC_NAME_SIZE = 132;
inline constexpr int PYLEXC_NODE_NAME_SIZE = 64;

// Element configuration (600 bytes).
struct PYLVELACONFDATA {
  uint32_t Version;  // PYLEXCPART_VERSION_1
  char ElementName[PYLEXC_NAME_SIZE];
  int32_t ElementType;  // PYL_APPTYPE_...
  char QueueName[PYLEXC_NAME_SIZE];
  char ComponentName[PYLEXC_NAME_SIZE];
  char ServiceName[PYLEXC_NAME_SIZE];
  char NodeName[PYLEXC_NODE_NAME_SIZE];
};
static_assert(sizeof(PYLVELACONFDATA) == 600);

// System configuration (412 bytes).
struct PYLSYSCONFDATA {
  uint32_t Version;  // PYLEXCPART_VERSION_1
  uint32_t EnvironmentType;
  char DomainName[PYLEXC_NAME_SIZE];
  char UserId[PYLEXC_NAME_SIZE];
  char ProgramName[PYLEXC_NAME_SIZE];
  uint32_t ProcessId;
  uint32_t ThreadId;
};
static_assert(sizeof(PYLSYSCONFDATA) == 412);

// Error data of the failed call (592 bytes).
struct PYLERRORDATA {
  uint32_t Version;  // PYLEXCPART_VERSION_1
  PYLERROR Error;
  int32_t CallType;  // PYLCALLTYPE_...
  char QueueName[PYLEXC_NAME_SIZE];
};
static_assert(sizeof(PYLERRORDATA) == 592);

// User data: UserBufLen bytes in the buffer.
struct PYLUSERDATA {
  uint32_t Version;  // PYLEXCPART_VERSION_1
  PYLBUFFER UserBuf;
  int32_t UserBufLen;
};

struct PYLEXCEPTION {
  uint32_t Signature;       // PYLEXCEPTION_SIGNATURE
  uint32_t Version;         // PYLEXCEPTION_VERSION_2
  uint32_t ExceptionFlags;  // PYLEXC_...
  PYLTIMESTAMP TimeStamp;
  PYLVELACONFDATA VelaConfData;
  PYLSYSCONFDATA SystemConfData;
  PYLERRORDATA ErrorData;
  PYLUSERDATA UserData;
};
using PYLEXCEPTION_2 = PYLEXCEPTION;
