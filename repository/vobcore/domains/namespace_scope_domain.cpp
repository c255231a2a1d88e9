/*
 * Serves domains whose identifiers are a name scoped by a namespace: the name is read here and the
 * rest by the namespace domain.
 */
#include "vobcore/impl/namespace_scope_domain.h"

#include "vobcore/impl/id_parser.h"
#include "vobcore/impl/namespace_domain.h"

VOB_RTTI_DEFINE(VobNamespaceScopeDomain, VobDomain)

bool VobNamespaceScopeDomain::hasParent(const VobDomain& scopeDomain) const {
  return scopeDomain == VobNamespaceDomain::getInstance() || scopeDomain.isRoot();
}

char16_t VobNamespaceScopeDomain::parentDelim(const VobDomain& scopeDomain) const {
  // Unlike between namespaces, a colon is used for every scope that is not null.
  return scopeDomain.isNull() ? 0 : u':';
}

VobId VobNamespaceScopeDomain::createId(VobIdParser& parser) const {
  VobId id = newId();
  if (parser.peekToken() != VobIdParser::NAME) return parser.unexpectedToken();
  id.setName(parser.tokenName());
  // createScopeId advances the parser first, so it must still stand on the name here.
  id.setScope(createScopeId(parser));
  return id;
}

VobId VobNamespaceScopeDomain::createScopeId(VobIdParser& parser) const {
  return VobNamespaceDomain::getInstance().createScopeId(parser);
}
