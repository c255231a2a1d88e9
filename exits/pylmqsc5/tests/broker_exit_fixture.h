// The fixture of the tests that call the exit's slots against the run's
// throw-away broker: its settings exported, the queue manager named,
// every test's queues of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exit_driver.h"
#include "rabbitmq_test/broker_server.h"

namespace mqsc_test {

class ExitOverBroker : public ::testing::Test {
 protected:
  void SetUp() override {
    rabbitmq_test::exportSettings(rabbitmq_test::BrokerServer::shared());
    setenv("PYLMQSC_QMGR", "QMX", 1);
    unsetenv("PYLMQSC_QUEUE_TYPE");
    lastError() = {};
  }
  // A queue name of this test alone: the fixture's broker serves the run.
  static std::string queue(const std::string& base) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = base + "." + info->name();
    name = name.substr(0, 40) + "." + std::to_string(getpid() % 100000);
    return name + "@QMX";
  }
  // A dynamic reply queue of this process alone, `tag` telling a test's
  // apart: a test process's exclusive queue outlives it for a moment on the
  // run's broker, and meanwhile the broker refuses another's open of it.
  static std::string replyQueue(uint32_t tag) {
    char name[64];
    std::snprintf(name, sizeof name, "REPLY/TMP/NODE/0000ABCD%08X%08X@QMX",
                  static_cast<unsigned>(getpid()), static_cast<unsigned>(tag));
    return name;
  }
  static std::string idWith(char fill) { return std::string(PYLXPORT_ID, fill); }
  static const uint8_t* bytes(const std::string& id) {
    return reinterpret_cast<const uint8_t*>(id.data());
  }
};

}  // namespace mqsc_test
