// The thread context: everything the core keeps for one calling thread.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "core/memory_block.h"
#include "core/pyl_mutex.h"
#include "pyl/pyl_error_info.h"
#include "pyl/pyl_types.h"
#include "pylxtra/pyl_error.h"

struct PYLCALLRECORD;

namespace pyl {

struct PylTrailerState;  // the trailer block's reusable buffers
struct PylExitInstance;
struct PylEnvironmentData;
struct ErrorInfoTexts;  // texts of an error-information record measured once

inline constexpr int PYL_SYSCONFIG_TEXT = 132;
inline constexpr int PYL_NODE_NAME_MAX = 64;
inline constexpr int PYL_LOG_FILE_NAME = 133;
inline constexpr int PYL_NODE_KEY_SIZE = 8;

// Context flags.
inline constexpr uint32_t PYL_CTX_MUTEXES = 0x1;      // the three context mutexes exist
inline constexpr uint32_t PYL_CTX_SYSCONFIG = 0x2;    // system configuration read
inline constexpr uint32_t PYL_CTX_TERMINATING = 0x4;  // a connection is being terminated
inline constexpr uint32_t PYL_CTX_ENVDATA = 0x8;      // environment data held
inline constexpr uint32_t PYL_CTX_FASTPATH = 0x100;   // MQ fast path forced on

// No theme-identifier base held.
inline constexpr uint16_t PYL_NO_ID_BASE = 0xFFFF;

struct PylSystemConfig {
  char programName[PYL_SYSCONFIG_TEXT];
  char userId[PYL_SYSCONFIG_TEXT];
  char domainName[PYL_SYSCONFIG_TEXT];
  char nodeName[PYL_NODE_NAME_MAX + 1];
};

struct PylUserLogSettings {
  int32_t retryDelay;
  int32_t retryCount;
  char fileName[PYL_LOG_FILE_NAME];
};

// First context mutex, the chain of thread-scoped blocks and the released
// blocks the thread keeps (its own, used by the owner thread alone).
struct PylBufferAnchor {
  PylMutex mutex;
  PylBlockList blocks;
  PylSpareBlocks spares;
};

// The unique part of the thread's theme identifiers.
struct PylIdState {
  uint32_t processId;
  uint32_t seconds;
  uint16_t millisAndSequence;
  uint16_t counter;  // PYL_NO_ID_BASE while no base is held
};

// Second context mutex, theme identifiers and the theme list.
struct PylNodeIdentity {
  PylMutex mutex;
  PylIdState idState;
  uint32_t signature;  // PYL_NODE_SIGNATURE
  char nodeKey[PYL_NODE_KEY_SIZE];
  HTHEME themeHead;
  HTHEME themeTail;
};

// Third context mutex and the thread's inline-service data blocks.
struct PylIlsAnchor {
  PylMutex mutex;
  HPYLILS first;
  HPYLILS last;
};

struct PylThreadContext {
  PYLERROR errorStatus;
  uint32_t callState;
  uint32_t errorActions;
  uint32_t callType;
  PylSystemConfig sysConfig;
  // Reached through callRecordOf: the gate clears it only when the call
  // before touched it.
  PYLCALLRECORD* callRecordBlock;
  uint32_t callRecordTouched;
  pthread_t ownerThread;
  uint32_t logMask;
  PylUserLogSettings userLog;
  uint32_t flags;  // PYL_CTX_...
  PylBufferAnchor buffers;
  PylNodeIdentity node;
  PylIlsAnchor ils;
  PylTrailerState* trailerState;
  HPYL callInProgress;
  HPYL firstConnection;
  HPYL lastConnection;
  PylEnvironmentData* environmentData;
  PYLERRINFO_1 errorInfo;
  char* mainText;
  uint32_t mainTextSize;
  char* subText;
  uint32_t subTextSize;
  // The measured-once texts each buffer holds as last stored, else null.
  const ErrorInfoTexts* mainTextHolds;
  const ErrorInfoTexts* subTextHolds;
  uint32_t recordingGuard;
  uint32_t errorActionFlag;  // the core's own work: errors do not reach errorInfo
  void* pendingServiceTrailers;
  PylThreadContext* next;
  uint32_t logLocalTime;
  PylExitInstance* exitInstances;  // newest first
};

// The process mutexes, created once and never destroyed.
struct PylProcessMutexes {
  PylMutex contextList;
  PylMutex module;
  PylMutex themeId;
  PylMutex exit;
};
PylProcessMutexes& processMutexes();

// Computes the node name from PYLNODENAME's value (null when unset) and the
// computer name: at most 64 characters; a value ending in ':' gets the
// computer name appended when both fit.
void composeNodeName(const char* envValue, const char* computerName,
                     char (&nodeName)[PYL_NODE_NAME_MAX + 1]);

// The context of the thread, or null when it has none.
PylThreadContext* contextOfThread(pthread_t thread);

// A flag test asked by every block release: inline.
inline bool contextIsTerminating(const PylThreadContext& context) {
  return context.flags & PYL_CTX_TERMINATING;
}

// The context's call record, or null when it has none, marked as touched:
// the next call's gate then clears it, a call that never reaches it leaves
// it as its gate left it.
inline PYLCALLRECORD* callRecordOf(PylThreadContext* context) {
  if (!context || !context->callRecordBlock) return nullptr;
  context->callRecordTouched = 1;
  return context->callRecordBlock;
}

}  // namespace pyl

// The calling thread's context, created on first use; null when it can
// neither be found nor created.
pyl::PylThreadContext* pylContextAccess();

// Fills a newly allocated context; 1 or 0.
int32_t pylSetThreadConfig(pyl::PylThreadContext* context, pthread_t thread,
                           PYLCALLRECORD* callRecord);

// Removes and frees a context.
void pylTerminateThread(pyl::PylThreadContext* context);
