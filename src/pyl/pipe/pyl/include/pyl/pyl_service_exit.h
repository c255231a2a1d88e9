// The records a service exit gets on send and receive, and the action record
// in which it asks the core to change the message. Exit libraries include
// this header; nothing of pyl is linked.
#pragma once

#include <cstdint>

#include "pyl/pyl_directory_exit.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"

// Calling options of a service exit's descriptor.
inline constexpr uint32_t PYLSVCOPT_TRAILER = 0x1;     // called for its own trailer
inline constexpr uint32_t PYLSVCOPT_NO_TRAILER = 0x2;  // also without, unless the partner is native
inline constexpr uint32_t PYLSVCOPT_ALWAYS = 0x4;      // also for a native partner
inline constexpr uint32_t PYLSVCOPT_CONFIRMATIONS = 0x10;  // also for confirmation reports
inline constexpr uint32_t PYLSVCOPT_PHASE1 = 0x200;        // belongs to the 0x200 passes

// Phases of the passes.
inline constexpr uint32_t PYLSVC_PHASE0 = 0;
inline constexpr uint32_t PYLSVC_PHASE1 = 0x200;

// Action bits.
inline constexpr uint32_t PYLSACT_MSGBUFFER = 0x1;
inline constexpr uint32_t PYLSACT_MSGLEN = 0x2;
inline constexpr uint32_t PYLSACT_TAGBUFFER = 0x4;
inline constexpr uint32_t PYLSACT_TAGLEN = 0x8;
inline constexpr uint32_t PYLSACT_CODEPAGE = 0x10;       // receive
inline constexpr uint32_t PYLSACT_AUTHENTICATED = 0x20;  // receive
inline constexpr uint32_t PYLSACT_TRAILER = 0x40;        // send
inline constexpr uint32_t PYLSACT_ILSDATA = 0x80;
inline constexpr uint32_t PYLSACT_PERSIST_STORE = 0x100;
inline constexpr uint32_t PYLSACT_PERSIST_FETCH = 0x200;  // send
inline constexpr uint32_t PYLSACT_NO_TRANSFORM = 0x400;   // send
inline constexpr uint32_t PYLSACT_PRIORITY = 0x10000;
inline constexpr uint32_t PYLSACT_PERSISTENCE = 0x20000;
inline constexpr uint32_t PYLSACT_FORMAT = 0x40000;
inline constexpr uint32_t PYLSACT_EXPIRY = 0x80000;
inline constexpr uint32_t PYLSACT_MSG_CODEPAGE = 0x100000;
inline constexpr uint32_t PYLSACT_ENCODING = 0x200000;
inline constexpr uint32_t PYLSACT_FORMATNAME = 0x400000;
inline constexpr uint32_t PYLSACT_MESSAGE_FIELDS = 0x7F0000;

// Status bit of a received message an exit authenticated.

// Service-record flags.
inline constexpr uint32_t PYLSVCREC_APPLICATION = 0x1;  // not a bridge forward
inline constexpr uint32_t PYLSVCREC_PERSISTENT = 0x2;

// The action record, cleared with Version 1 before every call.
struct PYLSERVACT_2 {
  uint32_t Version;
  uint32_t Actions;  // PYLSACT_...
  PYLBUFFER MsgBuffer;
  int32_t MsgLen;
  PYLBUFFER TagBuffer;
  int32_t TagLen;
  PYLBUFFER Trailer;  // BufLen is the data length
  int32_t CodePage;
  int32_t Encoding;
  PYLBUFFER ILSData;  // BufLen is the data length
  uint32_t ILSWord;
  PYLMSG_3* pMessage;  // new field values of actions 0x10000 to 0x400000
};

// Send service record (version 5, or 4 with a version 4 workflow copy).
struct PYLSERVSEND {
  uint32_t Version;
  uint32_t Flags;  // PYLSVCREC_...
  PYLPUTOPT* pPutOptions;
  PYLSERVICE* pService;
  PYLSYNC* pSync;
  PYLMSG_3* pMessage;
  uint8_t ThemeId[24];
  PYLMSGFMTDTL* pFormat;
  PYLSECHDR* pSecurity;
  uint32_t NativePartner;
  void* pWorkflow;
  uint32_t ILSPresent;
  uint32_t ILSLength;
  void* pILSData;
  uint32_t ILSWord;
  void* pPersistent;
  uint32_t PersistentLength;
};

// Receive service record (version 5, or 4 with a version 4 workflow copy).
struct PYLSERVRCVE {
  uint32_t Version;
  uint32_t Flags;
  PYLGETOPT* pGetOptions;
  PYLSYNC* pSync;
  PYLMSG_3* pMessage;
  uint8_t ThemeId[24];
  PYLMSGFMTDTL* pFormat;
  uint32_t Reserved;
  uint32_t TrailerBlockLength;
  const char* pTrailerBlock;
  const char* pTrailer;  // this exit's trailer data, or null
  uint32_t TrailerLength;
  int32_t MaxMessage;  // -1: the library allocates the buffer
  PYLSECHDR* pSecurity;
  uint32_t NativePartner;
  void* pWorkflow;
  uint32_t ILSPresent;
  uint32_t ILSLength;
  void* pILSData;
  uint32_t ILSWord;
};

// Send service record of interface level 3 (version 3): the records it
// points to are in their version 2 forms, the workflow a version 3 copy, and
// it ends after the workflow.
struct PYLSERVSEND_3 {
  uint32_t Version;  // 3
  uint32_t Flags;
  PYLPUTOPT_2* pPutOptions;
  PYLSERVICE* pService;
  PYLSYNC* pSync;
  PYLMSG_2* pMessage;
  uint8_t ThemeId[24];
  PYLMSGFMTDTL* pFormat;  // version 2; its reporting word stays 0
  PYLSECHDR* pSecurity;
  uint32_t NativePartner;
  void* pWorkflow;  // PYLWFLOW_3
};

// Receive service record of interface level 3 (version 3): the version 2
// forms as on send; the inline-service data fields stay zero.
struct PYLSERVRCVE_3 {
  uint32_t Version;  // 3
  uint32_t Flags;
  PYLGETOPT_2* pGetOptions;
  PYLSYNC* pSync;
  PYLMSG_2* pMessage;
  uint8_t ThemeId[24];
  PYLMSGFMTDTL* pFormat;
  uint32_t Reserved;
  uint32_t TrailerBlockLength;
  const char* pTrailerBlock;
  const char* pTrailer;
  uint32_t TrailerLength;
  int32_t MaxMessage;
  PYLSECHDR* pSecurity;
  uint32_t NativePartner;
  void* pWorkflow;  // PYLWFLOW_3
  uint32_t ILSPresent;
  uint32_t ILSLength;
  void* pILSData;
  uint32_t ILSWord;
};

// Slots 2 (send) and 3 (receive) of a service exit's function table.
using PYLXSERVICE_SEND_FN = int32_t (*)(PYLXCTL*, PYLSERVSEND*, PYLSERVACT_2*);
using PYLXSERVICE_RCVE_FN = int32_t (*)(PYLXCTL*, PYLSERVRCVE*, PYLSERVACT_2*);
using PYLXSERVICE_SEND3_FN = int32_t (*)(PYLXCTL*, PYLSERVSEND_3*, PYLSERVACT_2*);
using PYLXSERVICE_RCVE3_FN = int32_t (*)(PYLXCTL*, PYLSERVRCVE_3*, PYLSERVACT_2*);
