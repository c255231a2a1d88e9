/* The end-to-end watch add-on's interface as the agent calls it: the two
 * libraries "EZNER" (requests) and "EZNLOGVELA" (logging), their entry
 * points, the fields of the add-on's entry buffer the agent touches, and
 * the log record the agent hands to logVelaETE. Both sides include this
 * header; the add-on's libraries are loaded by the agent, never linked. */
#ifndef LUMETRA_LUMETRA_API_H
#define LUMETRA_LUMETRA_API_H

#include <stdint.h>
#include <string.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMETRA_API_VERSION "V1.1.0"
#define LUMETRA_LOG_API_VERSION "V1.0.0"
/* Every version text fits this buffer with its NUL. */
#define LUMETRA_VERSION_BYTES 16

/* The entry buffer: 1220 bytes owned by the caller. Texts are NUL padded;
 * words are 32-bit little-endian at these byte offsets. */
#define LUMETRA_ENTRY_BYTES 1220
#define LUMETRA_TASK_TITLE 0
#define LUMETRA_TASK_TITLE_BYTES 512
#define LUMETRA_EXE_NAME 512
#define LUMETRA_EXE_NAME_BYTES 32
#define LUMETRA_STATUS 544
#define LUMETRA_START_TIME 564
#define LUMETRA_ELAPSED_TIME 568
#define LUMETRA_END_TIME 572
#define LUMETRA_BROWSE_TIME 576
#define LUMETRA_HOST_NAME 596
#define LUMETRA_HOST_NAME_BYTES 256
#define LUMETRA_NETWORK_NAME 852
#define LUMETRA_NETWORK_NAME_BYTES 256
#define LUMETRA_NETWORK_ADDRESS 1108
#define LUMETRA_NETWORK_ADDRESS_BYTES 112
/* The completion status the agent writes when it completes an entry itself. */
#define LUMETRA_STATUS_AGENT_COMPLETED 8

/* Codes of OpenRequest, GetActiveEntry and QueryEntryComplete. */
#define LUMETRA_OK 0
#define LUMETRA_NOT_YET (-1)
#define LUMETRA_FOUND_COMPLETE (-2)
#define LUMETRA_NOT_OPENED 2

typedef struct LumetraTime {
  uint32_t seconds;
  uint32_t millis;
} LumetraTime;

/* One intermediate hop of a message. Texts stay the caller's. */
typedef struct VelaLogComponent {
  LumetraTime sendTime;
  LumetraTime receiveTime;
  uint32_t serviceTime; /* milliseconds */
  uint32_t sendLength;
  uint32_t receiveLength;
  const char* component;
  const char* element;
  const char* node;
  const char* nickName;
} VelaLogComponent;

/* The header of the log record; numComponents components follow it in
 * the same block (VelaLogComponents). */
typedef struct VelaLogRecord {
  const char* themeId; /* 48 hexadecimal digits */
  const char* service;
  const char* client;
  const char* node;
  const char* nickName;
  LumetraTime sendTime;
  LumetraTime receiveTime;
  uint32_t velaETE; /* milliseconds, as the durations below */
  uint32_t serviceTime;
  uint32_t transportTime;
  uint32_t sendLength;
  uint32_t receiveLength;
  uint32_t numComponents;
} VelaLogRecord;

static inline VelaLogComponent* VelaLogComponents(VelaLogRecord* record) {
  return (VelaLogComponent*)(record + 1);
}
static inline const VelaLogComponent* VelaLogComponentsConst(const VelaLogRecord* record) {
  return (const VelaLogComponent*)(record + 1);
}

/* A 32-bit word of the entry buffer, and its store. */
static inline uint32_t LumetraEntryWord(const char* entry, int offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= (uint32_t)(unsigned char)entry[offset + i] << (8 * i);
  return value;
}
static inline void LumetraPutEntryWord(char* entry, int offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) entry[offset + i] = (char)(value >> (8 * i));
}

/* Writes a version text into the caller's buffer of LUMETRA_VERSION_BYTES. */
static inline void LumetraPutVersion(char* buffer, const char* version) {
  strncpy(buffer, version, LUMETRA_VERSION_BYTES - 1);
  buffer[LUMETRA_VERSION_BYTES - 1] = 0;
}

/* The system tick count both sides measure user actions in: milliseconds
 * of the monotonic clock, wrapping at 32 bits. Strict ISO C has no such
 * clock: there it comes with the POSIX interfaces (_POSIX_C_SOURCE). */
#if defined(__cplusplus) || (defined(_POSIX_C_SOURCE) && _POSIX_C_SOURCE >= 199309L)
static inline uint32_t LumetraTickCount(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}
#endif

/* "EZNER" */
typedef int32_t (*LumetraOpenRequestFn)(int32_t entries, int32_t completeSeconds,
                                        int32_t activeSeconds);
typedef int32_t (*LumetraGetActiveEntryFn)(char* entry, int32_t processId);
typedef int32_t (*LumetraQueryEntryCompleteFn)(char* entry);
typedef int32_t (*LumetraCloseRequestFn)(void);
typedef int32_t (*LumetraGetVersionFn)(char* version);
/* "EZNLOGVELA"; entry may be null (no window data for the message). */
typedef int32_t (*LumetraLogVelaFn)(char* entry, const VelaLogRecord* record, int32_t days);

#ifdef __cplusplus
}
#endif

#endif
