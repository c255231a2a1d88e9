// The agent's router and cache threads against the exit's side of the
// channel, both in this process: records queued when the agent is told to
// stop all reach the model before the router ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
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

// The agent's side of the channel with its real worker threads and a
// model that records, in this process; its end stops them.
struct AgentInThisProcess {
  AgentInThisProcess()
      : instance(
            (hoz::testing::initializeOwnInstance(), hoz::SetNotifyWaitMillisForTesting(50), 0)),
        agent(hoz::kAgentEntryBytes, 10 * hoz::kApplicationEntryBytes,
              2 * hoz::kSubsystemEntryBytes, 20480, 10, 2, 120) {
    juq::GlobalInfo& info = juq::Global();
    info.beList = &model;
    juq::BindWorkerRoutines();
    if (!agent.valid) return;
    agent.SetRouters({juq::Router, juq::SubsystemRouter});
    info.initAnchor = &agent;
    discovery = std::thread([this] {
      while (agent.WaitForNewInlineService() == 0) {
      }
    });
  }
  ~AgentInThisProcess() {
    agent.Terminate();
    if (discovery.joinable()) discovery.join();
    juq::Global().initAnchor = nullptr;
    juq::Global().beList = nullptr;
    hoz::SetNotifyWaitMillisForTesting(5000);
  }
  // Registers the writer as a server and waits until the model knows it.
  bool registerServer(hozspipe::ExitState& writer) {
    writer.info.ElementType = 1;
    std::memcpy(writer.info.ObjName, "SERVER", 6);
    hozspipe::testing::RegisterUntilAnswered(writer);
    return writer.connected && eventually([&] { return !model.snapshot().empty(); });
  }
  int instance;
  ReleasingModel model;
  hoz::InitAnchor agent;
  std::thread discovery;
};

TEST(WorkerThreads, RecordsQueuedAtTheStopAreAllDelivered) {
  constexpr int kRecords = 500;
  AgentInThisProcess side;
  ASSERT_TRUE(side.agent.valid);
  ReleasingModel& model = side.model;

  hozspipe::ExitState writer;
  writer.settings.transfersz = 100 * 1024;
  ASSERT_TRUE(side.registerServer(writer));

  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  for (int i = 0; i < kRecords; ++i) hozspipe::DataOutput(writer, 4, alert, sizeof alert);
  juq::TerminateAttachedServices();
  EXPECT_EQ(model.delivered(), static_cast<size_t>(kRecords));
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
  AgentInThisProcess side;
  ASSERT_TRUE(side.agent.valid);
  ReleasingModel& model = side.model;
  hozspipe::ExitState writer;
  ASSERT_TRUE(side.registerServer(writer));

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
  juq::TerminateAttachedServices();
}

// Run by the test below in a process of its own.
TEST(WorkerThreads, DISABLED_DamagedRingsInAProcessOfItsOwn) { damageRingsUnderALiveRouter(); }

// A router that ended the agent's process would end the test's process,
// with whatever status it gave: the scenario runs in a fresh process of
// this program, which must get to the end of it.
TEST(WorkerThreads, ADamagedRingHeaderIsStartedAfreshAndTheServiceGoesOn) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const vela_test::ShellResult run =
      vela_test::runShell("'" + self +
                          "' --gtest_also_run_disabled_tests "
                          "--gtest_filter=WorkerThreads.DISABLED_DamagedRingsInAProcessOfItsOwn");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
}

}  // namespace
