// The string hash table of the flat-file store's DN index.
#include "pylldci/flat_file/pyl_hashtable.h"

#include "ldapcore/dn.h"
#include "pylldci/flat_file/flat_file_db.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include "oslayer/ascii_text.h"

namespace {

// Maps strings to pointers without regard to ASCII case, using chained buckets that double in
// number as the table fills. Each used bucket starts with a head entry that carries no data, and
// real entries follow it in the order they were added. Equal keys may be stored more than once:
// lookup finds the oldest, and deletion can pick one out by its data pointer. The table owns its
// entries and key copies, but not the data.
constexpr const char* kHeadKey = "TOP";
constexpr int32_t kLoadFactor = 2;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char* upperCopy(const char* key) {
  // A null key is stored as an empty string; a null result means that memory ran out, which
  // addEntry checks.
  char* copy = strdup(key ? key : "");
  if (copy)
    for (char* c = copy; *c; ++c) *c = upper(*c);
  return copy;
}

bool sameKey(const char* a, const char* b) {
  return std::strlen(a) == std::strlen(b) && osl::asciiCaseCompare(a, b) == 0;
}

// FNV-1a over the upper-cased bytes.
uint64_t hashOf(const char* key) {
  uint64_t h = 14695981039346656037ull;
  for (const char* c = key; *c; ++c) {
    // Keys that sameKey treats as equal must hash alike, hence the upper-casing. The cast keeps
    // bytes above 127 from being sign-extended.
    h ^= static_cast<unsigned char>(upper(*c));
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

pylHashEntry::pylHashEntry(const char* key, void* data) : key_(upperCopy(key)), data_(data) {}

pylHashEntry::pylHashEntry() : key_(strdup(kHeadKey)) {}

// The key comes from strdup, so it is released with free and not delete.
pylHashEntry::~pylHashEntry() { std::free(key_); }

pylHashEntry& pylHashEntry::operator=(const pylHashEntry& other) {
  if (this == &other) return *this;
  next_ = other.next_;
  prev_ = other.prev_;
  data_ = other.data_;
  std::free(key_);
  key_ = other.key_ ? strdup(other.key_) : nullptr;
  return *this;
}

int32_t pylHashEntry::addEntry(const char* key, void* data) {
  auto* entry = new (std::nothrow) pylHashEntry(key, data);
  if (!entry || !entry->key_) {
    delete entry;
    return 1;
  }
  // Appending at the end keeps older duplicates in front, where find meets them first.
  pylHashEntry* last = this;
  while (last->next_) last = last->next_;
  last->next_ = entry;
  // prev_ holds the address of the pointer that leads to this entry, so unlink needs neither a
  // search nor a special case for the first entry.
  entry->prev_ = &last->next_;
  return 0;
}

pylHashEntry* pylHashEntry::find(const char* key) const {
  if (!key) return nullptr;
  // Starts after the head, so the head's own key never answers a lookup.
  for (pylHashEntry* e = next_; e; e = e->next_)
    if (e->key_ && sameKey(e->key_, key)) return e;
  return nullptr;
}

// Valid only for an entry in a chain, not for a head. The entry is not freed; the caller does
// that.
void pylHashEntry::unlink() {
  *prev_ = next_;
  if (next_) next_->prev_ = prev_;
}

int32_t pylHashEntry::deleteEntry(const char* key) {
  pylHashEntry* e = find(key);
  if (!e) return 1;
  e->unlink();
  delete e;
  return 0;
}

// Null means either that the key is absent or that null was stored under it.
void* pylHashEntry::data(const char* key) const {
  pylHashEntry* e = find(key);
  return e ? e->data_ : nullptr;
}

// At least one bucket is made, since the bucket number is a remainder by their count.
pylHashtable::pylHashtable(int32_t buckets) : heads_(buckets > 0 ? buckets : 1, nullptr) {}

pylHashtable::pylHashtable(const FlatFileDB& store, int32_t buckets) : pylHashtable(buckets) {
  for (FFObject* object = store.head(); object; object = object->next())
    if (const char* dn = object->getDn()) addHashEntry(ldapcore::dnKey(dn).c_str(), object);
}

pylHashtable::~pylHashtable() {
  for (pylHashEntry* head : heads_) {
    while (head) {
      pylHashEntry* next = head->next_;
      delete head;
      head = next;
    }
  }
}

int32_t pylHashtable::getHashKey(const char* key) const {
  return static_cast<int32_t>(hashOf(key ? key : "") % heads_.size());
}

int32_t pylHashtable::addHashEntry(const char* key, void* data) {
  if (!key) return 1;
  // With 4 buckets the table grows when the ninth entry arrives. This must precede the bucket
  // choice, because growing changes where a key belongs.
  if (size_ >= kLoadFactor * buckets()) grow();
  pylHashEntry*& head = heads_[getHashKey(key)];
  if (!head) head = new (std::nothrow) pylHashEntry();
  if (!head || head->addEntry(key, data) != 0) return 1;
  ++size_;
  return 0;
}

int32_t pylHashtable::deleteHashEntry(const char* key) {
  if (!key) return 1;
  pylHashEntry* head = heads_[getHashKey(key)];
  if (!head || head->deleteEntry(key) != 0) return 1;
  --size_;
  return 0;
}

// Removes the entry only if both key and data fit, leaving other entries with the same key alone.
int32_t pylHashtable::deleteHashEntry(const char* key, const void* data) {
  if (!key) return 1;
  pylHashEntry* head = heads_[getHashKey(key)];
  for (pylHashEntry* e = head ? head->next_ : nullptr; e; e = e->next_) {
    if (e->data_ != data || !sameKey(e->key_, key)) continue;
    e->unlink();
    delete e;
    --size_;
    return 0;
  }
  return 1;
}

void* pylHashtable::getHashEntry(const char* key) const {
  if (!key) return nullptr;
  pylHashEntry* head = heads_[getHashKey(key)];
  return head ? head->data(key) : nullptr;
}

// Moves every entry, in chain order, to a table of twice the buckets.
void pylHashtable::grow() {
  std::vector<pylHashEntry*> old;
  try {
    old.swap(heads_);
    heads_.assign(old.size() * 2, nullptr);
  } catch (const std::bad_alloc&) {
    // Puts the old buckets back; the table goes on working with longer chains.
    heads_.swap(old);
    return;
  }
  // Remembering each chain's last entry avoids walking it for every move and keeps duplicates in
  // their order.
  std::vector<pylHashEntry*> tails(heads_.size(), nullptr);
  for (pylHashEntry* head : old) {
    if (!head) continue;
    pylHashEntry* e = head->next_;
    // Frees the head alone, as an entry's destructor does not touch its chain.
    delete head;
    while (e) {
      // Read first, because next_ is cleared when the entry joins its new chain.
      pylHashEntry* next = e->next_;
      int32_t bucket = getHashKey(e->key_);
      if (!heads_[bucket]) heads_[bucket] = tails[bucket] = new pylHashEntry();
      e->next_ = nullptr;
      e->prev_ = &tails[bucket]->next_;
      tails[bucket]->next_ = e;
      tails[bucket] = e;
      e = next;
    }
  }
}
