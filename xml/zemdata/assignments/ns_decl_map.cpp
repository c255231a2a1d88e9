/*
 * Carries namespace declarations from one place in a DOM tree to another. A caller fills the map
 * with a collect that does not compare, thins it out with one that does, and then writes the rest
 * with declare. The comparing pass adds no keys, so it has nothing to do if it runs first.
 */
#include "ns_decl_map.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "zemdata/xml_assignment.h"
#include "zemdata/xml_elem.h"
#include "zemutil/error_raise.h"

XERCES_CPP_NAMESPACE_USE

namespace {
constexpr const char* kFile = "zemdata/zemdcasx";
}

void ZemNsDeclMap::insert(const VobUniString& key, const VobUniString& uri) {
  entries_.emplace(key, Entry{uri, false});
}

const ZemNsDeclMap::Entry* ZemNsDeclMap::find(const VobUniString& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

void ZemNsDeclMap::collect(const DOMNode* start, bool compare) {
  // A null start skips the loop in both modes.
  const DOMNode* node = compare && start ? start->getParentNode() : start;
  for (; node && node->getNodeType() == DOMNode::ELEMENT_NODE; node = node->getParentNode()) {
    if (!node->hasAttributes()) continue;
    const DOMNamedNodeMap* attributes = node->getAttributes();
    if (!attributes) zemThrowCheck("attrs", __LINE__, kFile);
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
      const DOMNode* attr = attributes->item(i);
      const VobUniString name(attr->getNodeName());
      if (!ZemDcXmlToXmlAssignment::isXmlNs(name)) continue;
      const VobUniString value(attr->getNodeValue());
      if (!compare) {
        insert(name, value);
        continue;
      }
      auto it = entries_.find(name);
      // The nearest ancestor decides: once it binds a prefix differently, an equal binding farther
      // out is hidden by it and must not erase the entry.
      if (it == entries_.end() || it->second.conflict) continue;
      if (it->second.uri.fastCompare(value) == 0)
        entries_.erase(it);
      else
        it->second.conflict = true;
    }
  }
}

bool ZemNsDeclMap::declare(ZemDcXmlElem* top, DOMElement* target) const {
  DOMElement* topElement = top ? top->getElement() : nullptr;
  bool onTop = false;
  for (const auto& [key, entry] : entries_) {
    const bool isDefault = ZemDcXmlToXmlAssignment::isDefaultXmlNs(key);
    // An empty default namespace is written only to override a different one found by the
    // comparing pass.
    if (!entry.conflict && isDefault && entry.uri.empty()) continue;
    DOMElement* on = target;
    // Conflicting and default declarations stay on the target even when there is a top element.
    if (!entry.conflict && !isDefault && topElement) {
      on = topElement;
      onTop = true;
    }
    on->setAttributeNS(XMLUni::fgXMLNSURIName, key.c_str(), entry.uri.c_str());
  }
  return onTop;
}
