// Non-persistent messages in the queue manager's memory beside persistent
// ones in the file: one order per queue, units of work across both stores,
// and what survives (a dead process) and what does not (an earlier boot).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "file_store/message_check.h"
#include "file_store/sql.h"
#include "qmgr/queue_manager.h"
#include "tests/memory_store_fixture.h"

namespace {

using mqs::GetMode;
using mqs::GetRequest;
using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QmgrError;
using mqs::QueueManager;

// Persistent messages in the file, non-persistent ones in memory: gets,
// browses and selections see one order, priority first, then arrival.
TEST_F(MemoryStoreTest, BothStoresKeepOneOrder) {
  put(*qm_, "Q", "np-1", false);
  put(*qm_, "Q", "p-2", true);
  put(*qm_, "Q", "np-3", false);
  put(*qm_, "Q", "p-4", true, 0, 5);
  put(*qm_, "Q", "np-5", false, 0, 5);
  EXPECT_EQ(messagesInFile(), 2);

  mqs::BrowseCursor cursor;
  GetRequest browse;
  browse.mode = GetMode::PeekFirst;
  std::vector<std::string> browsed;
  for (Got got = get(*qm_, "Q", browse, &cursor); got.outcome == Outcome::Done;
       got = get(*qm_, "Q", browse, &cursor)) {
    browsed.push_back(got.data);
    browse.mode = GetMode::PeekNext;
  }
  const std::vector<std::string> order{"p-4", "np-5", "np-1", "p-2", "np-3"};
  EXPECT_EQ(browsed, order);

  // Selected by identifier in either store.
  MessageRecord inMemory = message("np-sel", false);
  MessageRecord inFile = message("p-sel", true);
  inMemory.correlId.fill(7);
  inFile.correlId.fill(7);
  ASSERT_EQ(qm_->put("R", inMemory, 0), Outcome::Done);
  ASSERT_EQ(qm_->put("R", inFile, 0), Outcome::Done);
  GetRequest byId;
  byId.selection.by = mqs::Selection::By::MsgId;
  byId.selection.id = inFile.msgId;
  EXPECT_EQ(get(*qm_, "R", byId).data, "p-sel");
  byId.selection.by = mqs::Selection::By::CorrelId;
  byId.selection.id = inMemory.correlId;
  EXPECT_EQ(get(*qm_, "R", byId).data, "np-sel");
  EXPECT_EQ(get(*qm_, "R", byId).outcome, Outcome::NoMessage);
  EXPECT_EQ(drain("Q"), order);
}

// A browse in memory goes on past its cursor in order whatever became of
// the cursor's message in between: still there, taken (its entry free),
// or taken and its entry reused by a message before or after it in order.
// A browse of the same message finds it only while it is still there.
TEST_F(MemoryStoreTest, ABrowseInMemoryGoesOnPastItsCursorWhateverBecameOfItsMessage) {
  const auto takeFirst = [](QueueManager& qm, const std::string& queue) {
    EXPECT_EQ(get(qm, queue).data, "a");
  };
  const struct Case {
    const char* name;
    std::function<void(QueueManager&, const std::string&)> between;
    std::vector<std::string> rest;
    bool sameFound;
  } cases[] = {
      {"untouched", [](QueueManager&, const std::string&) {}, {"b", "c", "d"}, true},
      {"taken", takeFirst, {"b", "c", "d"}, false},
      {"reused-before",
       [&](QueueManager& qm, const std::string& queue) {
         takeFirst(qm, queue);
         put(qm, queue, "z", false, 0, 9);
       },
       {"b", "c", "d"},
       false},
      {"reused-after",
       [&](QueueManager& qm, const std::string& queue) {
         takeFirst(qm, queue);
         put(qm, queue, "e", false);
       },
       {"b", "c", "d", "e"},
       false},
  };
  for (const Case& c : cases) {
    const std::string queue = std::string("Q.") + c.name;
    qm_->defineQueue(queue, "");
    for (const char* data : {"a", "b", "c", "d"}) put(*qm_, queue, data, false);
    mqs::BrowseCursor cursor;
    GetRequest browse;
    browse.mode = GetMode::PeekFirst;
    ASSERT_EQ(get(*qm_, queue, browse, &cursor).data, "a") << c.name;
    c.between(*qm_, queue);
    GetRequest same;
    same.mode = GetMode::PeekSame;
    mqs::BrowseCursor kept = cursor;
    const Got again = get(*qm_, queue, same, &kept);
    EXPECT_EQ(again.outcome == Outcome::Done, c.sameFound) << c.name;
    if (c.sameFound) {
      EXPECT_EQ(again.data, "a") << c.name;
    }
    browse.mode = GetMode::PeekNext;
    std::vector<std::string> rest;
    for (Got got = get(*qm_, queue, browse, &cursor); got.outcome == Outcome::Done;
         got = get(*qm_, queue, browse, &cursor))
      rest.push_back(got.data);
    EXPECT_EQ(rest, c.rest) << c.name;
  }
}

// A unit's non-persistent put is invisible until commit; its get comes
// back with a raised backout count on rollback and is final on commit.
TEST_F(MemoryStoreTest, UnitsOfWorkInMemory) {
  put(*qm_, "Q", "request", false);
  const Got got = get(*qm_, "Q", [] {
    GetRequest r;
    r.unit = 7;
    return r;
  }());
  ASSERT_EQ(got.data, "request");
  put(*qm_, "R", "reply", false, 7);
  EXPECT_EQ(get(*qm_, "R").outcome, Outcome::NoMessage);
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  qm_->backout(7);
  const Got again = get(*qm_, "Q", [] {
    GetRequest r;
    r.unit = 7;
    return r;
  }());
  EXPECT_EQ(again.data, "request");
  EXPECT_EQ(again.record.backoutCount, 1);
  EXPECT_EQ(get(*qm_, "R").outcome, Outcome::NoMessage);
  put(*qm_, "R", "reply", false, 7);
  qm_->commit(7);
  EXPECT_EQ(drain("R"), std::vector<std::string>{"reply"});
  EXPECT_EQ(drain("Q"), std::vector<std::string>{});
  EXPECT_EQ(messagesInFile(), 0);
}

// Memory left from before the machine last started holds no messages.
TEST_F(MemoryStoreTest, MemoryOfAnEarlierBootIsNotRead) {
  put(*qm_, "Q", "before", false);
  qm_.reset();
  std::string boot;
  std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
  ASSERT_FALSE(boot.empty());
  {
    std::fstream mem(file("QM.mem"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(mem)), {});
    const size_t at = bytes.find(boot);
    ASSERT_NE(at, std::string::npos);
    mem.seekp(static_cast<std::streamoff>(at));
    mem.put(boot[0] == '0' ? '1' : '0');
  }
  open();
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  put(*qm_, "Q", "after", false);
  EXPECT_EQ(drain("Q"), std::vector<std::string>{"after"});
}

// Bytes changed in memory: the get fails naming the message and the file,
// the message is kept aside in the file, and the next one is delivered.
TEST_F(MemoryStoreTest, DamageInMemoryIsFoundOnGet) {
  const std::string data(300, 'M');
  MessageRecord damaged = message(data, false);
  ASSERT_EQ(qm_->put("Q", damaged, 0), Outcome::Done);
  put(*qm_, "Q", "next", false);
  damageInMemory(data);
  try {
    get(*qm_, "Q");
    ADD_FAILURE() << "a damaged message was delivered";
  } catch (const QmgrError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("is damaged"), std::string::npos) << text;
    EXPECT_NE(text.find(file("QM.qmgr")), std::string::npos) << text;
    EXPECT_NE(text.find(mqs::idText(damaged.msgId)), std::string::npos) << text;
  }
  EXPECT_EQ(drain("Q"), std::vector<std::string>{"next"});
  ASSERT_EQ(qm_->damagedMessages().size(), 1u);
  EXPECT_EQ(qm_->damagedMessages()[0].msgIdText, mqs::idText(damaged.msgId));
}

// A get copies a message's data from memory straight into its buffer; one
// too small for it leaves the message where it is and learns its length,
// and damage is found whether or not the data fits.
TEST_F(MemoryStoreTest, AGetFromMemoryFillsItsBufferOrTellsTheLength) {
  put(*qm_, "Q", "0123456789", false);
  std::vector<char> buffer(10, '.');
  GetRequest request;
  request.queue = "Q";
  request.buffer = buffer.data();
  request.bufferSize = 3;
  MessageRecord found;
  EXPECT_EQ(qm_->get(request, found), Outcome::TooSmall);
  EXPECT_EQ(found.dataLength(), 10u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "..........");
  request.bufferSize = static_cast<uint32_t>(buffer.size());
  found = MessageRecord{};
  ASSERT_EQ(qm_->get(request, found), Outcome::Done);
  EXPECT_EQ(found.dataLength(), 10u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "0123456789");
  EXPECT_TRUE(drain("Q").empty());

  const std::string data(300, 'D');
  for (uint32_t room : {10u, 1000u}) {
    SCOPED_TRACE(room);
    put(*qm_, "Q", data, false);
    damageInMemory(data);
    std::vector<char> small(room);
    request.buffer = small.data();
    request.bufferSize = room;
    found = MessageRecord{};
    EXPECT_THROW(qm_->get(request, found), QmgrError);
    EXPECT_TRUE(drain("Q").empty());
  }
  ASSERT_EQ(qm_->damagedMessages().size(), 2u);
}

// The message of `data` on Q, got with a buffer too small for it (which
// learns its length), then browsed and taken into one that fits: each
// record given back holds no copy of its own.
void getTooSmallThenBrowseAndTake(QueueManager& qm, const std::string& data) {
  std::vector<char> buffer(data.size(), '.');
  GetRequest request;
  request.queue = "Q";
  request.buffer = buffer.data();
  request.bufferSize = 1000;
  MessageRecord found;
  EXPECT_EQ(qm.get(request, found), Outcome::TooSmall);
  EXPECT_EQ(found.dataLength(), data.size());
  EXPECT_TRUE(found.data.empty());
  request.bufferSize = static_cast<uint32_t>(buffer.size());
  for (const GetMode mode : {GetMode::PeekFirst, GetMode::Take}) {
    std::fill(buffer.begin(), buffer.end(), '.');
    request.mode = mode;
    found = MessageRecord{};
    ASSERT_EQ(qm.get(request, found), Outcome::Done);
    EXPECT_EQ(found.dataLength(), data.size());
    EXPECT_TRUE(found.data.empty());
    EXPECT_TRUE(std::string(buffer.begin(), buffer.end()) == data);
  }
}

std::string lettersOf(size_t bytes) {
  std::string data(bytes, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  return data;
}

// A large message comes from either store straight into the buffer, by a
// browse as by a take, and a buffer too small for it is told its length.
TEST_F(MemoryStoreTest, ALargeMessageGoesStraightIntoTheBufferFromEitherStore) {
  const std::string data = lettersOf(300 * 1024);
  for (const bool persistent : {false, true}) {
    SCOPED_TRACE(persistent);
    put(*qm_, "Q", data, persistent);
    EXPECT_EQ(messagesInFile(), persistent ? 1 : 0);
    getTooSmallThenBrowseAndTake(*qm_, data);
    EXPECT_TRUE(drain("Q").empty());
  }
}

// A large message in the file is read from it in pieces, not into SQLite's
// row: SQLite's own memory does not grow by the message's size, whether the
// get only learns its length, browses it or takes it.
TEST_F(MemoryStoreTest, ALargeMessageInTheFileIsNotCopiedIntoSqlitesMemory) {
  // The queue manager turns SQLite's counts off; they are on for this test
  // only, which SQLite allows while no connection is open.
  qm_.reset();
  ASSERT_EQ(sqlite3_shutdown(), SQLITE_OK);
  ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1), SQLITE_OK);
  open();
  const std::string data = lettersOf(4 << 20);
  put(*qm_, "Q", data, true);
  ASSERT_EQ(messagesInFile(), 1);
  ASSERT_GT(sqlite3_memory_used(), 0);
  const sqlite3_int64 before = sqlite3_memory_used();
  sqlite3_memory_highwater(1);
  getTooSmallThenBrowseAndTake(*qm_, data);
  EXPECT_LT(sqlite3_memory_highwater(0) - before, sqlite3_int64{1} << 20);
  EXPECT_TRUE(drain("Q").empty());
  qm_.reset();
  ASSERT_EQ(sqlite3_shutdown(), SQLITE_OK);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

// Damage inside a large message's data in the file is found as it is read
// in pieces, into a buffer it fits as into one too small for it.
TEST_F(MemoryStoreTest, DamageInsideALargeMessageInTheFileIsFound) {
  const std::string data(300 * 1024, 'L');
  put(*qm_, "Q", data, true);
  put(*qm_, "Q", data, true);
  {
    // Every message's data changed under its checksum, as a failing disk
    // would leave it.
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    db.exec("UPDATE messages SET data = zeroblob(length(data))");
  }
  std::vector<char> buffer(data.size());
  for (const uint32_t room : {1000u, static_cast<uint32_t>(data.size())}) {
    SCOPED_TRACE(room);
    GetRequest request;
    request.queue = "Q";
    request.buffer = buffer.data();
    request.bufferSize = room;
    MessageRecord found;
    EXPECT_THROW(qm_->get(request, found), QmgrError);
  }
  EXPECT_TRUE(drain("Q").empty());
  EXPECT_EQ(qm_->damagedMessages().size(), 2u);
}

// Memory full: non-persistent messages go to the file, and nothing fails.
TEST_F(MemoryStoreTest, AFullMemoryFallsBackToTheFile) {
  const std::vector<std::string> sent = putLetters('e', 400 * 1024);
  EXPECT_GT(messagesInFile(), 0);
  EXPECT_EQ(drain("Q"), sent);
  EXPECT_EQ(messagesInFile(), 0);
}

// The pages of `path` this process has mapped, from its map of memory.
size_t mappedBytes(const std::string& path) {
  std::ifstream maps("/proc/self/smaps");
  size_t total = 0;
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    const bool names = line.size() > path.size() &&
                       line.compare(line.size() - path.size(), path.size(), path) == 0;
    if (names) {
      inside = true;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      total += std::stoull(line.substr(4)) * 1024;
      inside = false;
    }
  }
  return total;
}

// A burst that filled the memory leaves few of its pages mapped in this
// process once its messages are gone; every message still comes back.
TEST_F(MemoryStoreTest, ABurstLeavesFewOfTheMemorysPagesMapped) {
  qm_.reset();
  std::filesystem::remove(file("QM.mem"));
  setenv("PYLMQS_MEMORY_MB", "8", 1);
  open();
  const std::vector<std::string> sent = putLetters('g', 1000 * 1000);
  EXPECT_EQ(messagesInFile(), 0);
  EXPECT_EQ(drain("Q"), sent);
  EXPECT_LT(mappedBytes(file("QM.mem")), size_t{2} << 20);
}

// A get that found no message of a queue in the file leaves the file out
// until one becomes visible there: put, committed or returned by another
// instance of the queue manager.
TEST_F(MemoryStoreTest, AnEmptyFileShareIsLookedAtAgainAfterAChange) {
  QueueManager other(folder_, "QM");
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  put(other, "Q", "put", true);
  EXPECT_EQ(get(*qm_, "Q").data, "put");

  put(other, "Q", "committed", true, 3);
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  other.commit(3);
  EXPECT_EQ(get(*qm_, "Q").data, "committed");

  put(other, "Q", "returned", true);
  GetRequest inUnit;
  inUnit.unit = 4;
  ASSERT_EQ(get(other, "Q", inUnit).data, "returned");
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  other.backout(4);
  const Got returned = get(*qm_, "Q");
  EXPECT_EQ(returned.data, "returned");
  EXPECT_EQ(returned.record.backoutCount, 1);
}

// A process killed in a put, holding the memory's lock with the message's
// room taken and its entry not written: the next taker of the lock frees
// the room, and the message was never put.
TEST_F(MemoryStoreTest, APutKilledHoldingTheLockLeavesNoTrace) {
  const std::string big(400 * 1024, 'b');
  ASSERT_NO_FATAL_FAILURE(killedAtStep("memory-adding", [&] {
    QueueManager own(folder_, "QM");
    put(own, "Q", big, false);
  }));
  EXPECT_EQ(get(*qm_, "Q").outcome, Outcome::NoMessage);
  // The megabyte of memory holds two such messages again.
  put(*qm_, "Q", big, false);
  put(*qm_, "Q", big, false);
  EXPECT_EQ(messagesInFile(), 0);
  EXPECT_EQ(drain("Q").size(), 2u);
}

// A unit that gets from one store and puts to the other, its process
// killed at each step of its commit: the request and its reply are there
// exactly once afterwards, as the step decides.
// A unit with a share in each store writes its commit token in the file;
// a later unit of the same connection changes the token in its row (the
// row keeps its number, so its key's index is not written again), and the
// row's bytes are those every build reads: key "unit PID START UNIT",
// value the token as decimal text.
TEST_F(MemoryStoreTest, ACommitTokenIsChangedInItsRow) {
  for (const char* request : {"r1", "r2", "r3"}) put(*qm_, "Q", request, true);
  const auto roundTrip = [&](int64_t unit) {
    GetRequest request;
    request.unit = unit;
    ASSERT_EQ(get(*qm_, "Q", request).outcome, Outcome::Done);
    put(*qm_, "R", "reply", false, unit);
    qm_->commit(unit);
  };
  struct Token {
    int64_t row;
    std::string key;
    std::string value;
  };
  const auto tokens = [&] {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    mqs::Statement rows(db,
                        "SELECT rowid, key, value, typeof(key), typeof(value) FROM qmgr_info"
                        " WHERE key LIKE 'unit %' ORDER BY key");
    std::vector<Token> all;
    while (rows.step()) {
      EXPECT_EQ(rows.text(3), "text");
      EXPECT_EQ(rows.text(4), "text");
      all.push_back({rows.integer(0), rows.text(1), rows.text(2)});
    }
    return all;
  };
  roundTrip(1);
  const std::vector<Token> first = tokens();
  ASSERT_EQ(first.size(), 1u);
  const std::string prefix = "unit " + std::to_string(getpid()) + " ";
  EXPECT_EQ(first[0].key.rfind(prefix, 0), 0u) << first[0].key;
  EXPECT_EQ(first[0].key.substr(first[0].key.size() - 2), " 1") << first[0].key;
  EXPECT_EQ(first[0].value.find_first_not_of("0123456789"), std::string::npos) << first[0].value;
  roundTrip(2);  // a row after it, so a row written anew would take another number
  roundTrip(1);
  const std::vector<Token> later = tokens();
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].key, first[0].key);
  EXPECT_EQ(later[0].row, first[0].row) << "the token's row was deleted and written again";
  EXPECT_NE(later[0].value, first[0].value);
  EXPECT_EQ(std::stoll(later[0].value), std::stoll(first[0].value) + 2);
  EXPECT_EQ(drain("R").size(), 3u);
}

struct CrashCase {
  const char* name;
  bool requestPersistent;
  bool replyPersistent;
  const char* step;
  bool committed;  // the commit went through before the process died
  // An earlier unit of the connection ended first, leaving its token in
  // the file for this unit's commit to change.
  bool afterAnEarlierUnit = false;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class CommitCrashTest : public MemoryStoreTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CommitCrashTest, NeitherLostNorDuplicated) {
  const CrashCase& c = GetParam();
  if (c.afterAnEarlierUnit) put(*qm_, "Q", "earlier", c.requestPersistent);
  put(*qm_, "Q", "request", c.requestPersistent);
  ASSERT_NO_FATAL_FAILURE(killedAtStep(c.step, [&] {
    QueueManager own(folder_, "QM");
    GetRequest request;
    request.unit = 1;
    if (c.afterAnEarlierUnit) {
      // The earlier unit passes the same steps: the kill waits for this one.
      mqs::setCrashPointForTesting({});
      MessageRecord earlier = message("earlier reply", c.replyPersistent);
      if (get(own, "Q", request).data != "earlier" || own.put("R", earlier, 1) != Outcome::Done)
        _exit(2);
      own.commit(1);
      mqs::setCrashPointForTesting([step = std::string(c.step)](const char* at) {
        if (step == at) raise(SIGKILL);
      });
    }
    const bool ok = get(own, "Q", request).data == "request";
    MessageRecord reply = message("reply", c.replyPersistent);
    if (!ok || own.put("R", reply, 1) != Outcome::Done) _exit(2);
    own.commit(1);
  }));

  QueueManager opener(folder_, "QM");
  opener.recoverDeadOwners();
  if (c.afterAnEarlierUnit) {
    EXPECT_EQ(get(opener, "R").data, "earlier reply");
  }
  const Got request = get(opener, "Q");
  const Got reply = get(opener, "R");
  if (c.committed) {
    EXPECT_EQ(request.outcome, Outcome::NoMessage);
    EXPECT_EQ(reply.data, "reply");
  } else {
    EXPECT_EQ(request.data, "request");
    EXPECT_EQ(request.record.backoutCount, 1);
    EXPECT_EQ(reply.outcome, Outcome::NoMessage);
  }
  EXPECT_EQ(get(opener, "Q").outcome, Outcome::NoMessage);
  EXPECT_EQ(get(opener, "R").outcome, Outcome::NoMessage);
  // Still usable: the memory's lock and map survived a holder that died.
  put(opener, "Q", "after", false);
  EXPECT_EQ(get(opener, "Q").data, "after");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CommitCrashTest,
    ::testing::Values(
        CrashCase{"MemoryGetFilePutBeforeTheFile", false, true, "memory-prepared", false},
        CrashCase{"MemoryGetFilePutAfterTheFile", false, true, "file-written", true},
        CrashCase{"FileGetMemoryPutBeforeTheFile", true, false, "memory-prepared", false},
        CrashCase{"FileGetMemoryPutAfterTheFile", true, false, "file-written", true},
        CrashCase{"MemoryOnlyDecidedHoldingTheLock", false, false, "memory-decided", true},
        CrashCase{"FileGetMemoryPutAfterAnEarlierUnitsToken", true, false, "file-written", true,
                  true},
        CrashCase{"MemoryGetFilePutAfterAnEarlierUnitsToken", false, true, "file-written", true,
                  true},
        CrashCase{"FileGetMemoryPutBeforeTheFileAfterAnEarlierUnitsToken", true, false,
                  "memory-prepared", false, true}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

}  // namespace
