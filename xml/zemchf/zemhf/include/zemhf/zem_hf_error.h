// The last-error interface for the library's own C++ callers (the
// conversion engine, bindings): the thread's last error as a version-2
// ZEMERROR, filled from or stored as error objects. None of these raises.
#pragma once

#include "vobutil/error.h"
#include "zemhf/zem_records.h"
#include "zemhf/zemhf.h"
#include "zemhf_export.h"

// Fills the record (version 2) with the thread's last error, or with the
// empty record when there is none.
ZEMHF_EXPORT void zemHfGetLastError(ZEMERROR& error);
// Stores the error and its first secondary error as the last error; texts
// are cut to 400 and 128 bytes on a character boundary.
ZEMHF_EXPORT void zemHfSetError(const VobError& error);
// Stores a copy of the version-2 record as the last error.
ZEMHF_EXPORT void zemHfSetError(const ZEMERROR& error);
// Stores the out-of-memory error (21011) as the last error.
ZEMHF_EXPORT void zemHfSetBadAllocError();

// Copies a field or format name into a 257-byte buffer: at most 256 bytes,
// cut on a character boundary; a cut name loses its trailing blanks. A null
// source gives an empty destination and false.
ZEMHF_EXPORT bool zemFillObjName(char* destination, const char* source);
