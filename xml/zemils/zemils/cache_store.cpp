/*
 * Keeps the decisions in an LRU cache of the base library that handles untyped pointers. The store
 * both owns that cache and serves as its helper: its public calls go into the cache, which calls
 * back to hash, compare, create and delete the typed entries.
 */
#include "cache_store.h"

namespace {

constexpr uint32_t kBuckets = 1009;
constexpr uint32_t kBucketSize = 4;
constexpr int kKind = VobUtCacheImplFactory::LRU;

}  // namespace

// Each name is hashed in base 5 with 32-bit wrap-around, and the route type replaces the two low
// bits of the sum, so equal names under different route types hash apart. Source A (65) and target
// B (66) for a client give 131, then 128, then 129, and times 6 the result 774.
uint32_t ZemIlsCacheKey::hash() const {
  uint32_t a = 0;
  for (char16_t unit : sourceFormat) a = a * 5 + unit;
  uint32_t b = 0;
  // Sign extension gives the same hash whether char is signed or not: the byte 0xC3 counts as -61.
  for (char c : targetName)
    b = b * 5 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  uint32_t h = a + b;
  const uint32_t low = routeType == CLIENT ? 1u : routeType == BUSINESS_COMPONENT ? 2u : 3u;
  h = (h & ~3u) | low;
  return h * 6;
}

const char* ZemIlsCacheKey::routeTypeText(uint32_t routeType) {
  switch (routeType) {
    case CLIENT:
      return "Client";
    case BUSINESS_COMPONENT:
      return "BC";
    case BUSINESS_ELEMENT:
      return "BE";
    default:
      return "!ERROR";
  }
}

const char* ZemIlsCacheData::decisionText(uint32_t decision) {
  switch (decision) {
    case NOT_DECIDED:
      return "NOT_DECIDED";
    case PASS_ALLOWED:
      return "PASS_ALLOWED";
    case PASS_NOTALLOWED:
      return "PASS_NOTALLOWED";
    case CONVERT:
      return "CONVERT";
    case XML_RECOGNIZE:
      return "XML_RECOGNIZE";
    default:
      return "!ERROR";
  }
}

ZemIlsCacheStore::ZemIlsCacheStore()
    : impl_(VobUtCacheImplFactory::create(kKind, *this, kBuckets * kBucketSize + 1)) {}

// Destroyed in the body, while this object can still serve as the helper that releases the
// remaining entries.
ZemIlsCacheStore::~ZemIlsCacheStore() { VobUtCacheImplFactory::destroy(kKind, impl_); }

bool ZemIlsCacheStore::find(const ZemIlsCacheKey& key, ZemIlsCacheData& data) {
  auto* entry = static_cast<Entry*>(impl_->find(&key));
  if (entry == nullptr) return false;
  data = entry->data;
  return true;
}

// The look-up is made only for its effect on the LRU order. hash() knows the key by its address
// and returns the given hash; the address is cleared afterwards, so a later key at the same place
// does not get a stale one.
void ZemIlsCacheStore::renew(const ZemIlsCacheKey& key, uint32_t hash) {
  renewed_ = &key;
  renewedHash_ = hash;
  impl_->find(&key);
  renewed_ = nullptr;
}

void ZemIlsCacheStore::insert(const ZemIlsCacheKey& key, const ZemIlsCacheData& data) {
  bool created = false;
  auto* entry =
      static_cast<Entry*>(impl_->insert(&key, const_cast<ZemIlsCacheData*>(&data), created));
  // A new entry already got its copy of the decision in create; an existing one keeps its key and
  // takes the new decision.
  if (!created) entry->data = data;
}

void ZemIlsCacheStore::clear() { impl_->clear(); }

uint32_t ZemIlsCacheStore::hash(const void* key) const {
  if (key == renewed_) return renewedHash_;
  return static_cast<const ZemIlsCacheKey*>(key)->hash();
}

bool ZemIlsCacheStore::equal(const void* storedKey, const void* soughtKey) const {
  return *static_cast<const ZemIlsCacheKey*>(storedKey) ==
         *static_cast<const ZemIlsCacheKey*>(soughtKey);
}

const void* ZemIlsCacheStore::keyOf(void* entry) const { return &static_cast<Entry*>(entry)->key; }

void* ZemIlsCacheStore::create(const void* key, void* value) {
  return new Entry{*static_cast<const ZemIlsCacheKey*>(key),
                   *static_cast<const ZemIlsCacheData*>(value)};
}

void ZemIlsCacheStore::release(void* entry) { delete static_cast<Entry*>(entry); }
