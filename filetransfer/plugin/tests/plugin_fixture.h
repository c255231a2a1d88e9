// The plug-in base inside a real dispatcher: a server's role threads over
// pylmqs5 receive a far client's requests, the dispatcher hands them to
// the synchronizer, and a file-transfer plug-in made on the base runs on
// the synchronizer's thread with a real shell. A probe run inside
// dispatchRequest lets a test call the base where only a plug-in can.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/default_message.h"
#include "model/tests/model_fixture.h"
#include "saq/ras1.h"
#include "synchronizer/tests/plugin_dispatcher.h"
#include "vela_test/far_client.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "wub_base.h"
#include "wub_ldap_parameters.h"
#include "wub_plugin_base.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_plugin_synchronizer.h"
#include "yixfw320/yix_role_threads.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace wub_test {

// Every trace line of the process while it lives, collected under a lock:
// the dispatcher's and the plug-in's threads trace while the test reads.
class SharedTrace {
 public:
  SharedTrace() {
    setenv("SAQ_RAS1", "ALL", 1);
    RAS1_Reconfigure();
    RAS1_SetSink(&SharedTrace::collect, this);
  }
  ~SharedTrace() {
    RAS1_SetSink(nullptr, nullptr);
    unsetenv("SAQ_RAS1");
    RAS1_Reconfigure();
  }
  SharedTrace(const SharedTrace&) = delete;
  SharedTrace& operator=(const SharedTrace&) = delete;
  bool saw(const std::string& text) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  size_t count(const std::string& text) {
    std::lock_guard<std::mutex> hold(mutex_);
    size_t found = 0;
    for (const std::string& line : lines_)
      if (line.find(text) != std::string::npos) ++found;
    return found;
  }

 private:
  static void collect(const char* line, void* context) {
    auto* self = static_cast<SharedTrace*>(context);
    std::lock_guard<std::mutex> hold(self->mutex_);
    self->lines_.emplace_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A plug-in on the base that notes what reaches its handlers and answers
// every request of the far client with "re:" and its data, committing and
// completing it; a probe runs first, on the synchronizer's thread.
class ProbePlugin : public WUB_PluginBase {
 public:
  using Probe = std::function<void(ProbePlugin& plugin, const uint8_t* tid)>;
  ProbePlugin(yixExtSysConfig* config, yixShell* shell, WUB_LDAPParameters* parameters)
      : WUB_PluginBase(config, shell, parameters, 0, nullptr) {}
  void setProbe(Probe probe) {
    std::lock_guard<std::mutex> lock(mutex_);
    probe_ = std::move(probe);
  }
  // The request the probe runs in gets no answer: the probe took it.
  void leaveUnanswered() {
    std::lock_guard<std::mutex> lock(mutex_);
    unanswered_ = true;
  }

  WUB_Status dispatchMessages() override {
    long wait = 100;
    const int answer = shell_->dispatch(3, &wait);
    return answer == -3 ? WUB_Abort : WUB_Success;
  }
  WUB_Status dispatchRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    note("request " + std::to_string(message->getVelaMsgType()));
    if (message->getVelaMsgType() != yixServerRequest) return WUB_Success;
    const uint8_t* tid = transaction->getTID();
    Probe probe;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      probe = probe_;
    }
    bool answers = true;
    if (probe) {
      probe(*this, tid);
      // Taken under the lock: what the probe wrote is seen by the test
      // thread that reads the count.
      std::lock_guard<std::mutex> lock(mutex_);
      ++probesRun_;
      answers = !unanswered_;
      unanswered_ = false;
    }
    if (!answers) return WUB_Success;
    const std::string data(static_cast<const char*>(message->getData()), message->getSize());
    const std::string answer = "re:" + data;
    sendResponse(yixPlugInResponse, tid, WUB_SEND_COMPLETE, answer.data(),
                 static_cast<uint32_t>(answer.size()));
    return WUB_Success;
  }
  WUB_Status dispatchDatagram(yixTransaction*, yixVelaMessage* message) override {
    note("datagram " + std::to_string(message->getSize()));
    return WUB_Success;
  }
  int probesRun() {
    std::lock_guard<std::mutex> lock(mutex_);
    return probesRun_;
  }
  std::vector<std::string> notes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return notes_;
  }
  void note(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    notes_.push_back(text);
  }

 private:
  Probe probe_;
  bool unanswered_ = false;
  std::mutex mutex_;
  std::vector<std::string> notes_;
  int probesRun_ = 0;
};

// Makes one probe plug-in over connector parameters of the synchronizer's
// element; the parameters go with the plug-in, as the library deletes
// them after it.
class ProbeLibrary : public yixPlugInLib {
 public:
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    auto parameters = std::make_unique<WUB_LDAPParameters>(config);
    if (parameters->loadParameters() != WUB_Success) return nullptr;
    auto* made = new ProbePlugin(config, shell, parameters.get());
    made->initPlugin();
    kept_ = std::move(parameters);
    last = made;
    return made;
  }
  void destroyPlugIn(yixPlugIn* plugIn) override {
    if (plugIn == last) last = nullptr;
    yixPlugInLib::destroyPlugIn(plugIn);
    kept_.reset();
  }
  std::atomic<ProbePlugin*> last{nullptr};

 private:
  std::unique_ptr<WUB_LDAPParameters> kept_;
};

class PluginDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace_ = std::make_unique<SharedTrace>();
    folder_ = yix_test::prepareQueueManager("wubplugin");
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/tests/fixture_directory.txt", 1);
    setenv("WUB_CONSOLE", "Y", 1);
    WUB_Base::pluginInit();
    yixIDGenerator::process().yixIDGenInit();
    connector_ = yix_test::connector();
    hpyl_ = yix_test::connectClient("YIXRLPEERCLIENT");
    ASSERT_NE(0u, hpyl_);
    sync_ = yix_test::localSync();
  }
  void TearDown() override {
    if (dispatcher_) {
      dispatcher_->end(true);
      EXPECT_TRUE(dispatcher_->waitForEnd(30000));
      dispatcher_.reset();
    }
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
    trace_.reset();
  }
  bool traced(const std::string& text) { return trace_->saw(text); }

  // Dispatcher "DP" with the server "SP" and the synchronizer "P", whose
  // element carries the connector settings.
  void startDispatcher(const char* mode, yix_test::Pairs settings = {}) {
    config_ = &yix_test::dispatcher(
        *connector_, "DP", {{"WorkQueueCount", "0"}, {"OpMode", mode}, {"VelaEMS", "YIXRLEMS"}});
    yix_test::server(*config_, "SP", {{"VelaBE", "YIXRLSERVER"}});
    yixConfigData* values = yix_test::inheritedValues(*config_);
    yixConfigBuilder::setPair(values, "BusinessServiceName", "WUBTEST");
    for (const auto& [name, value] : settings) yixConfigBuilder::setPair(values, name, value);
    element_ = yix_test::addPlugInSynchronizer(*config_, values);
    ASSERT_NO_FATAL_FAILURE(
        yix_test::startPlugInDispatcher(dispatcher_, config_, &library_, "YIXRLSERVER"));
    ASSERT_TRUE(pollUntil([this] { return library_.last.load() != nullptr; }));
  }

  // The far client's request (or datagram) to the server's service.
  void send(const std::string& data, bool datagram = false) {
    vela_test::putFarRequest(hpyl_, sync_, "YIXRLSVC", data, {.datagram = datagram});
  }
  // The next response on any theme, "" when none came within 60 s (a
  // loaded machine took more than 10 s).
  std::string answer() { return vela_test::farResponse(hpyl_, sync_, {.polls = 600}); }
  // Runs the probe inside the handling of one request and waits for its answer.
  void probe(const std::string& data, ProbePlugin::Probe body) {
    ProbePlugin* plugin = library_.last;
    ASSERT_NE(plugin, nullptr);
    const int before = plugin->probesRun();
    plugin->setProbe(std::move(body));
    send(data);
    EXPECT_EQ(answer(), "re:" + data);
    EXPECT_TRUE(pollUntil([&] { return plugin->probesRun() > before; }));
  }

  std::unique_ptr<SharedTrace> trace_;
  std::string folder_;
  std::unique_ptr<urdConnectorConfig> connector_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
  ProbeLibrary library_;
  yixDispatcherConfig* config_ = nullptr;
  yixSynchronizerConfig* element_ = nullptr;
  std::unique_ptr<yixDispatcher> dispatcher_;
};

}  // namespace wub_test
