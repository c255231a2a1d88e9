// The agent's router and cache threads against the exit's side of the
// channel, both in this process: records queued when the agent is told to
// stop all reach the model before the router ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "answered_registration.h"
#include "exit_state.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/init_anchor.h"
#include "hozbase/record_types.h"
#include "inline_service_anchor.h"
#include "recording_model.h"
#include "settings/global_info.h"
#include "threads/worker_threads.h"
#include "trace_capture.h"
#include "vela_test/shell_command.h"

namespace {

using namespace std::chrono_literals;

template <class Condition>
bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

class ReleasingModel : public juq_test::RecordingModel {
 public:
  size_t delivered() {
    std::lock_guard<std::mutex> hold(mutex);
    return updates.size();
  }
};

// The process's own instance, short waits and the model, before the anchor.
struct AgentSetting {
  explicit AgentSetting(ReleasingModel& model) {
    hoz::testing::initializeOwnInstance();
    hoz::SetNotifyWaitMillisForTesting(50);
    juq::Global().beList = &model;
    juq::BindWorkerRoutines();
  }
};

// The agent's side with its discovery and worker threads over `model`, and
// one writer registered with it.
class AgentSide {
 public:
  explicit AgentSide(ReleasingModel& model, uint32_t transferBytes = 20 * 1024)
      : setting(model),
        agent(hoz::kAgentEntryBytes, 10 * hoz::kApplicationEntryBytes,
              2 * hoz::kSubsystemEntryBytes, 20480, 10, 2, 120) {
    if (!agent.valid) return;
    agent.SetRouters({juq::Router, juq::SubsystemRouter});
    juq::Global().initAnchor = &agent;
    discovery = std::thread([this] {
      while (agent.WaitForNewInlineService() == 0) {
      }
    });
    writer.settings.transfersz = transferBytes;
    writer.info.ElementType = 1;
    std::memcpy(writer.info.ObjName, "SERVER", 6);
    hozspipe::testing::RegisterUntilAnswered(writer);
    // AddBE ran.
    ready = writer.connected && eventually([&] { return !model.snapshot().empty(); });
  }
  ~AgentSide() {
    juq::TerminateAttachedServices();
    agent.Terminate();
    if (discovery.joinable()) discovery.join();
    juq::Global().initAnchor = nullptr;
    juq::Global().beList = nullptr;
    hoz::SetNotifyWaitMillisForTesting(5000);
  }

  AgentSetting setting;
  hoz::InitAnchor agent;
  hozspipe::ExitState writer;
  bool ready = false;

 private:
  std::thread discovery;
};

TEST(WorkerThreads, RecordsQueuedAtTheStopAreAllDelivered) {
  constexpr int kRecords = 500;
  ReleasingModel model;
  AgentSide side(model, 100 * 1024);
  ASSERT_TRUE(side.ready);
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  for (int i = 0; i < kRecords; ++i) hozspipe::DataOutput(side.writer, 4, alert, sizeof alert);
  juq::TerminateAttachedServices();
  EXPECT_EQ(model.delivered(), static_cast<size_t>(kRecords));
}

// Holds the service's AddBE, once it was seen, until opened.
class SlowAddModel : public ReleasingModel {
 public:
  void Active(hoz::AvoAnchor* anchor) override {
    ReleasingModel::Active(anchor);
    std::unique_lock<std::mutex> hold(gateMutex);
    changed.wait(hold, [&] { return open; });
  }
  void Open() {
    std::lock_guard<std::mutex> hold(gateMutex);
    open = true;
    changed.notify_all();
  }

 private:
  std::mutex gateMutex;
  std::condition_variable changed;
  bool open = false;
};

// While the service's AddBE still runs its ring is read: a writer that
// writes a ring's worth at a time, each time the ring is empty again,
// writes far more than the ring and its own queue would hold, and every
// record reaches the model once AddBE is done.
TEST(WorkerThreads, TheRingIsReadWhileTheServiceIsAdded) {
  SlowAddModel model;
  AgentSide side(model);
  // Opened before the side ends, whatever fails.
  struct Opened {
    SlowAddModel& model;
    ~Opened() { model.Open(); }
  } openedAtTheEnd{model};
  ASSERT_TRUE(side.ready);
  const hoz::DataQueue& ring = *side.writer.registration->dataQueue;
  const auto empty = [&] {
    return std::atomic_ref<uint32_t>(ring.dqi_ptr->room).load() == ring.max &&
           ring.CachedBytes() == 0;
  };
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  constexpr size_t kRecordBytes = sizeof alert + hoz::kDqItemHeaderBytes;
  const size_t chunk = ring.max / 2 / kRecordBytes;
  size_t written = 0;
  while (written * sizeof alert < hoz::kDqLocalQueueLimit / 2) {
    for (size_t i = 0; i < chunk; ++i) hozspipe::DataOutput(side.writer, 4, alert, sizeof alert);
    written += chunk;
    ASSERT_TRUE(vela_test::waitUntil(empty, 10s)) << "not read after " << written << " records";
  }
  EXPECT_EQ(model.delivered(), 0u) << "records reached the model before AddBE ended";
  model.Open();
  EXPECT_TRUE(eventually([&] { return model.delivered() >= written; }))
      << model.delivered() << " of " << written;
  EXPECT_EQ(model.delivered(), written);
}

// Each burst of records reaches the model with nothing written after it:
// a cache thread that said it waits is always woken by the hand-over, and
// a busy one takes the slot when it comes back, whatever the timing.
TEST(WorkerThreads, EveryBurstReachesTheModelWithoutAnotherRecord) {
  ReleasingModel model;
  AgentSide side(model);
  ASSERT_TRUE(side.ready);
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  size_t written = 0;
  for (int round = 0; round < 200; ++round) {
    const int burst = (round % 4 == 0) ? 1 : 1 + round % 37;
    for (int i = 0; i < burst; ++i) hozspipe::DataOutput(side.writer, 4, alert, sizeof alert);
    written += static_cast<size_t>(burst);
    ASSERT_TRUE(eventually([&] { return model.delivered() == written; }))
        << "round " << round << ": " << model.delivered() << " of " << written;
  }
}

// Holds every record at the model until opened.
class GatedModel : public ReleasingModel {
 public:
  void UpdateData(uint32_t dataType, hoz::AnchorRef* ref, hoz::CacheItem** item) override {
    {
      std::unique_lock<std::mutex> hold(gateMutex);
      ++arrived;
      changed.notify_all();
      changed.wait(hold, [&] { return open; });
    }
    ReleasingModel::UpdateData(dataType, ref, item);
  }
  void Open() {
    std::lock_guard<std::mutex> hold(gateMutex);
    open = true;
    changed.notify_all();
  }
  bool Arrived() {
    std::lock_guard<std::mutex> hold(gateMutex);
    return arrived > 0;
  }

 private:
  std::mutex gateMutex;
  std::condition_variable changed;
  int arrived = 0;
  bool open = false;
};

// A process ends while its cache thread is busy and the hand-over slot is
// full: the router's last hand-over follows the cache thread's taking of
// the slot at once, not after a pause.
TEST(WorkerThreads, TheLastHandOverFollowsTheCacheThreadAtOnce) {
  hoz::testing::TraceCapture trace;
  GatedModel model;
  AgentSide side(model);
  ASSERT_TRUE(side.ready);
  hozspipe::ExitState& writer = side.writer;
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  hozspipe::DataOutput(writer, 4, alert, sizeof alert);
  ASSERT_TRUE(eventually([&] { return model.Arrived(); }));  // the cache thread is held
  hozspipe::DataOutput(writer, 4, alert, sizeof alert);      // fills the slot
  size_t written = 2;
  ASSERT_TRUE(eventually([&] {
    hozspipe::DataOutput(writer, 4, alert, sizeof alert);  // stays with the router
    ++written;
    return trace.saw("CacheThread Active");
  }));
  writer.registration->raiseTerminate(writer);
  ASSERT_TRUE(eventually([&] { return trace.saw("Application Terminated, flushing data queue"); }));
  model.Open();
  // Well within the pause the router once took; the records are a few.
  const auto deadline = std::chrono::steady_clock::now() + 4s;
  while (std::chrono::steady_clock::now() < deadline && model.delivered() < written)
    std::this_thread::sleep_for(5ms);
  EXPECT_GE(model.delivered(), written);
}

// Holds a service's end at the model until opened.
class SlowEndModel : public ReleasingModel {
 public:
  void Ended(hoz::AvoAnchor* anchor) override {
    {
      std::unique_lock<std::mutex> hold(gateMutex);
      entered = true;
      changed.notify_all();
      changed.wait(hold, [&] { return open; });
    }
    ReleasingModel::Ended(anchor);
  }
  void Open() {
    std::lock_guard<std::mutex> hold(gateMutex);
    open = true;
    changed.notify_all();
  }
  bool Entered() {
    std::lock_guard<std::mutex> hold(gateMutex);
    return entered;
  }

 private:
  std::mutex gateMutex;
  std::condition_variable changed;
  bool entered = false;
  bool open = false;
};

// A service that ends on its own is off the attached list while its router
// still tells the model: the agent's end waits for that router too, so the
// model is never taken away under it.
TEST(WorkerThreads, TheAgentsEndWaitsForARouterAlreadyEnding) {
  SlowEndModel model;
  AgentSide side(model);
  struct Opened {
    SlowEndModel& model;
    ~Opened() { model.Open(); }
  } openedAtTheEnd{model};
  ASSERT_TRUE(side.ready);
  side.writer.registration->raiseTerminate(side.writer);
  ASSERT_TRUE(eventually([&] { return model.Entered(); }));
  std::atomic<bool> returned{false};
  std::thread ending([&] {
    juq::TerminateAttachedServices();
    returned = true;
  });
  // Returning at all while the model still holds the end is the fault.
  const bool early = vela_test::waitUntil([&] { return returned.load(); }, 300ms);
  model.Open();
  ending.join();
  EXPECT_FALSE(early) << "the agent's end did not wait for the ending router";
  EXPECT_TRUE(returned);
}

// Lets records through to the model one by one as the test allows.
class MeteredModel : public ReleasingModel {
 public:
  void UpdateData(uint32_t dataType, hoz::AnchorRef* ref, hoz::CacheItem** item) override {
    {
      std::unique_lock<std::mutex> hold(gateMutex);
      ++arrived;
      changed.wait(hold, [&] { return passed < allowed; });
      ++passed;
    }
    ReleasingModel::UpdateData(dataType, ref, item);
  }
  // `count` records in all may pass.
  void Allow(size_t count) {
    std::lock_guard<std::mutex> hold(gateMutex);
    allowed = count;
    changed.notify_all();
  }
  size_t Arrived() {
    std::lock_guard<std::mutex> hold(gateMutex);
    return arrived;
  }

 private:
  std::mutex gateMutex;
  std::condition_variable changed;
  size_t arrived = 0;
  size_t passed = 0;
  size_t allowed = 0;
};

// The router's cache is full and the slot too while the writer queues at
// home (it raises nobody then): the moment the cache thread takes the slot
// the router hands its records over and reads the ring again, while the
// cache thread is still busy, rather than when it has worked through that
// list as well.
TEST(WorkerThreads, TheRouterReadsAgainTheMomentTheCacheThreadTakesTheSlot) {
  MeteredModel model;
  AgentSide side(model);
  ASSERT_TRUE(side.ready);
  hozspipe::ExitState& writer = side.writer;
  const hoz::DataQueue& ring = *writer.registration->dataQueue;
  const auto room = [&] { return std::atomic_ref<uint32_t>(ring.dqi_ptr->room).load(); };
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  hozspipe::DataOutput(writer, 4, alert, sizeof alert);
  ASSERT_TRUE(eventually([&] { return model.Arrived() == 1; }));  // the first list, held
  // The second list fills the slot, the router's cache and then the ring.
  ASSERT_TRUE(eventually([&] {
    for (uint32_t i = 0; i < ring.max / sizeof alert; ++i)
      hozspipe::DataOutput(writer, 4, alert, sizeof alert);
    return ring.CachedCount() > 10;
  }));
  const size_t first = 1;
  model.Allow(first);
  ASSERT_TRUE(eventually([&] { return model.Arrived() == first + 1; }));  // held in the second
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (room() != ring.max && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(room(), ring.max) << "the ring was not read while the cache thread worked";
  model.Allow(SIZE_MAX);
}

// The cache thread is held in its first list: the router goes on reading
// the ring, far beyond the slot and its own cache, so that a writer whose
// records come faster than the model takes them for a moment queues none
// at home; once the model goes on every record reaches it.
TEST(WorkerThreads, TheRingIsReadOnWhileTheCacheThreadIsBusy) {
  MeteredModel model;
  AgentSide side(model);
  // Let through before the side ends, whatever fails.
  struct Released {
    MeteredModel& model;
    ~Released() { model.Allow(SIZE_MAX); }
  } releasedAtTheEnd{model};
  ASSERT_TRUE(side.ready);
  hozspipe::ExitState& writer = side.writer;
  const hoz::DataQueue& ring = *writer.registration->dataQueue;
  const auto empty = [&] {
    return std::atomic_ref<uint32_t>(ring.dqi_ptr->room).load() == ring.max &&
           ring.CachedBytes() == 0;
  };
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  hozspipe::DataOutput(writer, 4, alert, sizeof alert);
  ASSERT_TRUE(eventually([&] { return model.Arrived() == 1; }));  // the first list, held
  constexpr size_t kRecordBytes = sizeof alert + hoz::kDqItemHeaderBytes;
  const size_t chunk = ring.max / 2 / kRecordBytes;
  size_t written = 1;
  while (written * kRecordBytes < hoz::kDqLocalQueueLimit / 2) {
    for (size_t i = 0; i < chunk; ++i) hozspipe::DataOutput(writer, 4, alert, sizeof alert);
    written += chunk;
    ASSERT_TRUE(vela_test::waitUntil(empty, 10s))
        << "the ring was not read on after " << written << " records";
  }
  EXPECT_EQ(model.Arrived(), 1u) << "the cache thread was not held";
  model.Allow(SIZE_MAX);
  EXPECT_TRUE(eventually([&] { return model.delivered() >= written; }))
      << model.delivered() << " of " << written;
  EXPECT_EQ(model.delivered(), written);
}

// Another process wrote nonsense into a service's ring header: the router
// reports it, starts the ring afresh and goes on, and the agent with it.
void damageRingsUnderALiveRouter() {
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  const Damage damages[] = {{"room 0", 8, 0},
                            {"room all ones", 8, 0xFFFFFFFF},
                            {"read index past the end", 0, 0xFFFFFFF0},
                            {"size 0", 12, 0}};
  ReleasingModel model;
  AgentSide side(model);
  ASSERT_TRUE(side.ready);
  hozspipe::ExitState& writer = side.writer;

  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  size_t expected = 0;
  for (const Damage& damage : damages) {
    hozspipe::DataOutput(writer, 4, alert, sizeof alert);
    ++expected;
    ASSERT_TRUE(eventually([&] { return model.delivered() == expected; })) << damage.what;
    auto* header = reinterpret_cast<unsigned char*>(writer.registration->dataQueue->dqi_ptr);
    std::memcpy(header + damage.offset, &damage.value, sizeof damage.value);
    // Raise the reader as a write would.
    writer.registration->agentEvent->raise();
    // The ring is started afresh (its size word too): the next records
    // reach the model through the same registration.
    const hoz::DataQueue& queue = *writer.registration->dataQueue;
    ASSERT_TRUE(eventually([&] {
      hoz::DqHeader& words = *queue.dqi_ptr;
      return std::atomic_ref<uint32_t>(words.r_index).load() == 0 &&
             std::atomic_ref<uint32_t>(words.room).load() == queue.max &&
             std::atomic_ref<uint32_t>(words.size).load() == queue.size;
    })) << damage.what;
    hozspipe::DataOutput(writer, 4, alert, sizeof alert);
    ++expected;
    ASSERT_TRUE(eventually([&] { return model.delivered() == expected; })) << damage.what;
    EXPECT_TRUE(writer.connected) << damage.what;
  }
}

// Run by the test below in a process of its own.
TEST(WorkerThreads, DISABLED_DamagedRingsInAProcessOfItsOwn) { damageRingsUnderALiveRouter(); }

// A router that ended the agent's process would end the test's process,
// with whatever status it gave: the scenario runs in a fresh process of
// this program, which must get to the end of it.
TEST(WorkerThreads, ADamagedRingHeaderIsStartedAfreshAndTheServiceGoesOn) {
  const vela_test::ShellResult run =
      vela_test::runOwnTests("WorkerThreads.DISABLED_DamagedRingsInAProcessOfItsOwn");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
}

}  // namespace
