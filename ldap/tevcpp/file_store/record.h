// An entry as the file store keeps it: one block holding the DN, the key
// the index finds it by, and every attribute with its values in order. A
// stored entry thus costs one allocation instead of one per attribute and
// value; DEntry objects are made only for the callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tevcpp/memory.h"

class DEntry;

// One stored value: its bytes (followed by a zero byte in the block) and
// whether it was a binary value.
struct FFValue {
  std::string_view bytes;
  bool binary = false;
  // The value as text ended by a zero byte, or null when a zero byte stands
  // before its last byte.
  const char* text() const;
};

// An attribute before it is stored: its name and its values in order.
struct FFAttributeValues {
  struct Value {
    std::string bytes;
    bool binary = false;
  };
  std::string name;
  std::vector<Value> values;
};

class FFRecord {
 public:
  FFRecord() = default;
  FFRecord(std::string_view dn, const std::vector<FFAttributeValues>& attributes);
  // The entry's attributes under dn: texts and binary values as they are,
  // numbers as decimal text; values without any form are left out.
  FFRecord(const DEntry& entry, std::string_view dn);
  ~FFRecord();
  FFRecord(FFRecord&& other) noexcept;
  FFRecord& operator=(FFRecord&& other) noexcept;
  FFRecord(const FFRecord&) = delete;
  FFRecord& operator=(const FFRecord&) = delete;

  // Whether the record holds an entry (the root may have none).
  bool empty() const { return block_ == nullptr; }
  const char* dn() const;
  std::string_view key() const;

  // A new entry holding copies of the DN, the attributes and the values,
  // made from memory of the given kind.
  DEntry* toEntry(Mem mem) const;
  // Calls visit(name, value) for every value, attribute by attribute.
  template <typename Visit>
  void forEachValue(Visit visit) const;
  // Calls visit(value) for each value of the attribute named name (ignoring
  // case) until it returns true; false when there is no such attribute.
  template <typename Visit>
  bool forEachValueOf(std::string_view name, Visit visit) const;

 private:
  class Reader;
  static std::vector<FFAttributeValues> attributesOf(const DEntry& entry);
  // The position of the attribute count, behind the DN and the key.
  const char* attributesStart() const;

  char* block_ = nullptr;
};

// Reads the block's fields in order.
class FFRecord::Reader {
 public:
  explicit Reader(const char* at) : at_(at) {}
  uint32_t number();
  std::string_view text();
  FFValue value();

 private:
  const char* at_;
};

template <typename Visit>
void FFRecord::forEachValue(Visit visit) const {
  if (block_ == nullptr) return;
  Reader reader(attributesStart());
  for (uint32_t attributes = reader.number(); attributes > 0; --attributes) {
    const std::string_view name = reader.text();
    for (uint32_t values = reader.number(); values > 0; --values) visit(name, reader.value());
  }
}

bool equalIgnoringCase(std::string_view first, std::string_view second);

template <typename Visit>
bool FFRecord::forEachValueOf(std::string_view name, Visit visit) const {
  if (block_ == nullptr) return false;
  Reader reader(attributesStart());
  for (uint32_t attributes = reader.number(); attributes > 0; --attributes) {
    const bool wanted = equalIgnoringCase(reader.text(), name);
    for (uint32_t values = reader.number(); values > 0; --values) {
      const FFValue value = reader.value();
      if (wanted && visit(value)) return true;
    }
    if (wanted) return true;
  }
  return false;
}
