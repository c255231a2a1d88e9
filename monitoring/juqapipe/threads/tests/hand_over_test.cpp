// The router's and the cache thread's meeting over one ring, without an
// agent: records the router reads while the cache thread works join the
// slot it has not taken yet.
#include "threads/hand_over.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "hozbase/cache_item.h"
#include "queue_ends.h"
#include "vela_test/shell_command.h"
#include "vela_test/thread_wakeups.h"

namespace {

using namespace std::chrono_literals;
using hoz::testing::infoOf;

using vela_test::waitUntil;

// An attached process over the reader's end of a ring of this process.
class RingProcess : public hoz::AttachedProcess {
 public:
  explicit RingProcess(hoz::testing::ReaderEnd& end) : AttachedProcess("test", 0) {
    agentEvent = std::make_unique<hoz::Notify>(infoOf(end.readerEvent));
    dataQueue =
        std::make_unique<hoz::DataQueue>("ring", &end.memory, 0, agentEvent.get(), &end.writerEvent,
                                         &end.lock, 0, 1, hoz::MakeCacheItem);
  }
  int FreeEntry() override { return 0; }
};

// Holds the cache thread on the first record until opened; keeps the
// first byte of each record it is given.
class Gate {
 public:
  void take(hoz::CacheItem* item) {
    std::unique_lock<std::mutex> hold(mutex);
    seen.push_back(item->data[0]);
    changed.notify_all();
    changed.wait(hold, [&] { return open; });
    hoz::BeginAddUsers(&item);
    hoz::EndAddUsers(&item);
  }
  void Open() {
    std::lock_guard<std::mutex> hold(mutex);
    open = true;
    changed.notify_all();
  }
  std::vector<unsigned char> Seen() {
    std::lock_guard<std::mutex> hold(mutex);
    return seen;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<unsigned char> seen;
  bool open = false;
};

struct CacheArgs {
  RingProcess* process;
  Gate* gate;
};

int cacheThread(void* argument) {
  auto* args = static_cast<CacheArgs*>(argument);
  juq::ProcessHandedOver(*args->process, [&](hoz::CacheItem* item) { args->gate->take(item); });
  return 0;
}

TEST(HandOver, RecordsReadWhileTheCacheThreadWorksJoinTheSlotItHasNotTaken) {
  hoz::testing::ReaderEnd end(0);
  ASSERT_TRUE(end.reader.valid);
  RingProcess process(end);
  ASSERT_TRUE(process.dataQueue->valid);
  Gate gate;
  CacheArgs args{&process, &gate};
  ASSERT_EQ(
      hoz::StartNamedThread(&process.workerThread, cacheThread, &args, __FILE__, __LINE__, "Cache"),
      hoz::kThreadOk);
  juq::RouteResult route;
  std::thread router([&] { route = juq::RouteRecords(process, true, nullptr); });
  hoz::testing::WriterEnd writer(end);
  const hoz::DataQueue& ring = writer.writer;
  const auto drained = [&] {
    return std::atomic_ref<uint32_t>(ring.dqi_ptr->room).load() == ring.max;
  };
  const auto write = [&](unsigned char first) {
    std::vector<unsigned char> record = hoz::testing::pattern(40, first);
    ASSERT_EQ(writer.writer.write(&writer.writerReports, 4, record.data(), 40), 0);
  };
  write(0);
  ASSERT_TRUE(waitUntil([&] { return gate.Seen().size() == 1; }));  // the first list, held
  // Each read while the cache thread works on the first list: the first
  // fills the slot, the others join it.
  for (unsigned char record = 1; record <= 5; ++record) {
    write(record);
    ASSERT_TRUE(waitUntil(drained)) << "record " << int{record} << " was not read";
  }
  EXPECT_TRUE(waitUntil(
      [&] {
        std::lock_guard<std::mutex> hold(process.cacheMutex);
        return process.handOver && process.handOver->Count() == 5 && !process.routerHolds;
      },
      10s))
      << "the router holds records of its own while the slot waits";
  gate.Open();
  ASSERT_TRUE(waitUntil([&] { return gate.Seen().size() == 6; }));
  EXPECT_EQ(gate.Seen(), (std::vector<unsigned char>{0, 1, 2, 3, 4, 5}));
  process.Terminate(nullptr);
  router.join();
  EXPECT_EQ(route.endCode, 3);
  EXPECT_EQ(route.flushResult, 0);
}

// While the service is being added, a quiet ring leaves the router asleep
// until the end of the adding raises it.
TEST(HandOver, TheHoldWhileAddingSleepsUntilTheAddingEnds) {
  hoz::testing::ReaderEnd end(0);
  ASSERT_TRUE(end.reader.valid);
  RingProcess process(end);
  ASSERT_TRUE(process.dataQueue->valid);
  hoz::testing::WriterEnd writer(end);
  std::atomic<bool> adding{true};
  std::atomic<pid_t> routerThread{0};
  std::atomic<bool> held{false};
  std::thread router([&] {
    routerThread = gettid();
    juq::HoldWhileAdding(process, adding);
    held = true;
  });
  ASSERT_TRUE(
      waitUntil([&] { return routerThread != 0 && vela_test::threadSleeps(routerThread); }));
  const int64_t before = vela_test::threadWakeups(routerThread);
  // One measured second of adding with nothing written.
  std::this_thread::sleep_for(1s);
  const int64_t after = vela_test::threadWakeups(routerThread);
  EXPECT_FALSE(held);
  adding = false;
  process.RaiseNotify();
  EXPECT_TRUE(waitUntil([&] { return held.load(); }, 10s)) << "the end of the adding woke nobody";
  router.join();
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 3) << "woken that often while the adding ran";
}

}  // namespace
