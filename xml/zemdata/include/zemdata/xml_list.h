// XML list values: the type information of a list type, the handler of a
// list field, the array view over the field's text (ZemDcXmlListArray) and
// its items (ZemDcXmlListItem). The array parses the text lazily and
// writes every item back as one text whenever an item changes; items are
// handler fields, so the item type's handler reads and writes them.
#pragma once

#include <cstdint>
#include <vector>

#include "zemdata/array.h"
#include "zemdata/xml_type_handler.h"
#include "zemdata/xml_type_infos.h"

class ZemDcXmlListArray;

class ZEM_EXPORT ZemDcXmlListTypeInfo : public ZemDcXmlSimpleTypeInfo {
 public:
  // The item type information is found (or made) under the same lock.
  ZemDcXmlListTypeInfo(ZemSchUpdateLock& lock, ZemSchSimpleTypeDef& type);
  ZemDcXmlTypeInfo& getItemTypeInfo() const { return item_; }

  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  ZemUtRange getValueLenRange() const override { return item_.getValueLenRange(); }
  // The length facets of a list count its items.
  ZemUtRange getArrayLenRange() const override;
  // A new object array of the parsed items, or null.
  ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) override;
  const ZemDcComplexType& getValueComplexType() const override { return listType_; }
  // Three item samples (within the length facets) joined by blanks.
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;

  // Parses every token of the text with the item type into the array; the
  // first failure ends it. Then the array gets the number of tokens.
  bool parseInto(VobRc& rc, const VobUniString& text, ZemDcArray& target) const;

 private:
  ZemDcComplexTypeImpl listType_;
  ZemDcXmlTypeInfo& item_;
};

class ZEM_EXPORT ZemDcXmlListTypeHandler : public ZemDcXmlTypeHandler {
 public:
  ZemDcXmlListTypeHandler(ZemDcXmlListTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlTypeHandler(info, heap) {}
  // Deletes the list array, or detaches it while it is referenced.
  ~ZemDcXmlListTypeHandler() override;

  // An array is copied in, a text parsed in; other values fail the check.
  void setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, const ZemDcObjectRef& value,
                uint32_t options) override;
  // For String the items joined by blanks; otherwise the list array.
  ZemDcObjectRef getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcTypeId type,
                          uint32_t options) override;
  // The next read parses the field text again.
  void reset() override;

 private:
  ZemDcXmlListArray& getArray(ZemDcXmlTypeHandlerField* field);
  const ZemDcXmlListTypeInfo& listInfo() const;

  ZemDcXmlListArray* array_ = nullptr;
};

class ZEM_EXPORT ZemDcXmlListItem : public ZemDcObject, public ZemDcXmlTypeHandlerField {
 public:
  ZemDcXmlListItem(ZemDcXmlListArray& parent, uint32_t index);
  ~ZemDcXmlListItem() override;

  const VobUniString& getText() const { return text_; }
  void setText(const VobUniString& text) { text_ = text; }
  ZemDcXmlTypeHandler* getHandler() const { return handler_.get(); }
  bool isDetached() const { return !handler_; }
  // Loses the handler; the parent goes on without this item.
  void detach();

  ZemDcTypeId getClassId() const override { return ZEMDC_OBJECT; }
  const ZemDcComplexType& getComplexType() const override;
  bool hasActualValue() const override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;

  ZemDcField* getField() override;
  ZemDcXmlElem* getXmlElem() override;
  // Empties the item text and writes the list back.
  void emptyField(VobRc& rc) override;
  // Stores the text (the item at the end grows the list) and writes the
  // list back.
  void setFieldText(VobRc& rc, const VobUniString& text) override;
  // 20204 for an empty item (the empty text is still given).
  VobUniString getFieldText(VobRc& rc) override;
  ZemDcXmlDoc* getXmlDoc() override;

 protected:
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;
  // A reference on an item holds its list array.
  void referenced() override;
  void unreferenced() override;

 private:
  ZemDcObjectRef valueAs(VobRc& rc, ZemDcTypeId type, uint32_t options) const;

  ZemDcXmlListArray* parent_;
  VobUniString text_;
  ZemDcXmlTypeHandlerRef handler_;
  uint32_t index_;
  ZemDcXmlListArray* heldParent_ = nullptr;
};

class ZEM_EXPORT ZemDcXmlListArray : public ZemDcArray {
 public:
  ZemDcXmlListArray(const ZemDcXmlListTypeInfo& info, ZemDcXmlTypeHandlerField& field);
  ~ZemDcXmlListArray() override;

  uint32_t getLen() const override;
  void setLen(uint32_t length) override;
  ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) override;
  void setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value, uint32_t options) override;

  ZemDcTypeId getClassId() const override { return ZEMDC_ARRAY; }
  const ZemDcComplexType& getComplexType() const override;
  bool hasActualValue() const override;
  // An object array of copies of the item values.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;

  const ZemDcXmlListTypeInfo& getTypeInfo() const { return info_; }
  ZemDcXmlTypeHandlerField& getListField() const { return *field_; }
  bool isStale() const { return stale_; }
  bool isDetached() const { return detached_; }
  // The next read parses the field text again; item caches are forgotten.
  void markStale();
  // Parses the field text into the items when stale; false with rc set
  // when the text cannot be read (the array stays stale).
  bool parse(VobRc& rc) const;
  // Writes the items' texts, joined by blanks, to the list field.
  void writeBack(VobRc& rc);
  // The item at the index, the list growing by one at the end; null with
  // 20203 beyond.
  ZemDcXmlListItem* itemAt(VobRc& rc, uint32_t index);
  // Accepts an item text at the index: below the count, or at the count
  // (the list grows); 20203 beyond.
  bool acceptItemText(VobRc& rc, uint32_t index);
  // The handler went away: items lose theirs, unreferenced ones go.
  void detach();

 protected:
  // A reference on the array holds the list field.
  void referenced() override;
  void unreferenced() override;

 private:
  ZemDcXmlListItem* grow();

  const ZemDcXmlListTypeInfo& info_;
  ZemDcXmlTypeHandlerField* field_;
  mutable bool stale_ = true;
  bool detached_ = false;
  mutable std::vector<ZemDcXmlListItem*> items_;
  mutable uint32_t count_ = 0;
  ZemDcField* heldField_ = nullptr;
};
