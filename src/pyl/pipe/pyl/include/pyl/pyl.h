/* The messaging function API: the one header an application includes. It
 * compiles as C99 and as C++. Records begin with a signature and a version
 * that the caller sets; handles are 32-bit tokens of the library, never
 * addresses; every call returns 1 for success and 0 for failure and leaves
 * the failure in the calling thread's error status (pylGetLastError,
 * pylGetError). */
#ifndef PYL_PYL_H
#define PYL_PYL_H

#include <stddef.h>
#include <stdint.h>

#include "pyl/pyl_records.h"

/* The library's calls are the only names it exports. */
#ifndef PYL_EXPORT
#define PYL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
/* The error records and codes are shared with the trace and error-text
 * library, whose header defines them for C++. */
#include "pyl/pyl_directory.h"
#include "pylxtra/pyl_error.h"
#include "pylxtra/pyl_error_codes.h"
#endif

/* ------------------------------------------------------------------ */
/* Errors (the C form of the shared records; C++ takes them from above) */

#ifndef __cplusplus
#define PYLCC_OK 0u
#define PYLCC_WARNING 1u
#define PYLCC_ERROR 2u

#define PYLETYPE_CRITICAL 1u
#define PYLETYPE_ERROR 2u
#define PYLETYPE_TRANSIENT 4u
#define PYLETYPE_API 8u

#define PYLRC_OK 0u
#define PYLRC_INVALID_CONTEXT 1u
#define PYLRC_INVALID_OPTIONS 2u
#define PYLRC_INVALID_ROUTE 3u
#define PYLRC_INVALID_THEME 4u
#define PYLRC_INVALID_MESSAGE 5u
#define PYLRC_INVALID_PARAMETER 7u
#define PYLRC_INVALID_APPDEF 8u
#define PYLRC_INVALID_SERVICE 9u
#define PYLRC_INVALID_HANDLE 10u
#define PYLRC_CONTEXT_MISMATCH 11u
#define PYLRC_NON_LOCALQ 13u
#define PYLRC_INVALID_SYNCTYPE 14u
#define PYLRC_INVALID_SECURITY 15u
#define PYLRC_CALL_IN_PROGRESS 16u
#define PYLRC_BUFFER_EXISTS 17u
#define PYLRC_NO_DATA_AVAILABLE 18u
#define PYLRC_NO_MSG_AVAILABLE 20u
#define PYLRC_NOT_SUPPORTED 23u
#define PYLRC_INVALID_TRAILER 25u
#define PYLRC_MESSAGE_SUPPRESSED 26u
#define PYLRC_BUFFER_ERROR 29u
#define PYLRC_Q_DELETED 30u
#define PYLRC_STORAGE_FAILURE 41u
#define PYLRC_EXCEPTION_CAUGHT 44u
#define PYLRC_NOT_ACCESSIBLE 45u
#define PYLRC_RESOURCE_PROBLEM 46u
#define PYLRC_TRANSPORT_UNAVAILABLE 47u
#define PYLRC_MUTEX_FAILURE 48u
#define PYLRC_HANDLE_BROKEN 51u
#define PYLRC_SYSCONFIG_FAILURE 52u
#define PYLRC_UNKNOWN_SERVICE 60u
#define PYLRC_INVALID_QNAME 65u
#define PYLRC_UNKNOWN_ERRPROFILE 74u
#define PYLRC_INVALID_PS_OPTIONS 140u
#define PYLRC_INVALID_SUBJECT 141u

#define PYLERRSTAT_MAIN 0x1u
#define PYLERRSTAT_SUB 0x2u
#define PYLSUBERRINFO_SIGNATURE 0x594C5345u /* "YLSE" */
#define PYL_ERROR_DATA_SIZE 200

/* One result of an error status (224 bytes). */
typedef struct PYLSUBERROR {
  uint32_t CompCode;   /* 0 OK, 1 warning, 2 failed */
  uint32_t ReturnCode; /* PYLRC_... */
  uint32_t OpType;     /* layer that failed: 0 messaging, 1 MQSeries, 4 system, 5 C library, ... */
  uint32_t Reason;     /* reason of that layer */
  int32_t Position;    /* check within the failing function; 1000 a caught exception */
  uint32_t ErrorType;  /* PYLETYPE_... */
  char Data[PYL_ERROR_DATA_SIZE]; /* "Data(...) Module(file:line) Build(stamp)" */
} PYLSUBERROR;

/* The calling thread's error status (452 bytes), copied by pylGetLastError. */
typedef struct PYLERROR {
  uint32_t Status;  /* PYLERRSTAT_MAIN, PYLERRSTAT_SUB */
  PYLSUBERROR Main; /* the main result */
  PYLSUBERROR Sub;  /* a second result, or the earlier main one pushed down */
} PYLERROR;

/* One result of the detailed error information; the texts stay valid until
 * the thread records its next error. */
typedef struct PYLSUBERRINFO_1 {
  uint32_t Signature;       /* PYLSUBERRINFO_SIGNATURE */
  uint32_t Version;         /* 1 */
  uint32_t LastCompCode;    /* completion code */
  uint32_t LastReturnCode;  /* PYLRC_... */
  uint32_t LastOpType;      /* operation type */
  uint32_t LastReason;      /* reason */
  int32_t LastPosition;     /* position of the failed check */
  uint32_t LastErrorType;   /* PYLETYPE_... */
  const char* LastModule;   /* source module name */
  uint32_t LastModuleLen;   /* its length */
  const char* LastBuild;    /* build stamp */
  uint32_t LastBuildLen;    /* its length */
  const char* LastFunction; /* function name */
  uint32_t LastFunctionLen; /* its length */
  uint32_t LastLineNum;     /* source line */
  const char* Data;         /* message text */
  uint32_t DataLen;         /* its length */
} PYLSUBERRINFO_1;
#endif

/* Detailed error information of pylGetError. */
typedef struct PYLERRINFO_1 {
  uint32_t Signature;   /* PYLERRINFO_SIGNATURE, set by the caller */
  uint32_t Version;     /* 1, set by the caller */
  uint32_t Status;      /* PYLERRSTAT_MAIN, PYLERRSTAT_SUB */
  PYLSUBERRINFO_1 Main; /* the main result */
  PYLSUBERRINFO_1 Sub;  /* the sub result */
} PYLERRINFO_1;

/* Formats of pylFormatError. */
#define VELA_ERROR_ERROR_COMPACT 0u
#define VELA_ERROR_ERROR_FULL 1u

/* ------------------------------------------------------------------ */
/* Exception record and interpreted message                            */

#define PYLEXCEPTION_VERSION_2 2u
#define PYLEXCPART_VERSION_1 1u
#define PYLEXC_TIMESTAMP 0x01u
#define PYLEXC_VELA_CONFIG 0x02u
#define PYLEXC_SYSTEM_CONFIG 0x04u
#define PYLEXC_ERROR_DATA 0x08u
#define PYLEXC_USER_DATA 0x10u
#define PYLEXC_NAME_SIZE 132
#define PYLEXC_NODE_NAME_SIZE 64

/* Element configuration of an exception (600 bytes). */
typedef struct PYLVELACONFDATA {
  uint32_t Version;                     /* PYLEXCPART_VERSION_1 */
  char ElementName[PYLEXC_NAME_SIZE];   /* element name */
  int32_t ElementType;                  /* PYL_APPTYPE_... */
  char QueueName[PYLEXC_NAME_SIZE];     /* the element's input queue */
  char ComponentName[PYLEXC_NAME_SIZE]; /* component name */
  char ServiceName[PYLEXC_NAME_SIZE];   /* service name */
  char NodeName[PYLEXC_NODE_NAME_SIZE]; /* node name */
} PYLVELACONFDATA;

/* System configuration of an exception (412 bytes). */
typedef struct PYLSYSCONFDATA {
  uint32_t Version;                   /* PYLEXCPART_VERSION_1 */
  uint32_t EnvironmentType;           /* family and system */
  char DomainName[PYLEXC_NAME_SIZE];  /* domain */
  char UserId[PYLEXC_NAME_SIZE];      /* user */
  char ProgramName[PYLEXC_NAME_SIZE]; /* program */
  uint32_t ProcessId;                 /* process */
  uint32_t ThreadId;                  /* thread */
} PYLSYSCONFDATA;

/* Error data of the failed call (592 bytes). */
typedef struct PYLERRORDATA {
  uint32_t Version;                 /* PYLEXCPART_VERSION_1 */
  PYLERROR Error;                   /* error status of the failed call */
  int32_t CallType;                 /* PYLCALLTYPE_... */
  char QueueName[PYLEXC_NAME_SIZE]; /* queue of the failed call */
} PYLERRORDATA;

/* User data of an exception. */
typedef struct PYLUSERDATA {
  uint32_t Version;   /* PYLEXCPART_VERSION_1 */
  PYLBUFFER UserBuf;  /* the data */
  int32_t UserBufLen; /* bytes of data */
} PYLUSERDATA;

/* One exception with its time, element, system, error and user data. */
typedef struct PYLEXCEPTION {
  uint32_t Signature;            /* PYLEXCEPTION_SIGNATURE */
  uint32_t Version;              /* PYLEXCEPTION_VERSION_2 */
  uint32_t ExceptionFlags;       /* PYLEXC_...: the parts carried */
  PYLTIMESTAMP TimeStamp;        /* time of the exception */
  PYLVELACONFDATA VelaConfData;  /* element configuration */
  PYLSYSCONFDATA SystemConfData; /* system configuration */
  PYLERRORDATA ErrorData;        /* error data */
  PYLUSERDATA UserData;          /* user data */
} PYLEXCEPTION;
typedef PYLEXCEPTION PYLEXCEPTION_2;

/* Interpret options and result bits. */
#define VELA_INTMSG_THEME 0x01u
#define PYLMSGINFO_MESSAGE 0x01u
#define PYLMSGINFO_WORKFLOW 0x02u
#define PYLMSGINFO_EXCEPTION 0x04u
#define PYLMSGINFO_THEME 0x08u

/* Result of pylInterpretMessage, version 2. */
typedef struct PYLMSGINFO {
  uint32_t Signature;     /* PYLMSGINFO_SIGNATURE */
  uint32_t Version;       /* 2 */
  uint32_t Status;        /* PYLMSGINFO_...: what was found */
  PYLMSG Message;         /* the message (caller sets signature, version 3, buffers) */
  PYLBUFFER WorkFlow;     /* workflow of the route trailer (library buffer) */
  HTHEME hTheme;          /* theme built from the message (VELA_INTMSG_THEME) */
  PYLEXCEPTION Exception; /* exception of an exception message */
} PYLMSGINFO;

/* ------------------------------------------------------------------ */
/* Theme build and query: the records are byte layouts of little-endian
 * 32-bit words; the library reads and writes them field by field.    */

#define PYLBTOPT_THEMEID 0x0001u
#define PYLBTOPT_RETRYCOUNT 0x0002u
#define PYLBTOPT_WORKFLOW 0x0004u
#define PYLBTOPT_INSERTWF 0x0008u
#define PYLBTOPT_REPLACEWF 0x0010u
#define PYLBTOPT_CLOSE 0x0020u
#define PYLBTOPT_COPY 0x0040u
#define PYLBTOPT_ETEINFO 0x0080u
#define PYLBTOPT_TRAILERS 0x0100u
#define PYLBTOPT_CONFIRM 0x0200u
#define PYLBTOPT_REQWORKFLOW 0x0400u
#define PYLBTOPT_MERGEETE 0x0800u
#define PYLBTOPT_BUSFLOW 0x1000u
#define PYLBTOPT_MERGEWF 0x2000u

#define PYLQTOPT_THEMEID 0x00000001u
#define PYLQTOPT_RETRYCOUNT 0x00000002u
#define PYLQTOPT_WORKFLOW 0x00000004u
#define PYLQTOPT_REQWORKFLOW 0x00000008u
#define PYLQTOPT_ETEINFO 0x00000010u
#define PYLQTOPT_TRAILERS 0x00000020u
#define PYLQTOPT_CONFIRM 0x00000040u
#define PYLQTOPT_WFLOW_5 0x02000000u /* top byte: workflows in the version-5 layout */

#define PYLETEINFO_SIGNATURE 0x5A535144u
#define PYLQUERYRESULT_SIGNATURE 0x4F5A5144u
#define PYLQUERYITEM_SIGNATURE 0x4F5A5148u
#define PYLETE_BLOCK_BYTES 1544

/* The connection's current business flow and operation (270 bytes used). */
typedef struct PYLBUSFLOW {
  uint32_t Version;           /* 1 */
  char BusinessFlowName[133]; /* NUL-terminated */
  char OperationName[133];    /* NUL-terminated */
} PYLBUSFLOW;

/* Confirmation flags of a theme (12 bytes). */
typedef struct PYLCONFIRM {
  uint32_t Version; /* 0 or 1 */
  uint32_t CoA;     /* confirm on arrival, 0 or 1 */
  uint32_t CoD;     /* confirm on delivery, 0 or 1 */
} PYLCONFIRM;

/* Persistent trailer list: this header, then Count entries back to back. */
typedef struct PYLTRAILERLIST {
  uint32_t Version; /* 0 or 1 */
  uint32_t Count;   /* entries that follow */
} PYLTRAILERLIST;

/* One entry of a trailer list: DataLen bytes of data follow, padded to a
 * multiple of 4. */
typedef struct PYLTRAILERENTRY {
  uint32_t Version; /* 0 or 1 */
  uint32_t ILSType; /* in-line service type */
  uint32_t Method;  /* the service's own key */
  uint32_t Flags;   /* out: 1 when processed; ignored on input */
  uint32_t DataLen; /* bytes of data */
} PYLTRAILERENTRY;

/* End-to-end information of a theme: EventDataLen bytes of events follow
 * the 1588-byte head. */
typedef struct PYLETEINFO {
  uint32_t Signature;                   /* PYLETEINFO_SIGNATURE */
  uint32_t EteFlag;                     /* 1: the theme is tracked */
  uint32_t EventDataLen;                /* bytes of event data after the head */
  uint32_t EventBufSize;                /* size of the theme's event buffer */
  uint8_t ThemeId[PYL_ID_SIZE];         /* theme id */
  uint32_t EteWord;                     /* the connection's end-to-end word */
  uint8_t EteBlock[PYLETE_BLOCK_BYTES]; /* the theme's end-to-end block, opaque */
} PYLETEINFO;

/* Query result buffer: this header, then Count items. */
typedef struct PYLQUERYRESULT {
  uint32_t Signature; /* PYLQUERYRESULT_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t Count;     /* items */
  uint32_t Size;      /* bytes of the whole result */
} PYLQUERYRESULT;

/* One item of a query result: DataLen bytes (a multiple of 4) follow. */
typedef struct PYLQUERYITEM {
  uint32_t Signature; /* PYLQUERYITEM_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t ItemType;  /* the option bit that asked for it */
  uint32_t DataLen;   /* bytes of data */
} PYLQUERYITEM;

/* ------------------------------------------------------------------ */
/* Context query and service query                                     */

#define PYLQCOPT_SUBNET 0x01u
#define PYLQCOPT_QMGR 0x02u
#define PYLQCOPT_QUEUE 0x04u
#define PYLQCOPT_APPDEF 0x08u
#define PYLQCOPT_ELEMENTTYPE 0x10u
#define PYLQCOPT_EXITWORD 0x20u
#define PYLQCOPT_EXITREF 0x40u
#define PYLQCOPT_EXITS 0x80u

#define PYLQUERYOPT_SIGNATURE 0x594C514Fu
#define PYLQUERYRES_SIGNATURE 0x594C5152u
#define PYLQOPT_SERVICEWF 0x01u
#define PYLQRES_SERVICEWF 0x01u

typedef struct PYLQUERYOPT_1 {
  uint32_t Signature; /* PYLQUERYOPT_SIGNATURE */
  uint32_t Version;   /* 0 or 1 */
  uint32_t Options;   /* PYLQOPT_... */
  PYLSERVICE Service; /* read with PYLQOPT_SERVICEWF */
} PYLQUERYOPT_1;

typedef struct PYLQUERYRES_1 {
  uint32_t Signature;   /* PYLQUERYRES_SIGNATURE */
  uint32_t Version;     /* 0 or 1 */
  uint32_t ResultFlags; /* out: PYLQRES_... */
  void* pWorkflow;      /* out: the workflow inside the result buffer */
} PYLQUERYRES_1;

/* ------------------------------------------------------------------ */
/* Storage queues                                                      */

#define PYLSTORQUEUEDEF_SIGNATURE 0x594C5351u
#define PYLQMGRDEF_SIGNATURE 0x59514D44u

#define PYLSQOPT_OUTPUT 0x01u
#define PYLSQOPT_INPUT 0x02u
#define PYLSQOPT_PEEK 0x04u
#define PYLSQOPT_NON_XACTIONAL 0x08u
#define PYLSQOPT_EXCLUSIVE 0x10u
#define PYLSQOPT_DELETE_ON_CLOSE 0x20u
#define PYLSQOPT_MUST_EXIST 0x40u

/* Storage queue definition (276 bytes in version 2). */
typedef struct PYLSTORQUEUEDEF {
  uint32_t Signature;                  /* PYLSTORQUEUEDEF_SIGNATURE */
  uint32_t Version;                    /* 1 or 2 (open takes 0 too) */
  uint32_t Options;                    /* PYLSQOPT_... */
  char QueueName[PYL_TEXT_FIELD];      /* a name ending in "*" receives a generated name */
  char ModelQueueName[PYL_TEXT_FIELD]; /* version 2: the model queue */
} PYLSTORQUEUEDEF;

/* Queue manager of pylSPIQmgrConnect. */
typedef struct PYLQMGRDEF {
  uint32_t Signature;            /* PYLQMGRDEF_SIGNATURE */
  uint32_t Version;              /* 1 */
  uint32_t XportType;            /* 1 MQSeries, 2 MSMQ, 3 BMQ, 16 TIB */
  uint32_t Options;              /* 0x01, 0x02, 0x04: passed to the transport */
  char QMgrName[PYL_TEXT_FIELD]; /* trailing blanks ignored */
} PYLQMGRDEF;

/* ------------------------------------------------------------------ */
/* Directory                                                           */

#define PYLDIRITEMBUF_SIGNATURE 0x59444948u /* "YDIH": the head of a directory item */
#define PYLDIRITEM_HAS_DN 0x1u

#ifndef __cplusplus
#define PYLDIRACCESSOPT_SIGNATURE 0x59444143u
#define PYLDIRSEARCHREQ_SIGNATURE 0x59445251u
#define PYLDIRSEARCHRES_SIGNATURE 0x59445253u
#define PYLDIRITEMREQ_SIGNATURE 0x59444951u
#define PYLDIRUPDATEOPT_SIGNATURE 0x59445550u
#define PYLDOPT_USE_VELA_BASE 0x1u

typedef struct PYLDIRACCESSOPT_1 {
  uint32_t Signature; /* PYLDIRACCESSOPT_SIGNATURE */
  uint32_t Version;   /* 0 or 1 */
  uint32_t Reserved;  /* 0 */
  const char* UserId; /* both set, or neither */
  const char* Password;
} PYLDIRACCESSOPT_1;

typedef struct PYLDIRSEARCHREQ_1 {
  uint32_t Signature;     /* PYLDIRSEARCHREQ_SIGNATURE */
  uint32_t Version;       /* 1 */
  uint32_t Options;       /* PYLDOPT_... */
  const char* StartPoint; /* DN to search under */
  uint32_t SearchType;    /* 0 exact, 1 one level, 2 subtree */
  const char* SearchName; /* the name or filter */
} PYLDIRSEARCHREQ_1;

typedef struct PYLDIRSEARCHRES_1 {
  uint32_t Signature;    /* PYLDIRSEARCHRES_SIGNATURE */
  uint32_t Version;      /* 1 */
  uint32_t FoundCount;   /* entries found */
  uintptr_t ExitData[8]; /* kept by the directory exit */
} PYLDIRSEARCHRES_1;

typedef struct PYLDIRITEMREQ_1 {
  uint32_t Signature; /* PYLDIRITEMREQ_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t Index;     /* entry of the last search */
} PYLDIRITEMREQ_1;

typedef struct PYLDIRUPDATEOPT {
  uint32_t Signature; /* PYLDIRUPDATEOPT_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t Options;   /* 1 the entry must exist, 2 it must not */
  char UserId[132];   /* user of this update; empty: the process's */
  char Password[132]; /* that user's password */
} PYLDIRUPDATEOPT;
#endif

/* ------------------------------------------------------------------ */
/* The calls                                                           */

#ifdef __cplusplus
extern "C" {
#endif

PYL_EXPORT int32_t pylClientInitialize(PYLAPPDEF* appDef, HPYL* handle);
PYL_EXPORT int32_t pylServerInitialize(PYLAPPDEF* appDef, HPYL* handle);
PYL_EXPORT int32_t pylSPIInitialize(PYLAPPDEF* appDef, uint32_t elementType, HPYL* handle,
                                    uint32_t* exitWord, void* initRecord);
PYL_EXPORT int32_t pylTerminate(HPYL* handle);

PYL_EXPORT int32_t pylPutRequest(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                 PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylPutControlRequest(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                        PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme,
                                        char* name1, char* name2, char* name3, char* name4);
PYL_EXPORT int32_t pylGetRequest(HPYL handle, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync,
                                 HTHEME* theme);
PYL_EXPORT int32_t pylGetResponse(HPYL handle, PYLMSG* message, PYLGETOPT* options, PYLSYNC* sync,
                                  HTHEME* theme);
PYL_EXPORT int32_t pylPutResponse(HPYL handle, PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync,
                                  HTHEME* theme);
PYL_EXPORT int32_t pylPutControlResponse(HPYL handle, PYLMSG* message, PYLPUTOPT* options,
                                         PYLSYNC* sync, HTHEME* theme);

PYL_EXPORT int32_t pylInterpretMessage(HPYL handle, uint32_t options, PYLMSG* message,
                                       PYLMSGINFO* info);

/* No result: the text is cut to *length - 1 characters; *length becomes the
 * size needed when it did not fit. */
PYL_EXPORT void pylFormatError(const void* result, uint32_t format, char* text, uint32_t* length);
PYL_EXPORT int32_t pylReportError(HPYL handle, PYLEPOPT_1* options, PYLMSG* message,
                                  PYLEXCEPTION* exception, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylPutException(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                   PYLEXCEPTION* exception, PYLPUTOPT* options, PYLSYNC* sync,
                                   HTHEME* theme);

PYL_EXPORT int32_t pylGetLastError(PYLERROR* error);
PYL_EXPORT int32_t pylGetError(PYLERRINFO_1* info);
PYL_EXPORT int32_t pylSPIAllocBuffer(HPYL handle, PYLBUFFER* buffer, uint32_t size);
PYL_EXPORT int32_t pylFreeBuffer(HPYL handle, PYLBUFFER* buffer);
PYL_EXPORT int32_t pylCloseHandle(HPYL handle, PYLHANDLE* closed);

PYL_EXPORT int32_t pylCommit(HPYL handle, PYLSYNC* sync);
PYL_EXPORT int32_t pylRollback(HPYL handle, PYLSYNC* sync);
PYL_EXPORT int32_t pylDeleteQueue(HPYL handle, char* queueName);

PYL_EXPORT int32_t pylWriteLog(PYLLOGDATA* log);
PYL_EXPORT int32_t pylWriteSysLog(PYLLOGDATA* log);
PYL_EXPORT int32_t pylSendAlert(HPYL handle, PYLLOGDATA* alert);

PYL_EXPORT int32_t pylSetILSData(PYLILSOPT* options, HPYLILS* handle);
PYL_EXPORT int32_t pylGetILSData(PYLILSOPT* options, HPYLILS handle);

PYL_EXPORT int32_t pylBuildTheme(HPYL handle, HTHEME source, uint32_t options, PYLBUFFER* data,
                                 HTHEME* theme);
PYL_EXPORT int32_t pylQueryTheme(HPYL handle, HTHEME theme, uint32_t options, PYLBUFFER* result);
PYL_EXPORT int32_t pylQueryContext(HPYL handle, uint32_t options, PYLBUFFER* result);
PYL_EXPORT int32_t pylQuery(HPYL handle, PYLQUERYOPT_1* options, PYLQUERYRES_1* result,
                            PYLBUFFER* buffer);

PYL_EXPORT int32_t pylOpenStorageQueue(HPYL handle, PYLSTORQUEUEDEF* definition, HSTOREQ* queue);
PYL_EXPORT int32_t pylPutToStorageQueue(HPYL handle, HSTOREQ queue, PYLMSG* message,
                                        PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylGetFromStorageQueue(HPYL handle, HSTOREQ queue, PYLMSG* message,
                                          PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylCloseStorageQueue(HPYL handle, HSTOREQ* queue);
PYL_EXPORT int32_t pylDeleteStorageQueue(HPYL handle, PYLSTORQUEUEDEF* definition);
PYL_EXPORT int32_t pylSPIPurgeQToEMS(HPYL handle, char* queueName);
PYL_EXPORT int32_t pylSPIQmgrConnect(HPYL handle, PYLQMGRDEF* definition);

PYL_EXPORT int32_t pylSPIBridgeForward(HPYL handle, PYLGETOPT* options, PYLSYNC* sync,
                                       int32_t* terminate);
PYL_EXPORT int32_t pylSPISetLdapService(HPYL handle, PYLSERVICE* service, char* queueName);

PYL_EXPORT int32_t pylDirLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result);
PYL_EXPORT int32_t pylDirGetItem(HPYL handle, PYLDIRITEMREQ_1* request, PYLBUFFER* item);
PYL_EXPORT int32_t pylDirUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
PYL_EXPORT int32_t pylDirDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
PYL_EXPORT int32_t pylDirGetModCount(HPYL handle, uint32_t* modCount);
PYL_EXPORT int32_t pylDirSetAccess(PYLDIRACCESSOPT_1* access);
/* The directory item readers and writers record no error: 0 is all they
 * say. The texts they return point into the item buffer. */
PYL_EXPORT int32_t pylDirGetDnEx(PYLBUFFER* item, char** dn);
PYL_EXPORT int32_t pylDirGetAttributeAtEx(PYLBUFFER* item, uint32_t index, char** name,
                                          char** value);
PYL_EXPORT int32_t pylDirGetValueEx(PYLBUFFER* item, const char* name, uint32_t index,
                                    char** value);
PYL_EXPORT int32_t pylDirCountAttributesEx(PYLBUFFER* item, uint32_t* count);
PYL_EXPORT int32_t pylDirSetDnEx(PYLBUFFER* item, const char* dn);
PYL_EXPORT int32_t pylDirSetItemEx(PYLBUFFER* item, const char* name, const char* value);

/* Converts length bytes from code page 850 to 500 (direction 0) or from 500
 * to 850 (any other direction). */
PYL_EXPORT void pylConvertString(const char* source, char* target, uint32_t length,
                                 uint32_t direction);

#ifndef __cplusplus
/* Stores one result into an error status (the same function as the trace and
 * error-text library's). */
void pylStoreError(PYLERROR* status, PYLSUBERROR** slot, uint32_t returnCode, uint32_t opType,
                   uint32_t reason, int32_t position, uint32_t errorType, int32_t line,
                   const char* function, const char* revision, const char* sourceFile,
                   const char* message);
#endif

#ifdef __cplusplus
}
#endif

#endif /* PYL_PYL_H */
