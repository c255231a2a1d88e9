// Waiting gets sleep until something comes: a process that ends holding a
// message wakes them through the death watch, and where the gets look for
// dead owners themselves, the look goes on when the get that made it
// leaves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "oslayer/answer_pace.h"
#include "oslayer/clock.h"
#include "oslayer/wait_cancel.h"
#include "qmgr/queue_manager.h"
#include "shared/waiter_table.h"
#include "tests/held_by_child.h"
#include "tests/store_fixture.h"
#include "vela_test/poll_within.h"
#include "vela_test/thread_wakeups.h"

namespace {

using mqs::GetRequest;
using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QueueManager;

// A get waiting on its own thread, until it ends.
class WaitingGet {
 public:
  WaitingGet(QueueManager& qm, const std::string& queue, int64_t waitMillis) {
    thread_ = std::thread([this, &qm, queue, waitMillis] {
      tid_ = gettid();
      GetRequest request;
      request.queue = queue;
      request.buffer = buffer_;
      request.bufferSize = sizeof buffer_;
      request.deadlineMillis = osl::wallClockMillis() + waitMillis;
      MessageRecord found;
      outcome_ = qm.get(request, found);
      data_.assign(buffer_, found.dataLength());
      ended_ = true;
    });
  }
  ~WaitingGet() {
    if (thread_.joinable()) thread_.join();
  }
  pid_t tid() const { return tid_; }
  bool sleeps() const { return tid_ != 0 && !ended_ && vela_test::threadSleeps(tid_); }
  bool ended() const { return ended_; }
  // What the get found, once it ended.
  std::string result() {
    thread_.join();
    return outcome_ == Outcome::Done ? data_ : "";
  }

 private:
  std::atomic<pid_t> tid_{0};
  std::atomic<bool> ended_{false};
  char buffer_[64] = {};
  Outcome outcome_ = Outcome::NoMessage;
  std::string data_;
  std::thread thread_;
};

class QmgrOwnerWatchTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    qm_ = std::make_unique<QueueManager>(folder_, "QM");
  }
  void TearDown() override {
    qm_.reset();
    QmgrFolderTest::TearDown();
  }
  void put(const std::string& queue, const std::string& data) {
    MessageRecord m;
    m.data.assign(data.begin(), data.end());
    ASSERT_EQ(qm_->put(queue, m, 0), Outcome::Done);
  }
  std::unique_ptr<QueueManager> qm_;
};

// The thread of this process that watches the table of lives.
pid_t lifeWatchThread() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == mqs::DeathWatch::kThreadName)
      return static_cast<pid_t>(std::stol(task.path().filename().string()));
  }
  return 0;
}

// Three gets wait for two seconds in which nothing comes: none of them, nor
// the thread that watches the table of lives, wakes to look for dead
// owners (a look every quarter second woke eight times in them).
TEST_F(QmgrOwnerWatchTest, NoWaitingGetWakesWhileNothingComes) {
  const std::vector<std::string> queues = {"Q1", "Q2", "Q3"};
  std::vector<std::unique_ptr<WaitingGet>> gets;
  for (const std::string& queue : queues) {
    ASSERT_TRUE(qm_->defineQueue(queue, ""));
    gets.push_back(std::make_unique<WaitingGet>(*qm_, queue, 60000));
  }
  const auto allSleep = [&] {
    return std::all_of(gets.begin(), gets.end(), [](const auto& g) { return g->sleeps(); });
  };
  ASSERT_TRUE(vela_test::waitUntil(allSleep));
  std::vector<int64_t> before;
  for (const auto& g : gets) before.push_back(vela_test::threadWakeups(g->tid()));
  const pid_t watch = lifeWatchThread();
  ASSERT_NE(watch, 0) << "no thread watches the table of lives";
  const int64_t watchBefore = vela_test::threadWakeups(watch);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const int64_t watchWoken = vela_test::threadWakeups(watch) - watchBefore;
  std::vector<int64_t> woken;
  for (size_t i = 0; i < gets.size(); ++i)
    woken.push_back(vela_test::threadWakeups(gets[i]->tid()) - before[i]);
  for (size_t i = 0; i < gets.size(); ++i) put(queues[i], "for " + queues[i]);
  for (size_t i = 0; i < gets.size(); ++i) EXPECT_EQ(gets[i]->result(), "for " + queues[i]);
  for (size_t i = 0; i < gets.size(); ++i)
    EXPECT_LE(woken[i], 2) << "the get of " << queues[i] << " woke while nothing came";
  EXPECT_LE(watchWoken, 2) << "the watch of the table of lives woke while nothing came";
}

// A get without limit in a process the death watch does not cover (a child
// of the one that made the queue manager) sleeps in slices between its
// looks for dead owners: a slice that runs out is no end of the get and
// leaves what the get's pace learnt, until a cancel ends the get.
TEST_F(QmgrOwnerWatchTest, TheSlicesOfAnEndlessGetKeepWhatItsPaceLearnt) {
  ASSERT_TRUE(qm_->defineQueue("IDLE", ""));
  const pid_t child = fork();
  if (child == 0) {
    osl::waitCancelDescriptor();
    signal(SIGUSR1, [](int) { osl::cancelWaits(); });
    osl::AnswerPace pace(mqs::WaiterTable::kMostLookMicros);
    for (int i = 0; i < 16; ++i) pace.answered(20);
    GetRequest request;
    char buffer[16];
    request.queue = "IDLE";
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.deadlineMillis = -1;
    request.cancellable = true;
    request.pace = &pace;
    MessageRecord found;
    const Outcome outcome = qm_->get(request, found);
    _exit(outcome == Outcome::Cancelled && pace.typicalMicros() == 20 ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  // Asleep, then woken at a slice's end and asleep again.
  const auto sleeps = [child] { return vela_test::threadSleeps(child, child); };
  const bool slept = vela_test::waitUntil(sleeps);
  const int64_t before = vela_test::threadWakeups(child, child);
  const bool sliced = slept && vela_test::waitUntil([&] {
                        return vela_test::threadWakeups(child, child) > before && sleeps();
                      });
  kill(child, sliced ? SIGUSR1 : SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(sliced) << "no slice of the get ran out";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the get was not cancelled or its pace forgot";
}

// A get that waits long gets the message of a process that ends holding
// it, woken by the end alone: one killed with its queue manager open, and
// one that let the queue manager go (the message stays held) and lived on.
TEST_F(QmgrOwnerWatchTest, AHolderThatEndsGivesItsMessageToAGetThatWaitsLong) {
  struct Case {
    const char* name;
    const char* queue;
    bool letsGo;
  };
  for (const Case& c : {Case{"killed", "Q1", false}, Case{"let go, then killed", "Q2", true}}) {
    ASSERT_TRUE(qm_->defineQueue(c.queue, "")) << c.name;
    put(c.queue, "held");
    const vela_test::HoldingChild child =
        childHoldingAGet(folder_, c.queue, false, false, c.letsGo);
    ASSERT_EQ(child.said, 'y') << c.name;
    WaitingGet waiting(*qm_, c.queue, 120000);
    ASSERT_TRUE(vela_test::waitUntil([&] { return waiting.sleeps(); })) << c.name;
    ASSERT_FALSE(waiting.ended()) << c.name;
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    EXPECT_EQ(waiting.result(), "held") << c.name;
  }
}

// The get that looked leaves; the one left waiting takes the look over and
// gets the message of a process that dies after that.
TEST_F(QmgrOwnerWatchTest, TheLookGoesOnWhenTheGetThatLookedLeaves) {
  ASSERT_TRUE(qm_->defineQueue("SHORT", ""));
  ASSERT_TRUE(qm_->defineQueue("Q", ""));
  put("Q", "held");
  const vela_test::HoldingChild child = childHoldingAGet(folder_, "Q");
  ASSERT_EQ(child.said, 'y');
  {
    WaitingGet looking(*qm_, "SHORT", 3000);
    ASSERT_TRUE(vela_test::waitUntil([&] { return looking.sleeps(); }));
    WaitingGet left(*qm_, "Q", 8000);
    ASSERT_TRUE(vela_test::waitUntil([&] { return left.sleeps(); }));
    EXPECT_EQ(looking.result(), "");
    ASSERT_FALSE(left.ended());
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    EXPECT_EQ(left.result(), "held");
  }
}

}  // namespace
