// The single element field: the first matching child of its parent element,
// or the document element under a document.
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <vector>

#include "child_fields/parent_events.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/schema_decl.h"
#include "zemutil/error_raise.h"

using XERCES_CPP_NAMESPACE::DOMElement;

namespace {

constexpr const char* UNIT = "zemdata/zemdcxml";

// The parent as a document, when it is one.
ZemDcXmlDoc* parentDoc(const ZemDcXmlField* parent) {
  // The identifier's type is checked before the cast, so a null parent or an element parent gives
  // null.
  if (!parent || parent->getId().getType() != ZemDcXmlId::ID_DOC) return nullptr;
  return static_cast<ZemDcXmlDoc*>(const_cast<ZemDcXmlField*>(parent)->cast(ZEMDC_XMLDOC));
}

}  // namespace

ZemDcXmlElemScalar::ZemDcXmlElemScalar(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                                       const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                                       const VobFastHeapRef& heap)
    : ZemDcXmlElem(id, parent, doc, declUse, decl, heap) {}

ZemDcXmlElemScalar::ZemDcXmlElemScalar(const ZemDcXmlElem& source, const VobFastHeapRef& heap)
    : ZemDcXmlElem(source, heap) {}

void* ZemDcXmlElemScalar::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLELEMSCALAR) return this;
  return ZemDcXmlElem::cast(id);
}

ZemUtRange ZemDcXmlElemScalar::getArrayLenRange() const {
  if (const ZemSchDeclUse* use = getSchDeclUse()) return use->getCardinality();
  // Without a declaration the field stands for exactly one element.
  return ZemUtRange(1, 1);
}

ZemDcXmlField* ZemDcXmlElemScalar::import(ZemDcXmlField&, uint32_t) { return nullptr; }

// Searches without creating anything: a missing parent, or a parent whose own element does not
// exist, gives null.
DOMElement* ZemDcXmlElemScalar::findElementImpl() {
  ZemDcXmlField* parent = getXmlParent();
  if (!parent) return nullptr;
  if (ZemDcXmlDoc* doc = parentDoc(parent)) {
    // Whatever its name: the document has one document element.
    XERCES_CPP_NAMESPACE::DOMDocument* dom = doc->getDocument();
    return dom ? dom->getDocumentElement() : nullptr;
  }
  const ZemDcXmlElem* parentElem = getParentElemField();
  const DOMElement* holder = parentElem ? parentElem->getElement() : nullptr;
  return holder ? findFirst(holder->getFirstChild()) : nullptr;
}

// Spares the sibling walk when the caller already has the candidate children at hand. The first
// match wins, as in findElementImpl, so the list must be in document order and hold every child
// that could match.
DOMElement* ZemDcXmlElemScalar::createElementAmong(
    VobRc& rc, const std::vector<const DOMElement*>& candidates) {
  // getElement's search, over the candidates.
  if (isDirty() && !(getElemOpt() & ELEM_CREATE_ONLY) && !parentDoc(getXmlParent())) {
    const ZemDcXmlElem* parentElem = getParentElemField();
    const DOMElement* holder = parentElem ? parentElem->getElement() : nullptr;
    const DOMElement* found = nullptr;
    // Stays true only if each candidate is a child of the holder. One stranger makes the list
    // useless as a search result, and createElement below then searches for itself.
    bool theirs = holder != nullptr;
    for (const DOMElement* candidate : candidates) {
      if (candidate->getParentNode() != holder) {
        theirs = false;
        break;
      }
      if (!found && matchElement(candidate, getId())) found = candidate;
    }
    // Null is kept as well: an empty list, or one without a match, counts as a finished search
    // that found nothing.
    if (theirs) keepCreatedElement(const_cast<DOMElement*>(found));
  }
  return createElement(rc);
}

DOMElement* ZemDcXmlElemScalar::createElementImpl(VobRc& rc) {
  ZemDcXmlField* parent = getXmlParent();
  // Without a parent the new element is attached nowhere.
  if (!parent) return ZemDcXmlElemBase::createElement(rc);
  if (ZemDcXmlDoc* doc = parentDoc(parent)) {
    DOMElement* made = ZemDcXmlElemBase::createElement(rc);
    if (made) doc->getDocument()->appendChild(made);
    return made;
  }
  ZemDcXmlElem* parentElem = getParentElemField();
  ZEM_CHECK(parentElem, UNIT);
  // Creates missing ancestors first, as the parent's createElement does the same one level up. If
  // that fails, no child is made.
  DOMElement* holder = parentElem->createElement(rc);
  if (!holder) return nullptr;
  DOMElement* made = addElement(rc, holder);
  if (!made) return nullptr;
  if (parent->canCast(ZEMDC_XMLELEM)) {
    // The holder's field itself: it knows which child came.
    static_cast<ZemDcXmlElem*>(parent->cast(ZEMDC_XMLELEM))->childElementAdded(*made);
  } else {
    zemDcNotifyParent(*this, EV_CHILD_CREATED, 0);
  }
  // Done after the parent was told: an answer that marks its child fields dirty would otherwise
  // discard the element just kept.
  keepCreatedElement(made);
  return made;
}
