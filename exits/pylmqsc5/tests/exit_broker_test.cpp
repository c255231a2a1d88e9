// The exit's slots against a real broker: units of work, backout counts,
// selection, refusals, deletion, the login.
#include <amqp.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "broker_exit_fixture.h"
#include "broker_link.h"
#include "broker_session.h"
#include "exit_driver.h"
#include "oslayer/clock.h"
#include "pylxtra/committed_unrouted_reason.h"
#include "pylxtra/pyl_error_codes.h"
#include "rabbitmq_test/broker_server.h"
#include "rabbitmq_test/plain_connection.h"
#include "session_registry.h"
#include "syscall_counts.h"
#include "vela_test/heap_in_use.h"
#include "vela_test/loopback_port.h"
#include "vela_test/open_descriptors.h"

namespace {

using mqsc_test::ExitDriver;
using mqsc_test::GetResult;
using mqsc_test::lastError;
using mqsc_test::lastSubResult;

using mqsc_test::kRecoveryWait;
using mqsc_test::kWait;

using mqsc_test::ExitOverBroker;

using vela_test::heapInUse;

TEST_F(ExitOverBroker, PutsShowAtCommitAndGetsAreFinalAtCommit) {
  const std::string q = queue("UNIT");
  ExitDriver sender(101), receiver(102);
  ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
  ASSERT_EQ(receiver.open(2, q), 1) << lastError().text;
  ASSERT_EQ(sender.put(1, "first"), 1) << lastError().text;
  EXPECT_EQ(receiver.get(2).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);
  ASSERT_EQ(sender.commit(), 1) << lastError().text;
  auto got = receiver.get(2, 0, kWait);
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "first");
  EXPECT_EQ(got.record.Result2, 0u);
  EXPECT_STREQ(got.record.FormatName, "ECHOFMT");
  ASSERT_EQ(receiver.commit(), 1);
  // Committed: a third connection finds nothing.
  ExitDriver other(103);
  ASSERT_EQ(other.open(3, q), 1);
  EXPECT_EQ(other.get(3).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);
}

// A unit of one publish commits it with the broker's confirm, a unit of
// more in a transaction: either way nothing shows before the commit or
// after a rollback, and a commit whose queue went says so.
TEST_F(ExitOverBroker, AUnitsPublishesShowAtCommitHoweverMany) {
  for (int puts : {1, 3}) {
    const std::string q = queue("PUBLISHES" + std::to_string(puts));
    ExitDriver sender(190 + 2 * puts), receiver(191 + 2 * puts);
    ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
    ASSERT_EQ(receiver.open(2, q), 1) << lastError().text;
    for (int i = 0; i < puts; ++i) ASSERT_EQ(sender.put(1, "dropped"), 1) << lastError().text;
    ASSERT_EQ(sender.rollback(), 1) << lastError().text;
    for (int i = 0; i < puts; ++i)
      ASSERT_EQ(sender.put(1, "kept" + std::to_string(i)), 1) << lastError().text;
    EXPECT_EQ(receiver.get(2).ok, 0) << puts;
    ASSERT_EQ(sender.commit(), 1) << lastError().text;
    for (int i = 0; i < puts; ++i) {
      const GetResult got = receiver.get(2, 0, kWait);
      ASSERT_EQ(got.ok, 1) << lastError().text;
      EXPECT_EQ(got.data, "kept" + std::to_string(i)) << puts;
    }
    ASSERT_EQ(receiver.commit(), 1) << lastError().text;
    EXPECT_EQ(receiver.get(2).ok, 0) << puts;
    EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);

    for (int i = 0; i < puts; ++i) ASSERT_EQ(sender.put(1, "late"), 1) << lastError().text;
    ASSERT_EQ(receiver.remove(q), 1) << lastError().text;
    EXPECT_EQ(sender.commit(), 0) << puts;
    EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
    EXPECT_NE(
        lastError().text.find(std::to_string(puts) + " message(s) of the unit found no queue"),
        std::string::npos)
        << lastError().text;
    // What the broker took stands: the caller must not back the rest out.
    EXPECT_EQ(lastSubResult().code, PYLRC_Q_DELETED) << puts;
    EXPECT_EQ(lastSubResult().opType, PYLOPTYPE_MQSERIES) << puts;
    EXPECT_EQ(lastSubResult().reason, MQRC_Q_DELETED) << puts;
  }
}

TEST_F(ExitOverBroker, AMessageOutsideAUnitIsThereWhenThePutReturns) {
  const std::string q = queue("NOSYNC");
  ExitDriver sender(111), receiver(112);
  ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
  ASSERT_EQ(receiver.open(2, q), 1);
  ASSERT_EQ(sender.put(1, "now", PYLPOPT_NOSYNC), 1) << lastError().text;
  auto got = receiver.get(2);  // no wait: the queue itself is asked
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "now");
}

// The backout count of a message rolled back twice, by queue type: a
// quorum queue counts deliveries, a classic queue only marks redelivery.
TEST_F(ExitOverBroker, RollbackReturnsTheMessageAtOnceWithItsBackoutCount) {
  const struct {
    const char* type;
    uint32_t counts[3];
  } cases[] = {{"classic", {0, 1, 1}}, {"quorum", {0, 1, 2}}};
  HPYL connection = 120;
  for (const auto& c : cases) {
    setenv("PYLMQSC_QUEUE_TYPE", c.type, 1);
    const std::string q = queue(std::string("BACKOUT.") + c.type);
    ExitDriver sender(++connection), receiver(++connection);
    ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
    ASSERT_EQ(sender.put(1, "again"), 1);
    ASSERT_EQ(sender.commit(), 1);
    ASSERT_EQ(receiver.open(2, q), 1);
    for (uint32_t expected : c.counts) {
      auto got = receiver.get(2, 0, kWait);
      ASSERT_EQ(got.ok, 1) << c.type << ": " << lastError().text;
      EXPECT_EQ(got.data, "again");
      EXPECT_EQ(got.record.Result2, expected) << c.type;
      ASSERT_EQ(receiver.rollback(), 1) << lastError().text;
    }
    // Back on the queue at once: another connection gets it without waiting.
    ExitDriver third(++connection);
    ASSERT_EQ(third.open(3, q), 1);
    EXPECT_EQ(third.get(3).ok, 1) << c.type << ": " << lastError().text;
  }
}

TEST_F(ExitOverBroker, TwoGetsInOneUnitOfASharedQueue) {
  const std::string q = queue("TWOGETS");
  ExitDriver sender(131), receiver(132);
  ASSERT_EQ(sender.open(1, q), 1);
  ASSERT_EQ(sender.put(1, "a"), 1);
  ASSERT_EQ(sender.put(1, "b"), 1);
  ASSERT_EQ(sender.commit(), 1);
  ASSERT_EQ(receiver.open(2, q), 1);
  EXPECT_EQ(receiver.get(2, 0, kWait).data, "a");
  EXPECT_EQ(receiver.get(2, 0, kWait).data, "b") << lastError().text;
  ASSERT_EQ(receiver.commit(), 1);
}

// A reader of a shared queue keeps its consumer between gets, so it may
// hold the next message after a commit; closing gives it back. Each
// message is got once, none is lost.
TEST_F(ExitOverBroker, AReaderGivesBackWhatItHeldBetweenGets) {
  const std::string q = queue("HELD");
  ExitDriver sender(135), first(136), second(137);
  ASSERT_EQ(sender.open(1, q), 1);
  for (const char* data : {"m1", "m2", "m3"}) ASSERT_EQ(sender.put(1, data), 1);
  ASSERT_EQ(sender.commit(), 1);
  ASSERT_EQ(first.open(2, q), 1);
  ASSERT_EQ(second.open(3, q), 1);
  EXPECT_EQ(first.get(2, 0, kWait).data, "m1") << lastError().text;
  ASSERT_EQ(first.commit(), 1);
  std::multiset<std::string> rest;
  const GetResult before = second.get(3);  // m2 may wait in the first reader
  if (before.ok) rest.insert(before.data);
  ASSERT_EQ(second.commit(), 1);
  ASSERT_EQ(first.close(2), 1) << lastError().text;
  for (GetResult got; (got = second.get(3, 0, rest.size() < 2 ? kWait : 0)).ok;)
    rest.insert(got.data);
  ASSERT_EQ(second.commit(), 1);
  EXPECT_EQ(rest, (std::multiset<std::string>{"m2", "m3"}));
}

// A reader that rolls back ends its consumer at once: a message put later
// goes to another reader, not to the first one, which may not call again.
TEST_F(ExitOverBroker, ARollbackEndsTheReadersConsumerAtOnce) {
  const std::string q = queue("ROLLEDBACK");
  ExitDriver sender(138), first(139), second(140);
  ASSERT_EQ(sender.open(1, q), 1);
  ASSERT_EQ(first.open(2, q), 1);
  ASSERT_EQ(second.open(3, q), 1);
  ASSERT_EQ(sender.put(1, "m1"), 1);
  ASSERT_EQ(sender.commit(), 1);
  EXPECT_EQ(first.get(2, 0, kWait).data, "m1") << lastError().text;
  ASSERT_EQ(first.commit(), 1);
  ASSERT_EQ(first.rollback(), 1) << lastError().text;  // nothing open; its consumer ends
  ASSERT_EQ(sender.put(1, "m2"), 1);
  ASSERT_EQ(sender.commit(), 1);
  EXPECT_EQ(second.get(3, 0, kWait).data, "m2") << lastError().text;
  ASSERT_EQ(second.commit(), 1);
}

TEST_F(ExitOverBroker, SelectionByCorrelationIdentifierOnADynamicReplyQueue) {
  const std::string reply = replyQueue(0x03);
  ExitDriver client(141), server(142);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(server.open(2, reply, 0x1), 1) << lastError().text;
  for (char c : {'a', 'b', 'c'}) {
    const std::string id = idWith(c);
    ASSERT_EQ(server.put(2, std::string("for ") + c, 0, bytes(id)), 1) << lastError().text;
  }
  ASSERT_EQ(server.commit(), 1);
  const std::string wanted = idWith('c');
  auto got = client.get(1, PYLGOPT_CORRELID, kWait, bytes(wanted));
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "for c");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got.record.CorrelId), PYLXPORT_ID), wanted);
  EXPECT_EQ(client.get(1, 0, kWait).data, "for a");
  EXPECT_EQ(client.get(1, 0, kWait).data, "for b");
  ASSERT_EQ(client.commit(), 1);
  // The dynamic queue goes with its route; deleting it then is no error.
  ASSERT_EQ(client.close(1), 1);
  EXPECT_EQ(server.remove(reply), 1) << lastError().text;
}

// A connection's own dynamic queue goes with its route: the deletion the
// core asks for at its end finds it gone without asking the broker, which
// would refuse the unknown queue by closing a channel. Opened again, it is
// deleted at the broker again.
TEST_F(ExitOverBroker, DeletingAnOwnQueueGoneWithItsRouteClosesNoChannel) {
  const std::string reply = replyQueue(0xAD);
  ExitDriver client(153);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.close(1), 1) << lastError().text;
  EXPECT_EQ(client.remove(reply), 1) << lastError().text;
  const mqsc::BrokerSession* session = mqsc::existingSession(153);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->channelsClosed(), 0u);
  const std::vector<std::string> left =
      rabbitmq_test::listQueues(rabbitmq_test::BrokerServer::shared().dir);
  EXPECT_EQ(std::count(left.begin(), left.end(), reply), 0);

  ASSERT_EQ(client.open(2, reply, 0x16), 1) << lastError().text;
  EXPECT_EQ(client.remove(reply), 1) << lastError().text;
  EXPECT_EQ(session->channelsClosed(), 0u);
  // Deleted under its route, which then finds it gone.
  EXPECT_EQ(client.remove(reply), 1) << lastError().text;
  EXPECT_EQ(session->channelsClosed(), 1u);
  ASSERT_EQ(client.close(2), 1) << lastError().text;
}

// A reply got and committed is acknowledged at the commit, not at the
// connection's next send: a client that then waits longer than the
// broker's consumer timeout would otherwise have its reply channel closed
// and the committed reply delivered to it again.
TEST_F(ExitOverBroker, AReplyGotAndCommittedIsAcknowledgedAtTheCommit) {
  const std::string reply = replyQueue(0xAC);
  ExitDriver client(151), server(152);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(server.open(2, reply, 0x1), 1) << lastError().text;
  ASSERT_EQ(server.put(2, "the answer"), 1) << lastError().text;
  ASSERT_EQ(server.commit(), 1);
  ASSERT_EQ(client.get(1, 0, kWait).data, "the answer");
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  // The client makes no further call while the broker is asked.
  std::string why;
  EXPECT_EQ(
      mqsc_test::awaitUnacknowledged(rabbitmq_test::BrokerServer::shared().dir, reply, 0, why), 0)
      << why;
  ASSERT_EQ(client.close(1), 1);
}

// The acknowledgement of a reply the client committed leaves with the
// client's next request, the two in one send; a server's acknowledgement
// of a request from a queue others read leaves at its commit.
TEST_F(ExitOverBroker, AReplysAcknowledgementLeavesWithTheNextRequest) {
  const std::string reply = replyQueue(0xAE);
  const std::string requests = queue("REQUESTS");
  ExitDriver client(611), server(612);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, requests, 0x1), 1) << lastError().text;
  ASSERT_EQ(server.open(3, requests, 0x2), 1) << lastError().text;
  ASSERT_EQ(server.open(4, reply, 0x1), 1) << lastError().text;
  struct Counted {
    mqsc_test::WaitCalls server, client;
  };
  // One round trip; the second round's sends are counted, the first having
  // declared the routes and started the consumers.
  const auto roundTrip = [&](Counted& counted) {
    ASSERT_EQ(client.put(2, "request"), 1) << lastError().text;
    ASSERT_EQ(client.commit(), 1) << lastError().text;
    ASSERT_EQ(server.get(3, 0, kWait).data, "request");
    ASSERT_EQ(server.put(4, "answer"), 1) << lastError().text;
    {
      const mqsc_test::WaitCallCount count;
      ASSERT_EQ(server.commit(), 1) << lastError().text;
      counted.server = count.calls();
    }
    ASSERT_EQ(client.get(1, 0, kWait).data, "answer");
    const mqsc_test::WaitCallCount count;
    ASSERT_EQ(client.commit(), 1) << lastError().text;
    ASSERT_EQ(client.put(2, "next request"), 1) << lastError().text;
    ASSERT_EQ(client.commit(), 1) << lastError().text;
    counted.client = count.calls();
    ASSERT_EQ(server.get(3, 0, kWait).data, "next request");
    ASSERT_EQ(server.commit(), 1) << lastError().text;
  };
  Counted first, second;
  roundTrip(first);
  roundTrip(second);
  // The server: its answer, then its request's acknowledgement after the
  // answer's confirm.
  EXPECT_EQ(second.server.sends, 2u);
  EXPECT_EQ(second.server.heldSends, 0u);
  // The client: the reply's acknowledgement held, then sent with its next
  // request.
  EXPECT_EQ(second.client.heldSends, 1u);
  EXPECT_EQ(second.client.sends, 1u);
  // And the broker has it without another call.
  std::string why;
  EXPECT_EQ(
      mqsc_test::awaitUnacknowledged(rabbitmq_test::BrokerServer::shared().dir, reply, 0, why), 0)
      << why;
  ASSERT_EQ(client.close(1), 1) << lastError().text;
  ASSERT_EQ(server.close(3), 1) << lastError().text;
}

// A server's responses to a client's reply queue cost no channel: the
// queue is the client connection's own, which the broker refuses to let
// another connection declare (it closes the channel), so the route puts
// without declaring it. A queue gone with its client shows at the put.
TEST_F(ExitOverBroker, ResponsesToAReplyQueueCloseNoChannel) {
  const std::string reply = replyQueue(0x0A);
  ExitDriver client(143), server(144);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(server.open(2, reply, 0x1), 1) << lastError().text;
  ASSERT_EQ(server.put(2, "in a unit"), 1) << lastError().text;
  ASSERT_EQ(server.commit(), 1) << lastError().text;
  ASSERT_EQ(server.put(2, "outside", PYLPOPT_NOSYNC), 1) << lastError().text;
  EXPECT_EQ(client.get(1, 0, kWait).data, "in a unit");
  EXPECT_EQ(client.get(1, 0, kWait).data, "outside");
  ASSERT_EQ(client.commit(), 1);
  const mqsc::BrokerSession* session = mqsc::existingSession(144);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->channelsClosed(), 0u);

  // Reading the client's queue is refused, and that refusal closes one.
  EXPECT_EQ(server.open(3, reply, 0x2), 0);
  EXPECT_EQ(lastError().code, PYLRC_ACCESS_DENIED) << lastError().text;
  EXPECT_EQ(session->channelsClosed(), 1u);

  ASSERT_EQ(client.close(1), 1);
  ASSERT_EQ(server.put(2, "late"), 1) << lastError().text;
  EXPECT_EQ(server.commit(), 0);
  EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
  EXPECT_NE(lastError().text.find("1 message(s) of the unit found no queue"), std::string::npos)
      << lastError().text;
  EXPECT_EQ(server.put(2, "late", PYLPOPT_NOSYNC), 0);
  EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
  ASSERT_EQ(server.close(2), 1);
  ASSERT_EQ(server.open(4, reply, 0x1), 1) << lastError().text;
  EXPECT_EQ(server.put(4, "later", PYLPOPT_NOSYNC), 0);
  EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
  EXPECT_EQ(session->channelsClosed(), 1u);
}

// Requests and responses over a shared queue and a reply queue: what the
// connections decoded of a message is freed, so they do not grow with the
// messages they carried (each round decodes some kilobytes).
TEST_F(ExitOverBroker, ConnectionsDoNotGrowWithTheMessagesTheyCarry) {
  const std::string reply = replyQueue(0x09);
  const std::string q = queue("GROWTH");
  ExitDriver client(151), server(152);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, q), 1) << lastError().text;
  ASSERT_EQ(server.open(3, q), 1) << lastError().text;
  ASSERT_EQ(server.open(4, reply, 0x1), 1) << lastError().text;
  const std::string filler(1024, 'x');
  const auto rounds = [&](int count) {
    for (int n = 0; n < count; ++n) {
      const std::string data = std::to_string(n) + filler;
      ASSERT_EQ(client.put(2, data), 1) << lastError().text;
      ASSERT_EQ(client.commit(), 1) << lastError().text;
      const GetResult request = server.get(3, 0, kWait);
      ASSERT_EQ(request.data, data) << lastError().text;
      ASSERT_EQ(server.put(4, request.data), 1) << lastError().text;
      ASSERT_EQ(server.commit(), 1) << lastError().text;
      ASSERT_EQ(client.get(1, 0, kWait).data, data) << lastError().text;
      ASSERT_EQ(client.commit(), 1) << lastError().text;
    }
  };
  rounds(200);  // the connections' buffers reach their working size
  ASSERT_FALSE(HasFatalFailure());
  const size_t before = heapInUse();
  rounds(1000);
  ASSERT_FALSE(HasFatalFailure());
  const size_t after = heapInUse();
  EXPECT_LT(after, before + (size_t{1} << 20)) << "grew by " << after - before << " bytes";
}

// A dynamic queue has no priorities at the broker; the exit hands out the
// highest first, equal ones as they came, whether its consumer took the
// messages (gets that wait) or the queue was asked (gets without wait).
TEST_F(ExitOverBroker, ADynamicQueueGivesTheHighestPriorityFirst) {
  const struct {
    std::string reply;
    int32_t wait;
  } cases[] = {{replyQueue(0x05), kWait}, {replyQueue(0x06), 0}};
  HPYL connection = 150;
  const std::string marker = idWith('m');
  for (const auto& c : cases) {
    ExitDriver client(++connection), server(++connection);
    ASSERT_EQ(client.open(1, c.reply, 0x16), 1) << lastError().text;
    ASSERT_EQ(server.open(2, c.reply, 0x1), 1) << lastError().text;
    const struct {
      const char* data;
      int32_t priority;
    } sent[] = {{"low", 1}, {"high", 7}, {"middle", 4}, {"middle again", 4}};
    for (const auto& m : sent)
      ASSERT_EQ(server.put(2, m.data, 0, nullptr, nullptr, -1, 1, m.priority), 1)
          << lastError().text;
    // Put last and selected first: the others are in the exit by then.
    ASSERT_EQ(server.put(2, "marker", 0, bytes(marker), nullptr, -1, 1, 0), 1);
    ASSERT_EQ(server.commit(), 1) << lastError().text;
    ASSERT_EQ(client.get(1, PYLGOPT_CORRELID, c.wait, bytes(marker)).data, "marker")
        << lastError().text;
    for (const char* expected : {"high", "middle", "middle again", "low"}) {
      auto got = client.get(1, 0, c.wait);
      ASSERT_EQ(got.ok, 1) << expected << ": " << lastError().text;
      EXPECT_EQ(got.data, expected) << "wait " << c.wait;
    }
    ASSERT_EQ(client.commit(), 1) << lastError().text;
  }
}

// A reply queue is read outside the transaction: its gets are still
// returned at rollback and final at commit, with a put in the same unit.
TEST_F(ExitOverBroker, AReplyQueuesGetsFollowTheUnit) {
  const std::string reply = replyQueue(0x04);
  const std::string q = queue("REPLYUNIT");
  ExitDriver client(143), server(144);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, q), 1) << lastError().text;
  ASSERT_EQ(server.open(3, reply, 0x1), 1) << lastError().text;
  const struct {
    const char* sent;  // by the server before the step, or null
    const char* data;
    uint32_t backout;
    bool commit;
  } steps[] = {{"one", "one", 0, false}, {nullptr, "one", 1, true}, {"two", "two", 0, true}};
  for (const auto& step : steps) {
    if (step.sent) {
      ASSERT_EQ(server.put(3, step.sent), 1);
      ASSERT_EQ(server.commit(), 1);
    }
    auto got = client.get(1, 0, kWait);
    ASSERT_EQ(got.ok, 1) << lastError().text;
    EXPECT_EQ(got.data, step.data);
    EXPECT_EQ(got.record.Result2, step.backout) << step.data;
    ASSERT_EQ(client.put(2, std::string("after ") + step.data), 1);
    ASSERT_EQ(step.commit ? client.commit() : client.rollback(), 1) << lastError().text;
  }
  EXPECT_EQ(client.rollback(), 1);  // nothing open: nothing comes back
  EXPECT_EQ(client.get(1).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);
  // Only the committed units' puts are there.
  ASSERT_EQ(server.open(4, q), 1);
  for (const char* expected : {"after one", "after two"})
    EXPECT_EQ(server.get(4, 0, kWait).data, expected);
  EXPECT_EQ(server.get(4).ok, 0);
}

TEST_F(ExitOverBroker, SelectionOnASharedQueueAndBrowsingAreRefusedClearly) {
  const std::string q = queue("SHARED");
  ExitDriver reader(151);
  ASSERT_EQ(reader.open(1, q), 1);
  const std::string id = idWith('x');
  const struct {
    uint32_t bits;
    uint32_t code;
    const char* says;
  } cases[] = {
      {PYLGOPT_CORRELID, PYLRC_CORRELID_NOT_SUPPORTED, "Selection by correlation identifier"},
      {PYLGOPT_MSGID, PYLRC_MSGID_NOT_SUPPORTED, "Selection by message identifier"},
      {PYLGOPT_USETHEME, PYLRC_CORRELID_NOT_SUPPORTED, "is shared"},
      {PYLGOPT_PEEKFIRST, PYLRC_PEEK_NOT_SUPPORTED, "AMQP has no browse"},
      {PYLGOPT_PEEKNEXT, PYLRC_PEEK_NOT_SUPPORTED, "Browsing is not supported"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reader.get(1, c.bits, 0, bytes(id)).ok, 0);
    EXPECT_EQ(lastError().code, c.code) << c.bits;
    EXPECT_NE(lastError().text.find(c.says), std::string::npos) << lastError().text;
    EXPECT_NE(lastError().text.find(q), std::string::npos) << lastError().text;
  }
  // Opened exclusive, the same queue serves selection.
  ExitDriver owner(152);
  ASSERT_EQ(owner.open(2, q, 0x16 | 0x8), 1) << lastError().text;
  ASSERT_EQ(owner.put(2, "mine", 0, bytes(id)), 1);
  ASSERT_EQ(owner.commit(), 1);
  EXPECT_EQ(owner.get(2, PYLGOPT_CORRELID, kWait, bytes(id)).data, "mine") << lastError().text;
}

TEST_F(ExitOverBroker, ATooSmallBufferKeepsTheMessageForTheRetry) {
  const std::string q = queue("SMALL");
  ExitDriver d(161);
  ASSERT_EQ(d.open(1, q), 1);
  const std::string big(3000, 'z');
  ASSERT_EQ(d.put(1, big), 1);
  ASSERT_EQ(d.commit(), 1);
  auto small = d.get(1, 0, kWait, nullptr, 100);
  EXPECT_EQ(small.ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(small.record.DataLength, 3000u);
  auto again = d.get(1, 0, 0, nullptr, 4096);
  ASSERT_EQ(again.ok, 1) << lastError().text;
  EXPECT_EQ(again.data, big);
}

// Messages of any size, in a unit and outside, come back byte for byte: an
// empty one, one that fills a frame exactly and one of several frames, more
// than the socket takes at once.
TEST_F(ExitOverBroker, MessagesOfEverySizeArriveWhole) {
  const std::string q = queue("SIZES");
  ExitDriver sender(165), receiver(166);
  ASSERT_EQ(sender.open(1, q), 1) << lastError().text;
  ASSERT_EQ(receiver.open(2, q), 1) << lastError().text;
  for (size_t size : {size_t{0}, size_t{131064}, size_t{3000000}}) {
    for (uint32_t options : {0u, uint32_t{PYLPOPT_NOSYNC}}) {
      std::string data(size, '\0');
      for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 7 + size) % 26);
      ASSERT_EQ(sender.put(1, data, options), 1) << size << ": " << lastError().text;
      ASSERT_EQ(sender.commit(), 1) << lastError().text;
      auto got = receiver.get(2, 0, kWait, nullptr, static_cast<uint32_t>(size + 1));
      ASSERT_EQ(got.ok, 1) << size << ": " << lastError().text;
      EXPECT_EQ(got.data.size(), size);
      EXPECT_TRUE(got.data == data) << size << " options " << options;
      ASSERT_EQ(receiver.commit(), 1);
    }
  }
  EXPECT_EQ(receiver.get(2).ok, 0);
}

std::string hexOf(const uint8_t* bytes, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    text += two;
  }
  return text;
}

amqp_bytes_t bytesOf(const std::string& text) {
  return amqp_bytes_t{text.size(), const_cast<char*>(text.data())};
}

// Publishes `got`'s message as an older exit wrote it: every header, the
// delivery mode and the priority always. Done once the connection closes.
void publishInOlderForm(const std::string& queue, const PYLXGETREC& got, int32_t expiryAsPut,
                        const std::string& body) {
  amqp_connection_state_t connection =
      rabbitmq_test::openPlainConnection(rabbitmq_test::BrokerServer::shared());
  const std::string msgId = hexOf(got.MsgId, PYLXPORT_ID);
  const std::string correlId = hexOf(got.CorrelId, PYLXPORT_ID);
  const std::string type = std::to_string(got.MsgType);
  const std::string expiration = std::to_string(int64_t{expiryAsPut} * 100);
  const std::string formatName = got.FormatName;
  amqp_table_entry_t headers[4]{};
  headers[0].key = amqp_cstring_bytes("pyl-format");
  headers[0].value.kind = AMQP_FIELD_KIND_I64;
  headers[0].value.value.i64 = got.Format;
  headers[1].key = amqp_cstring_bytes("pyl-expiry");
  headers[1].value.kind = AMQP_FIELD_KIND_I64;
  headers[1].value.value.i64 = expiryAsPut;
  headers[2].key = amqp_cstring_bytes("pyl-put-ms");
  headers[2].value.kind = AMQP_FIELD_KIND_I64;
  headers[2].value.value.i64 = int64_t{got.PutSeconds} * 1000 + got.PutMillis;
  headers[3].key = amqp_cstring_bytes("pyl-format-name");
  headers[3].value.kind = AMQP_FIELD_KIND_BYTES;
  headers[3].value.value.bytes = bytesOf(formatName);
  amqp_basic_properties_t p{};
  p._flags = AMQP_BASIC_HEADERS_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG | AMQP_BASIC_PRIORITY_FLAG |
             AMQP_BASIC_CORRELATION_ID_FLAG | AMQP_BASIC_EXPIRATION_FLAG |
             AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_TIMESTAMP_FLAG | AMQP_BASIC_TYPE_FLAG;
  p.headers = amqp_table_t{4, headers};
  p.delivery_mode = got.Persistence == 1 ? 2 : 1;
  p.priority = static_cast<uint8_t>(got.Priority);
  p.correlation_id = bytesOf(correlId);
  p.expiration = bytesOf(expiration);
  p.message_id = bytesOf(msgId);
  p.timestamp = static_cast<uint64_t>(got.PutSeconds);
  p.type = bytesOf(type);
  EXPECT_EQ(
      amqp_basic_publish(connection, 1, amqp_empty_bytes, bytesOf(queue), 0, 0, &p, bytesOf(body)),
      AMQP_STATUS_OK);
  amqp_connection_close(connection, AMQP_REPLY_SUCCESS);
  amqp_destroy_connection(connection);
}

// A reply queue holds more than its reader takes in ahead (1,000): each
// commit's acknowledgement frees the broker to send one more, which comes
// with the commit's publish confirm, ahead of the broker's answer to the
// reader's next call (opening a queue, a get without wait). What was read
// ahead of an answer is handed out after it, in order and whole.
TEST_F(ExitOverBroker, WhatIsReadAheadOfTheBrokersAnswersArrivesInOrder) {
  const std::string reply = replyQueue(0x0B);
  const std::string other = queue("READAHEAD");
  const std::string empty = queue("READAHEAD.EMPTY");
  ExitDriver client(169), server(170);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, other), 1) << lastError().text;
  ASSERT_EQ(client.open(3, empty), 1) << lastError().text;
  ASSERT_EQ(server.open(4, reply, 0x1), 1) << lastError().text;
  constexpr int kMessages = 1200;
  const auto body = [](int n) {
    return "response " + std::to_string(n) + std::string(n % 97, '.');
  };
  for (int n = 0; n < kMessages; ++n) ASSERT_EQ(server.put(4, body(n)), 1) << lastError().text;
  ASSERT_EQ(server.commit(), 1) << lastError().text;
  for (int n = 0; n < kMessages; ++n) {
    const GetResult got = client.get(1, 0, kWait);
    ASSERT_EQ(got.ok, 1) << n << ": " << lastError().text;
    ASSERT_EQ(got.data, body(n));
    ASSERT_EQ(client.put(2, "x"), 1) << lastError().text;
    ASSERT_EQ(client.commit(), 1) << lastError().text;
    if (n % 2 == 0)
      ASSERT_EQ(client.open(static_cast<HSTOREQ>(100 + n), other), 1) << lastError().text;
    else
      ASSERT_EQ(client.get(3).ok, 0) << lastError().text;
  }
  EXPECT_EQ(client.get(1).ok, 0);
  ASSERT_EQ(server.open(5, other), 1);
  for (int n = 0; n < kMessages; ++n) ASSERT_EQ(server.get(5, 0, kWait).data, "x") << n;
  EXPECT_EQ(server.get(5).ok, 0);
  ASSERT_EQ(server.commit(), 1);
}

// Messages an older exit put may wait in a queue when the new one reads it:
// every field of the get record comes as for the same message put now.
TEST_F(ExitOverBroker, AMessageInTheOlderFormReadsAsPutNow) {
  const std::string q = queue("OLDERFORM");
  constexpr int32_t kExpiry = 6000;
  const struct {
    int32_t persistence;
    int32_t priority;
  } cases[] = {{0, 0}, {1, 4}};
  ExitDriver d(173);
  ASSERT_EQ(d.open(1, q), 1) << lastError().text;
  for (const auto& c : cases) {
    const std::string correlId = idWith('c');
    ASSERT_EQ(d.put(1, "now", 0, bytes(correlId), nullptr, kExpiry, c.persistence, c.priority), 1)
        << lastError().text;
    ASSERT_EQ(d.commit(), 1) << lastError().text;
    const GetResult now = d.get(1, 0, kWait);
    ASSERT_EQ(now.ok, 1) << lastError().text;
    ASSERT_EQ(d.commit(), 1);
    publishInOlderForm(q, now.record, kExpiry, "now");
    const GetResult older = d.get(1, 0, kWait);
    ASSERT_EQ(older.ok, 1) << lastError().text;
    ASSERT_EQ(d.commit(), 1);
    const PYLXGETREC& a = now.record;
    const PYLXGETREC& b = older.record;
    EXPECT_EQ(older.data, now.data);
    EXPECT_EQ(std::memcmp(b.MsgId, a.MsgId, PYLXPORT_ID), 0);
    EXPECT_EQ(std::memcmp(b.CorrelId, correlId.data(), PYLXPORT_ID), 0);
    EXPECT_EQ(std::memcmp(a.CorrelId, correlId.data(), PYLXPORT_ID), 0);
    EXPECT_EQ(a.Priority, c.priority);
    EXPECT_EQ(b.Priority, c.priority);
    EXPECT_EQ(a.Persistence, c.persistence);
    EXPECT_EQ(b.Persistence, c.persistence);
    EXPECT_EQ(b.MsgType, a.MsgType);
    EXPECT_EQ(b.Format, a.Format);
    EXPECT_STREQ(b.FormatName, a.FormatName);
    EXPECT_STREQ(b.ReplyTo, a.ReplyTo);
    EXPECT_EQ(b.Result1, a.Result1);
    EXPECT_EQ(b.Result2, a.Result2);
    EXPECT_EQ(std::memcmp(b.ResultArea, a.ResultArea, sizeof a.ResultArea), 0);
    EXPECT_EQ(b.Feedback, a.Feedback);
    EXPECT_EQ(b.PutSeconds, a.PutSeconds);
    EXPECT_EQ(b.PutMillis, a.PutMillis);
    // What is left of the life, by the put time: as long or a little less.
    EXPECT_GT(a.Expiry, kExpiry - 300);
    EXPECT_LE(b.Expiry, a.Expiry);
    EXPECT_GT(b.Expiry, kExpiry - 300);
  }
}

TEST_F(ExitOverBroker, AnExpiredMessageIsNeverDelivered) {
  const std::string q = queue("EXPIRY");
  ExitDriver d(171);
  ASSERT_EQ(d.open(1, q), 1);
  ASSERT_EQ(d.put(1, "brief", 0, nullptr, nullptr, 1), 1);  // a tenth of a second
  ASSERT_EQ(d.put(1, "lasting", 0, nullptr, nullptr, 600), 1);
  ASSERT_EQ(d.commit(), 1);
  const int64_t putAt = osl::wallClockMillis();
  while (osl::wallClockMillis() < putAt + 300) std::this_thread::yield();
  auto got = d.get(1, 0, kWait);
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "lasting");
  EXPECT_GT(got.record.Expiry, 500);
  EXPECT_LE(got.record.Expiry, 600);
}

TEST_F(ExitOverBroker, DeleteAndHostName) {
  const std::string q = queue("DELETE");
  ExitDriver d(181);
  ASSERT_EQ(d.open(1, q), 1);
  ASSERT_EQ(d.close(1), 1);
  EXPECT_EQ(d.remove(q), 1) << lastError().text;
  EXPECT_EQ(d.remove(q), 0);
  EXPECT_EQ(lastError().code, PYLRC_UNKNOWN_OBJECT);
  EXPECT_EQ(d.hostName(), "QMX");
  EXPECT_EQ(d.open(2, "BAD NAME@QMX"), 0);
  EXPECT_EQ(lastError().code, PYLRC_INVALID_QNAME);
}

TEST_F(ExitOverBroker, AnOpenThatMustFindTheQueueMakesNone) {
  const std::string q = queue("MUSTEXIST");
  const uint32_t mustExist = 0x7 | PYLXOPEN_MUST_EXIST;
  ExitDriver d(185);
  // Missing: refused without an error, and still missing afterwards.
  EXPECT_EQ(d.open(1, q, mustExist), 0);
  EXPECT_EQ(lastError().code, 0u) << lastError().text;
  EXPECT_EQ(d.open(1, q, mustExist), 0);
  EXPECT_EQ(d.remove(q), 0);
  EXPECT_EQ(lastError().code, PYLRC_UNKNOWN_OBJECT);
  // Once there, it opens and carries messages; the connection lived on.
  lastError() = {};
  ExitDriver maker(186);
  ASSERT_EQ(maker.open(1, q), 1) << lastError().text;
  ASSERT_EQ(d.open(2, q, mustExist), 1) << lastError().text;
  ASSERT_EQ(d.put(2, "there", PYLPOPT_NOSYNC), 1) << lastError().text;
  const GetResult got = maker.get(1, 0, kWait);
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "there");
  EXPECT_EQ(d.remove(q), 1) << lastError().text;
}

TEST_F(ExitOverBroker, AWrongPasswordIsRefusedWithoutShowingIt) {
  const std::string wrong = "not-the-password-" + std::to_string(getpid());
  setenv("PYLMQSC_PASSWORD", wrong.c_str(), 1);
  ExitDriver d(191);
  EXPECT_EQ(d.connect(), 0);
  EXPECT_EQ(lastError().code, PYLRC_ACCESS_DENIED);
  EXPECT_NE(lastError().text.find("refused the login"), std::string::npos) << lastError().text;
  EXPECT_NE(lastError().text.find("user [vela]"), std::string::npos) << lastError().text;
  EXPECT_EQ(lastError().text.find(wrong), std::string::npos) << lastError().text;
  unsetenv("PYLMQSC_PASSWORD");
  EXPECT_EQ(d.connect(), 0);
  EXPECT_EQ(lastError().code, PYLRC_CONFIG_ERROR);
  EXPECT_NE(lastError().text.find("PYLMQSC_PASSWORD is not set"), std::string::npos);
}

// A confirmed publish goes on the channel of the session's last get, so
// the broker takes a server's response with its request's acknowledgement,
// and a client's request with its last reply's, on one channel.
TEST_F(ExitOverBroker, ConfirmedPublishesGoOnTheChannelOfTheLastGet) {
  const std::string reply = replyQueue(0x0C);
  const std::string q = queue("ONECHANNEL");
  ExitDriver client(211), server(212);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, q), 1) << lastError().text;
  ASSERT_EQ(server.open(3, q), 1) << lastError().text;
  ASSERT_EQ(server.open(4, reply, 0x1), 1) << lastError().text;
  const mqsc::BrokerSession* clientSession = mqsc::existingSession(211);
  const mqsc::BrokerSession* serverSession = mqsc::existingSession(212);
  ASSERT_NE(clientSession, nullptr);
  ASSERT_NE(serverSession, nullptr);
  const auto confirmedOn = [](const mqsc::BrokerSession* session) {
    return std::vector<uint64_t>{session->confirmedPublishes(mqsc::kConfirmChannel),
                                 session->confirmedPublishes(mqsc::kReplyChannel),
                                 session->confirmedPublishes(mqsc::kInputChannel)};
  };
  using Counts = std::vector<uint64_t>;

  // Nothing read yet: the confirm channel.
  ASSERT_EQ(client.put(2, "first"), 1) << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  EXPECT_EQ(confirmedOn(clientSession), (Counts{1, 0, 0}));

  // The server's response, in its unit and outside one, on its request's.
  ASSERT_EQ(server.get(3, 0, kWait).data, "first") << lastError().text;
  ASSERT_EQ(server.put(4, "answer"), 1) << lastError().text;
  ASSERT_EQ(server.commit(), 1) << lastError().text;
  ASSERT_EQ(server.put(4, "outside", PYLPOPT_NOSYNC), 1) << lastError().text;
  EXPECT_EQ(confirmedOn(serverSession), (Counts{0, 0, 2}));

  // The client's next request on its reply queue's.
  EXPECT_EQ(client.get(1, 0, kWait).data, "answer") << lastError().text;
  EXPECT_EQ(client.get(1, 0, kWait).data, "outside") << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  ASSERT_EQ(client.put(2, "second"), 1) << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  EXPECT_EQ(confirmedOn(clientSession), (Counts{1, 1, 0}));
  EXPECT_EQ(server.get(3, 0, kWait).data, "second") << lastError().text;
  ASSERT_EQ(server.commit(), 1) << lastError().text;

  // A response that finds its reply queue gone comes back on that channel
  // too, and the commit says so.
  ASSERT_EQ(client.close(1), 1) << lastError().text;
  ASSERT_EQ(server.put(4, "late"), 1) << lastError().text;
  EXPECT_EQ(server.commit(), 0);
  EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
  EXPECT_EQ(confirmedOn(serverSession), (Counts{0, 0, 3}));
  EXPECT_EQ(serverSession->channelsClosed(), 0u);
}

// A consume the broker refuses closes the read channel that the unit's get
// and its confirmed publishes share: the unit fails at its commit and its
// request comes again, and the channel, opened again, confirms publishes as
// before.
TEST_F(ExitOverBroker, AReadChannelARefusedConsumeClosedConfirmsAgain) {
  const std::string reply = replyQueue(0x0D);
  const std::string q = queue("REOPENED");
  const std::string locked = queue("LOCKED");
  ExitDriver client(213), server(214), owner(215);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, q), 1) << lastError().text;
  ASSERT_EQ(server.open(3, q), 1) << lastError().text;
  ASSERT_EQ(server.open(4, reply, 0x1), 1) << lastError().text;
  ASSERT_EQ(server.open(5, locked), 1) << lastError().text;
  // The owner's exclusive consumer stays after its wait runs out.
  ASSERT_EQ(owner.open(6, locked, 0x16 | 0x8), 1) << lastError().text;
  EXPECT_EQ(owner.get(6, 0, 10).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
  const mqsc::BrokerSession* session = mqsc::existingSession(214);
  ASSERT_NE(session, nullptr);

  ASSERT_EQ(client.put(2, "request"), 1) << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  ASSERT_EQ(server.get(3, 0, kWait).data, "request") << lastError().text;
  EXPECT_EQ(server.get(5, 0, kWait).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_ACCESS_DENIED) << lastError().text;
  EXPECT_EQ(session->channelsClosed(), 1u);
  ASSERT_EQ(server.put(4, "lost answer"), 1) << lastError().text;
  EXPECT_EQ(server.commit(), 0);
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  // Backed out, not committed: no word that the unit stands.
  EXPECT_EQ(lastSubResult().code, 0u) << lastSubResult().text;
  EXPECT_EQ(session->confirmedPublishes(mqsc::kInputChannel), 0u);

  const GetResult again = server.get(3, 0, kWait);
  ASSERT_EQ(again.data, "request") << lastError().text;
  EXPECT_EQ(again.record.Result2, 1u);  // its backout count
  ASSERT_EQ(server.put(4, "answer"), 1) << lastError().text;
  ASSERT_EQ(server.commit(), 1) << lastError().text;
  EXPECT_EQ(session->confirmedPublishes(mqsc::kInputChannel), 1u);
  EXPECT_EQ(client.get(1, 0, kWait).data, "answer") << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  EXPECT_EQ(client.get(1).ok, 0);  // the lost answer never went
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
}

using mqsc_test::useOwnBroker;

// A broker of its own: stopped under a connection, then started again. It
// is stopped, not killed: a killed broker on a loaded machine has lost the
// committed persistent message now and then, which is the broker's promise,
// not the exit's.
TEST(ExitBrokerLoss, ALostConnectionGives47AndTheNextCallReconnects) {
  rabbitmq_test::BrokerServer broker;
  useOwnBroker(broker);
  ExitDriver d(201);
  ASSERT_EQ(d.open(1, "LOSS@QMX"), 1) << lastError().text;
  ASSERT_EQ(d.put(1, "kept"), 1);
  ASSERT_EQ(d.commit(), 1);
  ASSERT_EQ(d.put(1, "in a unit the broker loses"), 1);
  broker.stop();
  EXPECT_EQ(d.get(1, 0, kWait).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  EXPECT_EQ(d.commit(), 0);  // the unit went with the connection
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  EXPECT_EQ(d.get(1).ok, 0);  // while it is down
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  broker.start();
  auto got = d.get(1, 0, kRecoveryWait);
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "kept");
  ASSERT_EQ(d.commit(), 1) << lastError().text;
  EXPECT_EQ(d.get(1).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE);
}

// A broker that cannot be reached for many calls in a row: each fails with 47
// naming where it was looked for, none keeps a descriptor, and the first call
// once it can be reached again connects.
TEST(ExitBrokerLoss, CallsWhileTheBrokerIsAwayKeepNoDescriptor) {
  rabbitmq_test::BrokerServer broker;
  useOwnBroker(broker);
  ExitDriver d(241);
  ASSERT_EQ(d.open(1, "AWAY@QMX"), 1) << lastError().text;
  ASSERT_EQ(d.put(1, "before", PYLPOPT_NOSYNC), 1) << lastError().text;
  // Nobody listens there: the next reconnection is refused.
  vela_test::LoopbackPort closed(false);
  setenv("PYLMQSC_PORT", closed.text().c_str(), 1);
  ASSERT_EQ(broker.control({"close_all_connections", "test"}), 0);
  EXPECT_EQ(d.get(1, 0, kWait).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  const int descriptors = vela_test::openDescriptors();
  const size_t heap = heapInUse();
  for (int call = 0; call < 50; ++call) {
    EXPECT_EQ(d.get(1, 0, kWait).ok, 0);
    ASSERT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
    ASSERT_NE(lastError().text.find(closed.text()), std::string::npos) << lastError().text;
  }
  EXPECT_EQ(vela_test::openDescriptors(), descriptors);
  EXPECT_LT(heapInUse(), heap + (size_t{1} << 20));
  useOwnBroker(broker);
  auto got = d.get(1, 0, kRecoveryWait);
  ASSERT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "before");
  ASSERT_EQ(d.commit(), 1) << lastError().text;
}

// Closes every connection of the broker and waits until it has dropped the
// connections' own queues with them.
void closeConnectionsDropping(rabbitmq_test::BrokerServer& broker, const std::string& queue) {
  ASSERT_EQ(broker.control({"close_all_connections", "test"}), 0);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto listed = [&] {
    const std::vector<std::string> names = broker.queues();
    return std::find(names.begin(), names.end(), queue) != names.end();
  };
  while (listed() && std::chrono::steady_clock::now() < giveUp) {
  }
  ASSERT_FALSE(listed()) << queue << " outlived its connection";
}

// An answer committed to a client's reply queue goes with the queue when the
// broker drops the client's connection. The client's first get after the
// reconnection says so at once rather than waiting out its time; once told,
// gets wait as before. A request sent since does not hide the older loss:
// only a get selecting its answer waits without being told.
TEST(ExitBrokerLoss, AnAnswerLostWithItsReplyQueueIsReportedNotAwaited) {
  rabbitmq_test::BrokerServer broker;
  useOwnBroker(broker);
  const std::string reply = "REPLY/TMP/NODE/0000ABCD00000001000200F1@QMX";
  ExitDriver client(221);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(client.open(2, "REQUESTS@QMX"), 1) << lastError().text;
  client.setReplyTo(reply);
  HPYL next = 222;
  const auto answer = [&](const std::string& text, const uint8_t* correlId = nullptr) {
    ExitDriver server(next++);
    ASSERT_EQ(server.open(3, reply, 0x1), 1) << lastError().text;
    ASSERT_EQ(server.put(3, text, 0, correlId), 1) << lastError().text;
    ASSERT_EQ(server.commit(), 1) << lastError().text;
  };
  // As the core does after a 47: the input route is closed and opened again.
  const auto loseConnection = [&] {
    closeConnectionsDropping(broker, reply);
    EXPECT_EQ(client.get(1, 0, kWait).ok, 0);
    EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
    ASSERT_EQ(client.close(1), 1) << lastError().text;
    ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  };

  answer("lost");
  loseConnection();
  EXPECT_EQ(client.get(1, 0, kWait).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
  EXPECT_NE(lastError().text.find("went with the lost connection"), std::string::npos)
      << lastError().text;
  answer("after the loss");
  EXPECT_EQ(client.get(1, 0, kWait).data, "after the loss") << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;

  answer("lost too");
  loseConnection();
  PYLXPUTREC request{};
  ASSERT_EQ(client.put(2, "a new request", 0, nullptr, &request), 1) << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  answer("to the new request", request.MsgId);
  const auto got = client.get(1, PYLGOPT_CORRELID, kWait, request.MsgId);
  EXPECT_EQ(got.data, "to the new request") << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
  EXPECT_EQ(client.get(1, 0, kWait).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_Q_DELETED) << lastError().text;
  answer("told once");
  EXPECT_EQ(client.get(1, 0, kWait).data, "told once") << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
}

// Runs `rescue` (letting a frozen broker go on) once `patience` has passed
// unless disarmed first: a call that would wait for ever fails its test
// instead of hanging it.
class Rescuer {
 public:
  Rescuer(std::chrono::seconds patience, std::function<void()> rescue)
      : thread_([this, patience, rescue = std::move(rescue)] {
          std::unique_lock lock(mutex_);
          if (changed_.wait_for(lock, patience, [this] { return disarmed_; })) return;
          rescued_ = true;
          lock.unlock();
          rescue();
        }) {}
  ~Rescuer() { disarm(); }
  Rescuer(const Rescuer&) = delete;
  Rescuer& operator=(const Rescuer&) = delete;

  bool rescued() const { return rescued_; }
  // Stops it; whether it had to rescue.
  bool disarm() {
    {
      std::lock_guard lock(mutex_);
      disarmed_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return rescued_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool disarmed_ = false;
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A broker that hangs with its connections open (frozen) answers nothing:
// a confirmed put, alone or as a unit's single publish, fails with 47 in
// bounded time and without burning the CPU, and once it goes on the next
// call connects again.
TEST(ExitBrokerLoss, ABrokerThatStopsAnsweringFailsTheConfirmInTime) {
  rabbitmq_test::BrokerServer broker;
  useOwnBroker(broker);
  ExitDriver d(203);
  ASSERT_EQ(d.open(1, "FROZEN@QMX"), 1) << lastError().text;
  ASSERT_EQ(d.put(1, "before", PYLPOPT_NOSYNC), 1) << lastError().text;
  broker.pause();
  // Without a bound the put would wait for ever: the rescuer lets the
  // broker go on after a while, failing the test instead of hanging it.
  Rescuer rescuer(std::chrono::seconds(150), [&] { broker.resume(); });
  const double cpuBefore = processCpuSeconds();
  const int32_t put = d.put(1, "unanswered", PYLPOPT_NOSYNC);
  const double cpuUsed = processCpuSeconds() - cpuBefore;
  EXPECT_FALSE(rescuer.rescued()) << "the put waited until the broker went on";
  EXPECT_EQ(put, 0);
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  EXPECT_NE(lastError().text.find("did not confirm"), std::string::npos) << lastError().text;
  EXPECT_LT(cpuUsed, 5.0) << "seconds of CPU while waiting";
  // A new connection to it is taken by its kernel, and the login waits for
  // an answer that does not come: bounded too.
  const int32_t reconnect = d.put(1, "unheard", PYLPOPT_NOSYNC);
  EXPECT_FALSE(rescuer.disarm()) << "the login waited until the broker went on";
  EXPECT_EQ(reconnect, 0);
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  broker.resume();
  ASSERT_EQ(d.put(1, "after", PYLPOPT_NOSYNC), 1) << lastError().text;
  EXPECT_EQ(d.get(1, 0, kRecoveryWait).data, "before") << lastError().text;
  // The failed put's frames were with the broker before the connection
  // ended: it may have taken the message, as with any unconfirmed publish.
  std::string next = d.get(1, 0, kWait).data;
  if (next == "unanswered") next = d.get(1, 0, kWait).data;
  EXPECT_EQ(next, "after") << lastError().text;
  ASSERT_EQ(d.commit(), 1) << lastError().text;
  EXPECT_EQ(d.get(1).ok, 0);
}

// A broker that hangs (frozen) under a get that waits without limit, with
// heartbeats off: the quiet wait asks the broker for an answer, and the get
// fails with 47 in bounded time instead of waiting for ever.
TEST(ExitBrokerLoss, AnUnlimitedGetOnAFrozenBrokerEndsWith47) {
  rabbitmq_test::BrokerServer broker;
  useOwnBroker(broker);
  unsetenv("PYLMQSC_HEARTBEAT");
  const std::string reply = "REPLY/TMP/NODE/0000ABCD00000001000200F2@QMX";
  ExitDriver client(231);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  // Its consumer starts here and stays: the frozen broker is asked nothing
  // before the get waits.
  EXPECT_EQ(client.get(1, 0, 10).ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
  broker.pause();
  Rescuer rescuer(std::chrono::seconds(240), [&] {
    broker.resume();
    broker.control({"close_all_connections", "rescue"});
  });
  EXPECT_EQ(client.get(1, 0, -1).ok, 0);
  EXPECT_FALSE(rescuer.disarm()) << "the get waited until the broker went on";
  EXPECT_EQ(lastError().code, PYLRC_TRANSPORT_UNAVAILABLE) << lastError().text;
  EXPECT_NE(lastError().text.find("answer the check of a waiting get"), std::string::npos)
      << lastError().text;
  broker.resume();
  // The next call connects again.
  ASSERT_EQ(client.open(2, "AFTER.FROZEN@QMX"), 1) << lastError().text;
  ASSERT_EQ(client.put(2, "after", PYLPOPT_NOSYNC), 1) << lastError().text;
  EXPECT_EQ(client.get(2, 0, kRecoveryWait).data, "after") << lastError().text;
  ASSERT_EQ(client.commit(), 1) << lastError().text;
}

}  // namespace
