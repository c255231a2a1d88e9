// Test doubles of data-core classes that this library does not build: a
// value of any class id with scripted text form and conversions, and a
// field that hands out a held value as its supported type.
#pragma once
#include <functional>
#include <vector>

#include "vobutil/error.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/string_value.h"
#include "zemdata/value.h"
#include "zemutil/return_codes.h"

// A comparable value reporting `id` as its class; converts by a script.
class FakeValue : public ZemDcComparable, public ZemDcValue {
 public:
  using Converter = std::function<ZemDcObjectRef(VobRc&, ZemDcTypeId)>;
  FakeValue(ZemDcTypeId id, const char* text) : id_(id), text_(text) {}

  ZemDcTypeId getClassId() const override { return id_; }
  const ZemDcComplexType& getComplexType() const override {
    return ZemDcComplexTypeHelper::getValue(id_);
  }
  void* cast(ZemDcTypeId id) override {
    if (id == id_) return this;
    if (id == ZEMDC_COMPARABLE) return static_cast<ZemDcComparable*>(this);
    if (id == ZEMDC_VALUE) return static_cast<ZemDcValue*>(this);
    return ZemDcObject::cast(id);
  }
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t) const override {
    return ZemDcObjectRef(zemDcCreate<FakeValue>(heap, id_, text_.c_str()));
  }
  CompareResult compare(const ZemDcObjectRef&, const ZemDcCompareParams*) const override {
    ++compares;
    return CMP_EQUAL;
  }

  Converter converter;
  std::vector<ZemDcTypeId> converted;
  mutable int compares = 0;
  int referencedCalls = 0;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t) const override {
    return zemDcCreate<ZemDcString>(heap, VobUniString(text_.c_str()));
  }
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef&, ZemDcTypeId type,
                         uint32_t) const override {
    const_cast<FakeValue*>(this)->converted.push_back(type);
    return converter ? converter(rc, type) : ZemDcObjectRef();
  }
  void referenced() override { ++referencedCalls; }

 private:
  ZemDcTypeId id_;
  std::string text_;
};

// A settable field whose supported and can-set lists are given; it hands
// out its value for any supported type.
class FakeField : public ZemDcField {
 public:
  FakeField(const ZemDcTypeIdList& supported, const ZemDcTypeIdList& canSet)
      : supported_(supported), canSet_(canSet) {
    type_.setSupportedTypes(supported_);
    type_.setCanSetTypes(canSet_);
  }
  ZemDcTypeId getClassId() const override { return ZEMDC_FIELD; }
  const ZemDcComplexType& getComplexType() const override { return type_; }
  bool hasActualValue() const override { return static_cast<bool>(value); }
  ZemDcObjectRef clone(const VobFastHeapRef&, uint32_t) const override { return ZemDcObjectRef(); }
  void setNothing() override {
    value = ZemDcObjectRef();
    ++nothingCalls;
  }
  // A top-level field named by an unset-looking plain step.
  ZemDcRef<ZemDcField> getParent() const override { return ZemDcRef<ZemDcField>(); }
  void getPathItem(ZemDcPathItem& item) const override {
    item.set(ZemDcPathItem::TYPE_FIELD, VobUniString(), -1, VobUniString(), ZemDcRef<ZemDcValue>());
  }
  int32_t getArrayIndex() const override { return 0; }
  void write(VobRc&, ZemDataBuffer&, const ZemEncoding&, uint32_t) override {}

  ZemDcObjectRef value;
  std::vector<ZemDcTypeId> asked;
  int nothingCalls = 0;
  uint32_t setOptions = 0;

 protected:
  void setValue(VobRc&, const ZemDcObjectRef& v, uint32_t options) override {
    value = v;
    setOptions = options;
  }
  ZemDcObjectRef getSupportedType(VobRc&, ZemDcTypeId type) const override {
    const_cast<FakeField*>(this)->asked.push_back(type);
    return value;
  }

 private:
  ZemDcTypeIdList supported_;
  ZemDcTypeIdList canSet_;
  ZemDcComplexTypeImpl type_{ZEMDC_FIELD, ZEMDC_NONE, nullptr};
};

inline ZemDcRef<FakeValue> fake(ZemDcTypeId id, const char* text,
                                const VobFastHeapRef& heap = VobFastHeapRef()) {
  return zemDcCreate<FakeValue>(heap, id, text);
}

inline ZemDcRef<FakeField> field(std::initializer_list<int> supported,
                                 std::initializer_list<int> canSet = {}) {
  ZemDcTypeIdList s, c;
  for (int id : supported) s.add(static_cast<ZemDcTypeId>(id));
  for (int id : canSet) c.add(static_cast<ZemDcTypeId>(id));
  return zemDcCreate<FakeField>(VobFastHeap::create(0), s, c);
}

// Raises a full error with the given code from inside a conversion.
inline ZemDcObjectRef raiseFull(uint32_t code, const char* detail) {
  VobErrorFull error(code, "X", ZEMOP_CORE, "ZEMOP_CORE", 0, nullptr, 0, VobError::ERROR, 1, "f",
                     "", "x", "", detail, nullptr);
  error.raise();
}
