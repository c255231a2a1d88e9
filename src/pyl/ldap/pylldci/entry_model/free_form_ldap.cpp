// Reading a free-form entry from one entry of an LDAP search result.
#include <lber.h>

#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/entry_model/pyl_ldap_names.h"
#include "tevbkld/ldap_cext.h"

namespace {

constexpr const char* kObjectClassWord = "objectClass";

}  // namespace

pylFreeFormImpl::pylFreeFormImpl(st_ldapcext* ld, ldapmsg* entry, bool manageCn)
    : pylFreeFormImpl(manageCn) {
  if (ld && entry) {
    if (char* dn = ldap_cext_get_dn(ld, entry)) {
      dn_ = dn;
      ldap_cext_memfree(dn);
    }
    BerElement* position = nullptr;
    for (char* name = ldap_cext_first_attribute(ld, entry, &position); name;
         name = ldap_cext_next_attribute(ld, entry, position)) {
      if (char** values = ldap_cext_get_values(ld, entry, name)) {
        bool isObjectClass = pylWordInText(name, kObjectClassWord) != nullptr;
        for (char** v = values; *v; ++v) {
          if (isObjectClass) objectclass_ = *v;
          list_->store(pylModelAttributeName(name), *v);
        }
        ldap_cext_value_free(values);
      }
      ldap_cext_memfree(name);
    }
    if (position) ber_free(position, 0);
  }
  if (cnManaged_ && extractCN().empty()) cnManaged_ = false;
  traceCnManagement();
}
