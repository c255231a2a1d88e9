/*
 * Tests the event queue of a yixTriggerable through Recorder, a worker that notes the types it
 * takes and deletes the events. The go flag holds the worker back while a test fills the queue,
 * and onlySeven makes it refuse other types. Covered are the ownership of refused events, the
 * order of taking, and ending and destroying workers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "threads/tests/worker_test_support.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_triggerable.h"

namespace {

// The caller owns the event until a call to event() returns 0.
yixTriggerEvent* makeEvent(int type) {
  auto* e = new yixTriggerEvent;
  e->type = type;
  return e;
}

// Records the types it takes; type 99 makes it try to end itself.
class Recorder : public yixTriggerable {
 public:
  Recorder() : yixTriggerable(1) {}
  // The worker uses the mutex and vector of this class, so it has to be joined before they are
  // destroyed.
  ~Recorder() override { joinWorker(); }

  int procedure(void*) override {
    while (!go.load()) std::this_thread::yield();
    // The filter is chosen anew for each wait; a null event ends the loop.
    while (yixTriggerEvent* e = waitEvent(onlySeven.load() ? acceptSeven : nullptr)) {
      std::lock_guard<std::mutex> lock(mutex);
      types.push_back(e->type);
      // Stays true once a rollback has arrived as a yixTransactionEvent that is not a
      // yixRollbackEvent.
      rollbackAsTransaction = rollbackAsTransaction ||
                              (e->type == YIX_ROLLBACK && dynamic_cast<yixTransactionEvent*>(e) &&
                               !dynamic_cast<yixRollbackEvent*>(e));
      // Runs with the mutex held, so whoever sees 99 in taken() also finds selfEnd set.
      if (e->type == 99) selfEnd = end(true);
      delete e;
    }
    thread().set_thread_status(true, yixThread::kStopped);
    return 0;
  }
  int process_event(yixTriggerEvent*, yixComponent*) override { return -1; }

  std::vector<int> taken() {
    std::lock_guard<std::mutex> lock(mutex);
    return types;
  }

  int selfEndResult() {
    std::lock_guard<std::mutex> lock(mutex);
    return selfEnd;
  }

  // Reads onlySeven again at each call, so a wait begun with this filter accepts other types once
  // the flag is cleared.
  static bool acceptSeven(StartBlock* block) {
    auto* owner = static_cast<Recorder*>(block->owner);
    return !owner->onlySeven.load() || static_cast<yixTriggerEvent*>(block->argument)->type == 7;
  }

  std::atomic<bool> go{true};
  std::atomic<bool> onlySeven{false};
  std::mutex mutex;
  std::vector<int> types;
  bool rollbackAsTransaction = false;
  int selfEnd = 0;
};

using TriggerableTest = ReportingTest;

TEST_F(TriggerableTest, EventsBeforeStartStayTheCallersAndAStartHappensOnce) {
  Recorder r;
  yixTriggerEvent* early = makeEvent(3);
  // A refused event is not deleted, so the same pointer can be queued after the start.
  EXPECT_EQ(-1, r.event(early, false));
  EXPECT_EQ(-5, r.end(true));
  EXPECT_EQ(-1, r.event(nullptr, false));
  ASSERT_EQ(0, r.start(nullptr));
  EXPECT_EQ(-1, r.start(nullptr));
  EXPECT_EQ(0, r.event(early, false));  // now the queue's
  ASSERT_TRUE(pollUntil([&] { return r.taken().size() == 1; }));
  EXPECT_EQ(0, r.end(true));
  EXPECT_EQ(-5, r.end(false));
  EXPECT_EQ(2, r.trigger_status());
  // The early event and the refused ends leave no report; just the null event and the second start
  // do.
  EXPECT_EQ((std::vector<std::string>{
                std::to_string(0x8000000C) + " Unexpected NULL event",
                std::to_string(0x4000000E) + " Unexpected start issued for trigger"}),
            taken());
}

TEST_F(TriggerableTest, PriorityEventIsTakenFirstAndRollbackComesOutAsATransactionEvent) {
  Recorder r;
  // Keeps the worker from taking the first event before the priority one is queued.
  r.go = false;
  ASSERT_EQ(0, r.start(nullptr));
  r.event(makeEvent(1), false);
  r.event(new yixRollbackEvent, false);
  r.event(makeEvent(44), true);
  r.go = true;
  ASSERT_TRUE(pollUntil([&] { return r.taken().size() == 3; }));
  // 44 was queued last but with priority, so it overtakes 1 and the rollback, which keep their
  // order.
  EXPECT_EQ((std::vector<int>{44, 1, YIX_ROLLBACK}), r.taken());
  EXPECT_TRUE(r.rollbackAsTransaction);
  EXPECT_EQ(0, r.end(false));
}

TEST_F(TriggerableTest, RefusedEventsStayQueuedInOrder) {
  Recorder r;
  r.onlySeven = true;
  ASSERT_EQ(0, r.start(nullptr));
  r.event(makeEvent(1), false);
  r.event(makeEvent(2), false);
  r.event(makeEvent(7), false);
  // The 7 must be out before the filter is lifted, or 1 could be taken ahead of it.
  ASSERT_TRUE(pollUntil([&] { return r.taken().size() == 1; }));
  r.onlySeven = false;
  // Clearing the flag wakes nobody; a further event makes the worker look at its queue again.
  r.event(makeEvent(9), false);
  ASSERT_TRUE(pollUntil([&] { return r.taken().size() == 4; }));
  EXPECT_EQ((std::vector<int>{7, 1, 2, 9}), r.taken());
  EXPECT_EQ(0, r.end(true));
}

TEST_F(TriggerableTest, EndOnTheWorkersOwnThreadIsRefusedAndDestroyingEndedWorkersJoinsThem) {
  std::vector<std::unique_ptr<Recorder>> workers;
  for (int i = 0; i < 4; ++i) {
    workers.push_back(std::make_unique<Recorder>());
    ASSERT_EQ(0, workers.back()->start(nullptr));
  }
  workers[0]->event(makeEvent(99), false);
  ASSERT_TRUE(pollUntil([&] { return workers[0]->taken().size() == 1; }));
  // Events still queued at the end are destroyed with their worker.
  workers[1]->go = false;
  workers[1]->event(makeEvent(5), false);
  for (auto& w : workers) EXPECT_EQ(0, w->end(true));
  // The worker still spins on go, so a join in its destructor could not finish without this.
  workers[1]->go = true;
  // The call from the worker's own thread gave -5, and the later end from the test still returned
  // 0.
  EXPECT_EQ(-5, workers[0]->selfEndResult());
  workers.clear();
}

}  // namespace
