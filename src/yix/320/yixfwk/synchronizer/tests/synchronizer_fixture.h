// The synchronizer's tests: a dispatcher "DP" over pylmqs5 with the server
// "SP" (or the client "CP") and the synchronizer "P" that runs a test
// plug-in, and a far client's connection that sends requests and reads the
// answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "roles/tests/role_fixture.h"
#include "synchronizer/tests/echo_plugin.h"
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
  // YIXSYNCWQ when a count is given.
  void startDispatcher(const char* mode, bool withClient = false,
                       const char* workQueues = nullptr) {
    config_ = &dispatcher(*connector_, "DP",
                          {{"WorkQueueCount", workQueues ? workQueues : "0"},
                           {"OpMode", mode},
                           {"VelaEMS", "YIXRLEMS"}});
    if (workQueues) yixConfigBuilder::setPair(*config_, "WorkQueueName", "YIXSYNCWQ");
    if (withClient)
      client(*config_, "CP", {{"VelaClient", "YIXRLCLIENT"}});
    else
      server(*config_, "SP", {{"VelaBE", "YIXRLSERVER"}});
    element_ = yixConfigBuilder::make<yixSynchronizerConfig>(
        "P", yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(*config_)));
    yixConfigBuilder::addSynchronizer(*config_, element_);
    yixDispatcherParts parts;
    parts.roles = yixStandardRoles(nullptr, 50);
    parts.synchronizers = yixPlugInSynchronizers();
    dispatcher_ = std::make_unique<yixDispatcher>(config_, nullptr, std::move(parts));
    KString control("YIXRLSERVER");
    ASSERT_EQ(0, dispatcher_->start(&control, &library_, nullptr));
  }
  bool plugInRuns() {
    return pollUntil([this] { return library_.last.load() != nullptr; });
  }

  // The far client's request to the server's service, committed.
  void send(const std::string& data) {
    PYLSERVICE service{};
    service.Signature = PYLSERVICE_SIGNATURE;
    service.Version = 1;
    std::snprintf(service.ServiceName, sizeof service.ServiceName, "YIXRLSVC");
    PYLMSG_3 message = yixfwk::defaultMessage();
    message.MsgLen = static_cast<int32_t>(data.size());
    message.MsgBuffer =
        PYLBUFFER{0, static_cast<uint32_t>(data.size()), const_cast<char*>(data.data())};
    HTHEME theme = 0;
    ASSERT_TRUE(pylPutRequest(hpyl_, &service, &message, nullptr, &sync_, &theme))
        << lastErrorText();
    ASSERT_TRUE(pylCommit(hpyl_, &sync_));
    if (theme) {
      PYLHANDLE closing = theme;
      pylCloseHandle(hpyl_, &closing);
    }
  }
  // The next response on any theme, "" when none came within 10 s.
  std::string answer() {
    for (int i = 0; i < 100; ++i) {
      PYLMSG_3 message = yixfwk::defaultMessage();
      PYLGETOPT options{};
      options.Signature = PYLGETOPT_SIGNATURE;
      options.Version = 3;
      options.ReceiveOptions = PYLGOPT_ANYTHEME | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
      options.WaitLen = 100;
      HTHEME theme = 0;
      if (!pylGetResponse(hpyl_, &message, &options, &sync_, &theme)) continue;
      if (theme) {
        PYLHANDLE closing = theme;
        pylCloseHandle(hpyl_, &closing);
      }
      std::string got(static_cast<const char*>(message.MsgBuffer.pBuffer), message.MsgLen);
      pylFreeBuffer(hpyl_, &message.MsgBuffer);
      if (message.TagBuffer.pBuffer) pylFreeBuffer(hpyl_, &message.TagBuffer);
      pylCommit(hpyl_, &sync_);
      return got;
    }
    return "";
  }
  bool reported(uint32_t code) {
    for (const std::string& r : taken())
      if (r.rfind(std::to_string(code) + " ", 0) == 0) return true;
    return false;
  }

  EchoLibrary library_;
  yixDispatcherConfig* config_ = nullptr;
  yixSynchronizerConfig* element_ = nullptr;
  std::unique_ptr<yixDispatcher> dispatcher_;
};

}  // namespace yix_test
