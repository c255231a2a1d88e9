// A shared queue's reader is given its next message while its unit holds
// one, so the message is at hand when the unit commits. What it was given
// ahead goes back to the queue in order at a rollback, a close and a lost
// connection: each message is got once, none is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "broker_exit_fixture.h"
#include "exit_driver.h"
#include "pylxtra/pyl_error_codes.h"
#include "rabbitmq_test/broker_server.h"

namespace {

using mqsc_test::ExitDriver;
using mqsc_test::ExitOverBroker;
using mqsc_test::GetResult;
using mqsc_test::lastError;

using mqsc_test::kRecoveryWait;
using mqsc_test::kWait;

void putCommitted(ExitDriver& sender, HSTOREQ route, const std::vector<std::string>& messages) {
  for (const std::string& data : messages)
    ASSERT_EQ(sender.put(route, data), 1) << lastError().text;
  ASSERT_EQ(sender.commit(), 1) << lastError().text;
}

// Gets until the queue has nothing more (no wait once `expected` are in).
std::vector<std::string> drain(ExitDriver& reader, HSTOREQ route, size_t expected) {
  std::vector<std::string> got;
  for (GetResult next; (next = reader.get(route, 0, got.size() < expected ? kWait : 0)).ok;)
    got.push_back(next.data);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
  return got;
}

TEST_F(ExitOverBroker, AReaderHasItsNextMessageAtHandWhileItsUnitHoldsOne) {
  const std::string q = queue("AHEAD");
  const std::string& dir = rabbitmq_test::BrokerServer::shared().dir;
  ExitDriver sender(301), reader(302), other(303);
  ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
  ASSERT_NO_FATAL_FAILURE(putCommitted(sender, 1, {"m1", "m2", "m3"}));
  ASSERT_EQ(reader.open(2, q), 1) << lastError().text;
  ASSERT_EQ(other.open(3, q), 1) << lastError().text;
  EXPECT_EQ(reader.get(2, 0, kWait).data, "m1") << lastError().text;
  // m1 in the unit, m2 sent ahead of the next get; m3 stays at the queue.
  std::string why;
  EXPECT_EQ(mqsc_test::awaitUnacknowledged(dir, q, 2, why), 2) << why;
  ASSERT_EQ(reader.commit(), 1) << lastError().text;
  EXPECT_EQ(reader.get(2, 0, kWait).data, "m2") << lastError().text;
  EXPECT_EQ(reader.get(2, 0, kWait).data, "m3") << lastError().text;
  ASSERT_EQ(reader.commit(), 1) << lastError().text;
  EXPECT_EQ(other.get(3).ok, 0);  // each once
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
}

// What the first reader was given goes back for another in the queue's
// order; the message its unit got counts a backout.
TEST_F(ExitOverBroker, WhatAReaderWasGivenAheadGoesBackInOrder) {
  const struct {
    const char* end;
    bool rollback;  // else the unit commits m1 and the route closes
    std::vector<std::string> rest;
  } cases[] = {{"rollback", true, {"m1", "m2", "m3", "m4"}}, {"close", false, {"m2", "m3", "m4"}}};
  HPYL connection = 310;
  const std::string& dir = rabbitmq_test::BrokerServer::shared().dir;
  for (const auto& c : cases) {
    const std::string q = queue(std::string("BACK.") + c.end);
    ExitDriver sender(++connection), first(++connection), second(++connection);
    ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
    ASSERT_NO_FATAL_FAILURE(putCommitted(sender, 1, {"m1", "m2", "m3", "m4"}));
    ASSERT_EQ(first.open(2, q), 1) << lastError().text;
    EXPECT_EQ(first.get(2, 0, kWait).data, "m1") << c.end << ": " << lastError().text;
    std::string why;
    ASSERT_EQ(mqsc_test::awaitUnacknowledged(dir, q, 2, why), 2) << c.end << ": " << why;
    if (c.rollback) {
      ASSERT_EQ(first.rollback(), 1) << c.end << ": " << lastError().text;
    } else {
      ASSERT_EQ(first.commit(), 1) << c.end << ": " << lastError().text;
      ASSERT_EQ(first.close(2), 1) << c.end << ": " << lastError().text;
    }
    ASSERT_EQ(second.open(3, q), 1) << lastError().text;
    const GetResult head = second.get(3, 0, kWait);
    ASSERT_EQ(head.ok, 1) << c.end << ": " << lastError().text;
    EXPECT_EQ(head.data, c.rest.front()) << c.end;
    if (c.rollback) {
      EXPECT_EQ(head.record.Result2, 1u) << c.end;
    }
    std::vector<std::string> got{head.data};
    for (const std::string& data : drain(second, 3, c.rest.size() - 1)) got.push_back(data);
    ASSERT_EQ(second.commit(), 1) << lastError().text;
    EXPECT_EQ(got, c.rest) << c.end;
    EXPECT_EQ(first.get(2).ok, 0) << c.end;
    ASSERT_EQ(first.commit(), 1) << lastError().text;
  }
}

// The broker stops while a unit holds a message and the next is given
// ahead: the unit fails at its commit with 47 (its get after the stop may
// still hand out the message given ahead, in the unit that fails), and once
// the broker is back all come again, in order, once each.
TEST(ExitReadAheadLoss, ABrokerRestartMidUnitLosesAndDoublesNothing) {
  rabbitmq_test::BrokerServer broker;
  mqsc_test::useOwnBroker(broker);
  const std::string q = "AHEADLOSS@QMX";
  ExitDriver sender(321), reader(322);
  ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
  ASSERT_NO_FATAL_FAILURE(putCommitted(sender, 1, {"m1", "m2", "m3"}));
  ASSERT_EQ(reader.open(2, q), 1) << lastError().text;
  EXPECT_EQ(reader.get(2, 0, kWait).data, "m1") << lastError().text;
  std::string why;
  ASSERT_EQ(mqsc_test::awaitUnacknowledged(broker.settings().dir, q, 2, why), 2) << why;
  broker.stop();
  const GetResult afterStop = reader.get(2, 0, kWait);
  if (afterStop.ok) {
    EXPECT_EQ(afterStop.data, "m2");
  } else {
    EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  }
  EXPECT_EQ(reader.commit(), 0);  // the unit went with the connection
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  broker.start();
  const GetResult again = reader.get(2, 0, kRecoveryWait);
  ASSERT_EQ(again.ok, 1) << lastError().text;
  EXPECT_EQ(again.data, "m1");
  EXPECT_GE(again.record.Result2, 1u);
  std::vector<std::string> got{again.data};
  for (const std::string& data : drain(reader, 2, 2)) got.push_back(data);
  ASSERT_EQ(reader.commit(), 1) << lastError().text;
  EXPECT_EQ(got, (std::vector<std::string>{"m1", "m2", "m3"}));
}

}  // namespace
