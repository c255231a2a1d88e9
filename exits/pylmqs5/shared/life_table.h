// The processes that have the queue manager open, kept in "<qmgr>.sync": an
// entry each, whose robust lock a thread of the process holds for as long
// as the process has the queue manager open (death_watch.h). The kernel
// marks the lock of a thread that ends holding it and wakes one sleeper on
// it, so another process learns of the end by sleeping, never by looking.
//
// An entry is free, held (its lock), ended (the kernel's mark on its lock)
// or left: its process let the queue manager go but may still own units
// and queues in the file, so it is looked at until the process has ended.
// Only the process itself takes its left entry again; an ended or left
// entry is freed by a watcher once the owner's work has been recovered.
// The table lives in memory mapped by every process and starts zeroed; it
// is set up once, under the write lock, where a file an older build set up
// holds zeros here.
#pragma once

#include <pthread.h>

#include <bitset>
#include <cstdint>

#include "oslayer/process_identity.h"

namespace mqs {

struct LifeEntry {
  pthread_mutex_t lock;
  int64_t pid;    // of the holder, or of the process that left
  int64_t start;  // its start (osl::ProcessIdentity)
  uint32_t left;  // 1: the process let go and may still own work
};

class LifeTable {
 public:
  // With the watch's own stop word and the table's change word, one
  // futex_waitv takes them all (it takes at most 128).
  static constexpr int kEntries = 120;

  bool isSetUp() const;
  void setUp();

  // An entry for the calling thread, held until leave() on that thread;
  // -1 when none is free (the process is then counted as missing, and
  // every watcher looks as it did without the table).
  int enter();
  void leave(int entry);
  // A process that takes no entry counts as missing for as long as the
  // table lives: nothing tells its end, and it may own work after it let
  // the queue manager go.
  void enterMissing();

  // What one look at the entries found.
  struct Scan {
    int ended = -1;            // an entry whose owner ended, not yet mourned
    bool loose = false;        // a left entry's process still runs, or one is missing
    bool unsupported = false;  // the kernel cannot sleep on the words
  };
  using Mourned = std::bitset<kEntries>;
  // Looks at every entry but `own` and, unless an end is to be seen to
  // (Scan::ended), sleeps until an entry changes, one is taken or freed,
  // `stop` moves from `stopSeen` (a word of this process), or, when the
  // table cannot tell an end (Scan::loose), `looseMillis` pass. `mourned` holds the
  // ended entries this watcher has seen to; an entry that changed since
  // leaves it.
  Scan sleep(int own, uint32_t* stop, uint32_t stopSeen, int64_t looseMillis, Mourned& mourned);

  // Who held or left the entry.
  osl::ProcessIdentity holder(int entry) const;
  // Takes an ended or left entry's lock for seeing to it, while it is
  // still `owner`'s: false where another watcher sees to it already or a
  // new process took it since. Held, it keeps the other watchers asleep
  // and new processes out; the kernel's mark hands it on if this thread
  // ends first, and a left mark keeps it to be seen to.
  bool claim(int entry, const osl::ProcessIdentity& owner);
  // Lets go of a claimed entry. The owner's work recovered: an ended
  // entry, or a left one whose process has ended, is free again; an
  // ended entry whose process still runs (its thread ended, the process
  // did not) becomes left instead. Not recovered: still to be seen to.
  void release(int entry, bool recovered, bool processEnded);
  // Whether the kernel lets the watch sleep on the words (futex_waitv).
  static bool canSleep();
  // Whether processes have the queue manager open that no entry covers.
  bool missing() const;

 private:
  uint32_t* wordOf(int entry);
  void changed();

  uint32_t ready_;
  uint32_t changes_;  // moves at every take and free; watchers sleep on it
  uint32_t missing_;
  LifeEntry entries_[kEntries];
};

}  // namespace mqs
