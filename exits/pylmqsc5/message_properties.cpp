#include "message_properties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "big_endian.h"
#include "hex_digits.h"
#include "property_reader.h"
#include "property_writer.h"

namespace mqsc {
namespace {

constexpr size_t kMaxNameText = 131;  // the records' 132-character fields
constexpr size_t kMaxSubject = 500;   // the get record's result area

// A header table's value as far as the exit reads it: an integer of any
// kind, or text (a long string or byte array); other kinds are passed.
struct FieldValue {
  enum class Kind { Other, Integer, Text } kind = Kind::Other;
  int64_t number = 0;
  std::string_view text;
};

// The next value; one of a kind AMQP does not know fails the reader.
void readValue(PropertyReader& in, FieldValue& value) {
  using Kind = FieldValue::Kind;
  value = FieldValue{};
  auto integer = [&](int64_t number) {
    value.kind = Kind::Integer;
    value.number = number;
  };
  switch (in.u8()) {
    case AMQP_FIELD_KIND_I8:
      return integer(static_cast<int8_t>(in.u8()));
    case AMQP_FIELD_KIND_U8:
      return integer(in.u8());
    case AMQP_FIELD_KIND_I16:
      return integer(static_cast<int16_t>(in.u16()));
    case AMQP_FIELD_KIND_U16:
      return integer(in.u16());
    case AMQP_FIELD_KIND_I32:
      return integer(static_cast<int32_t>(in.u32()));
    case AMQP_FIELD_KIND_U32:
      return integer(in.u32());
    case AMQP_FIELD_KIND_I64:
      return integer(static_cast<int64_t>(in.u64()));
    case AMQP_FIELD_KIND_U64:
      return integer(static_cast<int64_t>(std::min<uint64_t>(in.u64(), INT64_MAX)));
    case AMQP_FIELD_KIND_UTF8:
    case AMQP_FIELD_KIND_BYTES:
      value.kind = Kind::Text;
      value.text = in.longText();
      return;
    case AMQP_FIELD_KIND_BOOLEAN:
      in.take(1);
      return;
    case AMQP_FIELD_KIND_F32:
      in.take(4);
      return;
    case AMQP_FIELD_KIND_DECIMAL:
      in.take(5);
      return;
    case AMQP_FIELD_KIND_F64:
    case AMQP_FIELD_KIND_TIMESTAMP:
      in.take(8);
      return;
    case AMQP_FIELD_KIND_VOID:
      return;
    case AMQP_FIELD_KIND_TABLE:
    case AMQP_FIELD_KIND_ARRAY:
      // Passed by its length, not descended into: none of its entries is
      // ours, so no depth of nesting costs more than its bytes.
      in.take(in.u32());
      return;
    default:
      in.take(SIZE_MAX);
      return;
  }
}

int32_t clampTo32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Decimal digits into `to`; their count.
template <size_t N>
size_t decimal(int64_t value, std::array<char, N>& to) {
  return static_cast<size_t>(std::to_chars(to.data(), to.data() + N, value).ptr - to.data());
}

// A decimal text of at most 18 digits; false for anything else.
bool decimalOf(std::string_view text, int64_t& out) {
  if (text.empty() || text.size() > 18) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

void takeHeader(std::string_view key, const FieldValue& value, MessageHeader& m,
                int64_t& deliveryCount) {
  const bool integer = value.kind == FieldValue::Kind::Integer;
  const bool text = value.kind == FieldValue::Kind::Text;
  const int64_t number = value.number;
  if (key == "pyl-format" && integer) {
    m.format = clampTo32(number);
  } else if (key == "pyl-format-name" && text) {
    m.formatName = value.text.substr(0, kMaxNameText);
  } else if (key == "pyl-expiry" && integer) {
    m.expiry = clampTo32(number);
  } else if (key == "pyl-put-ms" && integer) {
    m.putMillis = number;
  } else if (key == "pyl-subject-style" && integer) {
    m.subjectStyle = static_cast<uint32_t>(std::clamp<int64_t>(number, 0, UINT32_MAX));
  } else if (key == "pyl-subject" && text) {
    m.subject = value.text.substr(0, kMaxSubject);
  } else if (key == "x-delivery-count" && integer) {
    deliveryCount = std::max<int64_t>(0, number);
  }
}

// The header table's entries into the message; false when it is not sound.
bool takeHeaders(PropertyReader table, MessageHeader& m, int64_t& deliveryCount) {
  FieldValue value;
  while (!table.failed() && !table.atEnd()) {
    const std::string_view key = table.shortText();
    readValue(table, value);
    if (!table.failed()) takeHeader(key, value, m, deliveryCount);
  }
  return !table.failed();
}

}  // namespace

MessageId idFromText(std::string_view text) {
  MessageId id{};
  if (text.size() == 2 * kIdSize) {
    if (bytesFromHex(text.data(), kIdSize, id.data())) return id;
    id.fill(0);
  }
  std::memcpy(id.data(), text.data(), std::min(text.size(), kIdSize));
  return id;
}

int encodeProperties(const MessageHeader& m, amqp_bytes_t room) {
  // A field that would read back as its default stays out: the broker
  // decodes and keeps every property of every message.
  const bool correlated = !isZero(m.correlId);
  const bool persistent = m.persistence == 1;
  const auto priority = static_cast<uint8_t>(std::clamp(m.priority, 0, 9));
  std::array<char, 12> type{};
  const size_t typeLength = m.msgType == 0 ? 0 : decimal(m.msgType, type);
  std::array<char, 24> expiration{};
  const size_t expirationLength = m.expiry > 0 ? decimal(int64_t{m.expiry} * 100, expiration) : 0;
  const uint64_t seconds = static_cast<uint64_t>(std::max<int64_t>(0, m.putMillis / 1000));
  // A positive expiry reads back from the TTL, whole seconds of a put time
  // from the time stamp.
  const bool expiryHeader = m.expiry != -1 && m.expiry <= 0;
  const bool millisHeader = m.putMillis != static_cast<int64_t>(seconds) * 1000;
  const bool headers =
      m.format != 0 || expiryHeader || millisHeader || !m.formatName.empty() || !m.subject.empty();
  amqp_flags_t flags = AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_TIMESTAMP_FLAG;
  if (headers) flags |= AMQP_BASIC_HEADERS_FLAG;
  if (persistent) flags |= AMQP_BASIC_DELIVERY_MODE_FLAG;
  if (priority != 0) flags |= AMQP_BASIC_PRIORITY_FLAG;
  if (correlated) flags |= AMQP_BASIC_CORRELATION_ID_FLAG;
  if (!m.replyTo.empty()) flags |= AMQP_BASIC_REPLY_TO_FLAG;
  if (expirationLength) flags |= AMQP_BASIC_EXPIRATION_FLAG;
  if (typeLength) flags |= AMQP_BASIC_TYPE_FLAG;
  PropertyWriter out(room);
  out.u16(static_cast<uint16_t>(flags));
  // The fields in the class's order, each there by its flag.
  if (headers) {
    uint8_t* const tableSize = out.take(4);
    if (m.format != 0) out.integerEntry("pyl-format", m.format);
    if (expiryHeader) out.integerEntry("pyl-expiry", m.expiry);
    if (millisHeader) out.integerEntry("pyl-put-ms", m.putMillis);
    if (!m.formatName.empty()) out.bytesEntry("pyl-format-name", m.formatName);
    if (!m.subject.empty()) {
      out.integerEntry("pyl-subject-style", m.subjectStyle);
      out.bytesEntry("pyl-subject", m.subject);
    }
    if (tableSize) put32(tableSize, static_cast<uint32_t>(out.at() - tableSize - 4));
  }
  if (persistent) out.u8(2);
  if (priority != 0) out.u8(priority);
  if (correlated) out.identifier(m.correlId);
  if (!m.replyTo.empty()) out.shortText(m.replyTo);
  if (expirationLength) out.shortText({expiration.data(), expirationLength});
  out.identifier(m.msgId);
  out.u64(seconds);
  if (typeLength) out.shortText({type.data(), typeLength});
  return out.length();
}

bool takeProperties(amqp_bytes_t list, MessageHeader& m, int64_t& deliveryCount) {
  PropertyReader in(list);
  deliveryCount = 0;
  // Flag words follow one another while the lowest bit says so; the basic
  // class's flags are all in the first.
  const uint16_t flags = in.u16();
  for (uint16_t more = flags; !in.failed() && (more & 1);) more = in.u16();
  if (flags & AMQP_BASIC_CONTENT_TYPE_FLAG) in.shortText();
  if (flags & AMQP_BASIC_CONTENT_ENCODING_FLAG) in.shortText();
  const bool headers = flags & AMQP_BASIC_HEADERS_FLAG;
  const PropertyReader table = headers ? in.part(in.u32()) : PropertyReader(nullptr, 0);
  const uint8_t mode = (flags & AMQP_BASIC_DELIVERY_MODE_FLAG) ? in.u8() : 0;
  const uint8_t priority = (flags & AMQP_BASIC_PRIORITY_FLAG) ? in.u8() : 0;
  const std::string_view correlId =
      (flags & AMQP_BASIC_CORRELATION_ID_FLAG) ? in.shortText() : std::string_view();
  const std::string_view replyTo =
      (flags & AMQP_BASIC_REPLY_TO_FLAG) ? in.shortText() : std::string_view();
  const std::string_view expiration =
      (flags & AMQP_BASIC_EXPIRATION_FLAG) ? in.shortText() : std::string_view();
  const std::string_view msgId =
      (flags & AMQP_BASIC_MESSAGE_ID_FLAG) ? in.shortText() : std::string_view();
  const uint64_t timestamp = (flags & AMQP_BASIC_TIMESTAMP_FLAG) ? in.u64() : 0;
  const std::string_view type =
      (flags & AMQP_BASIC_TYPE_FLAG) ? in.shortText() : std::string_view();
  if (flags & AMQP_BASIC_USER_ID_FLAG) in.shortText();
  if (flags & AMQP_BASIC_APP_ID_FLAG) in.shortText();
  if (flags & AMQP_BASIC_CLUSTER_ID_FLAG) in.shortText();
  if (in.failed()) return false;
  if (flags & AMQP_BASIC_MESSAGE_ID_FLAG) m.msgId = idFromText(msgId);
  if (flags & AMQP_BASIC_CORRELATION_ID_FLAG) m.correlId = idFromText(correlId);
  if (flags & AMQP_BASIC_PRIORITY_FLAG) m.priority = std::min<int32_t>(priority, 9);
  if (flags & AMQP_BASIC_DELIVERY_MODE_FLAG) m.persistence = mode == 2 ? 1 : 0;
  if (flags & AMQP_BASIC_REPLY_TO_FLAG) m.replyTo = replyTo.substr(0, kMaxNameText);
  int64_t number = 0;
  // Only the types a put gives (request, reply, report, datagram): the core
  // reads other values as its own advisories.
  if ((flags & AMQP_BASIC_TYPE_FLAG) && decimalOf(type, number) &&
      (number == 1 || number == 2 || number == 4 || number == 8))
    m.msgType = static_cast<int32_t>(number);
  // A foreign message's TTL, when it has no expiry of ours.
  if ((flags & AMQP_BASIC_EXPIRATION_FLAG) && decimalOf(expiration, number))
    m.expiry = clampTo32((number + 99) / 100);
  if (flags & AMQP_BASIC_TIMESTAMP_FLAG)
    m.putMillis = static_cast<int64_t>(std::min<uint64_t>(timestamp, INT64_MAX / 1000)) * 1000;
  // Last: our headers say more than the fields above (milliseconds of the
  // put time, an expiry the TTL does not carry).
  return !headers || takeHeaders(table, m, deliveryCount);
}

std::optional<DeliveredProperties> decodeProperties(amqp_bytes_t list) {
  DeliveredProperties out;
  if (!takeProperties(list, out.header, out.deliveryCount)) return std::nullopt;
  return out;
}

int32_t remainingExpiry(const MessageHeader& message, int64_t nowMillis) {
  if (message.expiry <= 0) return -1;
  // The put time comes from the peer: any 64-bit value, so no 64-bit sum.
  const __int128 left =
      (__int128{message.putMillis} + int64_t{message.expiry} * 100 - nowMillis + 99) / 100;
  return static_cast<int32_t>(std::clamp<__int128>(left, 1, INT32_MAX));
}

}  // namespace mqsc
