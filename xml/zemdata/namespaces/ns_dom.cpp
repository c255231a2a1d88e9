// Namespace declarations in a Xerces-C DOM tree.
#include "namespaces/ns_dom.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "core/rc_set.h"
#include "names/name_errors.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/xml_checks.h"
#include "vobutil/insert.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_name.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";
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
  element.setAttributeNS(xercesc::XMLUni::fgXMLNSURIName, zemNsDeclAttrName(prefix.c_str()).c_str(),
                         uri.c_str());
}

bool zemDcMustUndeclareDefault(const xercesc::DOMNode* parent) {
  const VobUniString declName = zemNsDeclAttrName(nullptr);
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
  // The xml prefix is bound without a declaration.
  if (uri == VobUniString(xercesc::XMLUni::fgXMLURIName))
    return VobUniString(xercesc::XMLUni::fgXMLString);
  const VobUniString base("zem");
  // An attribute without prefix is in no namespace: it needs one of its own.
  VobUniString candidate = prefix.empty() ? zemDcNumberedPrefix(base, 1) : prefix;
  // Every declaration taken by another URI moves on to the next candidate;
  // an element has finitely many, so a free one comes.
  for (uint32_t counter = prefix.empty() ? 2 : 1;; ++counter) {
    const auto* decl = zemDcFindNsDecl(element, zemNsDeclAttrName(candidate.c_str()));
    if (!decl) {
      zemDcAddNsDecl(element, candidate, uri);
      return candidate;
    }
    if (zemDcNsDeclText(*decl) == uri) return candidate;
    candidate = zemDcNumberedPrefix(base, counter);
  }
}

bool zemDcCheckNodeName(VobRc& rc, const ZemDcXmlName& name, bool namespaces) {
  const VobUniString& local = namespaces ? name.getLocalPart() : name.getName();
  if (local.empty()) return zemDcCheckXmlName(rc, local, false);
  if (!namespaces || name.getUri().isUnknown()) return true;
  const VobUniString& uri = name.getUri().get();
  // The URI of the "uri(" form is any text, and a declaration writes it.
  char reason[128] = {};
  if (!vobCheckXmlText(uri.data(), uri.length(), reason)) {
    zemDcSetRcBuilt(rc, ZEMRC_INVALID_FIELD_NAME, [&] {
      return VobInsert::subst("Invalid namespace URI: %s.", VobTextInsert(reason));
    });
    return false;
  }
  const VobUniString& prefix = name.getPrefix();
  const bool xmlns = uri == VobUniString(xercesc::XMLUni::fgXMLNSURIName);
  const bool xml = uri == VobUniString(xercesc::XMLUni::fgXMLURIName);
  if ((!xmlns || prefix == VobUniString(xercesc::XMLUni::fgXMLNSString) ||
       name.getName() == VobUniString(xercesc::XMLUni::fgXMLNSString)) &&
      (!xml || prefix == VobUniString(xercesc::XMLUni::fgXMLString)))
    return true;
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_FIELD_NAME, [&] {
    return VobInsert::subst("Namespace '%s' is reserved for prefix '%s'.",
                            VobUniInsert(zemDcShownText(uri)),
                            VobUniInsert(xmlns ? u"xmlns" : u"xml"));
  });
  return false;
}
