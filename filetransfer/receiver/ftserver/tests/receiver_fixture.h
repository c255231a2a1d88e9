// The receiver inside a real dispatcher: the connector's server over
// pylmqs5 takes the far sender's file requests and data datagrams, the
// synchronizer hands them to a file-transfer plug-in whose receivers write
// into a folder of the test's own, and the receivers' responses travel back
// to the far sender.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/default_message.h"
#include "model/tests/model_fixture.h"
#include "receiver_test_plugin.h"
#include "transfer_messages.h"
#include "vela_test/far_client.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_plugin_synchronizer.h"
#include "yixfw320/yix_role_threads.h"

namespace wub_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class ReceiverTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    folder_ = yix_test::prepareQueueManager("wubrcv");
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/ftserver/tests/receiver_directory.txt", 1);
    setenv("WUB_PASSWORDKEY", "receiver-test-key", 1);
    yixIDGenerator::process().yixIDGenInit();
    std::string pattern = "/tmp/wubrcv-out-XXXXXX";
    receivePath_ = mkdtemp(pattern.data());
    hpyl_ = yix_test::connectClient("WUBRPEERCLIENT");
    ASSERT_NE(0u, hpyl_);
    sync_ = yix_test::localSync();
  }
  void TearDown() override {
    stopDispatcher();
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(receivePath_);
    ReportingTest::TearDown();
  }

  // The connector with the plug-in's settings; ReceivePath is the test's
  // folder unless the pairs name one.
  void startDispatcher(Pairs pairs = {}) {
    connector_ = yix_test::connector();
    config_ = &yix_test::dispatcher(
        *connector_, "DP",
        {{"WorkQueueCount", "0"}, {"OpMode", "Asynchronous"}, {"VelaEMS", "WUBREMS"}});
    yix_test::server(*config_, "SP", {{"VelaBE", "WUBRSERVER"}});
    yixConfigData* values = yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(*config_));
    bool named = false;
    for (const auto& [name, value] : pairs) named = named || name == "ReceivePath";
    if (!named) pairs.emplace_back("ReceivePath", receivePath_);
    pairs.emplace_back("BusinessServiceName", "RECEIVER");
    for (const auto& [name, value] : pairs) {
      yixConfigBuilder::setPair(values, name.c_str(), value.c_str());
    }
    element_ = yixConfigBuilder::make<yixSynchronizerConfig>("P", values);
    yixConfigBuilder::addSynchronizer(*config_, element_);
    yixDispatcherParts parts;
    parts.roles = yixStandardRoles(nullptr, 50);
    parts.synchronizers = yixPlugInSynchronizers();
    dispatcher_ = std::make_unique<yixDispatcher>(config_, nullptr, std::move(parts));
    KString control("WUBRSERVER");
    ASSERT_EQ(0, dispatcher_->start(&control, &library_, nullptr));
    ASSERT_TRUE(pollUntil([this] { return library_.last.load() != nullptr; }));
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

  // The next response, read as the sender reads it; false when none came.
  bool response(WUB_ReceiveResponse* out, int tenthsOfSeconds = 100) {
    std::string got;
    if (!vela_test::takeFarResponse(hpyl_, sync_, &got, {.polls = tenthsOfSeconds})) return false;
    WUB_Hdr hdr{};
    TransferMessages reader("", 1);
    return reader.readResponse(got, &hdr, out);
  }

  std::string path(const std::string& name) const { return receivePath_ + "/" + name; }
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const std::string& file, const std::string& data) {
    std::ofstream(file, std::ios::binary) << data;
  }
  // The names in the receiving folder.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(receivePath_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  ReceiverTestPlugIn& plugIn() { return *library_.last.load(); }

  std::string folder_;
  std::string receivePath_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
  ReceiverTestLibrary library_;
  std::unique_ptr<urdConnectorConfig> connector_;
  yixDispatcherConfig* config_ = nullptr;
  yixSynchronizerConfig* element_ = nullptr;
  std::unique_ptr<yixDispatcher> dispatcher_;
};

}  // namespace wub_test
