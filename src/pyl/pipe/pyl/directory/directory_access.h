// Directory access for applications and exits: checked requests handed to
// the directory look-ups, the exits' directory services, and the process's
// directory credentials. All return 1 for success and 0 for failure with
// the error recorded, unless said otherwise.
#pragma once

#include <cstdint>

#include "pyl/pyl_directory.h"
#include "pyl/pyl_types.h"

int32_t pylCoreDirLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result);
int32_t pylCoreDirGetItem(HPYL handle, const PYLDIRITEMREQ_1* request, PYLBUFFER* item);
int32_t pylCoreDirUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
int32_t pylCoreDirDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
// The handle is not checked here: a handle of no connection has no exits.
int32_t pylCoreDirGetModCount(HPYL handle, uint32_t* count);

// The same operations as core services of an exit (slots 8 to 12): they
// pass the call gate as nested calls on the connection whose call is in
// progress.
int32_t pylDirILSLookUp(HPYL handle, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result);
int32_t pylDirILSGetItem(HPYL handle, const PYLDIRITEMREQ_1* request, PYLBUFFER* item);
int32_t pylDirILSUpdateItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
int32_t pylDirILSDeleteItem(HPYL handle, PYLDIRUPDATEOPT* options, PYLBUFFER* item);
int32_t pylDirILSGetModCount(HPYL handle, uint32_t* count);

// Defines the process's directory identity: both texts or neither. Once
// defined, another identity is refused (PYLRC_CANNOT_REDEFINE_DIR_ACCESS)
// until pylResetDirAccess; the same one again is accepted.
int32_t pylCoreDirAccess(const char* userId, const char* password);
// Marks the identity undefined. Lock order: the context-list mutex, when
// held, before the credentials mutex; nothing holding the credentials mutex
// takes another process mutex (errors are recorded after its release).
int32_t pylResetDirAccess();
// The stored texts (null when there are none), read under the credentials
// mutex; always 1. The pointers stay valid until the next definition.
int32_t pylDirGetAccessCreds(const char** userId, const char** password);
