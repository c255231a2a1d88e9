// The synchronizer's tests: a dispatcher "DP" over pylmqs5 with the server
// "SP" (or the client "CP") and the synchronizer "P" that runs a test
// plug-in, and a far client's connection that sends requests and reads the
// answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "roles/tests/role_fixture.h"
#include "synchronizer/tests/echo_plugin.h"
#include "synchronizer/tests/plugin_dispatcher.h"
#include "vela_test/far_client.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_plugin_synchronizer.h"

namespace yix_test {

inline constexpr unsigned long kNotNow = 0x80000057;
inline constexpr unsigned long kBadArgument = 0x80000059;

class PlugInSynchronizerTest : public RoleTest {
 protected:
  void TearDown() override {
    if (dispatcher_) {
      dispatcher_->end(true);
      EXPECT_TRUE(dispatcher_->waitForEnd(30000));
      dispatcher_.reset();
    }
    RoleTest::TearDown();
  }

  // Dispatcher "DP" with the server "SP" (or the client "CP") and the
  // synchronizer "P"; its work queue in memory, or in the storage queues
  // YIXSYNCWQ when a count is given. In the Coupled and Interlocked modes
  // the synchronizer receives on the server's element itself.
  void startDispatcher(const char* mode, bool withClient = false,
                       const char* workQueues = nullptr) {
    const std::string named(mode);
    const bool receivesItself = named == "Coupled" || named == "Interlocked";
    config_ = &dispatcher(*connector_, "DP",
                          {{"WorkQueueCount", workQueues ? workQueues : "0"},
                           {"OpMode", mode},
                           {"VelaEMS", "YIXRLEMS"}});
    if (workQueues) yixConfigBuilder::setPair(*config_, "WorkQueueName", "YIXSYNCWQ");
    if (cacheSize_) yixConfigBuilder::setPair(*config_, "WorkQueueCacheSize", cacheSize_);
    if (workQueueElement_)
      yixConfigBuilder::setPair(*config_, "WorkQueueElement", workQueueElement_);
    if (withClient)
      client(*config_, "CP", {{"VelaClient", "YIXRLCLIENT"}});
    else if (!receivesItself)
      server(*config_, "SP", {{"VelaBE", "YIXRLSERVER"}});
    element_ = addPlugInSynchronizer(*config_, inheritedValues(*config_));
    if (receivesItself) yixConfigBuilder::setPair(*element_, "VelaBE", "YIXRLSERVER");
    if (configureSynchronizer_) configureSynchronizer_(*element_);
    startPlugInDispatcher(dispatcher_, config_, &library_, "YIXRLSERVER");
  }
  bool plugInRuns() {
    return pollUntil([this] { return library_.last.load() != nullptr; });
  }

  // The far client's request to the server's service, committed.
  void send(const std::string& data) { vela_test::putFarRequest(hpyl_, sync_, "YIXRLSVC", data); }
  // The next response on any theme, "" when none came within 10 s.
  std::string answer() { return vela_test::farResponse(hpyl_, sync_); }
  // What a test's plug-in noted, in order, from any thread.
  void note(const std::string& text) {
    std::lock_guard<std::mutex> lock(notesMutex_);
    noted_.push_back(text);
  }
  std::vector<std::string> notes() {
    std::lock_guard<std::mutex> lock(notesMutex_);
    return noted_;
  }
  // Whether the report line comes within the poll's time.
  bool reportComes(const std::string& line) {
    return pollUntil([&] {
      for (const std::string& r : taken())
        if (r == line) return true;
      return false;
    });
  }
  bool reported(uint32_t code) {
    for (const std::string& r : taken())
      if (r.rfind(std::to_string(code) + " ", 0) == 0) return true;
    return false;
  }

  EchoLibrary library_;
  // WorkQueueCacheSize, when a test sets one before the start.
  const char* cacheSize_ = nullptr;
  // WorkQueueElement: the storage queues on a connection of their own.
  const char* workQueueElement_ = nullptr;
  // Settings of the synchronizer's element a test adds before the start.
  std::function<void(yixSynchronizerConfig&)> configureSynchronizer_;
  yixDispatcherConfig* config_ = nullptr;
  yixSynchronizerConfig* element_ = nullptr;
  std::unique_ptr<yixDispatcher> dispatcher_;

 private:
  std::mutex notesMutex_;
  std::vector<std::string> noted_;
};

}  // namespace yix_test
