// ZemDcXmlElemArray: the field of the occurrences of a repeating element,
// as an array of item fields. ZemDcXmlElemArrayChild repeats under an
// element field; ZemDcXmlElemArrayRoot is a detached array of document
// elements.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "zemdata/array.h"
#include "zemdata/xml_elem_base.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

class ZemDcXmlElemArrayItem;

class ZEM_EXPORT ZemDcXmlElemArray : public ZemDcXmlElemBase, public ZemDcArray {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEMARRAY;

  // The most elements one creation adds: writing to a huge index is
  // refused instead of filling the document with empty elements.
  static constexpr uint32_t MAX_NEW_ELEMENTS = 100000;

  ~ZemDcXmlElemArray() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEMARRAY; }
  const ZemDcComplexType& getComplexType() const override;
  bool hasActualValue() const override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  void* cast(ZemDcTypeId id) override;
  VobFastHeapRef createDefaultHeap() const override;

  // ---- array ----
  uint32_t getLen() const override;
  void setLen(uint32_t length) override;
  ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) override;

  // ---- field ----
  void setNothing() override;
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  ZemUtRange getArrayLenRange() const override;
  void setDirty() override;
  VobUniString getTranslPrefix(VobRc& rc) override;
  // Repeating elements cannot be imported.
  ZemDcXmlField* import(ZemDcXmlField& field, uint32_t options) override;
  void handleEvent(Event event, ZemDcXmlTypedField* field, int32_t index) override;

  // The element at the index, created when missing; null on failure.
  virtual XERCES_CPP_NAMESPACE::DOMElement* createElement(VobRc& rc, uint32_t index) = 0;
  // The element at the index, or null; searches as far as needed.
  virtual XERCES_CPP_NAMESPACE::DOMElement* findElement(uint32_t index) = 0;

 protected:
  ZemDcXmlElemArray(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                    const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                    const VobFastHeapRef& heap);
  ZemDcXmlElemArray(const ZemDcXmlElemArray& other, const VobFastHeapRef& heap);

  void removeNsDeclFromChildren(const VobUniString& prefix) override;
  // findElement to the end.
  void findAll() { findElement(0x7FFFFFFF); }
  // Calls fn with every item made so far, in index order.
  template <typename Fn>
  void forEachItem(Fn fn) const {
    for (const auto& entry : items_) fn(*entry.second);
  }
  // The item of the index, or null when none was made.
  ZemDcXmlElemArrayItem* findItem(uint32_t index) const;
  // Refuses (20203) a creation that would add more than MAX_NEW_ELEMENTS.
  bool checkGrowth(VobRc& rc, uint32_t index) const;
  // Tells the parent element field that elements came or went.
  void notifyParent(Event event, int32_t index);
  // Takes deep copies of the source's elements and an item for each item
  // of the source.
  void copyElements(const ZemDcXmlElemArray& source);

  // The elements found or created, by index; entries at or beyond the
  // count are not read before they are filled again.
  std::vector<XERCES_CPP_NAMESPACE::DOMElement*> elements_;
  uint32_t count_ = 0;
  bool allFound_ = false;

 private:
  // The item of the index, made when missing; no reference is taken.
  ZemDcXmlElemArrayItem& itemAt(uint32_t index);

  // Owned; made by getAt and kept for the array's life. Kept apart from
  // the elements so that an item for a high index costs no element slots.
  std::map<uint32_t, ZemDcXmlElemArrayItem*> items_;
};

class ZEM_EXPORT ZemDcXmlElemArrayChild : public ZemDcXmlElemArray {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEMARRAYCHILD;

  // The declaration comes from the declaration use; the parent is an
  // element field.
  ZemDcXmlElemArrayChild(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                         const ZemSchDeclUse* declUse, const VobFastHeapRef& heap);

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEMARRAYCHILD; }
  void* cast(ZemDcTypeId id) override;
  XERCES_CPP_NAMESPACE::DOMElement* createElement(VobRc& rc, uint32_t index) override;
  XERCES_CPP_NAMESPACE::DOMElement* findElement(uint32_t index) override;
};

class ZEM_EXPORT ZemDcXmlElemArrayRoot : public ZemDcXmlElemArray {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLELEMARRAYROOT;

  // No parent; the declaration of the document's root element.
  ZemDcXmlElemArrayRoot(ZemDcXmlId* id, ZemDcXmlField* doc);
  // The copy that clone makes.
  ZemDcXmlElemArrayRoot(const ZemDcXmlElemArray& source, uint32_t options,
                        const VobFastHeapRef& heap);

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLELEMARRAYROOT; }
  void* cast(ZemDcTypeId id) override;
  XERCES_CPP_NAMESPACE::DOMElement* createElement(VobRc& rc, uint32_t index) override;
  XERCES_CPP_NAMESPACE::DOMElement* findElement(uint32_t index) override;

 private:
  // The DOM document the elements belong to; a document that replaced its
  // DOM took them along.
  XERCES_CPP_NAMESPACE::DOMDocument* dom_ = nullptr;
};
