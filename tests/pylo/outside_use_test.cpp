// The object API as an application uses it: a requester in the test process
// and a responder of its own process, then the misuse an application falls
// into (a message put twice, a small buffer, waits of 0 and -1, a rollback,
// objects used after their session or queue went).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "message_text.h"
#include "pylo/pylo.h"
#include "session_environment.h"

namespace {

using pylo_test::dataOf;
using pylo_test::kFormat;
using pylo_test::textOf;

// The request refers to the caller's data, which stay until it is put.
VelaClientRequest requestOf(const std::string& data) {
  VelaClientRequest request("OmService", data.data(), static_cast<int>(data.size()));
  request.setFormatName(kFormat);
  request.setPersistence(Vela::NotPersistent);
  return request;
}

VelaGetOptions waitingFor(int millis) {
  VelaGetOptions options;
  options.setWaitInterval(millis);
  return options;
}

std::string everyByte(size_t size) {
  std::string data(size, '\0');
  for (size_t n = 0; n < size; ++n) data[n] = static_cast<char>(n * 7 % 256);
  return data;
}

TEST(OutsideUse, ARequesterGetsTheAnswerToEachOfItsRequests) {
  const std::string cases[] = {
      "",
      "plain text",
      std::string("nul\0inside\0", 11),
      "gr\xc3\xbc\xc3\x9f"
      "e \xe2\x9c\x93 \xf0\x9d\x84\x9e",
      everyByte(256),
      everyByte(1 << 20),
      everyByte(8 << 20),
  };
  pylo_test::SessionEnvironment environment;
  const pid_t server =
      environment.start("server", {PYLO_PEER, "serve", std::to_string(std::size(cases))});
  ASSERT_TRUE(environment.waitForOutput(server, "server", "ready")) << environment.output("server");
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  for (const std::string& data : cases) {
    // The options for the response outlive the request they were made from.
    std::optional<VelaGetOptions> options;
    VelaMsgId correlId;
    VelaMsgId msgId;
    {
      VelaClientRequest request = requestOf(data);
      ASSERT_TRUE(client.put(request)) << textOf(client.error());
      ASSERT_TRUE(client.commitLocal()) << textOf(client.error());
      options.emplace(request);
      correlId.set(request.correlId(), VelaMsgId::kLength);
      msgId.set(request.msgId(), VelaMsgId::kLength);
    }
    options->setWaitInterval(pylo_test::kWaitMillis);
    std::unique_ptr<VelaClientResponse> response(client.get(*options));
    ASSERT_NE(response, nullptr) << textOf(client.error()) << environment.output("server");
    EXPECT_EQ(dataOf(*response), "echo:" + data) << data.size();
    // The core gives the response an id of its own and the request's
    // correlation id.
    EXPECT_TRUE(response->correlId() == correlId);
    EXPECT_FALSE(response->msgId() == msgId);
    EXPECT_TRUE(client.commitLocal());
  }
  const int status = environment.finish(server);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << environment.output("server");
}

class Misuse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.connect("OmClient")) << textOf(client_.error());
    ASSERT_TRUE(element_.connect("OmServer")) << textOf(element_.error());
  }
  void send(const std::string& data) {
    VelaClientRequest request = requestOf(data);
    ASSERT_TRUE(client_.put(request)) << textOf(client_.error());
    ASSERT_TRUE(client_.commitLocal());
  }
  std::unique_ptr<VelaBeRequest> receive(int wait) {
    VelaGetOptions options = waitingFor(wait);
    return std::unique_ptr<VelaBeRequest>(element_.get(options));
  }

  pylo_test::SessionEnvironment environment_;
  VelaClient client_;
  VelaBusinessElement element_;
};

TEST_F(Misuse, ARequestPutTwiceArrivesTwiceUnderTwoIds) {
  const std::string twice = "twice";
  VelaClientRequest request = requestOf(twice);
  ASSERT_TRUE(client_.put(request)) << textOf(client_.error());
  const VelaMsgId first(static_cast<const void*>(request.msgId()), VelaMsgId::kLength);
  ASSERT_TRUE(client_.put(request)) << textOf(client_.error());
  ASSERT_TRUE(client_.commitLocal());
  std::unique_ptr<VelaBeRequest> one = receive(pylo_test::kWaitMillis);
  std::unique_ptr<VelaBeRequest> two = receive(pylo_test::kWaitMillis);
  ASSERT_TRUE(one && two) << textOf(element_.error());
  EXPECT_EQ(dataOf(*one), "twice");
  EXPECT_EQ(dataOf(*two), "twice");
  EXPECT_FALSE(one->msgId() == two->msgId());
  EXPECT_TRUE(one->msgId() == first || two->msgId() == first);
}

TEST_F(Misuse, WaitsOfNoneAndForeverAndARollback) {
  EXPECT_EQ(receive(0), nullptr);
  EXPECT_FALSE(element_.anyError()) << textOf(element_.error());
  send("kept");
  VelaGetOptions forever;
  forever.setWaitIndefinite(true);
  forever.setSyncpointDef(VelaSyncpointDef(Vela::SyncLocal));
  std::unique_ptr<VelaBeRequest> taken(element_.get(forever));
  ASSERT_NE(taken, nullptr) << textOf(element_.error());
  EXPECT_EQ(taken->backoutCount(), 0);
  EXPECT_TRUE(element_.rollbackLocal()) << textOf(element_.error());
  std::unique_ptr<VelaBeRequest> again = receive(-1);
  ASSERT_NE(again, nullptr) << textOf(element_.error());
  EXPECT_EQ(dataOf(*again), "kept");
  EXPECT_EQ(again->backoutCount(), 1);
  EXPECT_TRUE(element_.commitLocal());
  EXPECT_EQ(receive(0), nullptr);
}

TEST_F(Misuse, ASmallBufferLeavesTheMessageForTheLengthItLearns) {
  send(
      std::string("0123\0"
                  "56789",
                  10));
  char small[4];
  int length = sizeof small;
  char tag[4];
  int tagLength = sizeof tag;
  VelaGetOptions options = waitingFor(pylo_test::kWaitMillis);
  EXPECT_EQ(element_.get(options, small, length, tag, tagLength), nullptr);
  EXPECT_EQ(element_.error().returnCode(Vela::Primary), PYLRC_BUFFER_TOO_SMALL);
  std::string room(static_cast<size_t>(length), 'x');
  tagLength = sizeof tag;
  std::unique_ptr<VelaBeRequest> request(
      element_.get(options, room.data(), length, tag, tagLength));
  ASSERT_NE(request, nullptr) << textOf(element_.error());
  EXPECT_EQ(dataOf(*request), std::string("0123\0"
                                          "56789",
                                          10));
}

TEST_F(Misuse, ObjectsOutliveTheirSessionAndAreRefusedWhereTheyNeedIt) {
  send("survivor");
  std::unique_ptr<VelaBeRequest> request = receive(pylo_test::kWaitMillis);
  ASSERT_NE(request, nullptr) << textOf(element_.error());
  VelaStorageQueue queue(client_, "OMKEEP",
                         VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT | VELA_STQ_OPEN_NON_XACTIONAL);
  ASSERT_TRUE(queue.isOpen()) << textOf(client_.error());
  EXPECT_TRUE(element_.disconnect());
  EXPECT_TRUE(client_.disconnect());
  EXPECT_EQ(dataOf(*request), "survivor");
  VelaBeResponse response(request.get());
  response.setMsgBuffer("late", 4);
  EXPECT_FALSE(element_.put(response));
  EXPECT_EQ(element_.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  const std::string lateData = "late";
  VelaClientRequest late = requestOf(lateData);
  EXPECT_FALSE(client_.put(late));
  EXPECT_EQ(client_.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  EXPECT_EQ(client_.get(), nullptr);
  EXPECT_EQ(client_.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  VelaStorable storable("s", 1);
  EXPECT_FALSE(queue.isOpen());
  EXPECT_FALSE(queue.store(storable));
  EXPECT_EQ(client_.error().returnCode(Vela::Primary), PYLORC_NOT_OPEN);
  EXPECT_EQ(queue.retrieve(), nullptr);
  EXPECT_TRUE(queue.close());
  // The request goes out again on a new connection.
  ASSERT_TRUE(client_.connect("OmClient")) << textOf(client_.error());
  EXPECT_TRUE(client_.put(late)) << textOf(client_.error());
}

TEST_F(Misuse, ASessionDisconnectedFromAnotherThreadKeepsItsWaitingGet) {
  std::unique_ptr<VelaBeRequest> got;
  std::atomic<bool> waiting{false};
  VelaBusinessElement element;
  std::thread waiter([&] {
    if (!element.connect("OmServer")) return;
    waiting = true;
    got = std::unique_ptr<VelaBeRequest>(
        element.get(*std::make_unique<VelaGetOptions>(waitingFor(pylo_test::kWaitMillis))));
    element.commitLocal();
    element.disconnect();
  });
  while (!waiting) std::this_thread::yield();
  EXPECT_FALSE(element.disconnect());
  send("while waiting");
  waiter.join();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(dataOf(*got), "while waiting");
}

// A worker connects, takes a message and ends, its session object with it:
// the message handed out keeps its data past the thread's end, which ends
// the connection and frees what the layer allocated on it. The worker is a
// business element taking a request, then a client taking the answer to
// its own request.
TEST_F(Misuse, AMessageHandedOutByAWorkerThatEndsKeepsItsData) {
  const std::string data = everyByte(100000);
  std::unique_ptr<VelaBeRequest> request;
  std::string failure;
  std::atomic<bool> connected{false};
  std::thread element([&] {
    VelaBusinessElement session("OmServer");
    connected = true;
    VelaGetOptions options = waitingFor(pylo_test::kWaitMillis);
    request.reset(session.get(options));
    if (!request) failure = textOf(session.error());
    session.commitLocal();
  });
  while (!connected) std::this_thread::yield();
  send(data);
  element.join();
  ASSERT_NE(request, nullptr) << failure;
  EXPECT_EQ(dataOf(*request), data);

  std::unique_ptr<VelaClientResponse> response;
  std::thread client([&] {
    VelaClient session("OmClient");
    VelaClientRequest asked = requestOf(data);
    if (!session.put(asked) || !session.commitLocal()) {
      failure = textOf(session.error());
      return;
    }
    VelaGetOptions options(asked);
    options.setWaitInterval(pylo_test::kWaitMillis);
    response.reset(session.get(options));
    if (!response) failure = textOf(session.error());
    session.commitLocal();
  });
  std::unique_ptr<VelaBeRequest> asked = receive(pylo_test::kWaitMillis);
  ASSERT_NE(asked, nullptr) << textOf(element_.error());
  VelaBeResponse answer(asked.get());
  answer.setFormatName(kFormat);
  answer.setPersistence(Vela::NotPersistent);
  answer.setMsgBuffer(asked->msgBuffer(), asked->msgDataLength());
  EXPECT_TRUE(element_.put(answer) && element_.commitLocal()) << textOf(element_.error());
  client.join();
  ASSERT_NE(response, nullptr) << failure;
  EXPECT_EQ(dataOf(*response), data);
}

TEST_F(Misuse, AStorageQueueGivesBackEveryKindOfDataOnceEach) {
  const std::string cases[] = {"", std::string("a\0b", 3), "\xc3\xa9\xe2\x82\xac",
                               everyByte(4 << 20)};
  VelaStorageQueue queue(client_, "OMKEEP",
                         VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT | VELA_STQ_OPEN_NON_XACTIONAL);
  ASSERT_TRUE(queue.isOpen()) << textOf(client_.error());
  VelaStoreOptions store;
  store.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
  VelaRetrieveOptions retrieve;
  retrieve.setWaitInterval(0);
  retrieve.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
  for (const std::string& data : cases) {
    VelaStorable storable(data.data(), static_cast<int>(data.size()));
    ASSERT_TRUE(queue.store(storable, store)) << textOf(client_.error());
    ASSERT_TRUE(queue.store(storable, store)) << textOf(client_.error());
    std::unique_ptr<VelaStorable> first(queue.retrieve(retrieve));
    ASSERT_NE(first, nullptr) << textOf(client_.error());
    EXPECT_EQ(dataOf(*first), data) << data.size();
    std::string room(data.size() + 16, 'x');
    int length = static_cast<int>(room.size());
    std::unique_ptr<VelaStorable> second(queue.retrieve(retrieve, room.data(), length));
    ASSERT_NE(second, nullptr) << textOf(client_.error());
    EXPECT_EQ(dataOf(*second), data) << data.size();
    EXPECT_EQ(queue.retrieve(retrieve), nullptr);
    EXPECT_FALSE(client_.anyError()) << textOf(client_.error());
  }
}

TEST_F(Misuse, AResponsePutTwiceIsRefusedTheSecondTime) {
  send("ask");
  std::unique_ptr<VelaBeRequest> request = receive(pylo_test::kWaitMillis);
  ASSERT_NE(request, nullptr) << textOf(element_.error());
  VelaBeResponse response(request.get());
  const std::string answer = "answer";
  response.setFormatName(kFormat);
  response.setPersistence(Vela::NotPersistent);
  response.setMsgBuffer(answer.data(), static_cast<int>(answer.size()));
  ASSERT_TRUE(element_.put(response)) << textOf(element_.error());
  // The first put closed the request's theme, which the second names.
  EXPECT_FALSE(element_.put(response));
  EXPECT_EQ(element_.error().returnCode(Vela::Primary), PYLRC_INVALID_THEME);
  ASSERT_TRUE(element_.commitLocal());
  VelaGetOptions options = waitingFor(pylo_test::kWaitMillis);
  std::unique_ptr<VelaClientResponse> one(client_.get(options));
  ASSERT_NE(one, nullptr) << textOf(client_.error());
  EXPECT_EQ(dataOf(*one), answer);
  VelaGetOptions none = waitingFor(0);
  EXPECT_EQ(client_.get(none), nullptr);
  EXPECT_FALSE(client_.anyError()) << textOf(client_.error());
}

}  // namespace
