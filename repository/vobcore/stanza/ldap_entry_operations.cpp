// Entry operations of the LDAP directory adapter. Reads and searches are
// repeated while the adapter switches to its backup LDIF file; writes are
// not, since the file would not keep them.

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "core_check.h"
#include "ldap_adapter_support.h"
#include "oslayer/ascii_text.h"
#include "tevcpp/attribute.h"
#include "tevcpp/attribute_set.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "tevcpp/modification.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_error_msg.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
constexpr int32_t kLdapNoSuchObject = 32;
// Search scopes as LDAP numbers them: one level covers the base's direct children without the
// base, subtree covers the base and all that lies below it.
constexpr int kOneLevel = 1;
constexpr int kSubtree = 2;

// Needs a non-null error. Both codes must match, so an error of another kind is not mistaken for a
// missing entry.
bool isNoSuchObject(const DException* ex) {
  return ex->getResultCode() == DEXC_SEARCH && ex->getLdapErrorCode() == kLdapNoSuchObject;
}

// The line is passed in so that the trace shows the caller's place, not this helper's.
void traceFlow(VobFunctionTrace& trc, int line, const std::string& text) {
  if (trc.on(VOB_TRACE_FLOW)) trc.os(line) << "Flow - " << text << std::flush;
}

// Repeats the request while retry switches to the backup file; each
// repetition frees the previous attempt's result and error.
template <typename T, typename Request, typename Retry>
void requestWithBackup(VobLdapOwned<T>& result, VobLdapErrorSlot& ex, Request request,
                       Retry retry) {
  // The error goes to retry through slot(), not out(), because out() would free it before
  // tryBackup could read it. When tryBackup returns false the last error stays in ex for the
  // caller to judge. A successful switch sets m_backupUsed, which rules out a second one, so the
  // request runs at most twice.
  do {
    result.reset(request(ex.out()));
  } while (retry(ex.slot()));
}

// Attributes whose values are never traced.
bool isSecret(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  // The word may stand anywhere in the name and in any case: userPassword counts as secret.
  return folded.find("password") != std::string::npos;
}

// The bytes of a binary value up to its first NUL byte.
std::string textOfBinary(VobFunctionTrace& trc, const Dbinary* value, bool secret) {
  if (value == nullptr || value->data == nullptr) return {};
  // The search is bounded by the value's length, since binary data need not end in a NUL byte. The
  // four bytes "ab\0c" give length 2 and the text "ab".
  const void* nul = std::memchr(value->data, 0, value->length);
  const size_t length =
      nul ? static_cast<size_t>(static_cast<const char*>(nul) - value->data) : value->length;
  std::string text(value->data, length);
  if (trc.on(VOB_TRACE_DETAIL)) {
    trc.os(__LINE__) << "Detail - Value(" << (secret ? "****" : text) << ")" << std::flush;
    if (nul) trc.os(__LINE__) << "Detail - len(" << length << ")" << std::flush;
  }
  return text;
}

// The values of an attribute as byte strings.
VobAttrValueList valuesOf(DConnection& conn, VobFunctionTrace& trc, const Attribute& attribute) {
  VobAttrValueList texts;
  if (attribute.size() <= 0) return texts;
  // The list is owned here and freed on return, which is why each value is copied into a string
  // first.
  VobLdapOwned<DList> values(conn, attribute.getBinaryValues());
  VOBCORE_CHECK(values.get() != nullptr, "Internal error: m_obj");
  const bool secret = isSecret(attribute.getName());
  for (int i = 0; i < values->size(); ++i) {
    // The list is walked with its own cursor: getFirst sets it and getNext moves it on, so the
    // calls must keep this order. A null value becomes an empty string, so the number of values is
    // kept.
    void* value = i == 0 ? values->getFirst() : values->getNext();
    texts.push_back(textOfBinary(trc, static_cast<const Dbinary*>(value), secret));
  }
  return texts;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because the bounded comparison alone would accept a mere prefix.
  return a.size() == b.size() && osl::asciiCaseCompareN(a.c_str(), b.c_str(), a.size()) == 0;
}

// The class to record from an entry's object classes: the form's own when
// the entry has it, else the last one more specific than top.
std::string chosenObjectclass(const std::string& current, const VobAttrValueList& classes) {
  std::string chosen;
  for (const std::string& value : classes) {
    // A match returns the form's own spelling, not the directory's.
    if (equalsIgnoringCase(value, current)) return current;
    // "top" is taken only while nothing else has been chosen: top, person, device gives device;
    // person, top gives person; top alone gives top. An empty list falls back to the form's class.
    if (chosen.empty() || !equalsIgnoringCase(value, "top")) chosen = value;
  }
  return chosen.empty() ? current : chosen;
}

// A new attribute holding the values as texts.
Attribute* newTextAttribute(DConnection& conn, const std::string& name,
                            const VobAttrValueList& values) {
  VobLdapOwned<Attribute> attribute(conn, conn.newAttribute(vobLdapAttributeName(name)));
  VOBCORE_CHECK(attribute.get() != nullptr, "Internal error: m_obj");
  for (const std::string& value : values) attribute->addValue(value.c_str());
  // Until this point the owner frees the attribute if a step throws; from here on the caller must
  // free it or hand it on.
  return attribute.release();
}

// The first text of the entry's attribute, or empty; false when the entry
// lacks the attribute.
bool firstValueOf(DConnection& conn, DEntry& entry, const std::string& name,
                  std::u16string& value) {
  // The attribute is only looked up in the entry and not freed here, unlike the list of its texts
  // below.
  Attribute* attribute = entry.getAttribute(vobLdapAttributeName(name));
  if (attribute == nullptr) return false;
  VobLdapOwned<DList> texts(conn, attribute->getStringValues());
  const void* first = texts.get() ? texts->getFirst() : nullptr;
  // An attribute that is present but has no text gives an empty value and still returns true, so
  // that callers can tell it from a missing one.
  value = first ? vobFromLdapString(static_cast<const char*>(first)) : std::u16string();
  return true;
}

// The requested attribute names, or null when the request names none.
DList* requestedNames(DConnection& conn, const VobSearchSet& request) {
  // Null is an expected result here, not a failure; searchEx relies on it when it wants nothing
  // but DNs.
  if (request.size() == 0) return nullptr;
  VobLdapOwned<DList> names(conn, conn.newDList());
  VOBCORE_CHECK(names.get() != nullptr, "Internal error: m_obj");
  for (const auto& pair : request.model())
    names->append(const_cast<char*>(vobLdapAttributeName(pair.first)), DLIST_STRING, true);
  return names.release();
}

// The entry's name and its classes are left alone when a form is written back. The exact
// comparison is enough for names the form adapter has folded to small letters.
bool isNeverModified(const std::string& name) { return name == "cn" || name == "objectclass"; }

// Adds the change that gives the entry these values. The object API
// refuses a replace without values, so emptying is a delete, and only of an
// attribute the entry has (deleting a missing one would fail).
void addChange(DConnection& conn, ModificationSet& changes, DEntry& entry, const std::string& name,
               const VobAttrValueList& values) {
  if (values.empty() && entry.getAttribute(vobLdapAttributeName(name)) == nullptr) return;
  // A delete that carries no values removes the whole attribute, whereas a replace swaps all old
  // values for the new ones.
  const int operation = values.empty() ? MOD_OP_DELETE : MOD_OP_REPLACE;
  VobLdapOwned<Attribute> attribute(conn, newTextAttribute(conn, name, values));
  // The set owns the attribute only when add returns true. Otherwise the local owner keeps it and
  // frees it at the end of the scope, so it is neither leaked nor freed twice.
  if (changes.add(operation, attribute.get())) attribute.release();
}
}  // namespace

// Makes a value literal inside a search filter by writing the characters with a meaning there as a
// backslash and two hex digits: "a*(b)" becomes "a\2a\28b\29". Other bytes, UTF-8 included, pass
// unchanged. It must be applied to the value alone, not to a finished filter, whose own brackets
// would be escaped too.
std::string VobLDAPDirInterfaceAdapter::escapeFilterValue(const std::string& value) {
  static const char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(value.size());
  for (const char c : value) {
    if (c != '*' && c != '(' && c != ')' && c != '\\' && c != '\0') {
      escaped += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    escaped += '\\';
    escaped += kHex[byte >> 4];
    escaped += kHex[byte & 0x0f];
  }
  return escaped;
}

// Makes a value literal inside a DN. The rules differ from those of a filter: most characters get
// a plain backslash in front, and some need it only at an edge.
std::string VobLDAPDirInterfaceAdapter::escapeDnValue(const std::string& value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // A NUL byte is written as hex digits, because a raw one would end the text when the DN is
    // passed on as a C string.
    if (c == '\0') {
      escaped += "\\00";
      continue;
    }
    const bool special = std::string_view("\"+,;<=>\\").find(c) != std::string_view::npos;
    const bool edge = (i == 0 && (c == '#' || c == ' ')) || (i + 1 == value.size() && c == ' ');
    if (special || edge) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Tells presence by reading the entry: no error means it is there, the directory's "no such
// object" means it is not. Any other error goes to checkLdapError, so a failed request is not
// reported as a missing entry.
bool VobLDAPDirInterfaceAdapter::exists(const VobFreeFormAdapter& form) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  VobLdapOwned<DEntry> entry(m_conn);
  readWithBackup(form.getDn(), entry, ex);
  if (ex.get() == nullptr) return true;
  if (isNoSuchObject(ex.get())) return false;
  checkLdapError(ex.get());
  return true;
}

// The caller must hold the adapter lock and afterwards inspect ex: a read error is left there, not
// raised.
void VobLDAPDirInterfaceAdapter::readWithBackup(const std::string& dn, VobLdapOwned<DEntry>& entry,
                                                VobLdapErrorSlot& ex) {
  requestWithBackup(
      entry, ex, [&](DException** error) { return m_conn.read(dn.c_str(), error); },
      [this](DException** error) { return tryBackup(error, false); });
}

// Returns false only when the entry does not exist. Attributes the entry lacks are not touched, so
// the form keeps the values it had for them.
bool VobLDAPDirInterfaceAdapter::get(VobFreeFormAdapter& form) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  VobLdapOwned<DEntry> entry(m_conn);
  readWithBackup(form.getDn(), entry, ex);
  if (ex.get() != nullptr) {
    if (isNoSuchObject(ex.get())) return false;
    checkLdapError(ex.get());
  }
  VOBCORE_CHECK(entry.get() != nullptr, "Internal error: m_obj");
  AttributeSet* attributes = entry->getAttributeSet();
  // An entry without an attribute set still counts as found.
  if (attributes == nullptr) return true;
  for (int i = 0; i < attributes->size(); ++i) {
    const Attribute* attribute = attributes->elementAt(i);
    if (attribute != nullptr && attribute->getName() != nullptr)
      storeAttribute(form, vobModelAttributeName(attribute->getName()),
                     valuesOf(m_conn, trc, *attribute));
  }
  return true;
}

void VobLDAPDirInterfaceAdapter::storeAttribute(VobFreeFormAdapter& form, const std::string& name,
                                                const VobAttrValueList& values) {
  // The class list is used twice: one class is chosen for the form, and the full list is then
  // stored below like any other attribute.
  if (equalsIgnoringCase(name, "objectclass"))
    form.setObjectclass(chosenObjectclass(form.getObjectclass(), values));
  // The test decides where the values go, because setAttrValues drops values of names the form
  // does not know. Known values get their line ends normalised; unknown ones are kept as read.
  if (form.isKnownAttr(name))
    form.setAttrValues(name, values);
  else
    form.setUnknownAttrValues(name, values);
}

void VobLDAPDirInterfaceAdapter::list(const VobFreeFormAdapter& form, VobUniTextList& names) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  // The class is escaped as a value, so a special character in it cannot change the shape of the
  // filter.
  search(form, "objectclass=" + escapeFilterValue(form.getObjectclass()), names);
}

// The other searches end here. Matches are appended, so results keeps what it held before, and
// nothing is appended when the base does not exist or the request fails.
void VobLDAPDirInterfaceAdapter::search(VobSearchSetList& results, const VobSearchSet& request,
                                        const std::string& filter, int level) {
  VOB_TRACE_ENTRY(<< "searchSet.getDn()(" << request.getDn() << ") filter(" << filter << ") level("
                  << level << ") ");
  VobLdapErrorSlot ex(m_conn);
  VobLdapOwned<SearchResults> found(m_conn);
  {
    // The names are built once and must live through both attempts, as the request may be
    // repeated. Being declared before the guard, they are freed after the lock is released.
    VobLdapOwned<DList> names(m_conn, requestedNames(m_conn, request));
    VobLdapLockGuard guard(vobLdapAdapterLock());
    requestWithBackup(
        found, ex,
        [&](DException** error) {
          return m_conn.search(request.getDn().c_str(), level, filter.c_str(), names.get(), false,
                               error);
        },
        [this](DException** error) { return tryBackup(error, false); });
  }
  // A missing base is an ordinary empty result here, so it has to be sorted out before
  // checkLdapError sees it.
  if (ex.get() != nullptr && isNoSuchObject(ex.get())) {
    traceFlow(trc, __LINE__, "Nothing found");
    return;
  }
  checkLdapError(ex.get());
  VOBCORE_CHECK(found.get() != nullptr, "Internal error: m_obj");
  // The entries are reached through the cursor of found and are not freed one by one; each is
  // copied into a search set while found is still alive.
  for (DEntry* entry = found->first(); entry != nullptr; entry = found->next())
    results.push_back(resultOf(*entry, request));
}

VobSearchSet VobLDAPDirInterfaceAdapter::resultOf(DEntry& entry, const VobSearchSet& request) {
  VOB_TRACE_ENTRY();
  const char* dn = entry.getDN() ? entry.getDN() : "";
  traceFlow(trc, __LINE__, std::string("Add Dn=(") + dn + ")");
  VobSearchSet result{std::string(dn)};
  // Only requested attributes are copied, each with its first value. One the entry lacks is left
  // out of the result, so it differs from one with an empty value.
  for (const auto& pair : request.model()) {
    std::u16string value;
    if (firstValueOf(m_conn, entry, pair.first, value)) result.add(pair.first, value);
  }
  return result;
}

void VobLDAPDirInterfaceAdapter::search(const std::string& baseDn, const std::string& filter,
                                        bool subtree, VobUniTextList& dns) {
  VOB_TRACE_ENTRY(<< "baseDn(" << baseDn << ") filter(" << filter << ") ");
  searchEx(baseDn, filter, subtree ? kSubtree : kOneLevel, dns);
}

void VobLDAPDirInterfaceAdapter::search(const VobFreeFormAdapter& form, const std::string& filter,
                                        VobUniTextList& names) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") filter(" << filter << ") ");
  VobSearchSet request(form.getDn());
  // The value is a placeholder, since only the names of a request are used. Without this line cn
  // would be neither requested nor copied into the results that getCn reads.
  request.add("cn", u"");
  VobSearchSetList results;
  search(results, request, filter, kOneLevel);
  for (const VobSearchSet& result : results) names.push_back(result.getCn());
}

void VobLDAPDirInterfaceAdapter::searchEx(const std::string& baseDn, const std::string& filter,
                                          int level, VobUniTextList& dns) {
  VOB_TRACE_ENTRY(<< "baseDn(" << baseDn << ") filter(" << filter << ") ");
  VobSearchSetList results;
  // A request with no attributes gives results that carry a DN and nothing else.
  search(results, VobSearchSet(baseDn), filter, level);
  for (const VobSearchSet& result : results) dns.push_back(result.getDnUnicode());
}

void VobLDAPDirInterfaceAdapter::add(const VobFreeFormAdapter& form) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  // Asking first lets a duplicate be reported as an error of its own that names the DN, before an
  // entry is built.
  if (exists(form)) {
    const std::string message = VobStanzaErrorMsg::entryExists(form.getDn());
    if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - " << message << std::flush;
    VOB_LDAP_RAISE(VOBRC_STANZA_ALREADY_EXISTS, message);
  }
  VobLdapOwned<DEntry> entry(m_conn, m_conn.newDEntry(form.getDn().c_str()));
  VOBCORE_CHECK(entry.get() != nullptr, "Internal error: m_obj");
  for (const auto& [name, values] : form.getKnownAttrs()) {
    VobLdapOwned<Attribute> attribute(m_conn, newTextAttribute(m_conn, name, values));
    // Attributes without values are not sent, as an LDAP entry cannot hold them. The entry takes
    // over the attribute when addAttribute returns true; a skipped or refused one is freed by its
    // owner.
    if (attribute->size() > 0 && entry->addAttribute(attribute.get())) attribute.release();
  }
  traceFlow(trc, __LINE__, "Adding...");
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  m_conn.add(entry.get(), ex.out());
  checkLdapError(ex.get());
  traceFlow(trc, __LINE__, "Adding done");
}

void VobLDAPDirInterfaceAdapter::remove(const VobFreeFormAdapter& form) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  traceFlow(trc, __LINE__, "Removing ...");
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  // A missing entry is not treated specially, unlike in get and exists: its error goes to
  // checkLdapError like any other.
  m_conn.remove(form.getDn().c_str(), ex.out());
  checkLdapError(ex.get());
  traceFlow(trc, __LINE__, "Removing done");
}

// Writes the form's known attributes over the stored entry. The lock is held from the read to the
// write, so no other request that takes it can alter the entry in between.
void VobLDAPDirInterfaceAdapter::modify(const VobFreeFormAdapter& form) {
  VOB_TRACE_ENTRY(<< "dn(" << form.getDn() << ") ");
  traceFlow(trc, __LINE__, "Reading ...");
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  // The stored entry is needed to tell which attributes exist, because addChange may delete only
  // those. The read does not go through readWithBackup, so a lost server ends the call here.
  VobLdapOwned<DEntry> entry(m_conn, m_conn.read(form.getDn().c_str(), ex.out()));
  checkLdapError(ex.get());
  VOBCORE_CHECK(entry.get() != nullptr, "Null pointer assignment: entry");
  traceFlow(trc, __LINE__, "Reading done");
  VobLdapOwned<ModificationSet> changes(m_conn, m_conn.newModificationSet());
  VOBCORE_CHECK(changes.get() != nullptr, "Internal error: m_obj");
  for (const auto& [name, values] : form.getKnownAttrs())
    if (!isNeverModified(name)) addChange(m_conn, *changes.get(), *entry.get(), name, values);
  traceFlow(trc, __LINE__, "Modifying ...");
  // The object API refuses an empty set; with nothing to change nothing is sent.
  if (changes->size() > 0) {
    // Passing ex again is fine: out() frees what it held and clears it, so the check below sees
    // this request's error alone.
    m_conn.modify(form.getDn().c_str(), changes.get(), ex.out());
    checkLdapError(ex.get());
  }
  traceFlow(trc, __LINE__, "Modifying done");
}

// Always raises "not supported" and sends nothing to the directory; the two DNs serve the trace
// only.
void VobLDAPDirInterfaceAdapter::move(const VobFreeFormAdapter& from,
                                      const VobFreeFormAdapter& to) {
  VOB_TRACE_ENTRY();
  if (trc.on(VOB_TRACE_FLOW)) {
    trc.os(__LINE__) << "Flow - From free form DN=" << from.getDn() << std::flush;
    trc.os(__LINE__) << "Flow - To   free form DN=" << to.getDn() << std::flush;
  }
  const std::string message = VobStanzaErrorMsg::notSupported();
  if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - " << message << std::flush;
  VOB_LDAP_RAISE(VOBRC_STANZA_NOT_SUPPORTED, message);
}
