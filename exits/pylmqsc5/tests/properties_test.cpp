// A message's fields as AMQP properties and back, and properties from
// other programs taken without over-reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "message_properties.h"

namespace {

using namespace mqsc;

// Bytes rise by `step` and wrap modulo 256. idOf(1) is 01, 02 up to 18 in hex; with a step of 11
// the high halves of the bytes vary too, so the hex text gets letters as well as figures.
MessageId idOf(uint8_t first, uint8_t step = 1) {
  MessageId id{};
  for (size_t i = 0; i < id.size(); ++i) id[i] = static_cast<uint8_t>(first + i * step);
  return id;
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    text += "0123456789abcdef"[b >> 4];
    text += "0123456789abcdef"[b & 0xF];
  }
  return text;
}

// A failed encoding comes back as an empty vector, which the tests use as the sign of a refusal; a
// good one is cut to the length the encoder returned.
std::vector<uint8_t> encoded(const MessageRecord& message, size_t room = 4096) {
  std::vector<uint8_t> bytes(room);
  const int length = encodeProperties(message, amqp_bytes_t{bytes.size(), bytes.data()});
  bytes.resize(length < 0 ? 0 : static_cast<size_t>(length));
  return bytes;
}

// The properties as the broker reads them: decoded by rabbitmq-c.
class Decoded {
 public:
  explicit Decoded(const MessageRecord& message) : Decoded(encoded(message)) {}
  // The bytes are moved into the object before decoding, because rabbitmq-c leaves decoded strings
  // pointing into the buffer it read.
  explicit Decoded(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    init_amqp_pool(&pool_, 4096);
    void* decoded = nullptr;
    // After a failure there are no properties to look at, so a test must find status() to be
    // AMQP_STATUS_OK before it calls get().
    status_ = amqp_decode_properties(AMQP_BASIC_CLASS, &pool_,
                                     amqp_bytes_t{bytes_.size(), bytes_.data()}, &decoded);
    properties_ = static_cast<amqp_basic_properties_t*>(decoded);
  }
  // The pool holds the decoded structure, so references from get() end with this object. A copy
  // would empty the same pool a second time, hence the deleted copy operations.
  ~Decoded() { empty_amqp_pool(&pool_); }
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;

  int status() const { return status_; }
  const amqp_basic_properties_t& get() const { return *properties_; }
  // The list as the exit reads it from a delivery's content header.
  DeliveredProperties read() const {
    // This runs the exit's own decoder over the same bytes and uses nothing of the library's
    // result; status() and read() are thus two separate verdicts on one list.
    const std::optional<DeliveredProperties> read =
        decodeProperties(amqp_bytes_t{bytes_.size(), const_cast<uint8_t*>(bytes_.data())});
    EXPECT_TRUE(read.has_value());
    // A fatal assertion cannot be used in a function that returns a value, so a refused list is
    // recorded as a failure and the caller goes on with default properties.
    return read.value_or(DeliveredProperties{});
  }
  // AMQP strings carry a length and no terminating zero, so the length has to be passed on.
  std::string text(amqp_bytes_t bytes) const {
    return std::string(static_cast<const char*>(bytes.bytes), bytes.len);
  }

 private:
  // Must live as long as properties_, whose strings point in here.
  std::vector<uint8_t> bytes_;
  amqp_pool_t pool_;
  int status_ = 0;
  amqp_basic_properties_t* properties_ = nullptr;
};

// A message with every field set; its identifiers' bytes rise by `step`.
MessageRecord everyField(uint8_t step) {
  MessageRecord message;
  message.msgId = idOf(1, step);
  message.correlId = idOf(200, step);
  message.priority = 7;
  message.persistence = 1;
  message.expiry = 50;
  message.msgType = 2;
  message.format = 3;
  message.formatName = "ECHOFMT";
  message.replyTo = "REPLY/TMP/N/000000000000000000000001@QM";
  message.subjectStyle = 4;
  // The length is given because the text holds a zero byte; built from the literal alone, the
  // subject would end after "a".
  message.subject = std::string("a\0b", 3);
  // The 123 ms past the whole second do not fit a time stamp in seconds, so this message also
  // needs its put time in a header.
  message.putMillis = 1'700'000'000'123;
  return message;
}

TEST(MessageProperties, EveryFieldTravelsAndComesBack) {
  const MessageRecord sent = everyField(1);
  const Decoded outgoing(sent);
  ASSERT_EQ(outgoing.status(), AMQP_STATUS_OK);
  const DeliveredProperties back = outgoing.read();
  const MessageHeader& got = back.header;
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
  // No x-delivery-count header was written, and its absence reads as zero.
  EXPECT_EQ(back.deliveryCount, 0);
  const amqp_basic_properties_t& p = outgoing.get();
  // The expiry counts tenths of a second and the TTL milliseconds: 50 * 100 = 5000.
  EXPECT_EQ(outgoing.text(p.expiration), "5000");
  EXPECT_EQ(outgoing.text(p.type), "2");
  EXPECT_EQ(outgoing.text(p.message_id), "0102030405060708090A0B0C0D0E0F101112131415161718");
  // AMQP's delivery mode 2 means persistent, so persistence 1 becomes 2 on the wire.
  EXPECT_EQ(p.delivery_mode, 2);
  EXPECT_EQ(p.timestamp, 1'700'000'000u);
}

MessageRecord least() {
  MessageRecord message;
  message.msgId = idOf(9, 11);
  message.msgType = 8;
  message.format = -5;
  message.expiry = -1;
  // Less than one second: the time stamp's whole seconds alone would bring back 0 instead of 999.
  message.putMillis = 999;
  return message;
}

// No type, priority over the range, no expiry that a TTL could carry, a put
// time before 1970.
MessageRecord odd() {
  MessageRecord message;
  message.msgId = idOf(0xF0, 11);
  message.priority = 12;
  message.format = INT32_MIN;
  message.expiry = 0;
  message.putMillis = -5000;
  message.subject = "s";
  // The highest unsigned 32-bit value; a reader going through a signed 32-bit number would make it
  // -1.
  message.subjectStyle = 0xFFFFFFFFu;
  return message;
}

// Every field at its default but the identifier, a put time in whole seconds.
MessageRecord plain() {
  MessageRecord message;
  message.msgId = idOf(3, 5);
  message.putMillis = 1'700'000'000'000;
  return message;
}

// Each field has its own expectation, so a failure shows which one differs. A field added to the
// header needs a line here, or a difference in it goes unseen.
void expectSameHeader(const MessageHeader& a, const MessageHeader& b) {
  EXPECT_EQ(a.msgId, b.msgId);
  EXPECT_EQ(a.correlId, b.correlId);
  EXPECT_EQ(a.priority, b.priority);
  EXPECT_EQ(a.persistence, b.persistence);
  EXPECT_EQ(a.expiry, b.expiry);
  EXPECT_EQ(a.msgType, b.msgType);
  EXPECT_EQ(a.format, b.format);
  EXPECT_EQ(a.formatName, b.formatName);
  EXPECT_EQ(a.replyTo, b.replyTo);
  EXPECT_EQ(a.subjectStyle, b.subjectStyle);
  EXPECT_EQ(a.subject, b.subject);
  EXPECT_EQ(a.backoutCount, b.backoutCount);
  EXPECT_EQ(a.putMillis, b.putMillis);
}

// Two digits make one byte; the bound i + 1 keeps an odd last digit from being read as a pair.
std::vector<uint8_t> bytesOfHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The bytes on the wire are those rabbitmq-c's encoder writes for the same
// properties.
TEST(MessageProperties, TheBytesAreThoseOfTheBrokerLibrarysEncoding) {
  // Our bytes are decoded by the library, then encoded again by it from what it decoded. Equal
  // bytes prove the form, such as the order of headers and the integer kinds, but not the values:
  // a wrong priority would come through both alike. The tests that read the fields back cover
  // those.
  for (const MessageRecord& message : {everyField(11), least(), odd(), plain()}) {
    const std::vector<uint8_t> ours = encoded(message);
    Decoded decoded(ours);
    ASSERT_EQ(decoded.status(), AMQP_STATUS_OK);
    std::vector<uint8_t> theirs(4096);
    const int length = amqp_encode_properties(AMQP_BASIC_CLASS,
                                              const_cast<amqp_basic_properties_t*>(&decoded.get()),
                                              amqp_bytes_t{theirs.size(), theirs.data()});
    ASSERT_GT(length, 0);
    theirs.resize(static_cast<size_t>(length));
    // Compared as hex text so that a failure prints two strings that can be read side by side.
    EXPECT_EQ(hexOf(ours), hexOf(theirs));
  }
}

// What goes without saying stays out: no headers, delivery mode or priority
// for a message whose fields are at their defaults; the expiry rides on the
// TTL alone, a put time in whole seconds on the time stamp alone.
TEST(MessageProperties, FieldsAtTheirDefaultStayOut) {
  const Decoded bare(plain());
  ASSERT_EQ(bare.status(), AMQP_STATUS_OK);
  // The whole flag word is compared, so any further property written for a default field fails
  // here.
  EXPECT_EQ(bare.get()._flags, AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_TIMESTAMP_FLAG);
  MessageRecord timed = everyField(1);
  // Each of the four fields reset here would otherwise bring a header. The subject style stays at
  // 4 on purpose of the check below: without a subject it must not bring one either.
  timed.putMillis = 1'700'000'000'000;
  timed.format = 0;
  timed.formatName.clear();
  timed.subject.clear();
  const Decoded outgoing(timed);
  ASSERT_EQ(outgoing.status(), AMQP_STATUS_OK);
  EXPECT_FALSE(outgoing.get()._flags & AMQP_BASIC_HEADERS_FLAG);
  EXPECT_EQ(outgoing.text(outgoing.get().expiration), "5000");
  const MessageHeader back = outgoing.read().header;
  // With no header to carry it, the expiry is worked out from the TTL: 5000 ms / 100 = 50 tenths.
  EXPECT_EQ(back.expiry, 50);
  EXPECT_EQ(back.putMillis, timed.putMillis);
}

// Messages an older exit put (every header, delivery mode 1, priority 0)
// may still wait in queues: they read as the same message written now.
TEST(MessageProperties, WhatOlderPutsWroteReadsTheSame) {
  const struct {
    MessageRecord message;
    const char* older;
  } cases[] = {
      {everyField(11),
       "3fe0000000870a70796c2d666f726d61746c00000000000000030a70796c2d6578706972796c0000000000"
       "0000320a70796c2d7075742d6d736c0000018bcfe5687b0f70796c2d666f726d61742d6e616d6578000000"
       "074543484f464d541170796c2d7375626a6563742d7374796c656c00000000000000040b70796c2d737562"
       "6a656374780000000361006202073043384433444545394634464630413135323032423336343134433537"
       "3632364437383833384539394134414642414335275245504c592f544d502f4e2f30303030303030303030"
       "303030303030303030303030303140514d0435303030303031304331373232324433383433344535393634"
       "36463741383539303942413642314243433744324444453846334645000000006553f1000132"},
      {least(),
       "38e00000003c0a70796c2d666f726d61746cfffffffffffffffb0a70796c2d6578706972796cffffffffff"
       "ffffff0a70796c2d7075742d6d736c00000000000003e70100303039313431463241333534303442353636"
       "3136433737383238443938413341454239433443464441453546304642303600000000000000000138"},
      {odd(),
       "38c0000000690a70796c2d666f726d61746cffffffff800000000a70796c2d6578706972796c0000000000"
       "0000000a70796c2d7075742d6d736cffffffffffffec781170796c2d7375626a6563742d7374796c656c00"
       "000000ffffffff0b70796c2d7375626a656374780000000173010930463046423036313131433237333233"
       "4434383533354536393734374638413935413041424236433143434437453245440000000000000000"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> older = bytesOfHex(c.older);
    const Decoded old(older);
    // The same message is written by the present encoder, and both lists go through the same
    // reader, so the two forms must meet in equal headers.
    const Decoded now(c.message);
    ASSERT_EQ(old.status(), AMQP_STATUS_OK);
    ASSERT_EQ(now.status(), AMQP_STATUS_OK);
    const DeliveredProperties before = old.read();
    const DeliveredProperties after = now.read();
    expectSameHeader(before.header, after.header);
    EXPECT_EQ(before.deliveryCount, after.deliveryCount);
    // Fields at their default are left out now, so the list must be shorter for every one of these
    // messages.
    EXPECT_LT(encoded(c.message).size(), older.size());
  }
}

TEST(MessageProperties, PropertiesThatDoNotFitFail) {
  MessageRecord message;
  message.msgId = idOf(1);
  message.subject = std::string(500, 's');
  // Measured with ample room first, so that needed - 1 below is exactly one byte too few.
  const size_t needed = encoded(message).size();
  ASSERT_GT(needed, 500u);
  // The rooms end before the first byte, inside the flags, further on in the list and just before
  // its last byte, so the encoder has to check its room at each step and not only at the start.
  for (size_t room : {size_t{0}, size_t{1}, size_t{40}, needed - 1}) {
    // One byte more than the encoder is told of; the mark in it shows a write past the room.
    std::vector<uint8_t> bytes(room + 1, 0xAB);
    EXPECT_EQ(encodeProperties(message, amqp_bytes_t{room, bytes.data()}), -1) << room;
    EXPECT_EQ(bytes[room], 0xAB) << room;  // nothing written past the room
  }
  message.subject.clear();
  // A short string's length is a single byte, 255 at most. The 4096 bytes of room would do here,
  // so it is the length alone that makes the encoding fail.
  message.replyTo = std::string(256, 'q');  // longer than a short string
  EXPECT_TRUE(encoded(message).empty());
}

TEST(MessageProperties, AZeroCorrelationIdentifierAndNoExpiryStayOut) {
  MessageRecord sent;
  sent.msgId = idOf(1);
  const Decoded outgoing(sent);
  ASSERT_EQ(outgoing.status(), AMQP_STATUS_OK);
  EXPECT_FALSE(outgoing.get()._flags & AMQP_BASIC_CORRELATION_ID_FLAG);
  EXPECT_FALSE(outgoing.get()._flags & AMQP_BASIC_EXPIRATION_FLAG);
  const MessageHeader back = outgoing.read().header;
  // The absent delivery mode reads as not persistent, and the absent TTL as -1, no expiry.
  EXPECT_EQ(back.persistence, 0);
  EXPECT_EQ(back.expiry, -1);
}

// Properties as another program's client library writes them.
std::vector<uint8_t> encodedByTheLibrary(amqp_basic_properties_t properties) {
  std::vector<uint8_t> bytes(8192);
  const int length = amqp_encode_properties(AMQP_BASIC_CLASS, &properties,
                                            amqp_bytes_t{bytes.size(), bytes.data()});
  EXPECT_GT(length, 0);
  // The expectation above does not stop the function, so a negative length must not reach resize
  // as a huge size.
  bytes.resize(length < 0 ? 0 : static_cast<size_t>(length));
  return bytes;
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
  // Only properties with their flag set are written; one filled in without its flag would be left
  // out of the list silently.
  p._flags = AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_TYPE_FLAG | AMQP_BASIC_EXPIRATION_FLAG |
             AMQP_BASIC_HEADERS_FLAG | AMQP_BASIC_PRIORITY_FLAG;
  p.message_id = amqp_bytes_t{foreignId.size(), foreignId.data()};
  p.type = amqp_bytes_t{type.size(), type.data()};
  p.expiration = amqp_bytes_t{expiration.size(), expiration.data()};
  p.priority = 200;
  p.headers = amqp_table_t{3, headers};
  const DeliveredProperties back = Decoded(encodedByTheLibrary(p)).read();
  // The 400 characters are cut to 131, and the message is still taken.
  EXPECT_EQ(back.header.formatName.size(), 131u);
  EXPECT_EQ(back.deliveryCount, 3);
  EXPECT_EQ(back.header.format, 0);
  // "512" is dropped and reads like no type at all, while the "1" of the next test is taken.
  EXPECT_EQ(back.header.msgType, 0);
  // 1234 ms are 12.34 tenths; rounding down would shorten the life the sender gave.
  EXPECT_EQ(back.header.expiry, 13);  // 1234 ms, rounded up to tenths
  // 200 is brought down to 9, the highest priority.
  EXPECT_EQ(back.header.priority, 9);
  // Eight characters are not 48 hex digits, so the text's own bytes become the identifier, filled
  // up with zeros.
  EXPECT_EQ(std::memcmp(back.header.msgId.data(), "order-17", 8), 0);
  EXPECT_EQ(back.header.msgId[8], 0);
}

// A list with every property and a header of every kind, nested ones
// included, as a foreign program's library writes it: read whole, and each
// of its cuts refused as the broker library refuses it.
TEST(MessageProperties, EveryKindIsReadAndEveryCutRefused) {
  std::string text = "subject text", id = "0102030405060708090A0B0C0D0E0F101112131415161718";
  amqp_field_value_t inner[2]{};
  inner[0].kind = AMQP_FIELD_KIND_UTF8;
  inner[0].value.bytes = amqp_cstring_bytes("in an array");
  inner[1].kind = AMQP_FIELD_KIND_F64;
  inner[1].value.f64 = 2.5;
  amqp_table_entry_t nested[1]{};
  nested[0].key = amqp_cstring_bytes("pyl-format");  // not ours at this depth
  nested[0].value.kind = AMQP_FIELD_KIND_I32;
  nested[0].value.value.i32 = 99;
  std::vector<amqp_table_entry_t> headers;
  // The reference points into the vector, and the next call may move its elements, so each one is
  // used up within its own statement.
  auto entry = [&](const char* key, char kind) -> amqp_field_value_t& {
    amqp_table_entry_t e{};
    e.key = amqp_cstring_bytes(key);
    e.value.kind = static_cast<uint8_t>(kind);
    headers.push_back(e);
    return headers.back().value;
  };
  entry("t", AMQP_FIELD_KIND_BOOLEAN).value.boolean = 1;
  // The headers the exit knows come in integer kinds of different width and sign. The reader must
  // keep the sign of -3 and -2, and must not give one to 65535 and 200, which as signed numbers
  // would be -1 and -56.
  entry("pyl-format", AMQP_FIELD_KIND_I8).value.i8 = -3;
  entry("x-delivery-count", AMQP_FIELD_KIND_U16).value.u16 = 65535;
  entry("pyl-subject-style", AMQP_FIELD_KIND_U8).value.u8 = 200;
  entry("pyl-expiry", AMQP_FIELD_KIND_I16).value.i16 = -2;
  entry("pyl-put-ms", AMQP_FIELD_KIND_U64).value.u64 = 1'700'000'000'456;
  entry("u32", AMQP_FIELD_KIND_U32).value.u32 = 4'000'000'000u;
  entry("i64", AMQP_FIELD_KIND_I64).value.i64 = -1;
  entry("f", AMQP_FIELD_KIND_F32).value.f32 = 1.5f;
  entry("d", AMQP_FIELD_KIND_DECIMAL).value.decimal = amqp_decimal_t{2, 12345};
  entry("ts", AMQP_FIELD_KIND_TIMESTAMP).value.u64 = 7;
  // This kind has no value bytes: the next entry follows its kind byte directly, and a reader that
  // skipped anything would lose its place.
  entry("v", AMQP_FIELD_KIND_VOID);
  entry("a", AMQP_FIELD_KIND_ARRAY).value.array = amqp_array_t{2, inner};
  entry("table", AMQP_FIELD_KIND_TABLE).value.table = amqp_table_t{1, nested};
  // The subject comes as bytes and the format name as UTF-8 text; both kinds are taken for a text
  // header.
  entry("pyl-subject", AMQP_FIELD_KIND_BYTES).value.bytes = amqp_bytes_t{text.size(), text.data()};
  entry("pyl-format-name", AMQP_FIELD_KIND_UTF8).value.bytes = amqp_cstring_bytes("FMT");
  amqp_basic_properties_t p{};
  // All fourteen basic properties are set. They follow one another without names, so the reader
  // must step over those it has no use for by their right size to find the next.
  p._flags = AMQP_BASIC_CONTENT_TYPE_FLAG | AMQP_BASIC_CONTENT_ENCODING_FLAG |
             AMQP_BASIC_HEADERS_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG | AMQP_BASIC_PRIORITY_FLAG |
             AMQP_BASIC_CORRELATION_ID_FLAG | AMQP_BASIC_REPLY_TO_FLAG |
             AMQP_BASIC_EXPIRATION_FLAG | AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_TIMESTAMP_FLAG |
             AMQP_BASIC_TYPE_FLAG | AMQP_BASIC_USER_ID_FLAG | AMQP_BASIC_APP_ID_FLAG |
             AMQP_BASIC_CLUSTER_ID_FLAG;
  p.content_type = amqp_cstring_bytes("text/plain");
  p.content_encoding = amqp_cstring_bytes("utf-8");
  // Taken after the last entry was added; a later one could move the array and leave this pointer
  // stale.
  p.headers = amqp_table_t{static_cast<int>(headers.size()), headers.data()};
  p.delivery_mode = 2;
  p.priority = 4;
  p.correlation_id = amqp_bytes_t{id.size(), id.data()};
  p.reply_to = amqp_cstring_bytes("REPLY@QM");
  p.expiration = amqp_cstring_bytes("250");
  p.message_id = amqp_cstring_bytes("foreign");
  p.timestamp = 1'700'000'000;
  p.type = amqp_cstring_bytes("1");
  p.user_id = amqp_cstring_bytes("guest");
  p.app_id = amqp_cstring_bytes("app");
  p.cluster_id = amqp_cstring_bytes("cluster");
  const std::vector<uint8_t> list = encodedByTheLibrary(p);
  const DeliveredProperties back = Decoded(list).read();
  EXPECT_EQ(back.header.format, -3);
  EXPECT_EQ(back.deliveryCount, 65535);
  EXPECT_EQ(back.header.subjectStyle, 200u);
  EXPECT_EQ(back.header.expiry, -2);  // our header says more than the TTL
  // The time stamp knows only the whole second 1'700'000'000; the 456 ms come from the header.
  EXPECT_EQ(back.header.putMillis, 1'700'000'000'456);
  EXPECT_EQ(back.header.subject, text);
  EXPECT_EQ(back.header.formatName, "FMT");
  EXPECT_EQ(back.header.persistence, 1);
  EXPECT_EQ(back.header.priority, 4);
  EXPECT_EQ(back.header.correlId, idOf(1));
  EXPECT_EQ(back.header.replyTo, "REPLY@QM");
  EXPECT_EQ(std::memcmp(back.header.msgId.data(), "foreign", 7), 0);
  EXPECT_EQ(back.header.msgType, 1);
  // Every length from 0 to one byte short of the list, so the end falls once in each flag, length,
  // key and value.
  for (size_t cut = 0; cut < list.size(); ++cut) {
    // A copy of exactly the cut's size: the bytes that followed are not behind it, so a read past
    // the end cannot quietly find the rest of the list.
    std::vector<uint8_t> part(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(cut));
    const Decoded theirs(part);
    EXPECT_NE(theirs.status(), AMQP_STATUS_OK) << cut;
    EXPECT_FALSE(decodeProperties(amqp_bytes_t{part.size(), part.data()})) << cut;
  }
  // A kind AMQP does not know refuses the list, as it does the library.
  std::vector<uint8_t> unknown = list;
  // A key is written as its length and its characters, so this finds the header "t"; the byte
  // after the key, at[2], is its kind.
  const std::string key = "\x01t";
  auto at = std::search(unknown.begin(), unknown.end(), key.begin(), key.end());
  ASSERT_NE(at, unknown.end());
  at[2] = 'Z';
  EXPECT_NE(Decoded(unknown).status(), AMQP_STATUS_OK);
  EXPECT_FALSE(decodeProperties(amqp_bytes_t{unknown.size(), unknown.data()}));
}

// A header table whose entry is a table (or array) that nests `depth` more
// in one another.
std::vector<uint8_t> nestedList(size_t depth, bool arrays) {
  // A field's bytes behind its 32-bit length.
  auto counted = [](const std::vector<uint8_t>& body) {
    // AMQP lengths go highest byte first: a body of 7 bytes is led by 0, 0, 0, 7.
    const auto length = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> field = {static_cast<uint8_t>(length >> 24),
                                  static_cast<uint8_t>(length >> 16),
                                  static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    field.insert(field.end(), body.begin(), body.end());
    return field;
  };
  // What stands before a value at each level: an array's element has only its kind, a table's
  // entry also its key, here one character long.
  const std::vector<uint8_t> head = arrays ? std::vector<uint8_t>{AMQP_FIELD_KIND_ARRAY}
                                           : std::vector<uint8_t>{1, 'n', AMQP_FIELD_KIND_TABLE};
  std::vector<uint8_t> value = counted({});  // the innermost, empty
  // Built from the inside out, since an outer length counts all it holds. One table level is 1,
  // 'n', the kind and four zero bytes, 7 in all, and the next level's body is 7 + 4 + 3 = 14.
  for (size_t level = 0; level < depth; ++level) {
    std::vector<uint8_t> body = head;
    body.insert(body.end(), value.begin(), value.end());
    value = counted(body);
  }
  std::vector<uint8_t> entry = {
      1, 'k', static_cast<uint8_t>(arrays ? AMQP_FIELD_KIND_ARRAY : AMQP_FIELD_KIND_TABLE)};
  entry.insert(entry.end(), value.begin(), value.end());
  std::vector<uint8_t> list = {0x20, 0};  // headers only
  const std::vector<uint8_t> table = counted(entry);
  list.insert(list.end(), table.begin(), table.end());
  return list;
}

// Nested tables and arrays are passed by their length, however deep (a
// frame of 128 KiB holds thousands of levels) and whatever they hold; one
// whose length runs past the table refuses the list.
TEST(MessageProperties, NestedValuesArePassedByTheirLength) {
  for (const bool arrays : {false, true}) {
    // At 5'000 levels the tables take about 35'000 bytes, which a frame can hold; a reader that
    // called itself for every level would need stack for each of them.
    for (const size_t depth : {size_t{0}, size_t{63}, size_t{5'000}}) {
      std::vector<uint8_t> list = nestedList(depth, arrays);
      EXPECT_TRUE(decodeProperties(amqp_bytes_t{list.size(), list.data()}))
          << depth << (arrays ? " arrays" : " tables");
    }
    std::vector<uint8_t> list = nestedList(1, arrays);
    // The innermost value's kind (or entry key length) made unknown.
    list[list.size() - 5] = 'Z';
    // The list is still taken, because what a nested value holds is passed over unread.
    EXPECT_TRUE(decodeProperties(amqp_bytes_t{list.size(), list.data()}));
    // Two bytes of flags, four of table length, then 1, 'k' and the kind put the value's length at
    // bytes 9 to 12. Its lowest byte is raised from 5 to 6 for arrays and from 7 to 8 for tables.
    ++list[12];  // the nested value's length: one byte past the table
    EXPECT_FALSE(decodeProperties(amqp_bytes_t{list.size(), list.data()}));
  }
}

// Any byte at any place of a 48-character identifier: hex digits of either
// case are read as such, anything else makes the text a foreign one.
TEST(MessageProperties, IdentifierTextsAreReadAsHexOrAsBytes) {
  const std::string digits = "0123456789abcdefABCDEF";
  std::string text;
  // 7 and 22 have no common factor, so the first 22 characters already hold every digit in both
  // cases.
  for (size_t i = 0; i < 2 * kIdSize; ++i) text += digits[(i * 7) % digits.size()];
  // Worked out apart from the exit's own reading: '7' gives 7, and 'c' or 'C' gives 12.
  auto value = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
  };
  for (size_t at = 0; at < text.size(); ++at) {
    for (int c = 0; c < 256; ++c) {
      std::string changed = text;
      changed[at] = static_cast<char>(c);
      MessageId expected{};
      if (std::isxdigit(c)) {
        for (size_t i = 0; i < kIdSize; ++i)
          expected[i] =
              static_cast<uint8_t>(value(changed[2 * i]) << 4 | value(changed[2 * i + 1]));
      } else {
        // One character that is no hex digit turns the whole text foreign, and only its first 24
        // characters fit. A change in the second half therefore decides how the text is read
        // without appearing in the result.
        std::memcpy(expected.data(), changed.data(), kIdSize);
      }
      ASSERT_EQ(idFromText(changed), expected) << "byte " << c << " at " << at;
    }
  }
  // Hex digits alone are not enough: with 4 characters instead of 48 they are kept as characters,
  // the rest being zero.
  EXPECT_EQ(idFromText("0102"), (MessageId{'0', '1', '0', '2'}));
}

TEST(MessageProperties, WhatIsLeftOfALifeIsAtLeastOneTenth) {
  MessageRecord m;
  m.putMillis = 10'000;
  m.expiry = 20;  // two seconds
  // The life ends at 10'000 + 2'000 = 12'000 ms, so at 10'500 there are 1'500 ms or 15 tenths
  // left.
  EXPECT_EQ(remainingExpiry(m, 10'500), 15);
  // Long past its end, the message still gets one tenth, not zero or a negative number, which -1
  // shows to mean no expiry.
  EXPECT_EQ(remainingExpiry(m, 50'000), 1);
  m.expiry = -1;
  EXPECT_EQ(remainingExpiry(m, 10'500), -1);
  // A peer's put time at either end of the range neither overflows nor wraps.
  m.expiry = 50;
  // Adding the 5'000 ms of life to this put time would pass INT64_MAX; the answer must stop at the
  // largest expiry instead.
  m.putMillis = INT64_MAX - 1'000;
  EXPECT_EQ(remainingExpiry(m, 10'500), INT32_MAX);
  // Here the time since the put is what does not fit 64 bits; the life counts as over and the
  // least value comes back.
  m.putMillis = INT64_MIN;
  EXPECT_EQ(remainingExpiry(m, 10'500), 1);
}

}  // namespace
