// The exit against brokers that refuse or limit it: a virtual host that is
// not there, a channel limit below the exit's channels, a small frame size,
// queues deleted under their readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "exit_driver.h"
#include "pylxtra/pyl_error_codes.h"
#include "rabbitmq_test/broker_server.h"

namespace {

using mqsc_test::ExitDriver;
using mqsc_test::lastError;

constexpr int32_t kWait = 10000;

void useBroker(const rabbitmq_test::BrokerSettings& broker) {
  rabbitmq_test::exportSettings(broker);
  setenv("PYLMQSC_QMGR", "QMX", 1);
  unsetenv("PYLMQSC_QUEUE_TYPE");
  lastError() = {};
}

std::string queueOfThisTest(const std::string& base) {
  return base + "." + std::to_string(getpid()) + "@QMX";
}

// A refusal is the same at every call: the exit neither loops nor turns
// it into a lost connection the caller would retry.
void expectRefusedTwice(ExitDriver& d, const std::string& queue, uint32_t code,
                        const std::string& text) {
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(d.open(1, queue), 0) << call;
    EXPECT_EQ(lastError().code, code) << call << ": " << lastError().text;
    EXPECT_NE(lastError().text.find(text), std::string::npos) << lastError().text;
  }
}

TEST(BrokerLimits, AVirtualHostThatIsNotThereIsRefusedByName) {
  useBroker(rabbitmq_test::BrokerServer::shared());
  setenv("PYLMQSC_VHOST", "/nowhere", 1);
  ExitDriver d(301);
  expectRefusedTwice(d, queueOfThisTest("VHOST"), PYLRC_ACCESS_DENIED, "/nowhere");
}

TEST(BrokerLimits, AChannelLimitBelowTheExitsChannelsIsRefusedClearly) {
  rabbitmq_test::BrokerServer broker("channel_max = 3");
  useBroker(broker.settings());
  ExitDriver d(302);
  expectRefusedTwice(d, "LIMITED@QMX", PYLRC_TRANSPORT_FAILURE, "allows 3 channels");
}

// The smallest frame AMQP allows: every message is cut into many frames,
// its properties fill most of one.
TEST(BrokerLimits, ASmallFrameSizeCarriesMessagesOfEverySize) {
  rabbitmq_test::BrokerServer broker("frame_max = 4096");
  useBroker(broker.settings());
  ExitDriver sender(303), receiver(304);
  ASSERT_EQ(sender.open(1, "SMALLFRAMES@QMX"), 1) << lastError().text;
  ASSERT_EQ(receiver.open(2, "SMALLFRAMES@QMX"), 1) << lastError().text;
  for (size_t size : {size_t{0}, size_t{4088}, size_t{4089}, size_t{300000}}) {
    for (uint32_t options : {0u, uint32_t{PYLPOPT_NOSYNC}}) {
      std::string data(size, '\0');
      for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 5 + size) % 26);
      ASSERT_EQ(sender.put(1, data, options), 1) << size << ": " << lastError().text;
      ASSERT_EQ(sender.commit(), 1) << lastError().text;
      const auto got = receiver.get(2, 0, kWait, nullptr, static_cast<uint32_t>(size + 1));
      ASSERT_EQ(got.ok, 1) << size << ": " << lastError().text;
      EXPECT_TRUE(got.data == data) << size << " options " << options;
      ASSERT_EQ(receiver.commit(), 1) << lastError().text;
    }
  }
}

}  // namespace
