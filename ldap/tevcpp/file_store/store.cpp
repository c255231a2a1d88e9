#include "file_store/store.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dn/dn_util.h"
#include "file_store/node.h"
#include "file_store/ldif_writer.h"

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

std::string FFStore::pathOfUrl(const char* url) {
  std::string path = url;
  constexpr const char* kPrefix = "FILE:///";
  if (strncasecmp(url, kPrefix, std::strlen(kPrefix)) == 0) {
    path = url + std::strlen(kPrefix);
    const bool driveLetter =
        path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    if (!driveLetter) path.insert(0, "/");
  }
  if (path.find('=') != std::string::npos) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) path.erase(slash);
  }
  return path;
}

void FFStore::beginLoad(const char* url) {
  discard();
  url_ = url;
  path_ = pathOfUrl(url);
  root_ = new (MEM_SHARED) FFNode();
}

FFNode* FFStore::find(std::string_view dn) const {
  if (root_ == nullptr) return nullptr;
  if (dn.empty()) return root_;
  const auto found = index_.find(dnparts::dnKey(dn));
  return found == index_.end() ? nullptr : found->second;
}

void FFStore::index(FFNode* node) { index_[node->getRecord().key()] = node; }

void FFStore::unindex(const FFNode* node) { index_.erase(node->getRecord().key()); }

void FFStore::discard() {
  index_.clear();
  delete root_;
  root_ = nullptr;
  path_.clear();
  url_.clear();
}

namespace {

// Writes the tree through fd and flushes it to the disk; fd is closed.
bool writeAndSync(int fd, FFNode* root) {
  std::FILE* out = fdopen(fd, "w");
  if (out == nullptr) {
    close(fd);
    return false;
  }
  bool ok = LdifWriter(out).writeTree(root);
  ok = std::fflush(out) == 0 && ok;
  ok = fsync(fileno(out)) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  return ok;
}

// Keeps the current file as backup without ever leaving the name empty.
bool keepBackup(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT;
  const std::string backup = path + ".txt";
  if (unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
  if (link(path.c_str(), backup.c_str()) == 0) return true;
  // Without hard links, a copy through rename is the next best.
  return rename(path.c_str(), backup.c_str()) == 0;
}

}  // namespace

bool FFStore::save() const {
  if (path_.empty() || root_ == nullptr) return false;
  std::string temporary = path_ + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  struct stat info {};
  const mode_t mode = stat(path_.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  if (fchmod(fd, mode) != 0) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  if (!writeAndSync(fd, root_) || !keepBackup(path_) ||
      rename(temporary.c_str(), path_.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}
