// ZemDcBinary: the byte-string value (type id 8). Its text form is
// hexadecimal, Base64 (OPT_BINARY_BASE64) or a list of byte numbers
// (COMPAT_FORMATS alone); parsing reads the same forms.
#pragma once
#include <cstdint>

#include "zemdata/value.h"

class ZemDcUInt32;

class ZEM_EXPORT ZemDcBinary : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_BINARY;

  ZemDcBinary() = default;
  ZemDcBinary(const ZemDcBinary&) = delete;
  ~ZemDcBinary() override;

  const uint8_t* getData() const { return data_; }
  uint8_t* getDataToSet() { return data_; }
  uint32_t getDataLen() const { return len_; }
  // Room for at least n bytes; the length never shrinks.
  void resize(uint32_t n);
  // Copies the bytes to the start of the storage.
  void setData(const void* bytes, uint32_t count);

  static ZemDcRef<ZemDcBinary> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                          const VobUniString& text, uint32_t options);
  static VobUniString toString(const void* bytes, uint32_t count, uint32_t options, int32_t lineLen,
                               const VobFastHeapRef& heap);

  ZemDcTypeId getClassId() const override { return ZEMDC_BINARY; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override;
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  CompareResult compare(const ZemDcObjectRef& other,
                        const ZemDcCompareParams* params) const override;
  EqualResult equal(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const override;

  // This value's bytes followed by the other's; null for a null other.
  ZemDcRef<ZemDcBinary> cat(const ZemDcRef<ZemDcBinary>& other) const;
  // The byte at the position; 20312 at or beyond the end.
  ZemDcRef<ZemDcUInt32> at(VobRc& rc, uint32_t position) const;
  // Bytes from `from` up to `to`; negative positions count from the end.
  ZemDcRef<ZemDcBinary> slice(int32_t from, int32_t to) const;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;

 private:
  void append(const void* bytes, uint32_t count);
  const VobFastHeapRef& createHeap(uint32_t sizeHint);
  ZemDcRef<ZemDcBinary> onOwnHeap() const;

  uint8_t* data_ = nullptr;
  uint32_t len_ = 0;
};
