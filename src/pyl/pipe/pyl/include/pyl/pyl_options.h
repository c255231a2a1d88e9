// Put and get options, the sync record and the security definition of the
// function API. In-memory records: field order and 32-bit words as the API
// gives them, pointers native. Versions 1 and 2 of the option records are
// common prefixes of version 3 and are told apart by their version word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_message.h"
#include "pyl/pyl_types.h"

inline constexpr uint32_t PYLPUTOPT_SIGNATURE = 0x4F5A504F;  // "OZPO"
inline constexpr uint32_t PYLGETOPT_SIGNATURE = 0x4F5A474F;  // "OZGO"
inline constexpr uint32_t PYLSYNC_SIGNATURE = 0x4F5A5359;    // "OZSY"
inline constexpr uint32_t PYLSECDEF_SIGNATURE = 0x4F5A5344;  // "OZSD"
inline constexpr uint32_t PYLSECHDR_SIGNATURE = 0x4F5A5348;  // "OZSH"

inline constexpr uint32_t PYLOPT_VERSION_1 = 1;
inline constexpr uint32_t PYLOPT_VERSION_2 = 2;
inline constexpr uint32_t PYLOPT_VERSION_3 = 3;

// The whole options word asks for the profile's options.
inline constexpr uint32_t PYLOPT_FROM_PROFILE = 0x40000000;

// Put options.
inline constexpr uint32_t PYLPOPT_MSGID = 0x1;
inline constexpr uint32_t PYLPOPT_CORRELID = 0x2;
inline constexpr uint32_t PYLPOPT_USETHEME = 0x10;
inline constexpr uint32_t PYLPOPT_NEWTHEME = 0x20;
inline constexpr uint32_t PYLPOPT_RETAINTHEME = 0x40;
inline constexpr uint32_t PYLPOPT_CLOSETHEME = 0x80;
inline constexpr uint32_t PYLPOPT_FREEBUFFER = 0x100;
inline constexpr uint32_t PYLPOPT_DATAGRAM = 0x200;
inline constexpr uint32_t PYLPOPT_NOSYNC = 0x400;
inline constexpr uint32_t PYLPOPT_NOTIFY = 0x800;
inline constexpr uint32_t PYLPOPT_EXCTIMESTAMP = 0x1000;
inline constexpr uint32_t PYLPOPT_EXCVELADATA = 0x2000;
inline constexpr uint32_t PYLPOPT_EXCSYSDATA = 0x4000;
inline constexpr uint32_t PYLPOPT_EXCERRDATA = 0x8000;
inline constexpr uint32_t PYLPOPT_EXCUSERDATA = 0x10000;
inline constexpr uint32_t PYLPOPT_INCRETRYCOUNT = 0x20000;
inline constexpr uint32_t PYLPOPT_NOEMS = 0x40000;
inline constexpr uint32_t PYLPOPT_NONOTIFY = 0x80000;
inline constexpr uint32_t PYLPOPT_NOXFORM = 0x100000;
inline constexpr uint32_t PYLPOPT_ALLOWTERMINATE = 0x200000;
inline constexpr uint32_t PYLPOPT_COA = 0x400000;
inline constexpr uint32_t PYLPOPT_COD = 0x800000;
inline constexpr uint32_t PYLPOPT_NOERRORPROF = 0x1000000;

// Get options.
inline constexpr uint32_t PYLGOPT_MSGID = 0x1;
inline constexpr uint32_t PYLGOPT_CORRELID = 0x2;
inline constexpr uint32_t PYLGOPT_WAIT = 0x8;
inline constexpr uint32_t PYLGOPT_USETHEME = 0x10;
inline constexpr uint32_t PYLGOPT_ANYTHEME = 0x20;
inline constexpr uint32_t PYLGOPT_RETAINTHEME = 0x40;
inline constexpr uint32_t PYLGOPT_CLOSETHEME = 0x80;
inline constexpr uint32_t PYLGOPT_AUTOALLOC = 0x100;
inline constexpr uint32_t PYLGOPT_PEEKFIRST = 0x200;
inline constexpr uint32_t PYLGOPT_PEEKNEXT = 0x400;
inline constexpr uint32_t PYLGOPT_PEEKSAME = 0x800;
inline constexpr uint32_t PYLGOPT_GETPEEKED = 0x1000;
inline constexpr uint32_t PYLGOPT_ALLOWNATIVE = 0x2000;
inline constexpr uint32_t PYLGOPT_USESIGNAL = 0x4000;
inline constexpr uint32_t PYLGOPT_NOEMS = 0x8000;
inline constexpr uint32_t PYLGOPT_NONOTIFY = 0x10000;
inline constexpr uint32_t PYLGOPT_ALLOWTERMINATE = 0x20000;
inline constexpr uint32_t PYLGOPT_NOERRORPROF = 0x40000;

// Sync types.
inline constexpr int32_t PYLSYNC_NONE = 0;
inline constexpr int32_t PYLSYNC_LOCAL = 1;
inline constexpr int32_t PYLSYNC_GLOBAL = 2;

struct PYLSYNC {
  uint32_t Signature;  // PYLSYNC_SIGNATURE
  uint32_t Version;    // 1
  int32_t Context;
  int32_t Type;  // PYLSYNC_..., -2 from the profile
};

// One entry of a security definition; DataLength bytes of data follow it.
struct PYLSECHDR {
  uint32_t Signature;  // PYLSECHDR_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Method;
  uint32_t DataLength;
};

// A security definition: Count entries follow these four words, each but
// the last padded to a multiple of 4 bytes; Length counts everything.
struct PYLSECDEF {
  uint32_t Signature;  // PYLSECDEF_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Count;
  uint32_t Length;
};

// Put options, version 1: end after CorrelId.
struct PYLPUTOPT_1 {
  uint32_t Signature;  // PYLPUTOPT_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Options;    // PYLPOPT_...
  PYLSECDEF* pSecurity;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
};

// Version 2: adds the put's result and the profile names.
struct PYLPUTOPT_2 {
  uint32_t Signature;
  uint32_t Version;  // 2
  uint32_t Options;
  PYLSECDEF* pSecurity;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  int32_t CompCode;    // out
  int32_t ReturnCode;  // out
  int32_t OpType;      // out
  int32_t Reason;      // out
  char APIProfile[PYL_TEXT_FIELD];
  char ErrorProfile[PYL_TEXT_FIELD];
};

// The current put options, version 3.
struct PYLPUTOPT {
  uint32_t Signature;
  uint32_t Version;  // 3
  uint32_t Options;
  PYLSECDEF* pSecurity;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  int32_t CompCode;
  int32_t ReturnCode;
  int32_t OpType;
  int32_t Reason;
  char APIProfile[PYL_TEXT_FIELD];
  char ErrorProfile[PYL_TEXT_FIELD];
  uint32_t PSOptions;  // PYLPS_... command and flags
  uint32_t Reserved;
  uint32_t PSListLength;  // bytes of the subject list area
  PYLPSLIST* pSubjects;
  HPYLILS hToILS;
  HPYLILS hFromILS;        // in and out
  int32_t TermRequested;   // out
  uint32_t ForceOnOptions;   // bits the final options must have
  uint32_t ForceOffOptions;  // bits the final options must not have
};
using PYLPUTOPT_3 = PYLPUTOPT;

static_assert(offsetof(PYLPUTOPT_2, CorrelId) == offsetof(PYLPUTOPT_1, CorrelId));
static_assert(offsetof(PYLPUTOPT, ErrorProfile) == offsetof(PYLPUTOPT_2, ErrorProfile));
static_assert(offsetof(PYLPUTOPT, CorrelId) == offsetof(PYLPUTOPT_1, CorrelId));

// Get options, version 1: end after Signal.
struct PYLGETOPT_1 {
  uint32_t Signature;  // PYLGETOPT_SIGNATURE
  uint32_t Version;    // 1
  uint32_t ReceiveOptions;  // PYLGOPT_...
  int32_t WaitLen;          // -1 no limit, 0 no wait, -2 from the profile
  PYLSECDEF* pSecurity;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  int32_t Signal;
};

// Version 2: adds the get's result and the profile names.
struct PYLGETOPT_2 {
  uint32_t Signature;
  uint32_t Version;  // 2
  uint32_t ReceiveOptions;
  int32_t WaitLen;
  PYLSECDEF* pSecurity;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  int32_t Signal;
  int32_t CompCode;    // out
  int32_t ReturnCode;  // out
  int32_t OpType;      // out
  int32_t Reason;      // out
  char APIProfile[PYL_TEXT_FIELD];
  char ErrorProfile[PYL_TEXT_FIELD];
};

// The current get options, version 3.
struct PYLGETOPT {
  uint32_t Signature;
  uint32_t Version;  // 3
  uint32_t ReceiveOptions;
  int32_t WaitLen;
  PYLSECDEF* pSecurity;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  int32_t Signal;
  int32_t CompCode;
  int32_t ReturnCode;
  int32_t OpType;
  int32_t Reason;
  char APIProfile[PYL_TEXT_FIELD];
  char ErrorProfile[PYL_TEXT_FIELD];
  uint32_t SubjectStyle;  // PYLSUBJSTYLE_..., in and out
  HPYLILS hToILS;
  HPYLILS hFromILS;       // out
  int32_t TermRequested;  // out
  uint32_t ForceOnOptions;
  uint32_t ForceOffOptions;
};
using PYLGETOPT_3 = PYLGETOPT;

static_assert(offsetof(PYLGETOPT_2, Signal) == offsetof(PYLGETOPT_1, Signal));
static_assert(offsetof(PYLGETOPT, ErrorProfile) == offsetof(PYLGETOPT_2, ErrorProfile));
static_assert(offsetof(PYLGETOPT, Signal) == offsetof(PYLGETOPT_1, Signal));
