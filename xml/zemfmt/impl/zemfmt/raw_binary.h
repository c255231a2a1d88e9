// ZemRawBinary: the raw primitive of a binary field, written as text (hex
// or Base64, optionally in lines and padded) or as the bytes themselves.
#pragma once
#include "zemfmt/raw_primitive_item.h"

class ZEMMDR_EXPORT ZemRawBinary : public ZemRawPrimitive {
 public:
  using ZemRawPrimitive::ZemRawPrimitive;

  void validate(ZemActor& actor) override;

 protected:
  bool formatBinValue(ZemActor& actor) override;
  bool formatTextValue(ZemActor& actor) override;
  uint32_t getBinValueLength(ZemActor& actor, const ValueRef& value) override;
  uint32_t getTextValueLength(ZemActor& actor, const ValueRef& value) override;
  void parseTextValue(ZemActor& actor) override;
  void parseBinValue(ZemActor& actor) override;

 private:
  const VobBinaryDef& binaryDef() const;
  // Stores a new binary value of the bytes in the container.
  void storeBytes(const void* bytes, uint32_t count);
  // The bytes the matched value took.
  uint32_t parseByRestrictions(ZemActor& actor);
};
