/*
 * Opens queue manager files in different states and checks whether each is refused, created or
 * upgraded. The refusal tests prepare a file, then share one helper that compares its bytes before
 * and after the failed open. The others close their first connection by ending a block, then open
 * the same path again to see what opening alone changed. The last test also reads SQLite's query
 * plan for the expiry sweep.
 */
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>

#include "file_store/qmgr_schema.h"
#include "tests/store_fixture.h"

namespace {

using SchemaTest = QmgrFolderTest;

// Stream buffer iterators take the raw bytes, whitespace included; a file that cannot be opened
// reads as an empty string.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void expectRefusedUntouched(const std::string& path, const std::string& qmgr) {
  const std::string before = contents(path);
  try {
    mqs::openQueueManagerFile(path, qmgr);
    // FAIL() records the failure and returns, so the bytes are compared only after a refusal. An
    // exception other than QmgrError leaves the helper and fails the test.
    FAIL() << "opened " << path;
  } catch (const mqs::QmgrError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  EXPECT_EQ(contents(path), before);
}

TEST_F(SchemaTest, RandomBytesAreRefusedAndLeftAlone) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::ofstream(file("QM.qmgr"), std::ios::binary) << bytes;
  expectRefusedUntouched(file("QM.qmgr"), "QM");
}

TEST_F(SchemaTest, AnotherApplicationsSqliteFileIsRefused) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file("QM.qmgr").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  expectRefusedUntouched(file("QM.qmgr"), "QM");
}

TEST_F(SchemaTest, AFileOfAnotherQueueManagerIsRefused) {
  // The returned handle is dropped at the end of this statement, before the helper takes its copy
  // of the bytes.
  mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
  expectRefusedUntouched(file("QM.qmgr"), "OTHER");
}

TEST_F(SchemaTest, ANewFileGetsTheSchemaAndReopens) {
  {
    auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
    EXPECT_EQ(db->integer("PRAGMA application_id"), mqs::kApplicationId);
    EXPECT_EQ(db->integer("PRAGMA user_version"), mqs::kSchemaVersion);
    // NORMAL: the queue manager flushes the log itself when a commit must last.
    EXPECT_EQ(db->integer("PRAGMA synchronous"), 1);
  }
  EXPECT_NO_THROW(mqs::openQueueManagerFile(file("QM.qmgr"), "QM"));
}

TEST_F(SchemaTest, AnEmptyFileBecomesANewQueueManager) {
  // Creates a file of zero bytes, which is set up as new, unlike one holding foreign bytes.
  std::ofstream(file("QM.qmgr"), std::ios::binary).flush();
  auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
  EXPECT_EQ(db->integer("PRAGMA application_id"), mqs::kApplicationId);
}

// A file of version 1 gets the checksums of its messages on first open; a
// row that cannot be read is kept aside.
TEST_F(SchemaTest, AVersionOneFileGetsChecksums) {
  {
    auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
    db->exec("INSERT INTO queues(name, created_ms) VALUES('Q', 0)");
    // The two rows differ only in msg_id, 24 bytes or none, so after the upgrade one has a
    // checksum and the other is in state 3.
    for (const char* id : {"zeroblob(24)", "x''"})
      db->exec((std::string("INSERT INTO messages(queue_id, state, msg_id, correl_id, priority,"
                            " persistence, expiry, msg_type, format, format_name, feedback,"
                            " reply_to, subject_style, subject, put_seconds, put_millis, data)"
                            " VALUES(1, 0, ") +
                id + ", zeroblob(24), 0, 1, -1, 8, 0, '', 0, '', 0, x'', 0, 0, x'6869')")
                   .c_str());
    // Without the column and with the version set back to 1, the next open has to upgrade the
    // file.
    db->exec("ALTER TABLE messages DROP COLUMN checksum");
    db->exec("PRAGMA user_version = 1");
  }
  auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
  EXPECT_EQ(db->integer("PRAGMA user_version"), 2);
  EXPECT_EQ(db->integer("SELECT count(*) FROM messages WHERE state = 0 AND checksum > 0"), 1);
  EXPECT_EQ(db->integer("SELECT count(*) FROM messages WHERE state = 3"), 1);
}

TEST_F(SchemaTest, ANewerSchemaIsRefused) {
  { mqs::openQueueManagerFile(file("QM.qmgr"), "QM")->exec("PRAGMA user_version = 99"); }
  expectRefusedUntouched(file("QM.qmgr"), "QM");
}

}  // namespace

namespace {

// The sweep's plan, on a connection with a stand-in for the queue manager's
// own is_held function.
std::string expirySweepPlan(mqs::Database& db) { return queryPlan(db, mqs::kDeleteExpiredSql); }

}  // namespace

TEST_F(SchemaTest, TheExpirySweepReadsOnlyExpiredMessagesAlsoInAnOlderFile) {
  {
    auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
    const std::string plan = expirySweepPlan(*db);
    EXPECT_NE(plan.find("INDEX messages_expiring (queue_id=? AND state=? AND"), std::string::npos)
        << plan;
    // The expiry bound is part of the index search, so entries that expire later are not visited.
    EXPECT_NE(plan.find("expires_ms<?)"), std::string::npos) << plan;
    EXPECT_NE(plan.find("SEARCH t USING INTEGER PRIMARY KEY (rowid=?)"), std::string::npos) << plan;
    db->exec("DROP INDEX messages_expiring");  // as a file made before it
  }
  // user_version was not lowered here, so the index must come back even when the file's version is
  // already current.
  auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
  EXPECT_NE(expirySweepPlan(*db).find("messages_expiring"), std::string::npos);
}
