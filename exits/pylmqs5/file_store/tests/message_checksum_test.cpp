// The checksum every stored message carries, over its header laid out
// byte by byte as files already written hold it: identifiers, nine 4-byte
// words, the 8-byte expiry time, three texts each after its 4-byte length,
// the data's 8-byte length, then the data (little-endian throughout).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_store/crc32_fold.h"
#include "file_store/message_check.h"

namespace {

void appendWord(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out.push_back(static_cast<uint8_t>(value >> (8 * b)));
}

void appendText(std::vector<uint8_t>& out, const std::string& text) {
  appendWord(out, text.size(), 4);
  out.insert(out.end(), text.begin(), text.end());
}

uint32_t checksumByHand(const mqs::MessageRecord& m) {
  std::vector<uint8_t> bytes(m.msgId.begin(), m.msgId.end());
  bytes.insert(bytes.end(), m.correlId.begin(), m.correlId.end());
  for (int64_t word : {int64_t{m.priority}, int64_t{m.persistence}, int64_t{m.expiry},
                       int64_t{m.msgType}, int64_t{m.format}, int64_t{m.feedback},
                       int64_t{m.subjectStyle}, int64_t{m.putSeconds}, int64_t{m.putMillis}})
    appendWord(bytes, static_cast<uint64_t>(word), 4);
  appendWord(bytes, static_cast<uint64_t>(m.expiresMillis), 8);
  appendText(bytes, m.formatName);
  appendText(bytes, m.replyTo);
  appendText(bytes, m.subject);
  appendWord(bytes, m.data.size(), 8);
  bytes.insert(bytes.end(), m.data.begin(), m.data.end());
  return mqs::crc32Update(0, bytes.data(), bytes.size());
}

TEST(MessageChecksum, CoversTheHeaderInItsStoredLayoutAndTheData) {
  mqs::MessageRecord plain;
  mqs::MessageRecord full;
  for (size_t i = 0; i < full.msgId.size(); ++i) {
    full.msgId[i] = static_cast<uint8_t>(i + 1);
    full.correlId[i] = static_cast<uint8_t>(0xF0 - i);
  }
  full.priority = 9;
  full.persistence = 1;
  full.expiry = 12345;
  full.msgType = 2;
  full.format = 7;
  full.feedback = -3;
  full.subjectStyle = 0x80000001u;
  full.putSeconds = 1700000000;
  full.putMillis = 999;
  full.expiresMillis = int64_t{1} << 40;
  full.formatName = "FORMAT.NAME";
  full.replyTo = std::string(131, 'R');
  full.subject = std::string(500, 'S');
  full.data.assign(70000, 0x5A);
  mqs::MessageRecord empty = full;
  empty.data.clear();
  for (const mqs::MessageRecord* m : {&plain, &full, &empty}) {
    const uint32_t expected = checksumByHand(*m);
    EXPECT_EQ(mqs::messageChecksum(*m), expected);
    EXPECT_EQ(mqs::messageChecksum(*m, m->data), expected);
    EXPECT_EQ(
        mqs::crc32Update(mqs::headerChecksum(*m, m->data.size()), m->data.data(), m->data.size()),
        expected);
  }
  // The backout count is left out: a rollback raises it in place.
  mqs::MessageRecord backedOut = full;
  backedOut.backoutCount = 4;
  EXPECT_EQ(mqs::messageChecksum(backedOut), mqs::messageChecksum(full));
  mqs::MessageRecord otherSubject = full;
  otherSubject.subject.back() = 'T';
  EXPECT_NE(mqs::messageChecksum(otherSubject), mqs::messageChecksum(full));
}

}  // namespace
