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
