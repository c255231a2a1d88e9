// The synchronizer that receives its requests itself (Coupled, Interlocked):
// the slices of its wait for work, and the restart of an Interlocked
// dispatcher whose stored request nobody answered before it stopped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "saq/ras1.h"
#include "synchronizer/dispatch_slices.h"
#include "synchronizer/tests/cancelled_get_counts.h"
#include "synchronizer/tests/synchronizer_fixture.h"
#include "threads/tests/moved_clock.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace yix_test {
namespace {

struct SliceCase {
  const char* name;
  bool limited;
  long wait;
  std::vector<int32_t> slices;  // until no time is left
};

void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }

class Slices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(Slices, AreTenSecondsAtMostAndEndWithTheRest) {
  const SliceCase& c = GetParam();
  yixfwk::DispatchSlices slices(c.limited ? &c.wait : nullptr);
  std::vector<int32_t> asked;
  do {
    asked.push_back(slices.next());
  } while (slices.timeLeft() && asked.size() < 5);
  EXPECT_EQ(asked, c.slices);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, Slices,
    ::testing::Values(SliceCase{"TwentyFiveSeconds", true, 25000, {10000, 10000, 5000}},
                      SliceCase{"TenSeconds", true, 10000, {10000}},
                      SliceCase{"JustOverTen", true, 10001, {10000, 1}},
                      SliceCase{"NoWait", true, 0, {0}},
                      SliceCase{"NegativeIsNoWait", true, -5, {0}},
                      // Without a limit the time never runs out.
                      SliceCase{"NoLimit", false, 0, {10000, 10000, 10000, 10000, 10000}}),
    [](const testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.name); });

// The slices the synchronizer asked its importer for, from its trace.
class SliceTrace {
 public:
  SliceTrace() {
    setenv("SAQ_RAS1", "operation=FLOW", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(collect, this);
  }
  ~SliceTrace() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  // The slices the importer was asked for.
  std::vector<int32_t> slices() {
    std::lock_guard<std::mutex> lock(mutex_);
    return slices_;
  }
  // How many slices passed without the importer being asked.
  size_t idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return idle_;
  }

 private:
  static void collect(const char* line, void* context) {
    static const char kAsked[] = "Synchronizer asks the importer for ";
    auto* self = static_cast<SliceTrace*>(context);
    std::lock_guard<std::mutex> lock(self->mutex_);
    if (const char* at = std::strstr(line, kAsked))
      self->slices_.push_back(std::atoi(at + sizeof kAsked - 1));
    else if (std::strstr(line, " without the importer"))
      ++self->idle_;
  }
  std::mutex mutex_;
  std::vector<int32_t> slices_;
  size_t idle_ = 0;
};

class OwnReceiving : public PlugInSynchronizerTest {
 protected:
  // The plug-in's first dispatch waits as given; what it answered and
  // whether a request came are noted.
  void firstDispatchWaits(long wait) {
    library_.make = [this, wait](yixExtSysConfig* config, yixShell* shell) {
      ScriptedPlugIn::Script script;
      script.atStart = [this, wait](yixShell& given) {
        long waiting = wait;
        first_ = given.dispatch(1, &waiting);
      };
      script.onRequest = [this](yixShell& given, yixTransaction& transaction,
                                yixVelaMessage& message) {
        ++requests_;
        echoRequest(given, transaction, message);
      };
      return new ScriptedPlugIn(config, shell, script);
    };
  }
  void stopDispatcher() {
    dispatcher_->end(true);
    EXPECT_TRUE(dispatcher_->waitForEnd(30000));
    dispatcher_.reset();
  }
  // An answer within half a second, or "".
  std::string noMoreAnswers() {
    return vela_test::farResponse(hpyl_, sync_, {.polls = 1, .waitMs = 500});
  }
  std::atomic<int> first_{99};
  std::atomic<int> requests_{0};
};

TEST_F(OwnReceiving, ACoupledDispatchOfTwentyFiveSecondsAsksTheImporterForTenTenAndFive) {
  SliceTrace trace;
  MovedClock clock;
  firstDispatchWaits(25000);
  startDispatcher("Coupled");
  // Each get waits on the process clock, which runs ahead until the
  // dispatch has returned.
  EXPECT_TRUE(pollUntil([&] {
    clock.advance(100);
    return first_ != 99;
  }));
  EXPECT_EQ(first_, 0);
  EXPECT_EQ(requests_, 0);
  std::vector<int32_t> asked = trace.slices();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(asked.begin(), asked.begin() + 3),
            (std::vector<int32_t>{10000, 10000, 5000}));
  // The plug-in's next dispatches wait 100 ms each.
  for (size_t i = 3; i < asked.size(); ++i) EXPECT_EQ(asked[i], 100) << i;
  // Stopped while the clock still runs ahead: no wait outlives the test.
  stopDispatcher();
}

// The synchronizer's stop ends the importer's get of the slice in progress
// at once: by the cancel, not at the end of its ten seconds.
class OwnReceivingStop : public OwnReceiving, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnReceivingStop, EndsTheImportersWaitingGetAtOnce) {
  SliceTrace trace;
  const int cancelledBefore = cancelledRequestGets();
  library_.make = [this](yixExtSysConfig* config, yixShell* shell) {
    ScriptedPlugIn::Script script;
    script.atStart = [this](yixShell& given) { first_ = given.dispatch(1, nullptr); };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher(GetParam());
  ASSERT_TRUE(pollUntil([&] { return !trace.slices().empty(); }));
  stopDispatcher();
  EXPECT_EQ(cancelledRequestGets(), cancelledBefore + 1);
  EXPECT_NE(first_, 99);
  EXPECT_EQ(requests_, 0);
  for (const std::string& report : taken()) {
    EXPECT_EQ(report.find("Get"), std::string::npos) << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, OwnReceivingStop, ::testing::Values("Coupled", "Interlocked"),
                         [](const auto& info) { return std::string(info.param); });

// An Interlocked request is stored as it arrives. A plug-in that never
// answers it leaves it stored when the dispatcher stops; the restarted
// dispatcher hands it to the plug-in again, which answers it.
TEST_F(OwnReceiving, AStoredInterlockedRequestIsAnsweredAfterTheRestart) {
  std::atomic<int> seen{0};
  library_.make = [&seen](yixExtSysConfig* config, yixShell* shell) {
    ScriptedPlugIn::Script script;
    script.onRequest = [&seen](yixShell&, yixTransaction&, yixVelaMessage&) { ++seen; };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Interlocked", false, "1");
  send("kept");
  ASSERT_TRUE(pollUntil([&] { return seen == 1; }));
  stopDispatcher();
  EXPECT_EQ(noMoreAnswers(), "");

  library_.make = {};
  startPlugInDispatcher(dispatcher_, config_, &library_, "YIXRLSERVER");
  EXPECT_EQ(answer(), "re:kept");
  EXPECT_EQ(noMoreAnswers(), "");
}

// An Interlocked transaction found committed with its response still
// stored, as a connector that ended before the response went out leaves
// it: the restarted dispatcher has the synchronizer's own reporter put it.
TEST_F(OwnReceiving, AStoredInterlockedResponseIsPutAfterTheRestart) {
  std::mutex mutex;
  std::string tid;
  library_.make = [&](yixExtSysConfig* config, yixShell* shell) {
    ScriptedPlugIn::Script script;
    script.onRequest = [&](yixShell&, yixTransaction& transaction, yixVelaMessage&) {
      std::lock_guard<std::mutex> lock(mutex);
      tid.assign(reinterpret_cast<const char*>(transaction.getTID()), kYixIdLength);
    };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Interlocked", false, "1");
  send("asked");
  ASSERT_TRUE(pollUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return !tid.empty();
  }));
  stopDispatcher();
  const auto* id = reinterpret_cast<const uint8_t*>(tid.data());
  {
    constexpr int kBoth = kYixSelectTid | kYixSelectCid;
    yixStorageDescriptor queues("YIXSYNCWQ", true, 1, 0);
    yixStorage store(&queues);
    ASSERT_EQ(0, store.open(hpyl_));
    yixTransaction stored(id);
    ASSERT_EQ(0, store.read(true, hpyl_, &stored, kBoth, &sync_));
    stored.setStatus(yixXactCommit);
    ASSERT_EQ(0, store.write(hpyl_, &stored, &sync_));
    yixVelaMessage request;
    request.setTID(id);
    request.setCID(yixServerRequest);
    ASSERT_EQ(0, store.read(false, hpyl_, &request, kBoth, &sync_));
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, "re:late", 7, nullptr);
    response.setTID(id);
    response.setVelaMID(stored.getVelaMID());
    response.setVelaCID(stored.getVelaCID());
    ASSERT_EQ(0, store.write(hpyl_, &response, &sync_));
    ASSERT_EQ(0, store.commit(hpyl_, &sync_));
    store.close(hpyl_);
  }
  library_.make = {};
  startPlugInDispatcher(dispatcher_, config_, &library_, "YIXRLSERVER");
  EXPECT_EQ(answer(), "re:late");
  EXPECT_EQ(noMoreAnswers(), "");
}

// A Coupled request stays in the unit of work of the synchronizer's
// connection until the plug-in commits it: no second one is taken
// meanwhile, and when the synchronizer ends it goes back to its queue.
TEST_F(OwnReceiving, AnUncommittedCoupledRequestHoldsTheNextBackAndGoesBackToItsQueue) {
  SliceTrace trace;
  std::atomic<int> seen{0};
  library_.make = [&seen](yixExtSysConfig* config, yixShell* shell) {
    ScriptedPlugIn::Script script;
    script.onRequest = [&seen](yixShell&, yixTransaction&, yixVelaMessage&) { ++seen; };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Coupled");
  send("first");
  send("second");
  ASSERT_TRUE(pollUntil([&] { return seen == 1; }));
  // The plug-in's next waits do not ask the importer.
  ASSERT_TRUE(pollUntil([&] { return trace.idle() >= 5; }));
  EXPECT_EQ(seen, 1);
  stopDispatcher();
  EXPECT_EQ(noMoreAnswers(), "");

  library_.make = {};
  startPlugInDispatcher(dispatcher_, config_, &library_, "YIXRLSERVER");
  std::multiset<std::string> answers{answer(), answer()};
  EXPECT_EQ(answers, (std::multiset<std::string>{"re:first", "re:second"}));
}

// While a Coupled request waits for its commit, the synchronizer's
// connection holds it in its unit of work: a complete of an earlier
// transaction would commit that unit, taking the request for good before
// the plug-in committed it. The complete is refused for now, and the
// request goes back to its queue when the synchronizer ends, whether the
// work queue is in memory or on a storage queue.
class CoupledComplete : public OwnReceiving, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoupledComplete, WaitsForTheCommitOfTheRequestHeld) {
  std::mutex mutex;
  std::string first;
  std::atomic<int> seen{0};
  std::atomic<int> completed{99};
  std::atomic<uint32_t> completeError{0};
  library_.make = [&](yixExtSysConfig* config, yixShell* shell) {
    ScriptedPlugIn::Script script;
    script.onRequest = [&](yixShell& given, yixTransaction& transaction, yixVelaMessage& message) {
      unsigned char tid[24];
      std::memcpy(tid, transaction.getTID(), sizeof tid);
      if (seen == 0) {
        // Answered and committed, left to complete later.
        yixVelaMessage response;
        const std::string answer =
            "re:" + std::string(static_cast<const char*>(message.getData()), message.getSize());
        response.setVelaMsg(yixPlugInResponse, answer.data(), static_cast<uint32_t>(answer.size()),
                            nullptr);
        EXPECT_EQ(given.sendResponse(tid, &response), 0);
        EXPECT_EQ(given.commit(tid), 0);
        std::lock_guard<std::mutex> lock(mutex);
        first.assign(reinterpret_cast<const char*>(tid), sizeof tid);
      } else {
        unsigned char earlier[24];
        {
          std::lock_guard<std::mutex> lock(mutex);
          std::memcpy(earlier, first.data(), sizeof earlier);
        }
        completed = given.complete(earlier);
        completeError = static_cast<uint32_t>(given.getStatus());
      }
      ++seen;
    };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Coupled", false, GetParam());
  send("first");
  EXPECT_EQ(answer(), "re:first");
  send("second");
  ASSERT_TRUE(pollUntil([&] { return seen == 2; }));
  EXPECT_EQ(completed, -1);
  EXPECT_EQ(completeError, kNotNow);
  stopDispatcher();
  EXPECT_EQ(noMoreAnswers(), "");

  library_.make = {};
  startPlugInDispatcher(dispatcher_, config_, &library_, "YIXRLSERVER");
  EXPECT_EQ(answer(), "re:second");
}

INSTANTIATE_TEST_SUITE_P(WorkQueues, CoupledComplete, ::testing::Values(nullptr, "1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param ? "OnAStorageQueue" : "InMemory");
                         });

}  // namespace
}  // namespace yix_test
