// Binds, compares and searches: the calls that move to another server.
#include <cstdlib>

#include "call_guard.h"
#include "cext_handle.h"
#include "connection.h"
#include "failover.h"
#include "idle_timer.h"
#include "result_codes.h"
#include "search_records.h"

namespace tevbkld {
namespace {

// Runs attempt on the current connection and, when it lost its server and
// the caller allows it, moves to another server and repeats it there.
int runWithFailover(st_ldapcext* handle, uint32_t options, LostServerSet lostSet,
                    Repetition repetition) {
  // The first attempt runs on the connection as it stands. Without the failover bit its code goes
  // back unchanged, even when the server is lost; after a move the move's code replaces it.
  int code = repetition.run(handle->ld);
  if ((options & LDAP_CEXT_FAILOVER) && isLostServer(code, lostSet))
    code = moveToAnotherServer(handle, code, repetition).code;
  return code;
}

// A search's result message of a failed attempt is freed before the next.
void resetResult(LDAPMessage** res) {
  if (res && *res) {
    ldap_msgfree(*res);
    *res = nullptr;
  }
}

// Makes both copies before releasing the old ones, so running out of memory keeps the earlier name
// and credentials together instead of mixing two binds. The caller's bind still reports success in
// that case. Credentials are released through freeSecret, not plain free.
void keepBind(st_ldapcext* handle, const char* dn, const char* credentials, int method) {
  bool ok = true;
  char* dnCopy = copyText(dn, ok);
  char* credentialsCopy = copyText(credentials, ok);
  if (!ok) {
    std::free(dnCopy);
    freeSecret(credentialsCopy);
    return;
  }
  std::free(handle->bind_dn);
  freeSecret(handle->credentials);
  handle->bind_dn = dnCopy;
  handle->credentials = credentialsCopy;
  handle->bind_method = method;
}

int bindSynchronously(st_ldapcext* h, const char* dn, const char* credentials, int method,
                      uint32_t options) {
  HandleLock lock(h);
  Repetition bind{[&](LDAP* ld) { return classicCode(ldap_bind_s(ld, dn, credentials, method)); }};
  // Tells the move that the repeated operation is itself a bind.
  bind.isBind = true;
  int code = bind.run(h->ld);
  // Happens whatever the bind returned, and before a possible move, so that the move finds no
  // recorded searches of the previous identity to issue again.
  dropAllSearches(h);
  if ((options & LDAP_CEXT_FAILOVER) && isLostServer(code, LostServerSet::kWithTimeLimit))
    code = moveToAnotherServer(h, code, bind).code;
  // The code may come from the first server or from the one moved to; either way only a bind that
  // succeeded replaces the stored one.
  if (code == LDAP_SUCCESS) keepBind(h, dn, credentials, method);
  return code;
}

// Shared by both synchronous searches; a null timeout means the caller set no limit. The limit
// also decides which codes count as a lost server and whether the search restarts the idle period,
// which only one without a limit does.
int search(st_ldapcext* h, const char* base, int scope, const char* filter, char** attrs,
           int attrsonly, timeval* timeout, LDAPMessage** res, uint32_t options) {
  if (!res) return kParamError;
  *res = nullptr;
  HandleLock lock(h);
  Repetition repetition{[&](LDAP* ld) {
    // The client can hand out a message together with an error code, so an earlier attempt may
    // have left one that the next would overwrite and leak.
    resetResult(res);
    int code = timeout ? ldap_search_st(ld, base, scope, filter, attrs, attrsonly, timeout, res)
                       : ldap_search_s(ld, base, scope, filter, attrs, attrsonly, res);
    return classicCode(code);
  }};
  int code = runWithFailover(
      h, options, timeout ? LostServerSet::kWithoutTimeLimit : LostServerSet::kWithTimeLimit,
      std::move(repetition));
  // A connection that the idle timer has dropped does not count as activity
  // until a search has reached a server again.
  if (!timeout && isConnected(h->ld)) pingTimer(h);
  return code;
}

}  // namespace
}  // namespace tevbkld

using namespace tevbkld;

extern "C" {

int ldap_cext_bind_s(st_ldapcext* h, const char* dn, const char* credentials, int method,
                     uint32_t options) {
  if (!h) return kParamError;
  return guarded(kNoMemory, [&] { return bindSynchronously(h, dn, credentials, method, options); });
}

int ldap_cext_simple_bind_s(st_ldapcext* h, const char* dn, const char* password,
                            uint32_t options) {
  return ldap_cext_bind_s(h, dn, password, LDAP_AUTH_SIMPLE, options);
}

int ldap_cext_bind(st_ldapcext* h, const char* dn, const char* credentials, int method) {
  if (!h) return -1;
  HandleLock lock(h);
  int msgid = ldap_bind(h->ld, dn, credentials, method);
  // Records go even when the request could not be sent. The credentials are not kept here, because
  // the outcome of an asynchronous bind is not known yet.
  dropAllSearches(h);
  if (msgid != -1) noteConnectionMsgid(h, msgid);
  return msgid;
}

int ldap_cext_simple_bind(st_ldapcext* h, const char* dn, const char* password) {
  return ldap_cext_bind(h, dn, password, LDAP_AUTH_SIMPLE);
}

int ldap_cext_compare_s(st_ldapcext* h, const char* dn, const char* attr, const char* value,
                        uint32_t options) {
  if (!h) return kParamError;
  return guarded(kNoMemory, [&] {
    HandleLock lock(h);
    // A compare answers with true (6) or false (5) rather than LDAP_SUCCESS, so the second
    // function names the codes that count as a completed answer.
    Repetition compare{
        [&](LDAP* ld) { return classicCode(ldap_compare_s(ld, dn, attr, value)); },
        [](int code) { return code == LDAP_COMPARE_TRUE || code == LDAP_COMPARE_FALSE; }};
    return runWithFailover(h, options, LostServerSet::kWithTimeLimit, std::move(compare));
  });
}

int ldap_cext_search_s(st_ldapcext* h, const char* base, int scope, const char* filter,
                       char** attrs, int attrsonly, LDAPMessage** res, uint32_t options) {
  if (!h) return kParamError;
  return guarded(kNoMemory, [&] {
    return search(h, base, scope, filter, attrs, attrsonly, nullptr, res, options);
  });
}

int ldap_cext_search_st(st_ldapcext* h, const char* base, int scope, const char* filter,
                        char** attrs, int attrsonly, struct timeval* timeout, LDAPMessage** res,
                        uint32_t options) {
  // Null has to be refused here, since search would take it as a request without a time limit.
  if (!h || !timeout) return kParamError;
  return guarded(kNoMemory, [&] {
    return search(h, base, scope, filter, attrs, attrsonly, timeout, res, options);
  });
}

int ldap_cext_search(st_ldapcext* h, const char* base, int scope, const char* filter, char** attrs,
                     int attrsonly, uint32_t options) {
  if (!h) return -1;
  HandleLock lock(h);
  // The request goes out on the current connection only. A failure to send is returned as -1
  // without a move, whatever the options say.
  int msgid = ldap_search(h->ld, base, scope, filter, attrs, attrsonly);
  if (msgid == -1) return -1;
  noteConnectionMsgid(h, msgid);
  // Both bits are needed: options 3 records the search, while 1 or 2 alone does not.
  bool record = (options & LDAP_CEXT_RECORD) && (options & LDAP_CEXT_FAILOVER);
  if (record && !recordSearch(h, msgid, base, scope, filter, attrs, attrsonly)) {
    // The caller gets -1 and so has no id with which to collect or abandon the answer; the request
    // already sent is therefore abandoned here.
    ldap_abandon_ext(h->ld, msgid, nullptr, nullptr);
    return -1;
  }
  return msgid;
}

int ldap_cext_abandon(st_ldapcext* h, int msgid) {
  if (!h) return kParamError;
  HandleLock lock(h);
  // After a move a re-issued search runs under a new id, while the caller still holds the first
  // one. The bookkeeping below needs both, the client only the id on the current connection.
  int onConnection = connectionMsgid(h, msgid);
  // Done before the client call and regardless of its result, so the handle stops expecting this
  // answer even if the abandon fails.
  stopAwaiting(h, msgid, onConnection);
  return classicCode(ldap_abandon(h->ld, onConnection));
}

}  // extern "C"
