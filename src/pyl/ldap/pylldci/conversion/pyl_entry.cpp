// The converter between typed entries and the directory back ends.
#include "pylldci/conversion/pyl_entry.h"

#include <lber.h>
#include <ldap.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "entry_model/control_block.h"
#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/entry_model/pyl_ldap_names.h"
#include "pylldci/entry_model/pyl_text_match.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"

// Carries the attributes of one entry between typed attribute lists and two back ends. In file
// mode they are kept as name and value pairs; otherwise written values become LDAP add
// modifications, and reads go to the message and handle given by setEntry and setEntPriv. update
// feeds a list through set, discover copies attributes back into a list, and getString fetches a
// single value. The mode decides which storage is used, so it has to be set before the converter
// is filled or given its handle.
PYL_TRACE_UNIT("pyllbent");

namespace {

constexpr const char* kUnit = "pyllbent";
constexpr uint32_t kFuncIdDiscover = 20046;
constexpr uint32_t kFuncIdUpdate = 20047;
constexpr uint32_t kFuncIdGetString = 20048;
constexpr int kServerDown = 81;

// Only discover leaves these two out; getString can still read them.
bool isSkipped(const char* name) {
  return pylWordInText(name, "objectclass") || pylWordInText(name, "dn");
}

// The result code of the handle's last operation, in the classic codes.
int lastResultCode(st_ldapcext* ld) {
  int code = 0;
  // Without a handle, or when the option cannot be read, the error record gets code 0.
  if (!ld || !ld->ld || ldap_get_option(ld->ld, LDAP_OPT_RESULT_CODE, &code) != LDAP_OPT_SUCCESS)
    return 0;
  // The LDAP library reports client-side failures as negative codes. They all become 81, so -1
  // gives 81, while a server result such as 32 passes unchanged.
  return code < 0 ? kServerDown : code;
}

// Allocates with strdup, even for an empty text, so the result belongs to the caller and is
// released with free.
char* copyOf(const std::string& text) { return strdup(text.c_str()); }

}  // namespace

// One add modification: its name and one value, owned.
struct pylEntry::Modification {
  // mod points into the strings and the array beside it, so a Modification must stay at its
  // address once filled.
  LDAPMod mod{};
  std::string name;
  std::string value;
  // The second slot stays null and ends the value list for the LDAP library.
  char* values[2] = {nullptr, nullptr};
};

pylEntry::pylEntry() = default;

pylEntry::pylEntry(bool fileMode) : fileMode_(fileMode) {}

// Defined here, where Modification is complete, because the owning pointers need the full type to
// delete it.
pylEntry::~pylEntry() = default;

void pylEntry::setServerType(bool fileMode) { fileMode_ = fileMode; }

void pylEntry::release() {
  // modList_ only points into the objects owned by mods_, so the two are always cleared together.
  mods_.clear();
  modList_.clear();
  pairs_.clear();
}

void pylEntry::reset(bool fileMode) {
  release();
  // The handle and the message are only borrowed: they are forgotten here, not freed.
  ld_ = nullptr;
  entry_ = nullptr;
  setServerType(fileMode);
}

void pylEntry::setEntPriv(st_ldapcext* ld) {
  // In file mode the handle is ignored, so a converter switched to LDAP later must be given it
  // again; setEntry does the same with the message.
  if (!fileMode_) ld_ = ld;
}

void pylEntry::setEntry(ldapmsg* entry) {
  if (!fileMode_) entry_ = entry;
}

ldapmod** pylEntry::getEntry() {
  if (fileMode_ || mods_.empty()) return nullptr;
  // The array stays owned by the converter and is valid only until the next set or release, since
  // set may move it.
  return modList_.data();
}

void pylEntry::ldapInitMod() {
  if (modList_.empty()) modList_.push_back(nullptr);
}

bool pylEntry::set(const char* name, const char* value) {
  try {
    if (fileMode_) {
      // Pairs are appended, never replaced, so setting a name twice gives two values.
      pairs_.emplace_back(name ? name : "", value ? value : "");
      return true;
    }
    ldapInitMod();
    auto modification = std::make_unique<Modification>();
    modification->name = pylLdapAttributeName(name ? name : "");
    modification->value = value ? value : "";
    modification->mod.mod_op = LDAP_MOD_ADD;
    modification->mod.mod_type = modification->name.data();
    modification->values[0] = modification->value.data();
    modification->mod.mod_values = modification->values;
    // The closing null is overwritten and a new one added: [null] becomes [A, null], then [A, B,
    // null]. The array is thus ready for the LDAP library after each call.
    modList_.back() = &modification->mod;
    modList_.push_back(nullptr);
    mods_.push_back(std::move(modification));
    return true;
  } catch (const std::bad_alloc&) {
    PYL_TRACE_FUNCTION("(%s)", name ? name : "");
    PYL_TRACE_NOTE("%s", "Storage allocation failure.");
    return false;
  }
}

bool pylEntry::discover(PYLXCTL* ctl, pylAttribList* list) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdDiscover, pylldci::captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (!list) return failureTrace.exit(false);
  if (!fileMode_) return failureTrace.exit(discoverLdap(list));
  for (const auto& [name, value] : pairs_)
    if (!isSkipped(name.c_str())) list->store(name.c_str(), value.c_str());
  return failureTrace.exit(true);
}

bool pylEntry::discoverLdap(pylAttribList* list) {
  if (!ld_ || !entry_) return false;
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(list));
  BerElement* position = nullptr;
  PYL_TRACE_NOTE("LDAP-Entry (%s)", "ldap_cext_first_attribute");
  for (char* name = ldap_cext_first_attribute(ld_, entry_, &position); name;
       name = ldap_cext_next_attribute(ld_, entry_, position)) {
    if (!isSkipped(name)) {
      if (char** values = ldap_cext_get_values(ld_, entry_, name)) {
        // The value array ends with a null, and an attribute with several values is stored once
        // for each of them.
        for (char** v = values; *v; ++v) list->store(pylModelAttributeName(name), *v);
        ldap_cext_value_free(values);
      }
    }
    ldap_cext_memfree(name);
  }
  PYL_TRACE_NOTE("%s", "LDAP-Exit  (void)");
  // The 0 frees the position but not the buffer it reads from, which belongs to the message.
  if (position) ber_free(position, 0);
  return true;
}

bool pylEntry::update(PYLXCTL* ctl, pylAttribList* list) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdUpdate,
      pylldci::captureArgs(ctl, "(%p,%X)", static_cast<void*>(ctl), static_cast<void*>(list)));
  // A null or empty list counts as success.
  bool result = true;
  for (const pylAttribListEntry* e = list ? list->head() : nullptr; e; e = e->next())
    result = set(e->attribute(), e->value());
  return failureTrace.exit(result);
}

std::string pylEntry::getLdapValue(PYLXCTL* ctl, const char* name, bool& found, int position,
                                   bool reportMissing) {
  std::string result;
  char** values = ldap_cext_get_values(ld_, entry_, pylLdapAttributeName(name));
  if (values) {
    int count = ldap_cext_count_values(values);
    // found needs a position within the values: with two values, 0 and 1 are found, while 2 and -1
    // are not.
    found = position >= 0 && position < count;
    if (found) result = values[position];
    ldap_cext_value_free(values);
  }
  if (!found && reportMissing)
    pylldci::recordError(ctl, PYLRC_LDAP_GET_FAILURE, PYLOPTYPE_LDAP, lastResultCode(ld_), 2, name,
                         __LINE__, kUnit);
  return result;
}

char* pylEntry::getString(PYLXCTL* ctl, const char* name, bool& found, int position,
                          bool reportMissing) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdGetString,
      pylldci::captureArgs(ctl, "(%p,%s,%p,%d,%d)", static_cast<void*>(ctl), name ? name : "",
                           static_cast<void*>(&found), position, reportMissing ? 1 : 0));
  found = false;
  std::string result;
  if (!fileMode_) {
    // If the handle, the message or the name is missing, the result is an empty copy with found
    // false, and no error is recorded.
    if (ld_ && entry_ && name) result = getLdapValue(ctl, name, found, position, reportMissing);
    return failureTrace.exit(copyOf(result));
  }
  int number = 0;
  for (const auto& [pairName, value] : pairs_) {
    if (!name || !pylTextEqualNoCase(pairName.c_str(), name)) continue;
    // number counts only pairs of the wanted name. With the pairs routeentry=0, cn=x,
    // routeentry=1, position 1 skips cn and returns "1".
    if (number++ == position) {
      result = value;
      found = true;
      break;
    }
  }
  if (!found && reportMissing)
    pylldci::recordError(ctl, PYLRC_LDIF_GET_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_GET_FAILURE, 1,
                         name, __LINE__, kUnit);
  return failureTrace.exit(copyOf(result));
}
