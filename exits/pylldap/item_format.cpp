// Writing and reading directory items. Every length is checked against the
// used length, and that against the buffer, before anything is read.
#include "item_format.h"

#include <cstdint>
#include <cstring>

#include "pyl/pyl.h"

namespace pylldap {

namespace {

constexpr size_t kHead = 28, kCountAt = 12, kFlagsAt = 16, kUsedAt = 20, kDnLengthAt = 24;
constexpr size_t kMaxItem = 1u << 24;  // no directory entry comes near this

size_t roundUp4(size_t value) { return (value + 3) & ~size_t{3}; }

void putWord(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

uint32_t wordAt(const uint8_t* data, size_t at) {
  return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
         uint32_t{data[at + 3]} << 24;
}

}  // namespace

std::string encodeItem(const Item& item) {
  std::string out(kHead, '\0');
  out += item.dn;
  out.push_back('\0');
  for (const auto& [name, value] : item.attributes) {
    out.resize(roundUp4(out.size()), '\0');
    const size_t at = out.size();
    out.resize(at + 8, '\0');
    putWord(out, at, static_cast<uint32_t>(name.size()));
    putWord(out, at + 4, static_cast<uint32_t>(value.size()));
    out += name;
    out.push_back('\0');
    out += value;
    out.push_back('\0');
  }
  putWord(out, 0, PYLDIRITEMBUF_SIGNATURE);
  putWord(out, 4, 1);
  putWord(out, kCountAt, static_cast<uint32_t>(item.attributes.size()));
  putWord(out, kFlagsAt, PYLDIRITEM_HAS_DN);
  putWord(out, kUsedAt, static_cast<uint32_t>(out.size()));
  putWord(out, kDnLengthAt, static_cast<uint32_t>(item.dn.size()));
  return out;
}

bool decodeItem(const PYLBUFFER& buffer, Item& item) {
  if (!buffer.pBuffer || buffer.BufLen < kHead || buffer.BufLen > kMaxItem) return false;
  const auto* data = static_cast<const uint8_t*>(buffer.pBuffer);
  if (!(wordAt(data, kFlagsAt) & PYLDIRITEM_HAS_DN)) return false;
  const size_t used = wordAt(data, kUsedAt);
  const size_t dnLength = wordAt(data, kDnLengthAt);
  if (used > buffer.BufLen || kHead + dnLength + 1 > used || data[kHead + dnLength] != '\0' ||
      dnLength == 0)
    return false;
  const auto* text = reinterpret_cast<const char*>(data);
  item.dn.assign(text + kHead, dnLength);
  item.attributes.clear();
  const uint32_t entries = wordAt(data, kCountAt);
  size_t offset = roundUp4(kHead + dnLength + 1);
  for (uint32_t i = 0; i < entries; ++i) {
    if (offset + 8 > used) return false;
    const size_t nameLength = wordAt(data, offset);
    const size_t valueLength = wordAt(data, offset + 4);
    const size_t nameAt = offset + 8;
    if (nameLength > used || valueLength > used) return false;
    const size_t valueAt = nameAt + nameLength + 1;
    if (valueAt + valueLength + 1 > used || data[valueAt - 1] != '\0' ||
        data[valueAt + valueLength] != '\0')
      return false;
    item.attributes.emplace_back(std::string(text + nameAt, nameLength),
                                 std::string(text + valueAt, valueLength));
    offset = roundUp4(valueAt + valueLength + 1);
  }
  return true;
}

}  // namespace pylldap
