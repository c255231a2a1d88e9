// ZemDcXmlElemScalar: the field of a single element: the first element of
// its name (and filter) under its parent, or the document element.
#pragma once
#include <vector>

#include "zemdata/xml_elem.h"

class ZEM_EXPORT ZemDcXmlElemScalar : public ZemDcXmlElem {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEMSCALAR;

  ZemDcXmlElemScalar(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                     const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                     const VobFastHeapRef& heap);
  // A detached copy for clone: its own identifier, no parent, the source's
  // document, declaration use and declaration.
  ZemDcXmlElemScalar(const ZemDcXmlElem& source, const VobFastHeapRef& heap);

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEMSCALAR; }
  void* cast(ZemDcTypeId id) override;
  ZemUtRange getArrayLenRange() const override;
  // A single element imports nothing: null.
  ZemDcXmlField* import(ZemDcXmlField& field, uint32_t options) override;
  // createElement for a caller that knows which children of the parent
  // element bear the field's name: a search looks at those (in document
  // order) instead of every child. A candidate that is no longer the
  // parent's child sends it down the whole search.
  XERCES_CPP_NAMESPACE::DOMElement* createElementAmong(
      VobRc& rc, const std::vector<const XERCES_CPP_NAMESPACE::DOMElement*>& candidates);

 protected:
  XERCES_CPP_NAMESPACE::DOMElement* findElementImpl() override;
  XERCES_CPP_NAMESPACE::DOMElement* createElementImpl(VobRc& rc) override;
};
