// The connector process end to end: yixstart starts yix for the echo
// connector, a far client's requests are answered by the echo plug-in, the
// control tools query and steer the running process, and yixstop ends it.
// Over pylmqs5 with the configuration in the LDIF store.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "connector_directory.h"
#include "pyl/pyl.h"
#include "tool_runner.h"
#include "vela_test/child_end.h"
#include "vela_test/far_client.h"
#include "vela_test/far_server.h"
#include "vela_test/peer_processes.h"
#include "vela_test/poll_within.h"
#include "yixerf/yixerf.h"
#ifdef PROCESS_OVER_BROKER
#include "rabbitmq_test/broker_server.h"
#endif

#ifdef PROCESS_OVER_BROKER
#define ConnectorProcess ConnectorProcessOverBroker
#define EchoByMode EchoByModeOverBroker
#define StopSignals StopSignalsOverBroker
#endif

namespace {

using yix_test::runTool;
using yix_test::toolPath;

constexpr auto kPatience = std::chrono::seconds(60);

using vela_test::within;

class ConnectorProcess : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yix-process-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::string directory = vela_test::fileContents(VELA_PROCESS_DATA_DIR "/fixture_directory.txt");
    const std::string qmgr = "QP" + std::to_string(getpid());
    for (size_t at = directory.find("@QMT@"); at != std::string::npos;
         at = directory.find("@QMT@", at))
      directory.replace(at, 5, "@" + qmgr + "@");
#ifdef PROCESS_OVER_BROKER
    for (size_t at = directory.find("|pylmqs5"); at != std::string::npos;
         at = directory.find("|pylmqs5", at + 9))
      directory.replace(at, 8, "|pylmqsc5");
    rabbitmq_test::exportSettings(rabbitmq_test::BrokerServer::shared());
    setenv("PYLMQSC_QMGR", qmgr.c_str(), 1);
#else
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
#endif
    std::ofstream(folder_ + "/directory.txt") << directory;
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", (folder_ + "/directory.txt").c_str(), 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    yix_test::ConfigurationSettings settings;
    settings.keyPrompt = yix_test::promptFolder() + "/write_nothing.sh";
    settings.ldifFile = VELA_PROCESS_DATA_DIR "/echo_connectors.ldif";
    directory_ = yix_test::makeConnectorDirectory(yix_test::Backend::File, settings);
    peers_.emplace(folder_);
  }
  void TearDown() override {
    if (hpyl_) pylTerminate(&hpyl_);
    // A connector the test left running is stopped, not orphaned, and ends
    // as a stop ends it: a crash or an error on its way out fails the test.
    std::set<std::string> ids;
    for (const auto& [pid, launched] : running_)
      if (ids.insert(launched.id).second) tool("yixstop", {"-n", launched.id, "-w", "5000"});
    for (const auto& [pid, launched] : std::map<pid_t, Launched>(running_)) {
      int status = 0;
      const std::string& tag = launched.tag;
      if (!ended(pid, status))
        ADD_FAILURE() << tag << " did not end after its stop\n" << peers_->output(tag);
      else
        EXPECT_TRUE(vela_test::exitedWith(status, 0)) << tag << "\n" << peers_->output(tag);
    }
    peers_.reset();
    std::filesystem::remove_all(folder_);
  }

  // A connector process (yix, or yixstart that runs it) as the peer `tag`,
  // its id the last argument; how it ended is looked at by the test, or
  // else after the stop of the fixture's end.
  pid_t launch(const std::string& tag, std::vector<std::string> argv) {
    std::string id = argv.back();
    const pid_t pid = peers_->start(tag, std::move(argv));
    running_[pid] = {tag, std::move(id)};
    return pid;
  }
  // The wait status of a connector launched, once it ended within
  // `patience`; false when it still runs.
  bool ended(pid_t pid, int& status, std::chrono::milliseconds patience = kPatience) {
    if (!peers_->finishWithin(pid, patience, status)) return false;
    running_.erase(pid);
    return true;
  }

  yix_test::ToolRun tool(const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), toolPath(name));
    return runTool(folder_, std::move(args));
  }
  // yixctrl on the dispatcher DT, with a wait no busy machine runs out.
  yix_test::ToolRun controlDT(std::vector<std::string> args) {
    args.insert(args.begin(), {"-n", id_, "-w", "120000", "-r", "DT"});
    return tool("yixctrl", std::move(args));
  }
  // A stop or start is carried out after its answer: an action on the
  // component is asked until it is refused, or taken, as due.
  yix_test::ToolRun controlDTUntil(const char* option, const char* name, const char* action,
                                   bool refused) {
    yix_test::ToolRun run;
    EXPECT_TRUE(within(kPatience,
                       [&] {
                         run = controlDT({option, name, "-a", action});
                         return (run.status != 0) == refused;
                       }))
        << name << " " << action << run.out;
    return run;
  }
  // Started by yixstart (the peer "start"), or as yix itself (the peer
  // "yix"); returns once it answers.
  pid_t startConnector(bool byItself = false) {
    const char* peer = byItself ? "yix" : "start";
    const pid_t pid = byItself ? launch(peer, {toolPath("yix"), id_})
                               : launch(peer, {toolPath("yixstart"), "-n", id_});
    EXPECT_TRUE(within(kPatience, [this] {
      return tool("yixstats", {"-n", id_, "-w", "2000"}).status == 0;
    })) << peers_->output(peer);
    return pid;
  }
  // Stops the connector with yixstop; its process (started as the peer
  // named) ends with 0.
  // The only plug-in P stopped by name takes its dispatcher D down with it;
  // its start is asked once P has exited, while D is on its way out.
  void stopTheOnlyPlugInAndStartItWhileItsDispatcherEnds() {
    const yix_test::ToolRun stopped =
        tool("yixctrl", {"-n", id_, "-w", "120000", "-r", "D", "-p", "P", "-a", "Stop"});
    EXPECT_EQ(stopped.status, 0) << stopped.out << stopped.err;
    ASSERT_TRUE(within(kPatience, [&] {
      return peers_->output("start").find("The Connector Framework Shell/PlugIn P has exited.") !=
             std::string::npos;
    })) << peers_->output("start");
    const yix_test::ToolRun started =
        tool("yixctrl", {"-n", id_, "-w", "120000", "-r", "D", "-p", "P", "-a", "Start"});
    EXPECT_EQ(started.status, 0) << started.out << started.err;
  }

  // The dispatcher is back: a request is answered, and nothing said the
  // last dispatcher ended by itself (which restarts the connector).
  void expectAnsweredWithNoRestart(pid_t start) {
    connectClient();
    send("again");
    EXPECT_EQ(answer(60000), "re:again");
    EXPECT_EQ(peers_->output("start").find("ended by itself"), std::string::npos)
        << peers_->output("start");
    stopConnector(start, "start");
  }

  void stopConnector(pid_t pid, const char* peer) {
    const yix_test::ToolRun stopped = tool("yixstop", {"-n", id_, "-w", "5000"});
    EXPECT_EQ(stopped.status, 0) << stopped.err;
    int status = 0;
    ASSERT_TRUE(ended(pid, status)) << peers_->output(peer);
    EXPECT_TRUE(vela_test::exitedWith(status, 0)) << peers_->output(peer);
  }
  void connectClient() {
    PYLAPPDEF def{};
    def.Signature = PYLAPPDEF_SIGNATURE;
    def.Version = 3;
    std::snprintf(def.Name, sizeof def.Name, "ECHOCLIENT");
    ASSERT_TRUE(pylClientInitialize(&def, &hpyl_));
    sync_.Signature = PYLSYNC_SIGNATURE;
    sync_.Version = 1;
    sync_.Type = PYLSYNC_LOCAL;
  }
  void send(const std::string& data) {
    vela_test::putFarRequest(hpyl_, sync_, "EchoService", data, {.format = PYLFMT_STRING});
  }
  // Sends prefix0 .. prefix<count-1>; gives the echo answers they are due.
  std::multiset<std::string> sendNumbered(const std::string& prefix, int count) {
    std::multiset<std::string> due;
    for (int i = 0; i < count; ++i) {
      send(prefix + std::to_string(i));
      due.insert("re:" + prefix + std::to_string(i));
    }
    return due;
  }
  // The next answer within waitMs, or "".
  std::string answer(int32_t waitMs) {
    return vela_test::farResponse(hpyl_, sync_, {.polls = 1, .waitMs = waitMs});
  }
  // Collects count answers, each awaited up to 60 s.
  std::multiset<std::string> answers(int count) {
    std::multiset<std::string> got;
    for (int i = 0; i < count; ++i) {
      std::string one;
      within(kPatience, [&] { return !(one = answer(500)).empty(); });
      if (one.empty()) break;
      got.insert(one);
    }
    return got;
  }

  // The connector the test runs.
  std::string id_ = "TestCon";
  std::string folder_;
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
  std::optional<vela_test::PeerProcesses> peers_;
  HPYL hpyl_ = 0;
  PYLSYNC sync_{};

 private:
  struct Launched {
    std::string tag;
    std::string id;
  };
  // The connectors launched whose end no one looked at yet, by pid.
  std::map<pid_t, Launched> running_;
};

TEST_F(ConnectorProcess, EchoesRequestsIsSteeredByTheToolsAndStops) {
  const pid_t start = startConnector();
  connectClient();
  constexpr int kRequests = 200;
  const std::multiset<std::string> expected = sendNumbered("r", kRequests);
  EXPECT_EQ(answers(kRequests), expected) << peers_->output("start");

  // The plug-in's own code is reported with its message library's text.
  send("note:n1");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:note:n1"});
  EXPECT_TRUE(within(kPatience, [this] {
    return peers_->output("start").find("The echo plug-in could not answer n1.") !=
           std::string::npos;
  })) << peers_->output("start");

  const yix_test::ToolRun stats = tool("yixstats", {"-n", "TestCon"});
  EXPECT_EQ(stats.status, 0) << stats.err;
  EXPECT_NE(stats.out.find("Name           : TestCon"), std::string::npos) << stats.out;
  EXPECT_NE(stats.out.find("State          : Run"), std::string::npos) << stats.out;

  // A dispatcher or component the connector does not have (it reads its
  // configuration at start), or an empty name the request cannot carry:
  // the tool says why at once.
  const std::string readAtStart =
      " The connector reads its configuration when it starts: one added to the directory since "
      "is known after the connector is restarted.\n";
  const struct {
    std::vector<std::string> target;
    std::string said;
  } refusals[] = {{{"-r", "D9"},
                   "Error: The connector refused the request.\n Operational error: "
                   "Invalid Dispatcher [D9] requested." +
                       readAtStart},
                  {{"-r", "D", "-v", "S9"},
                   "Error: The connector refused the request.\n Operational error: "
                   "Invalid component name [S9] requested." +
                       readAtStart},
                  {{"-r", "D", "-v", ""},
                   "Error: The request was not sent.\n Operational error: "
                   "Incorrect mixture of arguments.\n"}};
  for (const auto& c : refusals) {
    std::vector<std::string> arguments{"-n", "TestCon"};
    arguments.insert(arguments.end(), c.target.begin(), c.target.end());
    arguments.insert(arguments.end(), {"-a", "Stop", "-w", "120000"});
    const yix_test::ToolRun refused = tool("yixctrl", arguments);
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_NE(refused.out.find(c.said), std::string::npos) << c.target.back() << refused.out;
  }

  // A paused dispatcher holds the request back until it continues.
  const yix_test::ToolRun paused = tool("yixctrl", {"-n", "TestCon", "-r", "D", "-a", "Pause"});
  EXPECT_EQ(paused.status, 0) << paused.out << paused.err;
  send("held");
  EXPECT_EQ(answer(2000), "");
  const yix_test::ToolRun resumed = tool("yixctrl", {"-n", "TestCon", "-r", "D", "-a", "Continue"});
  EXPECT_EQ(resumed.status, 0) << resumed.out << resumed.err;
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:held"});

  stopConnector(start, "start");
}

// A connector whose last dispatcher ended by itself says so and restarts
// rather than idle: the next request is answered.
TEST_F(ConnectorProcess, AConnectorWhoseLastDispatcherEndedRestarts) {
  const pid_t yix = launch("yix", {toolPath("yix"), id_});
  connectClient();
  send("end:1");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:end:1"}) << peers_->output("yix");
  EXPECT_TRUE(within(kPatience, [this] {
    return peers_->output("yix").find(
               "Dispatcher D ended by itself and no dispatcher runs; the "
               "connector restarts") != std::string::npos;
  })) << peers_->output("yix");
  send("after");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:after"}) << peers_->output("yix");
  stopConnector(yix, "yix");
}

namespace fs = std::filesystem;

// The run-lock file of the connector id that holds pid, found by its
// contents. Another test may put a folder where a lock goes: only files are
// read.
std::string runLockOf(const std::string& connector, pid_t pid) {
  const std::string id = std::to_string(pid) + "\n";
  for (const char* folder : {"/dev/shm", "/tmp"}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      std::error_code kind;
      if (name.rfind("yix-run-" + connector + "-", 0) == 0 && entry.is_regular_file(kind) &&
          vela_test::fileContents(entry.path().string()) == id)
        return entry.path().string();
    }
  }
  return {};
}

// Control requests are taken for good, answered or not: a connector
// killed as soon as it acknowledged its stop, and started again, finds
// none of its earlier requests, runs and answers; nothing is left for its
// control element once it ended.
TEST_F(ConnectorProcess, AConnectorStartedAgainRunsAndLeavesNoControlRequest) {
  std::string killed;
  for (int run = 0; run < 3; ++run) {
    // From the second run on, a status request whose requester gave up
    // before the connector ran: its answer finds no one.
    if (run > 0) {
      EXPECT_NE(tool("yixstats", {"-n", id_, "-w", "100"}).status, 0);
    }
    const pid_t yix = launch("yix", {toolPath("yix"), id_});
    EXPECT_TRUE(within(kPatience,
                       [this] {
                         return tool("yixstats", {"-n", id_, "-w", "2000"}).status == 0;
                       }))
        << "run " << run << peers_->output("yix");
    killed = runLockOf(id_, yix);
    const yix_test::ToolRun stopped = tool("yixstop", {"-n", id_, "-w", "5000"});
    EXPECT_EQ(stopped.status, 0) << "run " << run << stopped.err << peers_->output("yix");
    // Gone by itself after the stop, or killed while it went.
    kill(yix, SIGKILL);
    int status = 0;
    ASSERT_TRUE(ended(yix, status)) << "run " << run << peers_->output("yix");
    EXPECT_TRUE(vela_test::killedBy(status, SIGKILL) || vela_test::exitedWith(status, 0))
        << "run " << run << ": " << vela_test::endText(status) << "\n"
        << peers_->output("yix");
    if (HasFailure()) break;
  }
  const HPYL control = vela_test::startFarServer("CTLSERVER");
  ASSERT_NE(control, 0u);
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  vela_test::FarRequest left;
  EXPECT_FALSE(vela_test::takeFarRequest(control, sync, &left, 1000)) << left.data;
  pylRollback(control, &sync);
  HPYL closing = control;
  pylTerminate(&closing);
  // The last killed run's lock is taken over by the next run, whose stop
  // takes it away.
  ASSERT_FALSE(killed.empty());
  const pid_t last = startConnector(true);
  EXPECT_EQ(runLockOf(id_, last), killed);
  stopConnector(last, "yix");
  EXPECT_FALSE(fs::exists(killed)) << killed;
}

// A control request that is not a valid one reaches the exception
// service whole, and the connector goes on.
TEST_F(ConnectorProcess, AnInvalidControlRequestReachesTheExceptionServiceWithItsData) {
  id_ = "EmsCon";
  const pid_t start = startConnector();
  const HPYL ems = vela_test::startFarServer("EMSSERVER");
  ASSERT_NE(ems, 0u);
  connectClient();
  const std::string invalid =
      "<YIXC_Control_Request><Name>YixConEmsCon</Name><Action>DISPATCHER_CONTROL</Action>"
      "<Dispatcher><Name>D</Name><Action>XDISPATCHER</Action></Dispatcher>"
      "</YIXC_Control_Request>";
  vela_test::putFarRequest(hpyl_, sync_, "ControlService", invalid, {.format = PYLFMT_STRING});
  PYLSYNC emsSync = sync_;
  vela_test::FarRequest jettisoned;
  EXPECT_TRUE(within(kPatience, [&] {
    return vela_test::takeFarRequest(ems, emsSync, &jettisoned, 500);
  })) << peers_->output("start");
  // The request's bytes, then the trailers the exception service adds.
  EXPECT_EQ(jettisoned.data.substr(0, invalid.size()), invalid);
  pylCommit(ems, &emsSync);
  HPYL closing = ems;
  pylTerminate(&closing);
  EXPECT_TRUE(within(kPatience, [this] {
    return peers_->output("start").find("Error: Processing UI request.") != std::string::npos;
  })) << peers_->output("start");
  send("after");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:after"}) << peers_->output("start");
  stopConnector(start, "start");
}

// A dispatcher whose work queue lives in memory names no queue for it.
TEST_F(ConnectorProcess, AnInMemoryWorkQueueNeedsNoQueueName) {
  id_ = "MemoryCon";
  const pid_t start = startConnector();
  connectClient();
  send("m1");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:m1"}) << peers_->output("start");
  stopConnector(start, "start");
}

// One configuration runs once: a second yix of it is refused and names
// the process that runs it, yixstart says so, and the first goes on.
TEST_F(ConnectorProcess, ASecondRunOfOneConfigurationIsRefusedAndNamesTheFirst) {
  const pid_t first = startConnector(true);
  const yix_test::ToolRun second = tool("yix", {id_});
  EXPECT_EQ(second.status, 40) << second.err;
  EXPECT_NE(second.err.find("ERROR: The connector configuration TestCon already runs in process " +
                            std::to_string(first) + ".\n"),
            std::string::npos)
      << second.err;
  const yix_test::ToolRun again = tool("yixstart", {"-n", id_});
  EXPECT_EQ(again.status, 1) << again.out << again.err;
  EXPECT_NE(again.out.find("Connector TestCon is already running; it was not started again.\n"),
            std::string::npos)
      << again.out;
  connectClient();
  send("after");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:after"}) << peers_->output("yix");
  EXPECT_EQ(answer(500), "");
  stopConnector(first, "yix");
}

#ifndef PROCESS_OVER_BROKER
// Two connectors configured on one control element take each other's
// requests: the one that takes another's answers with both names, and
// says so in its log, instead of leaving the tool to wait out its time.
// (Over the broker each request was seen to reach its own connector, so
// no request for the other can be had there.)
TEST_F(ConnectorProcess, TwoConnectorsOnOneControlElementSayWhoTookARequest) {
  const pid_t first = startConnector();
  const pid_t second = launch("second", {toolPath("yixstart"), "-n", "MemoryCon"});
  ASSERT_TRUE(within(kPatience, [&] {
    return peers_->output("second").find("The Connector has started.") != std::string::npos;
  })) << peers_->output("second");
  yix_test::ToolRun run;
  std::string asked;
  EXPECT_TRUE(within(kPatience, [&] {
    for (const char* id : {"TestCon", "MemoryCon"}) {
      run = tool("yixstats", {"-n", id});
      EXPECT_EQ(run.out.find("does not appear to be running"), std::string::npos) << run.out;
      if (run.status != 0) asked = id;
      if (run.status != 0) return true;
    }
    return false;
  }));
  ASSERT_FALSE(asked.empty());
  const std::string other = asked == "TestCon" ? "MemoryCon" : "TestCon";
  EXPECT_EQ(run.out,
            "Error: Connector status invalid.\n Operational error: Received wrong "
            "connector name. Expected YixCon" +
                asked + " got YixCon" + other + " (Invalid connector name sent expected YixCon" +
                other + " got YixCon" + asked + ".). Connector YixCon" + other +
                " answered the request sent through control service ControlService: two "
                "connectors read one control element.\n");
  const char* log = other == "TestCon" ? "start" : "second";
  EXPECT_TRUE(within(kPatience, [&] {
    return peers_->output(log).find("WARNING: A control request for connector YixCon" + asked +
                                    " reached connector YixCon" + other +
                                    " on its control element CTLSERVER") != std::string::npos;
  })) << peers_->output(log);
  // Each stop is asked until its own connector takes it.
  for (const char* id : {"TestCon", "MemoryCon"})
    EXPECT_TRUE(within(kPatience, [&] { return tool("yixstop", {"-n", id}).status == 0; })) << id;
  for (const auto& [pid, tag] : {std::pair{first, "start"}, std::pair{second, "second"}}) {
    int status = 0;
    ASSERT_TRUE(ended(pid, status)) << peers_->output(tag);
    EXPECT_TRUE(vela_test::exitedWith(status, 0)) << peers_->output(tag);
  }
}
#endif

// A run lock that cannot be used (a folder, say, where its file goes) is a
// failed start-up: neither yix nor yixstart takes it for a running run.
TEST_F(ConnectorProcess, ARunLockThatCannotBeUsedIsAFailedStartNotARunningConnector) {
  const pid_t first = startConnector(true);
  const std::string lock = runLockOf(id_, first);
  ASSERT_FALSE(lock.empty());
  stopConnector(first, "yix");
  ASSERT_TRUE(within(kPatience, [&] { return !fs::exists(lock); }));
  ASSERT_TRUE(fs::create_directory(lock));
  const yix_test::ToolRun refused = tool("yix", {id_});
  const yix_test::ToolRun started = tool("yixstart", {"-n", id_});
  fs::remove(lock);
  EXPECT_EQ(refused.status, 38) << refused.err;
  EXPECT_NE(
      refused.err.find("ERROR: The connector configuration TestCon cannot take its run lock (" +
                       lock + ": "),
      std::string::npos)
      << refused.err;
  EXPECT_EQ(started.status, 1) << started.out << started.err;
  EXPECT_EQ(started.out.find("already running"), std::string::npos) << started.out;
  EXPECT_NE(started.err.find("cannot take its run lock"), std::string::npos) << started.err;
}

// The connectors whose synchronizer receives its requests itself: Coupled
// (each request stays in the unit of work that puts its answer) and
// Interlocked (each request is stored in the work queue first).
class EchoByMode : public ConnectorProcess, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ConnectorProcess::SetUp();
    id_ = GetParam();
  }
};

TEST_P(EchoByMode, EveryRequestIsAnsweredOnceAndTheConnectorStops) {
  const pid_t start = startConnector();
  connectClient();
  constexpr int kRequests = 100;
  const std::multiset<std::string> expected = sendNumbered("m", kRequests);
  EXPECT_EQ(answers(kRequests), expected) << peers_->output("start");
  EXPECT_EQ(answer(500), "");
  const yix_test::ToolRun stats = tool("yixstats", {"-n", id_});
  EXPECT_EQ(stats.status, 0) << stats.err;
  EXPECT_NE(stats.out.find("State          : Run"), std::string::npos) << stats.out;
  stopConnector(start, "start");
}

#ifdef PROCESS_OVER_BROKER
// Over the broker the work queue lives in memory only.
INSTANTIATE_TEST_SUITE_P(Modes, EchoByMode, testing::Values("CoupledCon"));
#else
INSTANTIATE_TEST_SUITE_P(Modes, EchoByMode, testing::Values("CoupledCon", "InterlockedCon"));
#endif

#ifndef PROCESS_OVER_BROKER

// Killed while requests flow and started again: every request is answered
// exactly once, wherever the kill fell. Synchronous: the unit of work that
// took a request from the queue also puts its answer; Interlocked: the
// request is stored in the work queue as it is taken, and its answer is
// stored and delivered from there.
class KilledByMode : public EchoByMode {};

TEST_P(KilledByMode, AKilledConnectorAnswersEveryRequestExactlyOnceAfterItsRestart) {
  connectClient();
  std::mt19937 random(static_cast<unsigned>(getpid()));
  constexpr int kRequests = 200;
  // Each run kills the connector its previous run restarted; the last one
  // is stopped at the end (a stop waits for the connector's receive waits).
  pid_t running = launch("yix", {toolPath("yix"), id_});
  for (int run = 0; run < 5; ++run) {
    const std::string tag = "k" + std::to_string(run) + "-";
    const std::multiset<std::string> expected = sendNumbered(tag, kRequests);
    // The kill falls after a random number of answers.
    const int before = std::uniform_int_distribution<int>(1, kRequests / 2)(random);
    std::multiset<std::string> got = answers(before);
    ASSERT_EQ(static_cast<int>(got.size()), before) << peers_->output("yix");
    ASSERT_EQ(kill(running, SIGKILL), 0);
    int status = 0;
    ASSERT_TRUE(ended(running, status)) << peers_->output("yix");
    EXPECT_TRUE(vela_test::killedBy(status, SIGKILL)) << peers_->output("yix");
    running = launch("yix", {toolPath("yix"), id_});
    for (const std::string& one : answers(kRequests - before)) got.insert(one);
    EXPECT_EQ(got, expected) << "run " << run;
    // Nothing is answered twice: no answer is left over.
    EXPECT_EQ(answer(500), "") << "run " << run;
  }
  stopConnector(running, "yix");
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledByMode, testing::Values("TestCon", "InterlockedCon"));

// A user's plug-in that fails once (its receiveRequest or createPlugIn
// throws, or createPlugIn gives no plug-in): the connector says so, goes
// on without a crash, restarts the dispatcher, and answers every request
// exactly once, the one the plug-in failed on included.
struct PlugInFault {
  const char* name;
  const char* create;  // YIXTESTFAULTY_CREATE, or null
  const char* request;
  std::vector<std::string> reports;
};

void PrintTo(const PlugInFault& c, std::ostream* os) { *os << c.name; }

class PlugInFaults : public ConnectorProcess, public testing::WithParamInterface<PlugInFault> {};

TEST_P(PlugInFaults, AreReportedAndNoRequestIsLostOrAnsweredTwice) {
  const PlugInFault& c = GetParam();
  id_ = "FaultyCon";
  setenv("YIXTESTFAULTY_MARKS", folder_.c_str(), 1);
  if (c.create) setenv("YIXTESTFAULTY_CREATE", c.create, 1);
  const pid_t yix = launch("yix", {toolPath("yix"), id_});
  unsetenv("YIXTESTFAULTY_CREATE");
  connectClient();
  send(c.request);
  EXPECT_EQ(answers(1), std::multiset<std::string>{std::string("re:") + c.request})
      << peers_->output("yix");
  for (const std::string& report : c.reports)
    EXPECT_TRUE(
        within(kPatience, [&] { return peers_->output("yix").find(report) != std::string::npos; }))
        << report << "\n"
        << peers_->output("yix");
  send("after");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:after"}) << peers_->output("yix");
  EXPECT_EQ(answer(500), "");
  stopConnector(yix, "yix");
}

const char kRestarted[] =
    "Dispatcher D ended by itself and no dispatcher runs; the connector restarts";

INSTANTIATE_TEST_SUITE_P(
    UserPlugIn, PlugInFaults,
    testing::Values(
        PlugInFault{
            "ReceiveRequestThrows",
            nullptr,
            "throw:1",
            {"The plug-in threw (the plug-in cannot take throw:1) for Shell/PlugIn P", kRestarted}},
        PlugInFault{
            "CreatePlugInThrows",
            "throw",
            "c1",
            {"The plug-in library threw (no plug-in today) for Shell/PlugIn P", kRestarted}},
        PlugInFault{"CreatePlugInGivesNone",
                    "null",
                    "c2",
                    {"The PlugIn for the Connector Framework Dispatcher D cannot be created.",
                     "The plug-in library gave no plug-in (it gave no reason) for Shell/PlugIn P",
                     kRestarted}}),
    [](const testing::TestParamInfo<PlugInFault>& info) { return std::string(info.param.name); });

// A user's plug-in keeps user data larger than its request and than the
// work queue's cache, in the work queue and in memory: each reads back whole,
// and a buffer one byte short is refused with the length the data needs.
class UserDataByMode : public ConnectorProcess, public testing::WithParamInterface<const char*> {};

TEST_P(UserDataByMode, LargerThanAMessageReadsBackWhole) {
  id_ = GetParam();
  const pid_t start = startConnector();
  connectClient();
  for (const char* size : {"1", "1000000"}) {
    const std::string request = std::string("keep:") + size;
    const std::string found = "0,-1/told,0,same";
    send(request);
    EXPECT_EQ(answers(1),
              std::multiset<std::string>{"re:" + request + " stored=" + found + " memory=" + found})
        << peers_->output("start");
  }
  stopConnector(start, "start");
}

// Two plug-ins of one user library in one dispatcher share its requests:
// each is answered exactly once, and the connector's status shows both.
TEST_F(ConnectorProcess, TwoPlugInsOfOneLibraryInOneDispatcherAnswerEachRequestOnce) {
  id_ = "TwinCon";
  const pid_t start = startConnector();
  connectClient();
  constexpr int kRequests = 100;
  const std::multiset<std::string> expected = sendNumbered("t", kRequests);
  EXPECT_EQ(answers(kRequests), expected) << peers_->output("start");
  EXPECT_EQ(answer(500), "");
  const yix_test::ToolRun stats = tool("yixstats", {"-n", id_});
  EXPECT_EQ(stats.status, 0) << stats.err;
  EXPECT_NE(stats.out.find("P2"), std::string::npos) << stats.out;
  stopConnector(start, "start");
}

INSTANTIATE_TEST_SUITE_P(UserPlugIn, UserDataByMode,
                         testing::Values("FaultyCon", "FaultyAsyncCon"));

// A user's plug-in stopped by name while requests flow and started again:
// every request is answered exactly once.
TEST_F(ConnectorProcess, APlugInStoppedAndStartedByNameWhileBusyAnswersEachRequestOnce) {
  id_ = "FaultyCon";
  const pid_t start = startConnector();
  connectClient();
  constexpr int kRequests = 100;
  const std::multiset<std::string> expected = sendNumbered("b", kRequests);
  std::multiset<std::string> got = answers(1);
  const yix_test::ToolRun stopped =
      tool("yixctrl", {"-n", id_, "-r", "D", "-p", "P", "-a", "Stop"});
  EXPECT_EQ(stopped.status, 0) << stopped.out << stopped.err;
  const yix_test::ToolRun started =
      tool("yixctrl", {"-n", id_, "-r", "D", "-p", "P", "-a", "Start"});
  EXPECT_EQ(started.status, 0) << started.out << started.err;
  for (const std::string& one : answers(kRequests - static_cast<int>(got.size()))) got.insert(one);
  EXPECT_EQ(got, expected) << peers_->output("start");
  EXPECT_EQ(answer(500), "");
  stopConnector(start, "start");
}

// The only plug-in stopped by name takes its dispatcher down with it; a
// start of the plug-in asked while the dispatcher is on its way out starts
// the whole dispatcher again once it has ended, rather than one plug-in the
// ending dispatcher would take with it (and the connector restart then).
TEST_F(ConnectorProcess, AStartAskedWhileTheDispatcherEndsStartsItAgainAfterItsEnd) {
  const pid_t start = startConnector();
  stopTheOnlyPlugInAndStartItWhileItsDispatcherEnds();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(within(kPatience, [&] {
    const yix_test::ToolRun status = tool("yixstats", {"-n", id_, "-w", "2000"});
    return status.out.find("Name           : P\nState          : Running\n") != std::string::npos &&
           status.out.find("Name           : S\nState          : Running\n") != std::string::npos;
  })) << peers_->output("start");
  expectAnsweredWithNoRestart(start);
}

// While its only dispatcher is stopped, a request to pause or continue it
// or one of its components cannot be carried out: the tool is told so at
// once instead of an acknowledgement for nothing done. A start starts the
// dispatcher again, which then serves and can be paused.
TEST_F(ConnectorProcess, RequestsAStoppedDispatcherCannotCarryOutAreRefused) {
  const pid_t start = startConnector();
  const yix_test::ToolRun stopped = tool("yixctrl", {"-n", id_, "-r", "D", "-a", "Stop"});
  ASSERT_EQ(stopped.status, 0) << stopped.out << stopped.err;
  const std::vector<std::vector<std::string>> refusedCases = {
      {"-r", "D", "-v", "S", "-a", "Pause"},
      {"-r", "D", "-v", "S", "-a", "Continue"},
      {"-r", "D", "-p", "P", "-a", "Pause"},
      {"-r", "D", "-p", "P", "-a", "Continue"},
      {"-r", "D", "-a", "Pause"},
      {"-r", "D", "-a", "Continue"}};
  for (std::vector<std::string> args : refusedCases) {
    const std::string asked = args[args.size() - 3] + " " + args.back();
    args.insert(args.begin(), {"-n", id_, "-w", "120000"});
    const yix_test::ToolRun refused = tool("yixctrl", args);
    EXPECT_EQ(refused.status, 1) << asked << refused.out << refused.err;
    EXPECT_NE(refused.out.find("Error: The connector refused the request.\n Operational error: "
                               "Dispatcher [D] is not running.\n"),
              std::string::npos)
        << asked << refused.out;
  }
  const yix_test::ToolRun restarted = tool("yixctrl", {"-n", id_, "-r", "D", "-a", "Start"});
  EXPECT_EQ(restarted.status, 0) << restarted.out << restarted.err;
  connectClient();
  send("again");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:again"}) << peers_->output("start");
  const yix_test::ToolRun paused =
      tool("yixctrl", {"-n", id_, "-r", "D", "-v", "S", "-a", "Pause"});
  EXPECT_EQ(paused.status, 0) << paused.out << paused.err;
  stopConnector(start, "start");
}

// A dispatcher without a plug-in beside one that serves is not started: it
// says why in its status, a start of it is refused with the reason, and
// the other serves on.
TEST_F(ConnectorProcess, ADispatcherWithoutAPlugInIsNotStartedAndSaysWhy) {
  id_ = "MixedCon";
  const pid_t start = startConnector();
  EXPECT_NE(peers_->output("start").find(
                "The Framework Dispatcher DN is not configured for any external systems."),
            std::string::npos)
      << peers_->output("start");
  const yix_test::ToolRun stats = tool("yixstats", {"-n", id_});
  EXPECT_EQ(stats.status, 0) << stats.err;
  EXPECT_NE(stats.out.find("Name           : DN\nState          : Stopped\n"
                           "StatusText     : Not started: no external system is configured.\n"),
            std::string::npos)
      << stats.out;
  for (std::vector<std::string> args : {std::vector<std::string>{"-r", "DN", "-a", "Start"},
                                        {"-r", "DN", "-v", "SN", "-a", "Start"}}) {
    args.insert(args.begin(), {"-n", id_, "-w", "120000"});
    const yix_test::ToolRun refused = tool("yixctrl", args);
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("Error: The connector refused the request.\n Operational error: "
                               "Dispatcher [DN] cannot run: no external system is configured.\n"),
              std::string::npos)
        << refused.out;
  }
  connectClient();
  send("served");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:served"}) << peers_->output("start");
  stopConnector(start, "start");
}

// TwinCon's components a tool names on DT, and the refusal it reads.
struct TwinComponent {
  const char* kindOption;
  const char* name;
  const char* kind;
};
constexpr TwinComponent kTwinComponents[] = {{"-v", "S", "Server"}, {"-p", "P2", "Plug-in"}};

std::string refusalOf(const TwinComponent& c, const char* state) {
  return std::string("Error: The connector refused the request.\n Operational error: ") + c.kind +
         " [" + c.name + "] of dispatcher [DT] is " + state + ".\n";
}

// In a running dispatcher a server or plug-in stopped by name cannot be
// paused or continued: the tool is told so, not acknowledged for nothing
// done. Started again, the component serves and is paused and continued.
TEST_F(ConnectorProcess, APauseOrContinueOfAComponentStoppedByNameIsRefused) {
  id_ = "TwinCon";
  const pid_t start = startConnector();
  for (const auto& c : kTwinComponents) {
    const std::string said = refusalOf(c, "not running");
    const yix_test::ToolRun stopped = controlDT({c.kindOption, c.name, "-a", "Stop"});
    ASSERT_EQ(stopped.status, 0) << c.name << stopped.out << stopped.err;
    const yix_test::ToolRun paused = controlDTUntil(c.kindOption, c.name, "Pause", true);
    EXPECT_EQ(paused.status, 1) << c.name << paused.out << paused.err;
    EXPECT_NE(paused.out.find(said), std::string::npos) << c.name << paused.out;
    const yix_test::ToolRun continued = controlDT({c.kindOption, c.name, "-a", "Continue"});
    EXPECT_EQ(continued.status, 1) << c.name << continued.out << continued.err;
    EXPECT_NE(continued.out.find(said), std::string::npos) << c.name << continued.out;
  }
  for (const auto& c : kTwinComponents) {
    const yix_test::ToolRun started = controlDT({c.kindOption, c.name, "-a", "Start"});
    EXPECT_EQ(started.status, 0) << c.name << started.out << started.err;
    controlDTUntil(c.kindOption, c.name, "Pause", false);
    const yix_test::ToolRun continued = controlDT({c.kindOption, c.name, "-a", "Continue"});
    EXPECT_EQ(continued.status, 0) << c.name << continued.out << continued.err;
  }
  connectClient();
  send("again");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:again"}) << peers_->output("start");
  stopConnector(start, "start");
}

// In a running dispatcher a second stop of a server or plug-in that has
// ended is refused with the reason, not acknowledged while the dispatcher
// reports it asked to stop an invalid component. Started again, it can be
// stopped.
TEST_F(ConnectorProcess, AStopOfAComponentThatHasEndedIsRefused) {
  id_ = "TwinCon";
  const pid_t start = startConnector();
  for (const auto& c : kTwinComponents) {
    const yix_test::ToolRun stopped = controlDT({c.kindOption, c.name, "-a", "Stop"});
    ASSERT_EQ(stopped.status, 0) << c.name << stopped.out << stopped.err;
    // Refused once its end is through.
    const yix_test::ToolRun again = controlDTUntil(c.kindOption, c.name, "Stop", true);
    EXPECT_EQ(again.status, 1) << c.name << again.out << again.err;
    EXPECT_NE(again.out.find(refusalOf(c, "not running")), std::string::npos)
        << c.name << again.out;
  }
  for (const auto& c : kTwinComponents) {
    const yix_test::ToolRun started = controlDT({c.kindOption, c.name, "-a", "Start"});
    EXPECT_EQ(started.status, 0) << c.name << started.out << started.err;
    controlDTUntil(c.kindOption, c.name, "Stop", false);
  }
  stopConnector(start, "start");
}

// A start of a server or plug-in that runs is refused with the reason, not
// acknowledged and then dropped by the dispatcher. Stopped, the start of it
// is taken, and the echo serves again.
TEST_F(ConnectorProcess, AStartOfARunningComponentIsRefused) {
  id_ = "TwinCon";
  const pid_t start = startConnector();
  for (const auto& c : kTwinComponents) {
    // The components are still starting while the connector first answers.
    const yix_test::ToolRun started = controlDTUntil(c.kindOption, c.name, "Start", true);
    EXPECT_EQ(started.status, 1) << c.name << started.out << started.err;
    EXPECT_NE(started.out.find(refusalOf(c, "already running")), std::string::npos)
        << c.name << started.out;
  }
  for (const auto& c : kTwinComponents) {
    const yix_test::ToolRun stopped = controlDT({c.kindOption, c.name, "-a", "Stop"});
    ASSERT_EQ(stopped.status, 0) << c.name << stopped.out << stopped.err;
    const yix_test::ToolRun started = controlDT({c.kindOption, c.name, "-a", "Start"});
    EXPECT_EQ(started.status, 0) << c.name << started.out << started.err;
  }
  connectClient();
  send("again");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:again"}) << peers_->output("start");
  stopConnector(start, "start");
}

// The director's refusals before anything is started.
TEST_F(ConnectorProcess, TheDirectorRefusesABadCommandLineAndAnUnknownId) {
  const yix_test::ToolRun none = tool("yix", {});
  EXPECT_EQ(none.status, 37);
  EXPECT_NE(none.err.find("Usage: "), std::string::npos) << none.err;
  EXPECT_NE(none.err.find(" <ConfigID> \n"), std::string::npos) << none.err;
  const yix_test::ToolRun two = tool("yix", {"a", "b"});
  EXPECT_EQ(two.status, 37);
  // Help is an answer; a word like an option is none of its ids.
  for (const char* help : {"-?", "-h", "--help"}) {
    const yix_test::ToolRun asked = tool("yix", {help});
    EXPECT_EQ(asked.status, 0) << help;
    EXPECT_NE(asked.out.find(" <ConfigID> \n"), std::string::npos) << asked.out;
  }
  const yix_test::ToolRun option = tool("yix", {"--bogus"});
  EXPECT_EQ(option.status, 37);
  EXPECT_NE(option.err.find("unknown option '--bogus'"), std::string::npos) << option.err;
  EXPECT_EQ(option.err.find("cannot access"), std::string::npos) << option.err;
  // An id the directory lacks, or a directory that cannot be read: the
  // look-up's own words follow the event.
  const struct {
    const char* id;
    std::string directory;
    const char* said;
  } unknowns[] = {
      {"Nobody", directory_->settings(),
       "ERROR: The Connector Framework cannot access Configuration ID Nobody.\n"
       "Connector configuration 'YixConNobody' missing in directory\n"},
      {"TestCon", "file://" + folder_ + "/none.ldif/cn=ctx,dc=none",
       "ERROR: The Connector Framework cannot access Configuration ID TestCon.\n"
       "Connector configuration 'YixConTestCon' could not be looked up: the directory could not "
       "be read. Failed connecting to Vela directory. Refer to previous Vela error. Unable to get "
       "Connector Config Names as Connect to LDAP failed. The directory said: LDIF Open has "
       "failed (Filename not found).\n"},
  };
  for (const auto& c : unknowns) {
    setenv("PYLDIR", c.directory.c_str(), 1);
    const yix_test::ToolRun unknown = tool("yix", {c.id});
    EXPECT_EQ(unknown.status, 38);
    EXPECT_NE(unknown.err.find(c.said), std::string::npos) << unknown.err;
  }
  setenv("PYLDIR", directory_->settings().c_str(), 1);
}

// Start-ups that fail: the process's exit status and what standard error
// must hold.
struct FailedStart {
  const char* name;
  const char* id;
  const char* version;  // the plug-in library's interface version, or null
  int status;
  std::vector<std::string> errors;
};

void PrintTo(const FailedStart& c, std::ostream* os) { *os << c.name; }

class FailedStarts : public ConnectorProcess, public testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStarts, ExitWithTheStartFailureAndSayWhy) {
  const FailedStart& c = GetParam();
  if (c.version) setenv("YIXTESTECHO_VERSION", c.version, 1);
  const yix_test::ToolRun run = tool("yix", {c.id});
  unsetenv("YIXTESTECHO_VERSION");
  EXPECT_EQ(run.status, c.status) << run.err;
  for (const std::string& error : c.errors)
    EXPECT_NE(run.err.find(error), std::string::npos) << error << "\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Director, FailedStarts,
    testing::Values(
        FailedStart{"LibraryWithExtension",
                    "BadLib",
                    nullptr,
                    38,
                    {"WARNING: The Connector Framework cannot find a 'SysType' configuration "
                     "entry and will use a generic identifier.",
                     "ERROR: The Connector Framework Manager cannot find the external system "
                     "module x.dll; an attempt to load the library produced error 2.",
                     "\nlibrary not found: libx.dll.so\n"}},
        FailedStart{"LibraryWithoutTheEntry",
                    "NoEntry",
                    nullptr,
                    38,
                    {"ERROR: The Connector Framework Manager cannot find the external system "
                     "module yixtestechomsg; an attempt to load the library produced error 0.",
                     "\nno entry PlugInInit in libyixtestechomsg.so\n"}},
        FailedStart{"MisspeltLibraryKey",
                    "MisspeltCon",
                    nullptr,
                    38,
                    {"ERROR: The External System configuration ESM does not indicate the module "
                     "name in the 'CodeLibraryPath' attribute."}},
        FailedStart{"FrameworkOfVersion9999",
                    "TestCon",
                    "9999",
                    38,
                    {"ERROR: The Connector Framework Manager cannot find the external system "
                     "module yixfw999;",
                     "\nlibrary not found: libyixfw999.so\n"}},
        FailedStart{"PlugInVersionNot0320",
                    "TestCon",
                    "1320",
                    38,
                    {"ERROR: The External System code library version is unacceptable to this "
                     "Connector Framework."}},
        FailedStart{"NoControlElement",
                    "NoCommBE",
                    nullptr,
                    38,
                    {"ERROR: The Connector Framework cannot find user interface communication "
                     "ID."}},
        // Loaded past the server of an unknown kind, which is named.
        FailedStart{"RoleOfAnUnknownKind",
                    "Strange",
                    nullptr,
                    38,
                    {"WARNING: The Connector Framework loaded the Configuration Strange past: "
                     "Unexpected dispatcher child objectclass [ConnectorSever], cn[S].\n",
                     "ERROR: The Connector Framework cannot find user interface communication "
                     "ID."}},
        // Running, each would serve nothing: the only dispatcher of the
        // last two ends at once and the connector would restart for ever.
        FailedStart{"NoDispatcher",
                    "NoDispCon",
                    nullptr,
                    38,
                    {"ERROR: The Connector Configuration is invalid : No dispatcher is "
                     "configured."}},
        FailedStart{"NoDispatcherWithAPlugIn",
                    "NoPlugCon",
                    nullptr,
                    38,
                    {"ERROR: The Connector Configuration is invalid : No dispatcher can run "
                     "(dispatcher DN: no external system is configured)."}},
        FailedStart{"NoDispatcherItsModeAllows",
                    "BadModeCon",
                    nullptr,
                    38,
                    {"ERROR: The Connector Configuration is invalid : No dispatcher can run "
                     "(dispatcher DB: its operating mode Coupled allows no server and no "
                     "client)."}},
        FailedStart{"ControlElementWithoutExit",
                    "NoEar",
                    nullptr,
                    38,
                    {"ERROR: The Connector Framework Manager communication Business Element is "
                     "not configured appropriately."}}),
    [](const testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

#else

// Over the broker the work queue lives in memory only: a dispatcher that
// asks for a partitioned one says it cannot open it and the connector ends.
TEST_F(ConnectorProcess, APartitionedWorkQueueOverTheBrokerIsRefusedAloud) {
  const yix_test::ToolRun run = tool("yix", {"Partitioned"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("The Connector Framework Dispatcher D8 cannot open a Work Queue.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("The Connector has exited.\n"), std::string::npos) << run.out;
}
#endif

// A restart whose start fails waits before it tries again, each pause
// longer; the control tools still reach the connector through the pause:
// the status tells of the restart, and a stop ends the pause and the
// connector, as a stop signal does, rather than wait for a start that
// never comes.
TEST_F(ConnectorProcess, AStopDuringAFailedRestartsPauseEndsTheConnector) {
  id_ = "FaultyCon";
  const pid_t yix = launch("yix", {toolPath("yix"), id_});
  ASSERT_TRUE(within(kPatience, [this] {
    return tool("yixstats", {"-n", id_, "-w", "2000"}).status == 0;
  })) << peers_->output("yix");
  connectClient();
  send("unstartable:1");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:unstartable:1"}) << peers_->output("yix");
  ASSERT_TRUE(within(kPatience, [this] {
    return peers_->output("yix").find("did not start again; it tries again in 2 s") !=
           std::string::npos;
  })) << peers_->output("yix");
  const yix_test::ToolRun stats = tool("yixstats", {"-n", id_, "-w", "10000"});
  EXPECT_EQ(stats.status, 0) << stats.out << stats.err << peers_->output("yix");
  EXPECT_NE(stats.out.find("State          : Restart"), std::string::npos) << stats.out;
  const yix_test::ToolRun stopped = tool("yixstop", {"-n", id_, "-w", "10000"});
  EXPECT_EQ(stopped.status, 0) << stopped.out << stopped.err;
  int status = 0;
  ASSERT_TRUE(ended(yix, status)) << peers_->output("yix");
  EXPECT_TRUE(vela_test::exitedWith(status, 0)) << peers_->output("yix");
}

// A plug-in whose start never returns cannot be joined: a stop of the
// connector still ends the process, after the manager's wait for the
// dispatcher (25 s), naming the plug-in and with status 1, and takes its
// run lock's file with it.
TEST_F(ConnectorProcess, AStopEndsTheConnectorWhoseStartOfAPlugInNeverReturns) {
  id_ = "FaultyCon";
  const pid_t yix = startConnector(true);
  const std::string lock = runLockOf(id_, yix);
  ASSERT_FALSE(lock.empty());
  connectClient();
  send("hang:1");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:hang:1"}) << peers_->output("yix");
  ASSERT_EQ(kill(yix, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(ended(yix, status)) << peers_->output("yix");
  EXPECT_TRUE(vela_test::exitedWith(status, 1)) << peers_->output("yix");
  EXPECT_NE(peers_->output("yix").find(
                "Dispatcher D did not end within 25 s of its stop: Shell/PlugIn P did not end"),
            std::string::npos)
      << peers_->output("yix");
  EXPECT_FALSE(fs::exists(lock)) << lock;
}

// A plug-in stopped by name whose start never returns is still ending: a
// pause or continue of it is refused with the reason, not acknowledged for
// nothing done.
TEST_F(ConnectorProcess, APauseOrContinueOfAPlugInStillStoppingByNameIsRefused) {
  id_ = "FaultyCon";
  const pid_t yix = startConnector(true);
  connectClient();
  send("hang:1");
  EXPECT_EQ(answers(1), std::multiset<std::string>{"re:hang:1"}) << peers_->output("yix");
  auto control = [&](const char* action) {
    return tool("yixctrl", {"-n", id_, "-w", "120000", "-r", "D", "-p", "P", "-a", action});
  };
  const yix_test::ToolRun stopped = control("Stop");
  ASSERT_EQ(stopped.status, 0) << stopped.out << stopped.err;
  const std::string said =
      "Error: The connector refused the request.\n Operational error: Plug-in [P] of dispatcher "
      "[D] is not running.\n";
  // The stop is carried out after its answer.
  yix_test::ToolRun paused;
  EXPECT_TRUE(within(kPatience, [&] {
    paused = control("Pause");
    return paused.status != 0;
  })) << paused.out;
  EXPECT_NE(paused.out.find(said), std::string::npos) << paused.out;
  const yix_test::ToolRun continued = control("Continue");
  EXPECT_EQ(continued.status, 1) << continued.out << continued.err;
  EXPECT_NE(continued.out.find(said), std::string::npos) << continued.out;
  ASSERT_EQ(kill(yix, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(ended(yix, status)) << peers_->output("yix");
  EXPECT_TRUE(vela_test::exitedWith(status, 1)) << peers_->output("yix");
}

// A service manager's stop (SIGTERM), Ctrl-C (SIGINT) and a closed terminal
// (SIGHUP) end the connector as a stop request, and it starts again at once.
// The signal cancels the connector's waiting gets (the control dialogue's
// and the receiving roles' ten-second waits), so the stop begins at once
// rather than when those waits run out. Over either transport.
class StopSignals : public ConnectorProcess, public testing::WithParamInterface<int> {};

constexpr auto kStopBound = std::chrono::seconds(5);

TEST_P(StopSignals, EndTheConnectorNormallyAndItStartsAgain) {
  for (const char* run : {"yix", "again"}) {
    const pid_t yix = launch(run, {toolPath("yix"), "TestCon"});
    ASSERT_TRUE(within(kPatience, [this] {
      return tool("yixstats", {"-n", "TestCon", "-w", "2000"}).status == 0;
    })) << peers_->output(run);
    ASSERT_EQ(kill(yix, GetParam()), 0);
    int status = 0;
    ASSERT_TRUE(ended(yix, status, kStopBound)) << peers_->output(run);
    EXPECT_TRUE(vela_test::exitedWith(status, 0)) << peers_->output(run);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignals, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// The only plug-in stopped by name takes its dispatcher down with it; its
// start asked while the dispatcher ends, with no request after it, brings
// the dispatcher back. That start is no end of the last dispatcher: nothing
// is reported as ended by itself and the connector is not restarted.
TEST_F(ConnectorProcess, AStartKeptForTheEndOfItsDispatcherIsNoEndOfTheLast) {
  const pid_t start = startConnector();
  stopTheOnlyPlugInAndStartItWhileItsDispatcherEnds();
  if (HasFatalFailure()) return;
  expectAnsweredWithNoRestart(start);
}

}  // namespace
