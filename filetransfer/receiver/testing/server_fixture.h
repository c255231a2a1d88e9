// The servers inside a real dispatcher: the connector's server over pylmqs5
// takes the far sender's messages, the synchronizer hands them to a test
// plug-in (server_test_plugins.h) writing into a folder of the test's own,
// and what the plug-in answers travels back to the far sender. The process
// clock runs ahead of the system's by what the test adds.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/default_message.h"
#include "oslayer/clock.h"
#include "roles/tests/role_fixture.h"
#include "server_test_plugins.h"
#include "synchronizer/tests/plugin_dispatcher.h"
#include "vela_test/far_client.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_plugin_synchronizer.h"

namespace wub_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline std::atomic<int64_t>& clockAhead() {
  static std::atomic<int64_t> seconds{0};
  return seconds;
}

template <class PlugIn>
class ServerTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    folder_ = yix_test::prepareQueueManager("wubsrv");
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/ftserver/tests/receiver_directory.txt", 1);
    yixIDGenerator::process().yixIDGenInit();
    std::string pattern = "/tmp/wubsrv-out-XXXXXX";
    outPath_ = mkdtemp(pattern.data());
    hpyl_ = yix_test::connectClient("WUBRPEERCLIENT");
    ASSERT_NE(0u, hpyl_);
    sync_ = yix_test::localSync();
    clockAhead() = 0;
    osl::setClockForTesting([] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
      return osl::WallTime{ms / 1000 + clockAhead().load(), static_cast<uint32_t>(ms % 1000)};
    });
  }
  void TearDown() override {
    stopDispatcher();
    osl::setClockForTesting({});
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(outPath_);
    ReportingTest::TearDown();
  }

  // The connector with the plug-in's settings; with sends, a client element
  // too, for the messages the plug-in sends on its own.
  void startDispatcher(Pairs pairs, bool sends = false) {
    connector_ = yix_test::connector();
    config_ = &yix_test::dispatcher(
        *connector_, "DP",
        {{"WorkQueueCount", "0"}, {"OpMode", "Asynchronous"}, {"VelaEMS", "WUBREMS"}});
    yix_test::server(*config_, "SP", {{"VelaBE", "WUBRSERVER"}});
    if (sends) yix_test::client(*config_, "CP", {{"VelaClient", "WUBRCLIENT"}});
    yixConfigData* values = yix_test::inheritedValues(*config_);
    pairs.emplace_back("BusinessServiceName", "RECEIVER");
    for (const auto& [name, value] : pairs) {
      yixConfigBuilder::setPair(values, name.c_str(), value.c_str());
    }
    element_ = yix_test::addPlugInSynchronizer(*config_, values);
    const int before = library_.made();
    ASSERT_NO_FATAL_FAILURE(
        yix_test::startPlugInDispatcher(dispatcher_, config_, &library_, "WUBRSERVER"));
    ASSERT_TRUE(pollUntil([&] { return library_.made() > before; }));
    if (library_.lastSetup.load() == WUB_Success) {
      ASSERT_TRUE(pollUntil([this] { return library_.last.load() != nullptr; }));
    }
  }
  void stopDispatcher() {
    if (!dispatcher_) return;
    dispatcher_->end(true);
    EXPECT_TRUE(dispatcher_->waitForEnd(30000));
    dispatcher_.reset();
  }

  // A request (a response may come back) or a datagram, committed.
  void send(const std::string& data, bool request) {
    vela_test::putFarRequest(hpyl_, sync_, "WUBRSVC", data, {.datagram = !request});
  }
  void sendRequest(const std::string& data) { send(data, true); }
  void sendDatagram(const std::string& data) { send(data, false); }

  // The next response's bytes; false when none came within polls tenths of a second.
  bool answer(std::string* out, int polls = 100) {
    return vela_test::takeFarResponse(hpyl_, sync_, out, {.polls = polls});
  }

  std::string path(const std::string& name) const { return outPath_ + "/" + name; }
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const std::string& file, const std::string& data) {
    std::ofstream(file, std::ios::binary) << data;
  }
  // The names in the output folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(outPath_))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  PlugIn& plugIn() { return *library_.last.load(); }
  // Waits until the plug-in's server has handled count messages.
  bool dispatched(int count) {
    return pollUntil([&] { return plugIn().dispatched() >= count; });
  }

  std::string folder_;
  std::string outPath_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
  ServerTestLibrary<PlugIn> library_;
  std::unique_ptr<urdConnectorConfig> connector_;
  yixDispatcherConfig* config_ = nullptr;
  yixSynchronizerConfig* element_ = nullptr;
  std::unique_ptr<yixDispatcher> dispatcher_;
};

}  // namespace wub_test
