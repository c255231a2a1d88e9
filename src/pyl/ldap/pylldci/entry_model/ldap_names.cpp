// Attribute names at the LDAP server boundary.
#include "pylldci/entry_model/pyl_ldap_names.h"

#include "pylldci/entry_model/pyl_text_match.h"

namespace {

constexpr const char* kModelDictionaryEntry = "entry";
constexpr const char* kLdapDictionaryEntry = "dictionaryentry";

}  // namespace

const char* pylLdapAttributeName(const char* modelName) {
  return pylTextEqualNoCase(modelName, kModelDictionaryEntry) ? kLdapDictionaryEntry : modelName;
}

const char* pylModelAttributeName(const char* ldapName) {
  return pylTextEqualNoCase(ldapName, kLdapDictionaryEntry) ? kModelDictionaryEntry : ldapName;
}
