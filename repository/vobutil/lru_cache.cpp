#include "lru_cache.h"

#include <algorithm>
#include <memory>

namespace vobutil {
namespace {

constexpr uint32_t kPrimes[] = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
    786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
    100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u};

// Buckets are made for at most this many entries up front; a larger
// maximum grows the index as entries arrive.
constexpr uint32_t kInitialBucketLimit = 1572869u;

}  // namespace

uint32_t LruCache::nextPrime(uint64_t n) {
  for (uint32_t prime : kPrimes)
    if (prime >= n) return prime;
  return kPrimes[std::size(kPrimes) - 1];
}

LruCache::LruCache(VobUtCacheHelper& helper, uint32_t maxCount)
    : helper_(helper),
      max_(maxCount),
      buckets_(nextPrime(std::min(maxCount, kInitialBucketLimit)), nullptr) {}

LruCache::~LruCache() { clear(); }

LruCache::Node** LruCache::slot(const void* key) {
  Node** link = &buckets_[helper_.hash(key) % buckets_.size()];
  while (*link && !helper_.equal((*link)->key, key)) link = &(*link)->chain;
  return link;
}

void LruCache::grow(uint64_t needed) {
  if (needed <= buckets_.size()) return;
  std::vector<Node*> bigger(nextPrime(needed), nullptr);
  if (bigger.size() <= buckets_.size()) return;
  for (Node* head : buckets_) {
    while (head) {
      Node* next = head->chain;
      Node*& bucket = bigger[helper_.hash(head->key) % bigger.size()];
      head->chain = bucket;
      bucket = head;
      head = next;
    }
  }
  buckets_.swap(bigger);
}

void LruCache::linkFront(Node* node) {
  node->older = sentinel_.older;
  node->newer = &sentinel_;
  sentinel_.older->newer = node;
  sentinel_.older = node;
}

void LruCache::unlink(Node* node) {
  node->older->newer = node->newer;
  node->newer->older = node->older;
}

void* LruCache::find(const void* key) {
  Node* node = *slot(key);
  if (!node) return nullptr;
  unlink(node);
  linkFront(node);
  return node->entry;
}

void* LruCache::insert(const void* key, void* value, bool& created) {
  grow(uint64_t{count_} + 1);
  Node** link = slot(key);
  if (Node* node = *link) {
    created = false;
    unlink(node);
    linkFront(node);
    return node->entry;
  }
  auto node = std::make_unique<Node>(Node{key, nullptr, nullptr, nullptr, nullptr});
  node->entry = helper_.create(key, value);  // a throw leaves the cache as it was
  created = true;
  node->key = helper_.keyOf(node->entry);
  *link = node.get();
  linkFront(node.get());
  ++count_;
  void* entry = node.release()->entry;
  if (count_ > max_) evictOldest();
  return entry;
}

void LruCache::evictOldest() {
  Node* oldest = sentinel_.newer;
  if (oldest == &sentinel_) return;
  Node** link = slot(helper_.keyOf(oldest->entry));
  if (*link == oldest) *link = oldest->chain;
  unlink(oldest);
  --count_;
  helper_.release(oldest->entry);
  delete oldest;
}

void LruCache::setSize(uint32_t cacheSize, uint32_t bucketSize) {
  max_ = static_cast<uint32_t>(uint64_t{cacheSize} * bucketSize + 1);
  while (count_ > max_) evictOldest();
  grow(std::min(max_, kInitialBucketLimit));
}

void LruCache::clear() {
  std::fill(buckets_.begin(), buckets_.end(), nullptr);
  for (Node* node = sentinel_.older; node != &sentinel_;) {
    Node* older = node->older;
    helper_.release(node->entry);
    delete node;
    node = older;
  }
  sentinel_.newer = sentinel_.older = &sentinel_;
  count_ = 0;
}

}  // namespace vobutil

VobUtCacheImpl* VobUtCacheImplFactory::create(int /*kind*/, VobUtCacheHelper& helper,
                                              uint32_t maxCount) {
  return new vobutil::LruCache(helper, maxCount);
}

void VobUtCacheImplFactory::destroy(int /*kind*/, VobUtCacheImpl* cache) { delete cache; }
