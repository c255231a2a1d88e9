// The per-thread call record the error profile of a failed call works on.
// The profile, the report actions and the message data are public records.
#pragma once

#include <cstdint>

#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_exception.h"
#include "pyl/pyl_types.h"

struct PYLMSG;
struct PYLSERVACT_2;
struct PYLSYNC;
struct PYLLOGDATA;
struct PYLWFLOW_5;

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
