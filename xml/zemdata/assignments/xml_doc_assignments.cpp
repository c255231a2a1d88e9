// Assignments between an element and a whole document: the document's root
// element meets the element's child of the same name, and the document's
// comments and processing instructions travel along.
#include <xercesc/dom/DOM.hpp>

#include "views.h"
#include "vobdom/dom_helpers.h"
#include "xml_read_source.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemutil/return_codes.h"

XERCES_CPP_NAMESPACE_USE

namespace {

// The element's child that stands for the document's root element; null
// with the failure in rc, or null without one when the document has no
// root.
ZemDcRef<ZemDcXmlElem> zemFindRootField(VobRc& rc, ZemDcXmlElem& elem, ZemDcXmlDoc& doc,
                                        bool elemIsTarget, uint32_t options) {
  // Without a root there is no name to look for, and the empty result leaves rc untouched.
  ZemDcXmlElem* root = doc.getRoot();
  if (!root) return ZemDcRef<ZemDcXmlElem>();
  const bool eNs = elem.isNsEnabled();
  const bool dNs = doc.isNsEnabled();
  const ZemDcXmlId& rootId = root->getId();
  zemauto_ptr<ZemDcXmlId> id;
  if (eNs == dNs) {
    id.reset(new ZemDcXmlId(rootId));
  } else if (dNs) {
    // Only the document knows namespaces here. A root in a namespace has no equal name in the
    // element, so this fails, and the message names the side that lacks namespace handling. A root
    // with an unknown or empty URI is looked up by its local part.
    const ZemDcUri& uri = rootId.getName().getUri();
    if (!uri.isUnknown() && !uri.get().empty()) {
      zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
        return std::string(elemIsTarget ? "Namespace handling should be enabled for target."
                                        : "Namespace handling should be enabled for source.");
      });
      return ZemDcRef<ZemDcXmlElem>();
    }
    id.reset(new ZemDcXmlId(ZemDcXmlId::ID_ELEM,
                            ZemDcXmlName(rootId.getName().getLocalPart(), false), -1));
  } else {
    // Only the element knows namespaces here, so the root's whole name is looked up with an
    // explicitly empty URI.
    id.reset(new ZemDcXmlId(
        ZemDcXmlId::ID_ELEM,
        ZemDcXmlName(VobUniString(), rootId.getName().getName(), ZemDcUri(VobUniString())), -1));
  }
  ZemDcRef<ZemDcField> field = elem.getXmlField(rc, id, options);
  if (rc.isError() || !field) return ZemDcRef<ZemDcXmlElem>();
  return ZemDcRef<ZemDcXmlElem>(rc, field, 0);
}

bool isCommentOrPi(const DOMNode* node) {
  const auto type = node->getNodeType();
  return type == DOMNode::COMMENT_NODE || type == DOMNode::PROCESSING_INSTRUCTION_NODE;
}

// The document and the element of an assignment, whichever side each is
// on; false with "Conversion impossible." when either view fails.
bool docAndElem(VobRc& rc, const ZemDcObjectRef& docSide, const ZemDcObjectRef& elemSide,
                ZemDcRef<ZemDcXmlDoc>& doc, ZemDcRef<ZemDcXmlElem>& elem) {
  return zemDcViews(rc, docSide, doc, elemSide, elem, ZEMRC_CONVERSION_FAILED,
                    "Conversion impossible.");
}

void toDoc(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
           uint32_t options) {
  ZemDcRef<ZemDcXmlDoc> doc;
  ZemDcRef<ZemDcXmlElem> elem;
  if (!docAndElem(rc, target, source, doc, elem)) return;
  // The document is emptied before the element is read. That is why assign() passes in a source
  // that no longer overlaps the target.
  doc->setNothing();
  ZemDcXmlElem* root = doc->getRoot();
  ZemDcRef<ZemDcXmlElem> match = zemFindRootField(rc, *elem, *doc, false, options);
  // An element without a child for the document's root is no failure: match stays null, no element
  // is copied, and the loop still brings over the comments and processing instructions.
  if (rc.getRc() == static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD)) {
    rc.setOk();
  } else if (rc.isError()) {
    return;
  }
  const DOMElement* from = elem->getElement();
  if (!from) return;
  const DOMElement* matchElement = match ? match->getElement() : nullptr;
  DOMDocument* dom = doc->getDocument();
  for (DOMNode* child = from->getFirstChild(); child; child = child->getNextSibling()) {
    if (child->getNodeType() == DOMNode::ELEMENT_NODE) {
      // Compares nodes, not names, so just the one child that the lookup found is copied. For a
      // root b and an element with the children a and b, a is passed over and b is set on the
      // root.
      if (child != matchElement || !root) continue;
      root->set(rc, match, options);
      if (rc.isError()) return;
    } else if (isCommentOrPi(child) && dom) {
      // The node is imported first, since a DOM document refuses to append nodes that belong to
      // another one.
      dom->appendChild(dom->importNode(child, true));
    }
  }
}

void fromDoc(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
             uint32_t options) {
  ZemDcRef<ZemDcXmlDoc> doc;
  ZemDcRef<ZemDcXmlElem> elem;
  if (!docAndElem(rc, source, target, doc, elem)) return;
  DOMElement* to = elem->createElement(rc);
  if (rc.isError() || !to) return;
  // The old content goes before the loop, which only appends and would otherwise add the
  // document's nodes behind it.
  zemCleanNode(to, false);
  ZemDcXmlElem* root = doc->getRoot();
  DOMDocument* owner = to->getOwnerDocument();
  const DOMDocument* dom = doc->getDocument();
  if (!dom) return;
  for (DOMNode* child = dom->getFirstChild(); child; child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type == DOMNode::ELEMENT_NODE) {
      // A DOM document has at most one element child, so the lookup and the set run at most once
      // for each assignment.
      ZemDcRef<ZemDcXmlElem> match = zemFindRootField(rc, *elem, *doc, true, options);
      if (rc.isError()) return;
      if (!match) continue;
      match->set(rc, ZemDcObjectRef(root), options);
      if (rc.isError()) return;
    } else if (type != DOMNode::DOCUMENT_TYPE_NODE) {
      to->appendChild(owner->importNode(child, true));
    }
  }
}

}  // namespace

void ZemDcXmlToDocAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                     const ZemDcObjectRef& source, uint32_t options) const {
  const ZemDcXmlReadSource from(target, source);
  zemDcRunNested(rc, target, source, options,
                 [&](uint32_t nested) { toDoc(rc, target, from.get(), nested); });
}

void ZemDcXmlFromDocAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                       const ZemDcObjectRef& source, uint32_t options) const {
  const ZemDcXmlReadSource from(target, source);
  zemDcRunNested(rc, target, source, options,
                 [&](uint32_t nested) { fromDoc(rc, target, from.get(), nested); });
}
