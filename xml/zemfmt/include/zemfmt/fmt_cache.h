// ZemFmtCache: the process-wide cache of validated formats, keyed by the
// absolute identifier of their definitions. It is bounded (the node setting
// "zemFmtCacheSize", size and bucket size read as "%i:%i", default 512:2,
// holds size * bucket size + 1 formats), evicts the least recently used
// format, and empties itself when the repository counts a change. The
// cache holds counted references: an evicted format lives on while
// containers hold it.
#pragma once
#include <mutex>
#include <utility>

#include "vobcore/repository.h"
#include "vobutil/cache.h"
#include "zemfmt/cached_fmt.h"
#include "zemmdr_export.h"

class ZEMMDR_EXPORT ZemFmtCache : public VobUtCacheHelper {
 public:
  // Over the process's shared repository connection.
  ZemFmtCache(int size, int bucketSize);
  // Over the given repository.
  ZemFmtCache(int size, int bucketSize, const VobRepository& repository);
  ZemFmtCache(const ZemFmtCache&) = delete;
  ZemFmtCache& operator=(const ZemFmtCache&) = delete;
  ~ZemFmtCache() override;

  // The size setting of the repository's node; the defaults when it cannot
  // be read.
  static std::pair<int, int> readSize(const VobRepository& repository);

  // The format of the definition named by id (relative ids are resolved
  // in the default namespace). A given definition that is not the cached
  // one gets a fresh format that is not stored.
  ZemCachedFmtPtr getFormat(const VobId& id, const VobDataDef* def);
  void clearCache();
  VobRepository& getRep() { return repository_; }
  uint32_t count() const;
  uint32_t capacity() const;

  // VobUtCacheHelper: entries are a key and a counted format.
  uint32_t hash(const void* key) const override;
  bool equal(const void* storedKey, const void* soughtKey) const override;
  const void* keyOf(void* entry) const override;
  void* create(const void* key, void* value) override;
  void release(void* entry) override;

 private:
  struct Entry;
  // The definition for the key from the repository, pinned with what it
  // refers to; a missing reference is 21002.
  VobCountRef<VobObject> load(const VobId& key);

  mutable std::mutex lock_;
  VobUtCacheImpl* store_;
  VobRepository repository_;
  int modsCount_;
};

// The process-wide cache, built on first use.
ZEMMDR_EXPORT ZemFmtCache& zemGetFmtCache();
// Destroys the process-wide cache; no cache call may follow.
extern "C" ZEMMDR_EXPORT void zemDelFmtCache();
