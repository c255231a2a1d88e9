/*
 * Implements domains that are set up at run time from a name instead of a fixed type. Their
 * identifiers are a single name directly under root, and a different scope raises an API error
 * wherever a parent is asked for. createStanza and createFreeForm work from the object class and
 * attribute names that setStanzaInfo records, so that call has to come first.
 */
#include "vobcore/impl/gen_domain.h"

#include "core_check.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/id_parser.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobGenDomain, VobDomain)

namespace {

void appendTexts(std::vector<std::string>& to, int count, const char* const* texts) {
  // A null list adds nothing, whatever the count says.
  for (int i = 0; texts && i < count; ++i) to.emplace_back(texts[i]);
}

}  // namespace

// The name becomes the only entry of m_dcList, which parentConnectorDn relies on.
VobGenDomain::VobGenDomain(const std::string& name)
    : VobDomain(VOB_DOMAIN_GENERIC), m_dcList{name} {}

void VobGenDomain::setStanzaInfo(const char* objectClass, const char*, int count1,
                                 const char* const* list1, int count2, const char* const* list2,
                                 const char* const*) {
  m_objectClass = objectClass ? objectClass : "";
  // Starts the list afresh, so a second call replaces the first. The order is cn, objectclass, the
  // first list, description, the second list; the unnamed parameters are not used.
  m_knownAttrs = {"cn", "objectclass"};
  appendTexts(m_knownAttrs, count1, list1);
  m_knownAttrs.emplace_back("description");
  appendTexts(m_knownAttrs, count2, list2);
}

void VobGenDomain::requireRootScope(const VobDomain& scopeDomain) const {
  if (!scopeDomain.isRoot()) VOBCORE_RAISE(VOBRC_API_ERROR, "Precondition failed: d.isRoot()");
}

char16_t VobGenDomain::parentDelim(const VobDomain& scopeDomain) const {
  requireRootScope(scopeDomain);
  return 0;
}

VobId VobGenDomain::parseId(const char* text) const {
  return parseId(vobToUnicode(text, VOB_NUL_TERMINATED, false));
}

// The scope is set here, so createId and the LDAP key parsing start from an identifier already
// under root.
VobId VobGenDomain::newId() const {
  VobId id = VobDomainNamedIdImpl::create(*this);
  return id.setScope(VobId::root());
}

VobId VobGenDomain::createId(VobIdParser& parser) const {
  if (parser.peekToken() != VobIdParser::NAME) return parser.unexpectedToken();
  // Copied before nextToken moves the parser on. Exactly one name is accepted; a further token
  // ends in unexpectedToken.
  const std::u16string name = parser.tokenName();
  if (parser.nextToken() != VobIdParser::FINAL) return parser.unexpectedToken();
  VobId id = newId();
  return id.setName(name);
}

std::unique_ptr<VobFreeFormAdapter> VobGenDomain::createFreeForm() const {
  VobAttrMap attributes;
  setCommonAttributes(attributes, m_objectClass.c_str());
  // try_emplace adds an empty attribute only where none exists, so the values from
  // setCommonAttributes survive even though objectclass is in the list too.
  for (const std::string& name : m_knownAttrs) attributes.try_emplace(name);
  auto form = std::make_unique<VobFreeFormAdapter>(attributes);
  form->setObjectclass(m_objectClass);
  return form;
}

std::unique_ptr<VobStanza> VobGenDomain::createStanza(const VobId& id, const char* version) const {
  auto stanza = std::make_unique<VobStanza>(id);
  stanza->setFreeForm(createFreeForm());
  // Without a version the stanza keeps its free form but no version is set.
  if (version) stanza->setVersion(vobToUnicode(version, VOB_NUL_TERMINATED, false));
  return stanza;
}

std::vector<std::string> VobGenDomain::parentConnectorRdns(const VobDomain& scopeDomain) const {
  requireRootScope(scopeDomain);
  return m_dcList;
}

std::u16string VobGenDomain::parentConnectorDn(const VobDomain& scopeDomain) const {
  requireRootScope(scopeDomain);
  VOBCORE_CHECK(m_dcList.size() == 1, "Internal error: m_dcList.size() == 1");
  const std::string& name = m_dcList.front();
  // For the name abc this gives dc=abc, with the comma included, ready to stand before the rest of
  // a DN.
  return u"dc=" + vobToUnicode(name.data(), static_cast<uint32_t>(name.size()), false) + u",";
}
