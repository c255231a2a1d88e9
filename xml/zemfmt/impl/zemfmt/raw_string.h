// ZemRawString: the raw primitive of a string field. Pads are stripped and
// applied by the justification; a field of open width without a pad whose
// values are listed is read by trying the listed values in order.
#pragma once
#include "zemfmt/raw_primitive_item.h"

class ZEMMDR_EXPORT ZemRawString : public ZemRawPrimitive {
 public:
  using ZemRawPrimitive::ZemRawPrimitive;

  void validate(ZemActor& actor) override;

 protected:
  bool formatTextValue(ZemActor& actor) override;
  uint32_t getTextValueLength(ZemActor& actor, const ValueRef& value) override;
  void parseTextValue(ZemActor& actor) override;

 private:
  // Writes a default given as bytes as those bytes; false for a field
  // with a value or a default of characters.
  bool formatByteDefault(ZemActor& actor);
  // The characters the matched value took.
  uint32_t parseByRestrictions(ZemActor& actor);
};
