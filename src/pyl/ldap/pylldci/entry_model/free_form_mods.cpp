// LDAP modification records of a free-form entry.
#include <ldap.h>

#include <cstring>
#include <memory>
#include <new>

#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/entry_model/pyl_ldap_names.h"

namespace {

char* copyText(const char* text) {
  size_t size = std::strlen(text) + 1;
  char* copy = new (std::nothrow) char[size];
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

void freeMod(LDAPMod* mod) {
  if (!mod) return;
  delete[] mod->mod_type;
  if (char** values = mod->mod_vals.modv_strvals) {
    for (char** v = values; *v; ++v) delete[] * v;
    delete[] values;
  }
  delete mod;
}

// One record: operation, a copy of the name and, unless values is null,
// copies of the values with a null behind them.
LDAPMod* makeMod(int op, const char* name, const char** values) {
  std::unique_ptr<LDAPMod, void (*)(LDAPMod*)> mod(new (std::nothrow) LDAPMod{}, freeMod);
  if (!mod) return nullptr;
  mod->mod_op = op;
  mod->mod_type = copyText(pylLdapAttributeName(name));
  if (!mod->mod_type) return nullptr;
  if (values) {
    size_t count = 0;
    while (values[count]) ++count;
    mod->mod_vals.modv_strvals = new (std::nothrow) char*[count + 1]();
    if (!mod->mod_vals.modv_strvals) return nullptr;
    for (size_t i = 0; i < count; ++i)
      if (!(mod->mod_vals.modv_strvals[i] = copyText(values[i]))) return nullptr;
  }
  return mod.release();
}

}  // namespace

void pylFreeLdapMods(ldapmod** mods, bool ownsArray) {
  if (!mods) return;
  for (LDAPMod** m = mods; *m; ++m) {
    freeMod(*m);
    *m = nullptr;
  }
  if (ownsArray) delete[] mods;
}

bool pylFreeFormImpl::copyAttrsTo(ldapmod**& mods, int op) {
  if (!mods) return false;
  try {
    size_t filled = 0;
    for (const char* name : foldedNames()) {
      const char** values = getAttrValue(name);
      LDAPMod* mod = values ? makeMod(op, name, values) : nullptr;
      if (!mod) {
        pylFreeLdapMods(mods, false);
        return false;
      }
      mods[filled++] = mod;
    }
    if (filled > 0) mods[filled] = nullptr;
    return true;
  } catch (const std::bad_alloc&) {
    pylFreeLdapMods(mods, false);
    return false;
  }
}

bool pylFreeFormImpl::getAttrsToDelete(ldapmod**& mods, const pylFreeFormImpl& newEntry) {
  try {
    std::vector<const char*> kept = newEntry.foldedNames();
    std::vector<const char*> dropped;
    for (const char* name : foldedNames()) {
      bool inNew = false;
      for (const char* n : kept) inNew = inNew || pylTextEqualNoCase(n, name);
      if (!inNew) dropped.push_back(name);
    }
    if (dropped.empty()) return true;
    auto** array = new (std::nothrow) LDAPMod*[dropped.size() + 1]();
    if (!array) return false;
    for (size_t i = 0; i < dropped.size(); ++i)
      if (!(array[i] = makeMod(LDAP_MOD_DELETE, dropped[i], nullptr))) {
        pylFreeLdapMods(array, true);
        return false;
      }
    mods = array;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
