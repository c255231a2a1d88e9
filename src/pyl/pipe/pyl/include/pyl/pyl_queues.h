// Storage-queue and queue-manager definitions of the messaging function API.
#pragma once

#include <cstdint>

inline constexpr uint32_t PYLSTORQUEUEDEF_SIGNATURE = 0x594C5351;
inline constexpr uint32_t PYLQMGRDEF_SIGNATURE = 0x59514D44;
inline constexpr int PYLQUEUE_NAME = 132;

// Storage-queue options.
inline constexpr uint32_t PYLSQOPT_INPUT = 0x1;
inline constexpr uint32_t PYLSQOPT_OUTPUT = 0x2;
inline constexpr uint32_t PYLSQOPT_BROWSE = 0x4;

// A storage queue to open; the model queue name from version 2 on.
struct PYLSTORQUEUEDEF {
  uint32_t Signature;  // PYLSTORQUEUEDEF_SIGNATURE
  uint32_t Version;    // 1 or 2
  uint32_t Options;
  char QueueName[PYLQUEUE_NAME];
  char ModelQueue[PYLQUEUE_NAME];  // version 2
};

// A queue manager to connect to.
struct PYLQMGRDEF {
  uint32_t Signature;  // PYLQMGRDEF_SIGNATURE
  uint32_t Version;    // 1
  int32_t Transport;   // transport number
  uint32_t Options;    // values 1, 2, 4
  char QueueManager[PYLQUEUE_NAME];
};
