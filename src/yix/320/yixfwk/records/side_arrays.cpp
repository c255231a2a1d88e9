#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "records/byte_cursor.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_side_arrays.h"

using yixfwk::ByteReader;

namespace {

constexpr uint32_t kEteItemMinimum = 4;  // length word
constexpr uint32_t kIlsItemMinimum = 8;  // type and length words

// Reads an item count that the remaining bytes can hold, so a hostile count
// never makes a large allocation.
bool readCount(ByteReader& in, uint32_t minimumItemSize, uint32_t& count) {
  return in.readWord(count) && count <= in.remaining() / minimumItemSize;
}

}  // namespace

int yixETEArray::addETEInfo(const uint8_t* bytes, uint32_t length) {
  try {
    items_.emplace_back(bytes, bytes + (bytes ? length : 0));
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  return 0;
}

int yixETEArray::getETEInfo(int index, const uint8_t** bytes, uint32_t* length) const {
  if (index < 0 || index >= count()) return -1;
  const auto& item = items_[static_cast<size_t>(index)];
  *bytes = item.empty() ? nullptr : item.data();
  *length = static_cast<uint32_t>(item.size());
  return 0;
}

int yixETEArray::getETESize() const {
  size_t size = 4;
  for (const auto& item : items_) size += kEteItemMinimum + item.size();
  return static_cast<int>(size);
}

void yixETEArray::encode(std::vector<uint8_t>& out) const {
  yixfwk::writeWord(out, static_cast<uint32_t>(items_.size()));
  for (const auto& item : items_) {
    yixfwk::writeWord(out, static_cast<uint32_t>(item.size()));
    yixfwk::writeBytes(out, item);
  }
}

int yixETEArray::decode(ByteReader& in) {
  empty();
  uint32_t count;
  if (!readCount(in, kEteItemMinimum, count)) return -1;
  items_.resize(count);
  for (auto& item : items_) {
    uint32_t length;
    if (!in.readWord(length) || !in.readBytes(length, item)) {
      empty();
      return -1;
    }
  }
  return 0;
}

int yixILSData::addILSData(uint32_t type, const uint8_t* bytes, uint32_t length) {
  if (!bytes || length == 0) return -1;
  try {
    items_.push_back({type, std::vector<uint8_t>(bytes, bytes + length)});
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  return 0;
}

int yixILSData::getILSData(uint32_t type, const uint8_t** bytes, uint32_t* length) const {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [type](const yixILSItem& item) { return item.type == type; });
  if (it == items_.end()) return -1;
  *bytes = it->bytes.empty() ? nullptr : it->bytes.data();
  *length = static_cast<uint32_t>(it->bytes.size());
  return 0;
}

int yixILSData::getDataSize() const {
  size_t size = 4;
  for (const auto& item : items_) size += kIlsItemMinimum + item.bytes.size();
  return static_cast<int>(size);
}

void yixILSData::encode(std::vector<uint8_t>& out) const {
  yixfwk::writeWord(out, static_cast<uint32_t>(items_.size()));
  for (const auto& item : items_) {
    yixfwk::writeWord(out, item.type);
    yixfwk::writeWord(out, static_cast<uint32_t>(item.bytes.size()));
    yixfwk::writeBytes(out, item.bytes);
  }
}

int yixILSData::decode(ByteReader& in) {
  empty();
  uint32_t count;
  if (!readCount(in, kIlsItemMinimum, count)) return -1;
  items_.resize(count);
  for (auto& item : items_) {
    uint32_t length;
    if (!in.readWord(item.type) || !in.readWord(length) || !in.readBytes(length, item.bytes)) {
      empty();
      return -1;
    }
  }
  return 0;
}

int yixILSArray::parse(const char* text) {
  methods_.clear();
  const char* p = text ? text : "";
  for (;;) {
    // strtol skips the blanks after a comma, so "3,5" and "3, 5" read alike.
    char* end;
    long number = std::strtol(p, &end, 10);
    auto method = static_cast<uint32_t>(number);
    if (std::find(methods_.begin(), methods_.end(), method) == methods_.end())
      methods_.push_back(method);
    const char* comma = std::strchr(end, ',');
    if (!comma) break;
    p = comma + 1;
  }
  return 0;
}
