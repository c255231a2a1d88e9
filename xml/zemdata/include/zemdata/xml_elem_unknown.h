// ZemDcXmlElemUnknown: the field of an element that has no declaration. It
// stands for the first element of its name and works on all of them through
// the repeating field that its parent gives for the same name.
#pragma once
#include "zemdata/xml_elem_scalar.h"

class ZemDcXmlElemArray;

class ZEM_EXPORT ZemDcXmlElemUnknown : public ZemDcXmlElemScalar {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEMUNKNOWN;

  // The declaration comes from the declaration use.
  ZemDcXmlElemUnknown(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                      const ZemSchDeclUse* declUse, const VobFastHeapRef& heap);

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEMUNKNOWN; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;

  void setNothing() override;
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  ZemUtRange getArrayLenRange() const override;
  void setDirty() override;

 protected:
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;

 private:
  // The parent's repeating field of this name, got once.
  ZemDcXmlElemArray* createArray() const;

  mutable ZemDcXmlElemArray* array_ = nullptr;
};
