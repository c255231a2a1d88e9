// The LDAP back end's operations by entry name and type.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "ldap_report.h"
#include "oslayer/ascii_text.h"
#include "pylldci/conversion/pyl_entry.h"
#include "pylldci/entry_model/pyl_directory_layout.h"
#include "pylldci/entry_model/pyl_dn_escape.h"
#include "pylldci/ldap_backend/pyl_ldap_connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"

using namespace pylldci;

namespace {

// Carries out directory operations for callers that know an entry by name, type and gateway
// instead of by DN. entryDn turns these into a DN, and an empty DN mostly ends the call with 0
// before the server is asked. The messages read by get and getSubtree stay in m_getRes, and the
// names found by list in listNames_, so that callers can use them after the return; the next such
// call releases them. modify is made of remove and add, while countAtBase and the DN form of
// remove also serve the free-form operations.
const char* const kAnyObject = "objectclass=*";
// Bounds the finished RDN with its prefix and escapes: 1023 characters pass, 1024 are refused.
constexpr size_t kMaxRdnLength = 1024;

LDAPMessage* asMessage(ldapmsg* message) { return reinterpret_cast<LDAPMessage*>(message); }

// Servers and gateway domains are picked by object class; for the other types the base DN made
// from the type does the narrowing.
const char* listFilter(pylEntryType type) {
  if (type == pylETLdapServer) return "(objectclass=tevLdapServer)";
  if (type == pylETGatewayDomain) return "(objectclass=GatewayConfiguration)";
  return kAnyObject;
}

// The value of the first RDN of a DN ("" when it has no "=").
std::string firstRdnValue(const char* dn) {
  // Both "cn=alpha,ou=x" and "cn=alpha" give "alpha": the value runs to the next comma, or to the
  // end when there is none.
  const char* equals = std::strchr(dn, '=');
  if (!equals) return std::string();
  const char* end = std::strchr(equals + 1, ',');
  return end ? std::string(equals + 1, end) : std::string(equals + 1);
}

// The converter's modifications with every attribute named once: a server
// refuses an add that names an attribute type twice. The texts stay the
// converter's.
class MergedMods {
 public:
  // Works in three stages, grouping values by type, building one LDAPMod per group and listing
  // their addresses. Each stage points into the vector of the one before, so that vector must have
  // stopped growing. For example, cn:{a}, sn:{c}, CN:{b} becomes cn:{a,b}, sn:{c}, with the
  // operation and spelling of the first mention.
  explicit MergedMods(LDAPMod** mods) {
    for (LDAPMod** mod = mods; mod && *mod; ++mod) {
      Merged* target = nullptr;
      for (Merged& merged : merged_) {
        // LDAP attribute names ignore case, so an exact comparison would let "cn" and "CN" through
        // as two.
        if (osl::asciiCaseCompare(merged.type, (*mod)->mod_type) == 0) target = &merged;
      }
      if (!target) {
        merged_.push_back({(*mod)->mod_op, (*mod)->mod_type, {}});
        // Taken after push_back, which may move the elements, and not used beyond this
        // modification.
        target = &merged_.back();
      }
      for (char** value = (*mod)->mod_values; value && *value; ++value) {
        target->values.push_back(*value);
      }
    }
    for (Merged& merged : merged_) {
      // The closing null goes in before data() is taken, as adding it may move the array.
      merged.values.push_back(nullptr);
      LDAPMod mod{};
      mod.mod_op = merged.op;
      mod.mod_type = merged.type;
      mod.mod_values = merged.values.data();
      mods_.push_back(mod);
    }
    // mods_ is complete by now, so the addresses of its elements stay good.
    for (LDAPMod& mod : mods_) list_.push_back(&mod);
    list_.push_back(nullptr);
  }
  // The list is usable while both this object and the converter that owns the texts live.
  LDAPMod** list() { return list_.data(); }

 private:
  struct Merged {
    int op;
    char* type;
    std::vector<char*> values;
  };
  std::vector<Merged> merged_;
  std::vector<LDAPMod> mods_;
  std::vector<LDAPMod*> list_;
};

}  // namespace

// Expects ctl, name, type and gateway in scope, which is why list and getSubtree declare a null
// name first. It declares failureTrace for the rest of the function, so it can't be wrapped in a
// block of its own: the bracket would end there.
#define PYL_LDAP_TYPED_BRACKET(id)                                                 \
  FailureTraceBracket failureTrace(                                                \
      ctl, id,                                                                     \
      captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), textOrNull(name), \
                  static_cast<unsigned>(type), textOrNull(gateway)))

int pylLdapConnection::exists(PYLXCTL* ctl, const char* name, pylEntryType type,
                              const char* gateway) {
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapExists);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  std::string dn = entryDn(ctl, name, type, gateway);
  if (dn.empty()) return failureTrace.exit(0);
  // The existence test needs no more than one attribute that entries have, so the reply stays
  // small.
  char objectClass[] = "objectclass";
  char* attributes[] = {objectClass, nullptr};
  return failureTrace.exit(countAtBase(ctl, dn.c_str(), attributes));
}

// A base search can find just the entry at dn itself, so the answer is 1 or 0. A failed search is
// reported, and downOrFailed supplies the answer. The message is freed on both paths, since a
// failure may leave one too.
int pylLdapConnection::countAtBase(PYLXCTL* ctl, const char* dn, char** attributes) {
  ldapmsg* result = nullptr;
  int answer = 0;
  if (search(dn, LDAP_SCOPE_BASE, kAnyObject, attributes, 1, &result) != 0) {
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, lastResult(), 1, dn, __LINE__);
    answer = downOrFailed();
  } else {
    answer = ldap_cext_count_entries(m_pLdap, asMessage(result)) > 0 ? 1 : 0;
  }
  if (result) ldap_cext_msgfree(asMessage(result));
  return answer;
}

// Reads one entry and hands it to attributes while its message stays in m_getRes. The entry
// therefore must not be used after the next get or getSubtree, which frees that message.
int pylLdapConnection::get(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                           const char* gateway) {
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapGet);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  std::string dn = entryDn(ctl, name, type, gateway);
  if (dn.empty()) return failureTrace.exit(0);
  if (m_getRes) ldap_cext_msgfree(asMessage(m_getRes));
  // Cleared at once, so a search that stores no message can't leave a freed pointer to be freed
  // again.
  m_getRes = nullptr;
  int code = search(dn.c_str(), LDAP_SCOPE_BASE, kAnyObject, nullptr, 0, &m_getRes);
  if (code != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, reason, 1, dn.c_str(),
                    __LINE__);
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  // A search that succeeds without an entry is a plain 0, with no error report.
  if (ldap_cext_count_entries(m_pLdap, asMessage(m_getRes)) <= 0) return failureTrace.exit(0);
  LDAPMessage* entry = ldap_cext_first_entry(m_pLdap, asMessage(m_getRes));
  if (!entry) {
    reportLdapError(ctl, PYLRC_LDAP_FIRST_ENTRY_FAILURE, PYLOPTYPE_LDAP, lastResult(), 2, name,
                    __LINE__);
    return failureTrace.exit(0);
  }
  // With null attributes the call just tells whether the entry can be read.
  if (attributes) {
    attributes->setEntPriv(m_pLdap);
    attributes->setEntry(reinterpret_cast<ldapmsg*>(entry));
  }
  return failureTrace.exit(1);
}

void pylLdapConnection::freeListNames() {
  // The names come from strdup, hence free; the null that ends the list is in the vector too, and
  // free accepts it.
  for (char* name : listNames_) std::free(name);
  listNames_.clear();
}

// Collects the names of the entries of one type. The array and its strings belong to listNames_,
// so the caller must not free them and loses them at the next call.
int pylLdapConnection::list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway) {
  const char* name = nullptr;
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapList);
  if (names) *names = nullptr;
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  freeListNames();
  std::string base =
      type == pylETLdapServer ? getBaseDn(ctl) : entryDn(ctl, nullptr, type, gateway);
  // An empty base is let through for LDAP servers, which are sought below the base DN; for another
  // type it means there is no place to search.
  if (base.empty() && type != pylETLdapServer) return failureTrace.exit(0);
  char cn[] = "cn";
  char* attributes[] = {cn, nullptr};
  // Gateway domains are sought at every depth, the other types just directly below the base.
  int scope = type == pylETGatewayDomain ? LDAP_SCOPE_SUBTREE : LDAP_SCOPE_ONELEVEL;
  ldapmsg* result = nullptr;
  if (search(base.c_str(), scope, listFilter(type), attributes, 0, &result) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, reason, 2, base.c_str(),
                    __LINE__);
    if (result) ldap_cext_msgfree(asMessage(result));
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  int count = ldap_cext_count_entries(m_pLdap, asMessage(result));
  for (LDAPMessage* entry = ldap_cext_first_entry(m_pLdap, asMessage(result)); entry;
       entry = ldap_cext_next_entry(m_pLdap, entry)) {
    // A gateway domain is named by its first RDN, so "dc=east,dc=example" gives "east"; the other
    // types use their first cn value. An entry that has neither adds no name.
    if (type == pylETGatewayDomain) {
      if (char* dn = ldap_cext_get_dn(m_pLdap, entry)) {
        if (std::strchr(dn, '=')) listNames_.push_back(strdup(firstRdnValue(dn).c_str()));
        // The DN was allocated by the library, so it goes back through the library's own release
        // call.
        ldap_cext_memfree(dn);
      }
    } else if (char** values = ldap_cext_get_values(m_pLdap, entry, "cn")) {
      if (values[0]) listNames_.push_back(strdup(values[0]));
      ldap_cext_value_free(values);
    }
  }
  ldap_cext_msgfree(asMessage(result));
  listNames_.push_back(nullptr);
  // Taken after the last push_back, which may move the array. The null marks the end of the names,
  // while the returned count is that of the entries found, including those that gave no name.
  if (names && count > 0) *names = listNames_.data();
  return failureTrace.exit(count);
}

int pylLdapConnection::add(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
                           const char* gateway) {
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapAdd);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  std::string dn = entryDn(ctl, name, type, gateway);
  const char* objectClass = pylEntryObjectClass(type, name && *name);
  if (dn.empty() || !objectClass || !attributes) return failureTrace.exit(0);
  // Changes the caller's object. It has to come before getEntry, so that the list sent to the
  // server carries the object class.
  attributes->set("objectclass", objectClass);
  MergedMods mods(reinterpret_cast<LDAPMod**>(attributes->getEntry()));
  if (ldap_cext_add_s(m_pLdap, dn.c_str(), mods.list()) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_ADD_FAILURE, PYLOPTYPE_LDAP, reason, 1, name, __LINE__);
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  ldap_cext_flush_cache(m_pLdap);
  return failureTrace.exit(1);
}

// Finds the DN and leaves the delete, its error report and the result code to the overload that
// takes a DN.
int pylLdapConnection::remove(PYLXCTL* ctl, const char* name, pylEntryType type,
                              const char* gateway) {
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapRemove);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  std::string dn = entryDn(ctl, name, type, gateway);
  if (dn.empty()) return failureTrace.exit(0);
  return failureTrace.exit(remove(ctl, dn.c_str()));
}

int pylLdapConnection::remove(PYLXCTL* ctl, const char* dn) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapRemove, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), textOrNull(dn)));
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  if (!dn) return failureTrace.exit(0);
  // A DN the server does not hold is a refusal like others: it is reported and gives 0.
  if (ldap_cext_delete_s(m_pLdap, dn) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_DELETE_FAILURE, PYLOPTYPE_LDAP, reason, 1, dn, __LINE__);
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  // Drops just this DN from the cache, where add flushes all of it.
  ldap_cext_uncache_entry(m_pLdap, dn);
  return failureTrace.exit(1);
}

// Replaces the entry as a whole by deleting it and adding it anew, so values not in attributes do
// not survive. When remove gives 0 or -1 the add is skipped, so an entry that does not exist is
// not created here.
int pylLdapConnection::modify(PYLXCTL* ctl, const char* name, pylEntryType type,
                              pylEntry* attributes, const char* gateway) {
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapModify);
  int removed = remove(ctl, name, type, gateway);
  if (removed <= 0) return failureTrace.exit(removed);
  return failureTrace.exit(add(ctl, name, type, attributes, gateway));
}

// Renames an entry under its present parent, as just the RDN is sent.
int pylLdapConnection::move(PYLXCTL* ctl, const char* name, const char* newName, pylEntryType type,
                            const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapMove,
      captureArgs(ctl, "(%p,%s,%s,%X,%s)", static_cast<void*>(ctl), textOrNull(name),
                  textOrNull(newName), static_cast<unsigned>(type), textOrNull(gateway)));
  if (!name || !newName) return failureTrace.exit(0);
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  std::string dn = entryDn(ctl, name, type, gateway);
  // Escaping keeps a comma or plus sign in the new name from being read as the end of the value.
  // The name "east" becomes "dc=east" for a gateway domain and "cn=east" otherwise.
  std::string rdn = (type == pylETGatewayDomain ? "dc=" : "cn=") + pylEscapeDnValue(newName);
  if (dn.empty()) return failureTrace.exit(0);
  if (rdn.size() >= kMaxRdnLength) {
    reportLdapError(ctl, PYLRC_LDAP_MODRDN_FAILURE, PYLOPTYPE_LDAP, LDAP_PARAM_ERROR, 1, newName,
                    __LINE__);
    return failureTrace.exit(0);
  }
  // The last argument, 1, has the server drop the old RDN value, which would otherwise stay on the
  // entry as an attribute value.
  if (ldap_cext_modrdn2_s(m_pLdap, dn.c_str(), rdn.c_str(), 1) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_MODRDN_FAILURE, PYLOPTYPE_LDAP, reason, 1, newName, __LINE__);
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  return failureTrace.exit(1);
}

// Reads a whole subtree and gives the caller an array made with new[], to be released with
// delete[]. The entries behind it stay in m_getRes and last until the next get or getSubtree.
int pylLdapConnection::getSubtree(PYLXCTL* ctl, pylEntryType type, pylEntry** out,
                                  const char* gateway) {
  const char* name = nullptr;
  PYL_LDAP_TYPED_BRACKET(kFuncIdLdapGetSubtree);
  if (out) *out = nullptr;
  if (!makeConnection(ctl)) return failureTrace.exit(-1);
  std::string base =
      type == pylETLdapServer ? getBaseDn(ctl) : entryDn(ctl, nullptr, type, gateway);
  if (base.empty() && type != pylETLdapServer) return failureTrace.exit(0);
  if (m_getRes) ldap_cext_msgfree(asMessage(m_getRes));
  m_getRes = nullptr;
  const char* filter = type == pylETLdapServer ? "(objectclass=tevLdapServer)" : kAnyObject;
  if (search(base.c_str(), LDAP_SCOPE_SUBTREE, filter, nullptr, 0, &m_getRes) != 0) {
    int reason = lastResult();
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, reason, 2, base.c_str(),
                    __LINE__);
    return failureTrace.exit(reason == kLdapServerDown ? -1 : 0);
  }
  int count = ldap_cext_count_entries(m_pLdap, asMessage(m_getRes));
  // With a null out the call only counts; a negative count from the library becomes 0.
  if (count <= 0 || !out) return failureTrace.exit(count < 0 ? 0 : count);
  // The nothrow form turns a failed allocation into a reported error with result 0 instead of an
  // exception.
  pylEntry* converters = new (std::nothrow) pylEntry[count];
  if (!converters) {
    reportLdapError(ctl, PYLRC_LDAP_SEARCH_FAILURE, PYLOPTYPE_LDAP, 46, 1, base.c_str(), __LINE__);
    return failureTrace.exit(0);
  }
  int index = 0;
  // The array has count elements, so the index test keeps the walk inside it.
  for (LDAPMessage* entry = ldap_cext_first_entry(m_pLdap, asMessage(m_getRes));
       entry && index < count; entry = ldap_cext_next_entry(m_pLdap, entry), ++index) {
    converters[index].setEntPriv(m_pLdap);
    converters[index].setEntry(reinterpret_cast<ldapmsg*>(entry));
  }
  *out = converters;
  return failureTrace.exit(count);
}
