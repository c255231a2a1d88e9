#include "file_store/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dn/dn_util.h"
#include "file_store/ldif_writer.h"
#include "file_store/node.h"
#include "ldapcore/ldif_location.h"
#include "oslayer/file_replace.h"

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
  discard();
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

void FFStore::discard() {
  index_.clear();
  delete root_;
  root_ = nullptr;
  path_.clear();
  url_.clear();
}

bool FFStore::save() const {
  if (path_.empty() || root_ == nullptr) return false;
  // The file as it was stays behind as the backup, kept just before the
  // new contents take its name.
  return osl::replaceFile(
             path_, [this](std::FILE* out) { return LdifWriter(out).writeTree(root_); },
             [this] { return osl::keepCopy(path_, path_ + ".txt"); }) == osl::ReplaceFailure::kNone;
}
