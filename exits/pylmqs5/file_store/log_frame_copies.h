// Copies of the log's recent frames, one set per database file in the
// process, shared by every connection's handles of that file and its log.
// A connection drops its whole page cache once another one committed, and
// then reads again, mostly from the log, pages that this process has just
// written or read: a copy answers instead of a read call.
// A frame of the log never changes once committed until the log starts
// again, and a new start changes the salts in the log's header: a copy is
// kept under its frame number and salts, and served only for a frame that
// the log's header in shared memory (the WAL-index header, whose layout all
// SQLite versions that share a file keep) shows committed with the same
// salts. SQLite reads the log only while it holds a lock that keeps the log
// from starting again, so the header's salts are the reader's own. A
// commit's frames become copies only once the commit has succeeded.
#pragma once

#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mqs {

class LogFrameCopies {
 public:
  // The set of the database file named `name`, or of the one whose log it
  // names (`isLog`: the database's name and "-wal"), made on its first
  // use; let go by release().
  static LogFrameCopies* of(const std::string& name, bool isLog);
  static void release(LogFrameCopies* copies);

  // A connection mapped the first region of the file's shared memory, or
  // let its shared memory go (before it is unmapped).
  void shmMapped(const volatile void* firstRegion);
  void shmUnmapped();

  // A read of `amount` bytes at `offset` of the log: true when a copy of
  // that committed frame filled `into`.
  bool copyOf(sqlite3_int64 offset, int amount, void* into);
  // After a read from the file: a committed frame's page is kept.
  void keepRead(sqlite3_int64 offset, int amount, const void* page);
  // Whole frames (header and page of `pageBytes`) a commit of `owner`
  // wrote at `offset`: kept, and served once settle() says it committed.
  void holdWritten(const void* owner, const unsigned char* frames, int bytes, sqlite3_int64 offset,
                   int pageBytes);
  void settle(const void* owner, bool committed);
  // Any other write of the log's bytes there, or a change of its size.
  void forget(sqlite3_int64 offset, sqlite3_int64 bytes);
  void forgetAll();

  // Reads this process answered from copies (for tests).
  static uint64_t copiesServed();

 private:
  struct Header;
  struct Slot {
    bool used = false;
    bool pending = false;
    const void* owner = nullptr;
    uint32_t frame = 0;
    unsigned char salts[8] = {};
    std::unique_ptr<unsigned char[]> page;
  };
  LogFrameCopies(dev_t device, ino_t inode) : device_(device), inode_(inode) {}
  bool header(Header& into) const;
  Slot* slotFor(uint32_t frame, int pageBytes);
  void store(Slot& slot, uint32_t frame, const unsigned char* salts, const void* page);

  const dev_t device_;
  const ino_t inode_;
  int users_ = 0;  // under the registry's lock
  std::mutex mutex_;
  const volatile unsigned char* shm_ = nullptr;
  int mappings_ = 0;
  int pageBytes_ = 0;
  std::vector<Slot> slots_;
  std::vector<uint32_t> pending_;  // frames held for a commit
};

}  // namespace mqs
