// The LDAP back end's operations on free-form entries, DNs and filters.
#include <memory>
#include <vector>

#include "ldap_report.h"
#include "pylldci/ldap_backend/pyl_ldap_connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"

using namespace pylldci;

namespace {

// Checks, adds, deletes, modifies, moves and searches for callers that hold a whole entry, a DN or
// a filter. Most operations open a failure trace bracket, call makeConnection and give -1 when
// that fails; a refusal by the server is mostly 0, and success is 1 or a count. Attributes go to
// the library as a modification list that EntryMods holds for one request. getEntries, list and
// getDNList hand their result to the shared m_searchResult, so getEntry and CountEntries answer
// for the latest search stored there.
const char* const kAnyObject = "objectclass=*";

// Views the class's message type as the library's; it is the same object, so the duty to free it
// does not move.
LDAPMessage* asMessage(ldapmsg* message) { return reinterpret_cast<LDAPMessage*>(message); }

// The entry's attributes as modifications of one operation, released with
// the object.
class EntryMods {
 public:
  // One slot more than the attribute count leaves room for the null pointer that ends the list: 3
  // attributes give 4 slots, all null at first.
  EntryMods(pylFreeFormImpl& entry, int op) : slots_(entry.countAttrs() + 1, nullptr) {
    ldapmod** mods = slots_.data();
    built_ = entry.copyAttrsTo(mods, op);
  }
  ~EntryMods() {
    // The pointer array belongs to the vector, so false is passed here, whereas modify passes true
    // for the list it gets from getAttrsToDelete.
    if (built_) pylFreeLdapMods(slots_.data(), false);
  }
  // A copy would release the same modifications a second time.
  EntryMods(const EntryMods&) = delete;
  EntryMods& operator=(const EntryMods&) = delete;
  // When this is false the callers send nothing and report LDAP_NO_MEMORY.
  bool built() const { return built_; }
  // The pointer is good only while this object lives.
  LDAPMod** list() { return reinterpret_cast<LDAPMod**>(slots_.data()); }

 private:
  std::vector<ldapmod*> slots_;
  bool built_ = false;
};

// A type other than base or one level, even an unknown value, searches the whole subtree.
int scopeOf(pylSearchType type) {
  switch (type) {
    case pylSearchBase:
      return LDAP_SCOPE_BASE;
    case pylSearchOneLevel:
      return LDAP_SCOPE_ONELEVEL;
    default:
      return LDAP_SCOPE_SUBTREE;
  }
}

}  // namespace

// Looks up the entry's own DN through countAtBase, which gives 1 when it is there and 0 when the
// search finds nothing.
int pylLdapConnection::exists(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapExists, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), entry.getDN()));
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  return failureTrace.exit(countAtBase(ctl, entry.getDN(), nullptr));
}

int pylLdapConnection::add(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapAdd, captureArgs(ctl, "(%p, %s)", static_cast<void*>(ctl), entry.getDN()));
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  // The entry is const, while EntryMods takes a reference it may change, so the list is built from
  // a copy.
  pylFreeFormImpl copy(entry);
  EntryMods mods(copy, LDAP_MOD_ADD);
  if (!mods.built() || ldap_cext_add_s(m_pLdap, entry.getDN(), mods.list()) != 0) {
    // lastResult describes the last library call, so it is asked only when the add was really
    // sent.
    int reason = mods.built() ? lastResult() : LDAP_NO_MEMORY;
    reportLdapError(ctl, PYLRC_LDAP_ADD_FAILURE, PYLOPTYPE_LDAP, reason, 1, entry.getDN(),
                    __LINE__);
    // The caller can tell a lost connection from a refusal: code 81 gives -1, another code 0.
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  // Drops cached search results, which could otherwise hide the new entry from later searches on
  // this handle.
  ldap_cext_flush_cache(m_pLdap);
  return failureTrace.exit(1);
}

// A null entry counts as already removed and gives 1 without contact with the server.
int pylLdapConnection::remove(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  if (entry.isNULL()) return 1;
  return remove(ctl, entry.getDN());
}

// Works in two requests. The first deletes from the stored entry the attributes that
// getAttrsToDelete yields, the second sends the new entry's attributes as replacements. A
// replacement touches just the attributes it names, so without the first request, attributes
// dropped from the new entry would stay in the directory.
int pylLdapConnection::modify(PYLXCTL* ctl, const pylFreeFormImpl& entry) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapModify, captureArgs(ctl, "(%p, %s)", static_cast<void*>(ctl), entry.getDN()));
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  pylFreeFormImpl copy(entry);
  // Starts as null because a failed search may or may not leave a message, and only one that is
  // there is freed.
  ldapmsg* result = nullptr;
  if (search(entry.getDN(), LDAP_SCOPE_BASE, kAnyObject, nullptr, 0, &result) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_MODIFY_FAILURE, PYLOPTYPE_LDAP, reason, 1, entry.getDN(),
                    __LINE__);
    if (result) ldap_cext_msgfree(asMessage(result));
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  int failure = 0;
  if (ldap_cext_count_entries(m_pLdap, asMessage(result)) == 1) {
    LDAPMessage* found = ldap_cext_first_entry(m_pLdap, asMessage(result));
    // This object is built on an entry inside result, so result is freed only after the block has
    // ended.
    pylFreeFormImpl old(m_pLdap, reinterpret_cast<ldapmsg*>(found), false);
    ldapmod** deletions = nullptr;
    if (old.getAttrsToDelete(deletions, copy)) {
      if (ldap_cext_modify_s(m_pLdap, old.getDN(), reinterpret_cast<LDAPMod**>(deletions)) != 0) {
        int reason = lastResult();
        reportLdapError(ctl, PYLRC_LDAP_MODIFY_FAILURE, PYLOPTYPE_LDAP, reason, 1, old.getDN(),
                        __LINE__);
        // The outcome is held back until deletions and result are released: -1 for a lost server,
        // -2 for another refusal, which the exit below turns into 0.
        failure = reason == kLdapServerDown ? -1 : -2;
      }
      pylFreeLdapMods(deletions, true);
    }
  }
  ldap_cext_msgfree(asMessage(result));
  if (failure) return failureTrace.exit(failure == -1 ? -1 : 0);
  EntryMods replacements(copy, LDAP_MOD_REPLACE);
  if (!replacements.built() ||
      ldap_cext_modify_s(m_pLdap, entry.getDN(), replacements.list()) != 0) {
    int reason = replacements.built() ? lastResult() : LDAP_NO_MEMORY;
    // Position 2 marks a failed replacement; failures of the first request carry 1.
    reportLdapError(ctl, PYLRC_LDAP_MODIFY_FAILURE, PYLOPTYPE_LDAP, reason, 2, entry.getDN(),
                    __LINE__);
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  ldap_cext_flush_cache(m_pLdap);
  return failureTrace.exit(1);
}

int pylLdapConnection::move(PYLXCTL* ctl, const char* dn, const char* newDn) {
  return modifyDn(ctl, dn, newDn);
}

// Moves an entry by copying it: the entry is read at dn, added under newDn and then deleted at dn,
// so the new DN may lie under another parent. The add comes first, so that a refused add leaves
// the old entry in place. After a successful add, the answer is that of remove.
int pylLdapConnection::modifyDn(PYLXCTL* ctl, const char* dn, const char* newDn) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapModifyDn,
      captureArgs(ctl, "(%p %s %s)", static_cast<void*>(ctl), textOrNull(dn), textOrNull(newDn)));
  if (!dn || !newDn) return failureTrace.exit(0);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  ldapmsg* result = nullptr;
  if (search(dn, LDAP_SCOPE_BASE, kAnyObject, nullptr, 0, &result) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_MODIFY_FAILURE, PYLOPTYPE_LDAP, reason, 1, dn, __LINE__);
    if (result) ldap_cext_msgfree(asMessage(result));
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  int answer = 1;
  if (LDAPMessage* found = ldap_cext_first_entry(m_pLdap, asMessage(result))) {
    pylFreeFormImpl moved(m_pLdap, reinterpret_cast<ldapmsg*>(found), false);
    moved.setDN(newDn);
    EntryMods mods(moved, LDAP_MOD_ADD);
    if (!mods.built() || ldap_cext_add_s(m_pLdap, newDn, mods.list()) != 0) {
      int reason = mods.built() ? lastResult() : LDAP_NO_MEMORY;
      reportLdapError(ctl, PYLRC_LDAP_MODIFY_FAILURE, PYLOPTYPE_LDAP, reason, 2, newDn, __LINE__);
      answer = reason == kLdapServerDown ? -1 : 0;
    } else {
      answer = remove(ctl, dn);
    }
  }
  ldap_cext_msgfree(asMessage(result));
  return failureTrace.exit(answer);
}

// Uses the handle as it stands, without makeConnection or a trace bracket, so it needs a
// connection opened earlier. Refusals give -1 here too, not 0.
int pylLdapConnection::modifyRdn(PYLXCTL* ctl, const char* dn, const char* newRdn) {
  if (!m_pLdap || !dn || !newRdn) return -1;
  if (ldap_cext_modrdn_s(m_pLdap, dn, newRdn) != 0) {
    reportLdapError(ctl, PYLRC_LDAP_MODIFY_FAILURE, PYLOPTYPE_LDAP, lastResult(), 1, dn, __LINE__);
    return -1;
  }
  return 1;
}

// On success the message is handed to m_searchResult and not freed here; its entries are then read
// by position through getEntry. A failed search leaves the earlier m_searchResult as it was.
int pylLdapConnection::getEntries(PYLXCTL* ctl, const char* base, pylSearchType type,
                                  const char* filter) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapGetEntries,
      captureArgs(ctl, "(%p,%s,%d,%s)", static_cast<void*>(ctl), textOrNull(base),
                  static_cast<int>(type), textOrNull(filter)));
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  if (!base || !filter) return failureTrace.exit(-1);
  ldapmsg* result = nullptr;
  if (search(base, scopeOf(type), filter, nullptr, 0, &result) != 0) {
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, lastResult(), 1, base,
                    __LINE__);
    if (result) ldap_cext_msgfree(asMessage(result));
    // -1 is kept for a lost server, which moves the interface to its backup;
    // the server's own refusal (no such base, its size limit) is not that.
    return failureTrace.exit(downOrFailed() < 0 ? -1 : -2);
  }
  m_searchResult.UpdateSearchResult(m_pLdap, result);
  return failureTrace.exit(CountEntries(ctl));
}

int pylLdapConnection::list(PYLXCTL* ctl, const char* objectClass, const char* base, char**& cns) {
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapList,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               textOrNull(objectClass), textOrNull(base)));
  // Cleared before the first exit, so the caller finds null whenever no names were fetched.
  cns = nullptr;
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  if (!objectClass || !base) return failureTrace.exit(0);
  // A class of "person" gives the filter "objectclass=person".
  std::string filter = std::string("objectclass=") + objectClass;
  if (!searchOneLevel(ctl, base, filter.c_str(), "cn")) return failureTrace.exit(-1);
  cns = m_searchResult.getCNs();
  return failureTrace.exit(CountEntries(ctl));
}

int pylLdapConnection::getDNList(PYLXCTL* ctl, const char* filter, const char* base, char**& dns) {
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapGetDNList,
                                   captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl),
                                               textOrNull(filter), textOrNull(base)));
  dns = nullptr;
  if (!filter || !base) return failureTrace.exit(-1);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  // An entry arrives with its DN whatever attributes are asked for, so naming just "dn" keeps the
  // other attributes out of the reply.
  if (!searchOneLevel(ctl, base, filter, "dn")) return failureTrace.exit(-1);
  dns = m_searchResult.getDNs();
  return failureTrace.exit(CountEntries(ctl));
}

// False means the server is down. Another failure is reported but still gives true, and the
// callers then count whatever was stored, perhaps nothing.
bool pylLdapConnection::searchOneLevel(PYLXCTL* ctl, const char* base, const char* filter,
                                       const char* attribute) {
  std::string name = attribute;
  // The library wants a null-terminated array of writable strings, hence the local copy of the
  // name.
  char* attributes[] = {name.data(), nullptr};
  ldapmsg* result = nullptr;
  if (search(base, LDAP_SCOPE_ONELEVEL, filter, attributes, 0, &result) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, reason, 2, base, __LINE__);
    if (reason == kLdapServerDown) {
      if (result) ldap_cext_msgfree(asMessage(result));
      return false;
    }
  }
  // A refused search leaves what the server returned, if anything.
  m_searchResult.UpdateSearchResult(m_pLdap, result);
  return true;
}

// The reference leads into m_searchResult, so it should not be kept across another search.
pylFreeFormImpl& pylLdapConnection::getEntry(PYLXCTL* ctl, int position) {
  makeConnection(ctl);
  return m_searchResult[position];
}

int pylLdapConnection::CountEntries(PYLXCTL* ctl) {
  makeConnection(ctl);
  return m_searchResult.CountEntries();
}
