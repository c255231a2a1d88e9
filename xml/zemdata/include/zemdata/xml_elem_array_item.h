// ZemDcXmlElemArrayItem: the field of one occurrence of a repeating
// element. Its parent is the repeating element field, whose identifier it
// shares; it keeps its index for its whole life.
#pragma once
#include "zemdata/xml_elem.h"

class ZemDcXmlElemArray;

class ZEM_EXPORT ZemDcXmlElemArrayItem : public ZemDcXmlElem {
 public:
  ZemDcXmlElemArrayItem(ZemDcXmlElemArray& array, int32_t index, const VobFastHeapRef& heap);
  ~ZemDcXmlElemArrayItem() override;

  // Reports the class id of a single element (50).
  const ZemDcComplexType& getComplexType() const override;
  int32_t getArrayIndex() const override { return index_; }
  void setIndex(int32_t index) { index_ = index; }
  ZemUtRange getArrayLenRange() const override;
  ZemDcXmlField* import(ZemDcXmlField& field, uint32_t options) override;
  ZemDcXmlElemArray& getArray() const;

 protected:
  void unreferenced() override;
  XERCES_CPP_NAMESPACE::DOMElement* findElementImpl() override;
  XERCES_CPP_NAMESPACE::DOMElement* createElementImpl(VobRc& rc) override;

 private:
  int32_t index_;
};
