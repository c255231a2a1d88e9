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
using mqsc_test::GetResult;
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

struct DeletedQueueCase {
  const char* what;
  std::string queue;
  uint32_t options;
  bool waitRunsOut = false;  // the reader's consumer ends before the delete
};

// rabbitmqctl delete_queue under a reader whose consumer stays between
// gets (a shared queue after a get, an exclusive reader, a reply queue),
// or after its consumer ended: its next get says the queue went (30) at
// once and every get after it too, waiting or not, and the route opened
// again reads the queue made again.
TEST(BrokerLimits, AQueueDeletedUnderItsReaderGives30UntilOpenedAgain) {
  const rabbitmq_test::BrokerSettings& broker = rabbitmq_test::BrokerServer::shared();
  useBroker(broker);
  const DeletedQueueCase cases[] = {
      {"shared", queueOfThisTest("DELETED.SHARED"), 0x7},
      {"shared, its wait run out", queueOfThisTest("DELETED.IDLE"), 0x7, true},
      {"exclusive reader", queueOfThisTest("DELETED.EXCLUSIVE"), 0x7 | 0x8},
      {"reply queue", queueOfThisTest("REPLY/TMP/NODE/0000ABCD00000001000200EE"), 0x16},
  };
  HPYL connection = 310;
  for (const DeletedQueueCase& c : cases) {
    ExitDriver d(++connection);
    ASSERT_EQ(d.open(1, c.queue, c.options), 1) << c.what << ": " << lastError().text;
    ASSERT_EQ(d.put(1, "first", PYLPOPT_NOSYNC), 1) << c.what << ": " << lastError().text;
    ASSERT_EQ(d.get(1, 0, kWait).data, "first") << c.what << ": " << lastError().text;
    ASSERT_EQ(d.commit(), 1) << lastError().text;
    if (c.waitRunsOut) {
      ASSERT_EQ(d.get(1, 0, 10).ok, 0) << c.what;
    }
    const std::string brokerName = c.queue.substr(0, c.queue.find('@')) + "@QMX";
    ASSERT_EQ(rabbitmq_test::runFixture({"ctl", broker.dir, "delete_queue", brokerName}), 0)
        << c.what;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t wait : {kWait, 0, kWait}) {
      EXPECT_EQ(d.get(1, 0, wait).ok, 0) << c.what;
      EXPECT_EQ(lastError().code, PYLRC_Q_DELETED)
          << c.what << " wait " << wait << ": " << lastError().text;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWait))
        << c.what << ": a get waited for a queue that was gone";
    ASSERT_EQ(d.close(1), 1) << c.what << ": " << lastError().text;
    ASSERT_EQ(d.open(1, c.queue, c.options), 1) << c.what << ": " << lastError().text;
    ASSERT_EQ(d.put(1, "again", PYLPOPT_NOSYNC), 1) << c.what << ": " << lastError().text;
    EXPECT_EQ(d.get(1, 0, kWait).data, "again") << c.what << ": " << lastError().text;
    ASSERT_EQ(d.commit(), 1) << lastError().text;
    ASSERT_EQ(d.close(1), 1) << lastError().text;
  }
}

// A broker that takes messages up to a size closes the channel of a larger
// one's publish: the put outside a unit, or the unit's commit (of the one
// message, persistent or not, or of a transaction with another), is refused
// with the broker's text (42) and the unit backed out, its get coming
// again, and the next ones go as before.
TEST(BrokerLimits, AMessageLargerThanTheBrokerTakesIsRefusedAndTheNextGo) {
  rabbitmq_test::BrokerServer broker("max_message_size = 65536");
  useBroker(broker.settings());
  ExitDriver d(305);
  ASSERT_EQ(d.open(1, "SIZELIMIT@QMX"), 1) << lastError().text;
  ASSERT_EQ(d.open(2, "SIZEREQUEST@QMX"), 1) << lastError().text;
  const std::string large(100000, 'x');
  struct Case {
    const char* what;
    uint32_t options;
    bool withAnother;
    int32_t persistence;
    bool withGet;
  };
  for (const Case& c : {Case{"outside a unit", PYLPOPT_NOSYNC, false, 1, false},
                        Case{"outside a unit, not persistent", PYLPOPT_NOSYNC, false, 0, false},
                        Case{"a unit of one", 0, false, 1, false},
                        Case{"a unit of one beside a get", 0, false, 1, true},
                        Case{"a unit of one beside a get, not persistent", 0, false, 0, true},
                        Case{"a unit of two", 0, true, 1, false}}) {
    if (c.withAnother) {
      ASSERT_EQ(d.put(1, "backed out"), 1) << lastError().text;
    }
    if (c.withGet) {
      ASSERT_EQ(d.put(2, c.what, PYLPOPT_NOSYNC), 1) << lastError().text;
      ASSERT_EQ(d.get(2, 0, kWait).data, c.what) << lastError().text;
    }
    const int32_t put = d.put(1, large, c.options, nullptr, nullptr, -1, c.persistence);
    const int32_t refused = c.options == 0 && put == 1 ? d.commit() : put;
    EXPECT_EQ(refused, 0) << c.what;
    EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_FAILURE) << c.what << ": " << lastError().text;
    EXPECT_NE(lastError().text.find("max size"), std::string::npos) << lastError().text;
    if (c.withGet) {
      const GetResult again = d.get(2, 0, kWait);
      EXPECT_EQ(again.data, c.what) << lastError().text;
      EXPECT_EQ(again.record.Result2, 1u) << c.what;  // its backout count
      ASSERT_EQ(d.commit(), 1) << lastError().text;
    }
    ASSERT_EQ(d.put(1, c.what, c.options), 1) << c.what << ": " << lastError().text;
    ASSERT_EQ(d.commit(), 1) << c.what << ": " << lastError().text;
    EXPECT_EQ(d.get(1, 0, kWait).data, c.what) << lastError().text;
    ASSERT_EQ(d.commit(), 1) << lastError().text;
  }
  EXPECT_EQ(d.get(1).ok, 0);
}

}  // namespace
