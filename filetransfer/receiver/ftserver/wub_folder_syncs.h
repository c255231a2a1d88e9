// The folders a set of renames went into, each synced once after all of
// them: one fsync of a folder makes every name changed in it durable, so a
// set of many files in one folder costs one folder sync, not one a file.
// A folder is opened once for the set (openFolder), its descriptor kept
// until syncAll; the destructor closes what is left unsynced.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "wub_status.h"

class WUB_VelaFTServer;

class WUB_FolderSyncs {
 public:
  WUB_FolderSyncs() = default;
  ~WUB_FolderSyncs();
  WUB_FolderSyncs(const WUB_FolderSyncs&) = delete;
  WUB_FolderSyncs& operator=(const WUB_FolderSyncs&) = delete;

  // The folder of path below root, opened as WUB_Path::openConfinedPathFolder
  // opens it (no link on the way, 107 for a link at the leaf), or the one
  // this object opened for an earlier path of that folder. *dirFd stays this
  // object's: the caller never closes it.
  WUB_Status openFolder(const char* root, const char* path, int* dirFd, std::string* leaf);
  // owner renamed a name in dirFd, a folder from openFolder: syncAll syncs it.
  void renamedInto(int dirFd, WUB_VelaFTServer* owner);
  // Takes over dirFd, an open folder that owner's rename changed.
  void keep(int dirFd, WUB_VelaFTServer* owner);
  // Syncs every folder renamed into and closes all. 0 when all synced, else the errno of the first
  // that failed, whose owner is then in *failedOwner.
  int syncAll(WUB_VelaFTServer** failedOwner);
  // The folders renamed into so far.
  size_t folders() const;

 private:
  struct Folder {
    int fd;
    std::string name;         // as WUB_Path::splitConfinedPath names it; empty when kept
    WUB_VelaFTServer* owner;  // the first to rename into it; none: not to be synced
    dev_t device;
    ino_t inode;
  };
  // Marks folder as renamed into by owner unless a folder marked already is
  // the same (device and inode): each is synced once.
  void markRenamed(Folder* folder, WUB_VelaFTServer* owner);
  std::vector<Folder> open_;
};
