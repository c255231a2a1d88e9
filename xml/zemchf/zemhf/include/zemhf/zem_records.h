/* The records of the helper-function handle API, as a C99 caller fills
 * them. Every record starts with a 32-bit signature (four characters, the
 * first in the most significant byte, compared as one number) and a 32-bit
 * version; the library checks both before it reads anything else. A higher
 * version appends members: ZEM<RECORD>_SIZE_V<n> is the number of bytes a
 * version-n record has, and the library reads and writes no byte past it.
 * Members the API once gave as 32-bit addresses are native pointers; the
 * layout is the natural one of this platform (LP64) and is fixed by the
 * checks at the end of this file.
 * Records belong to the caller: the library never keeps a pointer to one.
 * Texts are in the process code page (UTF-8). */
#ifndef ZEMHF_ZEM_RECORDS_H
#define ZEMHF_ZEM_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "zemphf/zem_types.h"

#ifdef __cplusplus
/* UTF-16 code units; the same type as the object API's. */
typedef char16_t ZEMUCHAR;
#else
typedef uint16_t ZEMUCHAR;
#endif

/* The opaque handle of a message or of a field. */
typedef struct ZemHandleTag* ZEMHANDLE;

/* Four characters as one signature word. */
#define ZEM_SIGNATURE(a, b, c, d) \
  ((uint32_t)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

#define ZEMERROR_SIGNATURE ZEM_SIGNATURE('E', 'M', 'E', 'R')
#define ZEMERRORINFO_SIGNATURE ZEM_SIGNATURE('E', 'M', 'S', 'E')
#define ZEMBUFFER_SIGNATURE ZEM_SIGNATURE('E', 'M', 'B', 'F')
#define ZEMENC_SIGNATURE ZEM_SIGNATURE('E', 'M', 'E', 'C')
#define ZEMMSGOPT_SIGNATURE ZEM_SIGNATURE('E', 'M', 'M', 'O')
#define ZEMEXTOPT_SIGNATURE ZEM_SIGNATURE('E', 'M', 'E', 'O')
#define ZEMINITOPT_SIGNATURE ZEM_SIGNATURE('E', 'M', 'I', 'N')
#define ZEMFLDOPT_SIGNATURE ZEM_SIGNATURE('E', 'M', 'F', 'O')
#define ZEMFIELDINFO_SIGNATURE ZEM_SIGNATURE('E', 'M', 'F', 'I')
#define ZEMMSGINFO_SIGNATURE ZEM_SIGNATURE('E', 'M', 'M', 'I')
#define ZEMARRAYVALUE_SIGNATURE ZEM_SIGNATURE('E', 'M', 'A', 'V')
#define ZEMDATE_SIGNATURE ZEM_SIGNATURE('E', 'M', 'D', 'T')
#define ZEMQNAME_SIGNATURE ZEM_SIGNATURE('E', 'M', 'Q', 'N')
#define ZEMDURATION_SIGNATURE ZEM_SIGNATURE('E', 'M', 'D', 'U')

/* ---- Errors ---------------------------------------------------------- */

#define ZEMERROR_ET_CRITICAL 1u
#define ZEMERROR_ET_ERROR 2u
#define ZEMERROR_ET_TRANSIENT 4u
#define ZEMERROR_ET_API 8u

#define ZEMERROR_MESSAGE_LENGTH 400 /* characters kept of a message */
#define ZEMERROR_LOCATION_LENGTH 128

/* One error (version 2). */
typedef struct ZEMERRORINFO {
  uint32_t Signature;   /* EMSE */
  uint32_t Version;     /* 2 */
  uint32_t ReturnCode;  /* 0 (ZEMRC_OK): no error */
  uint32_t FailedLayer; /* 111 this API, 112 the XML core, 110 the conversion engine */
  uint32_t Reason;
  uint32_t Position;
  uint32_t ErrorType;                             /* ZEMERROR_ET_... */
  char ErrorMessage[ZEMERROR_MESSAGE_LENGTH + 1]; /* NUL-terminated */
  char Location[ZEMERROR_LOCATION_LENGTH + 1];    /* where it was raised, NUL-terminated */
  char Padding[2];
} ZEMERRORINFO;

/* The error record: the error and its secondary (causing) error, whose
 * codes are 0 and texts empty when there is none. */
typedef struct ZEMERROR {
  uint32_t Signature; /* EMER */
  uint32_t Version;   /* 2 (or 1, see ZEMERROR_V1) */
  ZEMERRORINFO Error;
  ZEMERRORINFO Secondary;
} ZEMERROR;

/* The version-1 forms: no Location. A caller passes a ZEMERROR_V1 to the
 * last-error functions through a cast to ZEMERROR*. */
typedef struct ZEMERRORINFO_V1 {
  uint32_t Signature; /* EMSE */
  uint32_t Version;   /* 1 */
  uint32_t ReturnCode;
  uint32_t FailedLayer;
  uint32_t Reason;
  uint32_t Position;
  uint32_t ErrorType;
  char ErrorMessage[ZEMERROR_MESSAGE_LENGTH + 1];
  char Padding[3];
} ZEMERRORINFO_V1;

typedef struct ZEMERROR_V1 {
  uint32_t Signature; /* EMER */
  uint32_t Version;   /* 1 */
  ZEMERRORINFO_V1 Error;
  ZEMERRORINFO_V1 Secondary;
} ZEMERROR_V1;

#define ZEMERROR_SIZE_V1 872u
#define ZEMERROR_SIZE_V2 1128u

/* ---- Encodings and buffers ------------------------------------------- */

#define ZEMENCODING_BYTEORDER_DEFAULT 0u
#define ZEMENCODING_BYTEORDER_NATIVE 1u
#define ZEMENCODING_BYTEORDER_LE 2u
#define ZEMENCODING_BYTEORDER_BE 3u

/* An encoding; embedded in ZEMBUFFER, ZEMMSGOPT and ZEMEXTOPT (its
 * signature is not checked, but callers set it). */
typedef struct ZEMENC {
  uint32_t Signature; /* EMEC */
  uint32_t Version;   /* 1 or 2 */
  char CodePage[64];  /* empty: none given; NUL-terminated unless all 64 bytes are used */
  uint32_t ByteOrder; /* version 2: ZEMENCODING_BYTEORDER_...; version 1: must be 0 */
} ZEMENC;

#define ZEMBUFFER_OWNER_USER 0u    /* the caller's storage, never freed by the library */
#define ZEMBUFFER_OWNER_LIBRARY 1u /* the library's storage: free it with zemFreeBuffer */

/* Storage for a written-out message. */
typedef struct ZEMBUFFER {
  uint32_t Signature;    /* EMBF */
  uint32_t Version;      /* 1 or 2 */
  char* Buffer;          /* the storage; null with BufferLength 0 for none */
  uint32_t BufferLength; /* bytes of storage */
  uint32_t DataLength;   /* bytes of data in it; at most BufferLength */
  uint32_t Owner;        /* ZEMBUFFER_OWNER_... */
  ZEMENC Encoding;       /* version 2: receives the code page a write-out used */
  uint32_t Reserved[2];  /* version 2: not read */
} ZEMBUFFER;

#define ZEMBUFFER_SIZE_V1 28u
#define ZEMBUFFER_SIZE_V2 112u

/* ---- Option records -------------------------------------------------- */

/* ZEMMSGOPT Options: at most one message type, then switches. 0: no
 * options, the type follows the thread's initialisation. */
#define ZEMMSGOPT_STANDALONE 0x1u
#define ZEMMSGOPT_MDR 0x2u
#define ZEMMSGOPT_ANY 0x8u
#define ZEMMSGOPT_FORMAT_NAME 0x10u
#define ZEMMSGOPT_HANDLE_NAMESPACES 0x40u
#define ZEMMSGOPT_OLD_TEXT_FORMAT 0x80u
#define ZEMMSGOPT_PRESERVE_XML_SPACES 0x100u /* parse only */
#define ZEMMSGOPT_DISABLE_NAMESPACES 0x200u
#define ZEMMSGOPT_HEX_XML_FORMAT 0x400u
#define ZEMMSGOPT_SCALAR_AS_ARRAY 0x800u

/* Options for creating and parsing a message. */
typedef struct ZEMMSGOPT {
  uint32_t Signature;   /* EMMO */
  uint32_t Version;     /* 1, 2 or 3 */
  uint32_t Options;     /* ZEMMSGOPT_...; bits 12-31 must be 0 */
  ZEMENC Encoding;      /* version 2 on: encoding of the data to parse */
  uint32_t Reserved[2]; /* version 2 on: must be 0 */
  const char* NsUri;    /* version 3: default namespace URI of a new message, or null */
  int32_t NsUriLen;     /* version 3: bytes of NsUri, -1 up to its NUL, 0 none */
} ZEMMSGOPT;

#define ZEMMSGOPT_SIZE_V1 12u
#define ZEMMSGOPT_SIZE_V2 96u
#define ZEMMSGOPT_SIZE_V3 112u

#define ZEMEXTOPT_AUTO_ALLOC 0x1u /* the library may allocate or enlarge the storage */
#define ZEMEXTOPT_NO_MARGINS 0x2u /* XML without formatting margins */

/* Options for writing a message out. */
typedef struct ZEMEXTOPT {
  uint32_t Signature;   /* EMEO */
  uint32_t Version;     /* 1 or 2 */
  uint32_t Options;     /* ZEMEXTOPT_...; nothing else */
  ZEMENC Encoding;      /* version 2: the encoding to write in */
  uint32_t Reserved[2]; /* version 2: must be 0 */
} ZEMEXTOPT;

#define ZEMEXTOPT_SIZE_V1 12u
#define ZEMEXTOPT_SIZE_V2 96u

#define ZEMINITOPT_STANDALONE 0x1u /* messages default to standalone XML */

/* Options of zemInitialize. */
typedef struct ZEMINITOPT {
  uint32_t Signature; /* EMIN */
  uint32_t Version;   /* 1 */
  uint32_t Options;   /* 0 or ZEMINITOPT_STANDALONE */
} ZEMINITOPT;

#define ZEMINITOPT_SIZE_V1 12u

/* ZEMFLDOPT Options: a search mode in bits 0-3 and flags in bits 4-7. */
#define ZEMFLDOPT_EXACT 0x2u          /* the name is a path from the field (also 0) */
#define ZEMFLDOPT_SEARCH 0x4u         /* the first match anywhere below */
#define ZEMFLDOPT_UNIQUE 0x8u         /* the only match anywhere below */
#define ZEMFLDOPT_AS_NUMBER 0x10u     /* text setters: store the text as a number */
#define ZEMFLDOPT_MILLISECONDS 0x20u  /* dates and durations: fractions in milliseconds */
#define ZEMFLDOPT_MICROSECONDS 0x40u  /* dates and durations: fractions in microseconds */
#define ZEMFLDOPT_SCHEMA_FIELDS 0x80u /* zemGetFieldInfo: count the fields the schema declares */
/* Property values. */
#define ZEMFLDOPT_PROPERTY_VALUE 0u
#define ZEMFLDOPT_PROPERTY_CHARDATA 1u /* the element's character data (text functions) */
#define ZEMFLDOPT_PROPERTY_NIL 2u      /* the element's nil state (zemSetBool, zemGetBool) */
/* Format values (version 2 on). */
#define ZEMFLDOPT_FORMAT_NONE 0u
#define ZEMFLDOPT_FORMAT_BASE64 1u /* a text field read and written as Base64 bytes */
#define ZEMFLDOPT_FORMAT_HEX 2u    /* a text field read and written as hexadecimal bytes */

/* Options for reaching a field by name. Version-3 records are checked
 * against the flags and property each function allows. */
typedef struct ZEMFLDOPT {
  uint32_t Signature; /* EMFO */
  uint32_t Version;   /* 1, 2 or 3 */
  uint32_t Options;   /* ZEMFLDOPT_ search mode and flags; bits 8-31 must be 0 */
  uint32_t Format;    /* version 2 on: ZEMFLDOPT_FORMAT_... of the field reached */
  uint32_t Property;  /* version 3: ZEMFLDOPT_PROPERTY_... */
} ZEMFLDOPT;

#define ZEMFLDOPT_SIZE_V1 12u
#define ZEMFLDOPT_SIZE_V2 16u
#define ZEMFLDOPT_SIZE_V3 20u

/* ---- Descriptions ---------------------------------------------------- */

/* Field types (ZEMFIELDINFO Type). */
#define ZEMFIELD_TYPE_NONE 0u
#define ZEMFIELD_TYPE_STRING 1u
#define ZEMFIELD_TYPE_NUMBER 2u
#define ZEMFIELD_TYPE_BINARY 3u
#define ZEMFIELD_TYPE_XMLELEM 4u /* a version-1 record gets ZEMFIELD_TYPE_STRING */
#define ZEMFIELD_TYPE_XMLATTR 5u /* likewise */
#define ZEMFIELD_TYPE_DATE 6u
#define ZEMFIELD_TYPE_GROUP 7u
#define ZEMFIELD_TYPE_BOOL 8u
#define ZEMFIELD_TYPE_QNAME 9u
#define ZEMFIELD_TYPE_DURATION 10u

/* A field's description, filled by zemGetFieldInfo. Texts handed out
 * belong to the handle passed in and live until its root message handle
 * is closed. */
typedef struct ZEMFIELDINFO {
  uint32_t Signature;    /* EMFI */
  uint32_t Version;      /* 1, 2 or 3 */
  char Name[256];        /* the field's name, at most 255 bytes, NUL-filled */
  uint32_t Reserved1;    /* not written */
  uint32_t Type;         /* ZEMFIELD_TYPE_... */
  uint32_t NumericType;  /* the object API's NTYPE_ values (0 none, 100-111) */
  uint32_t ValueLenMin;  /* value length range */
  uint32_t ValueLenMax;  /* 0xFFFFFFFF: unlimited */
  uint32_t ArrayLenMin;  /* array length range */
  uint32_t ArrayLenMax;  /* 0xFFFFFFFF: unlimited */
  char Reserved2[260];   /* not written */
  uint32_t NumOfFields;  /* child fields */
  uint32_t DateType;     /* the object API's DTYPE_ values (0 none, 1-8) */
  const char* LocalPart; /* version 3: the XML local name (never null), else not written */
  uint32_t Flags;        /* version 2 on: the object API's FLAG_ bits */
  uint32_t LocalPartLen; /* version 3: bytes of LocalPart */
  const char* NsPrefix;  /* version 3: the namespace prefix (never null) */
  uint32_t NsPrefixLen;  /* version 3 */
  const char* NsUri;     /* version 3: the namespace URI (never null) */
  uint32_t NsUriLen;     /* version 3 */
} ZEMFIELDINFO;

#define ZEMFIELDINFO_SIZE_V1 568u
#define ZEMFIELDINFO_SIZE_V2 572u
#define ZEMFIELDINFO_SIZE_V3 608u

/* A message's description, filled by zemGetMessageInfo. */
typedef struct ZEMMSGINFO {
  uint32_t Signature;     /* EMMI */
  uint32_t Version;       /* 1 */
  char FormatName[257];   /* the format name, at most 256 bytes, NUL-filled */
  char Reserved[3];       /* not written */
  uint32_t NumOfFields;   /* top-level fields */
  const char* XmlDocName; /* the XML document (root element) name, never null; kept by the handle */
  uint32_t XmlDocNameLen; /* its bytes, 0 when there is none */
} ZEMMSGINFO;

#define ZEMMSGINFO_SIZE_V1 288u

/* ---- Values ---------------------------------------------------------- */

#define ZEMDATE_NONE 0u
#define ZEMDATE_DATE 1u       /* Year, Month, Day */
#define ZEMDATE_TIME 2u       /* Hours, Minutes, Seconds, Milliseconds */
#define ZEMDATE_DATETIME 3u   /* all of them */
#define ZEMDATE_GYEAR 4u      /* Year */
#define ZEMDATE_GYEARMONTH 5u /* Year, Month */
#define ZEMDATE_GMONTHDAY 6u  /* Month, Day */
#define ZEMDATE_GDAY 7u       /* Day */
#define ZEMDATE_GMONTH 8u     /* Month */

#define ZEMTIMEZONE_TYPE_UNKNOWN 0u
#define ZEMTIMEZONE_TYPE_UTC 1u
#define ZEMTIMEZONE_TYPE_POS 2u
#define ZEMTIMEZONE_TYPE_NEG 3u

/* A date, time or partial date. The caller sets Signature and Version for
 * reading too. */
typedef struct ZEMDATE {
  uint32_t Signature; /* EMDT */
  uint32_t Version;   /* 1 or 2 */
  uint32_t Status;    /* ZEMDATE_...: which members carry the value */
  int32_t Year;
  int32_t Month;
  int32_t Day;
  int32_t Hours;
  int32_t Minutes;
  int32_t Seconds;
  int32_t Milliseconds;     /* the fraction (microseconds under ZEMFLDOPT_MICROSECONDS); read from
                               version 2 only */
  uint32_t Reserved[2];     /* neither read nor written */
  uint32_t TimeZoneType;    /* version 2: ZEMTIMEZONE_TYPE_... */
  uint32_t TimeZoneHours;   /* version 2: offset from GMT */
  uint32_t TimeZoneMinutes; /* version 2 */
} ZEMDATE;

#define ZEMDATE_SIZE_V1 60u
#define ZEMDATE_SIZE_V2 60u

/* A qualified name. Input: a length of -1 reads up to the NUL (a null text
 * with -1 is empty), 0 is empty, a positive length takes that many bytes.
 * Output: every pointer is non-null; texts are NUL-terminated copies kept
 * by the handle, lengths without the NUL. */
typedef struct ZEMQNAME {
  uint32_t Signature; /* EMQN */
  uint32_t Version;   /* 1 */
  const char* NsUri;
  int32_t NsUriLen;
  const char* NsPrefix;
  int32_t NsPrefixLen;
  const char* LocalPart;
  int32_t LocalPartLen;
  const char* Name; /* prefix, ":" and local part, or the local part alone */
  int32_t NameLen;
} ZEMQNAME;

#define ZEMQNAME_SIZE_V1 72u

/* A signed duration; the parts are magnitudes. */
typedef struct ZEMDURATION {
  uint32_t Signature; /* EMDU */
  uint32_t Version;   /* 1 */
  uint32_t Negative;  /* input: non-zero is negative; output: 0 or 1 */
  uint32_t Years;
  uint32_t Months;
  uint32_t Days;
  uint32_t Hours;
  uint32_t Minutes;
  uint32_t Seconds;
  uint32_t Milliseconds; /* the fraction (microseconds under ZEMFLDOPT_MICROSECONDS) */
} ZEMDURATION;

#define ZEMDURATION_SIZE_V1 40u

/* ZEMARRAYVALUE ValueType: the kind of the caller's element array. */
#define ZEMARRAYVALUE_TYPE_LONG 1u      /* int32_t */
#define ZEMARRAYVALUE_TYPE_ULONG 2u     /* uint32_t */
#define ZEMARRAYVALUE_TYPE_DOUBLE 3u    /* double */
#define ZEMARRAYVALUE_TYPE_BINARY 4u    /* byte block addresses; ValueLength required */
#define ZEMARRAYVALUE_TYPE_STRING 5u    /* text addresses; ValueLength optional */
#define ZEMARRAYVALUE_TYPE_DATE 6u      /* ZEMDATE records */
#define ZEMARRAYVALUE_TYPE_INT64 7u     /* ZEMINT64 */
#define ZEMARRAYVALUE_TYPE_UINT64 8u    /* ZEMUINT64 */
#define ZEMARRAYVALUE_TYPE_INT32 9u     /* int32_t */
#define ZEMARRAYVALUE_TYPE_UINT32 10u   /* uint32_t */
#define ZEMARRAYVALUE_TYPE_BOOL 11u     /* int32_t booleans */
#define ZEMARRAYVALUE_TYPE_QNAME 12u    /* ZEMQNAME records */
#define ZEMARRAYVALUE_TYPE_DURATION 13u /* ZEMDURATION records */
#define ZEMARRAYVALUE_TYPE_USTRING 14u  /* UTF-16 text addresses; ValueLength optional */

/* A run of Counter array elements from Index on, in both directions. */
typedef struct ZEMARRAYVALUE {
  uint32_t Signature; /* EMAV */
  uint32_t Version;   /* 1 */
  uint32_t ValueType; /* ZEMARRAYVALUE_TYPE_... */
  uint32_t Index;     /* the first element of the run */
  uint32_t Counter;   /* elements in the run; not 0 */
  union {
    int32_t* LongValue;
    uint32_t* ULongValue;
    double* DoubleValue;
    const void** BinaryValue;
    const char** StringValue;
    ZEMDATE* DateValue;
    ZEMINT64* Int64Value;
    ZEMUINT64* UInt64Value;
    int32_t* Int32Value;
    uint32_t* UInt32Value;
    int32_t* BoolValue;
    ZEMQNAME* QNameValue;
    ZEMDURATION* DurationValue;
    const ZEMUCHAR** UStringValue;
    void* Any;
  } Value;               /* the caller's array of Counter values */
  uint32_t* ValueLength; /* Counter lengths (texts: -1 up to the NUL), or null */
  int32_t* IsEmpty;      /* Counter empty flags, or null */
} ZEMARRAYVALUE;

#define ZEMARRAYVALUE_SIZE_V1 48u

/* ---- Layout checks --------------------------------------------------- */

#if defined(__cplusplus)
#define ZEM_LAYOUT_CHECK(condition, name) static_assert(condition, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define ZEM_LAYOUT_CHECK(condition, name) _Static_assert(condition, #name)
#else
#define ZEM_LAYOUT_CHECK(condition, name) typedef char zem_layout_##name[(condition) ? 1 : -1]
#endif

ZEM_LAYOUT_CHECK(sizeof(ZEMERRORINFO) == 560 && offsetof(ZEMERRORINFO, ErrorMessage) == 28 &&
                     offsetof(ZEMERRORINFO, Location) == 429,
                 errorinfo);
ZEM_LAYOUT_CHECK(sizeof(ZEMERROR) == ZEMERROR_SIZE_V2 && offsetof(ZEMERROR, Error) == 8 &&
                     offsetof(ZEMERROR, Secondary) == 568,
                 error);
ZEM_LAYOUT_CHECK(sizeof(ZEMERRORINFO_V1) == 432 && sizeof(ZEMERROR_V1) == ZEMERROR_SIZE_V1 &&
                     offsetof(ZEMERROR_V1, Secondary) == 440,
                 error_v1);
ZEM_LAYOUT_CHECK(sizeof(ZEMENC) == 76 && offsetof(ZEMENC, CodePage) == 8 &&
                     offsetof(ZEMENC, ByteOrder) == 72,
                 enc);
ZEM_LAYOUT_CHECK(offsetof(ZEMBUFFER, Buffer) == 8 && offsetof(ZEMBUFFER, BufferLength) == 16 &&
                     offsetof(ZEMBUFFER, DataLength) == 20 && offsetof(ZEMBUFFER, Owner) == 24 &&
                     offsetof(ZEMBUFFER, Encoding) == ZEMBUFFER_SIZE_V1 &&
                     offsetof(ZEMBUFFER, Reserved) == 104 && sizeof(ZEMBUFFER) == ZEMBUFFER_SIZE_V2,
                 buffer);
ZEM_LAYOUT_CHECK(offsetof(ZEMMSGOPT, Encoding) == ZEMMSGOPT_SIZE_V1 &&
                     offsetof(ZEMMSGOPT, Reserved) == 88 &&
                     offsetof(ZEMMSGOPT, NsUri) == ZEMMSGOPT_SIZE_V2 &&
                     offsetof(ZEMMSGOPT, NsUriLen) == 104 && sizeof(ZEMMSGOPT) == ZEMMSGOPT_SIZE_V3,
                 msgopt);
ZEM_LAYOUT_CHECK(offsetof(ZEMEXTOPT, Encoding) == ZEMEXTOPT_SIZE_V1 &&
                     offsetof(ZEMEXTOPT, Reserved) == 88 && sizeof(ZEMEXTOPT) == ZEMEXTOPT_SIZE_V2,
                 extopt);
ZEM_LAYOUT_CHECK(sizeof(ZEMINITOPT) == ZEMINITOPT_SIZE_V1, initopt);
ZEM_LAYOUT_CHECK(offsetof(ZEMFLDOPT, Format) == ZEMFLDOPT_SIZE_V1 &&
                     offsetof(ZEMFLDOPT, Property) == ZEMFLDOPT_SIZE_V2 &&
                     sizeof(ZEMFLDOPT) == ZEMFLDOPT_SIZE_V3,
                 fldopt);
ZEM_LAYOUT_CHECK(
    offsetof(ZEMFIELDINFO, Name) == 8 && offsetof(ZEMFIELDINFO, Type) == 268 &&
        offsetof(ZEMFIELDINFO, ArrayLenMax) == 288 && offsetof(ZEMFIELDINFO, NumOfFields) == 552 &&
        offsetof(ZEMFIELDINFO, DateType) == 556 && offsetof(ZEMFIELDINFO, LocalPart) == 560 &&
        offsetof(ZEMFIELDINFO, Flags) == ZEMFIELDINFO_SIZE_V1 &&
        offsetof(ZEMFIELDINFO, LocalPartLen) == ZEMFIELDINFO_SIZE_V2 &&
        offsetof(ZEMFIELDINFO, NsPrefix) == 576 && offsetof(ZEMFIELDINFO, NsPrefixLen) == 584 &&
        offsetof(ZEMFIELDINFO, NsUri) == 592 && offsetof(ZEMFIELDINFO, NsUriLen) == 600 &&
        sizeof(ZEMFIELDINFO) == ZEMFIELDINFO_SIZE_V3,
    fieldinfo);
ZEM_LAYOUT_CHECK(offsetof(ZEMMSGINFO, FormatName) == 8 &&
                     offsetof(ZEMMSGINFO, NumOfFields) == 268 &&
                     offsetof(ZEMMSGINFO, XmlDocName) == 272 &&
                     offsetof(ZEMMSGINFO, XmlDocNameLen) == 280 &&
                     sizeof(ZEMMSGINFO) == ZEMMSGINFO_SIZE_V1,
                 msginfo);
ZEM_LAYOUT_CHECK(offsetof(ZEMDATE, Status) == 8 && offsetof(ZEMDATE, Milliseconds) == 36 &&
                     offsetof(ZEMDATE, TimeZoneType) == 48 &&
                     offsetof(ZEMDATE, TimeZoneMinutes) == 56 && sizeof(ZEMDATE) == ZEMDATE_SIZE_V2,
                 date);
ZEM_LAYOUT_CHECK(offsetof(ZEMQNAME, NsUri) == 8 && offsetof(ZEMQNAME, NsUriLen) == 16 &&
                     offsetof(ZEMQNAME, NsPrefix) == 24 && offsetof(ZEMQNAME, LocalPart) == 40 &&
                     offsetof(ZEMQNAME, Name) == 56 && offsetof(ZEMQNAME, NameLen) == 64 &&
                     sizeof(ZEMQNAME) == ZEMQNAME_SIZE_V1,
                 qname);
ZEM_LAYOUT_CHECK(offsetof(ZEMDURATION, Negative) == 8 &&
                     offsetof(ZEMDURATION, Milliseconds) == 36 &&
                     sizeof(ZEMDURATION) == ZEMDURATION_SIZE_V1,
                 duration);
ZEM_LAYOUT_CHECK(offsetof(ZEMARRAYVALUE, Counter) == 16 && offsetof(ZEMARRAYVALUE, Value) == 24 &&
                     offsetof(ZEMARRAYVALUE, ValueLength) == 32 &&
                     offsetof(ZEMARRAYVALUE, IsEmpty) == 40 &&
                     sizeof(ZEMARRAYVALUE) == ZEMARRAYVALUE_SIZE_V1,
                 arrayvalue);

#endif /* ZEMHF_ZEM_RECORDS_H */
