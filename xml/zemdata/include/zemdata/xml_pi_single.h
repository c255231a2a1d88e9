// ZemDcXmlPiSingle: the field of a processing instruction ("pi()"): the
// first instruction of its target under a document or an element; its
// value is the instruction's data.
#pragma once
#include "zemdata/xml_field.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
class DOMProcessingInstruction;
XERCES_CPP_NAMESPACE_END

class ZEM_EXPORT ZemDcXmlPiSingle : public ZemDcXmlField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLPISINGLE;

  // Under a document or an element field; no document of its own.
  ZemDcXmlPiSingle(ZemDcXmlId* id, ZemDcXmlField* parent, const VobFastHeapRef& heap);
  // A detached copy holding a deep clone of the source's instruction.
  ZemDcXmlPiSingle(const ZemDcXmlPiSingle& source, const VobFastHeapRef& heap);
  ~ZemDcXmlPiSingle() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLPISINGLE; }
  const ZemDcComplexType& getComplexType() const override;
  bool hasActualValue() const override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  void* cast(ZemDcTypeId id) override;

  // The instruction, looked up again after a dirty mark.
  const XERCES_CPP_NAMESPACE::DOMProcessingInstruction* getPi() const;
  // The instruction, created when missing.
  XERCES_CPP_NAMESPACE::DOMProcessingInstruction* createPi(VobRc& rc);

  void setNothing() override;
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  // "pi()".
  void getPathItem(ZemDcPathItem& item) const override;

 protected:
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;

 private:
  XERCES_CPP_NAMESPACE::DOMProcessingInstruction* findPi() const;
  XERCES_CPP_NAMESPACE::DOMNode* getParentNode() const;
  XERCES_CPP_NAMESPACE::DOMNode* createParentNode(VobRc& rc);

  mutable XERCES_CPP_NAMESPACE::DOMProcessingInstruction* pi_ = nullptr;
  // Under a document the field owns its identifier; under an element the
  // element's children map does.
  bool ownsId_ = false;
};
