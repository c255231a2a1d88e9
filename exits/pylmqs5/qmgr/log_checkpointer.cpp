#include "qmgr/log_checkpointer.h"

#include <chrono>

#include "file_store/sql.h"

namespace mqs {

LogCheckpointer::LogCheckpointer(const std::string& path, SharedState& writers)
    : path_(path), writers_(writers) {}

void LogCheckpointer::watch(sqlite3* db) { sqlite3_wal_hook(db, onCommit, this); }

LogCheckpointer::~LogCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wanted_.notify_one();
  if (thread_.joinable()) thread_.join();
}

// Called by SQLite after each commit, with the log's size in pages.
int LogCheckpointer::onCommit(void* self, sqlite3*, const char*, int pages) {
  auto* checkpointer = static_cast<LogCheckpointer*>(self);
  checkpointer->logPages_.store(pages, std::memory_order_relaxed);
  if (pages < kLogPages) return SQLITE_OK;
  {
    std::lock_guard lock(checkpointer->mutex_);
    if (checkpointer->due_ || checkpointer->stopping_) return SQLITE_OK;
    checkpointer->due_ = true;
    if (!checkpointer->thread_.joinable())
      checkpointer->thread_ = std::thread(&LogCheckpointer::run, checkpointer);
  }
  checkpointer->wanted_.notify_one();
  return SQLITE_OK;
}

void LogCheckpointer::paceWriter() {
  if (logPages_.load(std::memory_order_relaxed) < kHoldPages) return;
  std::unique_lock lock(mutex_);
  done_.wait_for(lock, std::chrono::milliseconds(kHoldMillis),
                 [this] { return !due_ || stopping_; });
}

void LogCheckpointer::run() {
  std::unique_ptr<Database> db;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wanted_.wait(lock, [this] { return due_ || stopping_; });
      if (stopping_) {
        done_.notify_all();
        return;
      }
    }
    try {
      if (!db) {
        db = std::make_unique<Database>(path_, SQLITE_OPEN_READWRITE);
        db->exec("PRAGMA synchronous = NORMAL");  // flushes log and file around the copy
        sqlite3_busy_timeout(db->get(), kReaderWaitMillis);
      }
      checkpoint(*db);
    } catch (const std::exception&) {
      db.reset();  // tried again at the next request
    }
    std::lock_guard lock(mutex_);
    due_ = false;
    done_.notify_all();
  }
}

void LogCheckpointer::checkpoint(Database& db) {
  // The bulk, beside the writers: never waits for readers or writers.
  sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // The rest, with the writers held back. A reader that outlasts the wait
  // leaves the log as it is, for the next checkpoint.
  WriterLock writers(writers_);
  sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

}  // namespace mqs
