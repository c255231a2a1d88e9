// The interface of error-analysis exits (exit type 5): the description of
// an error the core hands the exit's analysis function, and the answer in
// which the exit names what it wants changed. Exit libraries include this
// header; nothing of pyl is linked.
#pragma once

#include <cstdint>

#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_types.h"

struct PYLEXCEPTION;
struct PYLLOGDATA;
struct PYLSERVACT_2;

// Function table of an error-analysis exit: initialise, terminate, analyse.
inline constexpr uint32_t PYLXSLOT_ANALYSE = 2;
inline constexpr uint32_t PYLXERR_FUNCTIONS = 3;

// PYLERRDETAIL versions by interface level.
inline constexpr uint32_t PYLERRDETAIL_VERSION_1 = 1;  // levels 3 and 4
inline constexpr uint32_t PYLERRDETAIL_VERSION_2 = 2;  // levels 5 and 6

// The error as the exit sees it; rebuilt for every exit. The records it
// points to live for the exit's call only.
struct PYLERRDETAIL {
  uint32_t Version;
  uint32_t Disallowed;           // the call's disallowed actions
  PYLEXCEPTION* pException;      // the exception record of the error
  PYLERRPROFILE* pProfile;       // the profile in force
  PYLERRMSGDATA* pMsgData;       // the call's message data
  PYLSERVACT_2* pServiceAction;  // of the failed send or receive; may be null
  void* pWorkflow;  // PYLWFLOW_5 (levels 5, 6), PYLWFLOW_4 (level 4), PYLWFLOW_3 (level 3); may be
                    // null
};

inline constexpr uint32_t PYLERRRESULT_VERSION_1 = 1;  // during the call, levels 3 to 5
inline constexpr uint32_t PYLERRRESULT_VERSION_2 = 2;

// Changes: which fields of the answer the exit has set.
inline constexpr uint32_t PYLERRCHG_NOTIFY_MSG = 0x0001;
inline constexpr uint32_t PYLERRCHG_NOTIFY_MSG_LEN = 0x0002;
inline constexpr uint32_t PYLERRCHG_NOTIFY_TAG = 0x0004;
inline constexpr uint32_t PYLERRCHG_NOTIFY_TAG_LEN = 0x0008;
inline constexpr uint32_t PYLERRCHG_EMS_MSG = 0x0010;
inline constexpr uint32_t PYLERRCHG_EMS_MSG_LEN = 0x0020;
inline constexpr uint32_t PYLERRCHG_EMS_TAG = 0x0040;
inline constexpr uint32_t PYLERRCHG_EMS_TAG_LEN = 0x0080;
inline constexpr uint32_t PYLERRCHG_RAW_DATA = 0x0100;
inline constexpr uint32_t PYLERRCHG_RAW_DATA_LEN = 0x0200;
inline constexpr uint32_t PYLERRCHG_EXCEPTION = 0x0400;
inline constexpr uint32_t PYLERRCHG_PROFILE = 0x0800;
inline constexpr uint32_t PYLERRCHG_USER_LOG = 0x1000;
inline constexpr uint32_t PYLERRCHG_ALERT = 0x2000;
inline constexpr uint32_t PYLERRCHG_SYS_LOG = 0x4000;

// The exit's answer; zeroed before each call. Only the addresses of
// returned buffers and records are taken: they stay the exit's and must
// remain valid until the error profile's actions have run.
struct PYLERRRESULT {
  uint32_t Version;
  uint32_t Changes;  // PYLERRCHG_...
  PYLBUFFER NotifyMsg;
  int32_t NotifyMsgLen;
  PYLBUFFER NotifyTag;
  int32_t NotifyTagLen;
  PYLBUFFER EmsMsg;
  int32_t EmsMsgLen;
  PYLBUFFER EmsTag;
  int32_t EmsTagLen;
  PYLBUFFER RawData;
  int32_t RawDataLen;
  PYLEXCEPTION* pException;
  PYLERRPROFILE* pProfile;
  PYLLOGDATA* pUserLog;
  PYLLOGDATA* pAlert;
  PYLLOGDATA* pSysLog;
};

// The analysis function (slot PYLXSLOT_ANALYSE); nonzero: success, and the
// answer is looked at.
using PYLXANALYSEFUNC = int32_t (*)(PYLXCTL* ctl, PYLERRDETAIL* detail, PYLERRRESULT* result);
