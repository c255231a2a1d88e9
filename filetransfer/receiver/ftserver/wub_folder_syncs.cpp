#include "wub_folder_syncs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

WUB_FolderSyncs::~WUB_FolderSyncs() {
  for (const Folder& folder : kept_) close(folder.fd);
}

void WUB_FolderSyncs::keep(int dirFd, WUB_VelaFTServer* owner) {
  struct stat seen {};
  // A folder that cannot be told apart is kept on its own: synced once
  // more, never left out.
  if (fstat(dirFd, &seen) == 0) {
    for (const Folder& folder : kept_) {
      if (folder.device == seen.st_dev && folder.inode == seen.st_ino) {
        close(dirFd);
        return;
      }
    }
  }
  kept_.push_back(Folder{dirFd, seen.st_dev, seen.st_ino, owner});
}

int WUB_FolderSyncs::syncAll(WUB_VelaFTServer** failedOwner) {
  int first = 0;
  for (const Folder& folder : kept_) {
    if (fsync(folder.fd) != 0 && first == 0) {
      first = errno;
      if (failedOwner) *failedOwner = folder.owner;
    }
    close(folder.fd);
  }
  kept_.clear();
  return first;
}
