/* The records of the messaging function API that need nothing of the
 * error-text library: handles, buffers, messages, options, sync, log and
 * inline-service data. Applications include pyl/pyl.h, which includes this
 * header; it compiles as C99 and as C++. */
#ifndef PYL_PYL_RECORDS_H
#define PYL_PYL_RECORDS_H

#include <stddef.h>
#include <stdint.h>

/* ------------------------------------------------------------------ */
/* Handles and buffers                                                 */

typedef uint32_t HPYL;      /* connection (a storage-queue handle is accepted too) */
typedef uint32_t HTHEME;    /* theme: the routing context of one conversation */
typedef uint32_t HSTOREQ;   /* storage queue */
typedef uint32_t HPYLILS;   /* inline-service data */
typedef uint32_t PYLHANDLE; /* any of the above, for pylCloseHandle */

/* Status bit of a PYLBUFFER: pBuffer is a library memory block. */
#define PYLBUFFER_LIBRARY 0x1u

/* A data buffer handed between caller and library; the data length travels
 * in the record that holds the descriptor. */
typedef struct PYLBUFFER {
  uint32_t Status; /* PYLBUFFER_LIBRARY: a library block, freed with pylFreeBuffer */
  uint32_t BufLen; /* size of the buffer in bytes */
  void* pBuffer;   /* address of the buffer */
} PYLBUFFER;

/* ------------------------------------------------------------------ */
/* Signatures and field sizes                                          */

#define PYLAPPDEF_SIGNATURE 0x4F5A4144u    /* "OZAD" */
#define PYLSECDEF_SIGNATURE 0x4F5A5344u    /* "OZSD" */
#define PYLSECHDR_SIGNATURE 0x4F5A5348u    /* "OZSH" */
#define PYLSERVICE_SIGNATURE 0x4F5A5356u   /* "OZSV" */
#define PYLEPOPT_SIGNATURE 0x594C4550u     /* "YLEP" */
#define PYLMSG_SIGNATURE 0x4F5A4D44u       /* "OZMD" */
#define PYLPUTOPT_SIGNATURE 0x4F5A504Fu    /* "OZPO" */
#define PYLGETOPT_SIGNATURE 0x4F5A474Fu    /* "OZGO" */
#define PYLMSGINFO_SIGNATURE 0x4F5A4D49u   /* "OZMI" */
#define PYLPSLIST_SIGNATURE 0x594C504Cu    /* "YLPL" */
#define PYLSUBJECT_SIGNATURE 0x594C534Au   /* "YLSJ" */
#define PYLSYNC_SIGNATURE 0x4F5A5359u      /* "OZSY" */
#define PYLILSOPT_SIGNATURE 0x4F5A494Cu    /* "OZIL" */
#define PYLERRINFO_SIGNATURE 0x594C4552u   /* "YLER" */
#define PYLEXCEPTION_SIGNATURE 0x594C4558u /* "YLEX" */
#define PYLLOGDATA_SIGNATURE 0x594C4C44u   /* "YLLD" */

#define PYL_ID_SIZE 24        /* message, correlation and theme identifiers */
#define PYL_TEXT_FIELD 132    /* names: at most 131 characters and a NUL */
#define PYL_SUBJECT_MAX 500   /* subject text without its NUL */
#define PYL_FROM_PROFILE (-2) /* a numeric field the profile fills */

/* ------------------------------------------------------------------ */
/* Call types (stored while a call runs, carried into exception messages) */

#define PYLCALLTYPE_APPLICATION 0u
#define PYLCALLTYPE_PUTREQUEST 1u
#define PYLCALLTYPE_GETREQUEST 2u
#define PYLCALLTYPE_PUTRESPONSE 3u
#define PYLCALLTYPE_GETRESPONSE 4u
#define PYLCALLTYPE_BRIDGEPUT 5u
#define PYLCALLTYPE_BRIDGEGET 6u
#define PYLCALLTYPE_PUTEXCEPTION 7u
#define PYLCALLTYPE_INITIALIZE 8u
#define PYLCALLTYPE_TERMINATE 9u
#define PYLCALLTYPE_COMMIT 10u
#define PYLCALLTYPE_ROLLBACK 11u
#define PYLCALLTYPE_FREEBUFFER 12u
#define PYLCALLTYPE_CLOSEHANDLE 13u
#define PYLCALLTYPE_INTERPRETMSG 14u
#define PYLCALLTYPE_WRITELOG 15u
#define PYLCALLTYPE_SENDALERT 16u
#define PYLCALLTYPE_OPENSTORAGEQ 17u
#define PYLCALLTYPE_CLOSESTORAGEQ 18u
#define PYLCALLTYPE_DELETESTORAGEQ 19u
#define PYLCALLTYPE_PUTTOSTORAGEQ 20u
#define PYLCALLTYPE_GETFROMSTORAGEQ 21u
#define PYLCALLTYPE_QUERYTHEME 22u
#define PYLCALLTYPE_BUILDTHEME 23u
#define PYLCALLTYPE_PURGEQTOEMS 24u
#define PYLCALLTYPE_REPORTERROR 25u
#define PYLCALLTYPE_QUERYCONTEXT 26u
#define PYLCALLTYPE_SETLDAPSERVICE 27u
#define PYLCALLTYPE_SETILSDATA 28u
#define PYLCALLTYPE_GETILSDATA 29u
#define PYLCALLTYPE_DIRLOOKUP 30u
#define PYLCALLTYPE_DIRGETDN 31u
#define PYLCALLTYPE_DIRUPDATEITEM 32u
#define PYLCALLTYPE_DIRDELETEITEM 33u
#define PYLCALLTYPE_DIRGETMODCOUNT 34u
#define PYLCALLTYPE_GETBUFFER 35u
#define PYLCALLTYPE_XPORTDATA 36u
#define PYLCALLTYPE_QMGRCONNECT 37u
#define PYLCALLTYPE_WRITESYSLOG 38u
#define PYLCALLTYPE_QUERY 39u
#define PYLCALLTYPE_GETERROR 40u
#define PYLCALLTYPE_DIRSETACCESS 41u
#define PYLCALLTYPE_NUMCALLS 42u

/* Element types of the initialise calls. */
#define PYL_APPTYPE_SERVER 1
#define PYL_APPTYPE_BRIDGE 2
#define PYL_APPTYPE_CLIENT 3
#define PYL_APPTYPE_NATIVE_SERVER 4
#define PYL_APPTYPE_NATIVE_CLIENT 5
#define PYL_APPTYPE_UNKNOWN 6 /* taken from the initialisation profile */

/* ------------------------------------------------------------------ */
/* Security, service and application definitions                      */

/* One entry of a security definition; DataLength bytes of data follow. */
typedef struct PYLSECHDR {
  uint32_t Signature;  /* PYLSECHDR_SIGNATURE */
  uint32_t Version;    /* 1 */
  uint32_t Method;     /* passed to the exits unchanged */
  uint32_t DataLength; /* bytes of data after this header */
} PYLSECHDR;

/* A security definition: Count entries follow, each but the last padded to
 * a multiple of 4 bytes; Length counts the four words and every entry. */
typedef struct PYLSECDEF {
  uint32_t Signature; /* PYLSECDEF_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t Count;     /* entries that follow */
  uint32_t Length;    /* total bytes of the definition */
} PYLSECDEF;

/* The business service a put request names. */
typedef struct PYLSERVICE {
  uint32_t Signature;               /* PYLSERVICE_SIGNATURE */
  uint32_t Version;                 /* 1 */
  char ServiceName[PYL_TEXT_FIELD]; /* service name; trailing blanks removed */
  uint32_t Options;                 /* service options, passed to the core */
} PYLSERVICE;

/* Application options. */
#define PYLAPPOPT_EXCLUSIVE 0x01u
#define PYLAPPOPT_NONTRANSACTIONAL 0x02u
#define PYLAPPOPT_MQ_TRANSACTION 0x04u
#define PYLAPPOPT_FASTPATH 0x08u
#define PYLAPPOPT_ROLLBACK_AT_END 0x10u /* roll back the outstanding work at termination */

/* Application definition, version 1. */
typedef struct PYLAPPDEF_1 {
  uint32_t Signature;        /* PYLAPPDEF_SIGNATURE */
  uint32_t Version;          /* 1 */
  char Name[PYL_TEXT_FIELD]; /* element name */
  PYLSECDEF* pSecurity;      /* optional security definition */
  uint32_t Options;          /* PYLAPPOPT_... */
} PYLAPPDEF_1;

/* Application definition, version 3 (version 2 ends after InitProfile). */
typedef struct PYLAPPDEF {
  uint32_t Signature;               /* PYLAPPDEF_SIGNATURE */
  uint32_t Version;                 /* 1, 2 or 3 */
  char Name[PYL_TEXT_FIELD];        /* element name; trailing blanks removed */
  PYLSECDEF* pSecurity;             /* optional security definition */
  uint32_t Options;                 /* PYLAPPOPT_... */
  char ModelQ[PYL_TEXT_FIELD];      /* model queue of dynamic reply queues */
  char InitProfile[PYL_TEXT_FIELD]; /* initialisation profile; required for element type 6 */
  HPYLILS hToILS;                   /* version 3: inline-service data for the exits */
  HPYLILS hFromILS;                 /* version 3, out: inline-service data the exits returned */
} PYLAPPDEF;
typedef PYLAPPDEF PYLAPPDEF_3;

/* Error profile options of pylReportError. */
#define PYLEPOPT_USE_PROFILE_NAME 0x01u
#define PYLEPOPT_USE_DEFAULT_ACTION 0x02u
#define PYLEPOPT_NO_NOTIFY 0x04u
#define PYLEPOPT_NO_EMS 0x08u
#define PYLEPOPT_NO_ALERT 0x10u
#define PYLEPOPT_NO_XFORM 0x20u

/* Report actions. */
#define VELA_REPORT_DEFAULT 0x00u
#define VELA_REPORT_NOTIFY 0x01u
#define VELA_REPORT_EMS 0x02u
#define VELA_REPORT_ALERT 0x04u
#define VELA_REPORT_LOG 0x08u
#define VELA_REPORT_RESET 0x10u
#define VELA_REPORT_NOACTION 0x20u
#define VELA_REPORT_RAWEMS 0x40u
#define VELA_REPORT_SYSLOG 0x80u

typedef struct PYLEPOPT_1 {
  uint32_t Signature;                    /* PYLEPOPT_SIGNATURE */
  uint32_t Version;                      /* 1 */
  uint32_t ErrorOptions;                 /* PYLEPOPT_... */
  char ErrorProfileName[PYL_TEXT_FIELD]; /* profile to use (PYLEPOPT_USE_PROFILE_NAME) */
  uint32_t DefaultAction;                /* in: default actions; out: actions chosen */
  uint32_t CompCode;                     /* out: completion code of the main result */
  uint32_t ReturnCode;                   /* out: its return code */
  uint32_t OpType;                       /* out: its operation type */
  uint32_t Reason;                       /* out: its reason */
  uint32_t Actions;                      /* out: actions performed */
} PYLEPOPT_1;

/* ------------------------------------------------------------------ */
/* Messages                                                            */

#define PYLMSG_VERSION_1 1u
#define PYLMSG_VERSION_2 2u
#define PYLMSG_VERSION_3 3u
#define PYLMSG_CURRENT_VERSION PYLMSG_VERSION_3

/* Message types. */
#define PYLMSGTYPE_DATAGRAM 0
#define PYLMSGTYPE_REQUEST 1
#define PYLMSGTYPE_RESPONSE 2
#define PYLMSGTYPE_NOTIFY_RESPONSE 6

/* Format numbers. */
#define PYLFMT_BY_NAME (-1)
#define PYLFMT_BINARY 1
#define PYLFMT_STRING 2
#define PYLFMT_USER 0x10000

/* Message status bits. */
#define PYLMSGSTATUS_AUTHENTICATED 0x01
#define PYLMSGSTATUS_NATIVE 0x02
#define PYLMSGSTATUS_RESPONSE_ALLOWED 0x04
#define PYLMSGSTATUS_NOTIFY_ALLOWED 0x08

typedef struct PYLTIMESTAMP {
  int32_t Seconds;   /* seconds since 1970 */
  int32_t Millisecs; /* milliseconds */
} PYLTIMESTAMP;

#define PYLMSG_FIELDS_1                                                      \
  uint32_t Signature;            /* PYLMSG_SIGNATURE */                      \
  uint32_t Version;              /* 1, 2 or 3 */                             \
  int32_t MsgType;               /* set by the library on put and get */     \
  int32_t Priority;              /* -1 default, -2 from the put profile */   \
  int32_t Persistence;           /* 0 no, 1 yes, -2 from the profile */      \
  int32_t Format;                /* format number; -1 by FormatName, -2 */   \
  int32_t Feedback;              /* feedback code; -2 from the profile */    \
  int32_t Expiry;                /* -1 never, -2 from the profile */         \
  int32_t CodePage;              /* -1 the user's, -2 from the profile */    \
  int32_t Encoding;              /* 0 normal, 1 reversed, -2 */              \
  uint8_t MsgId[PYL_ID_SIZE];    /* message identifier */                    \
  uint8_t CorrelId[PYL_ID_SIZE]; /* correlation identifier */                \
  uint32_t Status;               /* out on get: PYLMSGSTATUS_... */          \
  int32_t MsgLen;                /* length of the message data */            \
  PYLBUFFER MsgBuffer;           /* message data buffer */                   \
  int32_t TagLen;                /* length of the tag data, at most 65535 */ \
  PYLBUFFER TagBuffer;           /* tag data buffer */

#define PYLMSG_FIELDS_2                                                       \
  PYLMSG_FIELDS_1                                                             \
  int32_t BackoutCount;            /* backouts of the received message; -1 */ \
  PYLTIMESTAMP TimeStamp;          /* time of the message */                  \
  char FormatName[PYL_TEXT_FIELD]; /* format name; trailing blanks removed */

/* Message definition, version 1: ends after TagBuffer. */
typedef struct PYLMSG_1 {
  PYLMSG_FIELDS_1
} PYLMSG_1;

/* Version 2: ends after FormatName. */
typedef struct PYLMSG_2 {
  PYLMSG_FIELDS_2
} PYLMSG_2;

/* The current message definition, version 3. */
typedef struct PYLMSG {
  PYLMSG_FIELDS_2
  char SubjectName[PYL_SUBJECT_MAX + 1]; /* publish/subscribe subject */
  char MsgName[PYL_TEXT_FIELD];          /* message name */
} PYLMSG;
typedef PYLMSG PYLMSG_3;

/* Publish/subscribe commands (low 16 bits of PSOptions) and flags. */
#define PYLPS_COMMAND_MASK 0xFFFFu
#define PYLPS_NONE 0u
#define PYLPS_PUBLISH 1u
#define PYLPS_SUBSCRIBE 2u
#define PYLPS_DELETE_PUBLICATION 3u
#define PYLPS_UNSUBSCRIBE 4u
#define PYLPS_REQUEST_UPDATE 5u
#define PYLPS_UNSUBSCRIBE_ALL 6u
#define PYLPS_RETAIN_PUBLICATION 0x10000u
#define PYLPS_NEW_PUBLICATIONS_ONLY 0x20000u
#define PYLPS_PUBLICATION_ON_REQUEST 0x40000u

/* Subject styles. */
#define PYLSUBJSTYLE_NONE 0u
#define PYLSUBJSTYLE_TIB 1u
#define PYLSUBJSTYLE_MQSERIES 2u
#define PYLSUBJSTYLE_VELA 3u

typedef struct PYLSUBJECT {
  uint32_t Signature;    /* PYLSUBJECT_SIGNATURE */
  uint32_t Version;      /* 1 */
  uint32_t SubjectStyle; /* PYLSUBJSTYLE_... */
  uint32_t SubjectLen;   /* 1 to PYL_SUBJECT_MAX */
  char* pSubject;        /* the subject text */
} PYLSUBJECT;

/* A subject list: Count subjects (1, or 0 to unsubscribe from all). */
typedef struct PYLPSLIST {
  uint32_t Signature;     /* PYLPSLIST_SIGNATURE */
  uint32_t Version;       /* 1 */
  uint32_t Count;         /* subjects that follow */
  uint32_t Reserved;      /* not looked at */
  PYLSUBJECT Subjects[1]; /* the subjects */
} PYLPSLIST;

/* ------------------------------------------------------------------ */
/* Sync record                                                         */

#define PYLSYNC_NONE 0
#define PYLSYNC_LOCAL 1  /* the transports' own units of work */
#define PYLSYNC_GLOBAL 2 /* the caller's global transaction context */

typedef struct PYLSYNC {
  uint32_t Signature; /* PYLSYNC_SIGNATURE */
  uint32_t Version;   /* 1 */
  void* Context;      /* global transaction context (type 2), else null */
  int32_t Type;       /* PYLSYNC_...; -2 from the profile */
} PYLSYNC;

/* ------------------------------------------------------------------ */
/* Put and get options                                                 */

#define PYLOPT_VERSION_1 1u
#define PYLOPT_VERSION_2 2u
#define PYLOPT_VERSION_3 3u
#define PYLOPT_FROM_PROFILE 0x40000000u /* the options are the defaults */

/* Put options. */
#define PYLPOPT_MSGID 0x1u
#define PYLPOPT_CORRELID 0x2u
#define PYLPOPT_USETHEME 0x10u
#define PYLPOPT_NEWTHEME 0x20u
#define PYLPOPT_RETAINTHEME 0x40u
#define PYLPOPT_CLOSETHEME 0x80u
#define PYLPOPT_FREEBUFFER 0x100u
#define PYLPOPT_DATAGRAM 0x200u
#define PYLPOPT_NOSYNC 0x400u
#define PYLPOPT_NOTIFY 0x800u
#define PYLPOPT_EXCTIMESTAMP 0x1000u
#define PYLPOPT_EXCVELADATA 0x2000u
#define PYLPOPT_EXCSYSDATA 0x4000u
#define PYLPOPT_EXCERRDATA 0x8000u
#define PYLPOPT_EXCUSERDATA 0x10000u
#define PYLPOPT_INCRETRYCOUNT 0x20000u
#define PYLPOPT_NOEMS 0x40000u
#define PYLPOPT_NONOTIFY 0x80000u
#define PYLPOPT_NOXFORM 0x100000u
#define PYLPOPT_ALLOWTERMINATE 0x200000u
#define PYLPOPT_COA 0x400000u
#define PYLPOPT_COD 0x800000u
#define PYLPOPT_NOERRORPROF 0x1000000u

/* Get options. */
#define PYLGOPT_MSGID 0x1u
#define PYLGOPT_CORRELID 0x2u
#define PYLGOPT_WAIT 0x8u
#define PYLGOPT_USETHEME 0x10u
#define PYLGOPT_ANYTHEME 0x20u
#define PYLGOPT_RETAINTHEME 0x40u
#define PYLGOPT_CLOSETHEME 0x80u
#define PYLGOPT_AUTOALLOC 0x100u
#define PYLGOPT_PEEKFIRST 0x200u
#define PYLGOPT_PEEKNEXT 0x400u
#define PYLGOPT_PEEKSAME 0x800u
#define PYLGOPT_GETPEEKED 0x1000u
#define PYLGOPT_ALLOWNATIVE 0x2000u
#define PYLGOPT_USESIGNAL 0x4000u
#define PYLGOPT_NOEMS 0x8000u
#define PYLGOPT_NONOTIFY 0x10000u
#define PYLGOPT_ALLOWTERMINATE 0x20000u
#define PYLGOPT_NOERRORPROF 0x40000u

#define PYLPUTOPT_FIELDS_1                                               \
  uint32_t Signature;            /* PYLPUTOPT_SIGNATURE */               \
  uint32_t Version;              /* 1, 2 or 3 */                         \
  uint32_t Options;              /* PYLPOPT_... */                       \
  PYLSECDEF* pSecurity;          /* optional security definition */      \
  uint8_t MsgId[PYL_ID_SIZE];    /* message identifier (selector 0x1) */ \
  uint8_t CorrelId[PYL_ID_SIZE]; /* correlation identifier (selector 0x2) */

#define PYLPUTOPT_FIELDS_2                                                      \
  PYLPUTOPT_FIELDS_1                                                            \
  int32_t CompCode;                  /* out: completion code of the put */      \
  int32_t ReturnCode;                /* out: return code */                     \
  int32_t OpType;                    /* out: operation type */                  \
  int32_t Reason;                    /* out: reason */                          \
  char APIProfile[PYL_TEXT_FIELD];   /* put profile; trailing blanks removed */ \
  char ErrorProfile[PYL_TEXT_FIELD]; /* error profile of the call */

/* Put options, version 1: end after CorrelId. */
typedef struct PYLPUTOPT_1 {
  PYLPUTOPT_FIELDS_1
} PYLPUTOPT_1;

/* Version 2: end after ErrorProfile. */
typedef struct PYLPUTOPT_2 {
  PYLPUTOPT_FIELDS_2
} PYLPUTOPT_2;

/* The current put options, version 3. */
typedef struct PYLPUTOPT {
  PYLPUTOPT_FIELDS_2
  uint32_t PSOptions;       /* publish/subscribe command and flags (PYLPS_...) */
  uint32_t Reserved;        /* not used */
  uint32_t PSListLength;    /* bytes of the subject list area */
  PYLPSLIST* pSubjects;     /* subject list of a publish/subscribe command */
  HPYLILS hToILS;           /* inline-service data for the exits */
  HPYLILS hFromILS;         /* in: checked; out: data the exits returned */
  int32_t TermRequested;    /* out: 1 when asked to terminate (PYLPOPT_ALLOWTERMINATE) */
  uint32_t ForceOnOptions;  /* reserved: bits the put profile forces on */
  uint32_t ForceOffOptions; /* reserved: bits the put profile forces off */
} PYLPUTOPT;
typedef PYLPUTOPT PYLPUTOPT_3;

#define PYLGETOPT_FIELDS_1                                                         \
  uint32_t Signature;            /* PYLGETOPT_SIGNATURE */                         \
  uint32_t Version;              /* 1, 2 or 3 */                                   \
  uint32_t ReceiveOptions;       /* PYLGOPT_... */                                 \
  int32_t WaitLen;               /* -1 no limit, 0 no wait, -2 from the profile */ \
  PYLSECDEF* pSecurity;          /* optional security definition */                \
  uint8_t MsgId[PYL_ID_SIZE];    /* message identifier to select by */             \
  uint8_t CorrelId[PYL_ID_SIZE]; /* correlation identifier to select by */         \
  int32_t Signal;                /* signal of PYLGOPT_USESIGNAL */

#define PYLGETOPT_FIELDS_2                                                 \
  PYLGETOPT_FIELDS_1                                                       \
  int32_t CompCode;                  /* out: completion code of the get */ \
  int32_t ReturnCode;                /* out: return code */                \
  int32_t OpType;                    /* out: operation type */             \
  int32_t Reason;                    /* out: reason */                     \
  char APIProfile[PYL_TEXT_FIELD];   /* get profile */                     \
  char ErrorProfile[PYL_TEXT_FIELD]; /* error profile of the call */

/* Get options, version 1: end after Signal. */
typedef struct PYLGETOPT_1 {
  PYLGETOPT_FIELDS_1
} PYLGETOPT_1;

/* Version 2: end after ErrorProfile. */
typedef struct PYLGETOPT_2 {
  PYLGETOPT_FIELDS_2
} PYLGETOPT_2;

/* The current get options, version 3. */
typedef struct PYLGETOPT {
  PYLGETOPT_FIELDS_2
  uint32_t SubjectStyle;    /* PYLSUBJSTYLE_..., in and out */
  HPYLILS hToILS;           /* inline-service data for the exits */
  HPYLILS hFromILS;         /* out: data the exits returned */
  int32_t TermRequested;    /* out: 1 when asked to terminate (PYLGOPT_ALLOWTERMINATE) */
  uint32_t ForceOnOptions;  /* reserved: bits the get profile forces on */
  uint32_t ForceOffOptions; /* reserved: bits the get profile forces off */
} PYLGETOPT;
typedef PYLGETOPT PYLGETOPT_3;

/* ------------------------------------------------------------------ */
/* Log data and inline-service data                                    */

#define PYLLOGDATA_VERSION_1 1u
#define PYLLOG_SEV_INFORMATION 0u
#define PYLLOG_SEV_WARNING 1u
#define PYLLOG_SEV_ERROR 2u
#define PYLLOG_SEV_SEVERE 3u
#define PYLLOG_FMT_NO_TIME 0x1u
#define PYLLOG_FMT_NO_SEVERITY 0x2u
#define PYLLOG_FMT_HEX 0x4u
#define PYLLOG_FMT_ALL 0x7u

/* One log record or alert; the caller owns text and data. */
typedef struct PYLLOGDATA {
  uint32_t Signature; /* PYLLOGDATA_SIGNATURE */
  uint32_t Version;   /* PYLLOGDATA_VERSION_1 */
  uint32_t Severity;  /* PYLLOG_SEV_... */
  uint32_t Format;    /* PYLLOG_FMT_... */
  char* pUserText;    /* the text; null: empty */
  PYLBUFFER DataBuf;  /* optional binary data */
  uint32_t DataLen;   /* bytes of DataBuf to log */
} PYLLOGDATA;
typedef PYLLOGDATA PYLLOGDATA_1;

/* Inline-service data options and types. */
#define PYLIOPT_REPLACE 0x1u /* replace an existing buffer, or remove it without data */
#define PYLIOPT_NEXT 0x2u    /* pylGetILSData: the next buffer */
#define PYLILSTYPE_SERVICE 2u
#define PYLILSTYPE_XPTDATA 6u

typedef struct PYLILSOPT {
  uint32_t Signature; /* PYLILSOPT_SIGNATURE */
  uint32_t Version;   /* 1 */
  uint32_t Options;   /* PYLIOPT_... */
  uint32_t ILSType;   /* PYLILSTYPE_...; out of pylGetILSData: type returned */
  uint32_t Method;    /* method number; out of pylGetILSData: method returned */
  PYLBUFFER DataBuf;  /* data to store, or the buffer receiving it */
  uint32_t DataLen;   /* meaningful bytes; out of pylGetILSData: stored length */
} PYLILSOPT;

#endif /* PYL_PYL_RECORDS_H */
