// The failure trace's ring under writers racing the exclusive user.
#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/failure_trace.h"
#include "core/tests/child_process.h"
#include "core/tests/test_support.h"

namespace pyl {
namespace {

class FfdcRing : public ::testing::Test {
 protected:
  void SetUp() override { ffdcReset(); }
  void TearDown() override {
    ffdcReset();
    unsetenv("PYLFFDCCTL");
  }
};

bool startRingTrace(uint32_t ringSize, uint32_t reinitialise = 0) {
  PYLFFDCINIT init{PYLFFDCINIT_SIGNATURE, 1, ringSize, 0, "dumps"};
  PYLFFDCSTATUS status{};
  return pylFfdcInitialize(&init, &status, reinitialise) == 1;
}

// A call's id names its writer (high bits) and the call; its argument bytes
// and exit value follow from the id, so a record shows whether it is whole.
constexpr uint32_t kWriterShift = 16;
constexpr uint32_t kMaxWriters = 256;

void traceCall(uint32_t id) {
  pylFfdcRecord(id, PYLFFDC_ENTRY,
                pylFfdcCaptureArgs("%d %d %d %d %d", id, id ^ 0x5A5A5A5Au, id + 2, id + 3, id + 4),
                0);
  pylFfdcRecord(id, PYLFFDC_EXIT_VALUE, nullptr, id);
}

std::array<uint32_t, 4> dataOf(const PYLFFDCRECORD& r) {
  std::array<uint32_t, 4> words;
  std::memcpy(words.data(), r.Data, sizeof words);
  return words;
}

bool neverWritten(const PYLFFDCRECORD& r) {
  static const PYLFFDCRECORD zero{};
  return std::memcmp(&r, &zero, sizeof r) == 0;
}

// Whole: as traceCall writes it, by the thread its id names.
bool whole(const PYLFFDCRECORD& r, const std::array<std::atomic<uint32_t>, kMaxWriters>& threads) {
  const uint32_t id = r.FunctionId;
  const uint32_t writer = id >> kWriterShift;
  if (writer >= kMaxWriters || r.Thread != threads[writer].load()) return false;
  using Words = std::array<uint32_t, 4>;
  if (r.Kind == PYLFFDC_EXIT_VALUE)
    return r.Sequence == 1 && r.Count == 1 && dataOf(r) == Words{id, 0, 0, 0};
  if (r.Kind != PYLFFDC_ENTRY || r.Count != 2) return false;
  if (r.Sequence == 1) return dataOf(r) == Words{id, id ^ 0x5A5A5A5Au, id + 2, id + 3};
  return r.Sequence == 2 && dataOf(r) == Words{id + 4, 0, 0, 0};
}

// Short-lived writer threads (their slots passed on to later ones) write
// two- and one-record groups while another thread copies the ring, grows
// it and resets and restarts the trace: every record copied is whole or was
// never written. A ring holds a round's records, so that no writer still at
// work is overtaken by another a lap ahead in the same place.
TEST_F(FfdcRing, WritersRacingCopiesResetsAndRestartsLeaveEveryRecordWhole) {
  setenv("PYLFFDCCTL", "DETAIL", 1);  // entries carry their 20 argument bytes
  constexpr uint32_t kAtOnce = 4, kRounds = 24, kCalls = 400;
  constexpr uint32_t kRoundRecords = kAtOnce * kCalls * 3;
  ASSERT_TRUE(startRingTrace(kRoundRecords));
  static_assert(kAtOnce * kRounds <= kMaxWriters);
  std::array<std::atomic<uint32_t>, kMaxWriters> threads{};
  std::atomic<bool> writing{true};
  std::atomic<uint32_t> broken{0}, checked{0}, failedStarts{0};
  std::thread racer([&] {
    std::vector<PYLFFDCRECORD> records(2 * kRoundRecords);
    for (uint32_t turn = 0; writing; ++turn) {
      const uint32_t count = ffdcCopyRecords(records.data(), static_cast<uint32_t>(records.size()));
      for (uint32_t i = 0; i < count && i < records.size(); ++i) {
        if (neverWritten(records[i])) continue;
        checked.fetch_add(1);
        if (!whole(records[i], threads)) broken.fetch_add(1);
      }
      if (turn % 8 == 3 && !startRingTrace(kRoundRecords + turn % kRoundRecords, 1))
        failedStarts.fetch_add(1);
      if (turn % 8 == 7) {
        ffdcReset();
        if (!startRingTrace(kRoundRecords + turn % 13)) failedStarts.fetch_add(1);
      }
    }
  });
  for (uint32_t round = 0; round < kRounds; ++round) {
    std::vector<std::thread> writers;
    for (uint32_t t = 0; t < kAtOnce; ++t) {
      const uint32_t writer = round * kAtOnce + t;
      writers.emplace_back([&threads, writer] {
        threads[writer] = static_cast<uint32_t>(pthread_self());
        for (uint32_t call = 1; call <= kCalls; ++call) traceCall(writer << kWriterShift | call);
        pylFfdcReleaseThread();
      });
    }
    for (std::thread& w : writers) w.join();
  }
  writing = false;
  racer.join();
  EXPECT_EQ(failedStarts.load(), 0u);
  EXPECT_EQ(broken.load(), 0u) << "of " << checked.load();
  EXPECT_GT(checked.load(), 0u);
}

// A thread that writes alone comes to own the ring; a second writer and a
// copier take it back while the first goes on. No record is lost or torn,
// and each thread's records keep their order.
TEST_F(FfdcRing, TheRingPassesBetweenOwnerAndOtherWritersLosingNoRecord) {
  constexpr uint32_t kAlone = 2000, kTogether = 2000, kRounds = 8, kCopyEvery = 32;
  constexpr uint32_t kRecords = kAlone + 2 * kTogether;
  std::array<std::atomic<uint32_t>, kMaxWriters> threads{};
  for (uint32_t round = 0; round < kRounds; ++round) {
    ffdcReset();  // runs are counted afresh
    ASSERT_TRUE(startRingTrace(kRecords));
    std::atomic<bool> together{false}, done{false};
    std::atomic<uint32_t> written{0};
    const uint32_t first = 2 * round, second = 2 * round + 1;
    auto write = [&threads, &written](uint32_t writer, uint32_t from, uint32_t to) {
      threads[writer] = static_cast<uint32_t>(pthread_self());
      for (uint32_t call = from; call < to; ++call) {
        const uint32_t id = writer << kWriterShift | call;
        pylFfdcRecord(id, PYLFFDC_EXIT_VALUE, nullptr, id);
        written.fetch_add(1, std::memory_order_relaxed);
      }
    };
    std::thread owner([&] {
      write(first, 1, kAlone + 1);
      together = true;
      write(first, kAlone + 1, kAlone + kTogether + 1);
    });
    std::thread other([&] {
      while (!together) std::this_thread::yield();
      write(second, 1, kTogether + 1);
    });
    std::thread copier([&] {
      std::vector<PYLFFDCRECORD> records(kRecords);
      // Each copy takes the ring back; copies paced by the writers' progress
      // keep a slow machine from spending the test in take-backs.
      uint32_t copiedAt = 0;
      while (!done) {
        while (!done && (!together || written.load() < copiedAt + kCopyEvery))
          std::this_thread::yield();
        copiedAt = written.load();
        ffdcCopyRecords(records.data(), kRecords);
      }
    });
    owner.join();
    other.join();
    done = true;
    copier.join();
    std::vector<PYLFFDCRECORD> records(kRecords);
    ASSERT_EQ(ffdcCopyRecords(records.data(), kRecords), kRecords);
    uint32_t last[2] = {0, 0};
    for (const PYLFFDCRECORD& r : records) {
      ASSERT_TRUE(whole(r, threads)) << r.FunctionId;
      const uint32_t writer = r.FunctionId >> kWriterShift;
      ASSERT_TRUE(writer == first || writer == second);
      uint32_t& previous = last[writer - first];
      ASSERT_EQ(r.FunctionId & 0xFFFF, previous + 1);  // in order, none missing
      previous = r.FunctionId & 0xFFFF;
    }
    EXPECT_EQ(last[0], kAlone + kTogether);
    EXPECT_EQ(last[1], kTogether);
  }
}

// The writers of a traced call's own records (its entry without arguments,
// its exit, an exit value) write the bytes pylFfdcRecord writes for the
// same kind, both before the thread owns the ring and once it does.
TEST_F(FfdcRing, TheCallRecordWritersWriteWhatTheGeneralWriterWrites) {
  constexpr uint32_t kFiller = 0xFFFF, kFillers = 1000;
  ASSERT_TRUE(startRingTrace(4096));
  enum class Writer { Mark, EntryMark, Value };
  struct Case {
    uint32_t kind;
    Writer writer;
  };
  const Case cases[] = {
      {PYLFFDC_ENTRY, Writer::Mark},       {PYLFFDC_ENTRY, Writer::EntryMark},
      {PYLFFDC_EXIT, Writer::Mark},        {PYLFFDC_BEFORE_EXIT_CALL, Writer::Mark},
      {PYLFFDC_EXIT_VALUE, Writer::Value}, {PYLFFDC_AFTER_EXIT_CALL, Writer::Value}};
  uint32_t id = 1;
  for (int phase = 0; phase < 2; ++phase) {
    // A long run alone: the thread comes to own the ring.
    if (phase == 1)
      for (uint32_t i = 0; i < kFillers; ++i) pylFfdcRecord(kFiller, PYLFFDC_EXIT, nullptr, 0);
    for (const Case& c : cases) {
      const uint32_t value = 0xABCD0000u | id;
      pylFfdcRecord(id, c.kind, nullptr, value);
      if (c.writer == Writer::Value)
        ffdcWriteValue(id, c.kind, value);
      else if (c.writer == Writer::EntryMark)
        ffdcWriteEntryMark(id);
      else
        ffdcWriteMark(id, c.kind);
      ++id;
    }
  }
  std::vector<PYLFFDCRECORD> records(4096);
  const uint32_t count = ffdcCopyRecords(records.data(), 4096);
  std::vector<PYLFFDCRECORD> written;
  for (uint32_t i = 0; i < count; ++i)
    if (records[i].FunctionId != kFiller) written.push_back(records[i]);
  ASSERT_EQ(written.size(), 2 * 2 * std::size(cases));
  for (size_t i = 0; i < written.size(); i += 2) {
    const Case& c = cases[(i / 2) % std::size(cases)];
    EXPECT_EQ(written[i].FunctionId, i / 2 + 1);
    EXPECT_EQ(written[i].Kind, c.kind);
    EXPECT_EQ(written[i].Count, c.writer == Writer::Value ? 1 : 0) << c.kind;
    EXPECT_EQ(std::memcmp(&written[i], &written[i + 1], sizeof written[i]), 0) << c.kind;
  }
}

// A thread that owns the ring writes single records and two-record groups
// over several laps of a small ring, copied now and then (each copy takes
// the ring back, and a later run takes it again): every copy holds the
// thread's last records, whole and in order, the wrap marked.
TEST_F(FfdcRing, AnOwnerWritingLapsLeavesItsLastRecordsInOrder) {
  setenv("PYLFFDCCTL", "DETAIL", 1);  // entries carry their 20 argument bytes
  constexpr uint32_t kSize = 37, kCalls = 3000, kCopyEvery = 700;
  ASSERT_TRUE(startRingTrace(kSize));
  std::array<std::atomic<uint32_t>, kMaxWriters> threads{};
  threads[0] = static_cast<uint32_t>(pthread_self());
  PYLFFDCRECORD records[kSize];
  auto checkLastRecords = [&](uint32_t lastCall) {
    ASSERT_EQ(ffdcCopyRecords(records, kSize), kSize);
    // Newest first: the exit value of the last call, then its entry's two
    // records, then the call before.
    uint32_t call = lastCall;
    for (uint32_t i = kSize; i-- > 0;) {
      const PYLFFDCRECORD& r = records[i];
      ASSERT_TRUE(whole(r, threads)) << i;
      ASSERT_EQ(r.FunctionId, call) << i;
      if (r.Kind == PYLFFDC_ENTRY && r.Sequence == 1) --call;
    }
  };
  for (uint32_t call = 1; call <= kCalls; ++call) {
    traceCall(call);
    if (call % kCopyEvery == 0) checkLastRecords(call);
  }
  checkLastRecords(kCalls);
  EXPECT_TRUE(ffdcFlags() & PYLFFDC_WRAPPED);
}

// A writer goes quiet after one record while another writes two laps of
// the ring over it. The two meet through relaxed flags only, so nothing but
// the ring orders their stores to the place they share; the ring then
// holds the second writer's last lap, in order.
TEST_F(FfdcRing, AWriterOvertakenByALapWritesOverItsPlaceAsTheRingOrders) {
  constexpr uint32_t kSize = 8;
  ASSERT_TRUE(startRingTrace(kSize));
  std::atomic<int> step{0};
  std::thread quiet([&] {
    pylFfdcRecord(1, PYLFFDC_EXIT_VALUE, nullptr, 1);
    step.store(1, std::memory_order_relaxed);
    while (step.load(std::memory_order_relaxed) != 2) std::this_thread::yield();
  });
  std::thread busy([&] {
    while (step.load(std::memory_order_relaxed) != 1) std::this_thread::yield();
    for (uint32_t i = 0; i < 2 * kSize; ++i) pylFfdcRecord(2, PYLFFDC_EXIT_VALUE, nullptr, i);
    step.store(2, std::memory_order_relaxed);
  });
  quiet.join();
  busy.join();
  PYLFFDCRECORD records[kSize];
  ASSERT_EQ(ffdcCopyRecords(records, kSize), kSize);
  for (uint32_t i = 0; i < kSize; ++i) {
    EXPECT_EQ(records[i].FunctionId, 2u) << i;
    EXPECT_EQ(dataOf(records[i])[0], kSize + i) << i;
  }
}

// A record written by the exclusive user itself goes straight in.
TEST_F(FfdcRing, ARecordWrittenInsideTheExclusiveUseDoesNotWaitForItself) {
  ASSERT_TRUE(startRingTrace(8));
  pylFfdcRecord(1, PYLFFDC_ENTRY, nullptr, 0);
  uint32_t seen = 0;
  ASSERT_TRUE(ffdcUnderRingMutex([&](FfdcRingView& view) {
    pylFfdcRecord(2, PYLFFDC_EXIT_VALUE, nullptr, 22);
    seen = view.count();
  }));
  EXPECT_EQ(seen, 1u);  // the view was taken before
  PYLFFDCRECORD records[8];
  ASSERT_EQ(ffdcCopyRecords(records, 8), 2u);
  EXPECT_EQ(records[1].FunctionId, 2u);
  EXPECT_EQ(dataOf(records[1])[0], 22u);
}

// A group larger than a tiny ring wraps within it, in order.
TEST_F(FfdcRing, AGroupLongerThanTheRingKeepsItsLastRecords) {
  setenv("PYLFFDCCTL", "DETAIL", 1);
  ASSERT_TRUE(startRingTrace(2));
  pylFfdcRecord(9, PYLFFDC_ENTRY,
                pylFfdcCaptureArgs("%d %d %d %d %d %d %d %d %d %d %d %d", 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                   10, 11, 12),
                0);  // three records
  PYLFFDCRECORD records[4];
  ASSERT_EQ(ffdcCopyRecords(records, 4), 2u);
  EXPECT_EQ(records[0].Sequence, 2);
  EXPECT_EQ(records[1].Sequence, 3);
  EXPECT_EQ(dataOf(records[1])[0], 9u);
  EXPECT_TRUE(ffdcFlags() & PYLFFDC_WRAPPED);
  pylFfdcRecord(10, PYLFFDC_EXIT, nullptr, 0);  // the index stayed below the size
  ASSERT_EQ(ffdcCopyRecords(records, 4), 2u);
  EXPECT_EQ(records[0].Sequence, 3);
  EXPECT_EQ(records[1].FunctionId, 10u);
}

// A record written after the thread's slot went back (by a later key's
// destructor, as the thread ends) still goes in, with the thread's id.
TEST_F(FfdcRing, ARecordWrittenAsItsThreadEndsGoesIn) {
  ASSERT_TRUE(startRingTrace(8));
  pylFfdcRecord(75, PYLFFDC_ENTRY, nullptr, 0);  // the slots' key is older than the test's
  static std::atomic<uint32_t> endingThread{0};
  pthread_key_t key;
  ASSERT_EQ(pthread_key_create(&key,
                               [](void*) {
                                 endingThread = static_cast<uint32_t>(pthread_self());
                                 pylFfdcRecord(77, PYLFFDC_EXIT_VALUE, nullptr, 78);
                               }),
            0);
  std::thread([key] {
    pylFfdcRecord(76, PYLFFDC_ENTRY, nullptr, 0);  // takes the thread's slot
    pthread_setspecific(key, &endingThread);
  }).join();
  pthread_key_delete(key);
  PYLFFDCRECORD records[8];
  ASSERT_EQ(ffdcCopyRecords(records, 8), 3u);
  EXPECT_EQ(records[2].FunctionId, 77u);
  EXPECT_EQ(dataOf(records[2])[0], 78u);
  EXPECT_EQ(records[2].Thread, endingThread.load());
  EXPECT_EQ(records[1].Thread, endingThread.load());
}

PYL_TEST_CHILD_ROLE(WriteRecordsWhileTheProcessEnds) {
  if (!startRingTrace(64)) return 1;
  static std::atomic<bool> started{false};
  std::thread([] {
    for (uint32_t id = 1;; ++id) {
      pylFfdcRecord(id, PYLFFDC_EXIT_VALUE, nullptr, id);
      started.store(true);
    }
  }).detach();
  while (!started.load()) std::this_thread::yield();
  return 0;  // exit() runs while the thread writes
}

TEST(FfdcRingProcess, RecordsMayBeWrittenWhileTheProcessEnds) {
  const pid_t child = test::startChildRole(std::filesystem::read_symlink("/proc/self/exe").string(),
                                           "WriteRecordsWhileTheProcessEnds");
  ASSERT_GT(child, 0);
  EXPECT_EQ(test::waitForChild(child), 0);
}

// A fresh process is not registered for the barrier every thread passes
// when the ring changes hands; the trace's start registers it, so that no
// call waits for the registration (with more threads than one the kernel
// makes it wait for a grace period, tens of milliseconds).
PYL_TEST_CHILD_ROLE(RegisterTheBarrierAtTheTracesStart) {
  const long supported = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
  if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return 3;
  std::thread other([] {});  // registered with more threads than one
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return 4;
  if (!startRingTrace(64)) return 5;
  const bool registered = syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
  other.join();
  return registered ? 0 : 6;
}

TEST(FfdcRingProcess, TheTracesStartRegistersTheBarrier) {
  const pid_t child = test::startChildRole(std::filesystem::read_symlink("/proc/self/exe").string(),
                                           "RegisterTheBarrierAtTheTracesStart");
  ASSERT_GT(child, 0);
  const int code = test::waitForChild(child);
  if (code == 3) GTEST_SKIP() << "the kernel has no private expedited membarrier";
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace pyl
