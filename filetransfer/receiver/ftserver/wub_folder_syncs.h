// The folders a set of renames went into, each synced once after all of
// them: one fsync of a folder makes every name changed in it durable, so a
// set of many files in one folder costs one folder sync, not one a file.
// Each folder is kept open (one descriptor, told apart by device and inode)
// until syncAll; the destructor closes what is left unsynced.
#pragma once

#include <sys/types.h>

#include <vector>

class WUB_VelaFTServer;

class WUB_FolderSyncs {
 public:
  WUB_FolderSyncs() = default;
  ~WUB_FolderSyncs();
  WUB_FolderSyncs(const WUB_FolderSyncs&) = delete;
  WUB_FolderSyncs& operator=(const WUB_FolderSyncs&) = delete;

  // Takes over dirFd, the open folder that owner's rename changed; a folder
  // kept already keeps its first descriptor and owner, and dirFd is closed.
  void keep(int dirFd, WUB_VelaFTServer* owner);
  // Syncs and closes every kept folder. 0 when all synced, else the errno
  // of the first that failed, whose owner is then in *failedOwner.
  int syncAll(WUB_VelaFTServer** failedOwner);
  size_t folders() const { return kept_.size(); }

 private:
  struct Folder {
    int fd;
    dev_t device;
    ino_t inode;
    WUB_VelaFTServer* owner;
  };
  std::vector<Folder> kept_;
};
