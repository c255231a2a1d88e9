// The sender's tests run a real dispatcher over pylmqs5 with a server (the
// requester's requests come in), a client (the sender's messages go out)
// and the synchronizer of a transfer test plug-in. The requester is a far
// client on the test's thread, the receiver a double on its own thread.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/default_message.h"
#include "model/tests/model_fixture.h"
#include "receiver_double.h"
#include "saq/ras1.h"
#include "transfer_test_plugin.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "wub_compression.h"
#include "wub_global_parameters.h"
#include "wub_test_support.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_plugin_synchronizer.h"
#include "yixfw320/yix_role_threads.h"

namespace wub_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Every trace line of every thread while it lives, at the levels the
// setting names (every level of every unit by default).
class SharedTrace {
 public:
  explicit SharedTrace(const char* setting = "ALL") {
    setenv("SAQ_RAS1", setting, 1);
    RAS1_Reconfigure();
    RAS1_SetSink(
        [](const char* line, void* self) {
          auto* me = static_cast<SharedTrace*>(self);
          std::lock_guard<std::mutex> lock(me->mutex_);
          me->lines_.emplace_back(line);
        },
        this);
  }
  ~SharedTrace() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  bool has(const std::string& text) {
    for (const std::string& line : lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class SenderTest : public ReportingTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Starts the connector with these synchronizer settings besides the
  // service names (BusinessServiceName "WUBSOWN").
  void startConnector(const Pairs& settings = {});
  // The requester's request to the connector, committed.
  void send(const std::string& data);
  // The next response, "" when none came within polls of 100 ms.
  std::string answer(int polls = 300);
  // A request document with the given sections' values ("Source.Path" ...).
  static std::string request(const Pairs& values);
  // A file of the test folder.
  std::filesystem::path writeFile(const std::string& name, const std::string& data);
  std::string folder() const { return files_.path().string(); }

  std::unique_ptr<SharedTrace> trace_;
  TempDir files_{"wubsender"};
  std::unique_ptr<ReceiverDouble> receiver_;
  std::unique_ptr<yixSynchronizerConfig> parametersElement_;
  std::unique_ptr<WUB_LDAPParameters> parameters_;
  std::unique_ptr<TransferTestLibrary> library_;
  std::unique_ptr<urdConnectorConfig> connector_;
  yixDispatcherConfig* config_ = nullptr;
  yixSynchronizerConfig* element_ = nullptr;
  std::unique_ptr<yixDispatcher> dispatcher_;
  std::string queueFolder_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
};

}  // namespace wub_test
