// Messages of different units on one queue come in the order their units
// committed, whichever store holds each, whenever each was put and
// whichever process commits.
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/memory_store_fixture.h"

namespace {

struct TwoUnits {
  const char* name;
  bool firstPersistent;
  bool secondPersistent;
  bool secondPutFirst;  // the unit committed second put before the other
};

// GoogleTest finds this overload by argument lookup and shows the name in failure messages in
// place of the struct's raw bytes.
void PrintTo(const TwoUnits& c, std::ostream* os) { *os << c.name; }

class UnitArrival : public MemoryStoreTest, public ::testing::WithParamInterface<TwoUnits> {};

TEST_P(UnitArrival, UnitsCommittedOneAfterTheOtherArriveInThatOrder) {
  const TwoUnits& c = GetParam();
  constexpr int64_t kFirst = 1;
  constexpr int64_t kSecond = 2;
  // The parameter changes the order of the puts while the commits below stay first, then second,
  // so a store that ordered by time of put would fail the later-put cases.
  if (c.secondPutFirst) put(*qm_, "Q", "second", c.secondPersistent, kSecond);
  put(*qm_, "Q", "first", c.firstPersistent, kFirst);
  if (!c.secondPutFirst) put(*qm_, "Q", "second", c.secondPersistent, kSecond);
  qm_->commit(kFirst);
  qm_->commit(kSecond);
  EXPECT_EQ(drain("Q"), (std::vector<std::string>{"first", "second"}));
}

// The second unit another process's, committed once the first unit's
// commit has returned here.
TEST_P(UnitArrival, AnotherProcessCommittingAfterwardsComesAfter) {
  const TwoUnits& c = GetParam();
  int toChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With its own copy of the write end open, the child would wait forever if the parent gave up
    // before writing.
    close(toChild[1]);
    mqs::QueueManager own(folder_, "QM");
    mqs::MessageRecord m = message("second", c.secondPersistent);
    if (c.secondPutFirst && own.put("Q", m, 2) != mqs::Outcome::Done) _exit(2);
    char go = 0;
    // Waits here until the parent has committed unit 1. End of file, when the parent closes the
    // pipe without writing, gives exit code 3; a failed put gives 2.
    if (read(toChild[0], &go, 1) != 1) _exit(3);
    if (!c.secondPutFirst && own.put("Q", m, 2) != mqs::Outcome::Done) _exit(2);
    own.commit(2);
    // _exit skips destructors and the test framework's teardown, which would otherwise run in the
    // child on objects copied from the parent, qm_ among them.
    _exit(0);
  }
  close(toChild[0]);
  put(*qm_, "Q", "first", c.firstPersistent, 1);
  qm_->commit(1);
  // Sent only after commit(1) has returned, which is what fixes the order of the two commits
  // across the processes.
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(drain("Q"), (std::vector<std::string>{"first", "second"}));
}

// Both kinds of store for each unit, times both put orders, make the eight cases. The first word
// of a name stands for the first unit's store.
INSTANTIATE_TEST_SUITE_P(Stores, UnitArrival,
                         ::testing::Values(TwoUnits{"FileFile", true, true, false},
                                           TwoUnits{"MemoryMemory", false, false, false},
                                           TwoUnits{"FileMemory", true, false, false},
                                           TwoUnits{"MemoryFile", false, true, false},
                                           TwoUnits{"FileFileLaterPut", true, true, true},
                                           TwoUnits{"MemoryMemoryLaterPut", false, false, true},
                                           TwoUnits{"FileMemoryLaterPut", true, false, true},
                                           TwoUnits{"MemoryFileLaterPut", false, true, true}),
                         [](const ::testing::TestParamInfo<TwoUnits>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
