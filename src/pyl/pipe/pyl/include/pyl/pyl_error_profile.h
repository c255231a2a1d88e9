// The error profile a failed call runs, and the message data of the failed
// call. Directory exits fill the profile from a profile entry and
// error-analysis exits read and change both, so field order and widths are
// fixed.
#pragma once

#include <cstdint>

// Report actions, one bit each: what a profile asks for, what a call
// allows and what was done.
inline constexpr uint32_t PYLACTION_NOTIFY = 0x01;
inline constexpr uint32_t PYLACTION_EMS = 0x02;
inline constexpr uint32_t PYLACTION_ALERT = 0x04;
inline constexpr uint32_t PYLACTION_LOG = 0x08;
inline constexpr uint32_t PYLACTION_RESET = 0x10;
inline constexpr uint32_t PYLACTION_NULL = 0x20;
inline constexpr uint32_t PYLACTION_EMSRAW = 0x40;
inline constexpr uint32_t PYLACTION_SYSLOG = 0x80;

inline constexpr int PYL_PROFILE_NAME_SIZE = 132;

inline constexpr uint32_t PYLERRPROFILE_VERSION_1 = 1;

// VelaConfigFlags: the element fields an exception carries.
inline constexpr uint32_t PYLEPVELA_ELEMENT_NAME = 0x01;
inline constexpr uint32_t PYLEPVELA_ELEMENT_TYPE = 0x02;
inline constexpr uint32_t PYLEPVELA_QUEUE_NAME = 0x04;
inline constexpr uint32_t PYLEPVELA_COMPONENT_NAME = 0x08;
inline constexpr uint32_t PYLEPVELA_SERVICE_NAME = 0x10;
inline constexpr uint32_t PYLEPVELA_NODE_NAME = 0x20;

// ErrorFlags: the error data an exception carries.
inline constexpr uint32_t PYLEPERR_STATUS = 0x01;
inline constexpr uint32_t PYLEPERR_CALL_TYPE = 0x02;
inline constexpr uint32_t PYLEPERR_QUEUE_NAME = 0x04;

// TimeFlags: the exception carries a time stamp.
inline constexpr uint32_t PYLEPTIME_STAMP = 0x01;

// MessageFlags: what the default log data holds.
inline constexpr uint32_t PYLEPMSG_DATA = 0x01;
inline constexpr uint32_t PYLEPMSG_WORKFLOW = 0x02;

// An error profile, version 1 (428 bytes).
struct PYLERRPROFILE {
  uint32_t Version;                        // PYLERRPROFILE_VERSION_1
  uint32_t ActionFlags;                    // PYLACTION_...; 0: the default actions of the call
  uint32_t VelaConfigFlags;                // PYLEPVELA_...
  uint32_t SystemConfigFlags;              // non-zero: the whole system configuration
  uint32_t ErrorFlags;                     // PYLEPERR_...
  uint32_t TimeFlags;                      // PYLEPTIME_...
  uint32_t MessageFlags;                   // PYLEPMSG_...
  char EmsService[PYL_PROFILE_NAME_SIZE];  // empty: the connection's default
  char EmsApiProfile[PYL_PROFILE_NAME_SIZE];
  char NotifyApiProfile[PYL_PROFILE_NAME_SIZE];
  int32_t MaxMsg;  // most message bytes in the log data; 0: no log data; negative: no limit
};
static_assert(sizeof(PYLERRPROFILE) == 428);

inline constexpr uint32_t PYLERRMSGDATA_VERSION = 2;

// Message data of a failed call, handed to the error-analysis exits.
struct PYLERRMSGDATA {
  uint32_t Version;  // PYLERRMSGDATA_VERSION
  void* pRawData;    // data of a received message
  uint32_t RawDataLen;
  void* pNotifyMsg;  // message data of the notify message
  int32_t NotifyMsgLen;
  void* pNotifyTag;
  int32_t NotifyTagLen;
  void* pEmsMsg;  // message data of the exception message
  int32_t EmsMsgLen;
  void* pEmsTag;
  int32_t EmsTagLen;
  uint8_t MsgId[24];
  uint8_t CorrelId[24];
  int32_t Expiry;    // 0 is stored as -1
  int32_t Priority;  // 0 is stored as -1
  int32_t Persistence;
  int32_t Format;
  char FormatName[PYL_PROFILE_NAME_SIZE];
};
