/*
 * Collects open folder descriptors, marks those a rename changed, and fsyncs the marked ones in
 * one pass. A non-null owner is the mark: openFolder adds a folder without one, renamedInto and
 * keep set it, and syncAll closes an unmarked folder without syncing it. Descriptors handed out by
 * openFolder must not be used after syncAll.
 */
#include "wub_folder_syncs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "wub_path.h"

WUB_FolderSyncs::~WUB_FolderSyncs() {
  for (const Folder& folder : open_) close(folder.fd);
}

WUB_Status WUB_FolderSyncs::openFolder(const char* root, const char* path, int* dirFd,
                                       std::string* leaf) {
  *dirFd = -1;
  std::string name;
  WUB_Status status = WUB_Path::splitConfinedPath(root, path, &name, leaf);
  if (status != WUB_Success) return status;
  for (const Folder& folder : open_) {
    if (folder.name.empty() || folder.name != name) continue;
    // A reused folder does not go through openConfinedPathFolder, so the link check of this leaf
    // is made here.
    if (WUB_Path::isLinkAt(folder.fd, *leaf)) return WUB_NoAccess;
    *dirFd = folder.fd;
    return WUB_Success;
  }
  int fd = -1;
  status = WUB_Path::openConfinedPathFolder(root, path, &fd, leaf);
  if (status != WUB_Success) return status;
  open_.push_back(Folder{fd, std::move(name), nullptr, 0, 0});
  *dirFd = fd;
  return WUB_Success;
}

void WUB_FolderSyncs::markRenamed(Folder* folder, WUB_VelaFTServer* owner) {
  struct stat seen {};
  // A folder that cannot be told apart is synced on its own: once more,
  // never left out.
  if (fstat(folder->fd, &seen) == 0) {
    // One folder reached under two names has two descriptors; the second stays unmarked and is
    // only closed, as the first one's fsync covers both.
    for (const Folder& other : open_) {
      if (other.owner != nullptr && other.device == seen.st_dev && other.inode == seen.st_ino)
        return;
    }
    folder->device = seen.st_dev;
    folder->inode = seen.st_ino;
  }
  folder->owner = owner;
}

void WUB_FolderSyncs::renamedInto(int dirFd, WUB_VelaFTServer* owner) {
  for (Folder& folder : open_) {
    if (folder.fd != dirFd) continue;
    if (folder.owner == nullptr) markRenamed(&folder, owner);
    return;
  }
}

void WUB_FolderSyncs::keep(int dirFd, WUB_VelaFTServer* owner) {
  // The entry starts without an owner, so the scan in markRenamed cannot match it with itself.
  open_.push_back(Folder{dirFd, std::string(), nullptr, 0, 0});
  markRenamed(&open_.back(), owner);
  // The same folder kept already keeps its first descriptor and owner.
  if (open_.back().owner == nullptr) {
    close(dirFd);
    open_.pop_back();
  }
}

size_t WUB_FolderSyncs::folders() const {
  size_t renamed = 0;
  for (const Folder& folder : open_) renamed += folder.owner != nullptr ? 1 : 0;
  return renamed;
}

int WUB_FolderSyncs::syncAll(WUB_VelaFTServer** failedOwner) {
  int first = 0;
  for (const Folder& folder : open_) {
    if (folder.owner != nullptr && fsync(folder.fd) != 0 && first == 0) {
      // errno is taken before close can change it; a later failure does not replace it, and the
      // loop goes on to sync and close the rest.
      first = errno;
      if (failedOwner) *failedOwner = folder.owner;
    }
    close(folder.fd);
  }
  // Emptied so that the destructor does not close these descriptors a second time.
  open_.clear();
  return first;
}
