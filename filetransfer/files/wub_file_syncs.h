// Written files put on the disk by threads of their own: a receiver hands
// over a file whose last bytes it wrote and goes on with the next, and
// waits for the file only where its name or its answer says it is whole.
#pragma once

#include <memory>

class WUB_PendingSync;

// One file's sync, started by WUB_StartSync. The sync works on a descriptor
// of its own, so the caller may close (or remove) its file meanwhile. One
// dropped before any thread began it is not done; a failure one dropped
// after takes is reported by the file's next WUB_SyncNow.
class WUB_FileSync {
 public:
  explicit WUB_FileSync(std::shared_ptr<WUB_PendingSync> pending);
  ~WUB_FileSync();
  WUB_FileSync(const WUB_FileSync&) = delete;
  WUB_FileSync& operator=(const WUB_FileSync&) = delete;
  // Waits until the file's bytes are on the disk: 0, or the errno of the
  // failed fdatasync (or dup).
  int wait();

 private:
  std::shared_ptr<WUB_PendingSync> pending_;
};

// Starts an fdatasync of the open file fd. At most a bounded number of syncs
// wait at once: past it the call waits for the oldest first.
std::unique_ptr<WUB_FileSync> WUB_StartSync(int fd);

// Syncs the open file fd on the caller's thread: 0, or the errno of the
// failed fdatasync, or of a failure an earlier sync of the file took while
// nobody waited for it.
int WUB_SyncNow(int fd);
