// A message's fields as AMQP properties and back, and properties from
// other programs taken without over-reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "message_properties.h"

namespace {

using namespace mqsc;

MessageId idOf(uint8_t first) {
  MessageId id{};
  for (size_t i = 0; i < id.size(); ++i) id[i] = static_cast<uint8_t>(first + i);
  return id;
}

TEST(MessageProperties, EveryFieldTravelsAndComesBack) {
  MessageRecord sent;
  sent.msgId = idOf(1);
  sent.correlId = idOf(100);
  sent.priority = 7;
  sent.persistence = 1;
  sent.expiry = 50;
  sent.msgType = 2;
  sent.format = 3;
  sent.formatName = "ECHOFMT";
  sent.replyTo = "REPLY/TMP/N/000000000000000000000001@QM";
  sent.subjectStyle = 4;
  sent.subject = std::string("a\0b", 3);
  sent.putMillis = 1'700'000'000'123;
  const OutgoingProperties outgoing(sent);
  const DeliveredProperties back = decodeProperties(*outgoing.get());
  const MessageRecord& got = back.header;
  EXPECT_EQ(got.msgId, sent.msgId);
  EXPECT_EQ(got.correlId, sent.correlId);
  EXPECT_EQ(got.priority, 7);
  EXPECT_EQ(got.persistence, 1);
  EXPECT_EQ(got.expiry, 50);
  EXPECT_EQ(got.msgType, 2);
  EXPECT_EQ(got.format, 3);
  EXPECT_EQ(got.formatName, "ECHOFMT");
  EXPECT_EQ(got.replyTo, sent.replyTo);
  EXPECT_EQ(got.subjectStyle, 4u);
  EXPECT_EQ(got.subject, sent.subject);
  EXPECT_EQ(got.putMillis, sent.putMillis);
  EXPECT_EQ(back.deliveryCount, 0);
  const amqp_basic_properties_t& p = *outgoing.get();
  EXPECT_EQ(std::string(static_cast<const char*>(p.expiration.bytes), p.expiration.len), "5000");
  EXPECT_EQ(p.delivery_mode, 2);
}

TEST(MessageProperties, AZeroCorrelationIdentifierAndNoExpiryStayOut) {
  MessageRecord sent;
  sent.msgId = idOf(1);
  const OutgoingProperties outgoing(sent);
  EXPECT_FALSE(outgoing.get()->_flags & AMQP_BASIC_CORRELATION_ID_FLAG);
  EXPECT_FALSE(outgoing.get()->_flags & AMQP_BASIC_EXPIRATION_FLAG);
  EXPECT_EQ(outgoing.get()->delivery_mode, 1);
}

TEST(MessageProperties, ForeignPropertiesAreCheckedAndCut) {
  std::string longName(400, 'n');
  std::string foreignId = "order-17";
  std::string type = "512";  // the core's advisory type is never taken from outside
  std::string expiration = "1234";
  amqp_table_entry_t headers[3]{};
  headers[0].key = amqp_cstring_bytes("pyl-format-name");
  headers[0].value.kind = AMQP_FIELD_KIND_UTF8;
  headers[0].value.value.bytes = amqp_bytes_t{longName.size(), longName.data()};
  headers[1].key = amqp_cstring_bytes("x-delivery-count");
  headers[1].value.kind = AMQP_FIELD_KIND_I64;
  headers[1].value.value.i64 = 3;
  headers[2].key = amqp_cstring_bytes("pyl-format");
  headers[2].value.kind = AMQP_FIELD_KIND_UTF8;  // the wrong kind: ignored
  headers[2].value.value.bytes = amqp_cstring_bytes("7");
  amqp_basic_properties_t p{};
  p._flags = AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_TYPE_FLAG | AMQP_BASIC_EXPIRATION_FLAG |
             AMQP_BASIC_HEADERS_FLAG | AMQP_BASIC_PRIORITY_FLAG;
  p.message_id = amqp_bytes_t{foreignId.size(), foreignId.data()};
  p.type = amqp_bytes_t{type.size(), type.data()};
  p.expiration = amqp_bytes_t{expiration.size(), expiration.data()};
  p.priority = 200;
  p.headers = amqp_table_t{3, headers};
  const DeliveredProperties back = decodeProperties(p);
  EXPECT_EQ(back.header.formatName.size(), 131u);
  EXPECT_EQ(back.deliveryCount, 3);
  EXPECT_EQ(back.header.format, 0);
  EXPECT_EQ(back.header.msgType, 0);
  EXPECT_EQ(back.header.expiry, 13);  // 1234 ms, rounded up to tenths
  EXPECT_EQ(back.header.priority, 9);
  EXPECT_EQ(std::memcmp(back.header.msgId.data(), "order-17", 8), 0);
  EXPECT_EQ(back.header.msgId[8], 0);
}

TEST(MessageProperties, WhatIsLeftOfALifeIsAtLeastOneTenth) {
  MessageRecord m;
  m.putMillis = 10'000;
  m.expiry = 20;  // two seconds
  EXPECT_EQ(remainingExpiry(m, 10'500), 15);
  EXPECT_EQ(remainingExpiry(m, 50'000), 1);
  m.expiry = -1;
  EXPECT_EQ(remainingExpiry(m, 10'500), -1);
  // A peer's put time at either end of the range neither overflows nor wraps.
  m.expiry = 50;
  m.putMillis = INT64_MAX - 1'000;
  EXPECT_EQ(remainingExpiry(m, 10'500), INT32_MAX);
  m.putMillis = INT64_MIN;
  EXPECT_EQ(remainingExpiry(m, 10'500), 1);
}

}  // namespace
