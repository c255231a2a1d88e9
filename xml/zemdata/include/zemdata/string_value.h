// ZemDcString: the text value (type id 7), and the form in which every
// value gives its text.
#pragma once
#include "vobutil/uni_string.h"
#include "zemdata/value.h"

class ZEM_EXPORT ZemDcString : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_STRING;

  explicit ZemDcString(const VobUniString& text) : text_(text) {}
  ZemDcString(const ZemDcString& other)
      : ZemDcObject(), ZemDcComparable(), ZemDcValue(), text_(other.text_) {}

  const VobUniString& getString() const { return text_; }
  // A new string value on the heap holding the text as given.
  static ZemDcRef<ZemDcString> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                          const VobUniString& text, uint32_t options);

  ZemDcTypeId getClassId() const override { return ZEMDC_STRING; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override;
  EqualResult equal(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const override;

  // This text followed by the other's; null for a null other.
  ZemDcRef<ZemDcString> cat(const ZemDcRef<ZemDcString>& other) const;
  // `count` units from `start`, cut at the end; 20312 for a start at or
  // beyond the end.
  ZemDcRef<ZemDcString> substr(VobRc& rc, uint32_t start, uint32_t count) const;
  // The units from `from` up to `to`; negative positions count from the end.
  ZemDcRef<ZemDcString> slice(int32_t from, int32_t to) const;
  // The one unit at the position; 20312 outside the text.
  ZemDcRef<ZemDcString> at(VobRc& rc, int32_t position) const;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;

 private:
  // A new string value on this value's own heap.
  ZemDcRef<ZemDcString> onOwnHeap(const VobUniString& text) const;

  VobUniString text_;
};
