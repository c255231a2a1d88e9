// Records stored in the unit that also completes other transactions: in
// the Synchronous mode one commit stores the records and takes the done
// transactions out of the work queue; where that cannot be (another mode,
// a transaction among the records', one not stored) the records are
// stored on their own and the caller is told to complete as usual.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "synchronizer/tests/synchronizer_fixture.h"
#include "workqueue/tests/storage_call_counts.h"

namespace yix_test {
namespace {

constexpr unsigned long kTidNotStored = 0x8000005f;

struct CompletingCase {
  const char* name;
  const char* mode;
  // The TID to complete is the records' own, or one never stored.
  bool sameAsRecords;
  bool madeUp;
  // What the call and a complete of that TID after it answer.
  const char* call;
  const char* completeAfter;
};

void PrintTo(const CompletingCase& c, std::ostream* out) { *out << c.name; }

class DataCompleting : public PlugInSynchronizerTest,
                       public ::testing::WithParamInterface<CompletingCase> {};

TEST_P(DataCompleting, RecordsAndTheCompletesGoInOneUnitWhereTheModeTakesThem) {
  const CompletingCase& c = GetParam();
  std::atomic<bool> made{false};
  library_.make = [&](yixExtSysConfig* config, yixShell* shell) {
    made = true;
    ScriptedPlugIn::Script script;
    script.atStart = [&](yixShell& plugIn) {
      unsigned char kept[24] = {};
      unsigned char done[24] = {};
      plugIn.createTID(kept, false);
      if (c.sameAsRecords)
        std::memcpy(done, kept, sizeof done);
      else if (c.madeUp)
        std::memset(done, 'Z', sizeof done);
      else
        plugIn.createTID(done, false);
      // The TIDs made are stored by this first call, not by the one measured.
      char first[] = "first";
      plugIn.setUserData(kept, sizeof first, first, 41);
      const char data[] = "checkpoint";
      const yixShell::UserData record{kept, 40, data, sizeof data, nullptr, yixFlush::Later};
      bool completed = true;
      const StorageCalls before = storageCalls();
      const int rc = plugIn.setUserDataCompleting(&record, 1, done, 1, &completed);
      const StorageCalls after = storageCalls();
      note("rc " + std::to_string(rc) + " completed " + std::to_string(completed) + " commits " +
           std::to_string(after.commits - before.commits));
      char back[16] = {};
      unsigned int length = sizeof back;
      const int read = plugIn.getUserData(kept, &length, back, 40);
      note("records " + std::string(read == 0 && length == sizeof data ? back : "missing"));
      const int again = plugIn.complete(done);
      note("complete after " + std::to_string(again) +
           (again == -1 && plugIn.getStatus() == kTidNotStored ? " not stored" : ""));
    };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher(c.mode, true, "1");
  ASSERT_TRUE(pollUntil([&] { return made.load(); }));
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {c.call, "records checkpoint", c.completeAfter};
  EXPECT_EQ(notes(), expected);
}

// A complete after the call that succeeds found the transaction left in
// the work queue: the records went on their own.
const CompletingCase kCases[] = {
    {"Synchronous", "Synchronous", false, false, "rc 0 completed 1 commits 1",
     "complete after -1 not stored"},
    {"Asynchronous", "Asynchronous", false, false, "rc 0 completed 0 commits 1",
     "complete after 0"},
    {"TheRecordsOwnTransaction", "Synchronous", true, false, "rc 0 completed 0 commits 1",
     "complete after 0"},
    {"ATidNeverStored", "Synchronous", false, true, "rc 0 completed 0 commits 1",
     "complete after -1 not stored"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataCompleting, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yix_test
