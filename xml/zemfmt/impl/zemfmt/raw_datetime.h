// ZemRawDateTime: the raw primitive of a date-time field. Its text is read
// and written through the definition's pattern (ZemDateTimeFormat) and
// padded and justified like a string's; date-times have no binary form.
#pragma once
#include <memory>

#include "vobutil/uni_string.h"
#include "zemfmt/raw_primitive_item.h"
#include "zempatt/datetime_format.h"

class VobDateTimeDefImpl;

// The compiled pattern of a definition (shared, immutable), or null when
// the pattern does not compile.
ZEMMDR_EXPORT std::shared_ptr<const ZemDateTimeFormat> zemDateTimeFormatOf(
    const VobDateTimeDefImpl& def);

class ZEMMDR_EXPORT ZemRawDateTime : public ZemRawPrimitive {
 public:
  using ZemRawPrimitive::ZemRawPrimitive;

  void validate(ZemActor& actor) override;
  // The definition's pattern; a refused pattern, or one whose width the
  // field cannot take, raises 21002.
  std::unique_ptr<ZemDateTimeFormat> createDateTimeFormatter(ZemActor& actor);
  // The padded text of the value, kept for the value last asked for, so
  // that measuring and then writing formats once.
  const VobUniString& formatTextDateTimeToStr(ZemActor& actor, const ValueRef& value);

 protected:
  bool formatTextValue(ZemActor& actor) override;
  uint32_t getTextValueLength(ZemActor& actor, const ValueRef& value) override;
  void parseTextValue(ZemActor& actor) override;

 private:
  // The pattern of a definition that was validated before.
  std::shared_ptr<const ZemDateTimeFormat> checkedFormat() const;

  VobUniString m_lastText;
  const ZemDcValue* m_lastValue = nullptr;
  ValueRef m_lastHeld;
};
