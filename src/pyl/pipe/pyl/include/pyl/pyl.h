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

/* Return codes, one line each. The same numbers serve the whole messaging
 * family (exits included); the position of a result tells which check of
 * the call failed, and the Data text names what it was about. */
#define PYLRC_OK 0u                           /* the call did what was asked */
#define PYLRC_INVALID_CONTEXT 1u              /* no usable context for the thread or handle */
#define PYLRC_INVALID_OPTIONS 2u              /* an options record or option bits are wrong */
#define PYLRC_INVALID_ROUTE 3u                /* a route or route handle is wrong or gone */
#define PYLRC_INVALID_THEME 4u                /* not one of the connection's open themes */
#define PYLRC_INVALID_MESSAGE 5u              /* the message record or a field of it is wrong */
#define PYLRC_INVALID_RESPONSE 6u             /* a response has no request to answer */
#define PYLRC_INVALID_PARAMETER 7u            /* an argument is missing or out of range */
#define PYLRC_INVALID_APPDEF 8u               /* the application definition is wrong */
#define PYLRC_INVALID_SERVICE 9u              /* the service record or service entry is wrong */
#define PYLRC_INVALID_HANDLE 10u              /* not a handle the library handed out */
#define PYLRC_CONTEXT_MISMATCH 11u            /* the handle belongs to another thread */
#define PYLRC_NONXACTIONAL 12u                /* the transport has no unit of work */
#define PYLRC_NON_LOCALQ 13u                  /* the queue is not local to the queue manager */
#define PYLRC_INVALID_SYNCTYPE 14u            /* the sync record asks for no usable unit of work */
#define PYLRC_INVALID_SECURITY 15u            /* the security record is wrong */
#define PYLRC_CALL_IN_PROGRESS 16u            /* a call of the thread is still running */
#define PYLRC_BUFFER_EXISTS 17u               /* the buffer already holds a library block */
#define PYLRC_NO_DATA_AVAILABLE 18u           /* nothing matched (inline-service data, query) */
#define PYLRC_NO_MSG_AVAILABLE 20u            /* no message arrived within the wait */
#define PYLRC_BUFFER_TOO_SMALL 21u            /* too small; the size needed was written back */
#define PYLRC_BUFFER_OVERFLOW 22u             /* data ran past the end of its buffer */
#define PYLRC_NOT_SUPPORTED 23u               /* the call or option is not available here */
#define PYLRC_VALIDATION_FAILED 24u           /* a workflow or record failed its validation */
#define PYLRC_INVALID_TRAILER 25u             /* the message's trailers are damaged */
#define PYLRC_MESSAGE_SUPPRESSED 26u          /* an inline service kept the message back */
#define PYLRC_BACKED_OUT 27u                  /* the unit of work was rolled back */
#define PYLRC_ACCESS_DENIED 28u               /* the transport refused access */
#define PYLRC_BUFFER_ERROR 29u                /* a descriptor claims a block it does not hold */
#define PYLRC_Q_DELETED 30u                   /* the queue was deleted */
#define PYLRC_Q_FULL 31u                      /* the queue is full */
#define PYLRC_MSG_UNAVAILABLE 32u             /* the message is held by another reader */
#define PYLRC_SIGNAL_ACCEPTED 33u             /* the wait will be signalled */
#define PYLRC_SIGNAL_INVALID 34u              /* the signal request is wrong */
#define PYLRC_SIGNAL_OUTSTANDING 35u          /* a signal is already pending */
#define PYLRC_ROUTING_FAILURE 40u             /* the message could not be routed */
#define PYLRC_STORAGE_FAILURE 41u             /* memory ran out */
#define PYLRC_TRANSPORT_FAILURE 42u           /* the transport failed (its reason is its own) */
#define PYLRC_EXIT_FAILURE 43u                /* an exit failed or could not be loaded */
#define PYLRC_EXCEPTION_CAUGHT 44u            /* an exception was caught in the call or an exit */
#define PYLRC_NOT_ACCESSIBLE 45u              /* a resource the call needs cannot be reached */
#define PYLRC_RESOURCE_PROBLEM 46u            /* the transport lacks a resource */
#define PYLRC_TRANSPORT_UNAVAILABLE 47u       /* the transport is not running or not installed */
#define PYLRC_MUTEX_FAILURE 48u               /* a mutex could not be made, taken or released */
#define PYLRC_INVALID_MSGTYPE 49u             /* the message type does not fit the call */
#define PYLRC_CACHE_FAILURE 50u               /* a cache could not be filled */
#define PYLRC_HANDLE_BROKEN 51u               /* the connection to the transport broke */
#define PYLRC_SYSCONFIG_FAILURE 52u           /* the process settings could not be read */
#define PYLRC_TRANSFORM_DISALLOWED 53u        /* the transformation service may not be used */
#define PYLRC_INVALID_OUTMSGFORMAT 54u        /* the target does not accept the message's format */
#define PYLRC_INVALID_NAMESPACE 55u           /* the namespace is not valid for the component */
#define PYLRC_UNKNOWN_INITPROFILE 57u         /* no such initialisation profile */
#define PYLRC_UPDATE_FAILED 58u               /* a directory update failed */
#define PYLRC_DELETE_FAILED 59u               /* a directory delete failed */
#define PYLRC_UNKNOWN_SERVICE 60u             /* the service cannot be routed (sub result: why) */
#define PYLRC_UNKNOWN_MSGFORMAT 61u           /* the directory holds no such message description */
#define PYLRC_UNKNOWN_CLIENT 62u              /* the directory holds no such client */
#define PYLRC_UNKNOWN_SERVER 63u              /* the directory holds no such business element */
#define PYLRC_UNKNOWN_BRIDGE 64u              /* the directory holds no such bridge */
#define PYLRC_INVALID_QNAME 65u               /* a queue or route name is malformed */
#define PYLRC_CONFIG_ERROR 66u                /* the configuration contradicts itself */
#define PYLRC_DIRECTORY_UNAVAILABLE 67u       /* the directory cannot be reached */
#define PYLRC_BRIDGE_UNAVAILABLE 68u          /* no bridge leads to the target subnet */
#define PYLRC_INVALID_COMPONENT 69u           /* a business component is missing or wrong */
#define PYLRC_INVALID_ELEMENT 70u             /* a business element is missing or wrong */
#define PYLRC_INVALID_SERVERNAME 71u          /* a directory server name is wrong */
#define PYLRC_INVALID_FILENAME 72u            /* a file name is wrong or refused */
#define PYLRC_WAIT_CANCELLED 73u              /* the wait was cancelled */
#define PYLRC_UNKNOWN_ERRPROFILE 74u          /* the directory holds no such error profile */
#define PYLRC_UNKNOWN_PUTPROFILE 75u          /* the directory holds no such put profile */
#define PYLRC_UNKNOWN_GETPROFILE 76u          /* the directory holds no such get profile */
#define PYLRC_UNKNOWN_OBJECT 77u              /* unknown directory entry or search (text: which) */
#define PYLRC_GET_ATTRIBUTE_FAILURE 78u       /* an entry or attribute cannot be read */
#define PYLRC_UNKNOWN_NODE 79u                /* the directory holds no such node */
#define PYLRC_LDAP_GET_FAILURE 80u            /* LDAP server: reading failed */
#define PYLRC_LDAP_OPEN_FAILURE 81u           /* LDAP server: the connection cannot be opened */
#define PYLRC_LDAP_BIND_FAILURE 82u           /* LDAP server: the bind was refused */
#define PYLRC_LDAP_SEARCH_FAILURE 83u         /* LDAP server: the search failed */
#define PYLRC_LDAP_FIRST_ENTRY_FAILURE 84u    /* LDAP server: no first entry */
#define PYLRC_LDAP_GET_DN_FAILURE 85u         /* LDAP server: no DN */
#define PYLRC_LDAP_NEXT_ENTRY_FAILURE 86u     /* LDAP server: no next entry */
#define PYLRC_LDAP_COUNT_ENTRIES_FAILURE 87u  /* LDAP server: entries could not be counted */
#define PYLRC_LDAP_MODIFY_FAILURE 88u         /* LDAP server: the modify failed */
#define PYLRC_LDAP_DELETE_FAILURE 89u         /* LDAP server: the delete failed */
#define PYLRC_LDAP_ADD_FAILURE 90u            /* LDAP server: the add failed */
#define PYLRC_LDAP_UNBIND_FAILURE 92u         /* LDAP server: the unbind failed */
#define PYLRC_LDAP_CONNECTION_LOST 95u        /* LDAP server: the connection was lost */
#define PYLRC_LDAP_INVALID_GATEWAY 96u        /* LDAP server: the gateway entry is wrong */
#define PYLRC_LDAP_MODRDN_FAILURE 97u         /* LDAP server: the rename failed */
#define PYLRC_LDAP_IMPORT_FAILURE 98u         /* LDAP server: an entry could not be read in */
#define PYLRC_LDAP_EXPORT_FAILURE 99u         /* LDAP server: an entry cannot be written out */
#define PYLRC_LDAP_MODCOUNT_FAILURE 100u      /* LDAP server: no modification count */
#define PYLRC_LDAP_INVALID_RECORD 101u        /* LDAP server: a record is malformed */
#define PYLRC_LDIF_GET_FAILURE 120u           /* LDIF file: reading failed */
#define PYLRC_LDIF_OPEN_FAILURE 121u          /* LDIF file: it could not be opened */
#define PYLRC_LDIF_SEARCH_FAILURE 123u        /* LDIF file: the search failed */
#define PYLRC_LDIF_GET_DN_FAILURE 124u        /* LDIF file: no DN */
#define PYLRC_LDIF_NEXT_ENTRY_FAILURE 125u    /* LDIF file: no next entry */
#define PYLRC_LDIF_COUNT_ENTRIES_FAILURE 126u /* LDIF file: entries could not be counted */
#define PYLRC_LDIF_MODIFY_FAILURE 127u        /* LDIF file: the modify failed */
#define PYLRC_LDIF_DELETE_FAILURE 128u        /* LDIF file: the delete failed */
#define PYLRC_LDIF_ADD_FAILURE 129u           /* LDIF file: the add failed */
#define PYLRC_LDIF_INVALID_GATEWAY 131u       /* LDIF file: the gateway entry is wrong */
#define PYLRC_LDIF_RENAME_FAILURE 132u        /* LDIF file: the rename failed */
#define PYLRC_LDIF_INVALID_ATTR_FAILURE 133u  /* LDIF file: an attribute is malformed */
#define PYLRC_LDIF_READ_FAILURE 134u          /* LDIF file: it could not be read */
#define PYLRC_LDIF_WRITE_FAILURE 135u         /* LDIF file: it could not be written */
#define PYLRC_INVALID_PS_OPTIONS 140u         /* the publish/subscribe options are wrong */
#define PYLRC_INVALID_SUBJECT 141u            /* a publish/subscribe subject is wrong */
#define PYLRC_THREAD_INIT_FAILURE 142u        /* the thread could not be set up */
#define PYLRC_PERSISTENCE_NOT_SUPPORTED 143u  /* the transport cannot keep messages persistent */
#define PYLRC_MSGID_NOT_SUPPORTED 144u        /* the transport cannot select by message id */
#define PYLRC_CORRELID_NOT_SUPPORTED 145u     /* the transport cannot select by correlation id */
#define PYLRC_PEEK_NOT_SUPPORTED 146u         /* the transport cannot browse */
#define PYLRC_FASTPATH_ERROR 148u             /* the fast path failed */
#define PYLRC_NO_AVAILABLE_ELEMENT 149u       /* no business element of the component is up */
#define PYLRC_CANNOT_REDEFINE_DIR_ACCESS 150u /* directory access already set to another pair */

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

#ifndef __cplusplus
#define PYLDIRITEMBUF_SIGNATURE 0x59444948u /* "YDIH": the head of a directory item */
#define PYLDIRITEM_HAS_DN 0x1u              /* flags of the item: a DN is set */
#define PYLDIRITEM_HEAD 28u                 /* the DN follows the head */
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
  uint32_t Signature;        /* PYLDIRSEARCHREQ_SIGNATURE */
  uint32_t Version;          /* 1 */
  uint32_t Options;          /* PYLDOPT_... */
  const char* StartingPoint; /* DN to search under */
  uint32_t SearchType;       /* 0 exact, 1 one level, 2 subtree */
  const char* SearchName;    /* the name or filter */
} PYLDIRSEARCHREQ_1;

typedef struct PYLDIRSEARCHRES_1 {
  uint32_t Signature; /* PYLDIRSEARCHRES_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t Matches;   /* entries found, numbered from 0 for pylDirGetItem */
  uint32_t ModCount;  /* the directory's modification count at the search */
} PYLDIRSEARCHRES_1;

typedef struct PYLDIRITEMREQ_1 {
  uint32_t Signature;   /* PYLDIRITEMREQ_SIGNATURE */
  uint32_t Version;     /* 1 */
  uint32_t EntryNumber; /* entry of the last search, from 0 */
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

/* Every call returns nonzero for success; a failure is recorded in the
 * thread's error status (pylGetLastError), whose main result carries the
 * return code. Besides the codes each group names below, every call that
 * takes a handle may record the frame's: 1 INVALID_CONTEXT, 10
 * INVALID_HANDLE, 11 CONTEXT_MISMATCH, 16 CALL_IN_PROGRESS, 41
 * STORAGE_FAILURE, 44 EXCEPTION_CAUGHT; and a call that reaches an exit may
 * record the exit's own codes (transport, directory, inline services). */

#ifdef __cplusplus
extern "C" {
#endif

/* Connections. Records 7 INVALID_PARAMETER, 8 INVALID_APPDEF, 57
 * UNKNOWN_INITPROFILE, 62 UNKNOWN_CLIENT, 63 UNKNOWN_SERVER, 64
 * UNKNOWN_BRIDGE, 67 DIRECTORY_UNAVAILABLE, 43 EXIT_FAILURE, 47
 * TRANSPORT_UNAVAILABLE, 52 SYSCONFIG_FAILURE. */
PYL_EXPORT int32_t pylClientInitialize(PYLAPPDEF* appDef, HPYL* handle);
PYL_EXPORT int32_t pylServerInitialize(PYLAPPDEF* appDef, HPYL* handle);
PYL_EXPORT int32_t pylSPIInitialize(PYLAPPDEF* appDef, uint32_t elementType, HPYL* handle,
                                    uint32_t* exitWord, void* initRecord);
PYL_EXPORT int32_t pylTerminate(HPYL* handle);

/* Requests and responses. Records 2 INVALID_OPTIONS, 4 INVALID_THEME, 5
 * INVALID_MESSAGE, 6 INVALID_RESPONSE, 7 INVALID_PARAMETER, 9
 * INVALID_SERVICE, 14 INVALID_SYNCTYPE, 20 NO_MSG_AVAILABLE, 21
 * BUFFER_TOO_SMALL, 25 INVALID_TRAILER, 26 MESSAGE_SUPPRESSED, 29
 * BUFFER_ERROR, 42 TRANSPORT_FAILURE, 49 INVALID_MSGTYPE, 53
 * TRANSFORM_DISALLOWED, 54 INVALID_OUTMSGFORMAT, 60 UNKNOWN_SERVICE, 61
 * UNKNOWN_MSGFORMAT, 64 UNKNOWN_BRIDGE, 65 INVALID_QNAME, 68
 * BRIDGE_UNAVAILABLE, 75 UNKNOWN_PUTPROFILE, 76 UNKNOWN_GETPROFILE, 140
 * INVALID_PS_OPTIONS, 141 INVALID_SUBJECT. */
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

/* Waits that may be cancelled: gets with the own option PYLGOPT_CANCELWAIT
 * (pyl/pyl_own_options.h). pylCancelWaits raises the process's cancel:
 * every such get that waits ends at once with 73 WAIT_CANCELLED, taking
 * nothing, and so does every such get begun until pylResumeWaits lowers it
 * again. A cancel of one thread's gets alone is bound to that thread
 * (oslayer/own_wait_cancel.h). They are async-signal-safe (a signal handler may call them),
 * take no handle, record nothing and return 1. */
PYL_EXPORT int32_t pylCancelWaits(void);
PYL_EXPORT int32_t pylResumeWaits(void);
/* 1 while the cancel is raised, else 0. */
PYL_EXPORT int32_t pylWaitsCancelled(void);

/* Reading a message's trailers. Records 5 INVALID_MESSAGE, 7
 * INVALID_PARAMETER, 25 INVALID_TRAILER. */
PYL_EXPORT int32_t pylInterpretMessage(HPYL handle, uint32_t options, PYLMSG* message,
                                       PYLMSGINFO* info);

/* Errors and exceptions. pylFormatError has no result: the text is cut to
 * *length - 1 characters; *length becomes the size needed when it did not
 * fit. The exception calls record 2 INVALID_OPTIONS, 5 INVALID_MESSAGE, 7
 * INVALID_PARAMETER and what a put records. */
PYL_EXPORT void pylFormatError(const void* result, uint32_t format, char* text, uint32_t* length);
PYL_EXPORT int32_t pylReportError(HPYL handle, PYLEPOPT_1* options, PYLMSG* message,
                                  PYLEXCEPTION* exception, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylPutException(HPYL handle, PYLSERVICE* service, PYLMSG* message,
                                   PYLEXCEPTION* exception, PYLPUTOPT* options, PYLSYNC* sync,
                                   HTHEME* theme);

/* The thread's error status, and library buffers and handles. Records 7
 * INVALID_PARAMETER, 10 INVALID_HANDLE, 29 BUFFER_ERROR. */
PYL_EXPORT int32_t pylGetLastError(PYLERROR* error);
PYL_EXPORT int32_t pylGetError(PYLERRINFO_1* info);
PYL_EXPORT int32_t pylSPIAllocBuffer(HPYL handle, PYLBUFFER* buffer, uint32_t size);
PYL_EXPORT int32_t pylFreeBuffer(HPYL handle, PYLBUFFER* buffer);
PYL_EXPORT int32_t pylCloseHandle(HPYL handle, PYLHANDLE* closed);

/* Units of work and queues. Records 7 INVALID_PARAMETER, 14
 * INVALID_SYNCTYPE, 27 BACKED_OUT, 42 TRANSPORT_FAILURE, 65 INVALID_QNAME. */
PYL_EXPORT int32_t pylCommit(HPYL handle, PYLSYNC* sync);
PYL_EXPORT int32_t pylRollback(HPYL handle, PYLSYNC* sync);
PYL_EXPORT int32_t pylDeleteQueue(HPYL handle, char* queueName);

/* The user log, the system log and alerts. Records 2 INVALID_OPTIONS, 7
 * INVALID_PARAMETER, 72 INVALID_FILENAME. */
PYL_EXPORT int32_t pylWriteLog(PYLLOGDATA* log);
PYL_EXPORT int32_t pylWriteSysLog(PYLLOGDATA* log);
PYL_EXPORT int32_t pylSendAlert(HPYL handle, PYLLOGDATA* alert);

/* Inline-service data. Records 2 INVALID_OPTIONS, 7 INVALID_PARAMETER, 18
 * NO_DATA_AVAILABLE, 29 BUFFER_ERROR. */
PYL_EXPORT int32_t pylSetILSData(PYLILSOPT* options, HPYLILS* handle);
PYL_EXPORT int32_t pylGetILSData(PYLILSOPT* options, HPYLILS handle);

/* Themes, contexts and queries. Records 2 INVALID_OPTIONS, 4 INVALID_THEME,
 * 7 INVALID_PARAMETER, 9 INVALID_SERVICE, 18 NO_DATA_AVAILABLE, 23
 * NOT_SUPPORTED, 29 BUFFER_ERROR, and what a service look-up records. */
PYL_EXPORT int32_t pylBuildTheme(HPYL handle, HTHEME source, uint32_t options, PYLBUFFER* data,
                                 HTHEME* theme);
PYL_EXPORT int32_t pylQueryTheme(HPYL handle, HTHEME theme, uint32_t options, PYLBUFFER* result);
PYL_EXPORT int32_t pylQueryContext(HPYL handle, uint32_t options, PYLBUFFER* result);
PYL_EXPORT int32_t pylQuery(HPYL handle, PYLQUERYOPT_1* options, PYLQUERYRES_1* result,
                            PYLBUFFER* buffer);

/* Storage queues. Records 2 INVALID_OPTIONS, 7 INVALID_PARAMETER, 20
 * NO_MSG_AVAILABLE, 23 NOT_SUPPORTED, 42 TRANSPORT_FAILURE, 65
 * INVALID_QNAME. */
PYL_EXPORT int32_t pylOpenStorageQueue(HPYL handle, PYLSTORQUEUEDEF* definition, HSTOREQ* queue);
PYL_EXPORT int32_t pylPutToStorageQueue(HPYL handle, HSTOREQ queue, PYLMSG* message,
                                        PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylGetFromStorageQueue(HPYL handle, HSTOREQ queue, PYLMSG* message,
                                          PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme);
PYL_EXPORT int32_t pylCloseStorageQueue(HPYL handle, HSTOREQ* queue);
PYL_EXPORT int32_t pylDeleteStorageQueue(HPYL handle, PYLSTORQUEUEDEF* definition);
PYL_EXPORT int32_t pylSPIPurgeQToEMS(HPYL handle, char* queueName);
PYL_EXPORT int32_t pylSPIQmgrConnect(HPYL handle, PYLQMGRDEF* definition);

/* Bridges and the directory's service queues. Records 7 INVALID_PARAMETER,
 * 9 INVALID_SERVICE, and what a get and a put record. */
PYL_EXPORT int32_t pylSPIBridgeForward(HPYL handle, PYLGETOPT* options, PYLSYNC* sync,
                                       int32_t* terminate);
PYL_EXPORT int32_t pylSPISetLdapService(HPYL handle, PYLSERVICE* service, char* queueName);

/* The directory. Records 7 INVALID_PARAMETER, 41 STORAGE_FAILURE, 48
 * MUTEX_FAILURE, 77 UNKNOWN_OBJECT (the search or DN), 78
 * GET_ATTRIBUTE_FAILURE ("Attribute Nbr = n", "Directory Mod Count"), 150
 * CANNOT_REDEFINE_DIR_ACCESS. pylDirGetItem hands the entry out in a
 * library block (freed with pylFreeBuffer) unless the caller's own buffer
 * has room; BufLen tells its size. */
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
