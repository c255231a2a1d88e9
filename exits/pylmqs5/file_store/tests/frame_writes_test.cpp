#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_store/frame_writes.h"
#include "file_store/sql.h"
#include "tests/store_fixture.h"

namespace {

using FrameWritesTest = QmgrFolderTest;

// Write calls SQLite's own file layer has made so far, counted where it
// makes them: the process's own count also takes in the sanitizers' writes.
long sqliteWrites = 0;
sqlite3_syscall_ptr realPwrite = nullptr;
sqlite3_syscall_ptr realPwrite64 = nullptr;
sqlite3_syscall_ptr realWrite = nullptr;

ssize_t countedPwrite(int fd, const void* data, size_t amount, off_t at) {
  ++sqliteWrites;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(realPwrite)(fd, data,
                                                                                    amount, at);
}

ssize_t countedPwrite64(int fd, const void* data, size_t amount, off64_t at) {
  ++sqliteWrites;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(realPwrite64)(fd, data,
                                                                                        amount, at);
}

ssize_t countedWrite(int fd, const void* data, size_t amount) {
  ++sqliteWrites;
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(realWrite)(fd, data, amount);
}

void countThrough(sqlite3_vfs* unix, const char* name, sqlite3_syscall_ptr& real,
                  sqlite3_syscall_ptr counted) {
  real = unix->xGetSystemCall(unix, name);
  if (real != nullptr) unix->xSetSystemCall(unix, name, counted);
}

long writeCalls() {
  static const bool counting = [] {
    sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    countThrough(unix, "pwrite", realPwrite, reinterpret_cast<sqlite3_syscall_ptr>(countedPwrite));
    countThrough(unix, "pwrite64", realPwrite64,
                 reinterpret_cast<sqlite3_syscall_ptr>(countedPwrite64));
    countThrough(unix, "write", realWrite, reinterpret_cast<sqlite3_syscall_ptr>(countedWrite));
    return true;
  }();
  return counting ? sqliteWrites : -1;
}

// One transaction of `rows` rows of `bytes` bytes each; row n is all n & 0xff.
void writeRows(mqs::Database& db, int rows, int bytes) {
  mqs::Transaction writing(db);
  mqs::Statement insert(db, "INSERT INTO t(n, b) VALUES(?1, ?2)");
  for (int n = 0; n < rows; ++n) {
    const std::string blob(static_cast<size_t>(bytes), static_cast<char>(n & 0xff));
    insert.bind(1, int64_t{n})
        .bind(2,
              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()))
        .run();
    insert.reset();
  }
  writing.commit();
}

TEST_F(FrameWritesTest, TheLayerIsThere) { ASSERT_NE(mqs::frameJoiningVfs(), nullptr); }

// What the layer wrote to the log reads the same through SQLite's own file
// access, by a connection of its own while the writer keeps the log.
TEST_F(FrameWritesTest, LogWrittenInJoinedFramesReadsTheSameWithoutTheLayer) {
  struct Case {
    int rows, bytes;
  };
  for (const Case c : {Case{1, 10}, Case{3, 1024}, Case{40, 3000}, Case{5, 70000}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.bytes) + " bytes");
    const std::string path = file("F" + std::to_string(c.rows) + ".db");
    mqs::Database writer(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    makeLoggedTable(writer);
    writeRows(writer, c.rows, c.bytes);
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT n, b FROM t ORDER BY n", -1, &rows, nullptr),
              SQLITE_OK);
    int seen = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      const int n = sqlite3_column_int(rows, 0);
      const auto* blob = static_cast<const char*>(sqlite3_column_blob(rows, 1));
      const int size = sqlite3_column_bytes(rows, 1);
      EXPECT_EQ(n, seen);
      EXPECT_EQ(std::string(blob, static_cast<size_t>(size)),
                std::string(static_cast<size_t>(c.bytes), static_cast<char>(n & 0xff)));
      ++seen;
    }
    sqlite3_finalize(rows);
    EXPECT_EQ(seen, c.rows);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(plain);
  }
}

// Whether this process maps any part of the file at `path`.
bool mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.size() >= path.size() &&
        line.compare(line.size() - path.size(), path.size(), path) == 0)
      return true;
  return false;
}

// A connection that reads back what another wrote reads the log by calls,
// so the process holds none of the log's pages, however much of it passed.
TEST_F(FrameWritesTest, ReadingTheLogMapsNoneOfIt) {
  const std::string path = file("R.db");
  mqs::Database writer(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(writer);
  writeRows(writer, 200, 3000);
  mqs::Database reader(path, SQLITE_OPEN_READWRITE);
  mqs::Statement rows(reader, "SELECT n, length(b) FROM t ORDER BY n");
  int seen = 0;
  while (rows.step()) {
    EXPECT_EQ(rows.integer(0), seen);
    EXPECT_EQ(rows.integer(1), 3000);
    ++seen;
  }
  EXPECT_EQ(seen, 200);
  const std::string log = std::filesystem::canonical(path + "-wal").string();
  EXPECT_FALSE(mapped(log)) << log;
}

// The files as a process killed now would leave them, copied aside and
// opened by SQLite alone: the rows of table t it finds there.
int64_t rowsAfterAKill(const std::string& path, const std::string& copy) {
  std::filesystem::copy_file(path, copy);
  std::filesystem::copy_file(path + "-wal", copy + "-wal");
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &count, nullptr), SQLITE_OK);
  const int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(db);
  return rows;
}

// A transaction larger than the page cache writes some pages twice and then
// rewrites the checksums of frames already in the log, header by header:
// the last of those must reach the file with the commit, or a process
// killed right after it loses the transaction.
TEST_F(FrameWritesTest, ACommitThatRewritesChecksumsIsWholeInTheFileWhenItReturns) {
  const std::string path = file("big.db");
  mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(db);
  db.exec("PRAGMA synchronous = NORMAL");  // as the queue manager: no flush at commit
  db.exec("PRAGMA cache_size = 10");
  writeRows(db, 2, 10);
  {
    mqs::Transaction writing(db);
    // Rows spread over many pages, then each page changed again.
    db.exec(
        "WITH RECURSIVE k(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM k WHERE v < 200)"
        " INSERT INTO t(n, b) SELECT v + 100, zeroblob(1500) FROM k");
    db.exec("UPDATE t SET b = zeroblob(1400) WHERE n >= 100");
    writing.commit();
  }
  EXPECT_EQ(rowsAfterAKill(path, file("copy.db")), 202);
}

// Write calls of one transaction of `rows` rows of 3,000 bytes (about a
// page each) through the given file layer.
long writeCallsThrough(const std::string& path, const char* vfs, int rows) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs),
            SQLITE_OK);
  const auto run = [db](const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  run("PRAGMA journal_mode = WAL");
  run("PRAGMA wal_autocheckpoint = 0");
  run("CREATE TABLE t(n INTEGER PRIMARY KEY, b BLOB)");  // the log's own header is written here
  const long before = writeCalls();
  run("BEGIN");
  for (int n = 1; n <= rows; ++n)
    run("INSERT INTO t VALUES(" + std::to_string(n) + ", zeroblob(3000))");
  run("COMMIT");
  const long calls = writeCalls() - before;
  sqlite3_close(db);
  return calls;
}

// A frame is one write, a transaction's first too: half the write calls
// SQLite's own layer makes, two for each frame.
TEST_F(FrameWritesTest, EachFrameIsOneWrite) {
  // The process's first database makes a few more calls, once.
  writeCallsThrough(file("first.db"), "unix", 1);
  for (const int rows : {1, 2, 60}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const std::string name = std::to_string(rows) + ".db";
    const long plain = writeCallsThrough(file("plain" + name), "unix", rows);
    const long joined = writeCallsThrough(file("joined" + name), mqs::frameJoiningVfs(), rows);
    EXPECT_GE(plain, 2 * rows);
    EXPECT_EQ(joined * 2, plain);
  }
}

// A commit through the queue manager's own connection writes its frames
// in one call, however many pages it holds (up to a run's longest), and
// what it wrote reads the same through SQLite alone, also from the files a
// process killed right after the commit would leave.
TEST_F(FrameWritesTest, ACommitWritesItsFramesInOneCall) {
  {
    mqs::Database first(file("first.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    makeLoggedTable(first);
    writeRows(first, 1, 10);  // the process's first database makes a few more calls, once
  }
  for (const int rows : {1, 2, 20}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const std::string path = file("run" + std::to_string(rows) + ".db");
    mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    makeLoggedTable(db);
    db.exec("INSERT INTO t(n, b) VALUES(-1, zeroblob(1))");  // the log's own header goes here
    const long before = writeCalls();
    writeRows(db, rows, 3000);
    EXPECT_EQ(writeCalls() - before, 1);
    EXPECT_EQ(rowsAfterAKill(path, path + ".copy"), rows + 1);
  }
}

// A run longer than its longest goes in pieces, each frame whole and in
// order: the commit still reads back row by row.
TEST_F(FrameWritesTest, ALongCommitGoesInPiecesAndReadsTheSame) {
  const std::string path = file("long.db");
  mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(db);
  db.exec("INSERT INTO t(n, b) VALUES(-1, zeroblob(1))");
  const long before = writeCalls();
  writeRows(db, 600, 3000);  // some 2.5 MB of frames
  const long calls = writeCalls() - before;
  EXPECT_GE(calls, 3);
  EXPECT_LT(calls, 600);
  mqs::Database reader(path, SQLITE_OPEN_READONLY);
  mqs::Statement check(reader, "SELECT count(*), sum(length(b)) FROM t WHERE n >= 0");
  ASSERT_TRUE(check.step());
  EXPECT_EQ(check.integer(0), 600);
  EXPECT_EQ(check.integer(1), 600 * 3000);
  EXPECT_EQ(rowsAfterAKill(path, path + ".copy"), 601);
}

}  // namespace

namespace {

constexpr int64_t kLogStep = int64_t{4} << 20;  // the layer's step of growth

int64_t fileSize(const std::string& path) {
  return static_cast<int64_t>(std::filesystem::file_size(path));
}

// Where the file's first hole starts: its size when every block is written.
int64_t firstHole(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const off_t hole = lseek(fd, 0, SEEK_HOLE);
  close(fd);
  return hole;
}

// The log starts at one step of written zeros, grows by whole steps when a
// transaction passes its end, and keeps its size when a checkpoint starts it
// afresh: later commits overwrite what is there.
TEST_F(FrameWritesTest, TheLogGrowsInStepsOfWrittenZerosAndKeepsItsSize) {
  const std::string path = file("grow.db");
  const std::string log = path + "-wal";
  mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  makeLoggedTable(db);
  writeRows(db, 1, 10);
  EXPECT_EQ(fileSize(log), kLogStep);
  EXPECT_EQ(firstHole(log), kLogStep);
  db.exec("DELETE FROM t");
  // About 1,300 pages, more than a step.
  writeRows(db, 1300, 4000);
  EXPECT_EQ(fileSize(log), 2 * kLogStep);
  EXPECT_EQ(firstHole(log), 2 * kLogStep);
  EXPECT_GT(framesInLog(log), 1300);
  db.exec("DELETE FROM t");
  const int64_t highWater = fileSize(log);
  ASSERT_EQ(
      sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr),
      SQLITE_OK);
  writeRows(db, 20, 100);
  EXPECT_EQ(fileSize(log), highWater);
  EXPECT_LT(framesInLog(log), 10);
  EXPECT_EQ(db.integer("SELECT count(*) FROM t"), 20);
}

// Growing the log only saves time: where the file may not reach the next
// step (a disk nearly full; here a limit on the process's file size), the
// frames still go where they belong and the commits succeed.
TEST_F(FrameWritesTest, ALogThatCannotGrowAStepStillTakesItsFrames) {
  const std::string path = file("limited.db");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    try {
      mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      makeLoggedTable(db);
      for (int round = 0; round < 10; ++round) {
        db.exec("DELETE FROM t");
        writeRows(db, 10, 3000);
      }
      _exit(db.integer("SELECT count(*) FROM t") == 10 ? 0 : 3);
    } catch (const std::exception&) {
      _exit(4);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LE(fileSize(path + "-wal"), 1 << 20);
  EXPECT_GT(framesInLog(path + "-wal"), 10);
}

// The rows of table t by unit (column u) as SQLite alone recovers them from
// the files a killed writer left: each unit's row count, units in order.
std::vector<int64_t> unitsRecovered(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
  sqlite3_stmt* units = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT u, count(*) FROM t GROUP BY u ORDER BY u", -1, &units,
                               nullptr),
            SQLITE_OK);
  std::vector<int64_t> rows;
  while (sqlite3_step(units) == SQLITE_ROW) {
    EXPECT_EQ(sqlite3_column_int64(units, 0), static_cast<int64_t>(rows.size()) + 1);
    rows.push_back(sqlite3_column_int64(units, 1));
  }
  sqlite3_finalize(units);
  sqlite3_close(db);
  return rows;
}

// A writer that commits unit after unit (each of `kRowsAUnit` rows, more
// pages than its cache holds, so frames reach the log before the commit),
// telling the pipe each unit it committed, from the one after `last`; with
// `openUnit`, it then leaves a unit's frames in the log uncommitted and
// kills itself.
constexpr int kRowsAUnit = 40;
[[noreturn]] void writeUnits(const std::string& path, int64_t last, int tell, bool openUnit) {
  mqs::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  db.exec("PRAGMA journal_mode = WAL");
  db.exec("PRAGMA synchronous = NORMAL");
  db.exec("PRAGMA wal_autocheckpoint = 0");
  db.exec("PRAGMA cache_size = 10");
  db.exec("CREATE TABLE IF NOT EXISTS t(u INTEGER, n INTEGER, b BLOB)");
  const auto unit = [&db](int64_t u) {
    db.exec("BEGIN IMMEDIATE");
    const std::string insert =
        "WITH RECURSIVE k(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM k WHERE v < " +
        std::to_string(kRowsAUnit) + ") INSERT INTO t SELECT " + std::to_string(u) +
        ", v, randomblob(3000) FROM k";
    db.exec(insert.c_str());
  };
  for (int64_t u = last + 1;; ++u) {
    unit(u);
    if (openUnit) raise(SIGKILL);
    db.exec("COMMIT");
    if (write(tell, &u, sizeof u) != sizeof u) _exit(4);
  }
}

// Every unit a writer killed in the middle of its work had committed comes
// back whole after the log was grown ahead of its frames, and nothing of a
// unit it had not: killed with a unit's frames in the log, and killed at
// whatever point a stream of commits had reached.
TEST_F(FrameWritesTest, AWriterKilledWithTheLogGrownAheadRecoversEveryCommittedUnitOnly) {
  struct Case {
    const char* what;
    int unitsFirst;  // committed before the kill; 0: an open unit kills itself
  };
  const std::string path = file("kill.db");
  int64_t committed = 0;
  for (const Case c :
       {Case{"a unit of the log first", 3}, Case{"an open unit", 0}, Case{"after 1 unit", 1},
        Case{"after 7 units", 7}, Case{"after 30 units", 30}, Case{"an open unit again", 0}}) {
    SCOPED_TRACE(c.what);
    int tell[2];
    ASSERT_EQ(pipe(tell), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(tell[0]);
      writeUnits(path, committed, tell[1], c.unitsFirst == 0);
    }
    close(tell[1]);
    int64_t told = committed;
    for (int64_t seen = 0; seen < c.unitsFirst;) {
      pollfd ready{tell[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 30000), 1) << "the writer told nothing";
      ASSERT_EQ(read(tell[0], &told, sizeof told), static_cast<ssize_t>(sizeof told));
      ++seen;
    }
    if (c.unitsFirst > 0) kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Units it told of after the parent stopped reading, before it died.
    while (read(tell[0], &told, sizeof told) == static_cast<ssize_t>(sizeof told)) {
    }
    close(tell[0]);
    // Each round starts a log of its own (the check's connection, the last
    // to close, removes it), grown ahead of the frames at its first write.
    const int64_t logSize = fileSize(path + "-wal");
    EXPECT_TRUE(logSize > 0 && logSize % kLogStep == 0) << logSize;
    const std::vector<int64_t> units = unitsRecovered(path);
    // The unit under way may have committed before it could tell.
    const auto found = static_cast<int64_t>(units.size());
    EXPECT_TRUE(found == told || (c.unitsFirst > 0 && found == told + 1))
        << found << " units, " << told << " told";
    for (const int64_t rows : units) EXPECT_EQ(rows, kRowsAUnit);
    committed = found;
  }
  EXPECT_GE(committed, 41);
}

}  // namespace
