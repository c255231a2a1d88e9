// The text side of a number field: zoned decimals through the decimal
// descriptor, every other text presentation through the number converter.
#include "zemfmt/raw_number.h"

#include <algorithm>

#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/actor.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/reader.h"
#include "zemfmt/text_helper.h"
#include "zemfmt/writer.h"
#include "zempatt/number_converter.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

// Parses and formats number fields held as text. Parsing and formatting first offer the field to
// the packed and zoned code, and a false answer sends it to the number converter. When the whole
// text read is not a number, parsing tries shorter runs from the same start. A formatted text is
// kept with the value it came from, so asking for the length and then writing the same value
// formats it once.
RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr const char* kFile = "zemfmt/zemrnum";

}  // namespace

const VobNumberDef& ZemRawNumber::numberDef() const {
  // The cast is unchecked, so the field must have been built on a number definition.
  return static_cast<const VobNumberDef&>(getDef());
}

uint32_t ZemRawNumber::minWidth() const {
  const int32_t lower = defImpl().width().value().lbound();
  return lower > 0 ? static_cast<uint32_t>(lower) : 0;
}

// The line number reported is the one in this function; the function argument is what tells the
// callers apart.
void ZemRawNumber::conversionFailed(const std::string& message, const char* function) const {
  zemThrow(ZEMRC_CONVERSION_FAILED, "ZEMRC_CONVERSION_FAILED", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
           message.c_str(), 0, __LINE__, function, "$Revision: 1.1 $", kFile, zemBuildDate(),
           nullptr, VobError::ERROR, 0, nullptr);
}

void ZemRawNumber::parseTextValue(ZemActor& actor) {
  VOB_TRACE_ENTRY(<< "def(" << zemDefText(getDef()) << ") ");
  if (getKnownLength() != -1 && trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Has known length: " << getKnownLength() << std::flush;
  // False means that nothing was read, so the start position taken below is still that of the
  // field.
  if (parsePackedZoned(actor)) return;
  VobRc rc;
  const ZemNumberConverter converter(rc, numberDef(), false);
  ZEM_CHECK(rc.isOk(), kFile);
  VobUniString text;
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t start = reader.getPosition();
  const uint32_t read = readValueText(actor, text);
  converter.parse(rc, text, padChar(actor), *getContainer());
  if (rc.isOk()) return;
  // A number of open width is written in its own length, and undelimited
  // data may follow it ("0?" for 0 and "?"): it ends where its text stops
  // being a number.
  const uint32_t bytes = reader.getPosition() - start;
  // Runs are counted in bytes, so the retry needs a text with as many characters as bytes
  // consumed. Pad taken off or characters of several bytes can make the two differ.
  if (text.length() == bytes && parseShorterRun(actor, converter, start, bytes)) return;
  mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", rc.getMsg() ? rc.getMsg() : "", read);
}

// Tries the longest run first, so "12?" gives 12 and not 1. For "0?" the run of one byte parses,
// and the reader is left before the "?" for whatever follows. The value goes into the container
// through the converter, as for a whole text.
bool ZemRawNumber::parseShorterRun(ZemActor& actor, const ZemNumberConverter& converter,
                                   uint32_t start, uint32_t bytes) {
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  lengthBounds(minimum, maximum);
  // A fixed width leaves no shorter run to try.
  if (minimum == maximum) return false;
  ZemReader& reader = zemReaderOf(actor);
  // With bytes at 0 the subtraction wraps to the largest uint32_t, and run < bytes keeps the loop
  // from starting. The lower limit of 1 stops the countdown before it could wrap.
  for (uint32_t run = bytes - 1; run >= std::max(minimum, 1u) && run < bytes; --run) {
    reader.setPosition(start);
    VobUniString text;
    const uint32_t read =
        reader.readString(text, minimum, run, defImpl().justify().value(), padChar(actor));
    VobRc rc;
    converter.parse(rc, text, padChar(actor), *getContainer());
    if (rc.isOk()) {
      setLength(static_cast<int32_t>(read));
      return true;
    }
  }
  // Puts the reader back behind the whole text, where it stood before the retries, so the caller
  // reports the first error from there.
  reader.setPosition(start + bytes);
  return false;
}

bool ZemRawNumber::formatTextValue(ZemActor& actor) {
  VOB_TRACE_ENTRY(<< "def(" << zemDefText(getDef()) << ") ");
  if (formatPackedZoned(actor)) return true;
  const VobUniString text = formatTextNumberToStr(actor, valueToWrite(actor));
  // A fixed width was taken for granted by the prefix; the text must meet it.
  checkWidth(actor, static_cast<int32_t>(text.length()));
  zemWriterOf(actor).writeString(text);
  return true;
}

// A validator gets the length of the text or bytes really produced, which also shows whether the
// value can be converted.
uint32_t ZemRawNumber::getTextValueLength(ZemActor& actor, const ValueRef& value) {
  VOB_TRACE_ENTRY(<< "def(" << zemDefText(getDef()) << ") ");
  if (actor.getKind() == ZemActor::VALIDATOR) {
    VobRc rc;
    std::string bytes;
    if (value && formatPackedZonedToStr(rc, value, bytes, false)) {
      if (rc.isError()) conversionFailed(rc.getMsg() ? rc.getMsg() : "", "getTextValueLength");
      return static_cast<uint32_t>(bytes.size());
    }
    return formatTextNumberToStr(actor, value).length();
  }
  // Answered without formatting; formatTextValue checks the real text against the width before
  // writing it.
  if (defImpl().width().value().isOrdinary()) return minWidth();
  return formatTextNumberToStr(actor, value).length();
}

VobUniString ZemRawNumber::formatTextNumberToStr(ZemActor& actor, const ValueRef& value) {
  VOB_TRACE_ENTRY(<< "def(" << zemDefText(getDef()) << ") ");
  // The cache goes by identity, not content: another object with an equal number is formatted
  // again, and one changed in place would still get its old text.
  if (cachedValue_ && value.get() == cachedValue_.get()) return textCache_;
  VobRc rc;
  const ZemNumberConverter converter(rc, numberDef(), false);
  ZEM_CHECK(rc.isOk(), kFile);
  ZEM_CHECK(value.get() != nullptr, kFile);
  converter.formatNumber(rc, value, textCache_);
  if (rc.isError())
    conversionFailed(rc.getMsg() ? rc.getMsg() : "", "ZemRawNumber::formatTextNumberToStr");
  cachedValue_ = value;
  // Padding is done in the cached text itself, so later calls get it at full width. Without a pad
  // character or a positive lower bound the text keeps its own length.
  const int32_t lower = defImpl().width().value().lbound();
  if (const std::optional<char16_t> pad = padChar(actor); pad && lower > 0)
    ZemTextHelper::justifyText(textCache_, static_cast<uint32_t>(lower),
                               defImpl().justify().value(), *pad);
  return textCache_;
}
