// pylHashtable: text keys, compared ignoring the case of a to z, mapped to
// untyped pointers (not owned). Each bucket is a chain of pylHashEntry
// records behind a head entry "TOP". The same key may be entered twice; the
// first entry counts. The table doubles its buckets as it fills, so a look-up
// costs the same whatever the number of keys.
#pragma once

#include <cstdint>
#include <vector>

#include "pylldci_export.h"

class PYLLDCI_EXPORT pylHashEntry {
 public:
  // An unlinked entry holding a copy of key with a to z upper-cased.
  pylHashEntry(const char* key, void* data);
  // A head entry: key "TOP", no data.
  pylHashEntry();
  ~pylHashEntry();
  pylHashEntry(const pylHashEntry&) = delete;
  pylHashEntry& operator=(const pylHashEntry& other);

  // Appends a new entry at the end of the chain that starts here: 0, or 1
  // when it cannot be made.
  int32_t addEntry(const char* key, void* data);
  // Unlinks and destroys the first entry after this one with an equal key:
  // 0, or 1 when none matched.
  int32_t deleteEntry(const char* key);
  // The data of the first entry after this one with an equal key.
  void* data(const char* key) const;
  pylHashEntry* next() const { return next_; }
  const char* key() const { return key_; }
  void* data() const { return data_; }

 private:
  friend class pylHashtable;
  pylHashEntry* find(const char* key) const;
  void unlink();

  pylHashEntry* next_ = nullptr;
  pylHashEntry** prev_ = nullptr;
  char* key_ = nullptr;
  void* data_ = nullptr;
};

class FlatFileDB;

class PYLLDCI_EXPORT pylHashtable {
 public:
  // An empty table of at least one bucket.
  explicit pylHashtable(int32_t buckets);
  // A table of at least one bucket holding every object of the store that
  // has a DN, in store order, under the normalised DN the store looks
  // objects up by (ldapcore::dnKey).
  pylHashtable(const FlatFileDB& store, int32_t buckets);
  ~pylHashtable();
  pylHashtable(const pylHashtable&) = delete;
  pylHashtable& operator=(const pylHashtable&) = delete;

  int32_t addHashEntry(const char* key, void* data);  // 0, or 1 on failure
  int32_t deleteHashEntry(const char* key);           // 0, or 1 when absent
  // Removes the entry under key that holds data: 0, or 1 when absent.
  int32_t deleteHashEntry(const char* key, const void* data);
  void* getHashEntry(const char* key) const;
  // The bucket of a key: 0 .. buckets - 1, the same for keys that differ
  // only in the case of a to z.
  int32_t getHashKey(const char* key) const;
  int32_t buckets() const { return static_cast<int32_t>(heads_.size()); }
  int32_t size() const { return size_; }

 private:
  void grow();

  std::vector<pylHashEntry*> heads_;
  int32_t size_ = 0;
};
