// One occurrence of a repeating element: a full element field that finds
// and creates its element through its array, by its index.
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_array_item.h"
#include "zemdom/schema_util.h"

using XERCES_CPP_NAMESPACE::DOMElement;

ZemDcXmlElemArrayItem::ZemDcXmlElemArrayItem(ZemDcXmlElemArray& array, int32_t index,
                                             const VobFastHeapRef& heap)
    // The array owns the identifier; the item only shares it.
    : ZemDcXmlElem(const_cast<ZemDcXmlId*>(&array.getId()), &array, nullptr, array.getSchDeclUse(),
                   array.getSchDecl(), heap),
      index_(index) {}

ZemDcXmlElemArrayItem::~ZemDcXmlElemArrayItem() {
  // A temporal field frees its identifier, which belongs to the array.
  resetTemporal();
}

ZemDcXmlElemArray& ZemDcXmlElemArrayItem::getArray() const {
  return *static_cast<ZemDcXmlElemArray*>(getXmlParent()->cast(ZEMDC_XMLELEMARRAY));
}

const ZemDcComplexType& ZemDcXmlElemArrayItem::getComplexType() const {
  VobNullRc dropped;
  const_cast<ZemDcXmlElemArrayItem*>(this)->checkXsiType(dropped);
  return getTypeHandler().getComplexType(this, ZemDcXmlTypeHandler::FT_ARRAY_ELEM, nullptr);
}

ZemUtRange ZemDcXmlElemArrayItem::getArrayLenRange() const {
  const uint32_t minimum = getArray().getArrayLenRange().getMin();
  return ZemUtRange(static_cast<uint32_t>(index_) < minimum ? 1 : 0, 1);
}

ZemDcXmlField* ZemDcXmlElemArrayItem::import(ZemDcXmlField&, uint32_t) { return nullptr; }

void ZemDcXmlElemArrayItem::unreferenced() {
  // Items stay in their array until it goes, temporal or not.
  if (!isTemporal()) {
    ZemDcXmlElem::unreferenced();
    return;
  }
  getXmlParent()->delRef();
}

DOMElement* ZemDcXmlElemArrayItem::findElementImpl() {
  return getArray().findElement(static_cast<uint32_t>(index_));
}

DOMElement* ZemDcXmlElemArrayItem::createElementImpl(VobRc& rc) {
  return getArray().createElement(rc, static_cast<uint32_t>(index_));
}
