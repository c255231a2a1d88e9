#include "directory/directory_item.h"

#include <cstring>

#include "core/byte_words.h"
#include "oslayer/ascii_text.h"
#include "pyl/pyl.h"

namespace pyl::diritem {
namespace {

constexpr uint64_t kHead = 28;
constexpr uint32_t kCountAt = 12;
constexpr uint32_t kFlagsAt = 16;
constexpr uint32_t kUsedAt = 20;
constexpr uint32_t kDnLengthAt = 24;

struct Entry {
  const char* name;
  const char* value;
  uint64_t next;  // offset of the entry after it
};

// The bytes in use when the head is sound and holds a DN; 0 otherwise.
uint64_t usedLength(const Item& item) {
  if (!item.data || item.size < kHead) return 0;
  if (!(loadWord(item.data + kFlagsAt) & PYLDIRITEM_HAS_DN)) return 0;
  const uint64_t used = loadWord(item.data + kUsedAt);
  const uint64_t dnLength = loadWord(item.data + kDnLengthAt);
  if (used > item.size || kHead + dnLength + 1 > used) return 0;
  if (item.data[kHead + dnLength] != '\0') return 0;
  return used;
}

uint64_t firstEntry(const Item& item) {
  return roundUp4(kHead + uint64_t{loadWord(item.data + kDnLengthAt)} + 1);
}

// The entry at offset, when it lies whole within the used length.
bool entryAt(const Item& item, uint64_t used, uint64_t offset, Entry& entry) {
  if (offset + 8 > used) return false;
  const uint64_t nameLength = loadWord(item.data + offset);
  const uint64_t valueLength = loadWord(item.data + offset + 4);
  const uint64_t nameAt = offset + 8;
  const uint64_t valueAt = nameAt + nameLength + 1;
  if (valueAt + valueLength + 1 > used) return false;
  if (item.data[valueAt - 1] != '\0' || item.data[valueAt + valueLength] != '\0') return false;
  entry.name = reinterpret_cast<const char*>(item.data + nameAt);
  entry.value = reinterpret_cast<const char*>(item.data + valueAt);
  entry.next = roundUp4(valueAt + valueLength + 1);
  return true;
}

// Visits the entries in order until the visitor says stop (true); false
// when an entry runs past the used length before that.
template <class Visitor>
bool walk(const Item& item, uint64_t used, uint32_t limit, Visitor&& visit) {
  uint64_t offset = firstEntry(item);
  for (uint32_t i = 0; i < limit; ++i) {
    Entry entry{};
    if (!entryAt(item, used, offset, entry)) return false;
    if (visit(i, entry)) return true;
    offset = entry.next;
  }
  return false;
}

}  // namespace

const char* dn(const Item& item) {
  return usedLength(item) ? reinterpret_cast<const char*>(item.data + kHead) : nullptr;
}

bool count(const Item& item, uint32_t& entries) {
  if (!usedLength(item)) return false;
  entries = loadWord(item.data + kCountAt);
  return true;
}

bool attributeAt(const Item& item, uint32_t index, const char*& name, const char*& value) {
  const uint64_t used = usedLength(item);
  if (!used || index >= loadWord(item.data + kCountAt)) return false;
  return walk(item, used, index + 1, [&](uint32_t i, const Entry& entry) {
    if (i != index) return false;
    name = entry.name;
    value = entry.value;
    return true;
  });
}

bool valueOf(const Item& item, const char* name, uint32_t index, const char*& value) {
  const uint64_t used = usedLength(item);
  if (!used || !name) return false;
  const uint32_t entries = loadWord(item.data + kCountAt);
  if (index > entries) return false;
  uint32_t matches = 0;
  return walk(item, used, entries, [&](uint32_t, const Entry& entry) {
    if (osl::asciiCaseCompare(entry.name, name) != 0) return false;
    if (matches++ != index) return false;
    value = entry.value;
    return true;
  });
}

bool setDn(const Item& item, const char* dn) {
  if (!item.data || !dn) return false;
  const uint64_t length = std::strlen(dn);
  if (item.size < kHead + length + 1) return false;
  const uint32_t flags = loadWord(item.data + kFlagsAt);
  storeWord(item.data, PYLDIRITEMBUF_SIGNATURE);
  storeWord(item.data + 4, 1);
  storeWord(item.data + 8, 0);
  storeWord(item.data + kCountAt, 0);
  storeWord(item.data + kFlagsAt, flags | PYLDIRITEM_HAS_DN);
  storeWord(item.data + kUsedAt, static_cast<uint32_t>(kHead + length + 1));
  storeWord(item.data + kDnLengthAt, static_cast<uint32_t>(length));
  std::memcpy(item.data + kHead, dn, length + 1);
  return true;
}

bool append(const Item& item, const char* name, const char* value) {
  const uint64_t used = usedLength(item);
  if (!used || !name || !value) return false;
  const uint32_t entries = loadWord(item.data + kCountAt);
  // The new entry goes right behind the existing ones, where the readers
  // look for it, whatever slack the used length holds behind them.
  uint64_t end = firstEntry(item);
  if (entries && !walk(item, used, entries, [&](uint32_t i, const Entry& entry) {
        if (i + 1 == entries) end = entry.next;
        return i + 1 == entries;
      }))
    return false;
  const uint64_t nameLength = std::strlen(name);
  const uint64_t valueLength = std::strlen(value);
  const uint64_t needed = roundUp4(used) + nameLength + valueLength + 10;
  if (needed > item.size || needed > UINT32_MAX) return false;
  storeWord(item.data + end, static_cast<uint32_t>(nameLength));
  storeWord(item.data + end + 4, static_cast<uint32_t>(valueLength));
  std::memcpy(item.data + end + 8, name, nameLength + 1);
  std::memcpy(item.data + end + 9 + nameLength, value, valueLength + 1);
  storeWord(item.data + kCountAt, entries + 1);
  storeWord(item.data + kUsedAt, static_cast<uint32_t>(needed));
  return true;
}

}  // namespace pyl::diritem
