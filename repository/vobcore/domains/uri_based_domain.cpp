/*
 * Decides which characters and quotes a URI-like name needs: reserved characters and '.' may stand
 * in a name, unsafe ones may not, and a ':' forces quotes.
 */
#include "vobcore/impl/uri_based_domain.h"

VOB_RTTI_DEFINE(VobUriBasedDomain, VobNamespaceScopeDomain)

VobUriBasedDomain::VobUriBasedDomain(VobDomainType type)
    : VobNamespaceScopeDomain(type),
      m_reservedUriChars(u";/?:&=+,.*()"),
      m_unsafeUriChars(u"<>#%\"{}<>|\\^[]`") {
  // '.' is part of URIs, not a delimiter.
  setReservedChars(u":");
}

bool VobUriBasedDomain::isValidChar(char16_t unit) const {
  // Tested first, so an unsafe character is refused even where the base class would accept it.
  if (m_unsafeUriChars.find(unit) != std::u16string::npos) return false;
  if (VobDomain::isValidChar(unit)) return true;
  return m_reservedUriChars.find(unit) != std::u16string::npos;
}

bool VobUriBasedDomain::isValidChar(const char16_t* text, uint32_t length,
                                    uint32_t& position) const {
  return VobDomain::isValidChar(text, length, position);
}

std::u16string& VobUriBasedDomain::quoteName(std::u16string& name) const {
  // An empty name is quoted too: ":u:" alone would not read back.
  if (!name.empty() && name.find(u':') == std::u16string::npos) return name;
  // Edits the caller's string in place and returns that same string.
  name.insert(name.begin(), openQuote());
  name.push_back(closeQuote());
  return name;
}
