/*
 * Reads and writes the value of a binary primitive, either as hex or base64 text or as plain
 * bytes. Parsed bytes end in storeBytes, which wraps them in a new ZemDcBinary and hands it to
 * storeValue, whether they were decoded from text, read within length bounds or matched against
 * restriction values. Formatting fetches the value, encodes and pads it if it is text, and passes
 * it to the writer. The length methods work out the size by arithmetic without encoding, so a
 * change to presentation, line breaks or padding concerns both sides.
 */
#include "zemfmt/raw_binary.h"

#include <cstring>
#include <optional>

#include "vobutil/return_codes.h"
#include "zemdata/binary_value.h"
#include "zemfmt/actor.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/reader.h"
#include "zemfmt/text_helper.h"
#include "zemfmt/writer.h"
#include "zemutil/binary_converter.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrbin";
using Presentation = VobBinaryDefScope::TextPresentation;

// Fails a check both for a null reference and for a value that is not binary, for which the cast
// gives null.
const ZemDcBinary& bytesOf(const ZemRawPrimitive::ValueRef& value) {
  ZEM_CHECK(value.get() != nullptr, kFile);
  auto* binary = static_cast<ZemDcBinary*>(value->cast(ZEMDC_BINARY));
  ZEM_CHECK(binary != nullptr, kFile);
  return *binary;
}

}  // namespace

// The cast is unchecked and relies on this item having been built for a binary definition.
const VobBinaryDef& ZemRawBinary::binaryDef() const {
  return static_cast<const VobBinaryDef&>(getDef());
}

// The reference takes hold of the new object before setData runs, so the object is not lost if
// copying the bytes raises.
void ZemRawBinary::storeBytes(const void* bytes, uint32_t count) {
  auto* value = new (getContainer()->getFastHeap()) ZemDcBinary();
  const ValueRef held(value);
  value->setData(bytes, count);
  storeValue(held);
}

// Decodes the field's text by the definition's presentation, so the hex text 0A1F is stored as two
// bytes. A decoding error is reported with the count that readValueText returned.
void ZemRawBinary::parseTextValue(ZemActor& actor) {
  VobUniString text;
  const uint32_t read = readValueText(actor, text);
  std::string bytes;
  ZemErrorCode err;
  switch (binaryDef().textPresentation().value()) {
    case VobBinaryDefScope::HEX:
      err = ZemBinaryConverter::hexDecode(text.data(), static_cast<int32_t>(text.length()), bytes);
      break;
    case VobBinaryDefScope::BASE64:
      err = ZemBinaryConverter::base64Decode(text.data(), static_cast<int32_t>(text.length()),
                                             bytes, false);
      break;
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
  if (err.isError()) mismatch(actor, ZEMRC_PARSE_ERROR, "(20000+5)", err.getString(), read);
  storeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void ZemRawBinary::parseBinValue(ZemActor& actor) {
  // On this road the matching value decides the length, and parseByRestrictions has already stored
  // the bytes, so just the length is left to set.
  if (readsByRestrictions()) {
    setLength(static_cast<int32_t>(parseByRestrictions(actor)));
    return;
  }
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  lengthBounds(minimum, maximum);
  ZemDataBuffer read;
  const uint32_t count = zemReaderOf(actor).readBin(read, minimum, maximum);
  setLength(static_cast<int32_t>(count));
  storeBytes(read.getBuffer(), count);
}

// Looks ahead as far as the longest allowed value and takes the first candidate the input begins
// with. The restrictions must be created first, as they supply both the read limits and the
// candidates.
uint32_t ZemRawBinary::parseByRestrictions(ZemActor& actor) {
  createRestrictions(actor);
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t start = reader.getPosition();
  ZemDataBuffer read;
  const uint32_t count = lookAhead(
      reader, [&] { return reader.readBin(read, minRestrictionLength(), maxRestrictionLength()); });
  const auto* got = reinterpret_cast<const uint8_t*>(read.getBuffer());
  for (const ValueRef& candidate : candidates()) {
    const ZemDcBinary& allowed = bytesOf(candidate);
    const uint32_t length = allowed.getDataLen();
    // The length test comes first to keep memcmp inside the bytes read. An empty allowed value
    // skips the comparison and matches any input.
    if (length > count || (length != 0 && std::memcmp(allowed.getData(), got, length) != 0))
      continue;
    // Only the matched bytes are consumed: from position 10, a 2-byte match leaves the reader at
    // 12 even if 4 bytes were looked at.
    reader.setPosition(start + length);
    storeBytes(got, length);
    setMatchedByRestrictions();
    return length;
  }
  mismatch(actor, ZEMRC_RESTRICTION_FAILED, "(20000+4)", "Parsed value fails restriction values.",
           count);
}

bool ZemRawBinary::formatTextValue(ZemActor& actor) {
  const ZemDcBinary& value = bytesOf(valueToWrite(actor));
  const int32_t lineLength = binaryDef().maxLineLength().value();
  const auto* data = reinterpret_cast<const char*>(value.getData());
  const auto length = static_cast<int32_t>(value.getDataLen());
  std::u16string encoded;
  ZemErrorCode err;
  switch (binaryDef().textPresentation().value()) {
    case VobBinaryDefScope::HEX:
      err = ZemBinaryConverter::hexEncode(data, length, encoded, lineLength, true);
      break;
    case VobBinaryDefScope::BASE64:
      err = ZemBinaryConverter::base64Encode(data, length, encoded, lineLength);
      break;
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
  if (err.isError()) raise(actor, ZEMRC_FORMAT_ERROR, "(20000+6)", err.getString());
  VobUniString text(encoded);
  const int32_t lower = defImpl().width().value().lbound();
  // Padding needs both a pad character and a positive lower width. Three bytes in hex give 6
  // characters, which a lower width of 8 fills up to 8.
  if (const std::optional<char16_t> pad = padChar(actor); pad && lower > 0)
    ZemTextHelper::justifyText(text, static_cast<uint32_t>(lower), defImpl().justify().value(),
                               *pad);
  zemWriterOf(actor).writeString(text);
  return true;
}

bool ZemRawBinary::formatBinValue(ZemActor& actor) {
  const ZemDcBinary& value = bytesOf(valueToWrite(actor));
  zemWriterOf(actor).writeBin(value.getData(), value.getDataLen());
  return true;
}

// Twelve bytes in base64 give 4 * (14 / 3) = 16 characters; a line length of 5 adds two for each
// of 3 full lines, making 22. A null value counts as no bytes. The sum runs in 64 bits because
// doubling a 32-bit size can overflow, and the result is capped at the largest 32-bit number.
uint32_t ZemRawBinary::getTextValueLength(ZemActor&, const ValueRef& value) {
  const uint64_t bytes = value ? bytesOf(value).getDataLen() : 0;
  const int32_t lineLength = binaryDef().maxLineLength().value();
  uint64_t length = 0;
  switch (binaryDef().textPresentation().value()) {
    case VobBinaryDefScope::HEX:
      length = 2 * bytes;
      break;
    case VobBinaryDefScope::BASE64:
      length = 4 * ((bytes + 2) / 3);
      break;
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
  if (lineLength >= 1) length += 2 * (length / static_cast<uint64_t>(lineLength));
  const int32_t lower = defImpl().width().value().lbound();
  // Mirrors the padding in formatTextValue, which brings shorter text up to the lower width.
  if (defImpl().pad().hasValue() && lower > 0 && length < static_cast<uint64_t>(lower))
    length = static_cast<uint64_t>(lower);
  return length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(length);
}

uint32_t ZemRawBinary::getBinValueLength(ZemActor&, const ValueRef& value) {
  return value ? bytesOf(value).getDataLen() : 0;
}

// Binary primitives add no checks of their own to the common ones.
void ZemRawBinary::validate(ZemActor& actor) { ZemRawPrimitive::validate(actor); }
