// An element copied from an element of the same declaration as a DOM
// subtree, with the namespace declarations that the copy needs.
#include <xercesc/dom/DOM.hpp>

#include "ns_decl_map.h"
#include "views.h"
#include "xml_read_source.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_elem_cleaner.h"
#include "zemutil/return_codes.h"

XERCES_CPP_NAMESPACE_USE

namespace {

// The source's attribute that the target's filter names, or null.
const DOMAttr* sourceFilterAttr(const ZemDcXmlElem& target, const DOMElement* source) {
  const ZemDcXmlName& filter = target.getId().getFilterName();
  if (filter.empty()) return nullptr;
  const ZemDcUri& uri = filter.getUri();
  // A filter name with a namespace is matched by URI and local part, so the prefix may differ
  // between the two elements. Otherwise the whole name has to match.
  if (!uri.isUnknown() && !uri.get().empty())
    return source->getAttributeNodeNS(uri.get().c_str(), filter.getLocalPart().c_str());
  return source->getAttributeNode(filter.getName().c_str());
}

// Copies the attributes but the filter's; true when any was set.
bool copyAttributes(const ZemDcXmlElem& target, DOMElement* to, const DOMElement* from,
                    bool namespaces) {
  if (!from->hasAttributes()) return false;
  const DOMNamedNodeMap* attributes = from->getAttributes();
  if (!attributes) return false;
  const DOMAttr* filter = sourceFilterAttr(target, from);
  DOMDocument* owner = to->getOwnerDocument();
  bool any = false;
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const DOMNode* attr = attributes->item(i);
    if (attr == filter) continue;
    // With namespaces the declarations were already settled through the map in doAssign, and
    // copying them here could undo that. Without namespaces they are ordinary attributes and are
    // copied.
    if (namespaces && ZemDcXmlToXmlAssignment::isXmlNs(VobUniString(attr->getNodeName()))) continue;
    auto* copy = static_cast<DOMAttr*>(owner->importNode(attr, true));
    if (namespaces)
      to->setAttributeNodeNS(copy);
    else
      to->setAttributeNode(copy);
    any = true;
  }
  return any;
}

}  // namespace

void ZemDcXmlSameDeclAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                        const ZemDcObjectRef& source, uint32_t options) const {
  const ZemDcXmlReadSource from(target, source);
  zemDcRunNested(rc, target, source, options,
                 [&](uint32_t nested) { doAssign(rc, target, from.get(), nested); });
}

void ZemDcXmlSameDeclAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                                          const ZemDcObjectRef& source, uint32_t options) const {
  ZemDcRef<ZemDcXmlElem> to;
  ZemDcRef<ZemDcXmlElem> from;
  if (!zemDcElemViews(rc, target, to, source, from)) return;
  const bool namespaces = to->isNsEnabled();
  if (namespaces != from->isNsEnabled()) {
    // The chooser compares the namespace modes of the definitions; this compares those of the
    // actual elements. A subtree cannot be taken over between different modes, so the copy goes by
    // content.
    ZemDcXmlFromXmlContentAssignment::get()->assign(rc, target, source, options);
    return;
  }
  const DOMElement* fromElement = from->getElement();
  if (!fromElement) {
    to->setNothing();
    return;
  }
  DOMElement* toElement = to->createElement(rc);
  if (rc.isError() || !toElement) return;
  ZemDcXmlElem* top = to->getXmlTopElem();
  ZemDcXmlElem* parent = to->getXmlParentElem();
  // A target that is itself the top element has no element above it to carry declarations or to be
  // marked dirty.
  if (top == to.get()) top = parent = nullptr;

  // Starts without an element, so a return before set() clears nothing. The set also has to wait
  // for redeclare, which decides whether the target keeps its own declarations.
  ZemDcXmlElemCleaner cleaner;
  if (namespaces) {
    if (VobUniString(toElement->getNamespaceURI())
            .fastCompare(VobUniString(fromElement->getNamespaceURI())) != 0) {
      ZemDcXmlFromXmlContentAssignment::get()->assign(rc, target, source, options);
      return;
    }
    ZemNsDeclMap map;
    map.collect(fromElement, false);
    const VobUniString declName = zemNsDeclAttrName(toElement->getPrefix());
    const VobUniString uri = VobUniString(toElement->getNamespaceURI());
    const bool hasPrefix = toElement->getPrefix() && *toElement->getPrefix();
    // Tells whether the target's own name clashes with the source's bindings. With the target p:a
    // in urn:a, a source that binds p to urn:b sets it, and a source that does not bind p adds p
    // to the map instead. A target in a namespace without a prefix always sets it.
    bool redeclare = false;
    if (uri.empty()) {
      const ZemNsDeclMap::Entry* entry = map.find(declName);
      redeclare = entry && !entry->uri.empty();
    } else if (!hasPrefix) {
      redeclare = true;
    } else if (const ZemNsDeclMap::Entry* entry = map.find(declName)) {
      redeclare = entry->uri.fastCompare(uri) != 0;
    } else {
      map.insert(declName, uri);
    }
    map.insert(VobUniString(ZemDcXmlToXmlAssignment::ms_xmlns), VobUniString());
    // Reads the target's declarations before the cleaner below can remove them.
    if (top) map.collect(toElement, true);
    cleaner.set(to, false, !redeclare);
    if (!map.declare(top, toElement)) top = nullptr;
    if (rc.isError()) return;
    // The URIs were found equal above, so taking the source's prefix changes how the name is
    // written and not the namespace it is in.
    if (redeclare) toElement->setPrefix(fromElement->getPrefix());
  } else {
    cleaner.set(to, false, true);
    top = nullptr;
  }
  to->setDirty();
  DOMDocument* owner = toElement->getOwnerDocument();
  // The children are imported deeply and in order, text and comments included, without a lookup of
  // target fields.
  for (const DOMNode* child = fromElement->getFirstChild(); child; child = child->getNextSibling())
    toElement->appendChild(owner->importNode(child, true));
  const bool attributesSet = copyAttributes(*to, toElement, fromElement, namespaces);
  if (attributesSet && parent) parent->setDirty();
  if (top) top->setDirty();
}
