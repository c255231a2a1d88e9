// The value handlers of complex types and atomic simple types. Atomic
// handlers cache the last value they wrote or read; toText and fromText
// carry each type's rules (XML characters of strings, digit facets, date
// patterns, boolean words, zero durations, binary encodings, QNames).
#pragma once

#include <cstdint>

#include "zemdata/xml_type_handler.h"
#include "zemdata/xml_type_infos.h"

// Complex types without simple content: only white space may be set.
class ZEM_EXPORT ZemDcXmlElemOnlyTypeHandler : public ZemDcXmlTypeHandler {
 public:
  ZemDcXmlElemOnlyTypeHandler(ZemDcXmlTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlTypeHandler(info, heap) {}
  void setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, const ZemDcObjectRef& value,
                uint32_t options) override;
  // Such an element has no value: the internal check fails.
  ZemDcObjectRef getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcTypeId type,
                          uint32_t options) override;
  const ZemDcComplexType& getComplexType(const ZemDcXmlTypeHandlerField* field, FieldType kind,
                                         const ZemDcXmlComplexTypeInfo* complexInfo) override;
  void reset() override {}
};

// Complex types with simple or mixed content: the content type's handler
// on the same field.
class ZEM_EXPORT ZemDcXmlComplexTypeHandler : public ZemDcXmlTypeHandler {
 public:
  ZemDcXmlComplexTypeHandler(ZemDcXmlComplexTypeInfo& info, const VobFastHeapRef& heap);
  void setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, const ZemDcObjectRef& value,
                uint32_t options) override;
  ZemDcObjectRef getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcTypeId type,
                          uint32_t options) override;
  const ZemDcComplexType& getComplexType(const ZemDcXmlTypeHandlerField* field, FieldType kind,
                                         const ZemDcXmlComplexTypeInfo* complexInfo) override;
  void reset() override { content_->reset(); }
  ZemDcXmlTypeHandler& getContentHandler() const { return *content_; }

 private:
  ZemDcXmlTypeHandlerRef content_;
};

class ZEM_EXPORT ZemDcXmlAtomicTypeHandler : public ZemDcXmlTypeHandler {
 public:
  void setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, const ZemDcObjectRef& value,
                uint32_t options) override;
  ZemDcObjectRef getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcTypeId type,
                          uint32_t options) override;
  void reset() override { cached_.reset(); }
  // The text to write for the value (which may be replaced by the value
  // actually written); empty with the failure in rc.
  virtual VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                              uint32_t options);
  // The value of the text; null with the failure in rc.
  virtual ZemDcObjectRef fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                  const VobUniString& text, ZemDcTypeId type, uint32_t options) = 0;
  const ZemDcObjectRef& getCachedValue() const { return cached_; }

 protected:
  ZemDcXmlAtomicTypeHandler(ZemDcXmlTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlTypeHandler(info, heap) {}
  // The value as text through the data core's String conversion.
  static VobUniString defaultToText(VobRc& rc, ZemDcObjectRef& value, uint32_t options);
  // The heap of values made for the field: its document's, else global.
  static VobFastHeapRef valueHeap(ZemDcXmlTypeHandlerField* field);

 private:
  ZemDcObjectRef cached_;
};

class ZEM_EXPORT ZemDcXmlStringTypeHandler : public ZemDcXmlAtomicTypeHandler {
 public:
  ZemDcXmlStringTypeHandler(ZemDcXmlStringTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlAtomicTypeHandler(info, heap) {}
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
  ZemDcObjectRef fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field, const VobUniString& text,
                          ZemDcTypeId type, uint32_t options) override;

 private:
  static uint32_t adjustOptions(ZemDcXmlTypeHandlerField* field, uint32_t options);
};

class ZEM_EXPORT ZemDcXmlValueTypeHandler : public ZemDcXmlAtomicTypeHandler {
 public:
  ZemDcXmlValueTypeHandler(ZemDcXmlValueTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlAtomicTypeHandler(info, heap) {}
  // The entry's parse function on the field's heap.
  ZemDcObjectRef fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field, const VobUniString& text,
                          ZemDcTypeId type, uint32_t options) override;

 protected:
  const ZemDcXmlValueTypeInfo& valueInfo() const;
};

class ZEM_EXPORT ZemDcXmlDecimalTypeHandler : public ZemDcXmlValueTypeHandler {
 public:
  using ZemDcXmlValueTypeHandler::ZemDcXmlValueTypeHandler;
  // The default text cut to the digit facets.
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
};

// A double field keeps a 64-bit integer that no double holds: it writes
// the integer's own text (a double's lexical form too) and reads an
// integer text asked for as a 64-bit integer digit by digit.
class ZEM_EXPORT ZemDcXmlDoubleTypeHandler : public ZemDcXmlValueTypeHandler {
 public:
  using ZemDcXmlValueTypeHandler::ZemDcXmlValueTypeHandler;
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
  ZemDcObjectRef fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field, const VobUniString& text,
                          ZemDcTypeId type, uint32_t options) override;
};

class ZEM_EXPORT ZemDcXmlDateTimeTypeHandler : public ZemDcXmlValueTypeHandler {
 public:
  using ZemDcXmlValueTypeHandler::ZemDcXmlValueTypeHandler;
  // The fraction digits and zone form of the type's pattern.
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
};

class ZEM_EXPORT ZemDcXmlBooleanTypeHandler : public ZemDcXmlValueTypeHandler {
 public:
  using ZemDcXmlValueTypeHandler::ZemDcXmlValueTypeHandler;
  // Words or digits as the type's pattern allows.
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
};

class ZEM_EXPORT ZemDcXmlDurationTypeHandler : public ZemDcXmlValueTypeHandler {
 public:
  using ZemDcXmlValueTypeHandler::ZemDcXmlValueTypeHandler;
  // A zero duration in the type's zero form.
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
};

class ZEM_EXPORT ZemDcXmlBinaryTypeHandler : public ZemDcXmlValueTypeHandler {
 public:
  using ZemDcXmlValueTypeHandler::ZemDcXmlValueTypeHandler;
  // Both directions in the type's own encoding, whatever the options say.
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
  ZemDcObjectRef fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field, const VobUniString& text,
                          ZemDcTypeId type, uint32_t options) override;
};

class ZEM_EXPORT ZemDcXmlQNameTypeHandler : public ZemDcXmlAtomicTypeHandler {
 public:
  ZemDcXmlQNameTypeHandler(ZemDcXmlQNameTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlAtomicTypeHandler(info, heap) {}
  // Finds or makes the namespace declaration of the name at the element.
  VobUniString toText(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcObjectRef& value,
                      uint32_t options) override;
  // Resolves the prefix at the field's element.
  ZemDcObjectRef fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field, const VobUniString& text,
                          ZemDcTypeId type, uint32_t options) override;
};
