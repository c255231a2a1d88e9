// Registration against the agent's side of the channel, both in this
// process: the discovery passes run on their own threads and every router
// attaches and drains its queue until the writer goes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "answered_registration.h"
#include "child_process.h"
#include "exit_state.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/hozrc.h"
#include "hozbase/init_anchor.h"
#include "hozbase/time_value.h"
#include "init_details.h"
#include "inline_service_anchor.h"
#include "oslayer/clock.h"
#include "oslayer/named_object.h"
#include "queue_timer.h"
#include "reporting.h"
#include "trace_capture.h"
#include "vela_test/thread_wakeups.h"

extern "C" int32_t pylExitEntry(const PYLXIT** descriptor);

namespace hozspipe {
namespace {

using namespace std::chrono_literals;

std::atomic<int> attaches{0};
std::atomic<int> ends{0};
// Records the routers took out of their rings.
std::atomic<int> recordsRead{0};
// While set, the routers read nothing: the rings fill.
std::atomic<bool> readsHeld{false};

// Counted before its attach, so that a test's end waits for a router still
// attaching and the next test's set-up does not run beside it.
int router(void* argument) {
  ++attaches;
  const int index = *static_cast<int*>(argument);
  delete static_cast<int*>(argument);
  auto avo = std::make_unique<hoz::AvoAnchor>(index);
  if (avo->valid) {
    while (avo->read_wait() == 0) {
      if (readsHeld) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      avo->dataQueue->read_dq(nullptr, 0);
      std::unique_ptr<hoz::ItemList> drained;
      avo->dataQueue->read_cache(&drained);
      if (drained) recordsRead += drained->Count();
    }
    // What the writer left before it went, as the agent's router flushes.
    if (avo->dataQueue && avo->dataQueue->read_dq(nullptr, 1) == 0) {
      std::unique_ptr<hoz::ItemList> drained;
      avo->dataQueue->read_cache(&drained);
      if (drained) recordsRead += drained->Count();
    }
  }
  avo->Clean();
  ++ends;
  return 0;
}

int addService(void*) { return 0; }
// With no model to hand the reference to, the service's end drops it.
int removeService(void* argument) {
  auto* avo = static_cast<hoz::AvoAnchor*>(argument);
  delete avo->pRef;
  avo->pRef = nullptr;
  return 0;
}

// The process clock reads `now` while it lives.
struct ClockAt {
  explicit ClockAt(const int64_t& now) {
    osl::setClockForTesting([&now] { return osl::WallTime{now / 1000, uint32_t(now % 1000)}; });
  }
  ~ClockAt() { osl::setClockForTesting({}); }
};

// The identity of a process that has ended.
hoz::ProcInfo endedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  hoz::ProcInfo gone;
  gone.key.set(child, 1);
  return gone;
}

template <class Condition>
bool eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

// The records the connection holds in its own queue, read as the calls do.
int cachedUnderGuard(ExitState& state) {
  const std::lock_guard held(state.guard);
  return state.registration->dataQueue->CachedCount();
}

class Registration : public ::testing::Test {
 protected:
  void SetUp() override {
    hoz::testing::initializeOwnInstance();
    hoz::SetNotifyWaitMillisForTesting(50);
    hoz::SetServiceRoutines({addService, removeService});
    startAgent();
  }
  void TearDown() override {
    states.clear();
    stopAgent();
    hoz::SetNotifyWaitMillisForTesting(5000);
  }

  void startAgent() {
    agent = std::make_unique<hoz::InitAnchor>(
        hoz::kAgentEntryBytes, 10 * hoz::kApplicationEntryBytes, 2 * hoz::kSubsystemEntryBytes,
        20480, 10, 2, 120, "http://10.1.2.3:1920;");
    ASSERT_TRUE(agent->valid);
    agent->SetRouters({router, nullptr});
    startDiscovery();
  }
  // The discovery passes run (again, after stopDiscovery).
  void startDiscovery() {
    agent->TerminateFlag = 0;
    discovery = std::thread([this] {
      while (agent->WaitForNewInlineService() == 0) {
      }
    });
  }
  // The agent ends, and its anchor with it.
  void stopAgent() {
    if (!agent) return;
    agent->Terminate();
    if (discovery.joinable()) discovery.join();
    eventually([] { return ends.load() == attaches.load(); });
    agent.reset();
  }

  // The agent's discovery passes end: nothing serves a request for room the
  // test stages in the anchor while the exit decides on it.
  void stopDiscovery() {
    agent->Terminate();
    if (discovery.joinable()) discovery.join();
  }

  // A client's registration the agent has not seen yet: its discovery
  // passes are stopped first.
  ExitState& awaitingClient() {
    stopDiscovery();
    auto state = std::make_unique<ExitState>();
    std::memcpy(state->info.ObjName, "CLIENT", 6);
    AttemptRegistration(*state);
    states.push_back(std::move(state));
    return *states.back();
  }

  ExitState& registered() {
    auto state = std::make_unique<ExitState>();
    state->info.ElementType = hoz::kElementClient;
    std::memcpy(state->info.ObjName, "CLIENT", 6);
    testing::RegisterUntilAnswered(*state);
    states.push_back(std::move(state));
    return *states.back();
  }

  // The test looks at the anchor through a view of its own, as another
  // process would, under the anchor lock the agent's threads take too. A
  // view opened while the agent replaces a table it grew can find the old
  // one already gone; like a process, the test opens it again.
  template <class Fn>
  void underAnchorLock(Fn fn) {
    std::unique_ptr<hoz::Anchor> view;
    ASSERT_TRUE(eventually([&] {
      view = std::make_unique<hoz::Anchor>();
      return view->valid != 0;
    }));
    hoz::Lock lock(view->common_shm->AnchorLock);
    ASSERT_EQ(lock.lock(), 0);
    fn(*view);
    lock.unlock();
  }

  std::unique_ptr<hoz::InitAnchor> agent;
  std::thread discovery;
  std::vector<std::unique_ptr<ExitState>> states;
};

TEST_F(Registration, TheEleventhGrowsTheTableAndTakesEntryTenInTheSameCall) {
  for (int i = 0; i < 10; ++i) {
    ExitState& state = registered();
    ASSERT_TRUE(state.connected) << i;
    EXPECT_EQ(state.registration->entryIndex, i) << "free list order";
  }
  underAnchorLock(
      [&](hoz::Anchor& view) { EXPECT_EQ(view.common_shm->free_index, hoz::kNoEntry); });
  ExitState& eleventh = registered();
  ASSERT_TRUE(eleventh.connected);
  EXPECT_EQ(eleventh.registration->entryIndex, 10);
  underAnchorLock([&](hoz::Anchor& view) {
    EXPECT_EQ(view.common_shm->max_bc, 20u);
    EXPECT_EQ(view.common_shm->ApplicationTableSize, 53360u);
    EXPECT_EQ(view.common_shm->free_index, 11);
    ASSERT_TRUE(view.get_entry(19, 0));
    EXPECT_EQ(view.entry_shm->next, hoz::kNoEntry);
  });
}

TEST_F(Registration, AnAgentThatLeftItsAnchorBehindIsTerminated) {
  const hoz::ProcInfo gone = endedProcess();
  underAnchorLock(
      [&](hoz::Anchor& view) { hoz::StoreProcInfo(view.common_shm->AgentProcess, gone); });
  ExitState state;
  InlineServiceAnchor anchor(state);
  EXPECT_EQ(anchor.reason, 3);
  EXPECT_FALSE(anchor.connected);
}

// Without an agent a try reports the missing anchor as a view's open does,
// without building one, and keeps nothing; the next try after an agent
// started registers with it.
TEST_F(Registration, ATryWithoutAnAgentFailsAndTheNextFindsTheNewAgent) {
  stopAgent();
  ExitState state;
  {
    hoz::testing::TraceCapture trace;
    AttemptRegistration(state);
    EXPECT_FALSE(state.connected);
    EXPECT_FALSE(state.registration);
    EXPECT_TRUE(trace.saw("find: FAILED_CREATEFILEMAPPING, " + hoz::NamePrefix() + " 2"));
    EXPECT_TRUE(trace.saw("Code(10004) Reason(0) Severity(4)"));
    EXPECT_TRUE(trace.saw("Function(InlineServiceAnchor) Detail(HOZRC_FAILED_ANCHOR_CREATE)"));
    EXPECT_FALSE(trace.saw("Anchor open")) << "no view is built for a missing anchor";
    EXPECT_EQ(trace.notes("AttemptRegistration").back(), "Avo connection failed");
  }
  startAgent();
  std::memcpy(state.info.ObjName, "CLIENT", 6);
  testing::RegisterUntilAnswered(state);
  ASSERT_TRUE(state.connected);
  EXPECT_EQ(state.registration->entryIndex, 0);
}

// An agent whose objects another user's process may not open (root's, made
// for no group of that process) looks to that process like no agent: it
// stays unconnected, and says once in the event log why.
TEST_F(Registration, AnAnchorThisUserMayNotOpenIsSaidOnceInTheEventLog) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kOther = 47501;
  char pattern[] = "/tmp/hozspipe-refused-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  ASSERT_EQ(chown(folder.c_str(), kOther, kOther), 0);
  const std::string log = folder + "/events.log";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t group = kOther;
    if (setgroups(1, &group) != 0 || setresgid(kOther, kOther, kOther) != 0 ||
        setresuid(kOther, kOther, kOther) != 0)
      _exit(10);
    setenv("PYLSYSLOGFILE", log.c_str(), 1);
    for (int i = 0; i < 2; ++i) {
      ExitState state;
      AttemptRegistration(state);
      if (state.connected) _exit(11);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no identity taken, 11: connected";
  std::vector<std::string> lines;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::filesystem::remove_all(folder);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("/dev/shm/" + hoz::Key(5).text() +
                          " cannot be opened by this process: Permission denied (it belongs to "
                          "user 0)"),
            std::string::npos)
      << lines[0];
}

// A try that fails for a reason of its own (here a lock of the agent's
// whose name another process removed, as a full /dev/shm fails the
// process's own objects) is said once in the event log, however many
// connections try and however often; a try without an agent is not said.
TEST_F(Registration, ARegistrationThatFailsIsSaidOnceInTheEventLog) {
  char pattern[] = "/tmp/hozspipe-unregistered-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string log = folder + "/events.log";
  setenv("PYLSYSLOGFILE", log.c_str(), 1);
  // Gone on every way out of the test, a failed assertion's too.
  struct Removed {
    std::string folder;
    ~Removed() {
      unsetenv("PYLSYSLOGFILE");
      std::filesystem::remove_all(folder);
    }
  } removed{folder};
  const auto lines = [&] {
    std::vector<std::string> read;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) read.push_back(line);
    return read;
  };
  stopAgent();
  {
    ExitState state;
    AttemptRegistration(state);
    EXPECT_FALSE(state.connected);
  }
  EXPECT_TRUE(lines().empty()) << "no agent is no failure of this process";
  startAgent();
  std::string lock;
  underAnchorLock(
      [&](hoz::Anchor& view) { lock = view.common_shm->ApplicationExpandLock.key.text(); });
  ASSERT_EQ(osl::unlinkNamed(lock), 0) << lock;
  for (int connection = 0; connection < 2; ++connection) {
    ExitState state;
    std::memcpy(state.info.ObjName, "CLIENT", 6);
    for (int attempt = 0; attempt < 3; ++attempt) {
      hoz::testing::TraceCapture trace;
      AttemptRegistration(state);
      EXPECT_FALSE(state.connected);
      EXPECT_TRUE(trace.saw("Detail(HOZRC_FAILED_LOCK_CREATE)"));
    }
  }
  const std::vector<std::string> said = lines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("This process cannot register with the monitoring agent: "
                         "HOZRC_FAILED_LOCK_CREATE (" +
                         std::to_string(hoz::HOZRC_FAILED_LOCK_CREATE) +
                         ", No such file or directory); it goes on working unmonitored"),
            std::string::npos)
      << said[0];
}

// A refused instance name leaves the process's names as they were: the
// exit must stay unconnected, not register with the agent those names
// reach (here the test's own agent).
TEST_F(Registration, ARefusedInstanceNameLeavesTheExitUnconnected) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("HOZINSTANCE", "not-letters", 1);
    const PYLXIT* descriptor = nullptr;
    if (pylExitEntry(&descriptor) != 1) _exit(10);
    PYLXCTL ctl{};
    using Initialize = int32_t (*)(PYLXCTL*, PYLXINIT*, uint32_t);
    using Terminate = int32_t (*)(PYLXCTL*, uint32_t);
    reinterpret_cast<Initialize>(descriptor->FunctionTable[0])(&ctl, nullptr, 0);
    ExitState* state = StateOf(&ctl);
    if (!state) _exit(11);
    int verdict = state->connected ? 12 : 0;
    uint32_t record[64] = {};
    DataOutput(*state, 3, record, sizeof record);
    if (verdict == 0 && (state->connected || state->anchor)) verdict = 13;
    if (verdict == 0 && !state->kept.empty()) verdict = 14;
    reinterpret_cast<Terminate>(descriptor->FunctionTable[1])(&ctl, 0);
    _exit(verdict);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "12: registered at initialisation, 13: at a report, 14: kept a record";
}

// The tables are the agent's: a name another process zeroed in the anchor
// is put back by the next discovery pass, which goes on; a later
// registration finds the tables again.
TEST_F(Registration, ATableNameZeroedInTheAnchorIsPutBack) {
  hoz::ShmInfo applications;
  hoz::ShmInfo subsystems;
  hoz::EventInfo newApplication;
  underAnchorLock([&](hoz::Anchor& view) {
    applications = view.common_shm->ApplicationTable;
    subsystems = view.common_shm->SubsystemTable;
    newApplication = view.common_shm->NewApplicationEvent;
    std::memset(static_cast<void*>(&view.common_shm->ApplicationTable), 0, sizeof(hoz::ShmInfo));
    std::memset(static_cast<void*>(&view.common_shm->SubsystemTable), 0, sizeof(hoz::ShmInfo));
  });
  hoz::Notify(newApplication).raise();
  ASSERT_TRUE(eventually([&] {
    hoz::Anchor view;
    return view.valid &&
           std::memcmp(&view.common_shm->ApplicationTable, &applications, sizeof applications) ==
               0 &&
           std::memcmp(&view.common_shm->SubsystemTable, &subsystems, sizeof subsystems) == 0;
  }));
  ExitState& state = registered();
  EXPECT_TRUE(state.connected) << "the discovery pass went on";
}

// Without an agent, or with a dead agent's anchor left behind, the reports
// of an unconnected connection try to register once an interval, not each
// one; the first report after the interval registers with a new agent.
TEST_F(Registration, ReportsOfAnUnconnectedExitTryOnceAnInterval) {
  int64_t now = 5'000'000;
  ClockAt clock(now);
  const hoz::ProcInfo gone = endedProcess();
  unsigned char record[64] = {};
  for (const bool agentLeftItsAnchor : {true, false}) {
    if (agentLeftItsAnchor)
      underAnchorLock(
          [&](hoz::Anchor& view) { hoz::StoreProcInfo(view.common_shm->AgentProcess, gone); });
    else
      stopAgent();
    ExitState state;
    std::memcpy(state.info.ObjName, "CLIENT", 6);
    hoz::testing::TraceCapture trace;
    for (int i = 0; i < 50; ++i) DataOutput(state, 3, record, sizeof record);
    EXPECT_EQ(trace.notes("AttemptRegistration").size(), 2u) << agentLeftItsAnchor;
    now += kRegistrationRetryMillis - 1;
    DataOutput(state, 3, record, sizeof record);
    EXPECT_EQ(trace.notes("AttemptRegistration").size(), 2u) << agentLeftItsAnchor;
    now += 1;
    DataOutput(state, 3, record, sizeof record);
    EXPECT_EQ(trace.notes("AttemptRegistration").size(), 4u) << agentLeftItsAnchor;
    EXPECT_FALSE(state.connected);
  }
  // A new agent is found by the first report after the interval, and what
  // was reported meanwhile goes into its queue first.
  ExitState state;
  std::memcpy(state.info.ObjName, "CLIENT", 6);
  hoz::testing::TraceCapture trace;
  DataOutput(state, 3, record, sizeof record);
  DataOutput(state, 3, record, sizeof record);
  EXPECT_EQ(trace.notes("AttemptRegistration").size(), 2u);
  startAgent();
  DataOutput(state, 3, record, sizeof record);
  EXPECT_EQ(trace.notes("AttemptRegistration").size(), 2u) << "a try within the interval";
  EXPECT_EQ(state.kept.count(), 3u);
  now += kRegistrationRetryMillis;
  testing::RegisterUntilAnswered(state);
  ASSERT_TRUE(state.connected);
  EXPECT_TRUE(state.kept.empty());
  const uint32_t written =
      std::atomic_ref<uint32_t>(state.registration->dataQueue->dqi_ptr->w_index).load();
  EXPECT_EQ(written, 3 * (hoz::kDqItemHeaderBytes + sizeof record));
}

// Without an agent the records are kept up to the local queue's bound and
// the rest lost; the agent that comes takes the kept ones and is told of
// the loss by the queue's lost flag.
TEST_F(Registration, RecordsReportedWithoutAnAgentAreKeptWithinTheBound) {
  int64_t now = 5'000'000;
  ClockAt clock(now);
  stopAgent();
  ExitState state;
  std::memcpy(state.info.ObjName, "CLIENT", 6);
  const std::vector<unsigned char> record(1000, 7);
  const size_t fit = hoz::kDqLocalQueueLimit / record.size();
  for (size_t i = 0; i < fit + 5; ++i) DataOutput(state, 4, record.data(), 1000);
  EXPECT_EQ(state.kept.count(), fit);
  EXPECT_EQ(state.kept.lost(), 5u);
  readsHeld = true;
  startAgent();
  now += kRegistrationRetryMillis;
  testing::RegisterUntilAnswered(state);
  ASSERT_TRUE(state.connected);
  EXPECT_TRUE(state.kept.empty());
  hoz::DataQueue& queue = *state.registration->dataQueue;
  const uint32_t inRing =
      std::atomic_ref<uint32_t>(queue.dqi_ptr->w_index).load() / (hoz::kDqItemHeaderBytes + 1000);
  EXPECT_GT(inRing, 0u);
  EXPECT_EQ(inRing + static_cast<uint32_t>(queue.CachedCount()), fit);
  EXPECT_TRUE(std::atomic_ref<uint32_t>(queue.dqi_ptr->flags).load() & hoz::kDqLost);
  readsHeld = false;
}

// A report that finds its agent gone (another process now named in the
// anchor) keeps its record with those kept while unconnected, so the agent
// found next counts it too.
TEST_F(Registration, TheReportThatFindsTheAgentGoneKeepsItsRecord) {
  int64_t now = 5'000'000;
  ClockAt clock(now);
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  const hoz::ProcInfo gone = endedProcess();
  hoz::ProcInfo running;
  underAnchorLock([&](hoz::Anchor& view) {
    running = hoz::LoadProcInfo(view.common_shm->AgentProcess);
    hoz::StoreProcInfo(view.common_shm->AgentProcess, gone);
  });
  const std::vector<unsigned char> record(100, 9);
  DataOutput(state, 4, record.data(), static_cast<uint32_t>(record.size()));
  EXPECT_FALSE(state.connected);
  EXPECT_EQ(state.kept.count(), 1u);
  EXPECT_EQ(state.kept.lost(), 0u);
  // The agent named again (the test's agent is this process): the next
  // try registers with it and hands it the kept record first.
  readsHeld = true;
  underAnchorLock(
      [&](hoz::Anchor& view) { hoz::StoreProcInfo(view.common_shm->AgentProcess, running); });
  now += kRegistrationRetryMillis;
  testing::RegisterUntilAnswered(state);
  ASSERT_TRUE(state.connected);
  EXPECT_TRUE(state.kept.empty());
  hoz::DataQueue& queue = *state.registration->dataQueue;
  const uint32_t inRing = std::atomic_ref<uint32_t>(queue.dqi_ptr->w_index).load() /
                          (hoz::kDqItemHeaderBytes + static_cast<uint32_t>(record.size()));
  EXPECT_EQ(inRing + static_cast<uint32_t>(queue.CachedCount()), 1u);
  readsHeld = false;
}

// An agent whose discovery does not answer (busy, or stopped) holds no
// report up: the try returns at once, awaiting the answer, and the records
// reported meanwhile reach the queue, first, once the agent answers.
TEST_F(Registration, AnUnansweredRegistrationHoldsNoCallUpAndKeepsItsRecords) {
  stopDiscovery();
  ExitState state;
  std::memcpy(state.info.ObjName, "CLIENT", 6);
  std::atomic<bool> returned{false};
  std::thread attempt([&] {
    AttemptRegistration(state);
    returned = true;
  });
  ASSERT_TRUE(eventually([&] { return returned.load(); }))
      << "the try waited for the agent's answer";
  attempt.join();
  ASSERT_TRUE(state.registration);
  EXPECT_TRUE(state.registration->awaiting());
  EXPECT_FALSE(state.connected);
  // Three records told apart by their first byte, each counting up from it.
  const auto countingFrom = [](unsigned char first) {
    std::vector<unsigned char> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(first + i);
    return bytes;
  };
  for (unsigned char first : {1, 2, 3}) {
    const auto bytes = countingFrom(first);
    DataOutput(state, 4, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  EXPECT_FALSE(state.connected);
  // The agent's discovery runs again and answers the entry (the exit's
  // raise waits for it).
  startDiscovery();
  testing::RegisterUntilAnswered(state);
  ASSERT_TRUE(state.connected);
  // The three went into the fresh ring, whole, before anything else (the
  // test's router drains it: the write index tells what went in).
  const uint32_t written =
      std::atomic_ref<uint32_t>(state.registration->dataQueue->dqi_ptr->w_index).load();
  EXPECT_EQ(written, 3 * (hoz::kDqItemHeaderBytes + 100));
}

// Another process cuts the application table to nothing between the
// entry's take and the agent's answer: the agent makes the table afresh
// without the entry, which nobody answers then. The exit gives it up at
// its next look, well within the anchor's MaxWait (120 s here), and
// registers in the new table.
TEST_F(Registration, AnEntryTakenInATableCutToNothingIsGivenUpAndTakenAnew) {
  ExitState& state = awaitingClient();
  ASSERT_TRUE(state.registration && state.registration->awaiting());
  std::string table;
  underAnchorLock([&](hoz::Anchor& view) { table = view.common_shm->ApplicationTable.key.text(); });
  const int fd = shm_open(("/" + table).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0) << table;
  ASSERT_EQ(ftruncate(fd, 0), 0);
  close(fd);
  startDiscovery();
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!state.connected && std::chrono::steady_clock::now() < deadline) {
    RetryRegistration(state);
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(state.connected) << "the entry of the cut table was awaited";
  EXPECT_NE(state.registration->applicationTable->info.key.text(), table);
}

// Another process that holds the anchor lock (the agent in a long pass, or
// a stopped process) holds the connection's status and termination checks
// up only a moment: they leave the look to a later call.
TEST_F(Registration, ChecksOfAConnectionWaitOnlyAMomentForTheAnchorLock) {
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  const int index = state.registration->entryIndex;
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_TRUE(view.get_entry(index, 0));
    view.entry_shm->EteControl = 2;  // counts down: the locked road
    view.entry_shm->EteNumber = 5;
  });
  hoz::LockInfo lockName;
  underAnchorLock([&](hoz::Anchor& view) { lockName = view.common_shm->AnchorLock; });
  hoz::testing::ChildProcess holder([&lockName](int report) {
    hoz::Lock held(lockName);
    hoz::testing::ChildProcess::say(report, held.valid && held.lock() == 0 ? 'L' : 'x');
    hoz::testing::ChildProcess::linger();
  });
  ASSERT_EQ(holder.next(), 'L');
  std::atomic<int> results{0};
  std::thread checks([&] {
    PYLSMCTRL_3 control{};
    if (state.registration->GetCtrl(state, control) == 0) ++results;
    uint32_t terminate = 0;
    if (state.registration->CheckTerm(state, &terminate) == 0 && terminate == 0) ++results;
    results += 10;
  });
  const bool returned = eventually([&] { return results.load() >= 10; });
  holder.end(true);
  checks.join();
  EXPECT_TRUE(returned) << "a check waited for the lock another process holds";
  EXPECT_EQ(results.load(), 12);
  EXPECT_TRUE(state.connected);
}

// A connection that ends while its answer is still awaited waits a while
// for it, so that it says goodbye to the agent (its router then ends)
// after the records it kept.
TEST_F(Registration, AConnectionsEndWaitsForAnAwaitedAnswer) {
  stopDiscovery();
  const PYLXIT* descriptor = nullptr;
  ASSERT_EQ(pylExitEntry(&descriptor), 1);
  auto* state = new ExitState;
  std::memcpy(state->info.ObjName, "CLIENT", 6);
  AttemptRegistration(*state);
  ASSERT_TRUE(state->registration && state->registration->awaiting());
  unsigned char record[100] = {};
  DataOutput(*state, 4, record, sizeof record);
  const int before = ends.load();
  startDiscovery();
  PYLXCTL ctl{};
  ctl.HandleContext = reinterpret_cast<uintptr_t>(state);
  using Terminate = int32_t (*)(PYLXCTL*, uint32_t);
  hoz::testing::TraceCapture trace;
  reinterpret_cast<Terminate>(descriptor->FunctionTable[1])(&ctl, 0);
  EXPECT_TRUE(trace.saw("calling MVS_Deregister")) << "the end did not connect to say goodbye";
  EXPECT_TRUE(eventually([&] { return ends.load() > before; }));
}

// A connection that ends unconnected, its next try not yet due, hands the
// records it kept to an agent that came since; with no agent their loss is
// said, with the count.
TEST_F(Registration, AConnectionsEndHandsItsKeptRecordsToAnAgentFoundSince) {
  int64_t now = 5'000'000;
  ClockAt clock(now);
  stopAgent();
  const PYLXIT* descriptor = nullptr;
  ASSERT_EQ(pylExitEntry(&descriptor), 1);
  using Terminate = int32_t (*)(PYLXCTL*, uint32_t);
  unsigned char record[100] = {};
  for (const bool agentCame : {false, true}) {
    auto* state = new ExitState;
    std::memcpy(state->info.ObjName, "CLIENT", 6);
    for (int i = 0; i < 3; ++i) DataOutput(*state, 4, record, sizeof record);
    ASSERT_EQ(state->kept.count(), 3u);
    ASSERT_FALSE(state->connected);
    if (agentCame) startAgent();
    const int before = recordsRead.load();
    const int endsBefore = ends.load();
    PYLXCTL ctl{};
    ctl.HandleContext = reinterpret_cast<uintptr_t>(state);
    hoz::testing::TraceCapture trace;
    reinterpret_cast<Terminate>(descriptor->FunctionTable[1])(&ctl, 0);
    EXPECT_EQ(trace.saw("Data lost at the end, no queue: 3 records kept, 0 more not kept"),
              !agentCame);
    if (!agentCame) continue;
    EXPECT_TRUE(trace.saw("calling MVS_Deregister")) << "the end did not hand its records on";
    EXPECT_TRUE(eventually([&] { return ends.load() > endsBefore; }));
    EXPECT_EQ(recordsRead.load() - before, 3);
  }
}

// The identity of a live process other than this one, which stands for a
// restarted agent until `stop` is called.
struct OtherProcess {
  OtherProcess() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid = fork();
    if (pid == 0) {
      unsigned char bytes[hoz::kProcInfoBytes] = {};
      hoz::StoreProcInfo(bytes, hoz::ProcInfo());
      if (write(pipeEnds[1], bytes, sizeof bytes) != sizeof bytes) _exit(1);
      pause();
      _exit(0);
    }
    close(pipeEnds[1]);
    unsigned char bytes[hoz::kProcInfoBytes] = {};
    if (pid > 0 && read(pipeEnds[0], bytes, sizeof bytes) == sizeof bytes)
      identity = hoz::LoadProcInfo(bytes);
    close(pipeEnds[0]);
  }
  ~OtherProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  pid_t pid = -1;
  hoz::ProcInfo identity;
};

// A connection that ends without a call since its agent was replaced:
// what its queue holds goes to the new agent, which is told of the end.
TEST_F(Registration, AConnectionsEndHandsItsQueueToAnAgentThatReplacedTheOld) {
  int64_t now = 5'000'000;
  ClockAt clock(now);
  const PYLXIT* descriptor = nullptr;
  ASSERT_EQ(pylExitEntry(&descriptor), 1);
  auto* state = new ExitState;
  state->info.ElementType = hoz::kElementClient;
  std::memcpy(state->info.ObjName, "CLIENT", 6);
  testing::RegisterUntilAnswered(*state);
  ASSERT_TRUE(state->connected);
  const int readBefore = recordsRead;
  readsHeld = true;
  int sent = 0;
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  for (; sent < 10000 && cachedUnderGuard(*state) < 5; ++sent)
    DataOutput(*state, 4, alert, sizeof alert);
  ASSERT_EQ(cachedUnderGuard(*state), 5);
  // The anchor now names another live process: the agent restarted.
  const OtherProcess restarted;
  ASSERT_GT(restarted.pid, 0);
  hoz::ProcInfo running;
  underAnchorLock([&](hoz::Anchor& view) {
    running = hoz::LoadProcInfo(view.common_shm->AgentProcess);
    hoz::StoreProcInfo(view.common_shm->AgentProcess, restarted.identity);
  });
  readsHeld = false;
  const int endsBefore = ends.load();
  PYLXCTL ctl{};
  ctl.HandleContext = reinterpret_cast<uintptr_t>(state);
  using Terminate = int32_t (*)(PYLXCTL*, uint32_t);
  hoz::testing::TraceCapture trace;
  reinterpret_cast<Terminate>(descriptor->FunctionTable[1])(&ctl, 0);
  EXPECT_FALSE(trace.saw("Data lost at the end"));
  // The new agent's queue is told of the end.
  EXPECT_TRUE(eventually([&] { return ends.load() > endsBefore; }));
  EXPECT_TRUE(eventually([&] { return recordsRead - readBefore == sent; }))
      << recordsRead - readBefore << " of " << sent;
  underAnchorLock(
      [&](hoz::Anchor& view) { hoz::StoreProcInfo(view.common_shm->AgentProcess, running); });
}

TEST_F(Registration, ControlsCountDownOneMessageAtATime) {
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  const int index = state.registration->entryIndex;
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_TRUE(view.get_entry(index, 0));
    hoz::ApplicationEntry* entry = view.entry_shm;
    entry->EteControl = 2;
    entry->EteNumber = 3;
    entry->EteExpireTime = hoz::Store(hoz::AddTime(hoz::CurrentTime(), {3600, 0}));
  });
  state.info.InitDtl.SMCtrl.EteStyle = 1;
  std::vector<uint32_t> styles;
  for (int i = 0; i < 4; ++i) {
    PYLSMCTRL_3 control{};
    ASSERT_EQ(state.registration->GetCtrl(state, control), 0);
    styles.push_back(control.EteStyle & 3);
    EXPECT_STREQ(control.Tag, "0.1");
    EXPECT_STREQ(control.Catcher, "http://10.1.2.3:1920;");
  }
  EXPECT_EQ(styles, (std::vector<uint32_t>{2, 2, 1, 1}));
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_TRUE(view.get_entry(index, 0));
    EXPECT_EQ(view.entry_shm->EteControl, 0u);
  });
}

// The words the agent stores for a registration's controls, as it does,
// under the anchor lock.
struct Controls {
  int32_t component;
  int32_t summary;
  int32_t inflightRequests;
};

void storeControls(hoz::Anchor& view, int index, const Controls& controls) {
  ASSERT_TRUE(view.get_entry(index, 0));
  hoz::ApplicationEntry& e = *view.entry_shm;
  hoz::StoreControl(e.EteComponentRequests, controls.component);
  hoz::StoreControl(e.EteSummaryRequests, controls.summary);
  hoz::StoreControl(e.InflightRequests, controls.inflightRequests);
}

// While nothing counts down the styles come without the anchor lock: the
// look is made while the test holds the lock (a take would fail there).
TEST_F(Registration, QuietControlsAreReadWithoutTheAnchorLock) {
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  const int index = state.registration->entryIndex;
  state.info.InitDtl.SMCtrl.InFlight = 4;
  PYLSMCTRL_3 first{};
  ASSERT_EQ(state.registration->GetCtrl(state, first), 0) << "the first look takes the lock";
  const struct {
    Controls controls;
    uint32_t eteStyle;
    uint32_t inflightStyle;
  } cases[] = {
      {{1, 0, 0}, 2, 4 | 0x10}, {{0, 1, 0}, 1, 4 | 0x10}, {{1, 1, 0}, 2, 4 | 0x10},
      {{0, 0, 1}, 0, 4 | 0x10}, {{0, 0, 0}, 0, 4 | 0x10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.controls.component << c.controls.summary << c.controls.inflightRequests);
    underAnchorLock([&](hoz::Anchor& view) {
      storeControls(view, index, c.controls);
      PYLSMCTRL_3 control{};
      EXPECT_EQ(state.registration->GetCtrl(state, control), 0);
      EXPECT_EQ(control.EteStyle & 3, c.eteStyle);
      EXPECT_EQ(control.InFlightStyle, c.inflightStyle);
      EXPECT_STREQ(control.Tag, "0.1");
      EXPECT_STREQ(control.Catcher, "http://10.1.2.3:1920;");
    });
  }
  state.info.InitDtl.SMCtrl.InFlight = 0;
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_TRUE(view.get_entry(index, 0));
    view.entry_shm->EteControl = 2;
    view.entry_shm->EteNumber = 1;
    PYLSMCTRL_3 control{};
    EXPECT_NE(state.registration->GetCtrl(state, control), 0)
        << "a control that counts down is decided under the lock";
  });
  // The failed look marked the registration lost; a new one takes the entry.
  state.connected = 0;
}

// A table the agent grew holds the entry now: the first look after the move
// takes the lock and finds it there, the next ones need no lock again.
TEST_F(Registration, QuietControlsFollowTheEntryIntoAGrownTable) {
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(registered().connected) << i;
  ExitState& first = *states.front();
  PYLSMCTRL_3 control{};
  ASSERT_EQ(first.registration->GetCtrl(first, control), 0);
  ASSERT_TRUE(registered().connected) << "the eleventh grows the table";
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_EQ(view.common_shm->max_bc, 20u);
    storeControls(view, first.registration->entryIndex, {1, 0, 0});
    EXPECT_NE(first.registration->GetCtrl(first, control), 0) << "the move is looked at locked";
  });
  ASSERT_EQ(first.registration->GetCtrl(first, control), 0);
  EXPECT_EQ(control.EteStyle & 3, 2u);
  underAnchorLock([&](hoz::Anchor& view) {
    storeControls(view, first.registration->entryIndex, {0, 1, 0});
    EXPECT_EQ(first.registration->GetCtrl(first, control), 0);
    EXPECT_EQ(control.EteStyle & 3, 1u) << "read in the grown table";
  });
}

// The agent's threads store the words while the exit reads them: every look
// sees one of the stored states, and the last store is seen.
TEST_F(Registration, QuietControlsReadBesideTheAgentsStores) {
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  const int index = state.registration->entryIndex;
  PYLSMCTRL_3 control{};
  ASSERT_EQ(state.registration->GetCtrl(state, control), 0);
  std::atomic<bool> done{false};
  std::thread agentSide([&] {
    for (int i = 0; i < 2000; ++i)
      underAnchorLock([&](hoz::Anchor& view) { storeControls(view, index, {i % 2, 0, 0}); });
    underAnchorLock([&](hoz::Anchor& view) { storeControls(view, index, {1, 0, 0}); });
    done = true;
  });
  while (!done) {
    ASSERT_EQ(state.registration->GetCtrl(state, control), 0);
    ASSERT_TRUE((control.EteStyle & 3) == 0 || (control.EteStyle & 3) == 2) << control.EteStyle;
  }
  agentSide.join();
  ASSERT_EQ(state.registration->GetCtrl(state, control), 0);
  EXPECT_EQ(control.EteStyle & 3, 2u);
}

// Records a full ring sent to the local queue go into the ring at the
// next call of the exit that carries no record, once the ring has room.
TEST_F(Registration, QueuedRecordsMoveAtTheNextCallOfAnyKind) {
  const struct {
    const char* call;
    void (*make)(ExitState&);
  } calls[] = {
      {"status check",
       [](ExitState& state) {
         PYLETESTATUS status{};
         CheckStatus(state, &status);
       }},
      {"termination check",
       [](ExitState& state) {
         uint32_t terminate = 0;
         CheckTerm(state, &terminate);
       }},
  };
  for (const auto& c : calls) {
    ExitState& state = registered();
    ASSERT_TRUE(state.connected) << c.call;
    readsHeld = true;
    unsigned char alert[hoz::kAlertHeaderBytes] = {};
    for (int i = 0; i < 10000 && state.registration->dataQueue->CachedCount() == 0; ++i)
      DataOutput(state, 4, alert, sizeof alert);
    ASSERT_GT(state.registration->dataQueue->CachedCount(), 0) << c.call;
    readsHeld = false;
    EXPECT_TRUE(eventually([&] {
      c.make(state);
      return state.registration->dataQueue->CachedCount() == 0;
    })) << c.call;
    EXPECT_TRUE(state.connected) << c.call;
  }
}

// Records written, under the guard as a call writes them, while the agent
// reads nothing, until some are queued in the process.
void queueLocally(ExitState& state) {
  readsHeld = true;
  unsigned char alert[hoz::kAlertHeaderBytes] = {};
  for (int i = 0; i < 10000 && cachedUnderGuard(state) == 0; ++i) {
    const std::lock_guard held(state.guard);
    DataOutput(state, 4, alert, sizeof alert);
  }
  readsHeld = false;
}

// A connection that makes no call at all: the exit's timer moves its queued
// records, taking the connection's guard as the calls do.
TEST_F(Registration, QueuedRecordsMoveOnTheTimerWithoutACall) {
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  WatchConnection(state);
  queueLocally(state);
  ASSERT_GT(cachedUnderGuard(state), 0);
  EXPECT_TRUE(eventually([&] { return cachedUnderGuard(state) == 0; }))
      << "the queued records stayed at home";
  ForgetConnection(state);
  const std::lock_guard held(state.guard);
  EXPECT_TRUE(state.connected);
}

// The agent found gone with records queued in the process, by a record, a
// check or the timer's look: they are kept, ahead of the record that found
// it gone, and reach the agent found next; none is lost or read twice.
TEST_F(Registration, RecordsQueuedWhenTheAgentGoesAreKeptForTheNextAgent) {
  const std::vector<unsigned char> record(100, 9);
  const struct {
    const char* call;
    void (*make)(ExitState&, const std::vector<unsigned char>&);
    size_t added;  // the call's own record, kept behind the queued ones
  } calls[] = {
      {"record",
       [](ExitState& state, const std::vector<unsigned char>& r) {
         DataOutput(state, 4, r.data(), static_cast<uint32_t>(r.size()));
       },
       1},
      {"status check",
       [](ExitState& state, const std::vector<unsigned char>&) {
         PYLETESTATUS status{};
         CheckStatus(state, &status);
       },
       0},
      {"timer", [](ExitState& state, const std::vector<unsigned char>&) { MoveOnTimer(state); }, 0},
  };
  int64_t now = 5'000'000;
  ClockAt clock(now);
  const hoz::ProcInfo gone = endedProcess();
  for (const auto& c : calls) {
    ExitState& state = registered();
    ASSERT_TRUE(state.connected) << c.call;
    // The agent reads nothing until the ring is full and a few wait in the
    // process; what the ring holds it reads later, as a live agent would.
    const int readBefore = recordsRead;
    readsHeld = true;
    int sent = 0;
    unsigned char alert[hoz::kAlertHeaderBytes] = {};
    for (; sent < 10000 && cachedUnderGuard(state) < 5; ++sent) {
      const std::lock_guard held(state.guard);
      DataOutput(state, 4, alert, sizeof alert);
    }
    const size_t queued = static_cast<size_t>(cachedUnderGuard(state));
    ASSERT_EQ(queued, 5u) << c.call;
    hoz::ProcInfo running;
    underAnchorLock([&](hoz::Anchor& view) {
      running = hoz::LoadProcInfo(view.common_shm->AgentProcess);
      hoz::StoreProcInfo(view.common_shm->AgentProcess, gone);
    });
    {
      const std::lock_guard held(state.guard);
      c.make(state, record);
      EXPECT_FALSE(state.connected) << c.call;
      EXPECT_EQ(state.kept.count(), queued + c.added) << c.call;
      EXPECT_EQ(state.kept.lost(), 0u) << c.call;
      EXPECT_TRUE(TimerWorkWaiting(state)) << c.call;
    }
    underAnchorLock(
        [&](hoz::Anchor& view) { hoz::StoreProcInfo(view.common_shm->AgentProcess, running); });
    readsHeld = false;
    now += kRegistrationRetryMillis;
    testing::RegisterUntilAnswered(state);
    ASSERT_TRUE(state.connected) << c.call;
    EXPECT_TRUE(state.kept.empty()) << c.call;
    EXPECT_TRUE(eventually([&] {
      const std::lock_guard held(state.guard);
      MoveQueuedRecords(state);
      return recordsRead - readBefore == sent + static_cast<int>(c.added);
    })) << c.call
        << ": " << recordsRead - readBefore << " of " << sent + c.added;
  }
}

// While no connection has records queued the timer sleeps through its
// intervals (it woke five times in the span at two a second), and the
// first records queued wake it.
TEST_F(Registration, TheTimerSleepsUntilRecordsAreQueued) {
  ExitState& state = registered();
  ASSERT_TRUE(state.connected);
  WatchConnection(state);
  ASSERT_TRUE(eventually([] {
    const pid_t tid = TimerThreadForTesting();
    return tid != 0 && vela_test::threadSleeps(tid);
  }));
  const pid_t tid = TimerThreadForTesting();
  // Its first interval's look, after which it sleeps for good.
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kQueueTimerMillis));
  const int64_t before = vela_test::threadWakeups(tid);
  std::this_thread::sleep_for(std::chrono::milliseconds(5 * kQueueTimerMillis));
  const int64_t after = vela_test::threadWakeups(tid);
  queueLocally(state);
  ASSERT_GT(cachedUnderGuard(state), 0);
  EXPECT_TRUE(eventually([&] { return cachedUnderGuard(state) == 0; }))
      << "the queued records stayed at home";
  ForgetConnection(state);
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 1) << "the timer woke while nothing was queued";
}

TEST_F(Registration, AKilledProcessLeavesItsEntryFreeForTheNext) {
  const int before = ends.load();
  const pid_t child = fork();
  if (child == 0) {
    ExitState state;
    testing::RegisterUntilAnswered(state);
    if (!state.connected) _exit(1);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child registered";
  ASSERT_TRUE(eventually([&] { return ends.load() > before; }));
  int32_t freed = hoz::kNoEntry;
  underAnchorLock([&](hoz::Anchor& view) {
    freed = view.common_shm->free_index;
    EXPECT_EQ(view.common_shm->active_index, hoz::kNoEntry);
  });
  ExitState& next = registered();
  ASSERT_TRUE(next.connected);
  EXPECT_EQ(next.registration->entryIndex, freed);
}

// An attach the agent cannot complete (here a queue size another process
// damaged; at the bound, no mapping left to the agent) gives the entry
// back: a connection that keeps trying reuses it, and no retry leaves one
// more entry attached to nobody, the table growing without end.
TEST_F(Registration, AnAttachThatFailsGivesItsEntryBack) {
  ExitState& state = awaitingClient();
  ASSERT_TRUE(state.registration && state.registration->awaiting());
  const int32_t taken = state.registration->entryIndex;
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_TRUE(view.get_entry(taken, 0));
    view.entry_shm->DqSize = UINT32_MAX;
  });
  const int before = ends.load();
  startDiscovery();
  agent->LookAtTables();
  ASSERT_TRUE(eventually([&] { return ends.load() > before; }));
  underAnchorLock([&](hoz::Anchor& view) {
    EXPECT_EQ(view.common_shm->free_index, taken);
    EXPECT_EQ(view.common_shm->active_index, hoz::kNoEntry);
    ASSERT_TRUE(view.get_entry(taken, 0));
    EXPECT_EQ(view.entry_shm->flags, 0u);
  });
  ExitState& next = registered();
  ASSERT_TRUE(next.connected);
  EXPECT_EQ(next.registration->entryIndex, taken);
}

TEST_F(Registration, ThePublishedEntryHoldsNoPointerAndNoCredential) {
  static const char user[] = "cn=binder,o=demo";
  static const char password[] = "secret-of-the-directory";
  PYLINITDTL details{};
  details.Version = 5;
  details.DirectoryUser = user;
  details.DirectoryPassword = password;
  auto state = std::make_unique<ExitState>();
  WriteInitDtlImage(state->info.InitDtl, details);
  testing::RegisterUntilAnswered(*state);
  ASSERT_TRUE(state->connected);
  const int index = state->registration->entryIndex;
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_TRUE(view.get_entry(index, 0));
    const std::string bytes(reinterpret_cast<const char*>(view.entry_shm),
                            hoz::kApplicationEntryBytes);
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(bytes.find("binder"), std::string::npos);
    for (size_t at = 0; at + sizeof(void*) <= bytes.size(); ++at) {
      uintptr_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      ASSERT_NE(word, reinterpret_cast<uintptr_t>(user));
      ASSERT_NE(word, reinterpret_cast<uintptr_t>(password));
    }
  });
  states.push_back(std::move(state));
}

// With every entry taken, what a newcomer finds in the anchor decides: an
// agent not ready yet, or a wait for room past MaxWait, is no room (counted
// for the agent's report); another process already waiting for room within
// MaxWait sends this one back to try at its next report.
struct NoRoomCase {
  const char* name;
  uint32_t ready;
  uint32_t pending;
  uint32_t maxWait;
  int reason;
  bool noRoomReported;
};

void PrintTo(const NoRoomCase& c, std::ostream* out) { *out << c.name; }

class RegistrationWithoutRoom : public Registration,
                                public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(RegistrationWithoutRoom, GivesTheCaseReason) {
  const NoRoomCase& c = GetParam();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(registered().connected) << i;
  stopDiscovery();
  uint32_t noRoomBefore = 0;
  underAnchorLock([&](hoz::Anchor& view) {
    ASSERT_EQ(view.common_shm->free_index, hoz::kNoEntry);
    noRoomBefore = view.common_shm->noroom;
    view.common_shm->Ready = c.ready;
    view.common_shm->ApplicationsPending = c.pending;
    view.common_shm->MaxWait = c.maxWait;
  });
  hoz::testing::TraceCapture trace;
  ExitState state;
  InlineServiceAnchor anchor(state);
  EXPECT_EQ(anchor.reason, c.reason);
  EXPECT_FALSE(anchor.connected);
  EXPECT_EQ(trace.saw("Function(noRoom) Detail(HOZRC_FAILED_NOROOM)"), c.noRoomReported);
  underAnchorLock([&](hoz::Anchor& view) {
    EXPECT_EQ(view.common_shm->noroom, noRoomBefore + (c.noRoomReported ? 1 : 0));
    view.common_shm->Ready = 1;
    view.common_shm->ApplicationsPending = 0;
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistrationWithoutRoom,
                         ::testing::Values(NoRoomCase{"AgentNotReady", 0, 0, 120,
                                                      hoz::HOZRC_FAILED_NOROOM - 10000, true},
                                           NoRoomCase{"AnotherWaitsForRoom", 1, 1, 120, 24, false},
                                           NoRoomCase{"AnotherWaitedPastMaxWait", 1, 1, 0,
                                                      hoz::HOZRC_FAILED_NOROOM - 10000, true}),
                         [](const ::testing::TestParamInfo<NoRoomCase>& info) {
                           return info.param.name;
                         });

// An agent that has not grown the full table (busy, or stopped) holds no
// report up: the try that asked for room returns at once for a later report,
// which takes the new entry once the agent has made it; a request unserved
// for MaxWait is given up.
TEST_F(Registration, ARequestForRoomHoldsNoCallUp) {
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(registered().connected) << i;
  stopDiscovery();
  hoz::testing::TraceCapture trace;
  ExitState state;
  std::memcpy(state.info.ObjName, "CLIENT", 6);
  std::atomic<int> reason{-100};
  std::thread attempt([&] { reason = InlineServiceAnchor(state).reason; });
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (reason.load() == -100 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  const int first = reason.load();
  if (first == -100) underAnchorLock([](hoz::Anchor& view) { view.common_shm->MaxWait = 0; });
  attempt.join();
  ASSERT_EQ(first, 24) << "-100: the try waited for the agent to grow the table";
  EXPECT_TRUE(state.roomAsked);
  underAnchorLock([&](hoz::Anchor& view) {
    EXPECT_EQ(view.common_shm->ApplicationsPending, 1u);
    EXPECT_EQ(view.common_shm->free_index, hoz::kNoEntry);
  });
  // The agent's discovery runs again and grows the table.
  startDiscovery();
  ASSERT_TRUE(eventually([&] {
    bool served = false;
    underAnchorLock([&](hoz::Anchor& view) { served = view.common_shm->ApplicationsPending == 0; });
    return served;
  }));
  testing::RegisterUntilAnswered(state);
  ASSERT_TRUE(state.connected);
  EXPECT_EQ(state.registration->entryIndex, 10);
  EXPECT_FALSE(state.roomAsked);

  // Full again, and nothing serves: past MaxWait the request is given up.
  for (int i = 11; i < 20; ++i) ASSERT_TRUE(registered().connected) << i;
  stopDiscovery();
  ExitState late;
  std::memcpy(late.info.ObjName, "CLIENT", 6);
  EXPECT_EQ(InlineServiceAnchor(late).reason, 24);
  underAnchorLock([](hoz::Anchor& view) { view.common_shm->MaxWait = 0; });
  late.agent = hoz::ProcInfo(static_cast<const hoz::ProcInfo*>(nullptr));  // as each try does
  EXPECT_EQ(InlineServiceAnchor(late).reason, hoz::HOZRC_FAILED_WAIT - 10000);
  EXPECT_TRUE(trace.saw("Detail(HOZRC_FAILED_WAIT)"));
  EXPECT_FALSE(late.roomAsked);
  underAnchorLock([](hoz::Anchor& view) {
    view.common_shm->MaxWait = 120;
    view.common_shm->ApplicationsPending = 0;
  });
}

// The exit waits MaxWait seconds; the agent attaches only while fewer than
// MaxWait - 10 have passed since it registered.
TEST(Attach, OnlyWhileTheExitStillWaits) {
  hoz::testing::initializeOwnInstance();
  hoz::SetServiceRoutines({addService, removeService});
  struct Case {
    int32_t waited;
    int reason;
  };
  for (const Case c : {Case{109, 0}, Case{110, 3}}) {
    hoz::InitAnchor agent(hoz::kAgentEntryBytes, 10 * hoz::kApplicationEntryBytes,
                          2 * hoz::kSubsystemEntryBytes, 20480, 10, 2, 120);
    ASSERT_TRUE(agent.valid);
    hoz::Notify exitEvent(2, 1);
    const int32_t index = agent.TakeFreeApplication();
    ASSERT_EQ(index, 0);
    hoz::ApplicationEntry& e = *agent.entry_shm;
    e.DqSize = 20480;
    e.DqFlags = 0x60;
    e.RegistrationTime =
        hoz::Store(hoz::SubtractTime(hoz::CurrentTime(), {static_cast<uint32_t>(c.waited), 0}));
    exitEvent.GetInfo(&e.ClientEvent);
    hoz::AvoAnchor avo(index);
    EXPECT_EQ(avo.reason, c.reason) << c.waited;
    EXPECT_EQ(avo.valid, c.reason == 0 ? 1 : 0);
    if (c.reason == 3) {
      EXPECT_EQ(agent.common_shm->free_index, index) << "the entry went back to the free list";
      EXPECT_EQ(agent.common_shm->active_index, hoz::kNoEntry);
    } else {
      EXPECT_EQ(exitEvent.wait(), 0) << "the exit was told";
      avo.Clean();
    }
  }
}

}  // namespace
}  // namespace hozspipe
