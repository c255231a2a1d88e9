// The role base: the connection's checks and retries, the user data held
// back until the commit, and a stop that waits for the transaction in
// progress.
#include <atomic>
#include <chrono>
#include <ostream>
#include <string>

#include "oslayer/clock.h"
#include "oslayer/own_wait_cancel.h"
#include "pyl/pyl_own_options.h"
#include "roles/tests/connecting_role.h"
#include "roles/threads/cancelled_get.h"
#include "roles/threads/reporter.h"
#include "vela_test/poll_within.h"

namespace {

using namespace yix_test;

constexpr uint32_t kNotConfigured = 0x80000045;
constexpr int kBoth = kYixSelectTid | kYixSelectCid;

// The base alone, on the test's connection and front when given.
class BareRole : public yixRecoverable {
 public:
  BareRole(HPYL connection, yixStorage* storage) : yixRecoverable(connection, storage, nullptr) {}
  int procedure(void*) override { return 0; }
  int process_event(yixTriggerEvent*, yixComponent*) override { return 0; }

 protected:
  bool carriesWork(int32_t) const override { return false; }
};

class RecoverableTest : public RoleTest {
 protected:
  void SetUp() override {
    RoleTest::SetUp();
    osl::setSleepForTesting([this](uint32_t ms) {
      sleeps_.push_back(ms);
      if (onSleep_) onSleep_(sleeps_.size());
    });
  }
  void TearDown() override {
    pylResumeWaits();
    osl::setSleepForTesting({});
    yixExcept::instance().setErrorSourceForTesting({});
    RoleTest::TearDown();
  }
  std::vector<uint32_t> sleeps_;
  std::function<void(size_t)> onSleep_;
};

TEST_F(RecoverableTest, ElementWithoutErrorAnalysisIsRefusedWithoutRetry) {
  BareRole role(0, front_.get());
  EXPECT_EQ(-3,
            role.connectToVela("Exporter", "YIXRLNOEAR", false, true, clientConfig_, front_.get()));
  EXPECT_EQ(0u, role.connection());
  EXPECT_EQ(std::vector<std::string>{std::to_string(kNotConfigured) + " YIXRLNOEAR"}, taken());
  EXPECT_TRUE(sleeps_.empty());
  // The element that runs yixear is taken.
  BareRole accepted(0, front_.get());
  ASSERT_EQ(0, accepted.connectToVela("Exporter", "YIXRLCLIENT", false, true, clientConfig_,
                                      front_.get()));
  HPYL opened = accepted.connection();
  EXPECT_NE(0u, opened);
  pylTerminate(&opened);
}

// While a cancel of waits is raised (the process's, or the role's own bound
// to the get), only a get that it ended reads as the role's stop; a get
// that fails for another reason is that failure.
TEST_F(RecoverableTest, OnlyAGetTheCancelEndedReadsAsEndedByIt) {
  const auto failedGet = [&](bool validOptions, osl::OwnWaitCancel& own) {
    const osl::BoundWaitCancel bound(&own);
    PYLMSG_3 message = yixfwk::defaultMessage();
    PYLGETOPT options{};
    options.Signature = validOptions ? PYLGETOPT_SIGNATURE : 0;
    options.Version = 3;
    options.ReceiveOptions =
        PYLGOPT_AUTOALLOC | PYLGOPT_ANYTHEME | PYLGOPT_WAIT | PYLGOPT_CANCELWAIT;
    options.WaitLen = 60000;
    HTHEME theme = 0;
    return !pylGetResponse(hpyl_, &message, &options, &sync_, &theme);
  };
  struct Case {
    const char* name;
    bool validOptions;
    bool ended;
  };
  for (const bool processWide : {true, false}) {
    SCOPED_TRACE(processWide ? "the process's cancel" : "the role's own");
    osl::OwnWaitCancel own;
    if (processWide)
      pylCancelWaits();
    else
      own.raise();
    for (const Case& c : {Case{"cancelled wait", true, true}, Case{"bad options", false, false}}) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(failedGet(c.validOptions, own));
      EXPECT_EQ(c.ended, yixfwk::getEndedByCancel(own)) << lastErrorText();
    }
    // The cancel lowered, even the cancelled get's error is no stop.
    ASSERT_TRUE(failedGet(true, own));
    if (processWide)
      pylResumeWaits();
    else
      own.lower();
    EXPECT_FALSE(yixfwk::getEndedByCancel(own));
  }
}

struct RetryCase {
  const char* name;
  bool otherLabelBetween;
  std::vector<uint32_t> waits;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class InitRetryTest : public RecoverableTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(InitRetryTest, InitializeFailuresWaitTheRetryRates) {
  errorOptions(*clientConfig_, {{"RetryCount", "2"}, {"RetryRate1", "5"}, {"RetryRate2", "60"}});
  BareRole role(0, front_.get());
  onSleep_ = [&](size_t count) {
    if (count == 2 && GetParam().otherLabelBetween) role.getExceptionCount("ImptGet", 7);
    // After the third wait the element fails for good.
    if (count == 3)
      yixExcept::instance().setErrorSourceForTesting([](PYLERRINFO_1* info) {
        info->Status = PYLERRSTAT_MAIN;
        info->Main.LastCompCode = 2;
        info->Main.LastReturnCode = PYLRC_INVALID_CONTEXT;
        return true;
      });
  };
  // An element the directory does not know: a retryable failure.
  EXPECT_EQ(-3, role.connectToVela("Responder", "YIXRLMISSING", false, true, clientConfig_,
                                   front_.get()));
  EXPECT_EQ(GetParam().waits, sleeps_);
}

INSTANTIATE_TEST_SUITE_P(Cases, InitRetryTest,
                         ::testing::Values(RetryCase{"Consecutive", false, {5000, 5000, 60000}},
                                           RetryCase{
                                               "OtherLabelBetween", true, {5000, 5000, 5000}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaitCase {
  const char* name;
  const char* rate;  // RetryRate1, or none: the element has no error options
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class InitRetryWaitTest : public RecoverableTest, public ::testing::WithParamInterface<WaitCase> {
 protected:
  void SetUp() override {
    RecoverableTest::SetUp();
    // Named, so that the retry report writes the element's status text.
    yixExcept::instance().setConnector("RoleConnect", "", false, nullptr);
  }
  void TearDown() override {
    yixExcept::instance().setConnector("", "", false, nullptr);
    RecoverableTest::TearDown();
  }
};

// On the role's thread the wait before another initialize lasts (without
// options, or with a rate that is no number, the default 10 s; with a rate
// of 0 a second: never none), and a stop ends it at once.
TEST_P(InitRetryWaitTest, TheRoleWaitsBeforeTryingAgainAndAStopEndsTheWait) {
  if (GetParam().rate) errorOptions(*clientConfig_, {{"RetryRate1", GetParam().rate}});
  // Each failed initialize reads the core's error once.
  std::atomic<int> tries{0};
  yixExcept::instance().setErrorSourceForTesting([&](PYLERRINFO_1* info) {
    ++tries;
    return pylGetError(info) != 0;
  });
  ConnectingRole role(descriptor_.get(), clientConfig_, "YIXRLMISSING");
  ASSERT_EQ(0, role.launch());
  const auto retried = [&] {
    const std::string status = static_cast<const char*>(clientConfig_->GetStatusText());
    return status.find("attempting to initialize") != std::string::npos;
  };
  ASSERT_TRUE(vela_test::within(std::chrono::seconds(60), retried));
  ASSERT_EQ(0, role.end(true));
  ASSERT_TRUE(vela_test::within(std::chrono::seconds(60),
                                [&] { return role.result() != ConnectingRole::kNotYet; }));
  EXPECT_EQ(-3, role.result());
  EXPECT_EQ(0u, role.connection());
  // The stop came within the first wait: no second try, or one at most
  // when the first report and the next try were close.
  EXPECT_LE(tries.load(), 2);
  EXPECT_TRUE(sleeps_.empty());
}

INSTANTIATE_TEST_SUITE_P(Options, InitRetryWaitTest,
                         ::testing::Values(WaitCase{"None", nullptr}, WaitCase{"AnHour", "3600"},
                                           WaitCase{"Zero", "0"}, WaitCase{"Empty", ""},
                                           WaitCase{"NotANumber", "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoverableTest, CommitReplacesTheStoredItemOfAnIdAndARollbackLeavesNothingPending) {
  storeTransaction(*front_, hpyl_, sync_, "T1", yixOutbound, yixXactRequest, {});
  BareRole role(hpyl_, front_.get());
  role.saveUserData(*userData("T1", kUserDataId, "new"));
  role.saveUserData(*userData("T1", 41, "more"));
  yixTransaction stored(id("T1").data());
  ASSERT_EQ(0, front_->read(true, hpyl_, &stored, kBoth, &sync_));
  ASSERT_EQ(0, role.updateUserData(stored));
  const uint32_t* ids = nullptr;
  ASSERT_EQ(2u, stored.getUserData(&ids));
  EXPECT_EQ(kUserDataId, ids[0]);
  EXPECT_EQ(41u, ids[1]);
  ASSERT_EQ(0, front_->write(hpyl_, &stored, &sync_));
  ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  EXPECT_EQ(std::vector<std::string>{"new"}, storedItems("T1", kUserDataId));
  EXPECT_EQ(std::vector<std::string>{"more"}, storedItems("T1", 41));

  role.saveUserData(*userData("T1", 42, "dropped"));
  role.discardUserData();
  yixTransaction again(id("T1").data());
  ASSERT_EQ(0, front_->read(true, hpyl_, &again, kBoth, &sync_));
  ASSERT_EQ(0, role.updateUserData(again));
  EXPECT_EQ(2u, again.getUserData(&ids));
  ASSERT_EQ(0, front_->rollback(hpyl_, &sync_));
  EXPECT_TRUE(storedItems("T1", 42).empty());
}

// The records go in the commit's unit: when a write of that unit fails
// and the unit is rolled back, they stay pending and the commit retried
// stores every one of them.
TEST_F(RecoverableTest, ACommitRetriedAfterAFailedWriteStoresEveryRecord) {
  struct Case {
    const char* name;
    const char* tid;
    bool recordsFail;
  };
  // A work queue on the queue manager, whose close refuses every write.
  front_.reset();
  descriptor_ = std::make_unique<yixStorageDescriptor>("YIXRLWQQ", true, 1, 0);
  front_ = std::make_unique<yixStorage>(descriptor_.get());
  ASSERT_EQ(0, front_->open(hpyl_));
  for (const Case& c : {Case{"a record's write fails", "T1", true},
                        Case{"the transaction's write after them fails", "T2", false}}) {
    SCOPED_TRACE(c.name);
    storeTransaction(*front_, hpyl_, sync_, c.tid, yixOutbound, yixXactRequest, {});
    BareRole role(hpyl_, front_.get());
    role.saveUserData(*userData(c.tid, 41, "one"));
    role.saveUserData(*userData(c.tid, 42, "two"));
    yixTransaction stored(id(c.tid).data());
    ASSERT_EQ(0, front_->peek_first(hpyl_, &stored, kBoth));
    if (c.recordsFail) {
      ASSERT_EQ(0, front_->close(hpyl_));
    }
    const int updated = role.updateUserData(stored);
    if (c.recordsFail) {
      EXPECT_NE(0, updated);
    } else {
      ASSERT_EQ(0, updated);
      ASSERT_EQ(0, front_->close(hpyl_));
      EXPECT_NE(0, front_->write(hpyl_, &stored, &sync_));
    }
    ASSERT_EQ(0, front_->open(hpyl_));
    ASSERT_EQ(0, front_->rollback(hpyl_, &sync_));

    yixTransaction again(id(c.tid).data());
    ASSERT_EQ(0, front_->read(true, hpyl_, &again, kBoth, &sync_));
    ASSERT_EQ(0, role.updateUserData(again));
    const uint32_t* ids = nullptr;
    ASSERT_EQ(3u, again.getUserData(&ids));
    EXPECT_EQ(41u, ids[1]);
    EXPECT_EQ(42u, ids[2]);
    ASSERT_EQ(0, front_->write(hpyl_, &again, &sync_));
    ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
    role.committedUserData();
    EXPECT_EQ(std::vector<std::string>{"one"}, storedItems(c.tid, 41));
    EXPECT_EQ(std::vector<std::string>{"two"}, storedItems(c.tid, 42));
  }
}

TEST_F(RecoverableTest, AReporterOnASynchronizersFrontLeavesTheFrontAlive) {
  storeOutbound("T1");
  { yixReporter shared(hpyl_, front_.get(), nullptr); }
  EXPECT_EQ(uint32_t{yixXactInit}, storedStatus("T1"));
}

TEST_F(RecoverableTest, StopDuringATransactionTakesEffectAfterItsCommit) {
  EchoServer peer("YIXRLPEERSERVER");
  storeOutbound("T1");
  startClient(3);
  yixVelaMessage request;
  request.setVelaMsg(yixPlugInRequest, "one", 3, "YIXRLPEERSVC");
  ASSERT_EQ(0, client_->event(work(4, "T1", &request)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE));
  ASSERT_EQ(0, client_->shutdown(true));
  // The exporter waits for the commit, which is still taken; the client
  // cannot have ended before it.
  EXPECT_TRUE(sink_.ofType(YIX_CLIENT_ENDED).empty());
  ASSERT_EQ(0, client_->event(control(20, "T1", 4)));
  ASSERT_TRUE(sink_.waitFor(YIX_CLIENT_ENDED));
  // The commit's reply comes before the client's end.
  std::vector<int> order;
  for (const auto& p : sink_.posted())
    if (p.type == YIX_REPLY_DONE || p.type == YIX_CLIENT_ENDED) order.push_back(p.type);
  EXPECT_EQ((std::vector<int>{YIX_REPLY_DONE, YIX_REPLY_DONE, YIX_CLIENT_ENDED}), order);
  std::string agent;
  storedStatus("T1", &agent);
  EXPECT_EQ("C1", agent);
  // Work that comes after the end is refused.
  auto* late = work(4, "T1", &request);
  EXPECT_NE(0, client_->event(late));
  delete late;
}

}  // namespace

// The role that takes a plug-in's commit: the importer of a server, the
// responder of a client, and the code that routes events to it.
struct CommittingRole {
  const char* name;
  bool server;
  int32_t code;
};

void PrintTo(const CommittingRole& role, std::ostream* os) { *os << role.name; }

class FailedCommitTest : public RecoverableTest,
                         public ::testing::WithParamInterface<CommittingRole> {
 protected:
  yixVelaComponent& start() {
    if (GetParam().server) {
      startServer(3);
      return *server_;
    }
    startClient(3);
    return *client_;
  }
};

// A commit whose transaction is not in the work queue fails, and the records
// the plug-in gave for it go with it: the next commit stores none of them.
TEST_P(FailedCommitTest, DropsTheRecordsItWasGiven) {
  const int32_t code = GetParam().code;
  storeOutbound("T1");
  yixVelaComponent& component = start();
  ASSERT_EQ(0, component.event(userData("GHOST", kUserDataId, "never committed", code).release()));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE));
  ASSERT_EQ(0, component.event(control(20, "GHOST", code)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_FAILED));
  ASSERT_EQ(0, component.event(control(20, "T1", code)));
  ASSERT_TRUE(sink_.waitFor(YIX_REPLY_DONE, 2));
  EXPECT_EQ(1u, sink_.ofType(YIX_REPLY_FAILED).size());
  EXPECT_TRUE(storedItems("GHOST", kUserDataId).empty());
  yixTransaction stored(id("T1").data());
  ASSERT_EQ(0, front_->peek_first(hpyl_, &stored, kBoth));
  const uint32_t* ids = nullptr;
  EXPECT_EQ(0u, stored.getUserData(&ids));
}

INSTANTIATE_TEST_SUITE_P(Roles, FailedCommitTest,
                         ::testing::Values(CommittingRole{"Importer", true, 1},
                                           CommittingRole{"Responder", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
