/* The helper-function handle API: messages and their fields for C
 * programs, over opaque handles and the records of zem_records.h.
 *
 * Every function returns 1 on success and 0 on failure. All but the two
 * last-error functions clear the calling thread's last error first; a
 * failure leaves its error there for zemGetLastError. Reserved arguments
 * must be 0 (20312). Field names are NUL-terminated paths (null or empty:
 * the handle's own field); only their first 256 bytes count, cut on a
 * character boundary, and a cut name loses its trailing blanks.
 *
 * Handles: a message handle belongs to the caller until zemCloseHandle.
 * Field handles, texts and byte blocks handed out through a handle belong
 * to that handle and stay valid until its root message handle is closed.
 * Every handle is looked up among the library's live handles before it is
 * used: a null, closed or made-up one is refused (20401), never read.
 * A handle may move between threads but must not be used by two at once.
 * Nothing thrown inside the library reaches the caller. */
#ifndef ZEMHF_ZEMHF_H
#define ZEMHF_ZEMHF_H

#include "zemhf/zem_records.h"
#include "zemhf_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Last error (per thread) ----------------------------------------- */

/* Copies the thread's last error into a version-1 or version-2 record
 * (version 1 loses Location). 0, nothing written, for a bad record. */
ZEMHF_EXPORT int zemGetLastError(ZEMERROR* error);
/* Makes the record the thread's last error. 0 for a bad record. */
ZEMHF_EXPORT int zemSetLastError(const ZEMERROR* error);
/* Clears the thread's last error (callers of user functions use it). */
ZEMHF_EXPORT void zemHfResetError(void);

/* ---- Lifecycle (per thread) ------------------------------------------ */

/* Initialises the thread; opt may be null. 20406 when it already is. */
ZEMHF_EXPORT int zemInitialize(const ZEMINITOPT* opt, void* reserved);
/* Ends the thread's initialisation (its handles stay valid). 20405 when
 * it is not initialised. */
ZEMHF_EXPORT int zemTerminate(void* reserved1, void* reserved2);

/* ---- Messages -------------------------------------------------------- */

/* An empty message of the format; initialises the thread when needed. */
ZEMHF_EXPORT int zemCreateMessage(const char* formatName, const ZEMMSGOPT* opt, void* reserved,
                                  ZEMHANDLE* message);
/* Parses dataLength bytes (-1: up to the NUL; null data only with 0). */
ZEMHF_EXPORT int zemParseMessage(const char* formatName, const void* data, int32_t dataLength,
                                 const ZEMMSGOPT* opt, void* reserved, ZEMHANDLE* message);
/* Writes the message into the buffer record's storage; with
 * ZEMEXTOPT_AUTO_ALLOC the library may allocate (Owner becomes 1). On
 * failure the record gets its storage back. */
ZEMHF_EXPORT int zemExtractMessageData(ZEMHANDLE message, const ZEMEXTOPT* opt, ZEMBUFFER* buffer,
                                       void* reserved);
/* Closes a message handle with everything handed out through it and
 * nulls the variable; a field handle is left as it is. */
ZEMHF_EXPORT int zemCloseHandle(ZEMHANDLE* handle, void* reserved1, void* reserved2);
/* Frees library storage (Owner 1) and empties the record. */
ZEMHF_EXPORT int zemFreeBuffer(ZEMBUFFER* buffer, void* reserved1, void* reserved2);
/* *isEmpty: 1 when the field has no value, else 0. */
ZEMHF_EXPORT int zemIsEmpty(ZEMHANDLE field, const char* fieldName, int32_t* isEmpty,
                            const ZEMFLDOPT* opt, void* reserved);

/* ---- Numbers and booleans -------------------------------------------- */

ZEMHF_EXPORT int zemGetLong(ZEMHANDLE message, const char* fieldName, int32_t* value,
                            const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetULong(ZEMHANDLE message, const char* fieldName, uint32_t* value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetInt32(ZEMHANDLE message, const char* fieldName, int32_t* value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetUInt32(ZEMHANDLE message, const char* fieldName, uint32_t* value,
                              const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetInt64(ZEMHANDLE message, const char* fieldName, ZEMINT64* value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetUInt64(ZEMHANDLE message, const char* fieldName, ZEMUINT64* value,
                              const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetDouble(ZEMHANDLE message, const char* fieldName, double* value,
                              const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetLong(ZEMHANDLE message, const char* fieldName, int32_t value,
                            const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetULong(ZEMHANDLE message, const char* fieldName, uint32_t value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetInt32(ZEMHANDLE message, const char* fieldName, int32_t value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetUInt32(ZEMHANDLE message, const char* fieldName, uint32_t value,
                              const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetInt64(ZEMHANDLE message, const char* fieldName, ZEMINT64 value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetUInt64(ZEMHANDLE message, const char* fieldName, ZEMUINT64 value,
                              const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetDouble(ZEMHANDLE message, const char* fieldName, double value,
                              const ZEMFLDOPT* opt, void* reserved);
/* Any non-zero value is true. Under ZEMFLDOPT_PROPERTY_NIL (version 3)
 * true makes the element nil and false is refused. */
ZEMHF_EXPORT int zemSetBool(ZEMHANDLE field, const char* fieldName, int32_t value,
                            const ZEMFLDOPT* opt, void* reserved);
/* *value: exactly 0 or 1 (under ZEMFLDOPT_PROPERTY_NIL: whether nil). */
ZEMHF_EXPORT int zemGetBool(ZEMHANDLE field, const char* fieldName, int32_t* value,
                            const ZEMFLDOPT* opt, void* reserved);

/* ---- Fields and messages as a whole ---------------------------------- */

/* A new field handle, owned by the handle passed in. indexInArray: -1 the
 * field, -2 its default value, -3 its parent, else that array element. */
ZEMHF_EXPORT int zemGetField(ZEMHANDLE message, const char* fieldName, int32_t indexInArray,
                             const ZEMFLDOPT* opt, void* reserved, ZEMHANDLE* field);
/* Empties the field. */
ZEMHF_EXPORT int zemDeleteField(ZEMHANDLE message, const char* fieldName, const ZEMFLDOPT* opt,
                                void* reserved);
/* Declares prefix for uri on the field the name gives (lengths: -1 up to
 * the NUL; a null text with 0 or -1 is empty). */
ZEMHF_EXPORT int zemDeclareNs(ZEMHANDLE field, const char* fieldName, const ZEMFLDOPT* opt,
                              const char* prefix, int32_t prefixLen, const char* uri,
                              int32_t uriLen);
/* Describes the field (fieldIndex: a child by position, -1 none). */
ZEMHF_EXPORT int zemGetFieldInfo(ZEMHANDLE field, const char* fieldName, int32_t fieldIndex,
                                 const ZEMFLDOPT* opt, ZEMFIELDINFO* fieldInfo);
/* Describes the message of a message handle. */
ZEMHF_EXPORT int zemGetMessageInfo(ZEMHANDLE message, void* reserved, ZEMMSGINFO* info);
/* A new message handle holding an independent copy. */
ZEMHF_EXPORT int zemCopyMessage(ZEMHANDLE message, ZEMHANDLE* copyMsg);

/* ---- Texts and bytes ------------------------------------------------- */

/* *value: a NUL-terminated copy kept by the handle; *valueLength (may be
 * null) its bytes. Under ZEMFLDOPT_PROPERTY_CHARDATA: the character data. */
ZEMHF_EXPORT int zemGetString(ZEMHANDLE message, const char* fieldName, const char** value,
                              uint32_t* valueLength, const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetUString(ZEMHANDLE field, const char* fieldName, const ZEMUCHAR** value,
                               uint32_t* valueLength, const ZEMFLDOPT* opt, void* reserved);
/* *value: a copy of the bytes kept by the handle; valueLength required. */
ZEMHF_EXPORT int zemGetBinary(ZEMHANDLE message, const char* fieldName, const void** value,
                              uint32_t* valueLength, const ZEMFLDOPT* opt, void* reserved);
/* valueLength: bytes (units for UTF-16), -1 up to the NUL; a null text
 * with 0 or -1 is empty. ZEMFLDOPT_AS_NUMBER stores the text as a number. */
ZEMHF_EXPORT int zemSetString(ZEMHANDLE message, const char* fieldName, const char* value,
                              int32_t valueLength, const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetUString(ZEMHANDLE field, const char* fieldName, const ZEMUCHAR* value,
                               int32_t valueLength, const ZEMFLDOPT* opt, void* reserved);
/* Stores the value of the field behind the second handle. */
ZEMHF_EXPORT int zemSetField(ZEMHANDLE field, const char* fieldName, ZEMHANDLE value,
                             const ZEMFLDOPT* opt, void* reserved);
/* Copies valueLength bytes (null only with 0). */
ZEMHF_EXPORT int zemSetBinary(ZEMHANDLE message, const char* fieldName, const void* value,
                              uint32_t valueLength, const ZEMFLDOPT* opt, void* reserved);

/* ---- Arrays ---------------------------------------------------------- */

ZEMHF_EXPORT int zemGetArrayLength(ZEMHANDLE field, const char* fieldName, uint32_t* length,
                                   const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetArrayLength(ZEMHANDLE field, const char* fieldName, uint32_t length,
                                   const ZEMFLDOPT* opt, void* reserved);
/* Writes the run the record describes (elements must exist). */
ZEMHF_EXPORT int zemSetArrayValue(ZEMHANDLE field, const char* fieldName, const ZEMFLDOPT* opt,
                                  const ZEMARRAYVALUE* value, void* reserved);
/* Reads the run into the caller's arrays; texts and byte blocks are copies
 * kept by the handle. */
ZEMHF_EXPORT int zemGetArrayValue(ZEMHANDLE field, const char* fieldName, const ZEMFLDOPT* opt,
                                  const ZEMARRAYVALUE* value, void* reserved);

/* ---- Dates, qualified names, durations ------------------------------- */

ZEMHF_EXPORT int zemGetDate(ZEMHANDLE field, const char* fieldName, ZEMDATE* value,
                            const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetDate(ZEMHANDLE field, const char* fieldName, const ZEMDATE* value,
                            const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetQName(ZEMHANDLE field, const char* fieldName, ZEMQNAME* value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetQName(ZEMHANDLE field, const char* fieldName, const ZEMQNAME* value,
                             const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemGetDuration(ZEMHANDLE field, const char* fieldName, ZEMDURATION* value,
                                const ZEMFLDOPT* opt, void* reserved);
ZEMHF_EXPORT int zemSetDuration(ZEMHANDLE field, const char* fieldName, const ZEMDURATION* value,
                                const ZEMFLDOPT* opt, void* reserved);

#ifdef __cplusplus
}
#endif

#endif /* ZEMHF_ZEMHF_H */
