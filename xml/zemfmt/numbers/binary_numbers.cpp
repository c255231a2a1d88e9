// Binary numbers: integers of 1 to 8 bytes and IEEE floats in the record's
// byte order, stored as the value class of their presentation; packed
// decimals are handed to the decimal descriptor.
#include <cstring>

#include "vobutil/trace_stream.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemfmt/actor.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/reader.h"
#include "zemfmt/writer.h"
#include "zemutil/error_raise.h"

// Parsing picks the reader call and the value class from the binary presentation, then stores the
// value and sets the field's length. Formatting runs the same table the other way. Signed integers
// travel as the unsigned integer of their width, and byte order is left to the reader and writer.
// Packed decimals leave the table in both directions for parsePackedZoned and formatPackedZoned,
// which do their own storing and writing.
RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr const char* kFile = "zemfmt/zemrnum";
using N = VobNumberDefScope;

template <typename Value>
ZemRawPrimitive::ValueRef made(const VobFastHeapRef& heap, typename Value::ValueType bits) {
  return zemDcCreate<Value>(heap, bits);
}

// The value of the field as its presentation's class; the container holds
// nothing else.
template <typename Value>
typename Value::ValueType bitsOf(const ZemRawPrimitive::ValueRef& value) {
  // An empty reference and a value of another class both end up as a null pointer, so the one
  // check below covers them before the pointer is used.
  auto* typed = value ? static_cast<Value*>(value->cast(Value::TYPE_ID)) : nullptr;
  if (!typed) zemThrowCheck("rc.isOk()", __LINE__, kFile);
  return typed->get();
}

// Copies the representation instead of converting the number: 1.0f becomes 0x3F800000, not 1.
template <typename To, typename From>
To sameBits(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace

// A presentation outside the table, packed decimal included, gives an empty reference and reads
// nothing; parseBinValue turns that into an error.
ZemRawPrimitive::ValueRef zemReadBinaryNumber(ZemReader& reader, const VobFastHeapRef& heap,
                                              int32_t presentation) {
  switch (presentation) {
    case N::UINT8:
      return made<ZemDcUInt8>(heap, reader.readUInt8());
    case N::INT8:
      // The cast brings the sign back: byte 0x80 is read as 128 and becomes -128. The wider signed
      // cases work alike, 0xFFFE giving -2.
      return made<ZemDcInt8>(heap, static_cast<int8_t>(reader.readUInt8()));
    case N::UINT16:
      return made<ZemDcUInt16>(heap, reader.readUInt16());
    case N::INT16:
      return made<ZemDcInt16>(heap, static_cast<int16_t>(reader.readUInt16()));
    case N::UINT32:
      return made<ZemDcUInt32>(heap, reader.readUInt32());
    case N::INT32:
      return made<ZemDcInt32>(heap, static_cast<int32_t>(reader.readUInt32()));
    case N::UINT64:
      return made<ZemDcUInt64>(heap, reader.readUInt64());
    case N::INT64:
      return made<ZemDcInt64>(heap, static_cast<int64_t>(reader.readUInt64()));
    case N::FLOAT:
      return made<ZemDcFloat>(heap, reader.readFloat());
    case N::DOUBLE:
      return made<ZemDcDouble>(heap, reader.readDouble());
    default:
      return ZemRawPrimitive::ValueRef();
  }
}

void ZemRawNumber::parseBinValue(ZemActor& actor) {
  VOB_TRACE_ENTRY();
  const int32_t presentation = numberImpl().binaryPresentation().value();
  ValueRef value;
  // Packed decimal has to be tested first, because zemReadBinaryNumber has no case for it and its
  // empty result would throw.
  if (presentation == N::PACKED_DECIMAL)
    parsePackedZoned(actor);
  else if (!(value = zemReadBinaryNumber(zemReaderOf(actor), getContainer()->getFastHeap(),
                                         presentation)))
    zemThrowCheck("0", __LINE__, kFile);
  // Still empty after a packed decimal, which parsePackedZoned has already stored.
  if (value) storeValue(value);
  // The length comes from the lower bound of the width, not from the bytes consumed, and for a
  // packed field it replaces the one parsePackedZoned set.
  setLength(static_cast<int32_t>(minWidth()));
  if (trc.on(VOB_TRACE_DETAIL)) {
    // Fetched from the container because the local value is empty for packed decimals.
    const ValueRef parsed = getContainer()->getValue();
    trc.os(__LINE__) << "Parsed number: " << (parsed ? zemDcTraceForm(*parsed) : "NULL")
                     << std::flush;
  }
}

bool ZemRawNumber::formatBinValue(ZemActor& actor) {
  const ValueRef value = valueToWrite(actor);
  ZemWriter& writer = zemWriterOf(actor);
  switch (numberImpl().binaryPresentation().value()) {
    case N::UINT8:
      writer.writeUInt8(bitsOf<ZemDcUInt8>(value));
      break;
    case N::INT8:
      writer.writeUInt8(static_cast<uint8_t>(bitsOf<ZemDcInt8>(value)));
      break;
    case N::UINT16:
      writer.writeUInt16(bitsOf<ZemDcUInt16>(value));
      break;
    case N::INT16:
      writer.writeUInt16(static_cast<uint16_t>(bitsOf<ZemDcInt16>(value)));
      break;
    case N::UINT32:
      writer.writeUInt32(bitsOf<ZemDcUInt32>(value));
      break;
    case N::INT32:
      writer.writeUInt32(static_cast<uint32_t>(bitsOf<ZemDcInt32>(value)));
      break;
    case N::UINT64:
      writer.writeUInt64(bitsOf<ZemDcUInt64>(value));
      break;
    case N::INT64:
      writer.writeUInt64(static_cast<uint64_t>(bitsOf<ZemDcInt64>(value)));
      break;
    case N::FLOAT:
      // Goes out as its 32-bit pattern through the integer writer, so the record's byte order
      // applies and the sign of zero is kept: -0.0f is written as 0x80000000.
      writer.writeUInt32(sameBits<uint32_t>(bitsOf<ZemDcFloat>(value)));
      break;
    case N::DOUBLE:
      writer.writeUInt64(sameBits<uint64_t>(bitsOf<ZemDcDouble>(value)));
      break;
    case N::PACKED_DECIMAL:
      // False means the definition gave no decimal descriptor; a failed conversion is raised
      // inside the call.
      if (!formatPackedZoned(actor))
        zemThrowCheck("formatPackedZoned( formatter )", __LINE__, kFile);
      break;
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
  return true;
}

// For a validator, a packed value is really converted and its bytes counted, so a value that
// cannot be converted is reported here. In the other cases, a null value among them, the lower
// bound of the width is the answer.
uint32_t ZemRawNumber::getBinValueLength(ZemActor& actor, const ValueRef& value) {
  if (actor.getKind() == ZemActor::VALIDATOR &&
      numberDef().numberImpl().isBinaryPresentation(N::PACKED_DECIMAL) && value) {
    VobRc rc;
    std::string bytes;
    // The last argument picks the encoding; the bytes are only counted and then dropped.
    formatPackedZonedToStr(rc, value, bytes, false);
    if (rc.isError())
      conversionFailed(rc.getMsg() ? rc.getMsg() : "", "ZemRawNumber::getBinValueLength");
    return static_cast<uint32_t>(bytes.size());
  }
  return minWidth();
}
