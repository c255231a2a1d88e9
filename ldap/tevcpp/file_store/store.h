// The process-wide state of the LDIF file store: one tree, one file, one
// lock. Every file-store operation runs under the lock.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class FFNode;

class FFStore {
 public:
  static FFStore& instance();

  std::recursive_mutex& mutex() { return mutex_; }
  FFNode* root() const { return root_; }
  bool loaded() const { return root_ != nullptr; }
  const std::string& path() const { return path_; }
  // The URL that named the file, for getHost; null while nothing is loaded.
  const char* url() const { return url_.empty() ? nullptr : url_.c_str(); }

  // The node of a DN below the root, found through the index by the DN's
  // key; none when no entry has that DN. The empty DN gives the root.
  FFNode* find(std::string_view dn) const;
  // Makes a node findable under its entry's DN, or forgets it.
  void index(FFNode* node);
  void unindex(const FFNode* node);

  // Starts a load: records the URL, derives the path and makes an empty
  // root. A write lock taken for the file is kept.
  void beginLoad(const char* url);
  // Forgets the path and the whole tree, and lets go of the file's lock.
  void discard();
  // Writes the tree to a temporary file, then keeps the old file as the
  // ".txt" backup and puts the new one in its place. False when anything
  // failed; the old file is then untouched.
  // Also records the file's stamp and lets other processes write again.
  bool save();
  // Why the last save failed: the path and the system's error text.
  const std::string& saveFailure() const { return saveFailure_; }

  // Other processes that write the same file: a process holds a lock on
  // the file from its first change until its save, and a tree read before
  // another process saved is read again first, so that neither save drops
  // the other's entries. False when the lock stayed taken past the bound.
  bool lockForWrite();
  // False when the file's permissions do not let this process write it.
  bool writable() const;
  bool holdsWriteLock() const { return lockFd_ >= 0; }
  void releaseWriteLock();
  // Changes of any connection that no save has written yet; the tree just
  // read has none.
  void noteChange() { unsaved_ = true; }
  void noteLoaded() { unsaved_ = false; }
  // Lets other processes write when the lock is held for nothing unsaved.
  void releaseIfSaved() {
    if (!unsaved_) releaseWriteLock();
  }
  bool unsaved() const { return unsaved_; }
  // Connections that work on the tree. When the last one lets go, a tree
  // with nothing unsaved is dropped: the next connection reads its own
  // file as it is then, and a process that opened many files holds none.
  void hold() { ++holders_; }
  void letGo();
  // Remembers the open file fd as the one the tree holds. Taken from the
  // file read or written, not from its name: another process may put a new
  // file under the name before the stamp is taken.
  void stampOpened(int fd);
  // True when the file is no longer the one last read or written.
  bool changedOnDisk() const;

  // The file a store URL names: without the scheme and without a context DN
  // after the file.
  static std::string pathOfUrl(const char* url);

 private:
  FFStore() = default;

  std::recursive_mutex mutex_;
  FFNode* root_ = nullptr;
  // Every node but the root, by the key of its DN (kept in its record).
  std::unordered_map<std::string_view, FFNode*> index_;
  std::string path_;
  std::string url_;
  struct Stamp {
    unsigned long long device = 0, inode = 0, size = 0, nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
  };
  void clearTree();
  static Stamp stampOf(const struct stat& info);
  Stamp stamp_;
  int lockFd_ = -1;
  int holders_ = 0;
  bool unsaved_ = false;
  std::string saveFailure_;
};
