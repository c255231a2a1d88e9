// The element without a known cardinality: a single element field that
// hands array values, array requests and removal to the repeating field of
// its name under the same parent.
#include "child_fields/children_info.h"
#include "zemdata/field_path.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_unknown.h"
#include "zemdom/schema_decl.h"

ZemDcXmlElemUnknown::ZemDcXmlElemUnknown(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                                         const ZemSchDeclUse* declUse, const VobFastHeapRef& heap)
    : ZemDcXmlElemScalar(id, parent, doc, declUse, nullptr, heap) {}

void* ZemDcXmlElemUnknown::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLELEMUNKNOWN) return this;
  return ZemDcXmlElemScalar::cast(id);
}

const ZemDcComplexType& ZemDcXmlElemUnknown::getComplexType() const {
  VobNullRc dropped;
  const_cast<ZemDcXmlElemUnknown*>(this)->checkXsiType(dropped);
  return getTypeHandler().getComplexType(this, ZemDcXmlTypeHandler::FT_UNKNOWN_ELEM, nullptr);
}

ZemUtRange ZemDcXmlElemUnknown::getArrayLenRange() const {
  return getSchDeclUse()->getCardinality();
}

ZemDcXmlElemArray* ZemDcXmlElemUnknown::createArray() const {
  if (array_) return array_;
  ZemDcXmlField* parent = getXmlParent();
  if (!parent) return nullptr;
  VobNullRc dropped;
  // Lent: the lookup copies the identifier when it keeps one.
  zemauto_ptr<ZemDcXmlId> id(const_cast<ZemDcXmlId*>(&getId()), false);
  ZemDcRef<ZemDcField> found = parent->getXmlField(dropped, id, ZemDcOptions::REPEATING_VIEW);
  // The parent keeps the field; this one holds no reference on it.
  if (found) array_ = static_cast<ZemDcXmlElemArray*>(found->cast(ZEMDC_XMLELEMARRAY));
  return array_;
}

void ZemDcXmlElemUnknown::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  if (value && value->getComplexType().canGet(ZEMDC_ARRAY, 0)) {
    const ZemDcComplexType& single =
        getTypeHandler().getComplexType(this, ZemDcXmlTypeHandler::FT_SINGLE_ELEM, nullptr);
    ZemDcXmlElemArray* array = single.canSet(ZEMDC_ARRAY) ? nullptr : createArray();
    if (array) {
      ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(array)),
                                       value, options);
      // The array's items took the value: what this view read before is gone.
      setDirty();
      return;
    }
  }
  ZemDcXmlElemScalar::setValue(rc, value, options);
}

ZemDcObjectRef ZemDcXmlElemUnknown::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  if (ZemDcType::canCast(type, ZEMDC_ARRAY)) {
    if (ZemDcXmlElemArray* array = createArray()) {
      ZemDcObjectRef found = array->getObjectOfType(rc, type, 0, getHeap());
      if (found) return found;
      rc.setOk();  // code, message and error object go
    }
  }
  return ZemDcXmlElemScalar::getSupportedType(rc, type);
}

void ZemDcXmlElemUnknown::setNothing() {
  ZemDcXmlElemArray* array = createArray();
  if (!array) {
    ZemDcXmlElemScalar::setNothing();
    return;
  }
  // Every element of the name goes, not only the first.
  array->setNothing();
  setDirty();
}

void ZemDcXmlElemUnknown::setDirty() {
  ZemDcXmlElemScalar::setDirty();
  if (array_) array_->setDirty();
}
