// Records the core hands a transport exit (exit type 1). They hold
// pointers, so they are in-memory records of native layout, field order as
// the transport contract gives it.
#pragma once

#include <cstdint>

struct PYLPUTOPT;
struct PYLGETOPT;
struct PYLSECDEF;
struct PYLSYNC;

// Transport numbers (a transport exit's method).
inline constexpr int32_t PYLXPORT_MQSERIES = 1;
inline constexpr int32_t PYLXPORT_MSMQ = 2;
inline constexpr int32_t PYLXPORT_BMQ = 3;
inline constexpr int32_t PYLXPORT_TIB = 16;

// Transport exit slots (0 initialise, 1 terminate).
enum : uint32_t {
  PYLXPORT_OPEN = 2,       // int32_t (PYLXCTL*, HSTOREQ route, PYLROUTEDEF*)
  PYLXPORT_CLOSE = 3,      // int32_t (PYLXCTL*, HSTOREQ route)
  PYLXPORT_PUT = 4,        // int32_t (PYLXCTL*, PYLPUTOPT*, PYLSECDEF*, PYLXPUTREC*)
  PYLXPORT_GET = 5,        // int32_t (PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC*)
  PYLXPORT_SYNC = 6,       // int32_t (PYLXCTL*, uint32_t type, PYLSYNC*)
  PYLXPORT_DELETE = 7,     // int32_t (PYLXCTL*, const char* qualifiedQueue)
  PYLXPORT_HOST_NAME = 8,  // int32_t (PYLXCTL*, char host[PYLXPORT_HOST_SIZE])
  PYLXPORT_FUNCTIONS = 9
};

inline constexpr int PYLXPORT_NAME = 132;
inline constexpr int PYLXPORT_HOST_SIZE = 136;
inline constexpr int PYLXPORT_ID = 24;

// Options of a route's open (PYLROUTEDEF::Options), as the core sets them
// and the transport exits read them.
inline constexpr uint32_t PYLXOPEN_OUTPUT = 0x1;
inline constexpr uint32_t PYLXOPEN_INPUT = 0x2;
inline constexpr uint32_t PYLXOPEN_BROWSE = 0x4;
inline constexpr uint32_t PYLXOPEN_EXCLUSIVE = 0x8;  // input for this connection alone
inline constexpr uint32_t PYLXOPEN_CREATE = 0x10;
inline constexpr uint32_t PYLXOPEN_NON_TRANSACTIONAL = 0x20;  // puts and gets outside units
inline constexpr uint32_t PYLXOPEN_DELETE_ON_CLOSE = 0x40;
inline constexpr uint32_t PYLXOPEN_MUST_EXIST = 0x800;  // the queue must be there already

// Queue definition of an open (or a queue-manager connect).
struct PYLROUTEDEF {
  uint32_t Version;  // 2
  uint32_t Options;
  char QueueName[PYLXPORT_NAME + 1];  // queue@queue-manager
  char ModelQueue[PYLXPORT_NAME + 1];
  char QueueManager[PYLXPORT_NAME + 1];  // connect only
};

struct PYLXPUTREC {
  uint32_t Version;  // 1 at interface level 5, else 2
  const void* Data;
  uint32_t DataLength;
  uint32_t UserDataLength;
  uint8_t Identifier[PYLXPORT_ID];
  uint8_t MsgId[PYLXPORT_ID];     // out
  uint8_t CorrelId[PYLXPORT_ID];  // out
  int32_t Expiry;
  int32_t Priority;
  int32_t Persistence;
  int32_t ReplyKind;
  char ReplyTo[PYLXPORT_NAME];
  uint32_t NativeRoute;
  uint32_t SendWord;
  uint32_t RequestFlag1;
  uint32_t RequestFlag2;
  char QueueName[PYLXPORT_NAME];
  int32_t Format;
  char FormatName[PYLXPORT_NAME];
};

struct PYLXGETREC {
  uint32_t Version;  // 1 at interface level 5, else 2
  uint32_t BufferSize;
  void* Buffer;
  uint32_t DataLength;     // out; the length needed when the buffer is too small
  uint32_t MessageLength;  // out
  uint8_t Selector[PYLXPORT_ID];
  uint8_t MsgId[PYLXPORT_ID];
  uint8_t CorrelId[PYLXPORT_ID];
  int32_t Expiry;
  int32_t Priority;
  int32_t MsgType;
  int32_t Persistence;
  int32_t Format;
  int32_t Feedback;
  uint32_t Unused[2];
  uint32_t Retry;
  char ReplyTo[PYLXPORT_NAME];
  uint32_t Result1;
  uint32_t Result2;
  uint8_t ResultArea[500];
  char FormatName[PYLXPORT_NAME];  // taken from level 6 on
  int32_t PutSeconds;
  int32_t PutMillis;
};
