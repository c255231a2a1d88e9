// The kinds of XML type information: element-only content, simple content
// (over the type information of the content type), and the simple types:
// strings, QNames and the value types of the built-in table with what their
// handlers need from the facets (digits, date pattern, boolean words, zero
// duration form, binary encoding). Lists are in xml_list.h.
#pragma once

#include <cstdint>

#include "zemdata/xml_builtin_types.h"
#include "zemdata/xml_type_info.h"

class ZemSchSimpleTypeDef;

// Complex types with empty or element-only content: no value.
class ZEM_EXPORT ZemDcXmlElemOnlyTypeInfo : public ZemDcXmlTypeInfo {
 public:
  explicit ZemDcXmlElemOnlyTypeInfo(ZemSchTypeDef& type) : ZemDcXmlTypeInfo(type) {}
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  ZemUtRange getValueLenRange() const override { return ZemUtRange(0, 0); }
  ZemUtRange getArrayLenRange() const override { return ZemUtRange(1, 1); }
  // Such a type has no value: the internal check fails.
  ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) override;
  VobUniString getSampleValue(const VobUniString& name, int32_t& counter) override;
  const ZemDcComplexType& getValueComplexType() const override;
};

// Complex types with simple or mixed content: the value is that of the
// content simple type.
class ZEM_EXPORT ZemDcXmlComplexTypeInfo : public ZemDcXmlTypeInfo {
 public:
  ZemDcXmlComplexTypeInfo(ZemSchTypeDef& type, ZemDcXmlTypeInfo& content)
      : ZemDcXmlTypeInfo(type), content_(content) {}
  ZemDcXmlTypeInfo& getContentTypeInfo() const { return content_; }

  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  bool isVariableType() const override { return content_.isVariableType(); }
  ZemUtRange getValueLenRange() const override { return content_.getValueLenRange(); }
  ZemUtRange getArrayLenRange() const override { return content_.getArrayLenRange(); }
  ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) override {
    return content_.parseValue(rc, text, options);
  }
  VobUniString getSampleValue(const VobUniString& name, int32_t& counter) override {
    return content_.getSampleValue(name, counter);
  }
  const ZemDcComplexType& getValueComplexType() const override {
    return content_.getValueComplexType();
  }

 private:
  ZemDcXmlTypeInfo& content_;
};

class ZEM_EXPORT ZemDcXmlSimpleTypeInfo : public ZemDcXmlTypeInfo {
 public:
  ZemSchSimpleTypeDef& getSimpleTypeDef() const;
  // The length facets of the type.
  ZemUtRange getValueLenRange() const override;
  ZemUtRange getArrayLenRange() const override { return ZemUtRange(1, 1); }
  // The first enumeration value, else the type's own sample.
  VobUniString getSampleValue(const VobUniString& name, int32_t& counter) override;
  virtual VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) = 0;

 protected:
  explicit ZemDcXmlSimpleTypeInfo(ZemSchTypeDef& type) : ZemDcXmlTypeInfo(type) {}
};

// Atomic types: parsing without a field goes through a fresh handler.
class ZEM_EXPORT ZemDcXmlAtomicTypeInfo : public ZemDcXmlSimpleTypeInfo {
 public:
  ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) override;

 protected:
  explicit ZemDcXmlAtomicTypeInfo(ZemSchTypeDef& type) : ZemDcXmlSimpleTypeInfo(type) {}
};

// anySimpleType and the string-derived types.
class ZEM_EXPORT ZemDcXmlStringTypeInfo : public ZemDcXmlAtomicTypeInfo {
 public:
  explicit ZemDcXmlStringTypeInfo(ZemSchTypeDef& type) : ZemDcXmlAtomicTypeInfo(type) {}
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  const ZemDcComplexType& getValueComplexType() const override;
  // "en" for languages; otherwise the name between "__" pairs (with the
  // counter for IDs), fitted to the first length facet.
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;
};

// QName and NOTATION.
class ZEM_EXPORT ZemDcXmlQNameTypeInfo : public ZemDcXmlAtomicTypeInfo {
 public:
  explicit ZemDcXmlQNameTypeInfo(ZemSchTypeDef& type) : ZemDcXmlAtomicTypeInfo(type) {}
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  // The prefix is resolved by the schema document's declarations.
  ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) override;
  const ZemDcComplexType& getValueComplexType() const override;
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;
  // The type of the xsi:type attribute.
  bool isXsiType() const;
};

// Types whose values come from a built-in entry.
class ZEM_EXPORT ZemDcXmlValueTypeInfo : public ZemDcXmlAtomicTypeInfo {
 public:
  ZemDcXmlValueTypeInfo(ZemSchTypeDef& type, const ZemDcXmlBuiltinType& entry)
      : ZemDcXmlAtomicTypeInfo(type), entry_(entry) {}
  const ZemDcXmlBuiltinType& getEntry() const { return entry_; }
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  const ZemDcComplexType& getValueComplexType() const override { return entry_.getComplexType(); }
  // The entry's sample as this type's handler writes it.
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;

 private:
  const ZemDcXmlBuiltinType& entry_;
};

class ZEM_EXPORT ZemDcXmlDecimalTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  ZemDcXmlDecimalTypeInfo(ZemSchTypeDef& type, const ZemDcXmlBuiltinType& entry);
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  uint32_t getTotalDigits() const { return totalDigits_; }
  uint32_t getFractionDigits() const { return fractionDigits_; }

 private:
  uint32_t totalDigits_;
  uint32_t fractionDigits_;
};

class ZEM_EXPORT ZemDcXmlDoubleTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  using ZemDcXmlValueTypeInfo::ZemDcXmlValueTypeInfo;
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
};

class ZEM_EXPORT ZemDcXmlIntegerTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  using ZemDcXmlValueTypeInfo::ZemDcXmlValueTypeInfo;
  // 1 (-1 for non-positive types) moved into the range facets.
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;
};

class ZEM_EXPORT ZemDcXmlDateTimeTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  // The pattern facet decides the fraction digits and the zone form.
  ZemDcXmlDateTimeTypeInfo(ZemSchTypeDef& type, const ZemDcXmlBuiltinDateType& entry);
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  // -1: no restriction; else 0 to 9.
  int32_t getFractionDigits() const { return fractionDigits_; }
  // The zone option of ZemDcGBase::format: 0 zone, 1 "Z" for UTC, 2 none.
  uint32_t getZoneForm() const { return zoneForm_; }

 private:
  int32_t fractionDigits_ = -1;
  uint32_t zoneForm_ = 0;
};

class ZEM_EXPORT ZemDcXmlBooleanTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  ZemDcXmlBooleanTypeInfo(ZemSchTypeDef& type, const ZemDcXmlBuiltinType& entry);
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  // "true"/"false" may be written; else the digits.
  bool getWords() const { return words_; }

 private:
  bool words_;
};

class ZEM_EXPORT ZemDcXmlDurationTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  ZemDcXmlDurationTypeInfo(ZemSchTypeDef& type, const ZemDcXmlBuiltinType& entry);
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  // The text written for a zero duration.
  const VobUniString& getZeroForm() const { return *zeroForm_; }

 private:
  const VobUniString* zeroForm_;
};

class ZEM_EXPORT ZemDcXmlBinaryTypeInfo : public ZemDcXmlValueTypeInfo {
 public:
  // encodingOption: OPT_BINARY_HEX or OPT_BINARY_BASE64.
  ZemDcXmlBinaryTypeInfo(ZemSchTypeDef& type, const ZemDcXmlBuiltinType& entry,
                         uint32_t encodingOption)
      : ZemDcXmlValueTypeInfo(type, entry), encodingOption_(encodingOption) {}
  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  uint32_t getEncodingOption() const { return encodingOption_; }
  // The entry's three bytes in the type's encoding.
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;

 private:
  uint32_t encodingOption_;
};

// The process-wide texts of a zero duration, in the order they are tried
// against a pattern: "P0D", "P0Y", "P0M", "PT0S", "PT0M", "PT0H".
class ZEM_EXPORT ZemDcXmlDurationZeroForms {
 public:
  static constexpr uint32_t COUNT = 6;
  static const VobUniString& get(uint32_t index);
};
