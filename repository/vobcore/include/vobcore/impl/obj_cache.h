// VobObjCache: the objects one repository has built, keyed by the
// identifier of the stored object, at most a configured number of them
// (least recently used evicted first). A miss reads the entry through the
// stanza directory and builds the object through the RDF object factory;
// unknown and invalid objects are kept as error entries, so asking again
// raises the same error without a directory read; a failing directory is
// never kept. A changed modification count empties the whole cache.
//
// Locking: the caller holds the repository's lookup lock (see
// VobRepositoryImpl) around every call; the cache has no lock of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "vobcore/count_ref.h"
#include "vobcore/id.h"
#include "vobcore_export.h"
#include "vobutil/error.h"

class VobObjectImpl;
class VobRepositoryImpl;
class VobUtCacheImpl;

// What the cache keeps for one key: an object or an error.
class VOBCORE_EXPORT VobObjCacheEntry {
 public:
  enum State { EMPTY = 0, ERR = 1, VALID = 2 };

  VobObjCacheEntry() = default;
  // A null object raises VOBRC_INTERNAL_ERROR.
  explicit VobObjCacheEntry(const VobCountRef<VobObjectImpl>& object);
  explicit VobObjCacheEntry(const VobErrorFull& error);
  VobObjCacheEntry(const VobObjCacheEntry& other);
  VobObjCacheEntry& operator=(const VobObjCacheEntry& other);
  ~VobObjCacheEntry();

  bool isValid() const { return m_state == VALID; }
  State state() const { return m_state; }
  // The object; an error entry raises a copy of its error every time.
  VobCountRef<VobObjectImpl> obj() const;

 private:
  State m_state = EMPTY;
  std::unique_ptr<VobErrorFull> m_error;
  VobCountRef<VobObjectImpl> m_obj;
};

class VOBCORE_EXPORT VobObjCache {
 public:
  // Sized for 513 entries until setSize; reads the modification count.
  explicit VobObjCache(VobRepositoryImpl& repository);
  ~VobObjCache();
  VobObjCache(const VobObjCache&) = delete;
  VobObjCache& operator=(const VobObjCache&) = delete;

  // The entry of the key, loaded on a miss. Errors of the directory other
  // than a missing entry pass and leave nothing behind.
  VobObjCacheEntry get(const VobId& key);
  void clearAll();
  // Capacity size * bucketSize + 1; evicts down to it.
  void setSize(uint32_t size, uint32_t bucketSize);
  uint32_t count() const;
  uint32_t maxCount() const;
  // How many loads read the directory (for tests of the cache's effect).
  uint64_t loads() const { return m_loads; }

 private:
  class Helper;
  VobObjCacheEntry load(const VobId& key);
  VobCountRef<VobObjectImpl> loadFromLdap(const VobId& key);

  VobRepositoryImpl& m_rep;
  std::unique_ptr<Helper> m_helper;
  VobUtCacheImpl* m_cache = nullptr;
  int m_lastModsCount = 0;
  uint64_t m_loads = 0;
};
