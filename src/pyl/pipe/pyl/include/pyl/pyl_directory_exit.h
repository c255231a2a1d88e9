// The contract between the core and a directory exit (exit type 3,
// interface level 6, 20 functions): the slots, their signatures and the
// records they fill. Every function takes the exit's PYLXCTL first and
// returns nonzero for success; a failure is recorded through the control
// block's error service.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_directory.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_profiles.h"
#include "pyl/pyl_types.h"
#include "pyl/pyl_workflow.h"

inline constexpr uint32_t PYLXDIR_LEVEL = 6;

enum : uint32_t {
  PYLXDIR_SERVICE = 2,
  PYLXDIR_BRIDGE = 3,
  PYLXDIR_MSG_FORMAT = 4,
  PYLXDIR_INIT_CLIENT = 5,
  PYLXDIR_INIT_SERVER = 6,
  PYLXDIR_INIT_BRIDGE = 7,
  PYLXDIR_ERR_PROFILE = 8,
  PYLXDIR_TRANSFORM = 9,
  PYLXDIR_SUBNET = 10,
  PYLXDIR_GET_PROFILE = 11,
  PYLXDIR_PUT_PROFILE = 12,
  PYLXDIR_SEARCH = 13,
  PYLXDIR_GET_ITEM = 14,
  PYLXDIR_UPDATE_ITEM = 15,
  PYLXDIR_DELETE_ITEM = 16,
  PYLXDIR_MOD_COUNT = 17,
  PYLXDIR_NODE = 18,
  PYLXDIR_SET_SERVICE = 19,
  PYLXDIR_FUNCTIONS = 20
};

// Service look-up flags.
inline constexpr uint32_t PYLSVC_NO_REPLY = 0x1;
inline constexpr uint32_t PYLSVC_EXCEPTION_SERVICE = 0x2;
inline constexpr uint32_t PYLSVC_CORE_LOOKUP = 0x4;
inline constexpr uint32_t PYLSVC_TRANSFORMATION = 0x8;

// Message-format details (156 bytes). The core reads the end-to-end flags,
// the transport's send-request word and the end-to-end reporting word.
struct PYLMSGFMTDTL {
  uint32_t Version;
  uint32_t EteFlags;
  uint32_t Words[2];
  uint32_t SendRequest;
  char Reserved[132];
  uint32_t EteReport;
};
static_assert(sizeof(PYLMSGFMTDTL) == 156);

// Subnet record, from the subnet's utilities entry: the first name field
// names the service that receives the connection's exception messages; the
// transformation service, when named, transforms messages whose target
// restricts their formats; the error profile, when named, applies to failed
// calls that name none of their own and whose element names none.
struct PYLSUBNETDTL {
  char ExceptionService[PYL_NAME_FIELD];
  char DeadLetterQueue[PYL_NAME_FIELD];
  char Reserved[2];
  uint32_t Flags;
  char TransformationService[PYL_NAME_FIELD];
  char ErrorProfile[PYL_NAME_FIELD];
};

// Node record (1540 bytes, texts NUL-terminated within their fields).
inline constexpr int PYLNODE_TEXT = 132;
struct PYLNODEREC {
  char NodeName[PYLNODE_TEXT];
  char ModelQueue[PYLNODE_TEXT];
  char NodeKey[PYLNODE_TEXT];
  uint32_t CacheSize;
  uint32_t CacheRetainMinutes;
  uint32_t LogFlags;
  uint32_t Word408;
  uint32_t Word412;
  char UserLogFile[PYLNODE_TEXT];
  char ExceptionService[PYLNODE_TEXT];
  char DeadLetterQueue[PYLNODE_TEXT];
  uint8_t Unused812[8];
  uint32_t FfdcSize;
  char FfdcDirectory[PYLNODE_TEXT];
  uint32_t FfdcConditions;
  uint8_t Unused960[436];
  char NlsDirectory[PYLNODE_TEXT];
  uint8_t Unused1528[8];
  uint32_t Word1536;
};
static_assert(offsetof(PYLNODEREC, CacheSize) == 396);
static_assert(offsetof(PYLNODEREC, DeadLetterQueue) == 680);
static_assert(offsetof(PYLNODEREC, FfdcSize) == 820);
static_assert(offsetof(PYLNODEREC, NlsDirectory) == 1396);
static_assert(sizeof(PYLNODEREC) == 1540);

// The element's exit libraries, filled by the initialisation-record look-up.
// The core owns the room; Count never exceeds PYLEXITLIST_MAX.
inline constexpr int PYLEXITLIST_MAX = 16;
inline constexpr int PYLEXITLIST_NAME = 256;
struct PYLEXITLIST {
  uint32_t Count;
  char Names[PYLEXITLIST_MAX][PYLEXITLIST_NAME + 1];
};

// Item forms of an exit item request.
inline constexpr uint32_t PYLDITEM_RECORD = 11;  // fill the caller's record
inline constexpr uint32_t PYLDITEM_ITEM = 12;    // hand out the item
struct PYLDIRXITEMREQ {
  uint32_t One;  // 1
  uint32_t EntryNumber;
  uint32_t Form;  // PYLDITEM_...
};

// Transformation answer flag.
inline constexpr uint32_t PYLXFORM_NEEDED = 0x1;
inline constexpr uint32_t PYLXFORM_QUESTION = 4;

struct PYLAPPDEF;

using PYLXDIR_SERVICE_FN = int32_t (*)(PYLXCTL*, uint32_t flags, PYLSMCTRL_3*, PYLWFLOW_5*);
using PYLXDIR_BRIDGE_FN = int32_t (*)(PYLXCTL*, const char* routeName, PYLWFLOW_5*);
using PYLXDIR_MSG_FORMAT_FN = int32_t (*)(PYLXCTL*, const char* format, PYLMSGFMTDTL*,
                                          const char* target, int32_t elementType,
                                          uint32_t checkOutputList);
using PYLXDIR_INIT_FN = int32_t (*)(PYLXCTL*, const PYLAPPDEF*, PYLINITDTL*, PYLEXITLIST*);
using PYLXDIR_NAMED_FN = int32_t (*)(PYLXCTL*, const char* name, void* record);
using PYLXDIR_TRANSFORM_FN = int32_t (*)(PYLXCTL*, const PYLWROUTE_4* firstRoute,
                                         const char* format, uint32_t question, uint32_t* answer);
using PYLXDIR_SEARCH_FN = int32_t (*)(PYLXCTL*, PYLDIRSEARCHREQ_1*, PYLDIRSEARCHRES_1*);
using PYLXDIR_ITEM_FN = int32_t (*)(PYLXCTL*, const PYLDIRXITEMREQ*, PYLBUFFER*);
using PYLXDIR_UPDATE_FN = int32_t (*)(PYLXCTL*, PYLDIRUPDATEOPT*, PYLBUFFER*);
using PYLXDIR_MOD_COUNT_FN = int32_t (*)(PYLXCTL*, uint32_t* count);
using PYLXDIR_SET_SERVICE_FN = int32_t (*)(PYLXCTL*, const char* service, const char* queue);
