// ZemDcRawPrimitive: the container of a primitive item, holding one value
// of its field type's value class.
#pragma once
#include "zemdata/value.h"
#include "zemfmt/raw_field.h"

class ZEMMDR_EXPORT ZemDcRawPrimitive : public ZemDcRawField {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_RAWPRIMITIVE;

  ZemDcRawPrimitive(const VobDataDef& def, const ZemDcRawFieldType* type, bool noDefHold,
                    const VobFastHeapRef& heap);
  ZemDcRawPrimitive(ZemDcRawParent& parent, const VobDataDef& def, const VobGroupItem* item,
                    int32_t arrayIndex, const ZemDcRawFieldType* type);
  ~ZemDcRawPrimitive() override;

  ZemDcTypeId getClassId() const override { return ZEMDC_RAWPRIMITIVE; }
  void* cast(ZemDcTypeId id) override;
  bool hasActualValue() const override { return !value_.isNull(); }
  VobFastHeapRef createDefaultHeap() const override;

  // The value set, else the definition's default when the field has a
  // value by default; null otherwise.
  ZemDcRef<ZemDcValue> getValue() const;
  // Set, or supplied by the definition's default while the enclosing
  // structure is present.
  bool hasValue() const override;
  // The definition's default value (made once), or null.
  ZemDcObjectRef getDefaultValue(VobRc& rc) const override;
  ZemDcTypeId getValueType() const { return getType()->getValueTypeId(); }
  // Stores a value of the field's value type (null clears) and reports a
  // flip of presence to the parent.
  void setValue(const ZemDcRef<ZemDcValue>& value);
  void setNothing() override { setValue(ZemDcRef<ZemDcValue>()); }

  // A value of the field's value type read from the text.
  ZemDcRef<ZemDcValue> createValue(VobRc& rc, const VobUniString& text, uint32_t options) const;
  // The same from a stored definition text with backslash escapes.
  ZemDcRef<ZemDcValue> createValueFromLDAP(VobRc& rc, const std::u16string& text,
                                           uint32_t options) const;
  static ZemDcRef<ZemDcValue> createValueFromLDAP(VobRc& rc, const VobFastHeapRef& heap,
                                                  ZemDcTypeId type, const std::u16string& text,
                                                  uint32_t options);
  // A string value holding the stored definition text with its escapes
  // resolved; null and 20202 when the text does not resolve.
  static ZemDcRef<ZemDcValue> createStringFromLDAP(VobRc& rc, const VobFastHeapRef& heap,
                                                   const std::u16string& text);
  // Stores the value read from the text; a text that does not read leaves
  // the field as it was.
  void setString(VobRc& rc, const VobUniString& text, uint32_t options);

  // The number n in the field's number type; a number that does not fit
  // sets 20202 and leaves the field as it was.
  void setInt(VobRc& rc, int32_t n);
  // The value as a 32-bit integer (fractions cut toward zero); 0 and 20204
  // or 20202 on every error.
  int32_t getInt(VobRc& rc) const;

  // The value as text: numbers in decimal, other values through their
  // string form; empty and 20204 when the field has no value.
  VobUniString getString(VobRc& rc) const;

  ZemDcRawField* import(ZemDcRawParent* parent, const VobFastHeapRef& heap, int32_t arrayIndex,
                        uint32_t options) const override;
  void copyValuesFrom(const ZemDcRawField& source, uint32_t options) override;

 protected:
  ZemDcRawPrimitive(const ZemDcRawPrimitive& source, ZemDcRawParent* parent, int32_t arrayIndex,
                    uint32_t options, const VobFastHeapRef& heap);
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  // The current value as the type; 20204 "Field is empty." without one.
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;

 private:
  ZemDcRef<ZemDcValue> value_;
  mutable ZemDcRef<ZemDcValue> defaultValue_;
};
