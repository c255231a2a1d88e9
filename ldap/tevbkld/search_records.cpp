/*
 * Keeps copies of a handle's running searches in a linked list, so that they can be started again
 * on another connection, and tracks which requests still await an answer. Callers keep the id they
 * first got; reissuedIds translates it to the id on the present connection. After a move,
 * reissueSearches yields the new ids, and carryAwaitedIds relies on reissuedIds already holding
 * them when it sorts requests into awaited and lost. Once an answer is complete, stopAwaiting
 * removes the request from all of this state.
 */
#include "search_records.h"

#include <cstdlib>

#include "client.h"

namespace tevbkld {
namespace {

void freeAttrs(char** attrs) {
  if (!attrs) return;
  for (char** a = attrs; *a; ++a) std::free(*a);
  std::free(attrs);
}

// A null list stays null and is no failure. The zeroed array has one slot more than there are
// names, so it is terminated even when a copy fails midway, and freeAttrs can release the part
// already made.
char** copyAttrs(char** attrs, bool& ok) {
  if (!attrs) return nullptr;
  size_t count = 0;
  while (attrs[count]) ++count;
  auto** copy = static_cast<char**>(std::calloc(count + 1, sizeof(char*)));
  if (!copy) {
    ok = false;
    return nullptr;
  }
  for (size_t i = 0; i < count && ok; ++i) copy[i] = copyText(attrs[i], ok);
  return copy;
}

void freeRecord(st_cextsearch* record) {
  std::free(record->base);
  std::free(record->filter);
  freeAttrs(record->attrs);
  std::free(record);
}

// Only takes the record out of the list; freeing it is left to the caller and has to come
// afterwards.
void unlink(st_ldapcext* handle, st_cextsearch* record) {
  if (record->prev)
    record->prev->next = record->next;
  else
    handle->searches = record->next;
  if (record->next) record->next->prev = record->prev;
}

}  // namespace

bool recordSearch(st_ldapcext* handle, int msgid, const char* base, int scope, const char* filter,
                  char** attrs, int attrsonly) {
  auto* record = static_cast<st_cextsearch*>(std::calloc(1, sizeof(st_cextsearch)));
  if (!record) return false;
  bool ok = true;
  record->msgid = msgid;
  record->base = copyText(base, ok);
  record->scope = scope;
  record->filter = copyText(filter, ok);
  record->attrs = copyAttrs(attrs, ok);
  record->attrsonly = attrsonly;
  // One check covers all the copies. The record started zeroed, so fields that were never filled
  // are null and can be freed.
  if (!ok) {
    freeRecord(record);
    return false;
  }
  st_cextsearch* last = handle->searches;
  while (last && last->next) last = last->next;
  record->prev = last;
  if (last)
    last->next = record;
  else
    handle->searches = record;
  return true;
}

void dropAllSearches(st_ldapcext* handle) {
  while (st_cextsearch* record = handle->searches) {
    unlink(handle, record);
    freeRecord(record);
  }
  if (handle->priv) handle->priv->reissuedIds.clear();
}

void dropSearches(st_ldapcext* handle, int msgid) {
  for (st_cextsearch* record = handle->searches; record;) {
    // Read before the record may be freed, as the walk goes on from it.
    st_cextsearch* next = record->next;
    if (record->msgid == msgid) {
      unlink(handle, record);
      freeRecord(record);
    }
    record = next;
  }
  handle->priv->reissuedIds.erase(msgid);
}

bool reissueSearches(const st_ldapcext* handle, LDAP* ld, std::map<int, int>& idsOnLd) {
  for (const st_cextsearch* r = handle->searches; r; r = r->next) {
    int id = ldap_search(ld, r->base, r->scope, r->filter, r->attrs, r->attrsonly);
    // Ids of searches started before the failure remain in idsOnLd.
    if (id == -1) return false;
    idsOnLd[r->msgid] = id;
  }
  return true;
}

int connectionMsgid(const st_ldapcext* handle, int callerMsgid) {
  auto it = handle->priv->reissuedIds.find(callerMsgid);
  return it == handle->priv->reissuedIds.end() ? callerMsgid : it->second;
}

void noteConnectionMsgid(st_ldapcext* handle, int msgid) {
  handle->priv->awaitedIds.insert(msgid);
  handle->priv->lostIds.erase(msgid);
  auto it = handle->priv->reissuedIds.find(msgid);
  if (it == handle->priv->reissuedIds.end()) return;
  // The abandon needs the connection's id and must come first, since dropSearches erases the entry
  // it points to. For example, with caller id 5 re-issued as 2, a new request numbered 5 abandons
  // 2 and forgets the old search 5.
  ldap_abandon_ext(handle->ld, it->second, nullptr, nullptr);
  dropSearches(handle, msgid);
}

void carryAwaitedIds(st_ldapcext* handle) {
  cext_private& state = *handle->priv;
  // With 3 and 4 awaited and only 3 re-issued, 4 becomes lost and 3 alone is awaited afterwards.
  for (int id : state.awaitedIds)
    if (state.reissuedIds.count(id) == 0) state.lostIds.insert(id);
  state.awaitedIds.clear();
  for (const auto& [callerId, onConnection] : state.reissuedIds) {
    state.awaitedIds.insert(callerId);
    state.lostIds.erase(callerId);
  }
}

bool answerCanCome(st_ldapcext* handle, int callerMsgid) {
  const cext_private& state = *handle->priv;
  const bool any = callerMsgid == LDAP_RES_ANY;
  if (any ? !state.awaitedIds.empty() : state.awaitedIds.count(callerMsgid) != 0) return true;
  const bool lost = any ? !state.lostIds.empty() : state.lostIds.count(callerMsgid) != 0;
  int code = lost ? LDAP_SERVER_DOWN : LDAP_NO_RESULTS_RETURNED;
  if (handle->ld) ldap_set_option(handle->ld, LDAP_OPT_RESULT_CODE, &code);
  return false;
}

void stopAwaiting(st_ldapcext* handle, int callerMsgid, int connectionId) {
  cext_private& state = *handle->priv;
  if (callerMsgid == LDAP_RES_ANY) {
    // The answer carries the connection's id. If search 3 was re-issued as 1, an answer with id 1
    // is turned back into 3; an id with no such entry is already the caller's.
    callerMsgid = connectionId;
    for (const auto& [callerId, onConnection] : state.reissuedIds)
      if (onConnection == connectionId) callerMsgid = callerId;
  }
  state.awaitedIds.erase(callerMsgid);
  state.lostIds.erase(callerMsgid);
  dropSearches(handle, callerMsgid);
}

bool endsAnswer(LDAP* ld, LDAPMessage* chain) {
  for (LDAPMessage* m = ldap_first_message(ld, chain); m; m = ldap_next_message(ld, m)) {
    const int type = ldap_msgtype(m);
    if (type != LDAP_RES_SEARCH_ENTRY && type != LDAP_RES_SEARCH_REFERENCE) return true;
  }
  return false;
}

}  // namespace tevbkld
