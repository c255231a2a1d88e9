// The queue manager on a disk that fills: a put, a commit or a get that
// cannot be written fails with a code and changes nothing, the file stays
// whole with every message answered as done, and once room comes back the
// same process and a new one go on.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_store/sql.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager.h"
#include "vela_test/small_disk.h"

namespace {

using mqs::GetRequest;
using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QmgrError;
using mqs::QueueManager;

constexpr size_t kDataBytes = 3000;

MessageRecord message(uint32_t number, bool persistent) {
  MessageRecord m;
  m.data.assign(kDataBytes, static_cast<uint8_t>('a' + number % 26));
  const std::string tag = std::to_string(number) + ";";
  std::copy(tag.begin(), tag.end(), m.data.begin());
  m.persistence = persistent ? 1 : 0;
  return m;
}

// The number a message's data starts with.
uint32_t numberOf(const char* data) {
  return static_cast<uint32_t>(std::strtoul(data, nullptr, 10));
}

// Takes the first message of Q in `unit` (0: outside a unit); its number
// goes to `number`.
Outcome takeOne(QueueManager& qm, uint32_t& number, int64_t unit = 0) {
  char buffer[kDataBytes + 1] = {};
  GetRequest request;
  request.queue = "Q";
  request.unit = unit;
  request.buffer = buffer;
  request.bufferSize = kDataBytes;
  MessageRecord got;
  const Outcome outcome = qm.get(request, got);
  if (outcome == Outcome::Done) number = numberOf(buffer);
  return outcome;
}

// Takes every message of Q outside a unit, in order.
std::vector<uint32_t> takeAll(QueueManager& qm) {
  std::vector<uint32_t> numbers;
  for (uint32_t number = 0; takeOne(qm, number) == Outcome::Done;) numbers.push_back(number);
  return numbers;
}

// Puts until one is refused; the numbers answered as done go to `done`.
// Returns the refusal's code, 0 when none came within `most`.
uint32_t putUntilRefused(QueueManager& qm, uint32_t& next, std::vector<uint32_t>& done,
                         bool persistent, int most) {
  for (int i = 0; i < most; ++i, ++next) {
    MessageRecord m = message(next, persistent);
    try {
      if (qm.put("Q", m, 0) != Outcome::Done) return 1;
      done.push_back(next);
    } catch (const QmgrError& e) {
      ++next;
      return e.returnCode();
    }
  }
  return 0;
}

class QmgrOnAFullDisk : public ::testing::TestWithParam<bool> {};

TEST_P(QmgrOnAFullDisk, RefusesWhatItCannotWriteAndLosesNothing) {
  const bool persistent = GetParam();
  vela_test::SmallDisk disk(12 << 20);
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  setenv("PYLMQS_QMGRDIR", disk.folder().c_str(), 1);
  // Non-persistent messages in the file, so that both kinds meet the disk.
  setenv("PYLMQS_MEMORY_MB", "0", 1);
  std::vector<uint32_t> done;
  uint32_t next = 0;
  {
    QueueManager qm(disk.folder(), "QM");
    qm.defineQueue("Q", "");
    ASSERT_EQ(putUntilRefused(qm, next, done, persistent, 20), 0u);

    ASSERT_TRUE(disk.fill());
    // The log's room grown ahead takes some puts; the disk refuses the next.
    const uint32_t refused = putUntilRefused(qm, next, done, persistent, 20000);
    EXPECT_EQ(refused, static_cast<uint32_t>(PYLRC_TRANSPORT_FAILURE));

    // A unit's commit that cannot be written leaves none of its puts.
    std::vector<uint32_t> unitPuts;
    for (int i = 0; i < 8; ++i, ++next) {
      MessageRecord m = message(next, persistent);
      ASSERT_EQ(qm.put("Q", m, 1), Outcome::Done);
      unitPuts.push_back(next);
    }
    bool committed = false;
    try {
      qm.commit(1);
      committed = true;
    } catch (const QmgrError& e) {
      EXPECT_EQ(e.returnCode(), static_cast<uint32_t>(PYLRC_TRANSPORT_FAILURE)) << e.what();
      qm.backout(1);
    }
    if (committed) done.insert(done.end(), unitPuts.begin(), unitPuts.end());

    // A take that cannot be written keeps its message.
    try {
      uint32_t taken = 0;
      if (takeOne(qm, taken) == Outcome::Done) {
        ASSERT_FALSE(done.empty());
        EXPECT_EQ(taken, done.front());
        done.erase(done.begin());
      }
    } catch (const QmgrError& e) {
      EXPECT_EQ(e.returnCode(), static_cast<uint32_t>(PYLRC_TRANSPORT_FAILURE)) << e.what();
    }

    // Room again: the same process goes on.
    disk.free();
    ASSERT_EQ(putUntilRefused(qm, next, done, persistent, 10), 0u);
    std::vector<uint32_t> unitPut{next};
    MessageRecord m = message(next++, persistent);
    ASSERT_EQ(qm.put("Q", m, 2), Outcome::Done);
    qm.commit(2);
    done.push_back(unitPut.front());
  }
  {
    mqs::Database db(disk.path("QM.qmgr"), SQLITE_OPEN_READONLY);
    EXPECT_EQ(
        db.integer("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check != 'ok'"), 0);
  }
  // A new process finds every message answered as done, and only those.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    QueueManager qm(disk.folder(), "QM");
    _exit(takeAll(qm) == done ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  unsetenv("PYLMQS_MEMORY_MB");
}

INSTANTIATE_TEST_SUITE_P(Kinds, QmgrOnAFullDisk, ::testing::Bool(), [](const auto& info) {
  return info.param ? "Persistent" : "NonPersistent";
});

// Non-persistent messages in the shared memory file: a disk without room
// for it refuses the queue manager at once, never a store into a hole.
TEST(QmgrMemoryOnAFullDisk, NoRoomForTheMemoryFileIsRefusedWithItsName) {
  vela_test::SmallDisk disk(4 << 20);
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  setenv("PYLMQS_QMGRDIR", disk.folder().c_str(), 1);
  setenv("PYLMQS_MEMORY_MB", "8", 1);
  try {
    QueueManager qm(disk.folder(), "QM");
    ADD_FAILURE() << "opened with no room for its memory";
  } catch (const QmgrError& e) {
    EXPECT_NE(std::string(e.what()).find("QM.mem"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    EXPECT_TRUE(e.noRoom()) << e.what();
  }
  unsetenv("PYLMQS_MEMORY_MB");
}

// A queue manager on a small disk of the test's own, every message in
// the file.
class QmgrOnAFullDiskAgain : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.ready()) GTEST_SKIP() << disk_.why();
    setenv("PYLMQS_QMGRDIR", disk_.folder().c_str(), 1);
    setenv("PYLMQS_MEMORY_MB", "0", 1);
    qm_.emplace(disk_.folder(), "QM");
    qm_->defineQueue("Q", "");
  }
  void TearDown() override {
    qm_.reset();
    unsetenv("PYLMQS_MEMORY_MB");
  }
  // Fills the disk; the log's room grown ahead takes some puts to `queue`,
  // and true once the disk refuses one for want of room.
  bool fillUntilRefused(const std::string& queue, uint32_t& next) {
    if (!disk_.fill()) return false;
    for (int i = 0; i < 20000; ++i, ++next) {
      MessageRecord m = message(next, true);
      try {
        if (qm_->put(queue, m, 0) != Outcome::Done) return false;
      } catch (const QmgrError& e) {
        EXPECT_EQ(e.returnCode(), static_cast<uint32_t>(PYLRC_TRANSPORT_FAILURE)) << e.what();
        EXPECT_TRUE(e.noRoom()) << e.what();
        ++next;
        return true;
      }
    }
    return false;
  }

  // The call fails, saying that the disk has no room.
  static void expectNoRoom(const std::function<void()>& call) {
    try {
      call();
      ADD_FAILURE() << "went through on a full disk";
    } catch (const QmgrError& e) {
      EXPECT_TRUE(e.noRoom()) << e.what();
    }
  }

  // Room, once freed, for the log's frames of every take of a unit's
  // messages after a backout: a take writes a page of the table and one
  // of each index of the messages.
  vela_test::SmallDisk disk_{16 << 20};
  std::optional<QueueManager> qm_;
};

// A failure for want of room says so (so a caller need not read its text),
// and a unit's commit that had no room stays open whole: tried again once
// there is room it commits every put, once.
TEST_F(QmgrOnAFullDiskAgain, ACommitWithoutRoomTellsItAndCommitsWholeWithRoomAgain) {
  QueueManager& qm = *qm_;
  uint32_t next = 0;
  ASSERT_TRUE(fillUntilRefused("Q", next));
  std::vector<uint32_t> unitPuts;
  for (int i = 0; i < 8; ++i, ++next) {
    MessageRecord m = message(next, true);
    ASSERT_EQ(qm.put("Q", m, 1), Outcome::Done);
    unitPuts.push_back(next);
  }
  for (int attempt = 0; attempt < 3; ++attempt) expectNoRoom([&] { qm.commit(1); });
  disk_.free();
  takeAll(qm);  // the puts outside the unit answered as done
  qm.commit(1);
  EXPECT_EQ(takeAll(qm), unitPuts);
}

// A unit that took more messages than the table of held ones keeps (the
// later ones are marked taken in the file) and whose backout finds no room:
// the backout fails and says so, and the unit stays whole and can only be
// backed out, so a backout with room again returns every message once,
// none lost, none doubled.
TEST_F(QmgrOnAFullDiskAgain, ABackoutWithoutRoomKeepsItsUnitAndReturnsEveryMessageWithRoomAgain) {
  QueueManager& qm = *qm_;
  qm.defineQueue("Q2", "");
  constexpr uint32_t kTaken = QueueManager::kHeldPerUnit + 16;  // past the table's share
  constexpr uint32_t kPut = kTaken + 10;
  std::vector<uint32_t> all;
  for (uint32_t i = 0; i < kPut; ++i) {
    MessageRecord m = message(i, true);
    ASSERT_EQ(qm.put("Q", m, 0), Outcome::Done);
    all.push_back(i);
  }
  for (uint32_t i = 0; i < kTaken; ++i) {
    uint32_t number = 0;
    ASSERT_EQ(takeOne(qm, number, 3), Outcome::Done);
    EXPECT_EQ(number, i);
  }
  uint32_t next = 1000;
  ASSERT_TRUE(fillUntilRefused("Q2", next));
  expectNoRoom([&] { qm.backout(3); });
  disk_.free();
  // Nor does a commit of it give them away now: it only backs out.
  MessageRecord late = message(2000, true);
  ASSERT_EQ(qm.put("Q", late, 3), Outcome::Done);
  EXPECT_THROW(qm.commit(3), QmgrError);
  qm.backout(3);
  EXPECT_EQ(takeAll(qm), all);
}

// Bulk puts fill the disk: the log's reserve still takes small requests
// and their answers, each taken, round after round (a stop request reaches
// its process and is answered), while every bulk put stays refused and
// writes nothing. With room again the bulk puts go on, none lost.
TEST_F(QmgrOnAFullDiskAgain, BulkPutsLeaveTheLogsReserveToSmallRequestsAndTheirAnswers) {
  QueueManager& qm = *qm_;
  qm.defineQueue("REQUESTS", "");
  qm.defineQueue("ANSWERS", "");
  constexpr size_t kBulk = 128 << 10;
  const auto bulkPut = [&](uint32_t number) {
    MessageRecord m = message(number, true);
    m.data.resize(kBulk, 'b');
    return qm.put("Q", m, 0);
  };
  ASSERT_TRUE(disk_.fill());
  std::vector<uint32_t> done;
  uint32_t next = 0;
  for (;; ++next) {
    try {
      ASSERT_EQ(bulkPut(next), Outcome::Done);
      done.push_back(next);
    } catch (const QmgrError& e) {
      EXPECT_TRUE(e.noRoom()) << e.what();
      break;
    }
    ASSERT_LT(next, 1000u) << "the full disk never refused a bulk put";
  }
  // Some 20 writes, a few times the log one bulk put takes: without a
  // reserve the small writes would meet the disk's end.
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    for (const char* queue : {"REQUESTS", "ANSWERS"}) {
      MessageRecord small = message(5000 + round, true);
      ASSERT_EQ(qm.put(queue, small, 0), Outcome::Done) << queue << " round " << round;
      char buffer[kDataBytes + 1] = {};
      GetRequest request;
      request.queue = queue;
      request.buffer = buffer;
      request.bufferSize = kDataBytes;
      MessageRecord got;
      ASSERT_EQ(qm.get(request, got), Outcome::Done) << queue << " round " << round;
      EXPECT_EQ(numberOf(buffer), 5000u + round);
    }
  }
  expectNoRoom([&] { bulkPut(next); });
  disk_.free();
  for (uint32_t more = next; more < next + 3; ++more) {
    ASSERT_EQ(bulkPut(more), Outcome::Done);
    done.push_back(more);
  }
  std::vector<uint32_t> kept;
  std::vector<char> buffer(kBulk + 1);
  GetRequest request;
  request.queue = "Q";
  request.buffer = buffer.data();
  request.bufferSize = kBulk;
  for (MessageRecord got; qm.get(request, got) == Outcome::Done;)
    kept.push_back(numberOf(buffer.data()));
  EXPECT_EQ(kept, done);
}

}  // namespace
