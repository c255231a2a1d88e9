// Namespace declarations recorded on element fields: made on an element or
// at a path below it, removed from a branch, and the definition's prefixes
// declared on the root.
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <utility>
#include <vector>

#include "child_fields/children_info.h"
#include "core/rc_set.h"
#include "namespaces/ns_fields.h"
#include "vobutil/insert.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_array_item.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* UNIT = "zemdata/zemdcxml";

// The removals queued while one runs on this thread.
struct NsRemovalQueue {
  std::vector<std::pair<ZemDcXmlElemBase*, VobUniString>> pending;
};
thread_local NsRemovalQueue* activeRemoval = nullptr;

// Bindings that Namespaces in XML reserves: the "xmlns" prefix, "xml" to
// another namespace, any prefix to the namespace of declarations. The DOM
// refuses nodes made under them.
bool isReservedBinding(const VobUniString& prefix, const VobUniString& uri) {
  const VobUniString xml(xercesc::XMLUni::fgXMLString);
  return prefix == VobUniString(xercesc::XMLUni::fgXMLNSString) ||
         (prefix == xml && uri != VobUniString(xercesc::XMLUni::fgXMLURIName)) ||
         uri == VobUniString(xercesc::XMLUni::fgXMLNSURIName);
}

void setLastStepNotElement(VobRc& rc) {
  zemDcSetRc(rc, ZEMRC_INVALID_FIELD_NAME,
             "Last field in namespace declaration path should be XML element.");
}

}  // namespace

void ZemDcXmlElemBase::declareNs(const VobUniString& prefix, const VobUniString& uri) {
  if (!nsDecls_) nsDecls_ = new NsDeclMap;
  (*nsDecls_)[prefix] = uri;
  removeNsDeclBelow(*this, prefix);
  setHasNsDecl();
}

void ZemDcXmlElemBase::setHasNsDecl() {
  for (ZemDcXmlElemBase* element = this; element;
       element = zemDcAsElemBase(element->getXmlParent()))
    element->addElemOpt(ELEM_HAS_NS_DECL);
}

void ZemDcXmlElemBase::declareNs(VobRc& rc, const ZemDcPath& path, const VobUniString& prefix,
                                 const VobUniString& uri, uint32_t options) {
  checkNsHandling(rc);
  if (rc.isError()) return;
  if (uri.empty() && !prefix.empty()) {
    zemDcSetRc(rc, ZEMRC_INVALID_PARAM, "Prefix can be bound to an empty URI.");
    return;
  }
  ZemDcXmlDoc& doc = zemDcNsDocument(*this);
  // getSchema gives a document without one the empty schema.
  if (isReservedBinding(prefix, uri) ||
      (!doc.getCanRedeclareMdrPfx() && doc.getSchema().getSchemaPrefixMap().count(prefix) != 0)) {
    zemDcSetRcBuilt(rc, ZEMRC_INVALID_PARAM, [&] {
      return VobInsert::subst(
          "Prefix '%s' can't be redeclared because it is defined by MDR definition or reserved.",
          VobUniInsert(zemDcShownText(prefix)));
    });
    return;
  }
  if (path.empty()) {
    declareNs(prefix, uri);
    return;
  }
  const ZemDcPathItem* last = path.end() - 1;
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(rc, *last, isNsEnabled()));
  if (rc.isError()) return;
  if (id->getType() != ZemDcXmlId::ID_ELEM) {
    setLastStepNotElement(rc);
    return;
  }
  const bool samePrefix = id->getName().getPrefix() == prefix;
  if (samePrefix && (id->hasFilter() || id->getIndex() != -1)) {
    zemDcSetRc(rc, ZEMRC_INVALID_FIELD_NAME,
               "Last field in namespace declaration path should be XML element without [] "
               "operator.");
    return;
  }
  ZemDcRef<ZemDcField> containerRef;
  ZemDcObject* container = this;
  if (path.begin() != last) {
    containerRef = getField(rc, path.begin(), last, options);
    if (rc.isError()) return;
    container = containerRef.get();
  }
  if (!container || !container->canCast(ZEMDC_XMLELEM)) {
    setLastStepNotElement(rc);
    return;
  }
  auto* parent = static_cast<ZemDcXmlElem*>(container->cast(ZEMDC_XMLELEM));
  const VobUniString localName = id->getName().getLocalPart();
  if (samePrefix) {
    id->getNameToResolve().setUri(ZemDcUri(uri));
    id->setNameDeclPos(0);
  }
  ZemDcRef<ZemDcField> child = parent->getXmlField(rc, id, options);
  if (rc.isError()) return;
  if (samePrefix) {
    parent->declareNs3(rc, prefix, localName, uri);
    if (rc.isError()) return;
  }
  ZEM_CHECK(child && child->canCast(ZEMDC_XMLELEMBASE), UNIT);
  static_cast<ZemDcXmlElemBase*>(child->cast(ZEMDC_XMLELEMBASE))->declareNs(prefix, uri);
}

void ZemDcXmlElem::declareNs3(VobRc& rc, const VobUniString& prefix, const VobUniString& localName,
                              const VobUniString& uri) {
  checkNsHandling(rc);
  if (rc.isError()) return;
  if (uri.empty() && !prefix.empty()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_PARAM));
    return;
  }
  createChildrenInfo().childNs[ZemDcXmlNsPair(prefix, localName)] = uri;
}

void ZemDcXmlElemBase::removeNsDecl(const VobUniString& prefix) {
  if (!hasNsDecl()) return;
  if (nsDecls_) nsDecls_->erase(prefix);
  removeNsDeclBelow(*this, prefix);
}

void ZemDcXmlElemBase::removeNsDeclBelow(ZemDcXmlElemBase& element, const VobUniString& prefix) {
  if (activeRemoval) {
    activeRemoval->pending.emplace_back(&element, prefix);
    return;
  }
  NsRemovalQueue queue;
  activeRemoval = &queue;
  struct Reset {
    ~Reset() { activeRemoval = nullptr; }
  } reset;
  element.removeNsDeclFromChildren(prefix);
  while (!queue.pending.empty()) {
    auto [next, nextPrefix] = std::move(queue.pending.back());
    queue.pending.pop_back();
    next->removeNsDeclFromChildren(nextPrefix);
  }
}

void ZemDcXmlElem::removeNsDecl(const VobUniString& prefix) {
  if (children_) {
    ZemDcXmlNsPairMap& childNs = children_->childNs;
    for (auto it = childNs.begin(); it != childNs.end();)
      it = it->first.first == prefix ? childNs.erase(it) : std::next(it);
  }
  ZemDcXmlElemBase::removeNsDecl(prefix);
}

void ZemDcXmlElem::removeNsDeclFromChildren(const VobUniString& prefix) {
  if (!children_) return;
  for (auto& [id, slot] : children_->children)
    if (id->getType() == ZemDcXmlId::ID_ELEM) slot->removeNsDecl(prefix);
}

void ZemDcXmlElemArray::removeNsDeclFromChildren(const VobUniString& prefix) {
  // The items keep their own declarations; only what is below them goes.
  forEachItem([&](ZemDcXmlElemArrayItem& item) { removeNsDeclBelow(item, prefix); });
}

void ZemDcXmlDoc::declarePrefixes() {
  ZEM_CHECK(schema_.get(), UNIT);
  ZemDcXmlElem* root = getRoot();
  ZEM_CHECK(root, UNIT);
  for (const auto& [uri, grammar] : schema_->getGrammarInfo())
    root->declareNs(grammar ? grammar->getPrefix() : VobUniString(), uri);
  root->declareNs(VobUniString(u"xsi"), VobUniString(xercesc::SchemaSymbols::fgURI_XSI));
  root->declareNs(VobUniString(u"xs"), VobUniString(xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA));
}
