// A thread pool's worker connects a session kept in an object the rest of
// the application shares, takes a message and ends. The layer ends the
// thread's connection as the thread exits and frees what it allocated on
// it; the session object lives on, and another thread reads what the worker
// left, then uses, disconnects and destroys the session.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "message_text.h"
#include "other_thread.h"
#include "pylo/pylo.h"
#include "session_environment.h"

namespace {

using pylo_test::dataOf;
using pylo_test::kFormat;
using pylo_test::textOf;

// Beyond what a get without a buffer of the caller's takes in its own room:
// the data come in a buffer the layer allocated.
std::string sizeable(const std::string& mark) {
  std::string data(64 * 1024, '\0');
  for (size_t n = 0; n < data.size(); ++n) data[n] = static_cast<char>(n * 13 % 251);
  return mark + data;
}

// What the worker leaves in the shared object.
struct Shared {
  std::optional<VelaBusinessElement> element;
  std::unique_ptr<VelaBeRequest> request;
  std::optional<VelaBeRequest> sharing;
  std::string failure;
};

class ThreadEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_.connect("OmClient")) << textOf(client_.error()); }

 public:
  void send(const std::string& data) {
    VelaClientRequest request("OmService", data.data(), static_cast<int>(data.size()));
    request.setFormatName(kFormat);
    request.setPersistence(Vela::NotPersistent);
    ASSERT_TRUE(client_.put(request)) << textOf(client_.error());
    ASSERT_TRUE(client_.commitLocal()) << textOf(client_.error());
  }

 protected:
  // The worker's whole life: connect the shared session, take one request
  // and a copy of it, commit, end.
  static void work(Shared& shared) {
    shared.element.emplace("OmServer");
    VelaGetOptions options;
    options.setWaitInterval(pylo_test::kWaitMillis);
    shared.request.reset(shared.element->get(options));
    if (!shared.request) {
      shared.failure = textOf(shared.element->error());
      return;
    }
    shared.sharing.emplace(*shared.request);
    if (!shared.element->commitLocal()) shared.failure = textOf(shared.element->error());
  }

  pylo_test::SessionEnvironment environment_;
  VelaClient client_;
};

void expectNotConnected(VelaBusinessElement& element) {
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED)
      << textOf(element.error());
}

TEST_F(ThreadEnd, TheSessionAndItsMessagesOutliveTheThreadThatConnectedIt) {
  struct Case {
    const char* name;
    // What the other thread does with the session once the worker ended.
    std::function<void(Shared&, ThreadEnd&)> after;
  };
  const Case cases[] = {
      {"gets",
       [](Shared& shared, ThreadEnd&) {
         VelaGetOptions options;
         options.setWaitInterval(0);
         EXPECT_EQ(shared.element->get(options), nullptr);
         expectNotConnected(*shared.element);
       }},
      {"answers the request",
       [](Shared& shared, ThreadEnd&) {
         VelaBeResponse response(shared.request.get());
         response.setMsgBuffer("late", 4);
         EXPECT_FALSE(shared.element->put(response));
         expectNotConnected(*shared.element);
       }},
      {"commits and rolls back",
       [](Shared& shared, ThreadEnd&) {
         EXPECT_FALSE(shared.element->commitLocal());
         expectNotConnected(*shared.element);
         EXPECT_FALSE(shared.element->rollbackLocal());
         expectNotConnected(*shared.element);
       }},
      {"disconnects",
       [](Shared& shared, ThreadEnd&) {
         EXPECT_TRUE(shared.element->disconnect()) << textOf(shared.element->error());
         EXPECT_FALSE(shared.element->anyError());
       }},
      {"connects again and takes the next request",
       [](Shared& shared, ThreadEnd& test) {
         ASSERT_TRUE(shared.element->connect("OmServer")) << textOf(shared.element->error());
         test.send("next");
         VelaGetOptions options;
         options.setWaitInterval(pylo_test::kWaitMillis);
         std::unique_ptr<VelaBeRequest> next(shared.element->get(options));
         ASSERT_NE(next, nullptr) << textOf(shared.element->error());
         EXPECT_EQ(dataOf(*next), "next");
         EXPECT_TRUE(shared.element->commitLocal()) << textOf(shared.element->error());
         EXPECT_TRUE(shared.element->disconnect()) << textOf(shared.element->error());
       }},
      {"destroys it before the messages",
       [](Shared& shared, ThreadEnd&) { shared.element.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = sizeable(c.name);
    send(data);
    Shared shared;
    std::thread(&ThreadEnd::work, std::ref(shared)).join();
    ASSERT_TRUE(shared.failure.empty()) << shared.failure;
    ASSERT_TRUE(shared.request && shared.sharing && shared.element);
    EXPECT_FALSE(shared.element->isConnected());
    EXPECT_EQ(static_cast<unsigned long>(*shared.element), 0u);
    EXPECT_EQ(dataOf(*shared.request), data);
    c.after(shared, *this);
    EXPECT_EQ(dataOf(*shared.request), data);
    EXPECT_EQ(dataOf(*shared.sharing), data);
    shared.request.reset();
    EXPECT_EQ(dataOf(*shared.sharing), data);
  }
}

// The application lets the worker's session and messages go on its own
// thread as soon as the worker hands them over, while the worker's thread
// may still be exiting: each round's request was taken and committed, so a
// session of the application's finds none left.
TEST_F(ThreadEnd, WhatAWorkerHandsOverMayGoWhileItsThreadExits) {
  for (int round = 0; round < 20; ++round) {
    send(sizeable("round " + std::to_string(round)));
    auto shared = std::make_unique<Shared>();
    std::atomic<bool> handedOver{false};
    std::thread worker([&] {
      work(*shared);
      handedOver = true;
    });
    while (!handedOver) std::this_thread::yield();
    EXPECT_TRUE(shared->failure.empty()) << shared->failure;
    EXPECT_TRUE(shared->request && shared->sharing);
    shared.reset();
    worker.join();
  }
  VelaBusinessElement element("OmServer");
  VelaGetOptions options;
  options.setWaitInterval(0);
  EXPECT_EQ(element.get(options), nullptr);
  EXPECT_FALSE(element.anyError()) << textOf(element.error());
}

// A client worker keeps a storage queue beside the session: the queue is
// closed with the thread's connection and the storable it gave keeps its
// data.
TEST_F(ThreadEnd, AStorageQueueOfTheThreadIsClosedWithItsConnection) {
  std::optional<VelaClient> client;
  std::optional<VelaStorageQueue> queue;
  std::unique_ptr<VelaStorable> storable;
  const std::string data = sizeable("stored");
  std::thread([&] {
    client.emplace("OmClient");
    queue.emplace(*client, "OMKEEP",
                  VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT | VELA_STQ_OPEN_NON_XACTIONAL);
    VelaStorable stored(data.data(), static_cast<int>(data.size()));
    VelaStoreOptions store;
    store.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
    VelaRetrieveOptions retrieve;
    retrieve.setWaitInterval(0);
    retrieve.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
    if (queue->store(stored, store)) storable.reset(queue->retrieve(retrieve));
  }).join();
  ASSERT_NE(storable, nullptr) << textOf(client->error());
  EXPECT_EQ(dataOf(*storable), data);
  EXPECT_FALSE(client->isConnected());
  EXPECT_FALSE(queue->isOpen());
  VelaStorable late("late", 4);
  EXPECT_FALSE(queue->store(late));
  EXPECT_EQ(client->error().returnCode(Vela::Primary), PYLORC_NOT_OPEN);
  EXPECT_TRUE(queue->close());
  EXPECT_FALSE(client->commitLocal());
  EXPECT_EQ(client->error().returnCode(Vela::Primary), PYLORC_NOT_CONNECTED);
  EXPECT_TRUE(client->disconnect());
  client.reset();
  queue.reset();
  EXPECT_EQ(dataOf(*storable), data);
}

// While the connecting thread lives, another thread's calls are the
// layer's to refuse: the connection stays its own thread's.
TEST_F(ThreadEnd, ACallOnAnotherThreadWhileTheConnectingThreadLivesIsRefused) {
  struct Case {
    const char* name;
    std::function<bool(VelaBusinessElement&)> call;
  };
  const Case cases[] = {
      {"get",
       [](VelaBusinessElement& element) {
         VelaGetOptions options;
         options.setWaitInterval(0);
         std::unique_ptr<VelaBeRequest> request(element.get(options));
         return request != nullptr;
       }},
      {"commit", [](VelaBusinessElement& element) { return element.commitLocal(); }},
      {"rollback", [](VelaBusinessElement& element) { return element.rollbackLocal(); }},
      {"disconnect", [](VelaBusinessElement& element) { return element.disconnect(); }},
  };
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  const unsigned long handle = *element;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pylo_test::OtherThreadCall refused =
        pylo_test::onAnotherThread(element, [&] { return c.call(element); });
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.returnCode, PYLRC_INVALID_CONTEXT);
    EXPECT_TRUE(element.isConnected());
    EXPECT_EQ(*element, handle);
  }
  const std::string data = sizeable("own thread");
  send(data);
  VelaGetOptions options;
  options.setWaitInterval(pylo_test::kWaitMillis);
  std::unique_ptr<VelaBeRequest> request(element.get(options));
  ASSERT_NE(request, nullptr) << textOf(element.error());
  EXPECT_EQ(dataOf(*request), data);
  EXPECT_TRUE(element.commitLocal()) << textOf(element.error());
  EXPECT_TRUE(element.disconnect()) << textOf(element.error());
}

}  // namespace
