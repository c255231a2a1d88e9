// The least-recently-used cache behind VobUtCacheImplFactory.
#pragma once

#include <cstddef>
#include <vector>

#include "vobutil/cache.h"

namespace vobutil {

class LruCache final : public VobUtCacheImpl {
 public:
  LruCache(VobUtCacheHelper& helper, uint32_t maxCount);
  ~LruCache() override;
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  void* find(const void* key) override;
  void* insert(const void* key, void* value, bool& created) override;
  void clear() override;
  void setSize(uint32_t cacheSize, uint32_t bucketSize) override;
  uint32_t count() const override { return count_; }
  bool isEmpty() const override { return count_ == 0; }
  uint32_t maxCount() const override { return max_; }
  size_t bucketCount() const { return buckets_.size(); }

  // The smallest prime of the growth list not below n.
  static uint32_t nextPrime(uint64_t n);

 private:
  struct Node {
    const void* key;
    void* entry;
    Node* chain;  // next node of the same bucket
    Node* newer;
    Node* older;
  };
  Node** slot(const void* key);
  void grow(uint64_t needed);
  void linkFront(Node* node);
  void unlink(Node* node);
  void evictOldest();

  VobUtCacheHelper& helper_;
  uint32_t max_;
  uint32_t count_ = 0;
  std::vector<Node*> buckets_;
  Node sentinel_{nullptr, nullptr, nullptr, &sentinel_, &sentinel_};
};

}  // namespace vobutil
