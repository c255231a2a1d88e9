// A broker short of memory blocks its publishing connections until the
// alarm clears: a put or a commit waits through it however long it lasts,
// and a cancel of waits ends the wait at once.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "exit_driver.h"
#include "oslayer/own_wait_cancel.h"
#include "oslayer/wait_cancel.h"
#include "pylxtra/pyl_error_codes.h"
#include "rabbitmq_test/broker_server.h"

namespace {

using mqsc_test::ExitDriver;
using mqsc_test::lastError;

constexpr int32_t kWait = 10000;

struct CallEnd {
  int32_t ok = 0;
  uint32_t code = 0;
};

// One exit call on a thread of its own, so the test can tell whether it
// still waits.
class CallInBackground {
 public:
  explicit CallInBackground(std::function<int32_t()> call)
      : thread_([this, call = std::move(call)] {
          const int32_t ok = call();
          const CallEnd end{ok, lastError().code};
          std::lock_guard lock(mutex_);
          end_ = end;
          ended_.notify_all();
        }) {}
  ~CallInBackground() { thread_.join(); }
  CallInBackground(const CallInBackground&) = delete;
  CallInBackground& operator=(const CallInBackground&) = delete;

  std::optional<CallEnd> endWithin(std::chrono::seconds span) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, span, [this] { return end_.has_value(); });
    return end_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<CallEnd> end_;
  std::thread thread_;
};

class BlockedBroker : public ::testing::Test {
 protected:
  void SetUp() override {
    rabbitmq_test::exportSettings(broker_.settings());
    setenv("PYLMQSC_QMGR", "QMX", 1);
    unsetenv("PYLMQSC_QUEUE_TYPE");
    lastError() = {};
  }
  void TearDown() override {
    osl::resumeWaits();
    clearAlarm();
  }
  // A memory high watermark no broker meets raises its memory alarm.
  void raiseAlarm() {
    ASSERT_EQ(broker_.control({"set_vm_memory_high_watermark", "0.0000001"}), 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!alarmed() && std::chrono::steady_clock::now() < giveUp) {
    }
    ASSERT_TRUE(alarmed()) << "the broker raised no alarm";
  }
  void clearAlarm() { broker_.control({"set_vm_memory_high_watermark", "0.4"}); }
  bool alarmed() const {
    return broker_.control({"eval", "[] =/= rabbit_alarm:get_alarms() orelse exit(none)."}) == 0;
  }
  // Every message on the route, in order, each taken in one unit.
  static std::vector<std::string> drain(ExitDriver& reader, HSTOREQ route) {
    std::vector<std::string> got;
    for (;;) {
      const auto next = reader.get(route, 0, 2000);
      if (!next.ok) break;
      got.push_back(next.data);
    }
    EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
    EXPECT_EQ(reader.commit(), 1) << lastError().text;
    return got;
  }

  rabbitmq_test::BrokerServer broker_;
};

// Longer than the minute after which an unanswered broker counts as lost.
constexpr std::chrono::seconds kLongAlarm{70};

TEST_F(BlockedBroker, APutAndACommitWaitThroughALongAlarmAndEachMessageComesOnce) {
  ExitDriver confirmed(301), unit(302), reader(303);
  ASSERT_EQ(confirmed.open(1, "ALARM.CONFIRMED@QMX"), 1) << lastError().text;
  ASSERT_EQ(confirmed.put(1, "before", PYLPOPT_NOSYNC), 1) << lastError().text;
  ASSERT_EQ(unit.open(2, "ALARM.UNIT@QMX"), 1) << lastError().text;
  ASSERT_EQ(unit.put(2, "first before"), 1) << lastError().text;
  ASSERT_EQ(unit.commit(), 1) << lastError().text;
  raiseAlarm();
  {
    // One exit call at a time: the driver's recorded error is one for all.
    CallInBackground put([&] { return confirmed.put(1, "through the alarm", PYLPOPT_NOSYNC); });
    EXPECT_FALSE(put.endWithin(kLongAlarm)) << "the put ended while the broker blocked it";
    clearAlarm();
    const auto end = put.endWithin(std::chrono::seconds(60));
    ASSERT_TRUE(end) << "the put still waits after the alarm cleared";
    EXPECT_EQ(end->ok, 1) << end->code;
  }
  raiseAlarm();
  {
    CallInBackground commit([&] {
      return unit.put(2, "in the unit") && unit.put(2, "in the unit too") ? unit.commit() : 0;
    });
    EXPECT_FALSE(commit.endWithin(kLongAlarm)) << "the commit ended while the broker blocked it";
    clearAlarm();
    const auto end = commit.endWithin(std::chrono::seconds(60));
    ASSERT_TRUE(end) << "the commit still waits after the alarm cleared";
    EXPECT_EQ(end->ok, 1) << end->code;
  }
  ASSERT_EQ(reader.open(3, "ALARM.CONFIRMED@QMX"), 1) << lastError().text;
  ASSERT_EQ(reader.open(4, "ALARM.UNIT@QMX"), 1) << lastError().text;
  EXPECT_EQ(drain(reader, 3), (std::vector<std::string>{"before", "through the alarm"}));
  EXPECT_EQ(drain(reader, 4),
            (std::vector<std::string>{"first before", "in the unit", "in the unit too"}));
}

TEST_F(BlockedBroker, ACancelEndsACommitWaitingOnTheAlarmAndTheUnitIsNotCommitted) {
  ExitDriver unit(311), reader(312);
  ASSERT_EQ(unit.open(1, "ALARM.CANCEL@QMX"), 1) << lastError().text;
  ASSERT_EQ(unit.put(1, "before"), 1) << lastError().text;
  ASSERT_EQ(unit.commit(), 1) << lastError().text;
  raiseAlarm();
  {
    CallInBackground commit([&] { return unit.put(1, "cancelled") ? unit.commit() : 0; });
    EXPECT_FALSE(commit.endWithin(std::chrono::seconds(3)));
    osl::cancelWaits();
    const auto end = commit.endWithin(std::chrono::seconds(5));
    ASSERT_TRUE(end) << "the cancel did not end the wait";
    EXPECT_EQ(end->ok, 0);
    EXPECT_EQ(end->code, PYLRC_WAIT_CANCELLED);
  }
  osl::resumeWaits();
  clearAlarm();
  // As after any failed commit the caller backs the unit out; the next
  // unit connects again and works as before.
  EXPECT_EQ(unit.rollback(), 1) << lastError().text;
  ASSERT_EQ(unit.put(1, "after"), 1) << lastError().text;
  ASSERT_EQ(unit.commit(), 1) << lastError().text;
  ASSERT_EQ(reader.open(2, "ALARM.CANCEL@QMX"), 1) << lastError().text;
  EXPECT_EQ(drain(reader, 2), (std::vector<std::string>{"before", "after"}));
}

// A thread's own cancel (a worker's stop) ends only the waits that asked
// for it; a put waiting on the alarm did not, and dropping the connection
// would take the unit another party of it holds open.
TEST_F(BlockedBroker, AThreadsOwnCancelLeavesAPutWaitingOnTheAlarmAndTheOpenUnit) {
  ExitDriver session(321), reader(322);
  ASSERT_EQ(session.open(1, "ALARM.OWN@QMX"), 1) << lastError().text;
  ASSERT_EQ(session.put(1, "in the open unit"), 1) << lastError().text;
  raiseAlarm();
  osl::OwnWaitCancel stop;
  {
    CallInBackground put([&] {
      const osl::BoundWaitCancel bound(&stop);
      return session.put(1, "through the alarm", PYLPOPT_NOSYNC);
    });
    EXPECT_FALSE(put.endWithin(std::chrono::seconds(3)));
    stop.raise();
    EXPECT_FALSE(put.endWithin(std::chrono::seconds(3))) << "the thread's cancel ended the put";
    clearAlarm();
    const auto end = put.endWithin(std::chrono::seconds(60));
    ASSERT_TRUE(end) << "the put still waits after the alarm cleared";
    EXPECT_EQ(end->ok, 1) << end->code;
  }
  EXPECT_EQ(session.commit(), 1) << lastError().text;
  ASSERT_EQ(reader.open(2, "ALARM.OWN@QMX"), 1) << lastError().text;
  EXPECT_EQ(drain(reader, 2), (std::vector<std::string>{"through the alarm", "in the open unit"}));
}

}  // namespace
