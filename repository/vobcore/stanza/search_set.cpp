#include "vobcore/stanza/search_set.h"

#include "core_check.h"
#include "vobutil/ldap_util.h"
#include "vobutil/text_conversion.h"

void VobSearchSet::setDn(const std::u16string& dn) {
  m_dn = vobToLdapString(dn);
  m_dnUnicode = dn;
}

void VobSearchSet::setDn(const std::string& dn) {
  m_dn = dn;
  m_dnUnicode = vobFromLdapString(dn.c_str());
}

std::pair<bool, std::u16string> VobSearchSet::get(const std::string& name) const {
  const auto found = m_model.find(name);
  if (found == m_model.end()) return {false, std::u16string()};
  return {true, found->second};
}

std::u16string VobSearchSet::getCn() const {
  const auto val = get("cn");
  VOBCORE_CHECK(val.first, "Internal error: val.first");
  return VobLdapUtil::dnUnEscape(VobUniString(val.second)).toUString();
}
