// The client calls offered through a handle without logic of their own.
#include "cext_handle.h"
#include "result_codes.h"
#include "search_records.h"

namespace tevbkld {
namespace {

// Runs call with the handle's connection under its mutex.
template <class Result, class Call>
Result locked(st_ldapcext* handle, Result onNullHandle, Call&& call) {
  // Without a handle there is no mutex to take, so the caller's own failure value goes back before
  // the lock is built. It differs by kind of call: 0x59 for codes, -1 for message ids and counts,
  // null for pointers.
  if (!handle) return onNullHandle;
  HandleLock lock(handle);
  return call(handle->ld);
}

// A separate helper because locked needs a failure value to return, and a void call has none.
template <class Call>
void lockedVoid(st_ldapcext* handle, Call&& call) {
  if (!handle) return;
  HandleLock lock(handle);
  call(handle->ld);
}

// A synchronous call: its code in classic form.
template <class Call>
int lockedCode(st_ldapcext* handle, Call&& call) {
  // Only the client's own result passes through classicCode: a -1 from the client comes back as
  // 0x51, while codes of zero and above, the server's among them, stay as they are.
  return locked(handle, static_cast<int>(kParamError),
                [&](LDAP* ld) { return classicCode(call(ld)); });
}

// An asynchronous call: the new message id, or -1.
template <class Call>
int lockedStart(st_ldapcext* handle, Call&& call) {
  // The id is noted under the same lock that covered the sending, so no other thread can ask for
  // the answer between the two steps and be told that none is awaited.
  return locked(handle, -1, [&](LDAP* ld) {
    int msgid = call(ld);
    // A failed start has no id and must leave the awaited ids untouched.
    if (msgid != -1) noteConnectionMsgid(handle, msgid);
    return msgid;
  });
}

// The search an LDAP URL names; false when the URL is not one.
struct UrlSearch {
  // Owned by this object from a successful parse on. The description holds the base, filter and
  // attribute list that the search call reads, so the object has to outlive that call.
  LDAPURLDesc* url = nullptr;
  ~UrlSearch() {
    if (url) ldap_free_urldesc(url);
  }
  // Meant to be called once per object: a second successful parse would overwrite the pointer that
  // the destructor frees.
  bool parse(const char* text) {
    return text && ldap_url_parse(text, &url) == LDAP_URL_SUCCESS && url;
  }
  // A URL that leaves the scope open searches the base entry alone.
  int scope() const {
    return url->lud_scope == LDAP_SCOPE_DEFAULT ? LDAP_SCOPE_BASE : url->lud_scope;
  }
  // The filter used when the URL has none matches every entry within the scope.
  const char* filter() const { return url->lud_filter ? url->lud_filter : "(objectClass=*)"; }
};

// Shared by both synchronous URL searches; a null timeout selects the untimed call. Only the base,
// scope, filter and attributes of the URL are used. Its host and port are not, so the search runs
// on the handle's present connection.
int urlSearch(st_ldapcext* h, const char* text, int attrsonly, timeval* timeout,
              LDAPMessage** res) {
  // The result pointer is checked and cleared before the URL is looked at, so a bad URL or a null
  // handle leaves the caller with null and not with an old pointer.
  if (!res) return kParamError;
  *res = nullptr;
  UrlSearch search;
  if (!search.parse(text)) return kParamError;
  return lockedCode(h, [&](LDAP* ld) {
    const LDAPURLDesc* u = search.url;
    return timeout ? ldap_search_st(ld, u->lud_dn, search.scope(), search.filter(), u->lud_attrs,
                                    attrsonly, timeout, res)
                   : ldap_search_s(ld, u->lud_dn, search.scope(), search.filter(), u->lud_attrs,
                                   attrsonly, res);
  });
}

}  // namespace
}  // namespace tevbkld

using namespace tevbkld;

// The client asserts on null messages and entries; these calls answer
// them with an empty result instead.
extern "C" {

// As with the other calls built on lockedStart, the return value only tells whether the request
// was sent. The server's verdict is fetched with ldap_cext_result under the id returned here.
int ldap_cext_add(st_ldapcext* h, const char* dn, LDAPMod** attrs) {
  return lockedStart(h, [&](LDAP* ld) { return ldap_add(ld, dn, attrs); });
}
int ldap_cext_add_s(st_ldapcext* h, const char* dn, LDAPMod** attrs) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_add_s(ld, dn, attrs); });
}
// Whether the value matched is not known here; it arrives as the result code of the answer.
int ldap_cext_compare(st_ldapcext* h, const char* dn, const char* attr, const char* value) {
  return lockedStart(h, [&](LDAP* ld) { return ldap_compare(ld, dn, attr, value); });
}
int ldap_cext_count_entries(st_ldapcext* h, LDAPMessage* chain) {
  // An empty chain counts as 0 even without a handle, whereas a null handle with a real chain
  // gives -1.
  if (!chain) return 0;
  return locked(h, -1, [&](LDAP* ld) { return ldap_count_entries(ld, chain); });
}
int ldap_cext_delete(st_ldapcext* h, const char* dn) {
  return lockedStart(h, [&](LDAP* ld) { return ldap_delete(ld, dn); });
}
int ldap_cext_delete_s(st_ldapcext* h, const char* dn) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_delete_s(ld, dn); });
}
// Starts a walk over the entry's attributes. The position is stored in *ber and has to be handed
// to ldap_cext_next_attribute for the same entry. The returned name is the caller's to release
// with ldap_cext_memfree.
char* ldap_cext_first_attribute(st_ldapcext* h, LDAPMessage* entry, BerElement** ber) {
  if (!entry || !ber) return nullptr;
  // The result type is spelled out because a bare nullptr would otherwise be deduced as its own
  // type, not as char*.
  return locked<char*>(h, nullptr, [&](LDAP* ld) { return ldap_first_attribute(ld, entry, ber); });
}
// The entry returned is part of the chain, so it lives as long as the chain and is not freed by
// itself.
LDAPMessage* ldap_cext_first_entry(st_ldapcext* h, LDAPMessage* chain) {
  if (!chain) return nullptr;
  return locked<LDAPMessage*>(h, nullptr, [&](LDAP* ld) { return ldap_first_entry(ld, chain); });
}
// The name is a new string, which the caller releases with ldap_cext_memfree.
char* ldap_cext_get_dn(st_ldapcext* h, LDAPMessage* entry) {
  if (!entry) return nullptr;
  return locked<char*>(h, nullptr, [&](LDAP* ld) { return ldap_get_dn(ld, entry); });
}
// Gives null-terminated strings, to be released with ldap_cext_value_free. Values that may hold
// zero bytes need ldap_cext_get_values_len, whose result goes to ldap_cext_value_free_len.
char** ldap_cext_get_values(st_ldapcext* h, LDAPMessage* entry, const char* attr) {
  if (!entry || !attr) return nullptr;
  return locked<char**>(h, nullptr, [&](LDAP* ld) { return ldap_get_values(ld, entry, attr); });
}
struct berval** ldap_cext_get_values_len(st_ldapcext* h, LDAPMessage* entry, const char* attr) {
  if (!entry || !attr) return nullptr;
  return locked<berval**>(h, nullptr,
                          [&](LDAP* ld) { return ldap_get_values_len(ld, entry, attr); });
}
int ldap_cext_modify(st_ldapcext* h, const char* dn, LDAPMod** mods) {
  return lockedStart(h, [&](LDAP* ld) { return ldap_modify(ld, dn, mods); });
}
int ldap_cext_modify_s(st_ldapcext* h, const char* dn, LDAPMod** mods) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_modify_s(ld, dn, mods); });
}
int ldap_cext_modrdn(st_ldapcext* h, const char* dn, const char* newrdn) {
  return lockedStart(h, [&](LDAP* ld) { return ldap_modrdn(ld, dn, newrdn); });
}
int ldap_cext_modrdn_s(st_ldapcext* h, const char* dn, const char* newrdn) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_modrdn_s(ld, dn, newrdn); });
}
// Unlike ldap_cext_modrdn, this lets the caller choose whether the old RDN value stays in the
// entry as an ordinary attribute value.
int ldap_cext_modrdn2(st_ldapcext* h, const char* dn, const char* newrdn, int deleteoldrdn) {
  return lockedStart(h, [&](LDAP* ld) { return ldap_modrdn2(ld, dn, newrdn, deleteoldrdn); });
}
int ldap_cext_modrdn2_s(st_ldapcext* h, const char* dn, const char* newrdn, int deleteoldrdn) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_modrdn2_s(ld, dn, newrdn, deleteoldrdn); });
}
int ldap_cext_msgdelete(st_ldapcext* h, int msgid) {
  return locked(h, -1, [&](LDAP* ld) {
    // The client knows the message only by its id on the present connection, which differs from
    // the caller's once a search has been re-issued. The caller's id is still needed below, as the
    // records are kept under it.
    const int onConnection = connectionMsgid(h, msgid);
    const int rc = ldap_msgdelete(ld, onConnection);
    // 0: the deleted answer held its last message, so none of it can come
    // any more; a record kept for it would grow the handle and be sent
    // again after a move.
    if (rc == 0) stopAwaiting(h, msgid, onConnection);
    return rc;
  });
}
char* ldap_cext_next_attribute(st_ldapcext* h, LDAPMessage* entry, BerElement* ber) {
  if (!entry || !ber) return nullptr;
  return locked<char*>(h, nullptr, [&](LDAP* ld) { return ldap_next_attribute(ld, entry, ber); });
}
LDAPMessage* ldap_cext_next_entry(st_ldapcext* h, LDAPMessage* entry) {
  if (!entry) return nullptr;
  return locked<LDAPMessage*>(h, nullptr, [&](LDAP* ld) { return ldap_next_entry(ld, entry); });
}
void ldap_cext_perror(st_ldapcext* h, const char* text) {
  lockedVoid(h, [&](LDAP* ld) { ldap_perror(ld, text); });
}
int ldap_cext_result(st_ldapcext* h, int msgid, int all, struct timeval* timeout,
                     LDAPMessage** result) {
  return locked(h, -1, [&](LDAP* ld) {
    // A wait for an answer that cannot come on this connection would last
    // until the time-out, or for ever.
    if (!answerCanCome(h, msgid)) {
      // The client is not called on this path, so the caller's pointer has to be cleared here.
      if (result) *result = nullptr;
      // A timed wait for any answer reports 0, the value of an elapsed time-out, but at once. A
      // wait for one id, or one without a time-out, reports -1, and answerCanCome has left the
      // reason in the connection's result code.
      return msgid == LDAP_RES_ANY && timeout != nullptr ? 0 : -1;
    }
    // LDAP_RES_ANY is no real id and goes through untranslated. For example, if the caller's
    // search 5 was re-issued as 2, the client is asked for 2.
    const int type = ldap_result(ld, msgid == LDAP_RES_ANY ? msgid : connectionMsgid(h, msgid), all,
                                 timeout, result);
    // A type of 0 is a time-out and -1 a failure; neither ends the request. A single search entry
    // does not either, so a search read message by message stays recorded until its final result
    // arrives.
    if (type > 0 && result && *result && endsAnswer(ld, *result))
      stopAwaiting(h, msgid, ldap_msgid(*result));
    return type;
  });
}
int ldap_cext_result2error(st_ldapcext* h, LDAPMessage* result, int freeit) {
  // The code stored in the message is what gets returned, so without a message there is nothing to
  // report but a parameter error.
  if (!result) return kParamError;
  return lockedCode(h, [&](LDAP* ld) { return ldap_result2error(ld, result, freeit); });
}
// Relinks the chain in place, so *chain may name another first entry afterwards. A null attr sorts
// by DN.
int ldap_cext_sort_entries(st_ldapcext* h, LDAPMessage** chain, const char* attr,
                           cext_sort_entries_cmp* cmp) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_sort_entries(ld, chain, attr, cmp); });
}
int ldap_cext_sort_values(st_ldapcext* h, char** vals, cext_sort_values_cmp* cmp) {
  return lockedCode(h, [&](LDAP* ld) { return ldap_sort_values(ld, vals, cmp); });
}
int ldap_cext_url_search(st_ldapcext* h, const char* url, int attrsonly) {
  UrlSearch search;
  // A bad URL gives -1, like a failed start, since a positive error code would look like a message
  // id.
  if (!search.parse(url)) return -1;
  return lockedStart(h, [&](LDAP* ld) {
    const LDAPURLDesc* u = search.url;
    return ldap_search(ld, u->lud_dn, search.scope(), search.filter(), u->lud_attrs, attrsonly);
  });
}
int ldap_cext_url_search_s(st_ldapcext* h, const char* url, int attrsonly, LDAPMessage** res) {
  return urlSearch(h, url, attrsonly, nullptr, res);
}
int ldap_cext_url_search_st(st_ldapcext* h, const char* url, int attrsonly, struct timeval* timeout,
                            LDAPMessage** res) {
  // urlSearch reads a null timeout as a search without limit, so it has to be refused here.
  if (!timeout) return kParamError;
  return urlSearch(h, url, attrsonly, timeout, res);
}

// The client keeps no result cache: these accept their arguments and leave
// every search to the server.
int ldap_cext_enable_cache(st_ldapcext*, long, long) { return LDAP_SUCCESS; }
void ldap_cext_disable_cache(st_ldapcext*) {}
void ldap_cext_flush_cache(st_ldapcext*) {}
void ldap_cext_destroy_cache(st_ldapcext*) {}
void ldap_cext_set_cache_options(st_ldapcext*, unsigned long) {}
void ldap_cext_uncache_entry(st_ldapcext*, const char*) {}
void ldap_cext_uncache_request(st_ldapcext*, int) {}

// The calls from here on work on memory the caller passes in and use no connection, so they take
// neither handle nor lock.
void ldap_cext_add_result_entry(LDAPMessage** list, LDAPMessage* e) {
  ldap_add_result_entry(list, e);
}
int ldap_cext_count_values(char** vals) { return ldap_count_values(vals); }
int ldap_cext_count_values_len(struct berval** vals) { return ldap_count_values_len(vals); }
// Unlinks the entry without freeing it; the caller owns what is returned.
LDAPMessage* ldap_cext_delete_result_entry(LDAPMessage** list, LDAPMessage* e) {
  return ldap_delete_result_entry(list, e);
}
char* ldap_cext_dn2ufn(const char* dn) { return ldap_dn2ufn(dn); }
// Turns the classic code back first, because the client has its texts under its own numbers: 0x51
// becomes -1. The text belongs to the client and must not be freed.
char* ldap_cext_err2string(int err) { return ldap_err2string(clientCode(err)); }
// With notypes set, "cn=a,dc=b" gives "a" and "b" without the type names. The array is released
// with ldap_cext_value_free.
char** ldap_cext_explode_dn(const char* dn, int notypes) { return ldap_explode_dn(dn, notypes); }
int ldap_cext_is_ldap_url(const char* url) { return url ? ldap_is_ldap_url(url) : 0; }
void ldap_cext_memfree(void* p) { ldap_memfree(p); }
void ldap_cext_mods_free(LDAPMod** mods, int freemods) { ldap_mods_free(mods, freemods); }
int ldap_cext_msgfree(LDAPMessage* lm) { return ldap_msgfree(lm); }
// Takes pointers to the strings, not the strings, so it can serve as the comparison for
// ldap_cext_sort_values.
int ldap_cext_sort_strcasecmp(const void* a, const void* b) { return ldap_sort_strcasecmp(a, b); }
// Returns the URL parser's own codes, which are not mapped to classic ones. The description is
// released with ldap_cext_free_urldesc.
int ldap_cext_url_parse(const char* url, LDAPURLDesc** ludpp) { return ldap_url_parse(url, ludpp); }
void ldap_cext_value_free(char** vals) { ldap_value_free(vals); }
void ldap_cext_value_free_len(struct berval** vals) { ldap_value_free_len(vals); }
void ldap_cext_free_urldesc(LDAPURLDesc* ludp) { ldap_free_urldesc(ludp); }

}  // extern "C"
