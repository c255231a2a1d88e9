#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lru_cache.h"
#include "vobutil/cache.h"
#include "vobutil/error.h"
#include "vobutil/ref_count.h"

namespace {

// Keys are C texts; entries own a copy of their key.
class TextHelper : public VobUtCacheHelper {
 public:
  uint32_t hash(const void* key) const override {
    return static_cast<uint32_t>(std::hash<std::string>()(static_cast<const char*>(key)));
  }
  bool equal(const void* a, const void* b) const override {
    return std::string(static_cast<const char*>(a)) == static_cast<const char*>(b);
  }
  const void* keyOf(void* entry) const override {
    return static_cast<std::string*>(entry)->c_str();
  }
  void* create(const void* key, void* value) override {
    if (value == &failMarker) throw std::runtime_error("no entry");
    ++created;
    return new std::string(static_cast<const char*>(key));
  }
  void release(void* entry) override {
    auto* text = static_cast<std::string*>(entry);
    released.push_back(*text);
    delete text;
  }
  int created = 0;
  int failMarker = 0;
  std::vector<std::string> released;
};

struct CacheDeleter {
  void operator()(VobUtCacheImpl* cache) const { VobUtCacheImplFactory::destroy(0, cache); }
};
using Cache = std::unique_ptr<VobUtCacheImpl, CacheDeleter>;

TEST(LruCache, EvictsTheLeastRecentlyUsed) {
  TextHelper helper;
  Cache cache(VobUtCacheImplFactory::create(0, helper, 3));
  bool created = false;
  for (const char* key : {"A", "B", "C"}) cache->insert(key, nullptr, created);
  EXPECT_NE(cache->find("A"), nullptr);
  cache->insert("D", nullptr, created);
  EXPECT_EQ(helper.released, std::vector<std::string>{"B"});
  EXPECT_EQ(cache->count(), 3u);
  EXPECT_EQ(cache->find("B"), nullptr);
}

TEST(LruCache, InsertOfAPresentKeyAndFailures) {
  TextHelper helper;
  Cache cache(VobUtCacheImplFactory::create(0, helper, 1));
  bool created = false;
  void* a = cache->insert("A", nullptr, created);
  EXPECT_TRUE(created);
  EXPECT_EQ(cache->insert("A", &helper.failMarker, created), a);
  EXPECT_FALSE(created);
  EXPECT_EQ(helper.created, 1);
  EXPECT_THROW(cache->insert("X", &helper.failMarker, created), std::runtime_error);
  EXPECT_EQ(cache->count(), 1u);
  cache->insert("B", nullptr, created);
  EXPECT_EQ(helper.released, std::vector<std::string>{"A"});
  cache->clear();
  EXPECT_TRUE(cache->isEmpty());
  VobUtCacheImplFactory::destroy(0, nullptr);
}

TEST(LruCache, SetSizeEvictsAtOnce) {
  TextHelper helper;
  Cache cache(VobUtCacheImplFactory::create(0, helper, 100));
  bool created;
  const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "6", "7"};
  for (const std::string& key : keys) cache->insert(key.c_str(), nullptr, created);
  cache->setSize(2, 2);
  EXPECT_EQ(cache->maxCount(), 5u);
  EXPECT_EQ(cache->count(), 5u);
  EXPECT_EQ(helper.released, (std::vector<std::string>{"1", "2"}));
}

TEST(LruCache, BucketsFollowThePrimeList) {
  TextHelper helper;
  vobutil::LruCache cache(helper, 4037);
  EXPECT_EQ(cache.bucketCount(), 6151u);
  EXPECT_EQ(vobutil::LruCache::nextPrime(54), 97u);
  vobutil::LruCache small(helper, 2);
  bool created;
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) keys.push_back(std::to_string(i));
  small.setSize(30, 2);
  for (const std::string& key : keys) small.insert(key.c_str(), nullptr, created);
  EXPECT_EQ(small.bucketCount(), 97u);
  EXPECT_NE(small.find("59"), nullptr);
}

TEST(VobUtRefBase, CopiesStartUnreferenced) {
  struct Counted : VobUtRefBase {};
  VobUtRef<Counted> ref(new Counted);
  VobUtRef<Counted> second(ref);
  EXPECT_EQ(ref->getRefCount(), 2);
  Counted copy(*ref);
  EXPECT_EQ(copy.getRefCount(), 0);
  VobUtRef<Counted> empty;
  EXPECT_THROW(*empty, VobErrorFull);
}

}  // namespace
