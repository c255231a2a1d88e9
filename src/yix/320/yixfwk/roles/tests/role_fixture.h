// The role threads' tests: real connections over pylmqs5 (the component
// elements run yixear), a connector tree, an in-memory work queue, a small
// dispatcher that notes what the roles post, and far peers that answer or
// send requests on threads of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/default_message.h"
#include "model/tests/model_fixture.h"
#include "vela_test/far_server.h"
#include "workqueue/tests/work_queue_fixture.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_id_generator.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_role_threads.h"
#include "yixfw320/yix_storage.h"
#ifdef YIX_ROLES_OVER_BROKER
#include "rabbitmq_test/broker_server.h"
#endif

namespace yix_test {

// One event a role posted to the dispatcher.
struct Posted {
  int type = 0;
  std::string tid;
  int32_t code = 0;
  uint32_t origin = 0;
  uint32_t target = 0;
  bool hasMessage = false;
  std::string data;
};

// Notes each event on its own thread; a handler may answer it (as the
// dispatcher answers a response-stored event).
class SinkDispatcher : public yixTriggerable {
 public:
  using Handler = std::function<void(yixTriggerEvent&)>;
  SinkDispatcher() : yixTriggerable(0) {}
  ~SinkDispatcher() override {
    end(true);
    joinWorker();
  }
  void setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
  }
  // Runs on the posting role's own thread before the event is queued: what
  // a dispatcher answers at once, before the role goes on.
  void setOnPost(Handler hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    onPost_ = std::move(hook);
  }
  int event(yixTriggerEvent* event, bool priority) override {
    Handler hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hook = onPost_;
    }
    if (hook) hook(*event);
    return yixTriggerable::event(event, priority);
  }
  int procedure(void*) override {
    while (yixTriggerEvent* event = waitEvent(nullptr)) {
      process_event(event, nullptr);
      delete event;
    }
    return 0;
  }
  int process_event(yixTriggerEvent* event, yixComponent*) override {
    Posted seen;
    seen.type = event->type;
    if (auto* t = dynamic_cast<yixTransactionEvent*>(event)) {
      seen.tid.assign(reinterpret_cast<const char*>(t->tid), kYixIdLength);
      seen.code = t->code;
      seen.origin = t->origin;
      seen.target = t->target;
    }
    if (auto* m = dynamic_cast<yixMessageEvent*>(event); m && m->message) {
      seen.hasMessage = true;
      seen.data.assign(static_cast<const char*>(m->message->getData()), m->message->getSize());
    }
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler = handler_;
    }
    if (handler) handler(*event);
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(seen);
    return 0;
  }
  std::vector<Posted> posted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
  }
  std::vector<Posted> ofType(int type) {
    std::vector<Posted> found;
    for (const auto& p : posted())
      if (p.type == type) found.push_back(p);
    return found;
  }
  bool waitFor(int type, size_t count = 1) {
    return pollUntil([&] { return ofType(type).size() >= count; });
  }

 private:
  std::mutex mutex_;
  std::vector<Posted> posted_;
  Handler handler_;
  Handler onPost_;
};

// Get options of a waiting get with a library buffer.
inline PYLGETOPT waitingGet(uint32_t bits, int32_t wait) {
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = bits | PYLGOPT_AUTOALLOC | PYLGOPT_WAIT;
  options.WaitLen = wait;
  return options;
}

inline std::string text(const std::vector<uint8_t>& id) {
  return std::string(reinterpret_cast<const char*>(id.data()), id.size());
}

// The far server of the exporter's requests: answers each with "re:" and
// the request's data, on its own connection and thread.
class EchoServer {
 public:
  explicit EchoServer(const char* element) : thread_([this, element] { run(element); }) {
    pollUntil([this] { return ready_.load(); });
  }
  ~EchoServer() {
    stop_ = true;
    thread_.join();
  }
  int served() const { return served_; }
  std::vector<std::string> data() {
    std::lock_guard<std::mutex> lock(mutex_);
    return data_;
  }

 private:
  void run(const char* element) {
    HPYL handle = vela_test::startFarServer(element);
    ready_ = true;
    if (!handle) return;
    PYLSYNC sync = localSync();
    while (!stop_) {
      vela_test::FarRequest request;
      if (!vela_test::takeFarRequest(handle, sync, &request)) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        data_.push_back(request.data);
      }
      HTHEME theme = request.theme;
      if (theme != 0 && !request.datagram) {
        std::string answer = "re:" + request.data;
        PYLMSG_3 response = yixfwk::defaultMessage();
        response.MsgLen = static_cast<int32_t>(answer.size());
        response.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(answer.size()), answer.data()};
        pylPutResponse(handle, &response, nullptr, &sync, &theme);
      } else if (theme != 0) {
        PYLHANDLE closing = theme;
        pylCloseHandle(handle, &closing);
      }
      pylCommit(handle, &sync);
      ++served_;
    }
    pylTerminate(&handle);
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> ready_{false};
  std::atomic<int> served_{0};
  std::mutex mutex_;
  std::vector<std::string> data_;
  std::thread thread_;
};

// A sending role that notes the option word of every put it makes.
template <class Role>
class RecordingPuts : public Role {
 public:
  using Role::Role;
  std::vector<uint32_t> options() {
    std::lock_guard<std::mutex> lock(mutex_);
    return options_;
  }

 protected:
  int put(yixVelaMessage& message, bool first, bool datagram) override {
    const int rc = Role::put(message, first, datagram);
    std::lock_guard<std::mutex> lock(mutex_);
    options_.push_back(this->putOptions_.Options);
    return rc;
  }

 private:
  std::mutex mutex_;
  std::vector<uint32_t> options_;
};

// The standard roles, but a Made for the one role given (noted in made).
template <class Made>
yixRoleFactory replacing(yixRole which, Made** made) {
  auto standard = yixStandardRoles(nullptr, 50);
  return
      [standard, which, made](yixRole role, int opMode,
                              yixStorageDescriptor* descriptor) -> std::unique_ptr<yixTriggerable> {
        if (role != which) return standard(role, opMode, descriptor);
        auto replacement = std::make_unique<Made>(descriptor, nullptr);
        *made = replacement.get();
        return replacement;
      };
}

class RoleTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    folder_ = prepareQueueManager("roles");
#ifdef YIX_ROLES_OVER_BROKER
    rabbitmq_test::exportSettings(rabbitmq_test::BrokerServer::shared());
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/broker_directory.txt", 1);
#else
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/roles/tests/fixture_directory.txt", 1);
#endif
    yixIDGenerator::process().yixIDGenInit();
    connector_ = connector();
    dispatcherConfig_ = &dispatcher(*connector_, "D1", {{"VelaEMS", "YIXRLEMS"}});
    serverConfig_ = &server(*dispatcherConfig_, "S1", {{"VelaBE", "YIXRLSERVER"}});
    clientConfig_ = &client(*dispatcherConfig_, "C1", {{"VelaClient", "YIXRLCLIENT"}});
    descriptor_ = std::make_unique<yixStorageDescriptor>("YIXRLWQ", true, 0, 0);
    front_ = std::make_unique<yixStorage>(descriptor_.get());
    hpyl_ = connectClient("YIXRLPEERCLIENT");
    ASSERT_NE(0u, hpyl_);
    ASSERT_EQ(0, front_->open(hpyl_));
    sync_ = localSync();
    ASSERT_EQ(0, sink_.start(nullptr));
  }
  void TearDown() override {
    server_.reset();
    client_.reset();
    front_.reset();
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
    ReportingTest::TearDown();
  }

  // Starts the server; the start event may carry the kept transactions.
  void startServer(int mode, yixStartEvent* start = nullptr) {
    server_ = std::make_unique<yixServer>(serverConfig_, mode, &sink_, descriptor_.get(),
                                          yixStandardRoles(nullptr, 50));
    ASSERT_TRUE(server_->running());
    ASSERT_EQ(0, server_->event(start ? start : new yixStartEvent));
  }
  void startClient(int mode) {
    client_ = std::make_unique<yixClient>(clientConfig_, mode, &sink_, descriptor_.get(),
                                          yixStandardRoles(nullptr, 50));
    ASSERT_TRUE(client_->running());
    ASSERT_EQ(0, client_->event(new yixStartEvent));
  }
  // As a dispatcher that looks transactions up: each response-stored
  // event (12) is answered (13) with the lookup result.
  void answerLookups(int32_t lookup = YIX_DONE) {
    yixClient* client = client_.get();
    sink_.setHandler([client, lookup](yixTriggerEvent& event) {
      auto* stored = dynamic_cast<yixTransactionEvent*>(&event);
      if (event.type != 12 || !stored) return;
      auto* answer = new yixTransactionEvent;
      answer->type = 13;
      answer->code = lookup;
      std::memcpy(answer->tid, stored->tid, kYixIdLength);
      if (client->event(answer) != 0) delete answer;
    });
  }

  // An outbound transaction as the shell makes it, committed.
  void storeOutbound(const std::string& tid, const char* agent = nullptr,
                     uint32_t status = yixXactInit) {
    yixTransaction transaction(yixOutbound, agent, true);
    transaction.setTID(id(tid).data());
    transaction.setStatus(status);
    ASSERT_EQ(0, front_->createTID(hpyl_, &transaction, &sync_));
    ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  }
  // Changes the stored transaction of the TID, committed.
  void changeStored(const std::string& tid, const std::function<void(yixTransaction&)>& change) {
    yixTransaction stored(id(tid).data());
    ASSERT_EQ(0, front_->read(true, hpyl_, &stored, kYixSelectTid | kYixSelectCid, &sync_));
    change(stored);
    ASSERT_EQ(0, front_->write(hpyl_, &stored, &sync_));
    ASSERT_EQ(0, front_->commit(hpyl_, &sync_));
  }
  // The stored transaction of the TID (status 99 when there is none).
  uint32_t storedStatus(const std::string& tid, std::string* agent = nullptr) {
    yixTransaction stored(id(tid).data());
    if (front_->peek_first(hpyl_, &stored, kYixSelectTid | kYixSelectCid) != 0) return 99;
    if (agent) *agent = stored.getAgent() ? stored.getAgent() : "";
    return stored.getStatus();
  }
  // The stored messages of a TID and kind, read without removing them.
  std::vector<std::string> storedMessages(const std::string& tid, uint32_t kind) {
    std::vector<std::string> found;
    yixVelaMessage probe;
    probe.setMID(id(tid).data());
    probe.setCID(kind);
    int rc = front_->peek_first(hpyl_, &probe, kYixSelectTid | kYixSelectCid);
    while (rc == 0) {
      found.emplace_back(static_cast<const char*>(probe.getData()), probe.getSize());
      probe.setMID(id(tid).data());
      probe.setCID(kind);
      rc = front_->peek_next(hpyl_, &probe, kYixSelectTid | kYixSelectCid);
    }
    return found;
  }

  // The user-data items stored for the TID and id.
  std::vector<std::string> storedItems(const std::string& tid, uint32_t tag) {
    std::vector<std::string> found;
    Record probe(tid, tag, "");
    for (int rc = front_->peek_first(hpyl_, &probe, kYixSelectTid | kYixSelectCid); rc == 0;
         rc = front_->peek_next(hpyl_, &probe, kYixSelectTid | kYixSelectCid)) {
      found.push_back(probe.text());
      probe.setMID(id(tid).data());
      probe.setCID(tag);
    }
    return found;
  }

  // The plug-in's record of user data for the TID, under its tag; `code`
  // routes it to a role.
  static std::unique_ptr<yixUserDataEvent> userData(const std::string& tid, uint32_t tag,
                                                    const std::string& data, int32_t code = 0) {
    auto event = std::make_unique<yixUserDataEvent>();
    event->type = YIX_USER_DATA;
    std::memcpy(event->tid, id(tid).data(), kYixIdLength);
    event->tag = tag;
    event->code = code;
    event->length = static_cast<uint32_t>(data.size());
    event->data = new uint8_t[data.size()];
    std::memcpy(event->data, data.data(), data.size());
    return event;
  }
  static yixMessageEvent* work(int type, const std::string& tid, yixVelaMessage* message,
                               int32_t code = 4) {
    auto* event = new yixMessageEvent;
    event->type = type;
    event->origin = 7;
    std::memcpy(event->tid, id(tid).data(), kYixIdLength);
    event->code = code;
    event->message = message;
    return event;
  }
  // The plug-in's jettison of the transaction's message of the kind (the
  // code word that routes it), under one of the plug-in's codes.
  static yixJettisonEvent* jettison(const std::string& tid, int32_t kind) {
    auto* event = new yixJettisonEvent;
    event->type = 16;
    event->origin = 7;
    std::memcpy(event->tid, id(tid).data(), kYixIdLength);
    event->code = kind;
    event->reason = 0xA0000065;
    return event;
  }
  static yixTransactionEvent* control(int type, const std::string& tid, int32_t code) {
    auto* event = new yixTransactionEvent;
    event->type = type;
    event->origin = 7;
    std::memcpy(event->tid, id(tid).data(), kYixIdLength);
    event->code = code;
    return event;
  }

  std::string folder_;
  std::unique_ptr<urdConnectorConfig> connector_;
  yixDispatcherConfig* dispatcherConfig_ = nullptr;
  yixServerConfig* serverConfig_ = nullptr;
  yixClientConfig* clientConfig_ = nullptr;
  std::unique_ptr<yixStorageDescriptor> descriptor_;
  std::unique_ptr<yixStorage> front_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};
  SinkDispatcher sink_;
  std::unique_ptr<yixServer> server_;
  std::unique_ptr<yixClient> client_;
};

}  // namespace yix_test
