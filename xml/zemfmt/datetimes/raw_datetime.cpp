/*
 * Carries date-time fields between record text and values through a compiled pattern. Reading
 * takes the field's text, parses it with the pattern, converts the result to the class the field's
 * container declares and stores it. Writing goes the other way: the value is converted to the
 * pattern's kind, formatted and padded to the lower width, and the text is remembered so that
 * measuring a value and then writing it formats once. Validation compiles the pattern on its own
 * and reports a bad definition, while reading and writing take the pattern from the thread's cache
 * and treat a refused one as a failed check.
 */
#include "zemfmt/raw_datetime.h"

#include <optional>

#include "datetimes/pattern_cache.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemdata/date_time.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/reader.h"
#include "zemfmt/text_helper.h"
#include "zemfmt/writer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrdt";

const VobDateTimeDef& dateTimeDef(const VobPrimitiveDef& def) {
  return vobRefCast<VobDateTimeDef>(const_cast<VobPrimitiveDef&>(def));
}

// A template because it is called with both the definition interface and its implementation class;
// 30 is used when the property has an error.
template <typename Def>
int32_t cutOffYear(const Def& def) {
  return def.cutOffYear().hasError() ? 30 : def.cutOffYear().value();
}

// The value as the given date/time class (a date becomes a dateTime at
// midnight, a dateTime a date of its day, ...).
ZemRawPrimitive::ValueRef asClass(const ZemRawPrimitive::ValueRef& value, ZemDcTypeId id) {
  // Null and a value already of the class come back as they are, so a null result means failure
  // only when the input was not null.
  if (!value || value->getClassId() == id) return value;
  auto* g = static_cast<ZemDcGBase*>(value->cast(ZEMDC_GBASE));
  if (!g) return {};
  VobRc rc;
  const ZemDcObjectRef made = zemCreateDateTimeValue(rc, VobFastHeapRef(), *g, id);
  if (rc.isError() || !made) return {};
  return ZemRawPrimitive::ValueRef(static_cast<ZemDcValue*>(made->cast(ZEMDC_VALUE)));
}

// Kinds other than DATE and TIME count as dateTime, the class that holds both parts.
ZemDcTypeId classOf(const ZemDateTimeFormat& format) {
  switch (format.getKind()) {
    case ZemDateTimeFormat::DATE:
      return ZEMDC_DATE;
    case ZemDateTimeFormat::TIME:
      return ZEMDC_TIME;
    default:
      return ZEMDC_DATETIME;
  }
}

}  // namespace

std::unique_ptr<ZemDateTimeFormat> ZemRawDateTime::createDateTimeFormatter(ZemActor& actor) {
  const VobDateTimeDef& def = dateTimeDef(getDef());
  VobRc rc;
  auto format = std::make_unique<ZemDateTimeFormat>(
      rc, VobUniString(def.textPresentation().value()), cutOffYear(def));
  if (rc.isError()) raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)", rc.getMsg() ? rc.getMsg() : "");
  const VobRange width = def.width().value();
  // With a width of exactly 10, "YYYYMMDD" (minimum 8) passes only if a pad is defined, and
  // "YYYY-MM-DD HH:mm" (minimum 16) is refused with or without one.
  const int32_t minimum = format->getMinWidth();
  if ((width.isBounded() && minimum > width.ubound()) ||
      (minimum < width.lbound() && !def.pad().hasValue()))
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)",
          VobInsert::subst("Pattern does not meet primitive width. Pattern width: '%s'",
                           VobIntInsert(minimum)));
  return format;
}

// Returns null for a refused pattern, so callers have to test the result.
std::shared_ptr<const ZemDateTimeFormat> zemDateTimeFormatOf(const VobDateTimeDefImpl& def) {
  return zemCompiledDateTimePattern(
      def.textPresentation().hasValue() ? def.textPresentation().value() : std::u16string(),
      cutOffYear(def));
}

std::shared_ptr<const ZemDateTimeFormat> ZemRawDateTime::checkedFormat() const {
  auto format = zemDateTimeFormatOf(static_cast<const VobDateTimeDefImpl&>(defImpl()));
  if (!format) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return format;
}

void ZemRawDateTime::parseTextValue(ZemActor& actor) {
  VobUniString text;
  const uint32_t read = readValueText(actor, text);
  const std::shared_ptr<const ZemDateTimeFormat> format = checkedFormat();
  VobRc rc;
  ValueRef value;
  format->parse(rc, text, value);
  // A parse that reports no error but leaves no value counts as a mismatch too.
  if (rc.isError() || !value)
    mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", rc.getMsg() ? rc.getMsg() : "", read);
  // The field's class follows the pattern's letters; the value takes it.
  const ValueRef stored = asClass(value, getContainer()->getValueType());
  if (!stored) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  storeValue(stored);
}

const VobUniString& ZemRawDateTime::formatTextDateTimeToStr(ZemActor& actor,
                                                            const ValueRef& value) {
  // The remembered text is found by the value's address, not its content. The returned reference
  // points at the member, so formatting a different value overwrites it.
  if (value && value.get() == m_lastValue) return m_lastText;
  const std::shared_ptr<const ZemDateTimeFormat> format = checkedFormat();
  const ValueRef typed = asClass(value, classOf(*format));
  // A null value also ends here, because asClass passes null through.
  if (!typed) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  VobRc rc;
  VobUniString text;
  format->format(rc, typed, text);
  if (rc.isError()) raise(actor, ZEMRC_FORMAT_ERROR, "(20000+6)", rc.getMsg() ? rc.getMsg() : "");
  std::u16string padded = text.toUString();
  const int32_t lower = defImpl().width().value().lbound();
  // Padding needs both a pad character and a positive lower width: "09:30" centred in 8 with '*'
  // becomes "*09:30**".
  if (const std::optional<char16_t> pad = padChar(actor); pad && lower > 0) {
    VobUniString justified(padded);
    ZemTextHelper::justifyText(justified, static_cast<uint32_t>(lower), defImpl().justify().value(),
                               *pad);
    padded = justified.toUString();
  }
  m_lastText = VobUniString(padded);
  // Holding the value keeps its address from being reused by another one, which would otherwise
  // match the remembered text.
  m_lastHeld = value;
  m_lastValue = value.get();
  return m_lastText;
}

uint32_t ZemRawDateTime::getTextValueLength(ZemActor& actor, const ValueRef& value) {
  // Tested first because formatting a null value fails a check.
  if (!value) return 0;
  uint32_t length = formatTextDateTimeToStr(actor, value).length();
  const int32_t lower = defImpl().width().value().lbound();
  if (defImpl().pad().hasValue() && lower > 0 && length < static_cast<uint32_t>(lower))
    length = static_cast<uint32_t>(lower);
  return length;
}

bool ZemRawDateTime::formatTextValue(ZemActor& actor) {
  zemWriterOf(actor).writeString(formatTextDateTimeToStr(actor, valueToWrite(actor)));
  return true;
}

void ZemRawDateTime::validate(ZemActor& actor) {
  const VobDateTimeDef& def = dateTimeDef(getDef());
  if (!isBinaryFormat(def)) {
    if (!def.textPresentation().hasValue() || def.textPresentation().value().empty())
      raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)", "Date/Time pattern is not specified.");
    // The formatter itself is dropped; the call is made for its pattern and width checks, which
    // raise on failure.
    createDateTimeFormatter(actor);
  } else {
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)",
          VobInsert::subst("Unsupported feature: %s.", VobTextInsert("Binary DateTime")));
  }
  ZemRawPrimitive::validate(actor);
}
