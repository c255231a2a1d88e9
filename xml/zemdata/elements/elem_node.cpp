// XML elements: the tie to the DOM element, the type handler, dirty marks
// and events, removal, copying and writing.
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdata/xml_type_info.h"

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

ZemDcXmlElem::ZemDcXmlElem(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                           const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                           const VobFastHeapRef& heap)
    : ZemDcXmlElemBase(id, parent, doc, declUse, decl, heap) {}

ZemDcXmlElem::ZemDcXmlElem(const ZemDcXmlElem& other, const VobFastHeapRef& heap)
    : ZemDcXmlElemBase(other, heap) {}

ZemDcXmlElem::~ZemDcXmlElem() {
  destroyChildren();
  typeHandler_ = ZemDcXmlTypeHandlerRef();
}

void* ZemDcXmlElem::cast(ZemDcTypeId id) {
  switch (id) {
    case ZEMDC_XMLELEM:
      return this;
    case ZEMDC_GROUP:
      return static_cast<ZemDcGroup*>(this);
    case ZEMDC_CHARDATA:
      return static_cast<ZemDcCharData*>(this);
    case ZEMDC_QUERIABLE:
      return static_cast<ZemDcQueriable*>(this);
    default:
      return ZemDcXmlElemBase::cast(id);
  }
}

DOMElement* ZemDcXmlElem::getElement() const {
  if (isDirty()) {
    auto* self = const_cast<ZemDcXmlElem*>(this);
    if (!(getElemOpt() & ELEM_CREATE_ONLY)) element_ = self->findElementImpl();
    self->clearDirty();
  }
  return element_;
}

DOMElement* ZemDcXmlElem::createElement(VobRc& rc) {
  if (!getElement()) element_ = createElementImpl(rc);
  return element_;
}

void ZemDcXmlElem::keepCreatedElement(DOMElement* made) {
  element_ = made;
  clearDirty();
}

ZemDcXmlTypeHandler& ZemDcXmlElem::getTypeHandler() const {
  if (!typeHandler_) typeHandler_ = getTypeInfo().createTypeHandler(getHeap());
  return *typeHandler_;
}

ZemDcXmlDoc* ZemDcXmlElem::getXmlDoc() {
  return static_cast<ZemDcXmlDoc*>(getDoc()->cast(ZEMDC_XMLDOC));
}

bool ZemDcXmlElem::hasActualValue() const { return getElement() != nullptr; }

void ZemDcXmlElem::setNothing() {
  DOMElement* element = getElement();
  if (!element) return;
  setDirty();
  if (DOMNode* parentNode = element->getParentNode()) {
    parentNode->removeChild(element);
  } else {
    element_ = nullptr;
    clearDirty();
  }
  ZemDcXmlField* parent = getXmlParent();
  if (parent && parent->getId().getType() == ZemDcXmlId::ID_ELEM)
    static_cast<ZemDcXmlElemBase*>(parent->cast(ZEMDC_XMLELEMBASE))
        ->handleEvent(EV_CHILD_REMOVED, this, getArrayIndex());
}

void ZemDcXmlElem::setDirty() {
  xsiTypeChecked_ = false;
  if (!isDirty()) {
    clearNsDeclCache();
    ZemDcXmlField::setDirty();
    setChildrenDirty();
  }
  if (typeHandler_) typeHandler_->setDirty();
}

void ZemDcXmlElem::handleEvent(Event event, ZemDcXmlTypedField* field, int32_t) {
  if (event != EV_ATTR_CHANGED) {
    setChildrenDirty();
    return;
  }
  ZemDcXmlField* parent = getXmlParent();
  if (parent && parent->canCast(ZEMDC_XMLELEMBASE)) {
    setDirty();
    static_cast<ZemDcXmlElemBase*>(parent->cast(ZEMDC_XMLELEMBASE))
        ->handleEvent(EV_CHILD_ATTR_CHANGED, field, 0);
  } else {
    xsiTypeChecked_ = false;
  }
}

void ZemDcXmlElem::write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding,
                         uint32_t options) {
  ZemDcXmlField* parent = getXmlParent();
  if (parent && parent->canCast(ZEMDC_XMLDOC))
    getXmlDoc()->write(rc, out, encoding, options);
  else
    getXmlDoc()->writeElement(rc, *this, out, encoding, options);
}

ZemDcObjectRef ZemDcXmlElem::clone(const VobFastHeapRef& heap, uint32_t) const {
  auto* copy = new (heap) ZemDcXmlElemScalar(*this, heap);
  copy->setFastHeap(heap);
  return ZemDcObjectRef(static_cast<ZemDcField*>(copy));
}

ZemDcObjectRef ZemDcXmlElem::cloneOver(DOMElement* element) const {
  ZemDcObjectRef made = clone(getHeap(), 0);
  static_cast<ZemDcXmlElem*>(made->cast(ZEMDC_XMLELEM))->keepCreatedElement(element);
  return made;
}
