// The work queue inside the connector program: built as a program named
// "yix", whose connection runs the error-action exit yixear, as a
// connector's does. Reports take the real road, through the core.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_work_queue_recovery.h"

namespace {

constexpr const char* kEmsService = "YIXWQEMS";

// TearDown runs even when SetUp fails, hence its check of hpyl_. The connection ends before the
// queue manager's folder is removed, and the connector set on the shared yixExcept instance is
// cleared so that it does not reach a later test.
class ConnectorProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = yix_test::prepareQueueManager("yix");
    hpyl_ = yix_test::connectClient("YIXWQCONNECTOR");
    ASSERT_NE(0u, hpyl_);
    yixExcept::instance().setConnector("YIXWQCONN", "", false, nullptr);
    sync_ = yix_test::localSync();
  }
  void TearDown() override {
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
};

TEST_F(ConnectorProgramTest, AMissingQueueThatMustExistIsNoErrorForTheErrorActionExit) {
  PYLSTORQUEUEDEF definition = yix_test::mustExist("YIXWQNOTTHERE");
  HSTOREQ queue = 0;
  EXPECT_FALSE(pylOpenStorageQueue(hpyl_, &definition, &queue));
  EXPECT_EQ(0u, queue);
  PYLERROR error{};
  pylGetLastError(&error);
  // The open failed, yet the last error must show no failure. ReturnCode counts only when Status
  // flags Main as set.
  EXPECT_TRUE(!(error.Status & PYLERRSTAT_MAIN) || error.Main.ReturnCode == PYLRC_OK)
      << yix_test::lastErrorText();
}

TEST_F(ConnectorProgramTest, APartitionedWorkQueueOpensAndProbesItsLegacyQueues) {
  yixStorageDescriptor descriptor("CONNQ", true, 4, 100000);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  yix_test::storeTransaction(storage, hpyl_, sync_, "KEPT", yixInbound, 1, {2});
  // A restart probes "CONNQ" and "CONNQ_4" again, neither of them there.
  yixStorageDescriptor restarted("CONNQ", true, 4, 100000);
  yixStorage front(&restarted);
  // The second descriptor starts with no registrations, so the 3 below can only come from the
  // records its open finds in the queues.
  ASSERT_EQ(0, front.open(hpyl_));
  // The transaction, its message and its user data.
  EXPECT_EQ(3, restarted.references(yix_test::id("KEPT").data()));
}

TEST_F(ConnectorProgramTest, APurgeSendsOlderTransactionsMessagesToTheExceptionService) {
  yixStorageDescriptor descriptor("PURGEQ", true, 2, 100000);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  const int32_t day = 86400;
  const int32_t now = static_cast<int32_t>(osl::wallClock().seconds);
  yix_test::storeTransaction(storage, hpyl_, sync_, "OLDIN", yixInbound, 1, {2, 1},
                             {now - day - 10, 0});
  yix_test::storeTransaction(storage, hpyl_, sync_, "OLDOUT", yixOutbound, 3, {3},
                             {now - day, 100});
  yix_test::storeTransaction(storage, hpyl_, sync_, "RECENT", yixInbound, 3, {6}, {now, 0});
  yixWorkQueueRecovery recovery(&descriptor, &storage, hpyl_, &sync_, "Disp1");
  // The limit has seconds and milliseconds. OLDIN is 10 seconds older; OLDOUT shares the limit's
  // second and is older by its 100 milliseconds against 500; RECENT is a day younger. One report
  // goes out per message, so two for OLDIN and one for OLDOUT.
  ASSERT_EQ(0, recovery.purgeStorage({now - day, 500}, kEmsService));

  std::vector<std::string> texts = yix_test::exceptionTexts(hpyl_, "YIXWQEMSQ");
  ASSERT_EQ(3u, texts.size());
  std::vector<std::string> tids;
  for (const std::string& text : texts) {
    const size_t start = text.find("TID: ");
    ASSERT_NE(std::string::npos, start) << text;
    const size_t comma = text.find(',', start);
    ASSERT_NE(std::string::npos, comma) << text;
    // The label "TID: " is five characters long, and the id runs from there to the comma.
    tids.push_back(text.substr(start + 5, comma - start - 5));
    EXPECT_NE(std::string::npos, text.find(", agent: Agent1, created on ", comma)) << text;
  }
  // The order of the reports across the two partitions is not part of the check, so the ids are
  // sorted first.
  std::sort(tids.begin(), tids.end());
  EXPECT_EQ((std::vector<std::string>{"OLDIN", "OLDIN", "OLDOUT"}), tids);
  // The text in the local-time form: "Sun Dec 27 16:47:22.100 2026".
  const time_t created = now - day;
  char local[32] = {};
  ctime_r(&created, local);
  // ctime_r gives "Sun Dec 27 16:47:22 2026" and a newline: 19 characters up to the seconds, a
  // blank, then the year from position 20. The milliseconds go in between, .100 from the 100
  // stored with OLDOUT.
  const std::string expected = "TID: OLDOUT, agent: Agent1, created on " + std::string(local, 19) +
                               ".100 " + std::string(local + 20, 4) + "\n";
  EXPECT_EQ(1, std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) {
                               return text.find(expected) != std::string::npos;
                             }))
      << expected;
  // Only the recent transaction is left for the next scan.
  yixStorageDescriptor restarted("PURGEQ", true, 2, 0);
  yixStorage front(&restarted);
  // This open rebuilds the registrations from the queues, so a count of 0 means that the purge
  // removed the records themselves.
  ASSERT_EQ(0, front.open(hpyl_));
  EXPECT_EQ(0, restarted.references(yix_test::id("OLDIN").data()));
  EXPECT_EQ(0, restarted.references(yix_test::id("OLDOUT").data()));
  EXPECT_EQ(3, restarted.references(yix_test::id("RECENT").data()));
  // The first exceptionTexts call emptied the queue, so a report found now would be a second one.
  EXPECT_TRUE(yix_test::exceptionTexts(hpyl_, "YIXWQEMSQ").empty()) << "each message went once";
}

}  // namespace
