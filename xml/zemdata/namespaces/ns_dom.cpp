// Namespace declarations in a Xerces-C DOM tree.
#include "namespaces/ns_dom.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "vobdom/dom_helpers.h"
#include "zemutil/error_raise.h"

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";
}

VobUniString zemDcNsDeclName(const VobUniString& prefix) {
  VobUniString name(xercesc::XMLUni::fgXMLNSString);
  if (prefix.empty()) return name;
  name.append(u':');
  name.append(prefix);
  return name;
}

const xercesc::DOMAttr* zemDcFindNsDecl(const xercesc::DOMElement& element,
                                        const VobUniString& declName) {
  return element.getAttributeNode(declName.c_str());
}

VobUniString zemDcNsDeclText(const xercesc::DOMAttr& decl) {
  VobUniString text;
  zemGetText(&decl, text);
  return text;
}

void zemDcAddNsDecl(xercesc::DOMElement& element, const VobUniString& prefix,
                    const VobUniString& uri) {
  ZEM_CHECK(prefix.empty() || !uri.empty(), UNIT);
  element.setAttributeNS(xercesc::XMLUni::fgXMLNSURIName, zemDcNsDeclName(prefix).c_str(),
                         uri.c_str());
}

bool zemDcMustUndeclareDefault(const xercesc::DOMNode* parent) {
  const VobUniString declName = zemDcNsDeclName(VobUniString());
  for (const xercesc::DOMNode* node = parent;
       node && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE;
       node = node->getParentNode()) {
    const auto* decl = zemDcFindNsDecl(*static_cast<const xercesc::DOMElement*>(node), declName);
    if (decl) return !zemDcNsDeclText(*decl).empty();
  }
  return false;
}

VobUniString zemDcNumberedPrefix(const VobUniString& base, uint32_t counter) {
  VobUniString prefix(base);
  prefix.appendUInt32(counter);
  return prefix;
}

VobUniString zemDcDeclareOnElement(xercesc::DOMElement& element, const VobUniString& prefix,
                                   const VobUniString& uri) {
  const VobUniString base("zem");
  // An attribute without prefix is in no namespace: it needs one of its own.
  VobUniString candidate = prefix.empty() ? zemDcNumberedPrefix(base, 1) : prefix;
  // Every declaration taken by another URI moves on to the next candidate;
  // an element has finitely many, so a free one comes.
  for (uint32_t counter = prefix.empty() ? 2 : 1;; ++counter) {
    const auto* decl = zemDcFindNsDecl(element, zemDcNsDeclName(candidate));
    if (!decl) {
      zemDcAddNsDecl(element, candidate, uri);
      return candidate;
    }
    if (zemDcNsDeclText(*decl) == uri) return candidate;
    candidate = zemDcNumberedPrefix(base, counter);
  }
}
