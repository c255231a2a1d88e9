// The fixture of the tests that call the exit's slots against the run's
// throw-away broker: its settings exported, the queue manager named,
// every test's queues of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "exit_driver.h"
#include "rabbitmq_test/broker_server.h"

namespace mqsc_test {

// How long a get waits for a message the test put.
inline constexpr int32_t kWait = 10000;
// A restarted broker recovers its durable queues before it serves them; on a
// busy machine that takes a while.
inline constexpr int32_t kRecoveryWait = 120000;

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

// The exit's settings name `broker`, a broker of the test's own.
inline void useOwnBroker(const rabbitmq_test::BrokerServer& broker) {
  rabbitmq_test::exportSettings(broker.settings());
  setenv("PYLMQSC_QMGR", "QMX", 1);
}

// Asks the broker of `dir` for the deliveries of `queue` its consumers have
// not acknowledged, again until there are `expected` or 30 s have passed (a
// loaded machine can make one rabbitmqctl call fail, and deliveries reach
// a consumer in their own time). The last count, -1 when none was read;
// `why` says what went wrong with the last call.
inline long awaitUnacknowledged(const std::string& dir, const std::string& queue, long expected,
                                std::string& why) {
  long unacknowledged = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  do {
    try {
      const auto counts = rabbitmq_test::unacknowledgedCounts(dir);
      const auto it = counts.find(queue);
      why = it == counts.end() ? queue + " is not listed" : "";
      if (it != counts.end()) unacknowledged = it->second;
    } catch (const std::exception& e) {
      why = e.what();
    }
  } while (unacknowledged != expected && std::chrono::steady_clock::now() < deadline);
  return unacknowledged;
}

}  // namespace mqsc_test
