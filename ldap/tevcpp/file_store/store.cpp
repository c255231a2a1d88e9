#include "file_store/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dn/dn_util.h"
#include "file_store/ldif_writer.h"
#include "file_store/node.h"
#include "ldapcore/ldif_location.h"
#include "oslayer/c_locale.h"
#include "oslayer/file_lock_wait.h"
#include "oslayer/file_replace.h"

namespace {

// The backup's name is the store's with ".txt" added: where the folder
// takes no name that long, the reason the save fails ("" when it fits).
std::string backupNameProblem(const std::string& backup) {
  const size_t slash = backup.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : backup.substr(0, slash));
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t length = backup.size() - (slash == std::string::npos ? 0 : slash + 1);
  if (longest <= 0 || length <= static_cast<size_t>(longest)) return {};
  return "its backup " + backup + " cannot be made: " + osl::cStrerror(ENAMETOOLONG);
}

}  // namespace

FFStore& FFStore::instance() {
  // Made once and never destroyed; the tree is freed at exit.
  static FFStore* store = [] {
    auto* created = new FFStore;
    std::atexit([] {
      FFStore& self = *store;
      std::lock_guard<std::recursive_mutex> guard(self.mutex_);
      self.discard();
    });
    return created;
  }();
  return *store;
}

std::string FFStore::pathOfUrl(const char* url) { return ldapcore::ldifUrlPath(url); }

void FFStore::beginLoad(const char* url) {
  clearTree();
  url_ = url;
  path_ = pathOfUrl(url);
  root_ = new (MEM_SHARED) FFNode();
}

FFNode* FFStore::find(std::string_view dn) const {
  if (root_ == nullptr) return nullptr;
  if (dn.empty()) return root_;
  const auto found = index_.find(ldapcore::dnKey(dn));
  return found == index_.end() ? nullptr : found->second;
}

void FFStore::index(FFNode* node) { index_[node->getRecord().key()] = node; }

void FFStore::unindex(const FFNode* node) { index_.erase(node->getRecord().key()); }

void FFStore::clearTree() {
  index_.clear();
  delete root_;
  root_ = nullptr;
  path_.clear();
  url_.clear();
}

void FFStore::discard() {
  clearTree();
  releaseWriteLock();
  unsaved_ = false;
}

void FFStore::letGo() {
  if (holders_ > 0) --holders_;
  if (holders_ == 0 && !unsaved_) discard();
}

bool FFStore::save() {
  if (path_.empty() || root_ == nullptr) return false;
  // The file as it was stays behind as the backup, kept just before the
  // new contents take its name; a backup that cannot be named fails the
  // save before anything is written, the file and the tree as they were.
  const std::string backup = path_ + ".txt";
  if (std::string problem = backupNameProblem(backup); !problem.empty()) {
    saveFailure_ = path_ + ": " + problem;
    releaseWriteLock();
    return false;
  }
  Stamp written;
  const bool saved =
      osl::replaceFile(
          path_,
          [this, &written](std::FILE* out) {
            struct stat info {};
            if (!LdifWriter(out).writeTree(root_) || std::fflush(out) != 0 ||
                ::fstat(fileno(out), &info) != 0)
              return false;
            written = stampOf(info);
            return true;
          },
          [this, &backup] { return osl::keepCopy(path_, backup); }) == osl::ReplaceFailure::kNone;
  if (saved) {
    stamp_ = written;
    unsaved_ = false;
    saveFailure_.clear();
  } else {
    saveFailure_ = path_ + ": " + osl::cStrerror(errno);
  }
  releaseWriteLock();
  return saved;
}

FFStore::Stamp FFStore::stampOf(const struct stat& info) {
  return {static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino),
          static_cast<unsigned long long>(info.st_size),
          static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
              static_cast<unsigned long long>(info.st_mtim.tv_nsec)};
}

void FFStore::stampOpened(int fd) {
  struct stat info {};
  stamp_ = ::fstat(fd, &info) == 0 ? stampOf(info) : Stamp{};
}

bool FFStore::changedOnDisk() const {
  struct stat info {};
  return ::stat(path_.c_str(), &info) == 0 && !(stampOf(info) == stamp_);
}

bool FFStore::writable() const {
  return ::access(path_.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS);
}

bool FFStore::lockForWrite() {
  if (lockFd_ >= 0 || path_.empty()) return true;
  // The lock is the file's own. A save puts a new file in its place, so a
  // lock taken on a file that was replaced meanwhile is taken again on the
  // new one. Where the file cannot be opened, the change goes on and the
  // save reports what fails.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (!osl::lockExclusiveWithin(fd, left)) {
      ::close(fd);
      return false;
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      lockFd_ = fd;
      return true;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

void FFStore::releaseWriteLock() {
  if (lockFd_ < 0) return;
  ::close(lockFd_);  // closing drops the lock
  lockFd_ = -1;
}
