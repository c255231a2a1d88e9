// The agent's router and cache threads against the exit's side of the
// channel, both in this process: records queued when the agent is told to
// stop all reach the model before the router ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "exit_state.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/init_anchor.h"
#include "hozbase/record_types.h"
#include "recording_model.h"
#include "settings/global_info.h"
#include "threads/worker_threads.h"
#include "trace_capture.h"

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

TEST(WorkerThreads, RecordsQueuedAtTheStopAreAllDelivered) {
  constexpr int kRecords = 500;
  hoz::testing::initializeOwnInstance();
  hoz::SetNotifyWaitMillisForTesting(50);
  ReleasingModel model;
  juq::GlobalInfo& info = juq::Global();
  info.beList = &model;
  juq::BindWorkerRoutines();
  hoz::InitAnchor agent(hoz::kAgentEntryBytes, 10 * hoz::kApplicationEntryBytes,
                        2 * hoz::kSubsystemEntryBytes, 20480, 10, 2, 120);
  ASSERT_TRUE(agent.valid);
  agent.SetRouters({juq::Router, juq::SubsystemRouter});
  info.initAnchor = &agent;
  std::thread discovery([&] {
    while (agent.WaitForNewInlineService() == 0) {
    }
  });

  hozspipe::ExitState writer;
  writer.settings.transfersz = 100 * 1024;
  writer.info.ElementType = 1;
  std::memcpy(writer.info.ObjName, "SERVER", 6);
  hozspipe::AttemptRegistration(writer);
  ASSERT_TRUE(writer.connected);
  ASSERT_TRUE(eventually([&] { return !model.snapshot().empty(); }));  // AddBE ran

  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  for (int i = 0; i < kRecords; ++i) hozspipe::DataOutput(writer, 4, alert, sizeof alert);
  juq::TerminateAttachedServices();
  EXPECT_EQ(model.delivered(), static_cast<size_t>(kRecords));

  agent.Terminate();
  discovery.join();
  info.initAnchor = nullptr;
  info.beList = nullptr;
  hoz::SetNotifyWaitMillisForTesting(5000);
}

}  // namespace
