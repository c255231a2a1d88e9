// Requests and responses through a running dispatcher with its real role
// threads and a peer in another process: a peer client's requests through
// the importer and the reporter, the connector's requests through the
// exporter and the responder to a peer server. Runs in the connector
// program, whose connections' errors the error-action exit analyses.
// Built twice: over pylmqs5, and over the broker (tests/role_exchange).
// The connector's configuration comes from an LDIF store through the
// configuration library's loader, as the connector program reads it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "common/default_message.h"
#include "roles/tests/dispatcher_fixture.h"
#include "vela_test/blocked_syscall.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"
#include "yixshr/configuration_data.h"
#ifdef YIX_ROLES_OVER_BROKER
#include "rabbitmq_test/broker_server.h"
#endif

#ifndef YIX_ROLES_TEST_DIR
#define YIX_ROLES_TEST_DIR VELA_TEST_DATA_DIR "/roles/tests"
#endif

namespace {

using namespace yix_test;

// The connector YixConExchange of exchange_connectors.ldif, loaded from a
// copy in a folder of its own, made the process's directory (PYLDIR).
class LoadedConnector {
 public:
  LoadedConnector() {
    char folder[] = "/tmp/yixdsldif-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp");
    folder_ = folder;
    std::filesystem::copy_file(YIX_ROLES_TEST_DIR "/exchange_connectors.ldif",
                               folder_ + "/connectors.ldif");
    setenv("PYLDIR", ("file://" + folder_ + "/connectors.ldif/cn=ctx,dc=yixds,dc=test").c_str(), 1);
    list_.LoadandGetNumConnectorConfigs(true);
    loader_.reset(list_.SetUp("YixConExchange"));
    if (!loader_) throw std::runtime_error(static_cast<const char*>(list_.GetErrorText()));
    if (!loader_->Load(false) || !loader_->GetConnectorData(&connector_) || !connector_)
      throw std::runtime_error(static_cast<const char*>(loader_->GetErrorText()));
  }
  ~LoadedConnector() {
    unsetenv("PYLDIR");
    std::filesystem::remove_all(folder_);
  }
  LoadedConnector(const LoadedConnector&) = delete;
  LoadedConnector& operator=(const LoadedConnector&) = delete;

  yixDispatcherConfig& dispatcher(const char* name) {
    yixDispatcherConfig* found = nullptr;
    if (!connector_->getDispatcherConfig(name, &found) || !found)
      throw std::runtime_error(std::string("no dispatcher ") + name);
    return *found;
  }

 private:
  std::string folder_;
  ConfigurationData list_;
  std::unique_ptr<ExtConfigurationData> loader_;
  urdConnectorConfig* connector_ = nullptr;
};

constexpr int kExchanges = 1000;

// A receive wait far past every bound of the tests (and the process clock
// stands still): a get ends before it only when a message comes or a
// cancel ends it.
constexpr int32_t kHourlongWait = 3600 * 1000;

// Where a waiting get sleeps: the queue manager's gets on their word, the
// broker's in a poll of the socket.
#ifdef YIX_ROLES_OVER_BROKER
constexpr long kGetSleep = SYS_ppoll;
#else
constexpr long kGetSleep = SYS_futex_waitv;
#endif

// How many of the process's threads sleep in the system call now.
size_t threadsAsleepIn(long syscall) {
  size_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const pid_t tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
    count += vela_test::blockedSyscall(getpid(), tid) == syscall;
  }
  return count;
}

// 24 characters, as the generator's.
std::string outboundTid(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "OUT%021d", i);
  return std::string(text, 24);
}

// A peer process of the messaging function API (its output and status).
class Peer {
 public:
  explicit Peer(const std::string& arguments) {
    // A peer that waits in vain is ended, not left to the suite's time-out.
    const std::string command =
        "timeout 240 " + std::string(BROKER_PEER) + " " + arguments + " 2>&1";
    pipe_ = popen(command.c_str(), "r");
  }
  ~Peer() { finish(); }
  // Waits for the peer to end; true when it ended with status 0.
  bool finish() {
    if (pipe_) {
      char buffer[4096];
      size_t got;
      while ((got = fread(buffer, 1, sizeof buffer, pipe_)) > 0) output_.append(buffer, got);
      status_ = pclose(pipe_);
      pipe_ = nullptr;
    }
    return status_ == 0;
  }
  const std::string& output() const { return output_; }
  // Its status and the last lines of its output, for a failure's message.
  std::string told() const {
    size_t from = 0;
    for (long skip = std::count(output_.begin(), output_.end(), '\n') - 20; skip > 0; --skip)
      from = output_.find('\n', from) + 1;
    const std::string ended = status_ != -1 && WIFEXITED(status_)
                                  ? "exit " + std::to_string(WEXITSTATUS(status_))
                                  : "wait status " + std::to_string(status_);
    return "peer " + ended + ", its last lines:\n" + output_.substr(from);
  }

 private:
  FILE* pipe_ = nullptr;
  std::string output_;
  int status_ = -1;
};

// Over the broker the same tests run under a name of their own.
#ifdef YIX_ROLES_OVER_BROKER
#define DispatcherExchangeTest DispatcherExchangeOverBrokerTest
#endif

class DispatcherExchangeTest : public DispatcherTest {
 protected:
  std::string directory() const override {
#ifdef YIX_ROLES_OVER_BROKER
    return VELA_TEST_DATA_DIR "/broker_directory.txt";
#else
    return VELA_TEST_DATA_DIR "/roles/tests/exchange_directory.txt";
#endif
  }
  void SetUp() override {
    DispatcherTest::SetUp();
#ifdef YIX_ROLES_OVER_BROKER
    // The queues of these tests outlive a test on a shared broker.
    broker_.emplace();
    rabbitmq_test::exportSettings(broker_->settings());
#endif
    yixExcept::instance().setConnector("YIXDSCONN", "", false, nullptr);
    realRoles = true;
    configureSynchronizer = [](TestSynchronizer& sync) {
      sync.answering = true;
      sync.answerRoute = 3;
    };
  }
  void TearDown() override {
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
    DispatcherTest::TearDown();
  }
  const char* storeElement() const override { return "YIXDSPEERCLIENT"; }
  void start(yixDispatcherConfig& config) {
    ASSERT_EQ(startDispatcher("YIXDSCONTROL", &config), 0);
    ASSERT_TRUE(pollUntil([&] {
      return dispatcher_->runState() == yixDispatcher::kRunning && synchronizers().size() == 1;
    })) << "run state "
        << dispatcher_->runState() << ", synchronizers " << synchronizers().size();
  }
  void stop() {
    dispatcher_->end(true);
    ASSERT_TRUE(ended());
  }
  // The messages a synchronizer was given of the kind, by TID.
  std::map<std::string, std::string> given(int type) {
    std::map<std::string, std::string> found;
    for (const SyncSeen& s : syncLog()) {
      if (s.type == type) {
        EXPECT_TRUE(found.emplace(s.tid, s.data).second) << "twice: " << s.tid;
      }
    }
    return found;
  }

  // What the plug-in was given, by kind, the failures replied to it and the
  // framework's reports: the account of a failed exchange.
  std::string account() {
    std::map<int, size_t> kinds;
    std::string failures;
    for (const SyncSeen& s : syncLog()) {
      ++kinds[s.type];
      if (s.type == YIX_REPLY_FAILED) failures += " " + s.tid + ":" + std::to_string(s.code);
    }
    std::string text = "the plug-in was given (kind: count)";
    for (const auto& [type, count] : kinds)
      text += " " + std::to_string(type) + ": " + std::to_string(count);
    text += "\nfailures replied (tid:code):" + failures + "\nreports:";
    for (const std::string& report : taken()) text += "\n  " + report;
    return text;
  }

  LoadedConnector loaded_;
#ifdef YIX_ROLES_OVER_BROKER
  std::optional<rabbitmq_test::BrokerServer> broker_;
#endif
};

TEST_F(DispatcherExchangeTest, APeersRequestsAreAnsweredThroughImporterAndReporter) {
  yixDispatcherConfig& config = loaded_.dispatcher("XS");
  ASSERT_NO_FATAL_FAILURE(start(config));
  Peer peer("client YIXDSPEERCLIENT " + std::to_string(kExchanges) + " anytheme");
  EXPECT_TRUE(peer.finish()) << peer.told();
  stop();
  EXPECT_NE(peer.output().find("YIXDSPEERCLIENT received " + std::to_string(kExchanges)),
            std::string::npos)
      << peer.told();
  // Each request reached the plug-in once, with its own transaction.
  const auto requests = given(1);
  EXPECT_EQ(requests.size(), static_cast<size_t>(kExchanges));
  std::set<std::string> data;
  for (const auto& [tid, text] : requests) data.insert(text);
  EXPECT_EQ(data.size(), static_cast<size_t>(kExchanges));
  if (HasFailure()) ADD_FAILURE() << account();
}

TEST_F(DispatcherExchangeTest, TheConnectorsRequestsAreAnsweredThroughExporterAndResponder) {
  yixDispatcherConfig& config = loaded_.dispatcher("XC");
  ASSERT_NO_FATAL_FAILURE(start(config));
  Peer peer("server " + std::to_string(kExchanges));
  yixSynchronizerConfig* plugIn = nullptr;
  config.getSynchronizerConfig("P", &plugIn);
  std::vector<std::unique_ptr<yixVelaMessage>> requests;
  for (int i = 0; i < kExchanges; ++i) {
    uint8_t tid[24] = {};
    const std::string id = outboundTid(i);
    std::memcpy(tid, id.data(), sizeof tid);
    storeTransaction(tid, yixOutbound, nullptr, 0);
    const std::string data = "req-" + std::to_string(i);
    auto message = std::make_unique<yixVelaMessage>();
    message->setVelaMsg(yixPlugInRequest, data.data(), static_cast<uint32_t>(data.size()),
                        "YIXDSOUTSVC");
    message->setTID(tid);
    for (int kind : {4, 20}) {
      auto* event = new yixMessageEvent;
      event->type = kind;
      event->origin = yixIdentityOf(&plugIn->getName());
      std::memcpy(event->tid, tid, sizeof tid);
      event->code = 4;
      if (kind == 4) event->message = message.get();
      post(event);
    }
    requests.push_back(std::move(message));
  }
  EXPECT_TRUE(peer.finish()) << peer.told();
  ASSERT_TRUE(pollUntil([&] { return syncCount(3) >= static_cast<size_t>(kExchanges); }))
      << account();
  stop();
  const auto responses = given(3);
  ASSERT_EQ(responses.size(), static_cast<size_t>(kExchanges));
  for (int i = 0; i < kExchanges; ++i) {
    auto found = responses.find(outboundTid(i));
    ASSERT_NE(found, responses.end()) << outboundTid(i);
    EXPECT_EQ(found->second, "echo:req-" + std::to_string(i));
  }
}

// A stop ends the importer's and the responder's waiting gets at once:
// their waits outlast the test, so only the cancel of those gets lets the
// components end by themselves, with no failure reported.
TEST_F(DispatcherExchangeTest, AStopEndsTheWaitingGetsOfItsRolesAtOnce) {
  receiveWait = kHourlongWait;
  const size_t asleepBefore = threadsAsleepIn(kGetSleep);
  ASSERT_NO_FATAL_FAILURE(start(loaded_.dispatcher("XB")));
  ASSERT_TRUE(pollUntil([&] { return threadsAsleepIn(kGetSleep) >= asleepBefore + 2; }));
  dispatcher_->end(true);
  ASSERT_TRUE(ended()) << account();
  EXPECT_TRUE(reported("25 Server S")) << account();
  EXPECT_TRUE(reported("25 Client C")) << account();
  EXPECT_FALSE(reported(std::to_string(0x8000004F) + " XB")) << account();
  for (const std::string& report : taken()) {
    EXPECT_EQ(report.find("Get"), std::string::npos) << report;
  }
}

// One dispatcher's stop leaves the gets of another in the same process
// waiting: the second's importer still takes the requests that come after.
TEST_F(DispatcherExchangeTest, AStopLeavesAnotherDispatchersGetWaiting) {
  receiveWait = kHourlongWait;
  const size_t asleepBefore = threadsAsleepIn(kGetSleep);
  ASSERT_NO_FATAL_FAILURE(start(loaded_.dispatcher("XS")));
  KString control("YIXDSCONTROL");
  auto stopped = std::make_unique<yixDispatcher>(&loaded_.dispatcher("XC"), nullptr, parts());
  ASSERT_EQ(stopped->start(&control, nullptr, nullptr), 0);
  ASSERT_TRUE(pollUntil([&] {
    return stopped->runState() == yixDispatcher::kRunning &&
           threadsAsleepIn(kGetSleep) >= asleepBefore + 2;
  }));
  stopped->end(true);
  ASSERT_TRUE(stopped->waitForEnd(20000)) << account();
  EXPECT_TRUE(reported("25 Client C")) << account();
  stopped.reset();
  Peer peer("client YIXDSPEERCLIENT 3 anytheme");
  EXPECT_TRUE(peer.finish()) << peer.told();
  EXPECT_NE(peer.output().find("YIXDSPEERCLIENT received 3"), std::string::npos) << peer.told();
  stop();
  EXPECT_EQ(given(1).size(), 3u) << account();
}

// Orderly and forced stops while requests arrive at the importer and the
// plug-in's requests go out through the exporter, 100 times: every thread
// is joined before its object goes.
TEST_F(DispatcherExchangeTest, StopWhileEveryRoleIsBusyJoinsEveryThread) {
  yixDispatcherConfig& config = loaded_.dispatcher("XB");
  yixSynchronizerConfig* plugIn = nullptr;
  config.getSynchronizerConfig("P", &plugIn);
  yixVelaMessage request;
  request.setVelaMsg(yixPlugInRequest, "busy", 4, "YIXDSOUTSVC");
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(start(config));
    for (int i = 0; i < 3; ++i) {
      // A peer's request for the importer, on the test's own connection.
      PYLSERVICE service{};
      service.Signature = PYLSERVICE_SIGNATURE;
      service.Version = 1;
      std::snprintf(service.ServiceName, sizeof service.ServiceName, "DEMOSERVICE");
      PYLMSG_3 message = yixfwk::defaultMessage();
      message.MsgLen = 4;
      message.MsgBuffer = PYLBUFFER{0, 4, const_cast<char*>("busy")};
      store();
      HTHEME theme = 0;
      PYLSYNC sync{};
      sync.Signature = PYLSYNC_SIGNATURE;
      sync.Version = 1;
      sync.Type = PYLSYNC_LOCAL;
      EXPECT_TRUE(pylPutRequest(storeConnection(), &service, &message, nullptr, &sync, &theme));
      EXPECT_TRUE(pylCommit(storeConnection(), &sync));
      PYLHANDLE closing = theme;
      if (theme) pylCloseHandle(storeConnection(), &closing);
      // The plug-in's request for the exporter.
      const std::string id = outboundTid(round * 10 + i);
      uint8_t tid[24];
      std::memcpy(tid, id.data(), sizeof tid);
      storeTransaction(tid, yixOutbound, nullptr, 0);
      auto* work = new yixMessageEvent;
      work->type = 4;
      work->origin = yixIdentityOf(&plugIn->getName());
      std::memcpy(work->tid, tid, sizeof tid);
      work->code = 4;
      work->message = &request;
      post(work);
    }
    dispatcher_->end(round % 2 == 0);
    // Work still open when its synchronizer went waits out the stop
    // budgets: the clock spends them.
    ASSERT_TRUE(pollUntil([&] {
      advanceClock(6000);
      return dispatcher_->finished();
    }));
    dispatcher_.reset();
    dropStore();
  }
  EXPECT_EQ(countReported("25 Dispatcher XB"), 100u);
}

}  // namespace
