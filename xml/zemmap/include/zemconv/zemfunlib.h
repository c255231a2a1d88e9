/* The interface of user function libraries: shared libraries written
 * outside the system that add functions to the map language. A library
 * exports "zemFunLibEntry", which hands out its ZEMFUNLIB record; the
 * engine checks the records, calls Init once before the first call of any
 * of its functions (again after a failed Init), Eval for each call and
 * Term when it lets the library go. Every function returns nonzero for
 * success and 0 for failure; a failure text goes to the calling thread's
 * last error of the helper-function handle API.
 *
 * Records, tables and texts belong to the library and stay valid while it
 * is loaded; the engine never writes to them. Texts are NUL-terminated in
 * the process code page (UTF-8). Fields are 32-bit words and native
 * pointers in their natural layout. Compiles as C99 and as C++. */
#ifndef ZEMCONV_ZEMFUNLIB_H
#define ZEMCONV_ZEMFUNLIB_H

#include <stdint.h>

#include "zemhf/zem_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Record signatures: four letters read as a big-endian number. */
#define ZEMFUNLIB_SIGNATURE 0x454D464Cu    /* "EMFL" */
#define ZEMFUN_SIGNATURE 0x454D464Eu       /* "EMFN" */
#define ZEMFUNARG_SIGNATURE 0x454D4641u    /* "EMFA" */
#define ZEMFUNCALL_SIGNATURE 0x454D4653u   /* "EMFS" */
#define ZEMFUNRESULT_SIGNATURE 0x454D4652u /* "EMFR" */

/* Value-type sets of arguments and results. */
#define ZEMVALTYPE_NONE 0x00000000u    /* no value; results only */
#define ZEMVALTYPE_NOTHING 0x00000001u /* flag: NOTHING accepted (NULL handle) */
#define ZEMVALTYPE_STRING 0x00000002u
#define ZEMVALTYPE_BOOLEAN 0x00000004u
#define ZEMVALTYPE_INT64 0x00000008u
#define ZEMVALTYPE_UINT64 0x00000010u
#define ZEMVALTYPE_INTEGER 0x00000020u
#define ZEMVALTYPE_DECIMAL 0x00000040u
#define ZEMVALTYPE_DOUBLE 0x00000080u
#define ZEMVALTYPE_DATE 0x00000100u
#define ZEMVALTYPE_TIME 0x00000200u
#define ZEMVALTYPE_DATETIME 0x00000400u
#define ZEMVALTYPE_BINARY 0x00000800u
#define ZEMVALTYPE_GROUP 0x00001000u
#define ZEMVALTYPE_XMLELEM 0x00002000u
#define ZEMVALTYPE_XMLATTR 0x00004000u /* API version 2 */
#define ZEMVALTYPE_XMLDOC 0x00008000u  /* never accepted in a declaration */
#define ZEMVALTYPE_XMLPI 0x00010000u   /* API version 2, as the ones below */
#define ZEMVALTYPE_GYEAR 0x00020000u
#define ZEMVALTYPE_GYEARMONTH 0x00040000u
#define ZEMVALTYPE_GMONTH 0x00080000u
#define ZEMVALTYPE_GMONTHDAY 0x00100000u
#define ZEMVALTYPE_GDAY 0x00200000u
#define ZEMVALTYPE_DURATION 0x00400000u
#define ZEMVALTYPE_QNAME 0x00800000u
#define ZEMVALTYPE_TIMEZONE 0x01000000u
#define ZEMVALTYPE_SINGLE 0x40000000u /* flag: a single value accepted */
#define ZEMVALTYPE_ARRAY 0x80000000u  /* flag: an array accepted */
#define ZEMVALTYPE_ANY 0xFFFFFFFFu    /* any value, unchecked */

/* A message handle of the helper-function handle API. */
typedef ZEMHANDLE ZEMFUNHANDLE;

struct ZEMFUNLIB;
struct ZEMFUNCALL;
struct ZEMFUNRESULT;

typedef int32_t (*ZEMFUNENTRY)(struct ZEMFUNLIB** library);
typedef int32_t (*ZEMFUNINIT)(struct ZEMFUNLIB* library);
typedef int32_t (*ZEMFUNTERM)(struct ZEMFUNLIB* library);
typedef int32_t (*ZEMFUNEVAL)(struct ZEMFUNCALL* call, struct ZEMFUNRESULT* result);

/* One typed argument. */
typedef struct ZEMFUNARG {
  uint32_t Signature;      /* ZEMFUNARG_SIGNATURE */
  uint32_t Version;        /* 1 */
  const char* Name;        /* NULL, empty or an XML name */
  const char* Description; /* may be NULL */
  uint32_t Type;           /* value-type set, never ZEMVALTYPE_NONE */
} ZEMFUNARG;

/* One function. */
typedef struct ZEMFUN {
  uint32_t Signature;         /* ZEMFUN_SIGNATURE */
  uint32_t Version;           /* 1 */
  const char* Name;           /* the name in the map language: an XML name */
  const char* Description;    /* may be NULL */
  ZEMFUNEVAL Eval;            /* not NULL */
  uint32_t MinArgs;           /* least number of arguments */
  uint32_t MaxArgs;           /* greatest number; 0xFFFFFFFF: no bound */
  uint32_t NumOfTypedArgs;    /* entries in TypedArgs */
  const ZEMFUNARG* TypedArgs; /* describes the first arguments in order */
  uint32_t Result;            /* value-type set of the result */
} ZEMFUN;

/* The library, handed out by zemFunLibEntry. */
typedef struct ZEMFUNLIB {
  uint32_t Signature;       /* ZEMFUNLIB_SIGNATURE */
  uint32_t Version;         /* 1 */
  uint32_t ApiVersion;      /* 1 or 2: which value types are known */
  const char* Description;  /* may be NULL */
  ZEMFUN* const* Functions; /* NULL-terminated, at least one function */
  ZEMFUNINIT Init;          /* may be NULL */
  ZEMFUNTERM Term;          /* may be NULL */
} ZEMFUNLIB;

/* The arguments of one call, valid during the call only. */
typedef struct ZEMFUNCALL {
  uint32_t Signature;     /* ZEMFUNCALL_SIGNATURE */
  uint32_t Version;       /* 1 */
  const ZEMFUN* Function; /* the called function's record */
  uint32_t NumOfArgs;
  ZEMFUNHANDLE* Args; /* one per argument; NULL for NOTHING */
} ZEMFUNCALL;

/* The result of one call: Handle holds an empty value the engine made;
 * the function sets it, stores a handle of its own, or stores NULL for
 * NOTHING. Handles the engine made are closed by the engine. */
typedef struct ZEMFUNRESULT {
  uint32_t Signature; /* ZEMFUNRESULT_SIGNATURE */
  uint32_t Version;   /* 1 */
  ZEMFUNHANDLE Handle;
} ZEMFUNRESULT;

#ifdef __cplusplus
}
#endif

#endif /* ZEMCONV_ZEMFUNLIB_H */
