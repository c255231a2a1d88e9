// The prefixes of names: the one under which the document uses a name's
// URI (translated from what a definition or caller wrote), and the one a
// DOM node actually carries.
#include <xercesc/dom/DOMElement.hpp>

#include <set>

#include "child_fields/children_info.h"
#include "namespaces/ns_fields.h"
#include "namespaces/ns_prefixes.h"
#include "zemdata/xml_elem_array.h"

namespace {

// A prefix in scope bound to the URI: the name's own prefix when the
// nearest declaration of it binds it there, else the first prefix (in code
// unit order) of the nearest element that binds any prefix to the URI. A
// prefix that a nearer element binds to another URI is not in scope.
bool findPrefixInScope(const ZemDcXmlElemBase& start, const ZemDcXmlName& name,
                       VobUniString& prefix) {
  const VobUniString& uri = name.getUri().get();
  for (const ZemDcXmlElemBase* element = &start; element; element = zemDcElemBaseParent(*element)) {
    const ZemDcXmlElemBase::NsDeclMap* decls = element->getNsDecls();
    if (!decls) continue;
    auto it = decls->find(name.getPrefix());
    if (it == decls->end()) continue;
    if (it->second != uri) break;
    prefix = name.getPrefix();
    return true;
  }
  std::set<VobUniString> nearer;
  for (const ZemDcXmlElemBase* element = &start; element; element = zemDcElemBaseParent(*element)) {
    const ZemDcXmlElemBase::NsDeclMap* decls = element->getNsDecls();
    if (!decls) continue;
    for (const auto& [declared, declaredUri] : *decls) {
      if (declaredUri == uri && nearer.count(declared) == 0) {
        prefix = declared;
        return true;
      }
    }
    for (const auto& entry : *decls) nearer.insert(entry.first);
  }
  return false;
}

}  // namespace

VobUniString zemDcNodePrefix(const xercesc::DOMNode& node) {
  const XMLCh* prefix = node.getPrefix();
  return prefix ? VobUniString(prefix) : VobUniString();
}

VobUniString ZemDcXmlElem::getTranslPrefix(const ZemDcXmlName& name, bool ignoreDefinition) {
  const VobUniString& prefix = name.getPrefix();
  if (prefix.startsWith(u"xml")) return prefix;
  VobUniString bound;
  if (!ignoreDefinition && searchSchemaPfxMap(prefix, bound) && bound == name.getUri().get())
    return prefix;
  VobUniString inScope;
  if (findPrefixInScope(*this, name, inScope)) return inScope;
  const VobUniString& uri = name.getUri().get();
  if (uri.empty()) return VobUniString();
  VobUniString pseudo(u"uri(");
  pseudo.append(ZemDcXmlName::escapeUri(uri));
  pseudo.append(u')');
  return pseudo;
}

VobUniString ZemDcXmlElem::getTranslPrefix(VobRc& rc) {
  checkNsHandling(rc);
  if (rc.isError()) return VobUniString();
  const ZemDcXmlName& name = getId().getName();
  const VobUniString& uri = name.getUri().get();
  VobUniString bound;
  if (searchSchemaPfxMap(name.getPrefix(), bound) && bound == uri) return name.getPrefix();
  ZemDcXmlElem* parent = getXmlParentElem();
  if (!parent) return getTranslPrefix(name, true);
  if (parent->children_) {
    const ZemDcXmlNsPairMap& childNs = parent->children_->childNs;
    auto it = childNs.find(ZemDcXmlNsPair(name.getPrefix(), name.getLocalPart()));
    if (it != childNs.end() && it->second == uri) return name.getPrefix();
  }
  return parent->getTranslPrefix(name, true);
}

VobUniString ZemDcXmlElem::getRealPrefix(VobRc& rc) const {
  checkNsHandling(rc);
  if (rc.isError()) return VobUniString();
  if (const xercesc::DOMElement* element = getElement()) return zemDcNodePrefix(*element);
  return getId().getName().getPrefix();
}

VobUniString ZemDcXmlElemArray::getTranslPrefix(VobRc& rc) {
  ZemDcObjectRef first = getAt(rc, 0, 0);
  if (rc.isError() || !first || !first->canCast(ZEMDC_XMLELEM)) return VobUniString();
  return static_cast<ZemDcXmlElem*>(first->cast(ZEMDC_XMLELEM))->getTranslPrefix(rc);
}
