// The interface between the messaging core and an exit library: the entry
// point, the descriptor an exit hands out, the control block every exit
// function receives first, the core service table and the initialisation
// records. Exit libraries include this header; nothing of pyl is linked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_records.h"
#include "pyl/pyl_types.h"

struct PYLAPPDEF;

// Signature of PYLXIT ("YLXT").
inline constexpr uint32_t PYLXIT_SIGNATURE = 0x594C5854;
inline constexpr uint32_t PYLXIT_VERSION = 1;
inline constexpr uint32_t PYLXCTL_VERSION = 1;

// Exit types.
inline constexpr uint32_t PYLXTYPE_TRANSPORT = 1;
inline constexpr uint32_t PYLXTYPE_SERVICE = 2;
inline constexpr uint32_t PYLXTYPE_ROUTER = 3;  // directory
inline constexpr uint32_t PYLXTYPE_SYSMGMT = 4;
inline constexpr uint32_t PYLXTYPE_ERROR_ANALYSIS = 5;
inline constexpr uint32_t PYLXTYPE_XPORT_DATA = 6;
inline constexpr uint32_t PYLXTYPE_WEB = 7;

// Descriptor options.
inline constexpr uint32_t PYLXOPT_NO_GUARD = 0x8;  // call without the exception guard

// Function table slots every exit type has.
inline constexpr uint32_t PYLXSLOT_INIT = 0;
inline constexpr uint32_t PYLXSLOT_TERM = 1;

// Initialise and terminate modes.
inline constexpr uint32_t PYLXMODE_INSTANCE = 0x1;  // first (last) node of the instance
inline constexpr uint32_t PYLXMODE_LIBRARY = 0x2;   // first (last) node of the library

// An entry of an exit's function table. Every function takes a PYLXCTL*
// first and returns nonzero for success; the core casts each slot to the
// signature its caller documents.
using PYLXFUNC = void (*)();

// Exit descriptor: the library keeps it static; the core copies it.
struct PYLXIT {
  uint32_t Signature;       // PYLXIT_SIGNATURE
  uint32_t Version;         // PYLXIT_VERSION
  uint32_t ExitType;        // PYLXTYPE_...
  uint32_t InterfaceLevel;  // 3 to 6
  uint32_t FunctionLevel;   // 1
  int32_t Method;           // tells exits of one type apart; a transport's transport number
  uint32_t Options;         // PYLXOPT_..., and the service and web calling options
  uint32_t FunctionCount;
  const PYLXFUNC* FunctionTable;
};

// A slot of the core service table (cast to the service's signature).
using PYLCORESERVICE = void (*)();

// Core service slots.
enum : uint32_t {
  PYLCS_BUFFER_ALLOC = 0,    // int32_t (HPYL, uint32_t flags, uint32_t size, void** data)
  PYLCS_BUFFER_RELEASE = 1,  // void (HPYL, void* data)
  PYLCS_CONVERT_STRING =
      2,  // void (const char* source, char* target, uint32_t length, uint32_t direction)
  PYLCS_CHECKSUM = 3,      // void (HPYL, const void* data, uint32_t length, uint32_t* checksum)
  PYLCS_RECORD_ERROR = 4,  // pylRecordError
  PYLCS_QUEUE_OPEN = 5,
  PYLCS_QUEUE_PUT = 6,
  PYLCS_QUEUE_CLOSE = 7,
  PYLCS_DIR_LOOKUP = 8,
  PYLCS_DIR_GET_ITEM = 9,
  PYLCS_DIR_UPDATE_ITEM = 10,
  PYLCS_DIR_DELETE_ITEM = 11,
  PYLCS_DIR_MOD_COUNT = 12,
  PYLCS_FFDC_CAPTURE =
      13,  // const void* (const char* format, uintptr_t, uintptr_t, uintptr_t, ...)
  PYLCS_FFDC_WRITE =
      14,  // void (uint32_t functionId, uint32_t kind, const void* captured, uint32_t value)
  PYLCS_XPORT_DATA = 15,  // int32_t (PYLXCTL*, void* request)
  PYLCS_COUNT = 16,
  PYLCS_COUNT_LEVEL3 = 8  // exits at interface level 3 get slots 0 to 7
};

// A block of size bytes: owned by the connection handle gives (freed with
// it, or by the application with pylFreeBuffer), or by the calling thread
// with flags 0x1 and handle 0. 1, or 0 with the failure recorded.
using PYLCS_BUFFERALLOC = int32_t (*)(HPYL handle, uint32_t flags, uint32_t size, void** data);
// Gives back a block of the allocation service.
using PYLCS_BUFFERRELEASE = void (*)(HPYL handle, void* data);

using PYLCS_RECORDERROR = void (*)(uint32_t returnCode, uint32_t opType, uint32_t reason,
                                   int32_t position, uint32_t errorType, int32_t line,
                                   const char* function, const char* revision,
                                   const char* sourceFile, const char* message);

// Exit control block: one per exit instance of a thread and one per chain
// node of a connection.
struct PYLXCTL {
  uint32_t Version;                    // PYLXCTL_VERSION
  HPYL hPyl;                           // the connection; passed back to the core services
  uint32_t InterfaceLevel;             // from the descriptor
  uintptr_t ThreadContext;             // the exit's own, kept per thread
  uintptr_t HandleContext;             // the exit's own, kept per chain node
  uintptr_t Reserved;                  // 0
  const PYLXFUNC* FunctionTable;       // from the descriptor
  const PYLCORESERVICE* CoreServices;  // PYLCS_COUNT or PYLCS_COUNT_LEVEL3 slots
  uintptr_t DirectoryHandle;           // the connection's directory exit's word
};

// Service-manager control record, version 3.
inline constexpr int PYLSMCTRL_NAME = 132;
struct PYLSMCTRL_3 {
  uint32_t Version;  // 3
  char Catcher[PYLSMCTRL_NAME];
  char Tag[PYLSMCTRL_NAME];
  uint32_t EteStyle;
  uint32_t InFlightStyle;
  uint32_t PerfType;
  uint32_t PerfInterval;
  uint32_t ExpiryTime;
  uint8_t ThemeId[24];
  uint32_t ExitWords[2];  // an exit at level 4 or more may set them while it initialises
};
static_assert(sizeof(PYLSMCTRL_3) == 320);
// The version 2 form is the first 312 bytes.
inline constexpr size_t PYLSMCTRL_2_SIZE = offsetof(PYLSMCTRL_3, ExitWords);

inline constexpr uint32_t PYLINITDTL_MARKER = 0x01010000;
inline constexpr int PYLINITDTL_NAME = 132;

// Initialisation details of an element, one per connection.
struct PYLINITDTL {
  uint32_t Version;  // 4 for exits at levels 4 and 5, 5 at level 6
  char InputQueue[PYLINITDTL_NAME];
  char DefaultService[PYLINITDTL_NAME];
  PYLSMCTRL_3 SmCtrl;
  uint32_t ConnectType;
  char Text1[PYLINITDTL_NAME];  // a server's own business component, from its directory entry
  char Text2[PYLINITDTL_NAME];
  uint32_t ReplyRouteFlags;
  char ReplyCodePage[PYLINITDTL_NAME];
  uint32_t ReplyRouteNumber;
  uint32_t Marker;  // PYLINITDTL_MARKER
  char UserId[PYLINITDTL_NAME];
  uint32_t Confirmation;  // nonzero: the element's entry allows confirmations
  uint8_t Unused[4];
  const char* DirectoryUser;      // only during a level-6 directory or system-management init
  const char* DirectoryPassword;  // as above; never traced
  // Added behind the classic layout: the error profile named by the
  // element's entry, empty when it names none.
  char ErrorProfile[PYLINITDTL_NAME];
};

// The level-3 copy of the details.
struct PYLINITDTL_3 {
  uint32_t Version;  // 3
  char InputQueue[PYLINITDTL_NAME];
  char DefaultService[PYLINITDTL_NAME];
  uint8_t SmCtrl2[PYLSMCTRL_2_SIZE];  // PYLSMCTRL_3's first 312 bytes, version word 2
  uint32_t ConnectType;
  char Text1[PYLINITDTL_NAME];
  char Text2[PYLINITDTL_NAME];
  uint32_t ReplyRouteFlags;
};

// Initialisation record, the second argument of every initialise function.
inline constexpr int PYLXINIT_NODE_NAME = 64;
struct PYLXINIT {
  uint32_t Version;  // 5 at level 6, 4 at levels 4 and 5, 3 at level 3
  char NodeName[PYLXINIT_NODE_NAME];
  const char* BuildStamp;
  uint32_t ElementType;  // 1 server, 2 bridge, 3 client
  const PYLAPPDEF* AppDef;
  void* InitDetails;       // PYLINITDTL*, or PYLINITDTL_3* at level 3
  const void* OwnIlsData;  // service exits: their entry of the application's list
  // Added behind the classic layout, read from exits at levels 4 to 6 only:
  // inline-service data an exit hands the application at initialisation,
  // filed under the exit's type and method (BufLen is the data length).
  PYLBUFFER IlsAnswer;
  uint32_t IlsAnswerWord;  // the data length word filed with it
};

// An exit's own inline-service data at initialisation (OwnIlsData): a
// 16-byte header and the data bytes behind it.
struct PYLXILSENTRY {
  uint32_t IlsType;   // 2, user service
  uint32_t DataWord;  // the data length word the application filed
  uint32_t Method;
  uint32_t Length;  // bytes of data that follow
};
static_assert(sizeof(PYLXILSENTRY) == 16);

// Signatures of the slots every exit has.
using PYLXINITFUNC = int32_t (*)(PYLXCTL* ctl, PYLXINIT* init, uint32_t mode);
using PYLXTERMFUNC = int32_t (*)(PYLXCTL* ctl, uint32_t mode);

// The exit library's entry point: stores the address of its static
// descriptor and returns 1 (0 refuses the library).
inline constexpr char PYLXENTRY_NAME[] = "pylExitEntry";
using PYLXENTRY = int32_t (*)(const PYLXIT** descriptor);
