/*
 * Reads and writes the text of string fields. Reading takes the field's text or, when restrictions
 * drive it, the first listed value that the text ahead begins with; both ways store a new string
 * on the container's heap. Writing tries a default given as bytes first and otherwise pads the
 * value up to the lower bound of its width.
 */
#include "zemfmt/raw_string.h"

#include <algorithm>
#include <optional>

#include "vobmf/byte_image.h"
#include "vobutil/return_codes.h"
#include "zemdata/string_value.h"
#include "zemfmt/actor.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/reader.h"
#include "zemfmt/text_helper.h"
#include "zemfmt/writer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrstr";

VobUniString textOf(const ZemRawPrimitive::ValueRef& value) {
  VobRc rc;
  const ZemDcRef<ZemDcString> text(rc, value);
  ZEM_CHECK(rc.isOk() && text.get() != nullptr, kFile);
  return text->getString();
}

}  // namespace

void ZemRawString::parseTextValue(ZemActor& actor) {
  if (readsByRestrictions()) {
    setLength(static_cast<int32_t>(parseByRestrictions(actor)));
    return;
  }
  VobUniString text;
  readValueText(actor, text);
  VobRc rc;
  storeValue(ZemDcString::fromString(rc, getContainer()->getFastHeap(), text, 0));
}

uint32_t ZemRawString::parseByRestrictions(ZemActor& actor) {
  createRestrictions(actor);
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t start = reader.getPosition();
  VobUniString read;
  // The text read here may be longer than the value that matches, so the position is later set
  // from start: matching A in "A;" moves on by 1 and leaves the semicolon for the suffix.
  lookAhead(reader, [&] {
    return reader.readString(read, minRestrictionLength(), maxRestrictionLength(),
                             defImpl().justify().value(), std::nullopt);
  });
  // List order decides, not length: with A before AB, the text AB matches A.
  for (const ValueRef& candidate : candidates()) {
    const VobUniString text = textOf(candidate);
    // The length test comes first so that the comparison cannot run past the end of the text read.
    if (text.length() > read.length() || !std::equal(text.begin(), text.end(), read.begin()))
      continue;
    // One byte per character in the record's single-byte code page.
    reader.setPosition(start + text.length());
    VobRc rc;
    storeValue(ZemDcString::fromString(rc, getContainer()->getFastHeap(), text, 0));
    setMatchedByRestrictions();
    return text.length();
  }
  mismatch(actor, ZEMRC_RESTRICTION_FAILED, "(20000+4)", "Parsed value fails restriction values.",
           read.length());
}

bool ZemRawString::formatByteDefault(ZemActor& actor) {
  const auto& fallback = defImpl().defaultValue();
  // An actual value takes precedence over the default. Each false return comes before anything is
  // written, so the caller can still write the value the usual way.
  if (getContainer()->hasActualValue() || !fallback.hasValue()) return false;
  const std::optional<std::string> bytes = vobByteImage(fallback.value());
  if (!bytes) return false;
  ZemWriter& writer = zemWriterOf(actor);
  const int32_t lower = defImpl().width().value().lbound();
  const std::optional<char16_t> pad = padChar(actor);
  // A one-byte default in a field of width 3 gets 2 pads; without a pad or a positive lower bound
  // it gets none.
  const uint32_t missing = pad && lower > 0 && static_cast<uint32_t>(lower) > bytes->size()
                               ? static_cast<uint32_t>(lower) - static_cast<uint32_t>(bytes->size())
                               : 0;
  const uint32_t before = ZemTextHelper::padsBefore(missing, defImpl().justify().value());
  // The pads are characters of the record's page, the default's bytes not.
  if (before != 0) writer.writeString(VobUniString(std::u16string(before, *pad)));
  writer.writeBin(*bytes);
  if (missing != before) writer.writeString(VobUniString(std::u16string(missing - before, *pad)));
  return true;
}

bool ZemRawString::formatTextValue(ZemActor& actor) {
  if (formatByteDefault(actor)) return true;
  VobUniString text = textOf(valueToWrite(actor));
  const int32_t lower = defImpl().width().value().lbound();
  if (const std::optional<char16_t> pad = padChar(actor); pad && lower > 0)
    ZemTextHelper::justifyText(text, static_cast<uint32_t>(lower), defImpl().justify().value(),
                               *pad);
  zemWriterOf(actor).writeString(text);
  return true;
}

uint32_t ZemRawString::getTextValueLength(ZemActor&, const ValueRef& value) {
  // A null value counts as 0 even where a pad would fill the field.
  if (!value) return 0;
  uint32_t length = textOf(value).length();
  const int32_t lower = defImpl().width().value().lbound();
  if (defImpl().pad().hasValue() && lower > 0 && length < static_cast<uint32_t>(lower))
    length = static_cast<uint32_t>(lower);
  return length;
}

void ZemRawString::validate(ZemActor& actor) {
  ZemRawPrimitive::validate(actor);
  if (isBinaryFormat(defImpl()))
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)",
          "Binary format could not be specified for a String primitive.");
}
