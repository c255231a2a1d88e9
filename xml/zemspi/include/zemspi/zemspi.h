/* Service functions for configuration tools: checks of conditions,
 * expression lists and business-flow links, the message formats of the
 * repository, the fields of one format and a sample message of a format.
 *
 * Texts are NUL-terminated UTF-8 (the process code page). Format names are
 * identifier texts of the repository (":ns:ORDER", or relative to the
 * namespace a call names); the names zemSPIGetMsgFmts lists are accepted
 * by every other call.
 *
 * Failures: a function returns 0 (or NULL) and, when errmsg is not NULL,
 * stores an error text through it. The caller frees that text with
 * zemSPIFreeError. Texts longer than ZEMSPI_MAX_TEXT bytes and lists of
 * more than ZEMSPI_MAX_EXPRS entries are refused with an error text.
 *
 * Ownership: everything handed out is the caller's; nothing is referenced
 * by the library afterwards. Free an error text or a generated message
 * with zemSPIFreeError or zemSPIFree, a format list with
 * zemSPIFreeFmtArray, a field list with zemSPIFreeFldArray.
 *
 * Nothing thrown inside the library reaches the caller. */
#ifndef ZEMSPI_ZEMSPI_H
#define ZEMSPI_ZEMSPI_H

#include <stdint.h>

#include "zemspi_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bounds on what callers pass in. */
#define ZEMSPI_MAX_TEXT 65536u
#define ZEMSPI_MAX_EXPRS 4096u

/* One expression over one format. */
typedef struct ZEMSPIEXPR {
  const char* formatName; /* absolute, or relative to the call's namespace */
  const char* expression; /* an expression of the map language over "#source" */
} ZEMSPIEXPR;

#define ZEMSPIEXPRLIST_VERSION_1 1u

typedef struct ZEMSPIEXPRLIST {
  uint32_t version; /* must be ZEMSPIEXPRLIST_VERSION_1 */
  const ZEMSPIEXPR* exprs; /* numExprs consecutive entries */
  uint32_t numExprs;
} ZEMSPIEXPRLIST;

/* Field kinds of ZEMSPIFIELD. */
#define ZEMSPI_FIELD_STRING 1
#define ZEMSPI_FIELD_BINARY 2
#define ZEMSPI_FIELD_NUMBER 3
#define ZEMSPI_FIELD_DATETIME 4

/* "EMFD" as a 32-bit character constant, in the machine's byte order. */
#define ZEMSPIFIELD_SIGNATURE 0x454D4644u
#define ZEMSPIFIELD_VERSION_1 1u

/* One field of a format. */
typedef struct ZEMSPIFIELD {
  uint32_t signature; /* ZEMSPIFIELD_SIGNATURE */
  uint32_t version;   /* ZEMSPIFIELD_VERSION_1 */
  char* name;         /* field path: names joined by ".", attributes as "@name" */
  int32_t kind;       /* ZEMSPI_FIELD_... */
  int32_t minOccurs;
  int32_t maxOccurs; /* -1: unbounded */
} ZEMSPIFIELD;

/* 1 when the boolean condition compiles for the format; else 0 and the
 * compiler's error. errmsg is left alone on success. */
ZEMSPI_EXPORT int32_t zemSPIValidateCondition(const char* formatName, const char* condition,
                                              char** errmsg);

/* 1 when every expression compiles for its format and all of them are
 * pairwise comparable; else 0 and the first error ("Expressions i and j
 * are not comparable.\n" and the reason for a pair). nameSpace NULL or
 * empty: formats are found from the repository root. errmsg is set to NULL
 * on entry. */
ZEMSPI_EXPORT int32_t zemSPIValidateExpr(const char* nameSpace, const ZEMSPIEXPRLIST* list,
                                         char** errmsg);

/* 1 when messages the last component of the source business service
 * sends can reach the first component of the target service (accepted as
 * they are, or converted by exactly one map with the conversion exit
 * configured on one side); 1 also when either name is NULL or empty.
 * errmsg is set to NULL on entry. */
ZEMSPI_EXPORT int32_t zemSPICheckBFLink(const char* sourceService, const char* targetService,
                                        char** errmsg);

/* The identifier texts of every record group and XML document definition
 * in the repository, in all namespaces, NULL-terminated; NULL on failure.
 * errmsg is set to NULL on success. */
ZEMSPI_EXPORT char** zemSPIGetMsgFmts(char** errmsg);
/* Frees a format list (NULL is ignored). */
ZEMSPI_EXPORT void zemSPIFreeFmtArray(char** array);

/* The fields of the format, NULL-terminated; NULL on failure. errmsg is
 * left alone on success. */
ZEMSPI_EXPORT ZEMSPIFIELD** zemSPIGetMsgFields(const char* formatName, char** errmsg);
/* Frees a field list with its records and names (NULL is ignored). */
ZEMSPI_EXPORT void zemSPIFreeFldArray(ZEMSPIFIELD** array);

/* A sample message of the format: *generatedMsg receives the bytes
 * followed by one NUL byte that *generatedMsgSize (when given) does not
 * count; record messages may hold NUL bytes of their own. generatedMsg
 * must not be NULL. Nothing is stored through the out-parameters on
 * failure; errmsg is left alone on success. */
ZEMSPI_EXPORT int32_t zemSPIGenerateMessage(const char* formatName, char** generatedMsg,
                                            uint32_t* generatedMsgSize, char** errmsg);

/* Free what the library handed out (NULL is ignored). */
ZEMSPI_EXPORT void zemSPIFree(void* block);
ZEMSPI_EXPORT void zemSPIFreeError(char* errmsg);

#ifdef __cplusplus
}

/* The format list, raising a VobError on failure (for C++ callers that
 * handle repository errors themselves). */
ZEMSPI_EXPORT char** zemSPIGetMsgFmtsImpl();
#endif

#endif
