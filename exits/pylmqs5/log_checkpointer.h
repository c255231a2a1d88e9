// Copies the write-ahead log into the database file on a thread of its own,
// with a connection of its own, so that no commit waits for the flushes a
// checkpoint makes: a non-persistent message never waits for the disk.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mqs {

class Database;

class LogCheckpointer {
 public:
  // Checkpoints the database at `path` once the log of a watched
  // connection holds kLogPages pages.
  explicit LogCheckpointer(const std::string& path);
  // Takes over the connection's own automatic checkpoint.
  void watch(sqlite3* db);
  ~LogCheckpointer();
  LogCheckpointer(const LogCheckpointer&) = delete;
  LogCheckpointer& operator=(const LogCheckpointer&) = delete;

  static constexpr int kLogPages = 4000;  // 16 MiB of 4-KiB pages

 private:
  static int onCommit(void* self, sqlite3*, const char*, int pages);
  void run();

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mqs
