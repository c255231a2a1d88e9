// Copies the write-ahead log into the database file on a thread of its own,
// with a connection of its own, so that no commit waits for the flushes of
// the bulk of a checkpoint: a non-persistent message never waits for the
// disk but for the short last step. Under steady traffic some reader always
// holds part of the log, so a checkpoint that only copied what it could
// would never let the log start afresh, and the log would grow without end:
// the last step holds the writers back, copies the few pages written since
// and waits out the readers still in the log, so the next commit writes at
// the log's start. A writer that never waits for the disk could still
// outrun the checkpoint: once the log holds half as much again as the
// trigger, writers of this process wait for the checkpoint under way.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shared/shared_state.h"

namespace mqs {

class Database;

class LogCheckpointer {
 public:
  // Checkpoints the database at `path` once the log of a watched
  // connection holds kLogPages pages; `writers` holds its writers back.
  LogCheckpointer(const std::string& path, SharedState& writers);
  // Takes over the connection's own automatic checkpoint.
  void watch(sqlite3* db);
  // Before a write transaction: returns at once unless the log has grown
  // past kHoldPages with a checkpoint due, then once it is done (at most
  // kHoldMillis).
  void paceWriter();
  ~LogCheckpointer();
  LogCheckpointer(const LogCheckpointer&) = delete;
  LogCheckpointer& operator=(const LogCheckpointer&) = delete;

  static constexpr int kLogPages = 4000;  // 16 MiB of 4-KiB pages
  static constexpr int kHoldPages = kLogPages + kLogPages / 2;
  static constexpr int kHoldMillis = 2000;

 private:
  static int onCommit(void* self, sqlite3*, const char*, int pages);
  void run();
  void checkpoint(Database& db);

  // Longest wait of the last step for the log's readers.
  static constexpr int kReaderWaitMillis = 100;

  std::string path_;
  SharedState& writers_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::condition_variable done_;
  std::atomic<int> logPages_{0};  // as the last commit left the log
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mqs
