// The dispatcher's opening recovery and purge over real storage queues: one
// row per direction and status of a stored transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "vela_test/user_locale.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_work_queue_recovery.h"

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
using yix_test::kUserDataId;

struct Row {
  const char* name;
  yix_message_direction direction;
  uint32_t status;
  std::vector<uint32_t> stored;  // message kinds, in write order
  std::vector<int32_t> events;
  std::vector<uint32_t> left;  // kinds left afterwards, sorted
  uint32_t statusAfter;
  bool listed;
  bool removed;  // the transaction and its user data are gone
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name; }

class RecoveryTest : public yix_test::WorkQueueTest {
 protected:
  void SetUp() override {
    yix_test::WorkQueueTest::SetUp();
    sync_ = yix_test::localSync();
  }

  void store(const std::string& tid, yix_message_direction direction, uint32_t status,
             const std::vector<uint32_t>& kinds, PYLTIMESTAMP created = {}) {
    yix_test::storeTransaction(storage_, hpyl_, sync_, tid, direction, status, kinds, created);
  }

  // A fresh look at the queues: a new descriptor scans them again and
  // has no cache.
  yixStorage& reopened() {
    checkFront_.reset();
    check_ = std::make_unique<yixStorageDescriptor>("RECQ", true, 2, 0);
    checkFront_ = std::make_unique<yixStorage>(check_.get());
    EXPECT_EQ(0, checkFront_->open(hpyl_));
    return *checkFront_;
  }

  // The kinds of the TID's messages still stored, sorted.
  std::vector<uint32_t> kindsLeft(const std::string& tid) {
    yixStorage& storage = reopened();
    std::vector<uint32_t> left;
    for (uint32_t kind = 1; kind <= 6; ++kind) {
      yixVelaMessage probe;
      probe.setMID(yix_test::id(tid).data());
      probe.setCID(kind);
      for (int rc = storage.peek_first(hpyl_, &probe, kBoth); rc == 0;
           rc = storage.peek_next(hpyl_, &probe, kBoth))
        left.push_back(kind);
    }
    return left;
  }

  // The stored status of the TID, or -1 when its record is gone.
  int64_t storedStatus(const std::string& tid) {
    yixTransaction probe(yix_test::id(tid).data());
    if (reopened().peek_first(hpyl_, &probe, kBoth) != 0) return -1;
    return probe.getStatus();
  }

  bool userDataStored(const std::string& tid) {
    yix_test::Record probe(tid, kUserDataId, "");
    return reopened().peek_first(hpyl_, &probe, kBoth) == 0;
  }

  yixWorkQueueRecovery::PostEvent recorder() {
    return [this](std::unique_ptr<yixTriggerEvent> event) {
      events_.push_back(event->type);
      auto* transaction = dynamic_cast<yixTransactionEvent*>(event.get());
      ASSERT_NE(nullptr, transaction);
      eventTids_.emplace_back(reinterpret_cast<const char*>(transaction->tid));
      messageEvents_ += dynamic_cast<yixMessageEvent*>(event.get()) ? 1 : 0;
    };
  }

  yixWorkQueueRecovery::Connect connector(int answer) {
    return [this, answer](const char* name, int count, XactDescTag* entries) {
      ++connects_;
      connectName_ = name;
      connected_.assign(entries, entries + count);
      return answer;
    };
  }

  yixStorageDescriptor descriptor_{"RECQ", true, 2, 100000};
  yixStorage storage_{&descriptor_};
  PYLSYNC sync_{};
  std::vector<int32_t> events_;
  std::vector<std::string> eventTids_;
  int messageEvents_ = 0;
  int connects_ = 0;
  std::string connectName_;
  std::vector<XactDescTag> connected_;
  std::unique_ptr<yixStorageDescriptor> check_;
  std::unique_ptr<yixStorage> checkFront_;
};

class RecoveryRowTest : public RecoveryTest, public ::testing::WithParamInterface<Row> {};

TEST_P(RecoveryRowTest, DrivesTheTransactionOnFromItsStatus) {
  const Row& row = GetParam();
  ASSERT_EQ(0, storage_.open(hpyl_));
  store("TXROW", row.direction, row.status, row.stored);
  // A dispatcher restarting over the same queues.
  yixStorageDescriptor restarted("RECQ", true, 2, 100000);
  yixStorage front(&restarted);
  ASSERT_EQ(0, front.open(hpyl_));
  yixWorkQueueRecovery recovery(&restarted, &front, hpyl_, &sync_, "Disp1");
  ASSERT_EQ(0, recovery.cleanupStorage(recorder(), connector(0)));
  EXPECT_EQ(row.events, events_);
  for (const std::string& tid : eventTids_) EXPECT_EQ("TXROW", tid);
  EXPECT_EQ(100000u, restarted.cache()->capacity()) << "the cache size is back";
  EXPECT_EQ(row.left, kindsLeft("TXROW"));
  if (row.removed) {
    EXPECT_EQ(-1, storedStatus("TXROW"));
    EXPECT_FALSE(userDataStored("TXROW"));
  } else {
    EXPECT_EQ(row.statusAfter, storedStatus("TXROW"));
    EXPECT_TRUE(userDataStored("TXROW"));
  }
  ASSERT_EQ(row.listed ? 1u : 0u, recovery.transactionList().size());
  EXPECT_EQ(1, connects_);
  EXPECT_EQ("Disp1", connectName_);
  ASSERT_EQ(row.listed ? 1u : 0u, connected_.size());
  if (row.listed) {
    EXPECT_EQ("TXROW", std::string(reinterpret_cast<const char*>(connected_[0].TID)));
    EXPECT_EQ(static_cast<uint32_t>(row.direction), connected_[0].Direction);
    EXPECT_EQ(row.statusAfter, connected_[0].Status);
  }
}

constexpr auto in = yixInbound;
constexpr auto out = yixOutbound;

INSTANTIATE_TEST_SUITE_P(
    Table, RecoveryRowTest,
    ::testing::Values(
        Row{"InInit", in, 0, {}, {}, {}, 0, true, false},
        Row{"InRequestWithMessages", in, 1, {2, 1, 6}, {2, 1}, {1, 2}, 1, true, false},
        Row{"InRequestWithout", in, 1, {}, {}, {}, 0, true, false},
        Row{"InResponse", in, 3, {6}, {}, {}, 6, true, false},
        Row{"InCommit", in, 6, {2, 1, 6}, {18}, {6}, 6, true, false},
        Row{"InError", in, 7, {}, {25}, {}, 7, true, false},
        Row{"InCompleteWithResponse", in, 8, {6}, {18, 26}, {6}, 8, false, false},
        Row{"InCompleteWithout", in, 8, {}, {}, {}, 0, false, true},
        Row{"OutInit", out, 0, {}, {}, {}, 0, true, false},
        Row{"OutRequest", out, 1, {4, 5}, {}, {}, 0, true, false},
        Row{"OutResponseWithOne", out, 3, {3}, {3}, {3}, 3, true, false},
        Row{"OutResponseWithout", out, 3, {}, {}, {}, 0, true, false},
        Row{"OutReqRespTwoResponses", out, 4, {4, 5, 3, 3}, {3, 3}, {3, 3}, 3, true, false},
        Row{"OutReqRespWithout", out, 4, {4}, {}, {}, 0, true, false},
        Row{"OutCommit", out, 6, {5}, {18}, {5}, 6, true, false},
        Row{"OutError", out, 7, {}, {25}, {}, 7, true, false},
        Row{"OutCompleteWithRequest", out, 8, {4}, {18, 26}, {4}, 8, false, false},
        Row{"OutCompleteWithout", out, 8, {}, {}, {}, 0, false, true},
        Row{"OtherStatus", in, 2, {2}, {}, {2}, 2, false, false}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, EmptyWorkQueuePostsNothingAndDoesNotConnect) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  yixWorkQueueRecovery recovery(&descriptor_, &storage_, hpyl_, &sync_, "Disp1");
  EXPECT_EQ(0, recovery.cleanupStorage(recorder(), connector(0)));
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(0, connects_);
}

TEST_F(RecoveryTest, MessageEventsCarryTheirKindsClass) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  store("TXKIND", in, 1, {2, 1});
  yixWorkQueueRecovery recovery(&descriptor_, &storage_, hpyl_, &sync_, "Disp1");
  ASSERT_EQ(0, recovery.cleanupStorage(recorder(), connector(0)));
  EXPECT_EQ(2, messageEvents_);
}

TEST_F(RecoveryTest, RefusingConnectRollsTheScanBack) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  store("TXBACK", in, 6, {2, 6});
  yixWorkQueueRecovery recovery(&descriptor_, &storage_, hpyl_, &sync_, "Disp1");
  EXPECT_EQ(-3, recovery.cleanupStorage(recorder(), connector(1)));
  EXPECT_EQ(1, connects_);
  // The removal of the datagram was rolled back.
  EXPECT_EQ((std::vector<uint32_t>{2, 6}), kindsLeft("TXBACK"));
}

// A host that set a German locale still sees the English day and month.
TEST_F(RecoveryTest, PurgeTextNamesDayAndMonthAsCtimeUnderAUserLocale) {
  VELA_USER_LOCALE(german, "de_DE.UTF-8");
  ASSERT_EQ(0, storage_.open(hpyl_));
  const int32_t day = 86400;
  const int32_t now = static_cast<int32_t>(osl::wallClock().seconds);
  // A Saturday in May: "Sa"/"Mai" under the German locale.
  const int32_t created = 1779523200 + 3723;  // 2026-05-23 09:02:03 UTC
  store("OLD", out, 3, {3}, {created, 7});
  yixWorkQueueRecovery recovery(&descriptor_, &storage_, hpyl_, &sync_, "Disp1");
  std::vector<std::string> texts;
  recovery.setJettisonForTesting([&](HPYL, PYLSYNC*, HTHEME*, const char*, uint32_t, const uint8_t*,
                                     PYLMSG_3*, const char* text) {
    texts.emplace_back(text);
    return 0;
  });
  ASSERT_EQ(0, recovery.purgeStorage({now - day, 0}, "VelaEMS.SERVICE"));
  ASSERT_EQ(1u, texts.size());
  const time_t when = created;
  char local[32] = {};
  ctime_r(&when, local);
  const std::string expected =
      "created on " + std::string(local, 19) + ".7 " + std::string(local + 20, 4) + "\n";
  EXPECT_NE(std::string::npos, texts[0].find(expected)) << texts[0] << " lacks " << expected;
}

TEST_F(RecoveryTest, PurgeSendsOlderTransactionsMessagesAndCommitsEachOnItsOwn) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  const int32_t day = 86400;
  const int32_t now = static_cast<int32_t>(osl::wallClock().seconds);
  store("OLD", in, 1, {2, 1}, {now - day - 10, 0});
  store("SAMESECLESS", out, 3, {3}, {now - day, 100});
  store("SAMESECMORE", out, 3, {3}, {now - day, 900});
  store("RECENT", in, 3, {6}, {now, 0});
  yixWorkQueueRecovery recovery(&descriptor_, &storage_, hpyl_, &sync_, "Disp1");
  struct Sent {
    std::string tid, ems, text;
    uint32_t direction;
    int32_t length;
  };
  std::vector<Sent> sent;
  recovery.setJettisonForTesting([&](HPYL, PYLSYNC*, HTHEME*, const char* ems, uint32_t direction,
                                     const uint8_t* tid, PYLMSG_3* message, const char* text) {
    sent.push_back(
        {std::string(reinterpret_cast<const char*>(tid)), ems, text, direction, message->MsgLen});
    return 0;
  });
  ASSERT_EQ(0, recovery.purgeStorage({now - day, 500}, "VelaEMS.SERVICE"));
  ASSERT_EQ(3u, sent.size());
  std::vector<std::string> tids;
  for (const Sent& one : sent) {
    tids.push_back(one.tid);
    EXPECT_EQ("VelaEMS.SERVICE", one.ems);
    EXPECT_EQ(0u, one.text.rfind("TID: " + one.tid, 0)) << one.text;
    EXPECT_NE(std::string::npos, one.text.find(", agent: Agent1, created on ")) << one.text;
    EXPECT_EQ('\n', one.text.back());
    EXPECT_EQ(4, one.length);
  }
  std::sort(tids.begin(), tids.end());
  EXPECT_EQ((std::vector<std::string>{"OLD", "OLD", "SAMESECLESS"}), tids);
  EXPECT_EQ(2u, sent[0].direction) << "inbound";
  EXPECT_NE(std::string::npos, sent[0].text.find(".0 "));
  for (const char* gone : {"OLD", "SAMESECLESS"}) {
    EXPECT_EQ(-1, storedStatus(gone)) << gone;
    EXPECT_FALSE(userDataStored(gone)) << gone;
    EXPECT_TRUE(kindsLeft(gone).empty()) << gone;
  }
  EXPECT_EQ(3, storedStatus("SAMESECMORE"));
  EXPECT_EQ((std::vector<uint32_t>{6}), kindsLeft("RECENT"));
  // Each purge was committed: a rollback now brings nothing back.
  ASSERT_EQ(0, storage_.rollback(hpyl_, &sync_));
  EXPECT_EQ(-1, storedStatus("OLD"));
  const std::vector<std::string> reports = taken();
  EXPECT_EQ(2, std::count_if(reports.begin(), reports.end(), [](const std::string& report) {
              return report.rfind(std::to_string(0x4000000Eu) + " TID: ", 0) == 0;
            }));
}

TEST_F(RecoveryTest, AMessageWhoseReportFailedStaysWithItsTransaction) {
  ASSERT_EQ(0, storage_.open(hpyl_));
  const int32_t now = static_cast<int32_t>(osl::wallClock().seconds);
  store("UNSENT", in, 1, {2, 1}, {now - 100, 0});
  yixWorkQueueRecovery recovery(&descriptor_, &storage_, hpyl_, &sync_, "Disp1");
  int reports = 0;
  recovery.setJettisonForTesting([&](HPYL, PYLSYNC*, HTHEME*, const char*, uint32_t, const uint8_t*,
                                     PYLMSG_3*, const char*) { return ++reports == 2 ? -3 : 0; });
  ASSERT_EQ(0, recovery.purgeStorage({now, 0}, "VelaEMS.SERVICE"));
  EXPECT_EQ(2, reports);
  // The purge of the transaction was rolled back whole.
  EXPECT_EQ(1, storedStatus("UNSENT"));
  EXPECT_TRUE(userDataStored("UNSENT"));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), kindsLeft("UNSENT"));
}

}  // namespace
