#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "file_store/message_check.h"
#include "file_store/sql.h"
#include "oslayer/clock.h"
#include "oslayer/process.h"
#include "oslayer/process_identity.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager.h"
#include "shared/shared_state.h"
#include "tests/damaged_store_fixture.h"
#include "tests/held_by_child.h"
#include "tests/store_fixture.h"
#include "vela_test/holding_child.h"
#include "vela_test/poll_within.h"
#include "vela_test/thread_wakeups.h"

namespace {

using mqs::GetMode;
using mqs::GetRequest;
using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QmgrError;
using mqs::QueueManager;
using By = mqs::Selection::By;

class QmgrStoreTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    qm_ = std::make_unique<QueueManager>(folder_, "QM");
    qm_->defineQueue("Q", "");
  }
  void TearDown() override {
    osl::setClockForTesting({});
    qm_.reset();
    unsetenv("PYLMQS_MEMORY_MB");
    QmgrFolderTest::TearDown();
  }
  // Non-persistent messages go to the file too, for tests of the file's log.
  void keepMessagesInTheFile() {
    setenv("PYLMQS_MEMORY_MB", "0", 1);
    qm_ = std::make_unique<QueueManager>(folder_, "QM");
  }

  MessageRecord message(const std::string& data, int32_t priority = 0) {
    MessageRecord m;
    m.data.assign(data.begin(), data.end());
    m.priority = priority;
    return m;
  }
  MessageRecord put(const std::string& data, int32_t priority = 0, int64_t unit = 0) {
    MessageRecord m = message(data, priority);
    EXPECT_EQ(qm_->put("Q", m, unit), Outcome::Done);
    return m;
  }
  // Gets into a buffer; returns the data or "" when the outcome is not Done.
  std::string get(GetRequest request, Outcome expected = Outcome::Done,
                  MessageRecord* found = nullptr) {
    char buffer[256] = {};
    request.queue = "Q";
    request.buffer = buffer;
    if (request.bufferSize == 0) request.bufferSize = sizeof buffer;
    request.cursor = &cursor_;
    MessageRecord got;
    EXPECT_EQ(qm_->get(request, got), expected);
    if (found) *found = got;
    return expected == Outcome::Done ? std::string(buffer, got.dataLength()) : "";
  }
  GetRequest take(int64_t unit = 0) {
    GetRequest request;
    request.unit = unit;
    return request;
  }
  // A child process that opens the queue manager on its own, gets the
  // request in unit 1 (and puts a response in it, or commits the unit,
  // when asked), and waits there to be killed. Returns once the child
  // holds (or has committed) the request.
  pid_t childHoldingTheRequest(bool alsoPuts, bool commits = false) {
    const vela_test::HoldingChild child = childHoldingAGet(folder_, "Q", alsoPuts, commits);
    EXPECT_EQ(child.said, 'y');
    return child.pid;
  }
  // Dynamic queue `name` of a child process that has ended.
  void defineInADeadProcess(const std::string& name) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      QueueManager own(folder_, "QM");
      own.defineQueue(name, "PYLMODEL");
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  GetRequest mode(GetMode m) {
    GetRequest request;
    request.mode = m;
    return request;
  }

  std::unique_ptr<QueueManager> qm_;
  mqs::BrowseCursor cursor_;
};

TEST_F(QmgrStoreTest, PriorityFirstThenArrival) {
  put("A", 1);
  put("B", 5);
  put("C", 5);
  put("D", 0);
  for (const char* expected : {"B", "C", "A", "D"}) EXPECT_EQ(get(take()), expected);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

TEST_F(QmgrStoreTest, SelectsByMessageAndCorrelationIdentifier) {
  MessageRecord first = message("first");
  first.correlId.fill(1);
  ASSERT_EQ(qm_->put("Q", first, 0), Outcome::Done);
  MessageRecord second = message("second");
  second.correlId.fill(2);
  ASSERT_EQ(qm_->put("Q", second, 0), Outcome::Done);
  EXPECT_FALSE(mqs::isZero(first.msgId));
  EXPECT_NE(first.msgId, second.msgId);

  GetRequest byCorrel = take();
  byCorrel.selection.by = mqs::Selection::By::CorrelId;
  byCorrel.selection.id.fill(2);
  EXPECT_EQ(get(byCorrel), "second");
  GetRequest byMsgId = take();
  byMsgId.selection.by = mqs::Selection::By::MsgId;
  byMsgId.selection.id = first.msgId;
  EXPECT_EQ(get(byMsgId), "first");
  EXPECT_EQ(get(byMsgId, Outcome::NoMessage), "");
}

// Selections and browses in the file keep a get's order (priority, then
// arrival) whichever index leads them, across the cursor's priority.
TEST_F(QmgrStoreTest, SelectionsAndBrowsesKeepTheGetOrder) {
  keepMessagesInTheFile();
  const struct {
    const char* data;
    int32_t priority;
    uint8_t correl;
    uint8_t msgId;  // 0: the put's own
  } puts[] = {{"a", 1, 'X', 0},   {"b", 5, 'Y', 0},  {"c", 5, 'X', 0}, {"d", 0, 'X', 0},
              {"e", 5, 'X', 0},   {"f", 1, 'Y', 0},  {"g", 1, 'X', 0}, {"h", 0, 'Z', 'S'},
              {"i", 5, 'Z', 'S'}, {"j", 5, 'Z', 'S'}};
  std::map<std::string, mqs::MessageId> msgIds;
  for (const auto& p : puts) {
    MessageRecord m = message(p.data, p.priority);
    m.correlId.fill(p.correl);
    if (p.msgId) m.msgId.fill(p.msgId);
    ASSERT_EQ(qm_->put("Q", m, 0), Outcome::Done);
    msgIds[p.data] = m.msgId;
  }
  mqs::MessageId x{};
  x.fill('X');
  mqs::MessageId y{};
  y.fill('Y');
  mqs::MessageId shared{};
  shared.fill('S');
  const struct Case {
    const char* name;
    mqs::Selection::By by;
    mqs::MessageId id;
    std::string browsed;  // PeekFirst, then PeekNext to the end
    std::string taken;    // takes to the end, after the earlier cases' takes
  } cases[] = {
      {"any", mqs::Selection::By::Any, {}, "bceijafgdh", ""},
      {"msg id of g", mqs::Selection::By::MsgId, msgIds["g"], "g", "g"},
      {"a msg id three share", mqs::Selection::By::MsgId, shared, "ijh", "ijh"},
      {"correl X", mqs::Selection::By::CorrelId, x, "ceagd", "cead"},
      {"correl Y", mqs::Selection::By::CorrelId, y, "bf", "bf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cursor_ = {};
    GetRequest browse = mode(GetMode::PeekFirst);
    browse.selection.by = c.by;
    browse.selection.id = c.id;
    std::string browsed = get(browse);
    browse.mode = GetMode::PeekNext;
    for (size_t n = 1; n < c.browsed.size(); ++n) browsed += get(browse);
    get(browse, Outcome::NoMessage);
    EXPECT_EQ(browsed, c.browsed);
  }
  for (const Case& c : cases) {
    if (c.by == mqs::Selection::By::Any) continue;  // it would take the others' messages
    SCOPED_TRACE(c.name);
    GetRequest request = take();
    request.selection.by = c.by;
    request.selection.id = c.id;
    std::string taken;
    for (size_t n = 0; n < c.taken.size(); ++n) taken += get(request);
    get(request, Outcome::NoMessage);
    EXPECT_EQ(taken, c.taken);
  }
}

TEST_F(QmgrStoreTest, BrowsesFirstNextSameAndGetsTheBrowsedOne) {
  put("one");
  put("two");
  put("three");
  EXPECT_EQ(get(mode(GetMode::PeekFirst)), "one");
  EXPECT_EQ(get(mode(GetMode::PeekNext)), "two");
  EXPECT_EQ(get(mode(GetMode::PeekSame)), "two");
  EXPECT_EQ(get(mode(GetMode::TakePeeked)), "two");
  EXPECT_EQ(get(mode(GetMode::PeekNext)), "three");
  EXPECT_EQ(get(mode(GetMode::PeekNext), Outcome::NoMessage), "");
  EXPECT_EQ(get(take()), "one");
  EXPECT_EQ(get(take()), "three");
}

// The take of the browsed message in a unit, after each change another
// get or the queue's owner may make between the browse and the take.
TEST_F(QmgrStoreTest, TheTakeOfABrowsedMessageSeesWhatChangedSinceTheBrowse) {
  keepMessagesInTheFile();
  int64_t now = osl::wallClockMillis();
  osl::setClockForTesting([&] { return osl::WallTime{now / 1000, uint32_t(now % 1000)}; });
  const struct Case {
    const char* name;
    std::function<void()> between;
    const char* taken;  // nullptr: no message
    int32_t backoutCount;
  } cases[] = {
      {"nothing", [] {}, "browsed", 0},
      {"held by another unit", [&] { EXPECT_EQ(get(take(9)), "browsed"); }, nullptr, 0},
      {"backed out by another unit",
       [&] {
         EXPECT_EQ(get(take(9)), "browsed");
         qm_->backout(9);
       },
       "browsed", 1},
      {"taken outside a unit", [&] { EXPECT_EQ(get(take()), "browsed"); }, nullptr, 0},
      {"its queue deleted and defined again",
       [&] {
         EXPECT_TRUE(qm_->removeQueue("Q"));
         qm_->defineQueue("Q", "");
       },
       nullptr, 0},
      {"expired", [&] { now += 2000; }, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecord browsed = message("browsed");
    browsed.expiry = 10;  // one second
    ASSERT_EQ(qm_->put("Q", browsed, 0), Outcome::Done);
    ASSERT_EQ(get(mode(GetMode::PeekFirst)), "browsed");
    c.between();
    GetRequest takePeeked = mode(GetMode::TakePeeked);
    takePeeked.unit = 8;
    MessageRecord found;
    EXPECT_EQ(get(takePeeked, c.taken ? Outcome::Done : Outcome::NoMessage, &found),
              c.taken ? c.taken : "");
    if (c.taken) {
      EXPECT_EQ(found.backoutCount, c.backoutCount);
      EXPECT_EQ(found.expiry, 10);  // the clock stood still since the put
    }
    qm_->commit(8);
    qm_->commit(9);
    now += 2000;  // whatever is left expires
    EXPECT_EQ(get(take(), Outcome::NoMessage), "");
  }
}

TEST_F(QmgrStoreTest, ExpiredMessagesAreNeverDelivered) {
  const int64_t start = osl::wallClockMillis();
  int64_t now = start;
  osl::setClockForTesting([&] { return osl::WallTime{now / 1000, uint32_t(now % 1000)}; });
  MessageRecord shortLived = message("short");
  shortLived.expiry = 10;  // one second
  ASSERT_EQ(qm_->put("Q", shortLived, 0), Outcome::Done);
  MessageRecord longLived = message("long");
  longLived.expiry = 600;
  ASSERT_EQ(qm_->put("Q", longLived, 0), Outcome::Done);
  now += 2000;
  MessageRecord found;
  EXPECT_EQ(get(take(), Outcome::Done, &found), "long");
  EXPECT_GT(found.expiry, 500);  // what is left of its minute, in tenths
  EXPECT_LE(found.expiry, 580);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

TEST_F(QmgrStoreTest, ATooSmallBufferLeavesTheMessageAndTellsItsLength) {
  put("0123456789");
  GetRequest small = take();
  small.bufferSize = 3;
  MessageRecord found;
  get(small, Outcome::TooSmall, &found);
  EXPECT_EQ(found.dataLength(), 10u);
  EXPECT_EQ(get(take()), "0123456789");
}

TEST_F(QmgrStoreTest, UnitsOfWorkCommitAndBackOut) {
  put("uncommitted", 0, 7);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
  qm_->backout(7);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");

  put("committed", 0, 7);
  qm_->commit(7);
  EXPECT_EQ(get(take(8)), "committed");
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
  EXPECT_EQ(get(mode(GetMode::PeekFirst), Outcome::NoMessage), "");  // held, not browsed
  qm_->backout(8);
  MessageRecord found;
  EXPECT_EQ(get(take(8), Outcome::Done, &found), "committed");
  EXPECT_EQ(found.backoutCount, 1);
  qm_->commit(8);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

TEST_F(QmgrStoreTest, ADeletedQueueAnswersQueueDeleted) {
  put("x");
  EXPECT_TRUE(qm_->removeQueue("Q"));
  EXPECT_FALSE(qm_->removeQueue("Q"));
  get(take(), Outcome::NoQueue);
  MessageRecord m = message("y");
  EXPECT_EQ(qm_->put("Q", m, 0), Outcome::NoQueue);
}

// A unit's put knows its queue from memory until some process deletes a
// queue: then it reads again, and finds a queue made anew by its new id.
TEST_F(QmgrStoreTest, AUnitsPutSeesAQueueDeletedByAnotherProcess) {
  put("before", 0, 7);
  qm_->commit(7);
  QueueManager other(folder_, "QM");
  ASSERT_TRUE(other.removeQueue("Q"));
  MessageRecord m = message("lost?");
  EXPECT_EQ(qm_->put("Q", m, 7), Outcome::NoQueue);
  ASSERT_TRUE(other.defineQueue("Q", ""));
  put("after", 0, 7);
  qm_->commit(7);
  EXPECT_EQ(get(take()), "after");
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

// A unit's put to a queue deleted before commit is never dropped silently:
// the commit fails, writes nothing, and the unit can still be backed out.
TEST_F(QmgrStoreTest, ACommitWhosePutsQueueWasDeletedFailsAndWritesNothing) {
  put("kept");
  EXPECT_EQ(get(take(7)), "kept");
  ASSERT_TRUE(qm_->defineQueue("GONE", ""));
  MessageRecord m = message("lost?");
  ASSERT_EQ(qm_->put("GONE", m, 7), Outcome::Done);
  ASSERT_TRUE(qm_->removeQueue("GONE"));
  try {
    qm_->commit(7);
    ADD_FAILURE() << "the commit succeeded";
  } catch (const QmgrError& error) {
    EXPECT_EQ(error.returnCode(), static_cast<uint32_t>(PYLRC_Q_DELETED));
    EXPECT_NE(std::string(error.what()).find("[GONE]"), std::string::npos) << error.what();
  }
  qm_->backout(7);
  MessageRecord found;
  EXPECT_EQ(get(take(), Outcome::Done, &found), "kept");
  EXPECT_EQ(found.backoutCount, 1);
}

// A message larger than the file keeps is refused at its put, in a unit or
// not, naming the largest it takes; the unit's other puts still commit.
TEST_F(QmgrStoreTest, AMessageLargerThanTheFileKeepsIsRefusedAtItsPut) {
  uint64_t largest = 0;
  for (const bool persistent : {true, false}) {
    for (const int64_t unit : {int64_t{0}, int64_t{7}}) {
      SCOPED_TRACE(std::to_string(persistent) + " in unit " + std::to_string(unit));
      put("beside", 0, unit);
      MessageRecord big;
      big.persistence = persistent ? 1 : 0;
      big.data.resize(largest ? largest + 1 : 1000000000);
      try {
        qm_->put("Q", big, unit);
        ADD_FAILURE() << "the put succeeded";
      } catch (const QmgrError& error) {
        EXPECT_EQ(error.returnCode(), static_cast<uint32_t>(PYLRC_TRANSPORT_FAILURE));
        const std::string text = error.what();
        const size_t at = text.find("larger than the ");
        ASSERT_NE(at, std::string::npos) << text;
        const uint64_t told = std::stoull(text.substr(at + 16));
        EXPECT_LT(told, big.data.size()) << text;
        if (!largest) largest = told;
        EXPECT_EQ(told, largest) << text;
        EXPECT_NE(text.find("[QM]"), std::string::npos) << text;
      }
      if (unit) qm_->commit(unit);
      EXPECT_EQ(get(take()), "beside");
      EXPECT_EQ(get(take(), Outcome::NoMessage), "");
    }
  }
}

// A unit whose only share is one get commits in the table of held
// messages: the message is never seen again, and the next writer deletes
// it; a process killed once such a commit returned leaves it deleted, not
// returned.
TEST_F(QmgrStoreTest, AUnitsOneGetCommitsInTheTableAndTheNextWriterDeletesIt) {
  const auto putPersistent = [&](const char* data, int64_t unit) {
    MessageRecord m = message(data);
    m.persistence = 1;
    ASSERT_EQ(qm_->put("Q", m, unit), Outcome::Done);
  };
  for (const char* data : {"first", "second", "third"}) putPersistent(data, 0);
  EXPECT_EQ(get(take(7)), "first");
  qm_->commit(7);
  EXPECT_EQ(messagesInFile(), 3);
  EXPECT_EQ(get(mode(GetMode::PeekFirst)), "second");
  qm_->settleCommittedTakes();  // as a process that ends does
  EXPECT_EQ(messagesInFile(), 2);
  const pid_t child = childHoldingTheRequest(false, true);  // "second", committed
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  QueueManager opener(folder_, "QM");
  opener.recoverDeadOwners();
  EXPECT_EQ(messagesInFile(), 2);
  putPersistent("fourth", 9);
  qm_->commit(9);  // a writer: it deletes "second"
  EXPECT_EQ(messagesInFile(), 2);
  EXPECT_EQ(get(take()), "third");
  EXPECT_EQ(get(take()), "fourth");
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

// A put writes its message's pages to the log, not the page of the file's
// highest arrival number, which runs ahead; a count set up afresh (as
// after a machine stop) still starts after every number given.
TEST_F(QmgrStoreTest, PutsLeaveThePageOfTheHighestNumberAlone) {
  const auto persistentPut = [&](const std::string& data) {
    MessageRecord m = message(data);
    m.persistence = 1;
    EXPECT_EQ(qm_->put("Q", m, 0), Outcome::Done);
    return m.sequence;
  };
  persistentPut("first");
  const auto logFrames = [&] { return framesInLog(file("QM.qmgr-wal")); };
  const auto before = logFrames();
  constexpr int kPuts = 20;
  int64_t last = 0;
  for (int i = 0; i < kPuts; ++i) last = persistentPut("m" + std::to_string(i));
  // A leaf of the table and one of each of its three indexes on the queue,
  // a split now and then.
  EXPECT_LE(logFrames() - before, int64_t{4 * kPuts + 4});
  EXPECT_GE(logFrames() - before, int64_t{kPuts});
  for (int i = 0; i <= kPuts; ++i) EXPECT_NE(get(take()), "");
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
  qm_.reset();
  std::filesystem::remove(file("QM.mem"));
  qm_ = std::make_unique<QueueManager>(folder_, "QM");
  EXPECT_GT(persistentPut("after"), last);
}

// The pages a take frees keep their bytes: the log gets the pages the take
// changes, not the freed ones once more as zeros, and later puts use them.
TEST_F(QmgrStoreTest, ATakeWritesNoFrameForThePagesItFrees) {
  constexpr size_t kLargeBytes = 16 * 4096;
  const auto persistentPut = [&](const std::string& data) {
    MessageRecord m = message(data);
    m.persistence = 1;
    ASSERT_EQ(qm_->put("Q", m, 0), Outcome::Done);
  };
  const auto framesOfATake = [&](size_t bytes) {
    std::vector<char> buffer(bytes);
    GetRequest request = take();
    request.queue = "Q";
    request.buffer = buffer.data();
    request.bufferSize = buffer.size();
    request.cursor = &cursor_;
    const int64_t before = framesInLog(file("QM.qmgr-wal"));
    MessageRecord got;
    EXPECT_EQ(qm_->get(request, got), Outcome::Done);
    EXPECT_EQ(got.dataLength(), bytes);
    return framesInLog(file("QM.qmgr-wal")) - before;
  };
  persistentPut(std::string(kLargeBytes, 'L'));
  persistentPut("small");
  persistentPut(std::string(kLargeBytes, 'M'));
  const int64_t large = framesOfATake(kLargeBytes);
  const int64_t small = framesOfATake(5);
  // A page of the list of free pages besides what a small take changes.
  EXPECT_LE(large, small + 2) << "a take of 16 pages wrote " << large << " frames";
  EXPECT_EQ(framesOfATake(kLargeBytes), large);
  // A later put uses the freed pages instead of growing the file.
  const auto pages = [&] {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    return db.integer("PRAGMA page_count");
  };
  const int64_t pagesBefore = pages();
  persistentPut(std::string(kLargeBytes, 'N'));
  EXPECT_EQ(pages(), pagesBefore);
  EXPECT_LE(framesOfATake(kLargeBytes), small + 2);
  mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM messages"), 0);
}

// Committed takes wait in the table only up to a bound: past it a unit's
// commit writes its own transaction, which deletes them all.
TEST_F(QmgrStoreTest, PastABoundCommittedTakesAreWrittenByTheNextCommit) {
  keepMessagesInTheFile();
  constexpr int kMessages = 70;
  for (int i = 0; i < kMessages; ++i) put("m" + std::to_string(i));
  int committed = 0;
  for (; committed < kMessages && messagesInFile() == kMessages; ++committed) {
    EXPECT_EQ(get(take(7)), "m" + std::to_string(committed));
    qm_->commit(7);
  }
  EXPECT_GT(committed, 2);
  EXPECT_LT(committed, kMessages);
  EXPECT_EQ(messagesInFile(), kMessages - committed);
}

// A deleter killed holding the write lock, its delete committed but not
// yet counted: the next writer counts it, so a unit that knew the queue's
// id fails its commit instead of putting to the queue that takes the id
// next.
TEST_F(QmgrStoreTest, ADropAKilledDeleterDidNotCountIsCountedByTheNextWriter) {
  ASSERT_TRUE(qm_->defineQueue("GONE", ""));
  MessageRecord m = message("lost?");
  ASSERT_EQ(qm_->put("GONE", m, 7), Outcome::Done);
  ASSERT_NO_FATAL_FAILURE(killedAtStep("queue-deleted", [&] {
    QueueManager own(folder_, "QM");
    own.removeQueue("GONE");
  }));
  ASSERT_TRUE(qm_->defineQueue("OTHER", ""));  // under GONE's old id: the highest goes again
  EXPECT_THROW(qm_->commit(7), QmgrError);
  qm_->backout(7);
  char buffer[16];
  GetRequest request;
  request.queue = "OTHER";
  request.buffer = buffer;
  request.bufferSize = sizeof buffer;
  MessageRecord found;
  EXPECT_EQ(qm_->get(request, found), Outcome::NoMessage);
}

// A process killed inside a unit of work while no other process has the
// queue manager open: the next opener backs it out.
TEST_F(QmgrStoreTest, ADeadOwnersUnitIsBackedOutByTheNextOpener) {
  put("request");
  const pid_t child = childHoldingTheRequest(true);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");  // taken, not committed
  qm_.reset();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  qm_ = std::make_unique<QueueManager>(folder_, "QM");
  GetRequest waiting = take();
  waiting.deadlineMillis = osl::wallClockMillis() + 30000;
  MessageRecord found;
  EXPECT_EQ(get(waiting, Outcome::Done, &found), "request");
  EXPECT_EQ(found.backoutCount, 1);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");  // the uncommitted put is gone
}

TEST_F(QmgrStoreTest, AWaitingGetWakesOnACommitInAnotherProcess) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QueueManager own(folder_, "QM");
    MessageRecord m = message("wake");
    own.put("Q", m, 3);
    own.commit(3);
    _exit(0);
  }
  const auto before = std::chrono::steady_clock::now();
  GetRequest waiting = take();
  waiting.deadlineMillis = osl::wallClockMillis() + 2000;
  EXPECT_EQ(get(waiting), "wake");
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1900));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

// The clock set back an hour while a get waits (once it has looked at the
// clock and sleeps): the get still ends about when it was asked to, not an
// hour later.
TEST_F(QmgrStoreTest, AClockSetBackWhileAGetWaitsDoesNotLengthenTheWait) {
  std::atomic<bool> setBack{false};
  std::atomic<std::thread::id> getter{};
  std::atomic<pid_t> getterTid{0};
  std::atomic<int> getterReadings{0};
  osl::setClockForTesting([&] {
    int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    if (std::this_thread::get_id() == getter.load()) {
      ++getterReadings;
      if (setBack) now -= 3600 * 1000;
    }
    return osl::WallTime{now / 1000, static_cast<uint32_t>(now % 1000)};
  });
  GetRequest waiting = take();
  waiting.deadlineMillis = osl::wallClockMillis() + 5000;
  std::atomic<bool> ended{false};
  std::thread waiter([&] {
    getterTid = gettid();
    getter = std::this_thread::get_id();
    EXPECT_EQ(get(waiting, Outcome::NoMessage), "");
    ended = true;
  });
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(60), [&] {
    return (getterReadings.load() >= 1 && vela_test::threadSleeps(getterTid.load())) ||
           ended.load();
  }));
  setBack = true;
  EXPECT_FALSE(ended.load()) << "the get ended before the clock was set back";
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(60), [&] { return ended.load(); }));
  setBack = false;  // a get still waiting ends at its deadline
  waiter.join();
  osl::setClockForTesting({});
}

TEST_F(QmgrStoreTest, ADeadCreatorsDynamicQueueIsDropped) {
  defineInADeadProcess("REPLY/TMP/N/01");
  // The open instance learns of the end by itself.
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(60),
                                [&] { return !qm_->hasQueue("REPLY/TMP/N/01"); }));
  EXPECT_TRUE(qm_->defineQueue("REPLY/TMP/N/01", "PYLMODEL"));  // gone, made anew
}

// A dead creator's queue whose row a delete by its id does not find: no
// recovery counts it as dropped, or a waiting get would look again for
// messages at every check of dead owners.
TEST_F(QmgrStoreTest, ADynamicQueueThatCannotBeDroppedIsNotCountedAsDropped) {
  qm_.reset();  // nobody sees the creator end
  defineInADeadProcess("REPLY/TMP/N/01");
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  ASSERT_TRUE(misplaceQueueRow(file("QM.qmgr"), "REPLY/TMP/N/01"));
  qm_ = std::make_unique<QueueManager>(folder_, "QM");
  EXPECT_EQ(qm_->recoverDeadOwners(), 0);
  EXPECT_EQ(qm_->recoverDeadOwners(), 0);
  mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE dynamic = 1"), 1);
}

// An entry of the index of messages that names a dead creator's dynamic
// queue for a message of Q: the drop of the queue deletes none of Q's, and
// the index is built again from the rows.
TEST_F(QmgrStoreTest, TheDropOfADeadCreatorsQueueLeavesTheRowOfAForeignEntryAlone) {
  MessageRecord theirs = message("theirs");
  theirs.persistence = 1;
  ASSERT_EQ(qm_->put("Q", theirs, 0), Outcome::Done);
  qm_.reset();  // nobody sees the creator end
  defineInADeadProcess("REPLY/TMP/N/01");
  int64_t dynamic = 0;
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    dynamic = db.integer("SELECT id FROM queues WHERE name = 'REPLY/TMP/N/01'");
  }
  indexUnderQueue(file("QM.qmgr"), theirs.sequence, dynamic);
  qm_ = std::make_unique<QueueManager>(folder_, "QM");
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(60),
                                [&] { return !qm_->hasQueue("REPLY/TMP/N/01"); }));
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    mqs::Statement left(db,
                        "SELECT count(*) FROM messages INDEXED BY messages_order"
                        " WHERE queue_id = ?1");
    ASSERT_TRUE(left.bind(1, dynamic).step());
    EXPECT_EQ(left.integer(0), 0);  // built again
  }
  EXPECT_EQ(get(take()), "theirs");
  EXPECT_TRUE(qm_->defineQueue("REPLY/TMP/N/01", "PYLMODEL"));  // gone, made anew
}

// A get already waiting learns of a dead owner's unit without any new open
// of the queue manager.
TEST_F(QmgrStoreTest, AWaitingGetNoticesADeadOwner) {
  put("request");
  const pid_t child = childHoldingTheRequest(false);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");  // this instance is open already
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  GetRequest waiting = take();
  waiting.deadlineMillis = osl::wallClockMillis() + 30000;
  MessageRecord found;
  EXPECT_EQ(get(waiting, Outcome::Done, &found), "request");
  EXPECT_EQ(found.backoutCount, 1);
}

// The log is copied into the file by the queue manager's own checkpoint
// thread: the file grows while the log is written, without any close.
TEST_F(QmgrStoreTest, TheLogIsCheckpointedWhileOpen) {
  keepMessagesInTheFile();
  const std::string big(3000, 'x');
  for (int i = 0; i < 1500; ++i) put(big);
  const auto fileSize = [&] { return std::filesystem::file_size(file("QM.qmgr")); };
  for (int polls = 0; polls < 3000 && fileSize() < 2'000'000; ++polls)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(fileSize(), 2'000'000u);
}

// Under steady traffic, with a reader always about, the log starts afresh
// after each checkpoint instead of growing without end.
TEST_F(QmgrStoreTest, TheLogStaysBoundedUnderSteadyTraffic) {
  keepMessagesInTheFile();
  qm_->defineQueue("EMPTY", "");
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    char buffer[16];
    while (!stop) {
      GetRequest request;
      request.queue = "EMPTY";
      request.buffer = buffer;
      request.bufferSize = sizeof buffer;
      MessageRecord got;
      qm_->get(request, got);
    }
  });
  const std::string data(200, 'd');
  constexpr uintmax_t kFrameBytes = 4096 + 24;
  constexpr uintmax_t kBound = 2 * mqs::LogCheckpointer::kLogPages * kFrameBytes;
  uintmax_t largest = 0;
  // Each round writes a few pages: several times the checkpoint's trigger.
  for (int round = 0; round < 5000; ++round) {
    put(data, 0, 7);
    qm_->commit(7);
    EXPECT_EQ(get(take(8)), data);
    qm_->commit(8);
    if (round % 100 == 0)
      largest = std::max(largest, std::filesystem::file_size(file("QM.qmgr-wal")));
  }
  stop = true;
  reader.join();
  EXPECT_LT(largest, kBound);
}

// How many flushes of the log all processes made while `steps` ran.
uint64_t flushesOf(const std::string& syncFile, const std::function<void()>& steps) {
  mqs::SharedState counts(syncFile);
  const uint64_t before = counts.flushes();
  steps();
  return counts.flushes() - before;
}

// Only a commit that writes a persistent message waits for the disk: a
// take of one is carried there by the next flush.
TEST_F(QmgrStoreTest, OnlyPersistentPutsWaitForAFlush) {
  const auto persistentMessage = [&](int64_t unit,
                                     QueueManager::Flush flush = QueueManager::Flush::Wait) {
    MessageRecord m = message("kept");
    m.persistence = 1;
    ASSERT_EQ(qm_->put("Q", m, unit, flush), Outcome::Done);
  };
  constexpr auto kLater = QueueManager::Flush::Later;
  struct Case {
    const char* what;
    std::function<void()> steps;
    uint64_t flushes;
  };
  const Case cases[] = {
      {"a persistent put outside a unit", [&] { persistentMessage(0); }, 1},
      {"its take outside a unit", [&] { EXPECT_EQ(get(take()), "kept"); }, 0},
      {"a unit's persistent put",
       [&] {
         persistentMessage(3);
         qm_->commit(3);
       },
       1},
      {"a unit's take of it",
       [&] {
         EXPECT_EQ(get(take(4)), "kept");
         qm_->commit(4);
       },
       0},
      {"a non-persistent put and take",
       [&] {
         put("light", 0, 5);
         qm_->commit(5);
         EXPECT_EQ(get(take(6)), "light");
         qm_->commit(6);
       },
       0},
      {"a backout of a persistent take",
       [&] {
         persistentMessage(0);
         EXPECT_EQ(get(take(7)), "kept");
         qm_->backout(7);
       },
       1},
      {"a persistent put outside a unit that flushes later",
       [&] {
         persistentMessage(0, kLater);
         EXPECT_EQ(get(take()), "kept");
       },
       0},
      {"a unit whose persistent puts all flush later",
       [&] {
         persistentMessage(8, kLater);
         persistentMessage(8, kLater);
         qm_->commit(8);
       },
       0},
      {"a unit with one put that waits",
       [&] {
         persistentMessage(9, kLater);
         persistentMessage(9);
         qm_->commit(9);
       },
       1},
  };
  for (const Case& c : cases) EXPECT_EQ(flushesOf(file("QM.sync"), c.steps), c.flushes) << c.what;
}

// A put that flushes later is in the log when it returns: a process killed
// right after it leaves the message, though no flush ran for it.
TEST_F(QmgrStoreTest, APutThatFlushesLaterOutlivesAKilledProcess) {
  struct Case {
    const char* what;
    int64_t unit;
  };
  const Case cases[] = {{"outside a unit", 0}, {"in a unit, committed", 4}};
  for (const Case& c : cases) {
    const uint64_t flushes = flushesOf(file("QM.sync"), [&] {
      const vela_test::HoldingChild child = vela_test::forkHolding([&](auto tell) {
        QueueManager own(folder_, "QM");
        MessageRecord m = message(c.what);
        m.persistence = 1;
        bool ok = own.put("Q", m, c.unit, QueueManager::Flush::Later) == Outcome::Done;
        if (ok && c.unit) own.commit(c.unit);
        tell(ok ? 'y' : 'n');
      });
      EXPECT_EQ(child.said, 'y') << c.what;
      kill(child.pid, SIGKILL);
      waitpid(child.pid, nullptr, 0);
    });
    EXPECT_EQ(flushes, 0u) << c.what;
    QueueManager opener(folder_, "QM");
    opener.recoverDeadOwners();
    EXPECT_EQ(get(take()), c.what);
    EXPECT_EQ(get(take(), Outcome::NoMessage), "") << c.what;
  }
}

// A persistent round trip of one client and one server costs two flushes:
// the request's commit and the response's; the client's take of the
// response waits for none.
TEST_F(QmgrStoreTest, APersistentRoundTripCostsTwoFlushes) {
  qm_->defineQueue("REPLY", "");
  constexpr uint64_t kRounds = 20;
  const uint64_t flushes = flushesOf(file("QM.sync"), [&] {
    char buffer[32];
    for (uint64_t round = 0; round < kRounds; ++round) {
      MessageRecord request = message("request");
      request.persistence = 1;
      ASSERT_EQ(qm_->put("Q", request, 1), Outcome::Done);
      qm_->commit(1);
      EXPECT_EQ(get(take(2)), "request");
      MessageRecord response = message("response");
      response.persistence = 1;
      ASSERT_EQ(qm_->put("REPLY", response, 2), Outcome::Done);
      qm_->commit(2);
      GetRequest answer = take(3);
      answer.queue = "REPLY";
      answer.buffer = buffer;
      answer.bufferSize = sizeof buffer;
      MessageRecord got;
      ASSERT_EQ(qm_->get(answer, got), Outcome::Done);
      EXPECT_EQ(std::string(buffer, got.dataLength()), "response");
      qm_->commit(3);
    }
  });
  EXPECT_EQ(flushes, 2 * kRounds);
}

// Threads of one process share the queue manager: every message is taken
// exactly once.
// However the folder is spelled, a process opens a queue-manager file once.
TEST_F(QmgrFolderTest, TwoSpellingsOfTheFolderShareOneInstance) {
  const std::string linked = folder_ + "-link";
  std::filesystem::create_symlink(folder_, linked);
  std::filesystem::create_directory(file("sub"));
  const std::string spellings[] = {folder_ + "/", folder_ + "/./sub/..", linked, "/" + folder_};
  setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
  const std::shared_ptr<QueueManager> first = QueueManager::open("QMS");
  for (const std::string& spelling : spellings) {
    setenv("PYLMQS_QMGRDIR", spelling.c_str(), 1);
    EXPECT_EQ(QueueManager::open("QMS"), first) << spelling;
  }
  setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
  EXPECT_NE(QueueManager::open("QMT"), first);
  std::filesystem::remove(linked);
}

// What another user may have left in a folder others can write in, at the
// name of one of a queue manager's files: the open is refused, naming the
// file, and nothing is written into it or waited on.
TEST_F(QmgrFolderTest, AFileAnotherUserLeftAtAQueueManagersNameIsRefused) {
  struct Case {
    const char* qmgr;
    const char* file;
    bool link;
    const char* why;
  };
  std::vector<Case> cases{{"PQL", "PQL.qmgr", true, "it is not a plain file"}};
  if (geteuid() == 0) {
    for (const Case c : {Case{"PQA", "PQA.qmgr", false, "it belongs to user 47401"},
                         Case{"PQB", "PQB.qmgr-wal", false, "it belongs to user 47401"},
                         Case{"PQC", "PQC.sync", false, "it belongs to another user"},
                         Case{"PQD", "PQD.mem", false, "it belongs to another user"}})
      cases.push_back(c);
  }
  const std::string target = file("target");
  { std::ofstream{target}; }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = file(c.file);
    if (c.link) {
      std::filesystem::create_symlink(target, path);
    } else {
      { std::ofstream{path}; }
      ASSERT_EQ(chown(path.c_str(), 47401, 47401), 0);
      ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    }
    try {
      QueueManager::open(c.qmgr);
      ADD_FAILURE() << "opened";
    } catch (const QmgrError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find(path + ": " + c.why), std::string::npos) << text;
    }
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
  EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

// The first gets of a unit hold their messages in the shared table, the
// rest are marked in the file; both kinds commit and back out alike.
TEST_F(QmgrStoreTest, AUnitOfManyGetsCommitsAndBacksOutEveryOne) {
  constexpr int kMessages = 150;
  for (int i = 0; i < kMessages; ++i) put(std::to_string(i), 0, 5);
  qm_->commit(5);
  QueueManager other(folder_, "QM");
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kMessages; ++i) {
      MessageRecord found;
      ASSERT_EQ(get(take(9), Outcome::Done, &found), std::to_string(i));
      ASSERT_EQ(found.backoutCount, round);
    }
    GetRequest elsewhere = take();
    char buffer[16];
    elsewhere.queue = "Q";
    elsewhere.buffer = buffer;
    elsewhere.bufferSize = sizeof buffer;
    MessageRecord none;
    EXPECT_EQ(other.get(elsewhere, none), Outcome::NoMessage);
    if (round == 0) qm_->backout(9);
  }
  qm_->commit(9);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

// A unit's gets up to the bound are held in the shared table and write
// nothing; the one past it is marked taken in the file. A holder killed
// with both kinds gives every message back once, in its order.
TEST_F(QmgrStoreTest, AUnitHoldsItsGetsInTheTableUpToTheBoundThenMarksThemInTheFile) {
  const int held = static_cast<int>(QueueManager::kHeldPerUnit);
  ASSERT_GE(held, 128);  // a request and its data for each of 64 pieces of work
  const int total = held + 2;
  keepMessagesInTheFile();
  for (int i = 0; i < total; ++i) put(std::to_string(i));
  const auto marked = [&] {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    return db.integer("SELECT count(*) FROM messages WHERE state = 2");
  };
  const int64_t framesBefore = framesInLog(file("QM.qmgr-wal"));
  for (int i = 0; i < held; ++i) ASSERT_EQ(get(take(7)), std::to_string(i));
  EXPECT_EQ(marked(), 0);
  EXPECT_EQ(framesInLog(file("QM.qmgr-wal")), framesBefore) << "a held get wrote to the file";
  ASSERT_EQ(get(take(7)), std::to_string(held));
  EXPECT_EQ(marked(), 1);
  qm_->backout(7);
  EXPECT_EQ(marked(), 0);

  const vela_test::HoldingChild child = vela_test::forkHolding([&](auto tell) {
    QueueManager own(folder_, "QM");
    char buffer[32];
    GetRequest request = take(1);
    request.queue = "Q";
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    MessageRecord got;
    for (int i = 0; i <= held; ++i)
      if (own.get(request, got) != Outcome::Done) tell('n');
    tell('y');
  });
  ASSERT_EQ(child.said, 'y');
  EXPECT_EQ(marked(), 1);
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  QueueManager opener(folder_, "QM");
  opener.recoverDeadOwners();
  EXPECT_EQ(marked(), 0);
  for (int i = 0; i < total; ++i) {
    MessageRecord found;
    ASSERT_EQ(get(take(), Outcome::Done, &found), std::to_string(i));
    EXPECT_EQ(found.backoutCount, i <= held ? 2 : 0) << i;
  }
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

// Threads of two instances (as two processes) take every message once,
// outside units or in units of their own.
class QmgrSharedGetTest : public QmgrStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QmgrSharedGetTest, ThreadsShareTheQueueManager) {
  const bool inUnits = GetParam();
  QueueManager second(folder_, "QM");
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> putters;
  for (int t = 0; t < kThreads; ++t)
    putters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        MessageRecord m = message(std::to_string(t * kEach + i));
        qm_->put("Q", m, 100 + t);
        qm_->commit(100 + t);
      }
    });
  std::vector<std::vector<int>> taken(kThreads);
  std::vector<std::thread> getters;
  for (int t = 0; t < kThreads; ++t)
    getters.emplace_back([&, t] {
      char buffer[32];
      QueueManager& mine = t % 2 ? second : *qm_;
      for (int i = 0; i < kEach; ++i) {
        GetRequest request;
        request.queue = "Q";
        request.unit = inUnits ? 200 + t : 0;
        request.buffer = buffer;
        request.bufferSize = sizeof buffer;
        request.deadlineMillis = osl::wallClockMillis() + 20000;
        MessageRecord got;
        if (mine.get(request, got) != Outcome::Done) return;
        taken[t].push_back(std::stoi(std::string(buffer, got.dataLength())));
        if (inUnits) mine.commit(200 + t);
      }
    });
  for (auto& thread : putters) thread.join();
  for (auto& thread : getters) thread.join();
  std::vector<int> all;
  for (const auto& list : taken) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), size_t{kThreads * kEach});
  for (int i = 0; i < kThreads * kEach; ++i) EXPECT_EQ(all[i], i);
  EXPECT_EQ(get(take(), Outcome::NoMessage), "");
}

INSTANTIATE_TEST_SUITE_P(Gets, QmgrSharedGetTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InUnits" : "OutsideUnits"; });

}  // namespace

namespace {

TEST_F(DamagedStoreTest, FlippedBytesInTheFileAreFoundOnGet) {
  damageFirstMessage();
  expectDamagedThenNext();
}

// A row whose state no longer matches the indexes the get searches by: the
// get finds it and keeps it aside, be the take the delete of a get outside
// a unit, the hold of a unit's get in the shared table or, with this many
// taken in a unit first (its share of the shared table full), the mark of
// one in the file.
struct UnclaimableCase {
  const char* name;
  int takenFirst;
  int64_t unit;
};

class UnclaimableRowTest : public DamagedStoreTest,
                           public ::testing::WithParamInterface<UnclaimableCase> {};

TEST_P(UnclaimableRowTest, IsKeptAsideAndTheGetsGoOn) {
  const int takenFirst = GetParam().takenFirst;
  putAhead(takenFirst);
  closeAndCheckpoint();
  ASSERT_TRUE(clearStateBehindIndexes(file("QM.qmgr"), ids_[0]));
  qm_ = std::make_unique<QueueManager>(folder_, "QM");
  const int64_t unit = GetParam().unit;
  std::atomic<bool> done{false};
  std::thread getting([&] {
    char buffer[16];
    GetRequest request;
    request.queue = "Q";
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.unit = unit;
    MessageRecord got;
    for (int i = 0; i < takenFirst; ++i) EXPECT_EQ(qm_->get(request, got), Outcome::Done);
    expectDamagedThenNext(true, unit);
    done = true;
  });
  if (!vela_test::within(std::chrono::seconds(30), [&] { return done.load(); })) {
    ADD_FAILURE() << "a get still looks for the message no claim can take";
    std::_Exit(EXIT_FAILURE);  // the get never returns: there is nothing to join
  }
  getting.join();
}

INSTANTIATE_TEST_SUITE_P(Gets, UnclaimableRowTest,
                         ::testing::Values(UnclaimableCase{"OutsideAUnit", 0, 0},
                                           UnclaimableCase{"InAUnitHeldInTheTable", 0, 7},
                                           UnclaimableCase{
                                               "InAUnitMarkedInTheFile",
                                               static_cast<int>(QueueManager::kHeldPerUnit), 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry of the index of messages that names queue Q for a message of
// queue B (a stale or damaged page of the index): no get, browse or
// selection of Q delivers it; the first reports the file damaged, the
// index is built again from the rows, and B keeps its message.
struct ForeignEntryCase {
  const char* name;
  GetMode mode;
  int64_t unit;
  mqs::Selection::By selects;  // the foreign message by its own identifier
  const char* index;           // the index whose entry names Q
};

class ForeignIndexEntryTest : public DamagedStoreTest,
                              public ::testing::WithParamInterface<ForeignEntryCase> {};

TEST_P(ForeignIndexEntryTest, IsNotDeliveredAndTheOtherQueueKeepsItsMessage) {
  qm_->defineQueue("B", "");
  MessageRecord theirs;
  theirs.data = {'b'};
  theirs.priority = 9;  // first in Q's order too
  theirs.correlId.fill('B');
  theirs.persistence = 1;
  ASSERT_EQ(qm_->put("B", theirs, 0), Outcome::Done);
  closeAndCheckpoint();
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    ASSERT_EQ(db.integer("SELECT id FROM queues WHERE name = 'Q'"), 1);
  }
  indexUnderQueue(file("QM.qmgr"), theirs.sequence, 1, GetParam().index);
  qm_ = std::make_unique<QueueManager>(folder_, "QM");

  mqs::BrowseCursor cursor;
  GetRequest request = takeFrom("Q");
  request.cursor = &cursor;
  request.mode = GetParam().mode;
  request.unit = GetParam().unit;
  request.selection.by = GetParam().selects;
  request.selection.id =
      GetParam().selects == mqs::Selection::By::CorrelId ? theirs.correlId : theirs.msgId;
  MessageRecord got;
  try {
    const Outcome outcome = qm_->get(request, got);
    ADD_FAILURE() << "got " << static_cast<int>(outcome) << ", data "
                  << std::string(buffer_, std::min<size_t>(got.dataLength(), 8));
  } catch (const QmgrError& error) {
    const std::string text = error.what();
    EXPECT_EQ(error.returnCode(), PYLRC_TRANSPORT_FAILURE);
    EXPECT_NE(text.find(file("QM.qmgr")), std::string::npos) << text;
    EXPECT_NE(text.find("index of messages"), std::string::npos) << text;
  }
  if (GetParam().unit) qm_->backout(GetParam().unit);

  GetRequest take = takeFrom("Q");
  for (const mqs::MessageId& id : ids_) {
    ASSERT_EQ(qm_->get(take, got), Outcome::Done);
    EXPECT_EQ(got.msgId, id);
  }
  EXPECT_EQ(qm_->get(take, got), Outcome::NoMessage);
  take.queue = "B";
  ASSERT_EQ(qm_->get(take, got), Outcome::Done);
  EXPECT_EQ(got.msgId, theirs.msgId);
  EXPECT_EQ(std::string(buffer_, got.dataLength()), "b");
  qm_.reset();
  mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM messages"), 0);  // none kept aside
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ForeignIndexEntryTest,
    ::testing::Values(
        ForeignEntryCase{"TakeOutsideAUnit", GetMode::Take, 0, By::Any, "messages_order"},
        ForeignEntryCase{"TakeInAUnit", GetMode::Take, 7, By::Any, "messages_order"},
        ForeignEntryCase{"BrowseFirst", GetMode::PeekFirst, 0, By::Any, "messages_order"},
        ForeignEntryCase{"SelectionByItsId", GetMode::Take, 0, By::MsgId, "messages_ids"},
        ForeignEntryCase{"SelectionByItsCorrelId", GetMode::Take, 0, By::CorrelId,
                         "messages_correl"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same entry in the index of messages that can expire, as expired: the
// sweep of a take of Q deletes Q's own expired message, and B keeps its.
TEST_F(DamagedStoreTest, TheExpirySweepLeavesTheRowOfAForeignEntryAlone) {
  qm_->defineQueue("B", "");
  MessageRecord theirs;
  theirs.data = {'b'};
  theirs.expiry = 36000;  // an hour
  theirs.persistence = 1;
  ASSERT_EQ(qm_->put("B", theirs, 0), Outcome::Done);
  MessageRecord expiring;
  expiring.data = {'x'};
  expiring.expiry = 10;  // a second
  expiring.persistence = 1;
  ASSERT_EQ(qm_->put("Q", expiring, 0), Outcome::Done);
  closeAndCheckpoint();
  indexUnderQueue(file("QM.qmgr"), theirs.sequence, 1, "messages_expiring", 1);
  qm_ = std::make_unique<QueueManager>(folder_, "QM");
  const int64_t later = osl::wallClockMillis() + 2000;
  osl::setClockForTesting([&] { return osl::WallTime{later / 1000, uint32_t(later % 1000)}; });
  GetRequest take = takeFrom("Q");
  MessageRecord got;
  ASSERT_EQ(qm_->get(take, got), Outcome::Done);  // its take sweeps Q
  EXPECT_EQ(got.msgId, ids_[0]);
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    mqs::Statement left(db, "SELECT count(*) FROM messages WHERE seq = ?1");
    ASSERT_TRUE(left.bind(1, expiring.sequence).step());
    EXPECT_EQ(left.integer(0), 0);
  }
  osl::setClockForTesting({});
  take.queue = "B";
  ASSERT_EQ(qm_->get(take, got), Outcome::Done);
  EXPECT_EQ(got.msgId, theirs.msgId);
}

// The identity of a process that has ended.
osl::ProcessIdentity endedProcess() {
  const vela_test::HoldingChild child = vela_test::forkHolding([](auto tell) { tell('y'); });
  const osl::ProcessIdentity ended{child.pid, osl::processStartTime(child.pid)};
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  return ended;
}

// What row `sequence` of the file says: state, owner unit, queue and
// backout count, "gone" when there is none.
std::string rowOf(const std::string& path, int64_t sequence) {
  mqs::Database db(path, SQLITE_OPEN_READONLY);
  mqs::Statement row(
      db,
      "SELECT printf('state %d unit %s queue %d backouts %d', state,"
      " ifnull(owner_unit, '-'), queue_id, backout_count) FROM messages WHERE seq = ?1");
  return row.bind(1, sequence).step() ? row.text(0) : "gone";
}

// An entry of the index of pending messages that names a process that has
// ended for a row this process holds (got in a unit and marked in the file,
// or put in a unit of an older file): the recovery of the ended process
// leaves the row as it is, and the index is built again from the rows.
struct ForeignPendingCase {
  const char* name;
  bool olderFilesPut;
};

class ForeignPendingEntryTest : public DamagedStoreTest,
                                public ::testing::WithParamInterface<ForeignPendingCase> {};

TEST_P(ForeignPendingEntryTest, TheRecoveryOfTheProcessItNamesLeavesTheRowAlone) {
  const int64_t ours = takeThroughFirst(static_cast<int>(QueueManager::kHeldPerUnit), 7);
  if (GetParam().olderFilesPut) {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    db.exec("UPDATE messages SET state = 1, owner_unit = 9 WHERE state = 2");
  }
  const std::string before = rowOf(file("QM.qmgr"), ours);
  ASSERT_NE(before, "gone");
  const osl::ProcessIdentity ended = endedProcess();
  indexAs(file("QM.qmgr"), ours, "messages_pending",
          {{"owner_pid", ended.pid}, {"owner_start", ended.start}, {"owner_unit", 1}});
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    mqs::Statement named(db,
                         "SELECT count(*) FROM messages INDEXED BY messages_pending"
                         " WHERE owner_pid = ?1 AND owner_start = ?2 AND state != 0");
    ASSERT_TRUE(named.bind(1, ended.pid).bind(2, ended.start).step());
    ASSERT_EQ(named.integer(0), 1);  // the stale entry is there
  }

  EXPECT_EQ(qm_->recoverDeadOwners(), 0);
  EXPECT_EQ(rowOf(file("QM.qmgr"), ours), before);
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    mqs::Statement named(db,
                         "SELECT count(*) FROM messages INDEXED BY messages_pending"
                         " WHERE owner_pid = ?1 AND owner_start = ?2 AND state != 0");
    ASSERT_TRUE(named.bind(1, ended.pid).bind(2, ended.start).step());
    EXPECT_EQ(named.integer(0), 0);  // built again
  }
  GetRequest elsewhere = takeFrom("Q");
  MessageRecord got;
  ASSERT_EQ(qm_->get(elsewhere, got), Outcome::Done);
  EXPECT_EQ(got.msgId, ids_[1]);  // not ours again
  EXPECT_EQ(qm_->get(elsewhere, got), Outcome::NoMessage);
  if (GetParam().olderFilesPut) return;
  qm_->commit(7);
  EXPECT_EQ(rowOf(file("QM.qmgr"), ours), "gone");
}

INSTANTIATE_TEST_SUITE_P(Rows, ForeignPendingEntryTest,
                         ::testing::Values(ForeignPendingCase{"GotInAUnitMarkedInTheFile", false},
                                           ForeignPendingCase{"PutInAUnitOfAnOlderFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row of a unit's get changed behind the queue manager (a damaged
// file): another unit's, or another queue's. The unit's commit fails naming
// the file and writes nothing; its backout returns the unit's other
// messages and reports the file too; neither touches that row.
struct ForeignTakeCase {
  const char* name;
  int takenFirst;  // kHeldPerUnit: the unit's share of the shared table is full
  const char* change;
};

class ForeignTakeTest : public DamagedStoreTest,
                        public ::testing::WithParamInterface<ForeignTakeCase> {};

TEST_P(ForeignTakeTest, FailsTheCommitAndTheBackoutLeavesItAlone) {
  qm_->defineQueue("B", "");
  const int takenFirst = GetParam().takenFirst;
  const int64_t changed = takeThroughFirst(takenFirst, 7);
  {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    mqs::Statement change(
        db, (std::string("UPDATE messages SET ") + GetParam().change + " WHERE seq = ?1").c_str());
    change.bind(1, changed).run();
  }
  const std::string before = rowOf(file("QM.qmgr"), changed);
  const int64_t rows = messagesInFile();
  for (const bool commits : {true, false}) {
    try {
      commits ? qm_->commit(7) : qm_->backout(7);
      ADD_FAILURE() << (commits ? "the commit" : "the backout") << " went through";
    } catch (const QmgrError& error) {
      const std::string text = error.what();
      EXPECT_EQ(error.returnCode(), PYLRC_TRANSPORT_FAILURE);
      EXPECT_NE(text.find(file("QM.qmgr") + " is damaged"), std::string::npos) << text;
      EXPECT_NE(text.find("message " + std::to_string(changed)), std::string::npos) << text;
    }
    EXPECT_EQ(rowOf(file("QM.qmgr"), changed), before);
    EXPECT_EQ(messagesInFile(), rows);  // the commit wrote nothing
  }
  GetRequest after = takeFrom("Q");
  MessageRecord got;
  for (int i = 0; i < takenFirst; ++i) {
    ASSERT_EQ(qm_->get(after, got), Outcome::Done);
    EXPECT_EQ(got.backoutCount, 1);
  }
  ASSERT_EQ(qm_->get(after, got), Outcome::Done);
  EXPECT_EQ(got.msgId, ids_[1]);
  EXPECT_EQ(qm_->get(after, got), Outcome::NoMessage);
  EXPECT_EQ(rowOf(file("QM.qmgr"), changed), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ForeignTakeTest,
    ::testing::Values(ForeignTakeCase{"MarkedInTheFileNowAnotherUnits",
                                      static_cast<int>(QueueManager::kHeldPerUnit),
                                      "owner_unit = 8"},
                      ForeignTakeCase{"HeldInTheTableNowAnotherQueues", 1, "queue_id = 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns a damaged or foreign file may hold; SQLite's own check passes.
TEST_F(DamagedStoreTest, EveryColumnIsCheckedBeforeUse) {
  const char* damages[] = {
      "msg_id = x''",
      "correl_id = 'text'",
      "priority = 42",
      "data = 'text'",
      "subject = zeroblob(600)",
      "format_name = zeroblob(4)",
      "put_millis = -5",
      "backout_count = -1",
      "checksum = 'x'",
      "expires_ms = 'soon'",
      "reply_to = printf('%.200c', 'R')",
      "msg_type = 1e100",
  };
  closeAndCheckpoint();
  for (const char* damage : damages) {
    SCOPED_TRACE(damage);
    {
      mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
      db.exec((std::string("UPDATE messages SET state = 0, ") + damage +
               " WHERE seq = (SELECT min(seq) FROM messages)")
                  .c_str());
    }
    qm_ = std::make_unique<QueueManager>(folder_, "QM");
    expectDamagedThenNext(std::strstr(damage, "msg_id") == nullptr);
    // Put the next one back for the following case, damaged again anew.
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    db.exec("DELETE FROM messages");
    qm_ = std::make_unique<QueueManager>(folder_, "QM");
    for (const std::string& data : {std::string(4000, 'D'), std::string("next")}) {
      MessageRecord m;
      m.data.assign(data.begin(), data.end());
      m.persistence = 1;
      m.msgId = ids_[data == "next" ? 1 : 0];
      ASSERT_EQ(qm_->put("Q", m, 0), Outcome::Done);
    }
    qm_.reset();
  }
}

}  // namespace
