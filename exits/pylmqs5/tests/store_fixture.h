// A fresh queue-manager folder per test, named by PYLMQS_QMGRDIR.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "file_store/sql.h"
#include "shared/crash_point.h"

// The frames of the log at `log` that carry its header's salts, counted
// from its start as SQLite reads them (checksums aside): the log's length
// in frames, whatever the file's size.
inline int64_t framesInLog(const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  const auto word = [](const unsigned char* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
  };
  unsigned char header[32] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  const uint32_t page = word(header + 8);
  if (page < 512 || page > 65536) return 0;
  int64_t frames = 0;
  for (unsigned char frame[24]; in.read(reinterpret_cast<char*>(frame), sizeof frame); ++frames) {
    if (word(frame + 8) != word(header + 16) || word(frame + 12) != word(header + 20)) break;
    in.seekg(page, std::ios::cur);
  }
  return frames;
}

// The query plan SQLite makes for `sql` on `db`, a line per step; is_held
// is answered "no" on this connection, as the queue manager's own would
// for a message no unit holds.
inline std::string queryPlan(mqs::Database& db, const std::string& sql) {
  auto held = [](sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, 0);
  };
  sqlite3_create_function(db.get(), "is_held", 1, SQLITE_UTF8, nullptr, held, nullptr, nullptr);
  mqs::Statement plan(db, ("EXPLAIN QUERY PLAN " + sql).c_str());
  std::string detail;
  while (plan.step()) detail += plan.text(3) + "\n";
  return detail;
}

// A table t(n, b) in a log-mode file whose every page stays in the log.
inline void makeLoggedTable(mqs::Database& db) {
  db.exec("PRAGMA journal_mode = WAL");
  db.exec("PRAGMA wal_autocheckpoint = 0");
  db.exec("CREATE TABLE t(n INTEGER PRIMARY KEY, b BLOB)");
}

class QmgrFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pylmqs5-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string file(const std::string& name) const { return folder_ + "/" + name; }
  // Runs `work` in a child process that is killed (SIGKILL) where it
  // reaches `step`; the test fails unless it died there.
  void killedAtStep(const std::string& step, const std::function<void()>& work) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      mqs::setCrashPointForTesting([step](const char* at) {
        if (step == at) raise(SIGKILL);
      });
      work();
      _exit(3);  // the step was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }
  // The rows of queue manager QM's file, whatever their state.
  int64_t messagesInFile() const {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    return db.integer("SELECT count(*) FROM messages");
  }

  std::string folder_;
};
