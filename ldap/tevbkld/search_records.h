// The recorded asynchronous searches of a handle, re-issued after a move.
// All calls run under the handle's mutex.
#pragma once

#include <map>

#include "cext_handle.h"

namespace tevbkld {

// Appends a record; false when memory is lacking (nothing is recorded).
bool recordSearch(st_ldapcext* handle, int msgid, const char* base, int scope, const char* filter,
                  char** attrs, int attrsonly);

// Drops every record (a bind), or those of one id (an abandon).
void dropAllSearches(st_ldapcext* handle);
void dropSearches(st_ldapcext* handle, int msgid);

// Starts every recorded search on ld, in recording order; fills the ids they
// got there. False when one did not start.
bool reissueSearches(const st_ldapcext* handle, LDAP* ld, std::map<int, int>& idsOnLd);

// The id on the current connection of an id the caller holds.
int connectionMsgid(const st_ldapcext* handle, int callerMsgid);

// An id the current connection gave out itself: a re-issued search that the
// caller knew by the same id can no longer be told apart and is forgotten.
void noteConnectionMsgid(st_ldapcext* handle, int msgid);

}  // namespace tevbkld
