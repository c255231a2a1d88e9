/*
 * Implements the domain of namespace identifiers, of which there is one instance per process. A
 * namespace lies under root or within another namespace, and its text is read from the name
 * outwards, each further name becoming the scope of the one before. Other domains hand the scope
 * part of their own text to createScopeId. The LDAP connector parts exist only for namespaces
 * directly under root.
 */
#include "vobcore/impl/namespace_domain.h"

#include "process_locks.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/id_parser.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobNamespaceDomain, VobDomain)

namespace {
constexpr const char* kNamespaceClass = "Namespace";
}  // namespace

struct VobNamespaceDomainBuilder {
  static VobNamespaceDomain* build() { return new VobNamespaceDomain; }
};

VobNamespaceDomain::VobNamespaceDomain()
    : VobDomain(VOB_DOMAIN_NAMESPACE), m_connectorRdns{kNamespaceClass} {}

const VobNamespaceDomain& VobNamespaceDomain::getInstance() {
  static VobPoolCtrl ctrl;
  // Has to stay the only way to an instance: the constructor registers the fixed type, and a
  // second registration is refused.
  return vobCoreSingleton<VobNamespaceDomain>(ctrl, &VobNamespaceDomainBuilder::build);
}

bool VobNamespaceDomain::hasParent(const VobDomain& scopeDomain) const {
  return scopeDomain == *this || scopeDomain.isRoot();
}

char16_t VobNamespaceDomain::parentDelim(const VobDomain& scopeDomain) const {
  // The delimiter shows where the chain ends: a colon leads to root, a dot to an enclosing
  // namespace.
  return scopeDomain.isRoot() ? u':' : u'.';
}

VobId VobNamespaceDomain::newId() const { return VobDomainNamedIdImpl::create(*this); }

VobId VobNamespaceDomain::createId(VobIdParser& parser) const {
  if (parser.peekToken() == VobIdParser::NAME) {
    VobId id = newId();
    // The name is taken before nextToken replaces the current token.
    id.setName(parser.tokenName());
    // Recurses once for each enclosing name. If the text ends after the name, no scope is set,
    // whereas a delimiter followed by the end gives root.
    if (parser.nextToken() != VobIdParser::FINAL) id.setScope(createId(parser));
    return id;
  }
  if (parser.peekToken() == VobIdParser::DELIMITER && parser.nextToken() == VobIdParser::FINAL)
    return VobId::root();
  return parser.unexpectedToken();
}

// Expects the parser to stand on the last token of the name before the scope, since it moves on by
// itself.
VobId VobNamespaceDomain::createScopeId(VobIdParser& parser) const {
  // Set before the next token is read, so the scope is split by namespace rules and not by those
  // of the calling domain.
  parser.setDomain(*this);
  // No text after the name means a null scope, which differs from the root scope that a lone
  // delimiter gives.
  if (parser.nextToken() == VobIdParser::FINAL) return VobId::null();
  // If more follows the delimiter, the parser has already stepped past it, and createId starts at
  // the token after it.
  if (parser.peekToken() == VobIdParser::DELIMITER && parser.nextToken() == VobIdParser::FINAL)
    return VobId::root();
  return createId(parser);
}

std::unique_ptr<VobFreeFormAdapter> VobNamespaceDomain::createFreeForm() const {
  VobAttrMap attributes;
  setCommonAttributes(attributes, kNamespaceClass);
  auto form = std::make_unique<VobFreeFormAdapter>(attributes);
  form->setObjectclass(kNamespaceClass);
  return form;
}

std::unique_ptr<VobStanza> VobNamespaceDomain::createStanza(const VobId& id,
                                                            const char* version) const {
  auto stanza = std::make_unique<VobNamespaceStanza>(id);
  if (version) {
    // A version needs attributes to live in.
    stanza->setFreeForm(createFreeForm());
    stanza->setVersion(vobToUnicode(version, VOB_NUL_TERMINATED, false));
  }
  return stanza;
}

std::vector<std::string> VobNamespaceDomain::parentConnectorRdns(
    const VobDomain& scopeDomain) const {
  // Within another namespace there is no connector entry, so the list is empty.
  return scopeDomain.isRoot() ? m_connectorRdns : std::vector<std::string>();
}

std::u16string VobNamespaceDomain::parentConnectorDn(const VobDomain& scopeDomain) const {
  return scopeDomain.isRoot() ? u"dc=Namespace," : u"";
}

VobId vobParseNamespaceId(const std::u16string& text) {
  return VobNamespaceDomain::getInstance().parseId(text);
}
