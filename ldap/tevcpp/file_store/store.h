// The process-wide state of the LDIF file store: one tree, one file, one
// lock. Every file-store operation runs under the lock.
#pragma once

#include <mutex>
#include <string>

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

  // Starts a load: records the URL, derives the path and makes an empty
  // root.
  void beginLoad(const char* url);
  // Forgets the path and the whole tree.
  void discard();
  // Writes the tree to a temporary file, then keeps the old file as the
  // ".txt" backup and puts the new one in its place. False when anything
  // failed; the old file is then untouched.
  bool save() const;

  // The file a store URL names.
  static std::string pathOfUrl(const char* url);

 private:
  FFStore() = default;

  std::recursive_mutex mutex_;
  FFNode* root_ = nullptr;
  std::string path_;
  std::string url_;
};
