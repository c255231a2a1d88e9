// The name of a file layer over SQLite's default one that writes a log
// frame (header and page) in one call instead of two; null when it cannot
// be set up, and connections then use the default layer.
#pragma once

#include <sqlite3.h>

namespace mqs {

const char* frameJoiningVfs();

// While it lives, the log frames that connection `db` writes through the
// layer wait in memory and go with the transaction's commit frame in one
// call (a long run in pieces of under 128 KiB), so a commit of many pages writes
// once. For a COMMIT only: frames written for any other statement (a cache
// that spills) go at once, as before. Nothing changes on a connection of
// another layer.
class FrameRun {
 public:
  explicit FrameRun(sqlite3* db);
  ~FrameRun();
  FrameRun(const FrameRun&) = delete;
  FrameRun& operator=(const FrameRun&) = delete;
  // The commit succeeded: the process keeps copies of its frames.
  void committed() { committed_ = true; }

 private:
  sqlite3_file* log_ = nullptr;
  bool committed_ = false;
};

// While it lives, a write of connection `db` that adds much (`bulk`) is
// refused with SQLITE_FULL, writing nothing, where it would use the log's
// reserve on a disk without room for more: the reserve stays for takes and
// small messages. Nothing changes when `bulk` is false or on a connection
// of another layer.
class BulkWrite {
 public:
  BulkWrite(sqlite3* db, bool bulk);
  ~BulkWrite();
  BulkWrite(const BulkWrite&) = delete;
  BulkWrite& operator=(const BulkWrite&) = delete;

 private:
  sqlite3_file* log_ = nullptr;
};

}  // namespace mqs
