// A namespace-scoped domain whose object names are URIs (XML entities and
// schemas): only ':' delimits, names may hold the reserved URI characters
// but no unsafe ones, a name holding ':' is written between apostrophes,
// and LDAP keys separate with '^'.
#pragma once

#include "vobcore/impl/namespace_scope_domain.h"

class VOBCORE_EXPORT VobUriBasedDomain : public VobNamespaceScopeDomain {
  VOB_RTTI_DECLARE(VobUriBasedDomain);

 public:
  using VobDomain::isValidChar;
  bool isValidChar(const char16_t* text, uint32_t length, uint32_t& position) const override;
  bool isQuotesSupported() const override { return true; }
  char16_t openQuote() const override { return u'\''; }
  char16_t closeQuote() const override { return u'\''; }
  // Quotes only a name that holds ':'.
  std::u16string& quoteName(std::u16string& name) const override;
  char16_t ldapKeySeparator() const override { return u'^'; }

 protected:
  explicit VobUriBasedDomain(VobDomainType type);
  VobUriBasedDomain(const VobUriBasedDomain&) = default;
  VobUriBasedDomain& operator=(const VobUriBasedDomain&) = default;
  // Unsafe URI characters never; then the base rule; then the reserved
  // URI characters.
  bool isValidChar(char16_t unit) const override;

 private:
  std::u16string m_reservedUriChars;
  std::u16string m_unsafeUriChars;
};
