// Packed decimals (binary) and zoned decimals (text): the field's bytes
// pass through the COBOL decimal descriptor into the container's value
// class, and a value's decimal text back into bytes.
#include "vobutil/text_conversion.h"
#include "zemdata/number_values.h"
#include "zemfmt/actor.h"
#include "zemfmt/decimal_value.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/reader.h"
#include "zemfmt/writer.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

// Turns the bytes of packed and zoned fields into values and back through a decimal descriptor,
// which is built anew from the definition for each call. Parsing reads the bytes, validates the
// descriptor, converts and stores; formatting validates, converts the value's decimal text and
// writes. For a definition of another kind the ZemRawNumber methods return false before they read
// or write anything, so the text code can go on to the number converter.
constexpr const char* kFile = "zemfmt/zemrnum";
using N = VobNumberDefScope;

// The holder is read only when it has a set value or a default; otherwise the fallback answers.
template <typename T>
T valueOr(const VobTypeHolder<T>& holder, T fallback) {
  return holder.hasValue() || holder.hasDefault() ? holder.value() : fallback;
}

bool isAscii(ZemActor& actor) { return actor.getRawContext().getNls().isAsciiBased(); }

// The decimal text of a big integer or decimal value.
std::string decimalTextOf(const ZemRawPrimitive::ValueRef& value) {
  // Only big integers and decimals carry the text needed here. A null value fails this check, and
  // any other class ends in the throw below.
  ZEM_CHECK(value.get() != nullptr, kFile);
  const VobUniString* text = nullptr;
  if (auto* integer = static_cast<ZemDcBigInteger*>(value->cast(ZEMDC_BIGINTEGER)))
    text = &integer->getText();
  else if (auto* decimal = static_cast<ZemDcDecimal*>(value->cast(ZEMDC_DECIMAL)))
    text = &decimal->getText();
  else
    zemThrowCheck("0", __LINE__, kFile);
  // Canonical number text is ASCII.
  return std::string(text->data(), text->data() + text->length());
}

}  // namespace

std::optional<ZemCblDecimal> zemCreateCblDecimal(const VobNumberDef& def, bool ebcdic) {
  return zemCreateCblDecimal(def.numberImpl(), ebcdic);
}

std::optional<ZemCblDecimal> zemCreateCblDecimal(const VobNumberDefImpl& def, bool ebcdic) {
  // The kind first: most numbers are neither, and need no more reading.
  const int32_t format = valueOr(def.format(), static_cast<VobPrimitiveDefScope::Format>(-1));
  // Each presentation is looked at only under its own format, so a zoned setting on a binary
  // definition has no effect.
  const bool zoned =
      format == VobPrimitiveDefScope::TEXT &&
      valueOr(def.textPresentation(), static_cast<N::TextPresentation>(-1)) == N::ZONED_DECIMAL;
  const bool packed = !zoned && format == VobPrimitiveDefScope::BINARY &&
                      valueOr(def.binaryPresentation(), static_cast<N::BinaryPresentation>(-1)) ==
                          N::PACKED_DECIMAL;
  if (!zoned && !packed) return std::nullopt;
  const auto encoding = ebcdic ? ZemCblDecimal::ENCODING_EBCDIC : ZemCblDecimal::ENCODING_ASCII;
  // Missing digits or point location become 0 without complaint; the methods that convert call
  // validate() on the descriptor first.
  const int32_t digits = valueOr(def.numberOfDigits(), 0);
  const int32_t point = valueOr(def.pointLocation(), 0);
  const bool blank = valueOr(def.blankWhenZero(), false);
  // The sign position is cast straight to the descriptor's enumeration, so the numbers of the two
  // must stay in step.
  if (zoned)
    return ZemCblDecimal(digits, point,
                         static_cast<ZemCblDecimal::Sign>(valueOr(def.signPosition(), 0)), encoding,
                         blank);
  ZemCblDecimal decimal(digits, point, encoding, blank);
  // Packed numbers are signed unless the definition says "none".
  if (def.signPosition().hasValue() && def.signPosition().value() == 0) decimal.makeUnsigned();
  return decimal;
}

// An empty result from the direct road is not an error but a handover. Take bytes 00 12 3C with
// four digits and point 2: a decimal container gets 1.23 directly, while for a big integer the
// direct road gives nothing because of the fraction, and the text road decides. Only the text road
// fills in error.
ZemRawPrimitive::ValueRef zemDecimalFieldValue(const ZemCblDecimal& decimal,
                                               const ZemDcRawPrimitive& container,
                                               const char* bytes, uint32_t count,
                                               std::string& error) {
  const ZemDcTypeId type = container.getValueType();
  const VobFastHeapRef& heap = container.getFastHeap();
  if (ZemRawPrimitive::ValueRef value = zemDecimalValueDirect(decimal, type, heap, bytes, count))
    return value;
  return zemDecimalValueByText(decimal, type, heap, bytes, count, error);
}

bool ZemRawNumber::parsePackedZoned(ZemActor& actor) {
  std::optional<ZemCblDecimal> decimal = zemCreateCblDecimal(numberImpl(), !isAscii(actor));
  if (!decimal) return false;
  ZemReader& reader = zemReaderOf(actor);
  const VobRange& width = defImpl().width().value();
  ZemDataBuffer field;
  // A negative lower bound counts as 0, and an open or negative upper bound lets the reader go on
  // without a maximum.
  const uint32_t read = reader.readBin(field, width.lbound() > 0 ? width.lbound() : 0,
                                       width.isUnbounded() || width.ubound() < 0
                                           ? ZemReader::NO_MAXIMUM
                                           : static_cast<uint32_t>(width.ubound()));
  // Set before the checks, so the length is already recorded when a mismatch is reported.
  setLength(static_cast<int32_t>(read));
  const ZemErrorCode err = decimal->validate();
  if (err.isError()) mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", err.getString(), read);
  std::string error;
  // A null buffer is replaced, so the conversion is handed a real pointer along with the count.
  const ValueRef value = zemDecimalFieldValue(
      *decimal, *getContainer(), field.getBuffer() ? field.getBuffer() : "", read, error);
  // Control must not come back from mismatch, since the empty value would go on to storeValue.
  if (!value) mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", error, read);
  storeValue(value);
  return true;
}

namespace {

// Descriptor and conversion errors both land in rc as a format error, and the caller chooses how
// to report them. A null value or one of the wrong class does not use rc: decimalTextOf throws.
void decimalBytes(VobRc& rc, ZemCblDecimal& decimal, const ZemRawPrimitive::ValueRef& value,
                  std::string& bytes) {
  ZemErrorCode err = decimal.validate();
  if (!err.isError()) err = decimal.convertToCobol(decimalTextOf(value), bytes);
  if (err.isError()) rc.setRc(static_cast<int32_t>(ZEMRC_FORMAT_ERROR), err.getString());
}

}  // namespace

// True says only that the definition is packed or zoned. The conversion may still have failed, so
// callers must look at rc as well.
bool ZemRawNumber::formatPackedZonedToStr(VobRc& rc, const ValueRef& value, std::string& bytes,
                                          bool ascii) {
  std::optional<ZemCblDecimal> decimal = zemCreateCblDecimal(numberImpl(), !ascii);
  if (!decimal) return false;
  decimalBytes(rc, *decimal, value, bytes);
  return true;
}

bool ZemRawNumber::formatPackedZoned(ZemActor& actor) {
  std::optional<ZemCblDecimal> decimal = zemCreateCblDecimal(numberImpl(), !isAscii(actor));
  if (!decimal) return false;
  // Fetched only after the descriptor is known to exist; for other text numbers formatTextValue
  // makes this call itself.
  const ValueRef value = valueToWrite(actor);
  VobRc rc;
  std::string bytes;
  decimalBytes(rc, *decimal, value, bytes);
  if (rc.isError()) raise(actor, ZEMRC_FORMAT_ERROR, "(20000+6)", rc.getMsg() ? rc.getMsg() : "");
  zemWriterOf(actor).writeBin(bytes);
  return true;
}
