/*
 * Checks yixTransaction as an object and as a byte record. Golden files fix the layout: encoding
 * must give exactly their bytes, and decoding then encoding must give them back. Records that are
 * cut short, altered or too long must be refused, and a refused decode must leave no agent or ids
 * behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/tests/record_test_support.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_transaction.h"

namespace {

const uint8_t kTid[kYixIdLength] = {'T', 'I', 'D', '1'};

// The handle is new on each call, so a result can't depend on a record decoded earlier.
int decodeBytes(const std::vector<uint8_t>& bytes) {
  yixTransaction transaction(kTid);
  transaction.setMsg(bytes.data(), bytes.size());
  return transaction.decode();
}

TEST(TransactionTest, NewTransactionAndReadingHandle) {
  yix_test::FixedClock clock;
  yixTransaction made(yixOutbound, "Agent", false);
  EXPECT_EQ(yixXactInit, made.getStatus());
  EXPECT_EQ(yixOutbound, made.getDirection());
  EXPECT_STREQ("Agent", made.getAgent());
  EXPECT_EQ(1088683205, made.getCreationTime()->Seconds);
  EXPECT_EQ(250, made.getCreationTime()->Millisecs);
  EXPECT_FALSE(made.getThemeAction());
  // The kind is the last word of the id, least significant byte first: 26 is 0x1A at index 20,
  // followed by three zeros.
  const uint8_t kind26[kYixIdLength] = {0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(kind26, made.cid(), kYixIdLength));
  const uint8_t zeros[kYixIdLength] = {};
  EXPECT_EQ(0, std::memcmp(zeros, made.getTID(), kYixIdLength));

  yixTransaction handle(kTid);
  // A handle made from a TID alone holds only defaults until a record is decoded into it; its
  // theme action starts as true.
  EXPECT_EQ(0u, handle.getDirection());
  EXPECT_EQ(0u, handle.getStatus());
  EXPECT_EQ(nullptr, handle.getAgent());
  EXPECT_TRUE(handle.getThemeAction());
  EXPECT_EQ(0, handle.getCreationTime()->Seconds);
  EXPECT_EQ(0, std::memcmp(kTid, handle.getTID(), kYixIdLength));
  EXPECT_EQ(0, std::memcmp(kind26, handle.cid(), kYixIdLength));
}

TEST(TransactionTest, GoldenRecordsAreWrittenAndReadByteForByte) {
  yix_test::FixedClock clock;
  std::vector<uint8_t> plain = yix_test::readGolden("workqueue/tests/golden/transaction_plain.bin");
  yixTransaction first(yixOutbound, nullptr, true);
  ASSERT_EQ(0, first.encode());
  EXPECT_EQ(plain, first.msg());
  // 85 fixed bytes and the 4 bytes that an empty theme takes.
  ASSERT_EQ(89u, plain.size());

  std::vector<uint8_t> full =
      yix_test::readGolden("workqueue/tests/golden/transaction_agent_ids.bin");
  yixTransaction second(yixInbound, "Agent7", false);
  second.setStatus(yixXactCommit);
  PYLMSG_3 message{};
  std::memset(message.MsgId, 'M', sizeof message.MsgId);
  std::memset(message.CorrelId, 'C', sizeof message.CorrelId);
  second.decodeVelaData(0, &message);
  std::vector<uint8_t> theme = yix_test::themeBytes({{1, std::vector<uint8_t>(24, 'I')}});
  ASSERT_EQ(0, second.commonData().setBytes(theme.data(), static_cast<uint32_t>(theme.size())));
  const uint32_t ids[] = {27, 28, 40};
  second.setUserData(3, ids);
  ASSERT_EQ(0, second.encode());
  EXPECT_EQ(full, second.msg());
  // 85 + L + T + 4N with an agent of 6 characters and three ids.
  EXPECT_EQ(85u + 7 + (theme.size() + 4) + 12, full.size());

  for (const auto* golden : {&plain, &full}) {
    yixTransaction back(kTid);
    back.setMsg(golden->data(), golden->size());
    ASSERT_EQ(0, back.decode());
    ASSERT_EQ(0, back.encode());
    EXPECT_EQ(*golden, back.msg());
  }
  yixTransaction back(kTid);
  back.setMsg(full.data(), full.size());
  ASSERT_EQ(0, back.decode());
  EXPECT_STREQ("Agent7", back.getAgent());
  EXPECT_EQ(yixInbound, back.getDirection());
  EXPECT_EQ(yixXactCommit, back.getStatus());
  const uint32_t* read = nullptr;
  ASSERT_EQ(3u, back.getUserData(&read));
  EXPECT_EQ(40u, read[2]);
  EXPECT_EQ('C', back.getVelaCID()[0]);
  EXPECT_EQ(theme.size(), back.getVelaTheme()->BufLen);

  // The pointer still holds the ids of the record before, so the null expected below shows that an
  // empty list resets it.
  yixTransaction none(kTid);
  none.setMsg(plain.data(), plain.size());
  ASSERT_EQ(0, none.decode());
  EXPECT_EQ(nullptr, none.getAgent());
  EXPECT_EQ(0u, none.getUserData(&read));
  EXPECT_EQ(nullptr, read);
}

// An empty agent is not the same as none: it still takes its terminator, giving 90 bytes against
// the 89 of a record without an agent.
TEST(TransactionTest, AgentOfNCharactersAddsNPlusOne) {
  for (const char* agent : {"", "A", "Agent.Name"}) {
    yixTransaction transaction(yixInbound, agent, true);
    ASSERT_EQ(0, transaction.encode());
    EXPECT_EQ(89u + std::strlen(agent) + 1, transaction.msg().size()) << agent;
  }
}

TEST(TransactionTest, MessageRecordOrDamagedRecordIsRefused) {
  yixVelaMessage message;
  message.encode();
  yixTransaction transaction(kTid);
  // Set beforehand so that the checks after the refused decode show old values being cleared.
  transaction.setAgent("kept?");
  const uint32_t ids[] = {30};
  transaction.setUserData(1, ids);
  transaction.setMsg(message.msg().data(), message.msg().size());
  EXPECT_EQ(-1, transaction.decode());
  EXPECT_EQ(nullptr, transaction.getAgent());
  const uint32_t* read;
  EXPECT_EQ(0u, transaction.getUserData(&read));

  std::vector<uint8_t> full =
      yix_test::readGolden("workqueue/tests/golden/transaction_agent_ids.bin");
  ASSERT_FALSE(full.empty());
  // Each proper prefix is tried, from the empty record to one that lacks just the last byte.
  for (size_t cut = 0; cut < full.size(); ++cut)
    EXPECT_EQ(-1, decodeBytes({full.begin(), full.begin() + static_cast<long>(cut)})) << cut;
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  // Counted from the end: the theme action byte, three ids of 4 bytes and the count word itself.
  const size_t countOffset = full.size() - 1 - 12 - 4;
  // The agent length follows a 12-byte eye-catcher and two words, hence 20. A length of 6 cuts off
  // the terminator of Agent7. The theme length comes after the agent length at 24, 7 agent bytes,
  // 8 of creation time and 48 of message ids. A count of 4 needs 16 bytes where 13 are left, and
  // 0x40000000 times 4 would wrap to 0 in 32 bits.
  for (const Case& c : {Case{"agent length", 20, 200}, Case{"agent length", 20, 6},
                        Case{"theme length", 24 + 7 + 56, 500}, Case{"id count", countOffset, 4},
                        Case{"id count", countOffset, 0x40000000}}) {
    std::vector<uint8_t> damaged = full;
    for (int i = 0; i < 4; ++i) damaged[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
    EXPECT_EQ(-1, decodeBytes(damaged)) << c.what << " " << c.value;
  }
  std::vector<uint8_t> trailing = full;
  trailing.push_back(0);
  EXPECT_EQ(-1, decodeBytes(trailing));
}

TEST(TransactionTest, StatusLabels) {
  // Plain numbers instead of the enumerators pin the stored values as well as the labels.
  EXPECT_STREQ("REQ_RESP", yixTransactionStatusLabel(4));
  EXPECT_STREQ("COMPLETE", yixTransactionStatusLabel(8));
  EXPECT_STREQ("UNKNOWN", yixTransactionStatusLabel(2));
}

}  // namespace
