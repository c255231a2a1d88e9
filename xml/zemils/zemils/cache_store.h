// The entry store of the decision cache: a cache implementation of the
// repository base library (kind 0, 1009 x 4 + 1 entries) and the helper
// that hashes, compares, copies and releases its key/decision pairs. The
// store has no lock; the cache's global lock guards every call.
#pragma once

#include <memory>

#include "vobutil/cache.h"
#include "zemils/ils_cache.h"

class ZemIlsCacheStore final : private VobUtCacheHelper {
 public:
  ZemIlsCacheStore();
  ~ZemIlsCacheStore() override;

  // A copy of the stored decision for the key, or false.
  bool find(const ZemIlsCacheKey& key, ZemIlsCacheData& data);
  // Uses the entry of the key, whose hash the caller knows, as find does.
  void renew(const ZemIlsCacheKey& key, uint32_t hash);
  // Stores copies of both; an entry of an equal key is replaced.
  void insert(const ZemIlsCacheKey& key, const ZemIlsCacheData& data);
  void clear();

 private:
  struct Entry {
    ZemIlsCacheKey key;
    ZemIlsCacheData data;
  };

  uint32_t hash(const void* key) const override;
  bool equal(const void* storedKey, const void* soughtKey) const override;
  const void* keyOf(void* entry) const override;
  void* create(const void* key, void* value) override;
  void release(void* entry) override;

  VobUtCacheImpl* impl_;
  // The key renew looks for and its hash.
  const ZemIlsCacheKey* renewed_ = nullptr;
  uint32_t renewedHash_ = 0;
};
