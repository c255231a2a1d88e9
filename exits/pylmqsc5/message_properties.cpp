#include "message_properties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "big_endian.h"
#include "hex_digits.h"
#include "property_writer.h"

namespace mqsc {
namespace {

constexpr size_t kMaxNameText = 131;  // the records' 132-character fields
constexpr size_t kMaxSubject = 500;   // the get record's result area

std::string_view viewOf(const amqp_bytes_t& bytes) {
  if (!bytes.bytes) return {};
  return {static_cast<const char*>(bytes.bytes), bytes.len};
}

// Any integer kind; false for other kinds.
bool integerOf(const amqp_field_value_t& value, int64_t& out) {
  switch (value.kind) {
    case AMQP_FIELD_KIND_I8:
      out = value.value.i8;
      return true;
    case AMQP_FIELD_KIND_U8:
      out = value.value.u8;
      return true;
    case AMQP_FIELD_KIND_I16:
      out = value.value.i16;
      return true;
    case AMQP_FIELD_KIND_U16:
      out = value.value.u16;
      return true;
    case AMQP_FIELD_KIND_I32:
      out = value.value.i32;
      return true;
    case AMQP_FIELD_KIND_U32:
      out = value.value.u32;
      return true;
    case AMQP_FIELD_KIND_I64:
      out = value.value.i64;
      return true;
    case AMQP_FIELD_KIND_U64:
      out = static_cast<int64_t>(std::min<uint64_t>(value.value.u64, INT64_MAX));
      return true;
    default:
      return false;
  }
}

int32_t clampTo32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool textOf(const amqp_field_value_t& value, std::string_view& out) {
  if (value.kind != AMQP_FIELD_KIND_UTF8 && value.kind != AMQP_FIELD_KIND_BYTES) return false;
  out = viewOf(value.value.bytes);
  return true;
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

void takeHeader(std::string_view key, const amqp_field_value_t& value, MessageHeader& m,
                int64_t& deliveryCount) {
  int64_t number = 0;
  std::string_view text;
  if (key == "pyl-format" && integerOf(value, number)) {
    m.format = clampTo32(number);
  } else if (key == "pyl-format-name" && textOf(value, text)) {
    m.formatName = text.substr(0, kMaxNameText);
  } else if (key == "pyl-expiry" && integerOf(value, number)) {
    m.expiry = clampTo32(number);
  } else if (key == "pyl-put-ms" && integerOf(value, number)) {
    m.putMillis = number;
  } else if (key == "pyl-subject-style" && integerOf(value, number)) {
    m.subjectStyle = static_cast<uint32_t>(std::clamp<int64_t>(number, 0, UINT32_MAX));
  } else if (key == "pyl-subject" && textOf(value, text)) {
    m.subject = text.substr(0, kMaxSubject);
  } else if (key == "x-delivery-count" && integerOf(value, number)) {
    deliveryCount = std::max<int64_t>(0, number);
  }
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

int64_t takeProperties(const amqp_basic_properties_t& p, MessageHeader& m) {
  int64_t deliveryCount = 0;
  const amqp_flags_t flags = p._flags;
  if (flags & AMQP_BASIC_MESSAGE_ID_FLAG) m.msgId = idFromText(viewOf(p.message_id));
  if (flags & AMQP_BASIC_CORRELATION_ID_FLAG) m.correlId = idFromText(viewOf(p.correlation_id));
  if (flags & AMQP_BASIC_PRIORITY_FLAG) m.priority = std::min<int32_t>(p.priority, 9);
  if (flags & AMQP_BASIC_DELIVERY_MODE_FLAG) m.persistence = p.delivery_mode == 2 ? 1 : 0;
  if (flags & AMQP_BASIC_REPLY_TO_FLAG) m.replyTo = viewOf(p.reply_to).substr(0, kMaxNameText);
  int64_t number = 0;
  // Only the types a put gives (request, reply, report, datagram): the core
  // reads other values as its own advisories.
  if ((flags & AMQP_BASIC_TYPE_FLAG) && decimalOf(viewOf(p.type), number) &&
      (number == 1 || number == 2 || number == 4 || number == 8))
    m.msgType = static_cast<int32_t>(number);
  // A foreign message's TTL, when it has no expiry of ours.
  if ((flags & AMQP_BASIC_EXPIRATION_FLAG) && decimalOf(viewOf(p.expiration), number))
    m.expiry = clampTo32((number + 99) / 100);
  if (flags & AMQP_BASIC_TIMESTAMP_FLAG)
    m.putMillis = static_cast<int64_t>(std::min<uint64_t>(p.timestamp, INT64_MAX / 1000)) * 1000;
  if ((flags & AMQP_BASIC_HEADERS_FLAG) && p.headers.entries) {
    for (int i = 0; i < p.headers.num_entries; ++i)
      takeHeader(viewOf(p.headers.entries[i].key), p.headers.entries[i].value, m, deliveryCount);
  }
  return deliveryCount;
}

DeliveredProperties decodeProperties(const amqp_basic_properties_t& properties) {
  DeliveredProperties out;
  out.deliveryCount = takeProperties(properties, out.header);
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
