// ZemDcXmlAttr: the field of one attribute of an element. Its value goes
// through its type handler; the attribute that an element's filter names
// is left alone while the element is cleaned.
#pragma once
#include "zemdata/xml_type_handler.h"
#include "zemdata/xml_type_handler_field.h"
#include "zemdata/xml_typed_field.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMAttr;
XERCES_CPP_NAMESPACE_END

class ZEM_EXPORT ZemDcXmlAttr : public ZemDcXmlTypedField,
                                public ZemDcCharData,
                                public ZemDcXmlTypeHandlerField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLATTR;

  // The declaration comes from the declaration use, which must be given.
  ZemDcXmlAttr(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
               const ZemSchDeclUse* declUse, bool isFilter, const VobFastHeapRef& heap);
  ZemDcXmlAttr(const ZemDcXmlAttr& other, const VobFastHeapRef& heap);
  ~ZemDcXmlAttr() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLATTR; }
  const ZemDcComplexType& getComplexType() const override;
  bool hasValue() const override;
  bool hasActualValue() const override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  void* cast(ZemDcTypeId id) override;

  // The attribute, looked up again after a dirty mark.
  XERCES_CPP_NAMESPACE::DOMAttr* getAttr() const;
  // The attribute, created when missing.
  XERCES_CPP_NAMESPACE::DOMAttr* createAttr(VobRc& rc);
  bool isFilter() const { return filter_; }

  VobUniString getCharData(VobRc& rc) const override;
  void setCharData(VobRc& rc, const VobUniString& text) override;

  using ZemDcXmlField::getField;
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override {
    return ZemDcXmlField::getField(rc, step, options);
  }
  void setNothing() override;
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  void getPathItem(ZemDcPathItem& item) const override;
  ZemUtRange getArrayLenRange() const override;
  ZemDcRef<ZemDcField> getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                   uint32_t options) override;
  void setDirty() override;
  VobUniString getTranslPrefix(VobRc& rc) override;
  // The prefix of the DOM attribute.
  VobUniString getRealPrefix(VobRc& rc) const;

  // ---- the type handler's view ----
  ZemDcField* getField() override { return this; }
  ZemDcXmlElem* getXmlElem() override;
  void emptyField(VobRc& rc) override;
  void setFieldText(VobRc& rc, const VobUniString& text) override;
  VobUniString getFieldText(VobRc& rc) override;
  ZemDcXmlDoc* getXmlDoc() override;

 protected:
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;
  ZemDcXmlTypeHandler& getTypeHandler() const { return *typeHandler_; }

 private:
  XERCES_CPP_NAMESPACE::DOMAttr* findAttr() const;
  // The filter attribute of an element that an element cleaner refills.
  bool keptByCleaner();

  mutable XERCES_CPP_NAMESPACE::DOMAttr* attr_ = nullptr;
  ZemDcXmlTypeHandlerRef typeHandler_;
  bool filter_;
};
