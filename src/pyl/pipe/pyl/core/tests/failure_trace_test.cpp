/*
 * Drives the failure trace through its public calls: a test starts it with a chosen ring size,
 * writes records directly or through library calls, then copies the ring out, oldest record first,
 * and checks what came back. The trace outlives a single test, so the fixture resets it before and
 * after each one. Environment variables steer how much is recorded and when a dump is wanted, and
 * the tests that set them clear them at their end. The last test covers a start that is refused.
 */
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/failure_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

// Each test starts from a trace that is off, as in a fresh process.
class FailureTrace : public ::testing::Test {
 protected:
  void SetUp() override { ffdcReset(); }
  void TearDown() override { ffdcReset(); }
};

// Returns void because ASSERT_EQ leaves with a plain return; a failed start therefore ends this
// helper, not the test that called it.
void startTrace(uint32_t ringSize, uint32_t reinitialise = 0) {
  PYLFFDCINIT init{PYLFFDCINIT_SIGNATURE, 1, ringSize, 0, "dumps"};
  PYLFFDCSTATUS status{};
  ASSERT_EQ(pylFfdcInitialize(&init, &status, reinitialise), 1);
}

TEST_F(FailureTrace, RecordsEntryWithArgumentsAndExitWithValue) {
  setenv("PYLFFDCCTL", "DETAIL", 1);
  startTrace(32);
  const PYLFFDCARGS* args = pylFfdcCaptureArgs("%d %s %x %f", 7, "text", 0x55u, 1.5);
  pylFfdcRecord(4242, PYLFFDC_ENTRY, args, 0);
  pylFfdcRecord(4242, PYLFFDC_EXIT_VALUE, nullptr, 99);
  PYLFFDCRECORD records[8];
  // The array starts uninitialised, so the count is asserted before any element is read.
  ASSERT_EQ(ffdcCopyRecords(records, 8), 3u);  // 20 argument bytes: two entry records
  EXPECT_EQ(records[0].Kind, PYLFFDC_ENTRY);
  EXPECT_EQ(records[0].FunctionId, 4242u);
  // Sequence runs from 1 within one call's group and Count is the size of that group: the entry
  // gives 1 of 2, then 2 of 2.
  EXPECT_EQ(records[0].Sequence, 1);
  EXPECT_EQ(records[0].Count, 2);
  int32_t first;
  std::memcpy(&first, records[0].Data, 4);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(records[1].Sequence, 2);
  EXPECT_EQ(records[2].Kind, PYLFFDC_EXIT_VALUE);
  uint32_t value;
  std::memcpy(&value, records[2].Data, 4);
  EXPECT_EQ(value, 99u);
  unsetenv("PYLFFDCCTL");
}

TEST_F(FailureTrace, NoArgumentsFormatWritesNoEntryRecord) {
  setenv("PYLFFDCCTL", "ALL", 1);
  startTrace(8);
  // Captured arguments that turn out empty suppress the entry altogether, whereas a null argument
  // pointer, as in the wrap test below, still writes one record.
  pylFfdcRecord(1, PYLFFDC_ENTRY, pylFfdcCaptureArgs("no conversions"), 0);
  PYLFFDCRECORD records[8];
  EXPECT_EQ(ffdcCopyRecords(records, 8), 0u);
  unsetenv("PYLFFDCCTL");
}

TEST_F(FailureTrace, RingWrapsAndKeepsTheNewestRecords) {
  startTrace(4);  // without DETAIL: entries carry no arguments
  // Six records go into four places: ids 5 and 6 overwrite 1 and 2, so the copy runs from 3 to 6.
  for (uint32_t id = 1; id <= 6; ++id) pylFfdcRecord(id, PYLFFDC_ENTRY, nullptr, 0);
  PYLFFDCRECORD records[8];
  ASSERT_EQ(ffdcCopyRecords(records, 8), 4u);
  EXPECT_EQ(records[0].FunctionId, 3u);
  EXPECT_EQ(records[3].FunctionId, 6u);
  EXPECT_TRUE(ffdcFlags() & PYLFFDC_WRAPPED);
}

// A traced function writes its entry and exit; a step that only runs
// inside traced calls (a library block's allocation) writes none of its own.
TEST_F(FailureTrace, TracedCoreFunctionsRecordTheirCalls) {
  startTrace(64);
  HPYL connection = test::newConnection();
  test::endConnection(connection);
  PYLFFDCRECORD records[64];
  uint32_t count = ffdcCopyRecords(records, 64);
  bool sawEntry = false, sawExit = false, sawStep = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = records[i].FunctionId;
    // The results are gathered with |= because other traced functions may record between these;
    // the comparisons and && bind first, so id and kind must match in the same record.
    sawEntry |= id == fid::BufferTerminate && records[i].Kind == PYLFFDC_ENTRY;
    sawExit |= id == fid::BufferTerminate &&
               (records[i].Kind == PYLFFDC_EXIT || records[i].Kind == PYLFFDC_EXIT_VALUE);
    sawStep |= id == fid::BufferAlloc;
  }
  EXPECT_TRUE(sawEntry);
  EXPECT_TRUE(sawExit);
  EXPECT_FALSE(sawStep);
}

TEST_F(FailureTrace, DumpDecisionFollowsErrorTypeAndConditions) {
  PylThreadContext* context = pylContextAccess();
  EXPECT_FALSE(pylFfdcWantsDump(context));  // trace off
  setenv("PYLFAILURETRACECOND", "API", 1);
  startTrace(8);
  const std::pair<uint32_t, bool> cases[] = {{PYLETYPE_CRITICAL, true},
                                             {PYLETYPE_ERROR | PYLETYPE_PUSH, true},
                                             {PYLETYPE_API, true},
                                             {PYLETYPE_TRANSIENT, false}};
  for (auto [type, dump] : cases) {
    context->errorStatus.Main.ErrorType = type;
    EXPECT_EQ(pylFfdcWantsDump(context), dump) << type;
  }
  // The trace is not restarted, so the changed variable alone must turn the answer. The type is
  // set back from TRANSIENT, which is refused anyway, to one that would otherwise want a dump.
  setenv("PYLFFDCCTL", "off", 1);
  context->errorStatus.Main.ErrorType = PYLETYPE_ERROR;
  EXPECT_FALSE(pylFfdcWantsDump(context));
  unsetenv("PYLFFDCCTL");
  unsetenv("PYLFAILURETRACECOND");
}

// Threads write at once while copies of the ring are taken: no record is
// lost, none is seen half written.
TEST_F(FailureTrace, ThreadsWritingAtOnceLoseNoRecord) {
  constexpr uint32_t kThreads = 4, kEach = 3000;
  // The ring holds exactly the 24000 records of 4 * 3000 calls, so none may be overwritten and a
  // missing one shows in the final count.
  startTrace(kThreads * kEach * 2);  // two records a call
  std::atomic<bool> writing{true};
  std::atomic<uint32_t> torn{0};
  std::thread copier([&] {
    std::vector<PYLFFDCRECORD> records(kThreads * kEach * 2);
    while (writing) {
      const uint32_t count = ffdcCopyRecords(records.data(), static_cast<uint32_t>(records.size()));
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        std::memcpy(&value, records[i].Data, 4);
        // Writers store the id as its own exit value, so a mismatch means the copy mixed two
        // states of a place.
        if (records[i].Kind == PYLFFDC_EXIT_VALUE && value != records[i].FunctionId) ++torn;
      }
    }
  });
  std::vector<std::thread> writers;
  for (uint32_t t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      for (uint32_t i = 0; i < kEach; ++i) {
        // Ids are unique across threads and run from 1 to 12000: the last is 3 * 3000 + 2999 + 1.
        const uint32_t id = t * kEach + i + 1;
        pylFfdcRecord(id, PYLFFDC_ENTRY, nullptr, 0);
        pylFfdcRecord(id, PYLFFDC_EXIT_VALUE, nullptr, id);
      }
    });
  for (std::thread& w : writers) w.join();
  // The flag drops only after the writers are joined, so the copier competes with them for their
  // whole run.
  writing = false;
  copier.join();
  EXPECT_EQ(torn.load(), 0u);
  std::vector<PYLFFDCRECORD> records(kThreads * kEach * 2);
  ASSERT_EQ(ffdcCopyRecords(records.data(), static_cast<uint32_t>(records.size())),
            kThreads * kEach * 2);
  std::vector<uint32_t> seen(kThreads * kEach + 1, 0);
  for (const PYLFFDCRECORD& r : records) {
    ASSERT_GE(r.FunctionId, 1u);
    ASSERT_LE(r.FunctionId, kThreads * kEach);
    // An entry adds 1 and an exit 10, so a complete call sums to 11; a lost exit leaves 1 and a
    // doubled entry gives 12. The range checks above keep the index inside the vector.
    seen[r.FunctionId] += r.Kind == PYLFFDC_ENTRY ? 1 : 10;
  }
  for (uint32_t id = 1; id <= kThreads * kEach; ++id) ASSERT_EQ(seen[id], 11u) << id;
  EXPECT_TRUE(ffdcFlags() & PYLFFDC_WRAPPED);  // the last record filled the ring
}

TEST_F(FailureTrace, WrongInitialisationRecordIsRefused) {
  PYLFFDCINIT init{0x1234, 1, 8, 0, ""};
  PYLFFDCSTATUS status{};
  // Only 0 comes back for a refusal; the reason is in the status record.
  EXPECT_EQ(pylFfdcInitialize(&init, &status, 0), 0);
  EXPECT_EQ(status.ReturnCode, PYLRC_INVALID_PARAMETER);
}

}  // namespace
}  // namespace pyl
