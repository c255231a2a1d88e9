// Resolving prefixes to URIs: the definition's prefix map, the
// declarations up the chain of element fields, and the names of a child
// identifier before the child is looked up or created.
#include <xercesc/util/XMLUni.hpp>

#include "child_fields/children_info.h"
#include "core/rc_set.h"
#include "namespaces/ns_fields.h"
#include "vobutil/insert.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

namespace {

constexpr int32_t DEFINITION_LEVEL = 0x7FFFFFFF;
constexpr int32_t UNBOUND = -1;

void setUnknownPrefix(VobRc& rc, const VobUniString& prefix) {
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_FIELD_NAME, [&] {
    return VobInsert::subst("Unknown prefix '%s'.", VobUniInsert(zemDcShownText(prefix)));
  });
}

}  // namespace

bool ZemDcXmlField::searchSchemaPfxMap(const VobUniString& prefix, VobUniString& uri) const {
  const ZemDcXmlDoc& doc = zemDcNsDocument(*this);
  if (doc.getCanRedeclareMdrPfx() || !doc.hasSchema()) return false;
  const ZemXmlSchema::PrefixMap& prefixes = doc.getSchema().getSchemaPrefixMap();
  auto it = prefixes.find(prefix);
  if (it == prefixes.end()) return false;
  uri = it->second;
  return true;
}

int32_t ZemDcXmlElemBase::resolveUriForName(ZemDcXmlName& name, bool ignoreDefinition) const {
  if (!name.getUri().isUnknown()) return 0;
  const VobUniString& prefix = name.getPrefix();
  // Bound in every document without a declaration, and never rebound.
  if (prefix == VobUniString(xercesc::XMLUni::fgXMLString)) {
    name.setUri(ZemDcUri(VobUniString(xercesc::XMLUni::fgXMLURIName)));
    return 1;
  }
  VobUniString uri;
  if (!ignoreDefinition && searchSchemaPfxMap(prefix, uri)) {
    name.setUri(ZemDcUri(uri));
    return DEFINITION_LEVEL;
  }
  int32_t level = 1;
  for (const ZemDcXmlElemBase* element = this; element;
       element = zemDcElemBaseParent(*element), ++level) {
    const NsDeclMap* decls = element->getNsDecls();
    if (!decls) continue;
    auto it = decls->find(prefix);
    if (it != decls->end()) {
      name.setUri(ZemDcUri(it->second));
      return level;
    }
  }
  if (!prefix.empty()) return UNBOUND;
  name.setUri(ZemDcUri(VobUniString()));
  return 0;
}

void ZemDcXmlElem::resolveUri(VobRc& rc, ZemDcXmlId& id) const {
  ZemDcXmlName& name = id.getNameToResolve();
  const VobUniString prefix = name.getPrefix();
  if (id.getType() == ZemDcXmlId::ID_ATTR) {
    // Declarations first: "xmlns" itself has no prefix, yet is one of them.
    const VobUniString xmlns(xercesc::XMLUni::fgXMLNSString);
    if (prefix == xmlns || name.getName() == xmlns) {
      name.setUri(ZemDcUri(VobUniString(xercesc::XMLUni::fgXMLNSURIName)));
      return;
    }
    // An attribute without prefix is in no namespace.
    if (prefix.empty()) {
      name.setUri(ZemDcUri(VobUniString()));
      id.setNameDeclPos(1);
      return;
    }
  }
  if (name.getUri().isUnknown()) {
    VobUniString uri;
    const ZemDcXmlNsPairMap* childNs = children_ ? &children_->childNs : nullptr;
    ZemDcXmlNsPairMap::const_iterator child;
    if (searchSchemaPfxMap(prefix, uri)) {
      name.setUri(ZemDcUri(uri));
      id.setNameDeclPos(DEFINITION_LEVEL);
    } else if (id.getType() == ZemDcXmlId::ID_ELEM && childNs &&
               (child = childNs->find(ZemDcXmlNsPair(prefix, name.getLocalPart()))) !=
                   childNs->end()) {
      name.setUri(ZemDcUri(child->second));
      id.setNameDeclPos(0);
    } else {
      const int32_t level = resolveUriForName(name, true);
      if (level == UNBOUND) {
        setUnknownPrefix(rc, prefix);
        return;
      }
      id.setNameDeclPos(level);
    }
  }
  if (!id.hasFilter()) return;
  ZemDcXmlName& filter = id.getFilterNameToResolve();
  // The filter names an attribute: without prefix it is in no namespace,
  // whatever default namespace is declared.
  if (filter.getUri().isUnknown() && filter.getPrefix().empty()) {
    filter.setUri(ZemDcUri(VobUniString()));
    id.setFilterDeclPos(1);
    return;
  }
  const int32_t level = resolveUriForName(filter, false);
  if (level == UNBOUND) {
    setUnknownPrefix(rc, filter.getPrefix());
    return;
  }
  id.setFilterDeclPos(level);
}
