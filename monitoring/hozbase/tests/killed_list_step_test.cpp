// Processes killed between any two stores of a list step, and inside an
// entry's filling: the agent's next pass finds every entry in exactly one
// list, none linked half written, and the next registration works.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "child_process.h"
#include "hozbase/init_anchor.h"
#include "hozbase/lock.h"
#include "trace_capture.h"

namespace hoz {
namespace {

constexpr uint32_t kEntries = 5;
constexpr char kMark[] = "filled whole";

std::atomic<int> killAt{0};
std::atomic<int> stores{0};

void killAtItsStore(int) {
  if (++stores == killAt) kill(getpid(), SIGKILL);
}

// Writes the mark a byte at a time, each byte a point a kill may hit.
void fillWithMark(ApplicationEntry& e) {
  std::memset(e.InlineService.NodeName, 0, sizeof e.InlineService.NodeName);
  for (size_t i = 0; i < sizeof kMark; ++i) {
    e.InlineService.NodeName[i] = kMark[i];
    ListStored(0);
  }
}

const ApplicationEntry* at(InitAnchor& agent, int32_t index) {
  return agent.ValidApplicationIndex(index) && agent.get_entry2(index) ? agent.entry2_shm : nullptr;
}

// Every entry in exactly one list, the active list linked both ways, free
// entries unflagged, and every active one flagged and filled whole.
std::string listFaults(InitAnchor& agent) {
  std::string faults;
  std::set<int32_t> seen;
  const AgentEntry& a = *agent.common_shm;
  int32_t before = kNoEntry;
  for (int32_t i = a.active_index; i != kNoEntry; i = at(agent, i)->next) {
    if (!at(agent, i) || !seen.insert(i).second)
      return faults + "active list broken at " + std::to_string(i) + "; ";
    const ApplicationEntry& e = *at(agent, i);
    if (e.prev != before) faults += "prev of " + std::to_string(i) + "; ";
    if ((e.flags & (kEntryNew | kEntryAttached)) == 0)
      faults += "unflagged " + std::to_string(i) + "; ";
    if (std::strcmp(e.InlineService.NodeName, kMark) != 0)
      faults += "half written " + std::to_string(i) + "; ";
    before = i;
  }
  for (int32_t i = a.free_index; i != kNoEntry; i = at(agent, i)->next) {
    if (!at(agent, i) || !seen.insert(i).second)
      return faults + "free list broken or shared at " + std::to_string(i) + "; ";
    const ApplicationEntry& e = *at(agent, i);
    if (e.flags != 0 || e.prev != kNoEntry) faults += "free " + std::to_string(i) + " marked; ";
  }
  if (seen.size() != a.max_bc) faults += "lost entries: " + std::to_string(a.max_bc - seen.size());
  return faults;
}

enum class Step { Take, Release };

struct Killed {
  Step step;
  int store;  // the store after which the process dies
};

class KilledListStep : public ::testing::TestWithParam<Killed> {};

TEST_P(KilledListStep, LeavesEveryEntryInOneListAfterThePass) {
  testing::initializeOwnInstance();
  testing::TraceCapture trace;
  InitAnchor agent(kAgentEntryBytes, kEntries * kApplicationEntryBytes, 2 * kSubsystemEntryBytes,
                   20480, kEntries, 2, 120);
  ASSERT_TRUE(agent.valid);
  // Three registered, so every link of a step has a neighbour to change:
  // the active list runs 2, 1, 0 and the one released is in its middle.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(agent.TakeFreeApplication(fillWithMark), kNoEntry);
    agent.entry_shm->flags = kEntryAttached;
  }
  const int32_t middle = 1;
  ASSERT_EQ(listFaults(agent), "");
  testing::ChildProcess changing([&](int report) {
    Lock anchorLock(agent.common_shm->AnchorLock);
    if (!anchorLock.valid || anchorLock.lock() != 0) testing::ChildProcess::say(report, 'x');
    killAt = GetParam().store;
    WatchListStores(killAtItsStore);
    if (GetParam().step == Step::Take)
      agent.TakeFreeApplication(fillWithMark);
    else
      agent.ReleaseApplication(middle);
    testing::ChildProcess::say(report, 'D');  // not killed: the step has fewer stores
    testing::ChildProcess::linger();
  });
  const char said = changing.next();
  changing.end(true);
  ASSERT_NE(said, 'x');

  // The lock is taken from the dead holder; the pass mends and attaches
  // nothing new (a whole registration's entry has no router here).
  agent.LookAtTables();
  const int pass = agent.WaitForNewInlineService();
  EXPECT_TRUE(pass == 0 || pass == 29) << pass;
  EXPECT_EQ(listFaults(agent), "") << "killed after store " << GetParam().store;
  // The next registration takes a free entry, and the lists stay whole.
  const int32_t taken = agent.TakeFreeApplication(fillWithMark);
  EXPECT_NE(taken, kNoEntry);
  EXPECT_EQ(listFaults(agent), "");
  WatchListStores(nullptr);
}

std::vector<Killed> everyStore() {
  std::vector<Killed> cases;
  // The take's fill writes 13 bytes, each counted, before its six stores.
  for (int store = 1; store <= static_cast<int>(sizeof kMark) + 6; ++store)
    cases.push_back({Step::Take, store});
  for (int store = 1; store <= 6; ++store) cases.push_back({Step::Release, store});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Stores, KilledListStep, ::testing::ValuesIn(everyStore()),
                         [](const auto& info) {
                           return std::string(info.param.step == Step::Take ? "Take" : "Release") +
                                  std::to_string(info.param.store);
                         });

}  // namespace
}  // namespace hoz
