// Definitions typed by hand-made complex types, and an array whose elements
// are settable views, for the general assignments.
#pragma once
#include <memory>
#include <vector>

#include "zemdata/array.h"
#include "zemdata/definition.h"
#include "zemdata/string_value.h"

// The complex types of the field kinds the chooser tells apart.
struct FieldTypes {
  ZemDcComplexTypeImpl stringValue{ZEMDC_STRING, ZEMDC_NONE, nullptr};
  // Four of the types below point to this member, so a copied FieldTypes would still refer to the
  // object it was copied from.
  ZemDcComplexTypeImpl single{ZEMDC_XMLELEMSCALAR, ZEMDC_STRING, nullptr};
  ZemDcComplexTypeImpl repeating{ZEMDC_XMLELEMARRAY, ZEMDC_XMLELEMARRAY, &single};
  // A list is a scalar element whose value is an array, while the repeating type above is an array
  // in both of its ids; the kind tests rely on this difference.
  ZemDcComplexTypeImpl list{ZEMDC_XMLELEMSCALAR, ZEMDC_ARRAY, &single};
  ZemDcComplexTypeImpl unknown{ZEMDC_XMLELEMUNKNOWN, ZEMDC_STRING, &single};
  ZemDcComplexTypeImpl settableArray{ZEMDC_VARIABLE, ZEMDC_VARIABLE, &single};
  ZemDcComplexTypeImpl record{ZEMDC_RAWPRIMITIVE, ZEMDC_STRING, nullptr};
  ZemDcComplexTypeImpl recordGroup{ZEMDC_RAWGROUP, ZEMDC_RAWGROUP, nullptr};

  FieldTypes() {
    // The list is built once by the lambda and serves every FieldTypes object.
    static const ZemDcTypeIdList strings = [] {
      ZemDcTypeIdList list;
      list.add(ZEMDC_STRING);
      return list;
    }();
    single.setCanSetTypes(strings);
    stringValue.setCanSetTypes(strings);
  }

  // The tests declare their FieldTypes before the definitions made from it, so the types are
  // destroyed last.
  static ZemRef<ZemDcDefinition> def(const ZemDcComplexType& type) {
    ZemRef<ZemDcDefinition> made = ZemDcDefinition::getNone();
    made->setComplexType(&type, false);
    return made;
  }
};

// An object array whose elements are handed out as settable views.
class ViewArray : public ZemDcArray {
 public:
  ViewArray() : inner_(zemDcCreate<ZemDcObjectArray>(VobFastHeapRef())) {}
  ZemDcTypeId getClassId() const override { return ZEMDC_ARRAY; }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcComplexTypeHelper::getArray();
  }
  bool hasActualValue() const override { return true; }
  // Gives an empty reference, so this fake does not suit a test that needs a real copy.
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  uint32_t getLen() const override { return inner_->getLen(); }
  void setLen(uint32_t length) override { inner_->setLen(length); }
  ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) override {
    // Asking for an element past the end grows the array first: index 1 of an empty array makes
    // its length 2. This lets an item assignment write to a slot that did not exist before.
    if (index >= inner_->getLen()) inner_->setLen(index + 1);
    // The result is a view on the slot in inner_, so setting it changes what stored() returns for
    // the same index.
    return ZemDcArrayElement::getAt(rc, ZemDcRef<ZemDcArray>(inner_.get()), index, options);
  }
  // The stored element itself.
  ZemDcObjectRef stored(uint32_t index) {
    VobRc rc;
    return inner_->getAt(rc, index, 0);
  }

 private:
  ZemDcRef<ZemDcObjectArray> inner_;
};

inline ZemDcObjectRef text(const char* value) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value));
}

inline std::string stringTextOf(const ZemDcObjectRef& object) {
  ZemDcRef<ZemDcString> string(object);
  return string ? string->getString().toString() : std::string("<none>");
}
