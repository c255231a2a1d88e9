#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "file_store/frame_writes.h"
#include "file_store/log_frame_copies.h"
#include "file_store/sql.h"
#include "tests/store_fixture.h"

namespace {

using LogFrameCopiesTest = QmgrFolderTest;

// Read calls SQLite's own file layer has made so far, counted where it
// makes them; and writes that fail for want of room once this many more
// have gone through (never when negative). The calls stay counted for
// the tests that follow, whose threads read at the same time.
std::atomic<long> readsOfSqlite{0};
std::atomic<int> writesBeforeNoRoom{-1};
sqlite3_syscall_ptr originalPread = nullptr;
sqlite3_syscall_ptr originalPread64 = nullptr;
sqlite3_syscall_ptr originalPwrite64 = nullptr;

ssize_t readCounted(int fd, void* data, size_t amount, off_t at) {
  ++readsOfSqlite;
  return reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(originalPread)(fd, data, amount,
                                                                                 at);
}

ssize_t readCounted64(int fd, void* data, size_t amount, off64_t at) {
  ++readsOfSqlite;
  return reinterpret_cast<ssize_t (*)(int, void*, size_t, off64_t)>(originalPread64)(fd, data,
                                                                                     amount, at);
}

ssize_t writeUntilNoRoom(int fd, const void* data, size_t amount, off64_t at) {
  if (writesBeforeNoRoom == 0) {
    errno = ENOSPC;
    return -1;
  }
  if (writesBeforeNoRoom > 0) --writesBeforeNoRoom;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(originalPwrite64)(
      fd, data, amount, at);
}

void replaceCall(const char* name, sqlite3_syscall_ptr& real, sqlite3_syscall_ptr with) {
  sqlite3_vfs* unix = sqlite3_vfs_find("unix");
  real = unix->xGetSystemCall(unix, name);
  if (real != nullptr) unix->xSetSystemCall(unix, name, with);
}

long logReadCalls() {
  static const bool counting = [] {
    replaceCall("pread", originalPread, reinterpret_cast<sqlite3_syscall_ptr>(readCounted));
    replaceCall("pread64", originalPread64, reinterpret_cast<sqlite3_syscall_ptr>(readCounted64));
    replaceCall("pwrite64", originalPwrite64,
                reinterpret_cast<sqlite3_syscall_ptr>(writeUntilNoRoom));
    return true;
  }();
  return counting ? readsOfSqlite.load() : -1;
}

constexpr int kFilledRows = 40;
constexpr int kFilledRowBytes = 3000;

// Rows 0 to kFilledRows - 1, each all `fill` (row 0: `first` instead), in one
// transaction of the layer.
void writeFilledRows(mqs::Database& db, char fill, char first) {
  mqs::Transaction writing(db);
  for (int n = 0; n < kFilledRows; ++n) {
    const std::string blob(kFilledRowBytes, n == 0 ? first : fill);
    db.prepared("INSERT OR REPLACE INTO t(n, b) VALUES(?1, ?2)")
        ->bind(1, int64_t{n})
        .bind(2,
              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()))
        .run();
  }
  writing.commit();
}

// What the rows hold: "F" when row 0 is all `first` and the others all
// `fill`, else the first row that differs.
std::string rowsRead(mqs::Database& db, char fill, char first) {
  auto rows = db.prepared("SELECT n, b FROM t ORDER BY n");
  int n = 0;
  for (; rows->step(); ++n) {
    const auto blob = rows->blob(1);
    const std::string expected(kFilledRowBytes, n == 0 ? first : fill);
    if (rows->integer(0) != n || std::string(blob.begin(), blob.end()) != expected)
      return "row " + std::to_string(n) + " differs";
  }
  return n == kFilledRows ? "F" : "only " + std::to_string(n) + " rows";
}

// Runs `sql` in another process: SQLite's own shell, a program with an
// SQLite of its own.
void inAnotherProcess(const std::string& path, const std::string& sql) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execlp("sqlite3", "sqlite3", "-bail", path.c_str(), sql.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The SQL that writeFilledRows() runs, for the other process.
std::string rowsWritten(char fill, char first) {
  return "BEGIN; WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < " +
         std::to_string(kFilledRows - 1) +
         ") INSERT OR REPLACE INTO t(n, b) SELECT n, CAST(replace(hex(zeroblob(" +
         std::to_string(kFilledRowBytes) + ")), '00', CASE WHEN n = 0 THEN '" + first + "' ELSE '" +
         fill + "' END) AS BLOB) FROM s; COMMIT;";
}

// After another process's commit a connection reads every page again; the
// pages this process wrote or read come from its copies: only what the
// other one changed is read from the file.
TEST_F(LogFrameCopiesTest, AReadAfterAnotherProcessCommitsReadsOnlyThePagesItChanged) {
  ASSERT_GE(logReadCalls(), 0);
  const std::string path = file("C.db");
  mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(db);
  writeFilledRows(db, 'a', 'a');
  ASSERT_EQ(rowsRead(db, 'a', 'a'), "F");
  inAnotherProcess(path, "UPDATE t SET b = zeroblob(3000) WHERE n = 0");
  const long readsBefore = logReadCalls();
  const uint64_t servedBefore = mqs::LogFrameCopies::copiesServed();
  ASSERT_EQ(rowsRead(db, 'a', '\0'), "F");
  // Forty rows of 3,000 bytes take some forty pages; the update wrote a
  // few (the row's page, the table's root), and the log's header is read.
  EXPECT_LE(logReadCalls() - readsBefore, 6);
  EXPECT_GE(mqs::LogFrameCopies::copiesServed() - servedBefore, uint64_t{kFilledRows - 5});
}

// A transaction that rolls back after its page cache spilled: frames it
// wrote and read again, never committed.
void rollBackSpilledRows(mqs::Database& db) {
  db.exec("PRAGMA cache_size = 2");
  db.exec("BEGIN IMMEDIATE");
  for (int n = 0; n < kFilledRows; ++n)
    db.prepared("INSERT OR REPLACE INTO t(n, b) VALUES(?1, zeroblob(?2))")
        ->bind(1, int64_t{n})
        .bind(2, int64_t{kFilledRowBytes})
        .run();
  EXPECT_EQ(rowsRead(db, '\0', '\0'), "F");
  db.exec("ROLLBACK");
  db.exec("PRAGMA cache_size = -2000");
}

// The log starts again (its salts change), or a failed commit or a
// transaction rolled back leaves frames of numbers that another's write
// then takes: a read sees what the file holds, never an older copy.
TEST_F(LogFrameCopiesTest, ALogThatStartsAgainOrFramesNeverCommittedNeverShowAnOlderCopy) {
  ASSERT_GE(logReadCalls(), 0);
  enum class First { Nothing, FailedCommit, RolledBackSpill };
  struct Case {
    const char* name;
    const char* before;  // run by the other process before its write
    First first;         // done here before that
  };
  for (const Case c : {Case{"restart", "PRAGMA wal_checkpoint(RESTART)", First::Nothing},
                       Case{"truncate", "PRAGMA wal_checkpoint(TRUNCATE)", First::Nothing},
                       Case{"failed commit", "SELECT 1", First::FailedCommit},
                       Case{"rolled back", "SELECT 1", First::RolledBackSpill}}) {
    SCOPED_TRACE(c.name);
    const std::string path = file(std::string("G") + c.name[0] + c.name[1] + ".db");
    mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    makeLoggedTable(db);
    writeFilledRows(db, 'a', 'a');
    ASSERT_EQ(rowsRead(db, 'a', 'a'), "F");
    if (c.first == First::FailedCommit) {
      // The commit's frames go in two writes, and the second fails: the
      // copies kept of the first must never answer for the frames written
      // next there.
      writesBeforeNoRoom = 1;
      EXPECT_THROW(writeFilledRows(db, 'x', 'x'), mqs::QmgrError);
      writesBeforeNoRoom = -1;
    }
    if (c.first == First::RolledBackSpill) rollBackSpilledRows(db);
    ASSERT_EQ(rowsRead(db, 'a', 'a'), "F");
    inAnotherProcess(path, std::string(c.before) + "; " + rowsWritten('b', 'c'));
    EXPECT_EQ(rowsRead(db, 'b', 'c'), "F");
    writeFilledRows(db, 'd', 'd');
    EXPECT_EQ(rowsRead(db, 'd', 'd'), "F");
    inAnotherProcess(path, "PRAGMA wal_checkpoint(RESTART); " + rowsWritten('e', 'f'));
    EXPECT_EQ(rowsRead(db, 'e', 'f'), "F");
  }
}

// A file put in the place of another under its name, while the other
// stays open, keeps copies of its own: neither is read as the other.
TEST_F(LogFrameCopiesTest, AFilePutInThePlaceOfAnotherKeepsCopiesOfItsOwn) {
  const std::string path = file("R.db");
  const std::string moved = file("R.old");
  mqs::Database old(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(old);
  writeFilledRows(old, 'a', 'a');
  ASSERT_EQ(rowsRead(old, 'a', 'a'), "F");
  for (const char* part : {"", "-wal", "-shm"})
    ASSERT_EQ(std::rename((path + part).c_str(), (moved + part).c_str()), 0) << part;
  mqs::Database replacing(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(replacing);
  writeFilledRows(replacing, 'b', 'c');
  ASSERT_EQ(rowsRead(replacing, 'b', 'c'), "F");
  inAnotherProcess(moved, "UPDATE t SET b = zeroblob(3000) WHERE n = 0");
  EXPECT_EQ(rowsRead(old, 'a', '\0'), "F");
  inAnotherProcess(path, "UPDATE t SET b = zeroblob(3000) WHERE n = 0");
  EXPECT_EQ(rowsRead(replacing, 'b', '\0'), "F");
}

}  // namespace
