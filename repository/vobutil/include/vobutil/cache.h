// A least-recently-used cache of opaque entries. The owner supplies a
// helper that hashes and compares keys, makes entries and releases them,
// and locks around every call: the cache has no lock of its own.
#pragma once

#include <cstdint>

#include "vobutil_export.h"

class VOBUTIL_EXPORT VobUtCacheHelper {
 public:
  virtual ~VobUtCacheHelper() = default;
  virtual uint32_t hash(const void* key) const = 0;
  virtual bool equal(const void* storedKey, const void* soughtKey) const = 0;
  // The key the entry itself holds.
  virtual const void* keyOf(void* entry) const = 0;
  // A new entry for the key; value is what the caller of insert passed.
  virtual void* create(const void* key, void* value) = 0;
  virtual void release(void* entry) = 0;
};

class VOBUTIL_EXPORT VobUtCacheImpl {
 public:
  virtual ~VobUtCacheImpl() = default;
  // The entry (now the most recently used), or null.
  virtual void* find(const void* key) = 0;
  // The entry for the key, made by the helper when absent (created true).
  // Past the maximum the least recently used entry is released.
  virtual void* insert(const void* key, void* value, bool& created) = 0;
  virtual void clear() = 0;
  // Maximum = cacheSize * bucketSize + 1; evicts down to it.
  virtual void setSize(uint32_t cacheSize, uint32_t bucketSize) = 0;
  virtual uint32_t count() const = 0;
  virtual bool isEmpty() const = 0;
  virtual uint32_t maxCount() const = 0;
};

class VOBUTIL_EXPORT VobUtCacheImplFactory {
 public:
  enum Kind { LRU = 0 };
  // The helper is not owned and must outlive the cache.
  static VobUtCacheImpl* create(int kind, VobUtCacheHelper& helper, uint32_t maxCount);
  static void destroy(int kind, VobUtCacheImpl* cache);
};
