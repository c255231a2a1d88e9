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
// Its answer is awaited from then on.
void noteConnectionMsgid(st_ldapcext* handle, int msgid);

// After a move: the re-issued searches are awaited on the new connection,
// every other awaited request is lost.
void carryAwaitedIds(st_ldapcext* handle);

// Whether an answer to the caller's id can still come on the current
// connection (any id: whether one is awaited at all). When not, the
// client's result code of the connection says why: LDAP_SERVER_DOWN for a
// request that went with a replaced connection, LDAP_NO_RESULTS_RETURNED
// otherwise.
bool answerCanCome(st_ldapcext* handle, int callerMsgid);

// Whether a chain the client gave holds the last message of its answer:
// a search's entries and references come before it.
bool endsAnswer(LDAP* ld, LDAPMessage* chain);

// The answer of the caller's id (or, for any id, of the connection's id
// the answer carries) was taken whole, or its request abandoned: it is no
// longer awaited, and a recorded search is dropped, so that a move neither
// sends it again nor keeps its record for the life of the handle.
void stopAwaiting(st_ldapcext* handle, int callerMsgid, int connectionId);

}  // namespace tevbkld
