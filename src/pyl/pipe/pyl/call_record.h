// The records the error profile of a failed call works on: the report-action
// mask, the error profile, the per-thread call record and its message data.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

struct PYLEXCEPTION;
struct PYLMSG;
struct PYLSERVACT_2;
struct PYLSYNC;
struct PYLLOGDATA;
struct PYLWFLOW_5;

// Report actions, one bit each.
inline constexpr uint32_t PYLACTION_NOTIFY = 0x01;
inline constexpr uint32_t PYLACTION_EMS = 0x02;
inline constexpr uint32_t PYLACTION_ALERT = 0x04;
inline constexpr uint32_t PYLACTION_LOG = 0x08;
inline constexpr uint32_t PYLACTION_RESET = 0x10;
inline constexpr uint32_t PYLACTION_NULL = 0x20;
inline constexpr uint32_t PYLACTION_EMSRAW = 0x40;
inline constexpr uint32_t PYLACTION_SYSLOG = 0x80;

inline constexpr int PYL_PROFILE_NAME_SIZE = 132;

// An error profile, version 1.
struct PYLERRPROFILE {
  uint32_t Version;
  uint32_t ActionFlags;        // 0: the default actions of the call
  uint32_t VelaConfigFlags;
  uint32_t SystemConfigFlags;
  uint32_t ErrorFlags;
  uint32_t TimeFlags;
  uint32_t MessageFlags;
  char EmsService[PYL_PROFILE_NAME_SIZE];
  char EmsApiProfile[PYL_PROFILE_NAME_SIZE];
  char NotifyApiProfile[PYL_PROFILE_NAME_SIZE];
  int32_t MaxMsg;              // 0: no default log data; negative: no limit
};

inline constexpr uint32_t PYLERRMSGDATA_VERSION = 2;

// Message data of a failed call, handed to the error-analysis exits.
struct PYLERRMSGDATA {
  uint32_t Version;  // PYLERRMSGDATA_VERSION
  void* pRawData;
  uint32_t RawDataLen;
  void* pNotifyMsg;
  int32_t NotifyMsgLen;
  void* pNotifyTag;
  int32_t NotifyTagLen;
  void* pEmsMsg;
  int32_t EmsMsgLen;
  void* pEmsTag;
  int32_t EmsTagLen;
  uint8_t MsgId[24];
  uint8_t CorrelId[24];
  int32_t Expiry;
  int32_t Priority;
  int32_t Persistence;
  int32_t Format;
  char FormatName[PYL_PROFILE_NAME_SIZE];
};

// Disallowed actions of a call.
inline constexpr uint32_t PYLDISALLOW_EMS = 0x01;
inline constexpr uint32_t PYLDISALLOW_NOTIFY = 0x02;
inline constexpr uint32_t PYLDISALLOW_ALERT = 0x04;
inline constexpr uint32_t PYLDISALLOW_TRANSFORM = 0x10;
inline constexpr uint32_t PYLDISALLOW_ANALYSIS = 0x20;
// Not a restriction: the call is a peek.
inline constexpr uint32_t PYLCALLREC_PEEK = 0x08;

// The record of the API call in progress, one per thread context; the call
// gate resets it at the start of every call that is not nested.
struct PYLCALLRECORD {
  uint32_t DisallowedActions;
  uint32_t ReportInProgress;
  PYLEXCEPTION* Exception;
  HTHEME Theme;
  char QueueName[PYL_PROFILE_NAME_SIZE];
  PYLWFLOW_5* Workflow;
  uint8_t ThemeId[24];
  uint32_t Actions;
  uint32_t RequestedActions;
  uint32_t PerformedActions;
  PYLMSG* ReportMessage;
  PYLERRMSGDATA MessageData;
  PYLSERVACT_2* ServiceAction;
  PYLSYNC* FailedSync;
  char ErrorProfileName[PYL_PROFILE_NAME_SIZE];
  char EmsService[PYL_PROFILE_NAME_SIZE];
  char EmsApiProfile[PYL_PROFILE_NAME_SIZE];
  char NotifyApiProfile[PYL_PROFILE_NAME_SIZE];
  int32_t Reserved;  // -1 after the reset
  PYLLOGDATA* UserLogData;
  PYLLOGDATA* SystemLogData;
  PYLLOGDATA* AlertData;
  uint32_t PutOptions;
  char FormatName[PYL_PROFILE_NAME_SIZE];
  uint8_t MsgId[24];
  uint8_t CorrelId[24];
};

namespace pyl {

// All fields zero, then the message data's version 2 and the reserved word -1.
void resetCallRecord(PYLCALLRECORD& record);

}  // namespace pyl
