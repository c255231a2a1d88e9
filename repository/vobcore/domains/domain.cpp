/*
 * Holds what the identifier domains share: their type and type id, the parsing of identifier text
 * and the checking of names. parseId wraps the text in a parser and leaves its reading to the
 * domain's own createId. The name checks all end in the isValidChar overload that walks a position
 * through the text, and validateName turns a failed check into an error.
 */
#include "vobcore/impl/domain.h"

#include "core_check.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/id_parser.h"
#include "vobdom/xml_checks.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobDomain, VobRttiBase)

namespace {
constexpr const char16_t* kDefaultReservedChars = u":.";
}  // namespace

VobDomain::VobDomain(VobDomainType type) : m_type(type), m_reservedChars(kDefaultReservedChars) {
  // A generic domain has no fixed number, so it stays without a type id until registerInstance
  // assigns one.
  if (type == VOB_DOMAIN_GENERIC) return;
  m_typeId = VobDomainTypeId(type);
  registerInstance();
}

VobDomainTypeId VobDomain::typeId() const {
  // Raises for a generic domain that is not registered yet; printing a domain goes through here
  // too.
  VOBCORE_CHECK(static_cast<bool>(m_typeId), "Internal error: m_typeId");
  return m_typeId;
}

VobId VobDomain::parseId(const std::u16string& text) const {
  VobIdParser parser(text, *this);
  return createId(parser);
}

std::vector<std::string> VobDomain::parentConnectorRdns(const VobDomain&) const { return {}; }

std::u16string VobDomain::parentConnectorDn(const VobDomain&) const { return {}; }

bool VobDomain::isValidChar(char16_t unit) const {
  // Reserved characters are refused only where a name cannot be quoted: by default a.b then fails
  // at position 1.
  if (!isQuotesSupported() && m_reservedChars.find(unit) != std::u16string::npos) return false;
  if (vobIsXmlNameChar(unit)) return true;
  return unit == u'!' || unit == u'#' || unit == u'$' || unit == u'~' || unit == u'@';
}

// Moves the position past a valid character and leaves it alone on failure.
bool VobDomain::isValidChar(const char16_t* text, uint32_t length, uint32_t& position) const {
  if (position >= length || !isValidChar(text[position])) return false;
  ++position;
  return true;
}

bool VobDomain::isValidChar(const std::u16string& text, uint32_t& position) const {
  return isValidChar(text.data(), static_cast<uint32_t>(text.size()), position);
}

// Changes the caller's string in place and returns that same string.
std::u16string& VobDomain::quoteName(std::u16string& name) const {
  if (!isQuotesSupported()) return name;
  name.insert(name.begin(), openQuote());
  name.push_back(closeQuote());
  return name;
}

bool VobDomain::isValidName(const std::u16string& name, uint32_t* position) const {
  return isValidName(name.data(), static_cast<uint32_t>(name.size()), position);
}

bool VobDomain::isValidName(const char16_t* name, uint32_t* position) const {
  VOBCORE_CHECK(name != nullptr, "Internal error: name");
  return isValidName(name, vobStrlen(name), position);
}

bool VobDomain::isValidName(const char16_t* name, uint32_t length, uint32_t* position) const {
  VOBCORE_CHECK(name != nullptr, "Internal error: name");
  uint32_t at = 0;
  while (at < length) {
    // Keeps where the character starts, so the reported position does not depend on what the check
    // does to at.
    const uint32_t checked = at;
    if (!isValidChar(name, length, at)) {
      if (position) *position = checked;
      return false;
    }
  }
  // An empty name gets here without a single check and is valid.
  return true;
}

// Returns its own argument for use inside a call, so the result lives no longer than the string
// passed in.
const std::u16string& VobDomain::validateName(const std::u16string& name) const {
  uint32_t position = 0;
  if (!isValidName(name, &position))
    VOBCORE_RAISE(VOBRC_INVALID_IDSTR, VobCoreErrorMsg::invalidName(name, position));
  return name;
}

std::ostream& operator<<(std::ostream& os, const VobDomain& domain) {
  return os << domain.typeId();
}
