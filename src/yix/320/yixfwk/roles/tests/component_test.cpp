// Components over recording role threads and a recording dispatcher: the
// routing of each kind, the state changes, deregistration and shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "model/tests/model_fixture.h"
#include "pyl/pyl.h"
#include "roles/tests/recording_role.h"
#include "threads/tests/worker_test_support.h"
#include "yixfw320/yix_component.h"

namespace {

using namespace yix_test;

// Collects what components post; an ended component is destroyed on the
// dispatcher's own thread, as the dispatcher does.
class RecordingDispatcher : public yixTriggerable {
 public:
  RecordingDispatcher() : yixTriggerable(0) {}
  ~RecordingDispatcher() override {
    end(true);
    joinWorker();
  }
  int procedure(void*) override {
    while (yixTriggerEvent* event = waitEvent(nullptr)) {
      process_event(event, nullptr);
      delete event;
    }
    return 0;
  }
  int process_event(yixTriggerEvent* event, yixComponent*) override {
    auto* ended = dynamic_cast<yixComponentEvent*>(event);
    if (ended && destroyEnded) delete ended->component;
    std::lock_guard<std::mutex> lock(mutex_);
    kinds_.push_back(event->type);
    return 0;
  }
  std::vector<int> kinds() {
    std::lock_guard<std::mutex> lock(mutex_);
    return kinds_;
  }
  std::atomic<bool> destroyEnded{false};

 private:
  std::mutex mutex_;
  std::vector<int> kinds_;
};

class ComponentTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_EQ(dispatcher_.start(nullptr), 0);
  }

  yixRoleFactory factory() {
    return [this](yixRole role, int, yixStorageDescriptor*) {
      auto made = std::make_unique<RecordingRole>();
      std::lock_guard<std::mutex> lock(rolesMutex_);
      roles_[role] = made.get();
      order_.push_back(role);
      return std::unique_ptr<yixTriggerable>(std::move(made));
    };
  }
  RecordingRole& role(yixRole which) {
    std::lock_guard<std::mutex> lock(rolesMutex_);
    return *roles_.at(which);
  }
  static yixTransactionEvent* transaction(int type, int code) {
    auto* made = new yixTransactionEvent;
    made->type = type;
    made->code = code;
    return made;
  }
  std::unique_ptr<yixServer> newServer(yixServerConfig& config) {
    return std::make_unique<yixServer>(&config, 0, &dispatcher_, nullptr, factory());
  }
  std::unique_ptr<yixClient> newClient(yixClientConfig& config) {
    return std::make_unique<yixClient>(&config, 0, &dispatcher_, nullptr, factory());
  }
  // The fixture's server or client, and its element.
  std::unique_ptr<yixVelaComponent> newComponent(bool server) {
    if (server) return newServer(server_);
    return newClient(client_);
  }
  yixUserIFStats& elementOf(bool server) {
    return server ? static_cast<yixUserIFStats&>(server_) : client_;
  }

  std::unique_ptr<urdConnectorConfig> top_ = connector();
  yixDispatcherConfig& config_ = dispatcher(*top_, "D");
  yixServerConfig& server_ = server(config_, "S", {{"VelaBE", "QM1"}});
  yixClientConfig& client_ = client(config_, "C", {{"VelaClient", "QM1"}});
  RecordingDispatcher dispatcher_;
  std::mutex rolesMutex_;
  std::map<yixRole, RecordingRole*> roles_;
  std::vector<yixRole> order_;
};

TEST_F(ComponentTest, RunningComponentsStartBothRolesAndRun) {
  auto server = newServer(server_);
  auto client = newClient(client_);
  EXPECT_TRUE(server->running());
  EXPECT_TRUE(client->running());
  EXPECT_EQ(server_.GetState(), yixStateRun);
  EXPECT_EQ(client_.GetState(), yixStateRun);
  EXPECT_EQ(std::string(server->elementName()), "QM1");
  EXPECT_EQ(std::string(*server->getName()), "S");
  EXPECT_EQ(order_, (std::vector<yixRole>{yixRole::Reporter, yixRole::Importer, yixRole::Responder,
                                          yixRole::Exporter}));
  for (yixRole which :
       {yixRole::Importer, yixRole::Reporter, yixRole::Exporter, yixRole::Responder})
    EXPECT_EQ(role(which).trigger_status(), 1);
  EXPECT_TRUE(taken().empty());
}

TEST_F(ComponentTest, AnElementOnlyInheritedGetsNoThreads) {
  yixServerConfig& bare = server(config_, "Bare");
  yixConfigBuilder::setPair(config_, "VelaBE", "QM1");
  auto component = newServer(bare);
  EXPECT_FALSE(component->running());
  EXPECT_EQ(bare.GetState(), yixStateUnknown);
  EXPECT_EQ(role(yixRole::Importer).trigger_status(), 0);
  EXPECT_EQ(role(yixRole::Reporter).trigger_status(), 0);
  EXPECT_EQ(taken(), (std::vector<std::string>{std::to_string(0x80000044) + " server Bare"}));
  // Events for a component without threads stay the caller's.
  auto* event = transaction(16, 0);
  EXPECT_EQ(component->event(event), -1);
  delete event;
}

TEST_F(ComponentTest, ANullDispatcherIsReportedAndNothingRuns) {
  yixClient component(&client_, 0, nullptr, nullptr, factory());
  EXPECT_FALSE(component.running());
  EXPECT_EQ(role(yixRole::Exporter).trigger_status(), 0);
  auto* event = new yixTriggerEvent;
  EXPECT_EQ(component.notifyDispatcher(event), -1);
  delete event;
  EXPECT_EQ(taken(),
            (std::vector<std::string>{
                std::to_string(0x8000000C) + " Unexpected NULL dispatcher for client",
                std::to_string(0x8000000C) + " Unexpected NULL dispatcher for Vela component C"}));
}

struct Route {
  int type;
  int code;
  int target;  // index into the component's roles, -1 none
};

// Server targets: 0 importer, 1 reporter. Client: 0 exporter, 1 responder.
const Route kServerRoutes[] = {
    {6, 1, 0},  {15, 1, 0}, {17, 1, 0},  {20, 1, 0},  {21, 1, 0},  {6, 3, 1},
    {21, 3, 1}, {20, 3, 1}, {21, 4, -1}, {6, 0, -1},  {16, 0, 0},  {44, 0, 0},
    {18, 0, 1}, {26, 0, 1}, {4, 0, -1},  {13, 0, -1}, {54, 0, -1}, {99, 1, -1},
};
const Route kClientRoutes[] = {
    {4, 0, 0},  {5, 0, 0},   {17, 0, 0}, {18, 0, 0},  {26, 0, 0}, {13, 0, 1},
    {16, 0, 1}, {44, 0, 1},  {15, 1, 0}, {20, 4, 0},  {21, 4, 0}, {21, 3, 1},
    {15, 3, 1}, {20, 2, -1}, {6, 1, -1}, {53, 0, -1}, {1, 1, -1},
};

void expectRoutes(yixVelaComponent& component, const Route* routes, size_t count,
                  RecordingRole& first, RecordingRole& second) {
  size_t expected[2] = {0, 0};
  for (size_t i = 0; i < count; ++i) {
    const Route& route = routes[i];
    auto* event = new yixTransactionEvent;
    event->type = route.type;
    event->code = route.code;
    int rc = component.event(event);
    SCOPED_TRACE(testing::Message() << "kind " << route.type << " word " << route.code);
    if (route.target < 0) {
      EXPECT_EQ(rc, -3);
      delete event;
      continue;
    }
    EXPECT_EQ(rc, 0);
    RecordingRole& target = route.target == 0 ? first : second;
    ASSERT_EQ(target.seen().size(), ++expected[route.target]);
    EXPECT_EQ(target.seen().back().given, event);
    EXPECT_EQ(target.seen().back().code, route.code);
  }
  EXPECT_EQ(first.seen().size(), expected[0]);
  EXPECT_EQ(second.seen().size(), expected[1]);
}

TEST_F(ComponentTest, ServerRoutesEachKindToItsRole) {
  auto component = newServer(server_);
  expectRoutes(*component, kServerRoutes, std::size(kServerRoutes), role(yixRole::Importer),
               role(yixRole::Reporter));
}

TEST_F(ComponentTest, ClientRoutesEachKindToItsRole) {
  auto component = newClient(client_);
  expectRoutes(*component, kClientRoutes, std::size(kClientRoutes), role(yixRole::Exporter),
               role(yixRole::Responder));
}

struct Pause {
  bool server;
  int pause;
  int resume;
};

TEST_F(ComponentTest, PauseAndContinueReachBothRolesAndSetTheState) {
  for (const Pause& pause : {Pause{true, 53, 57}, Pause{false, 54, 58}}) {
    SCOPED_TRACE(pause.pause);
    std::unique_ptr<yixVelaComponent> component = newComponent(pause.server);
    yixUserIFStats& config = elementOf(pause.server);
    // The plain copy goes to the receiving role, the event itself to the other.
    RecordingRole& plain = role(pause.server ? yixRole::Importer : yixRole::Responder);
    RecordingRole& carrier = role(pause.server ? yixRole::Reporter : yixRole::Exporter);
    auto* paused = new yixNameEvent;
    paused->type = pause.pause;
    auto* resumed = new yixNameEvent;
    resumed->type = pause.resume;
    EXPECT_EQ(component->event(paused), 0);
    EXPECT_EQ(config.GetState(), yixStateSuspend);
    EXPECT_EQ(component->event(resumed), 0);
    EXPECT_EQ(config.GetState(), yixStateRun);
    ASSERT_EQ(plain.seen().size(), 2u);
    ASSERT_EQ(carrier.seen().size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(plain.seen()[i].plain);
      EXPECT_EQ(plain.seen()[i].type, i == 0 ? pause.pause : pause.resume);
    }
    EXPECT_EQ(carrier.seen()[0].given, paused);
    EXPECT_EQ(carrier.seen()[1].given, resumed);
  }
}

// A component that has ended stays stopped: a pause or continue of its
// dispatcher that reaches it meanwhile (a stop by name waits for its roles)
// does not make it look suspended or running again.
TEST_F(ComponentTest, APauseOrContinueOfAnEndedComponentLeavesItStopped) {
  size_t ends = 0;
  for (const Pause& pause : {Pause{true, 53, 57}, Pause{false, 54, 58}}) {
    SCOPED_TRACE(pause.pause);
    std::unique_ptr<yixVelaComponent> component = newComponent(pause.server);
    yixUserIFStats& config = elementOf(pause.server);
    ASSERT_EQ(role(pause.server ? yixRole::Importer : yixRole::Responder).end(true), 0);
    ++ends;
    ASSERT_TRUE(pollUntil([&] { return dispatcher_.kinds().size() == ends; }));
    ASSERT_EQ(config.GetState(), yixStateStop);
    for (const int kind : {pause.pause, pause.resume}) {
      auto event = std::make_unique<yixNameEvent>();
      event->type = kind;
      if (component->event(event.get()) == 0) event.release();
      EXPECT_EQ(config.GetState(), yixStateStop) << kind;
    }
  }
}

// Whichever role ends first marks its component stopped and has the other
// end too, so that no component goes on with half its threads; the second
// end has the dispatcher destroy it.
TEST_F(ComponentTest, TheFirstRoleToEndEndsTheOtherAndTheSecondHasItDestroyed) {
  dispatcher_.destroyEnded = true;
  const struct {
    yixRole first;
    int ended;
  } cases[] = {{yixRole::Importer, YIX_SERVER_ENDED},
               {yixRole::Reporter, YIX_SERVER_ENDED},
               {yixRole::Exporter, YIX_CLIENT_ENDED},
               {yixRole::Responder, YIX_CLIENT_ENDED}};
  size_t ends = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    const bool isServer = c.ended == YIX_SERVER_ENDED;
    yixUserIFData& config = isServer ? static_cast<yixUserIFData&>(server_) : client_;
    if (isServer)
      newServer(server_).release();
    else
      newClient(client_).release();
    ASSERT_EQ(role(c.first).end(true), 0);
    ++ends;
    ASSERT_TRUE(pollUntil([&] { return dispatcher_.kinds().size() == ends; }));
    EXPECT_EQ(dispatcher_.kinds().back(), c.ended);
    EXPECT_EQ(config.GetState(), yixStateStop);
  }
}

// While the connector stops (its waits cancelled) the plug-ins may still
// send through the other thread: the first end leaves it running, and the
// dispatcher's shutdown ends it after them.
TEST_F(ComponentTest, TheFirstRoleToEndDuringAStopLeavesTheOtherToTheShutdown) {
  dispatcher_.destroyEnded = true;
  yixClient* component = newClient(client_).release();
  ASSERT_EQ(pylCancelWaits(), 1);
  struct Resume {
    ~Resume() { pylResumeWaits(); }
  } resume;
  ASSERT_EQ(role(yixRole::Responder).end(true), 0);
  ASSERT_TRUE(pollUntil([&] { return role(yixRole::Responder).deregistered(); }));
  EXPECT_EQ(role(yixRole::Exporter).trigger_status(), 1);
  EXPECT_TRUE(dispatcher_.kinds().empty());
  EXPECT_EQ(component->shutdown(true), -5);
  ASSERT_TRUE(pollUntil([&] { return dispatcher_.kinds().size() == 1; }));
  EXPECT_EQ(dispatcher_.kinds()[0], YIX_CLIENT_ENDED);
}

TEST_F(ComponentTest, ShutdownOfEndedThreadsGivesMinusFive) {
  for (bool orderly : {true, false}) {
    SCOPED_TRACE(orderly);
    auto component = newClient(client_);
    EXPECT_EQ(component->shutdown(orderly), 0);
    ASSERT_TRUE(pollUntil([&] { return dispatcher_.kinds().size() == (orderly ? 1u : 2u); }));
    EXPECT_EQ(dispatcher_.kinds().back(), YIX_CLIENT_ENDED);
    EXPECT_EQ(client_.GetState(), yixStateStop);
    EXPECT_EQ(component->shutdown(true), -5);
    EXPECT_EQ(component->shutdown(false), -5);
    // A third deregistration posts nothing more.
    EXPECT_EQ(component->deregister(), 0);
    EXPECT_EQ(dispatcher_.kinds().size(), orderly ? 1u : 2u);
  }
}

TEST_F(ComponentTest, CountersMoveIntoTheConfiguration) {
  auto component = newServer(server_);
  int flowed = 3;
  int suppressed = 2;
  component->updateMessageCounters(&flowed, &suppressed);
  EXPECT_EQ(flowed, 0);
  EXPECT_EQ(suppressed, 0);
  EXPECT_EQ(server_.GetMsgsFlowed(), 3);
  EXPECT_EQ(server_.GetMsgsSuppressed(), 2);
  component->updateMessageCounters(&flowed, &suppressed);
  EXPECT_EQ(server_.GetMsgsFlowed(), 3);
}

// Components destroyed while their roles take events, by the dispatcher
// and by their owner: every thread is joined before its object goes.
TEST_F(ComponentTest, DestroyWhileBusyJoinsEveryThread) {
  dispatcher_.destroyEnded = true;
  for (int round = 0; round < 100; ++round) {
    yixServer* ended = newServer(server_).release();
    auto dropped = newClient(client_);
    for (int i = 0; i < 5; ++i) {
      auto* toServer = transaction(16, 0);
      if (ended->event(toServer) != 0) delete toServer;
      auto* toClient = transaction(4, 0);
      if (dropped->event(toClient) != 0) delete toClient;
    }
    EXPECT_EQ(ended->shutdown(round % 2 == 0), 0);
    dropped.reset();
  }
  // Only the servers were ended by their threads; a destroyed client
  // posts nothing.
  ASSERT_TRUE(pollUntil([&] { return dispatcher_.kinds().size() >= 100; }));
  EXPECT_EQ(dispatcher_.kinds(), std::vector<int>(100, YIX_SERVER_ENDED));
}

}  // namespace
