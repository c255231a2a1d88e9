// Writing and reading directory items.
#include "item_format.h"

#include <cstring>

#include "pyl/pyl_directory.h"

namespace pylldap {

namespace {
constexpr size_t kMaxItem = 1u << 20;  // no directory entry comes near this
constexpr size_t kMaxAttributes = 4096;
}  // namespace

std::string encodeItem(const Item& item) {
  std::string body = item.dn;
  body.push_back('\0');
  for (const auto& [name, value] : item.attributes) body += name + ": " + value + "\n";
  body.push_back('\0');
  const PYLDIRITEMHDR header{PYLDIRITEM_SIGNATURE, 1, sizeof(PYLDIRITEMHDR),
                             static_cast<uint32_t>(item.dn.size())};
  std::string out(reinterpret_cast<const char*>(&header), sizeof header);
  return out + body;
}

bool decodeItem(const PYLBUFFER& buffer, Item& item) {
  PYLDIRITEMHDR header{};
  if (!buffer.pBuffer || buffer.BufLen < sizeof header || buffer.BufLen > kMaxItem) return false;
  std::memcpy(&header, buffer.pBuffer, sizeof header);
  const size_t length = buffer.BufLen;
  if (header.Signature != PYLDIRITEM_SIGNATURE || header.DnOffset > length ||
      header.DnLength > length - header.DnOffset || header.DnLength == 0)
    return false;
  const char* data = static_cast<const char*>(buffer.pBuffer);
  item.dn.assign(data + header.DnOffset, header.DnLength);
  item.attributes.clear();
  // Attribute lines follow the DN's NUL when the item carries them.
  size_t at = header.DnOffset + header.DnLength + 1;
  const std::string rest =
      at < length ? std::string(data + at, strnlen(data + at, length - at)) : std::string();
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('\n', start);
    if (end == std::string::npos) end = rest.size();
    const std::string line = rest.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) return false;
    if (item.attributes.size() >= kMaxAttributes) return false;
    item.attributes.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  return true;
}

}  // namespace pylldap
