#include <arpa/nameser.h>
#include <resolv.h>

#include <algorithm>

#include "dns_server_list.h"
#include "server_list.h"

namespace tevbkld {
namespace {

constexpr size_t kMaxListLength = 999;
constexpr size_t kHeaderSize = 12;
constexpr size_t kQuestionTail = 4;      // QTYPE, QCLASS
constexpr size_t kRecordFixedPart = 10;  // TYPE, CLASS, TTL, RDLENGTH

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Moves p past the (possibly compressed) name at p; false when it is bad.
bool skipName(const uint8_t* begin, const uint8_t* end, const uint8_t*& p) {
  char name[NS_MAXDNAME];
  int length = dn_expand(begin, end, p, name, sizeof name);
  if (length < 0) return false;
  p += length;
  return true;
}

}  // namespace

std::optional<std::string> serverListFromTxtAnswer(std::span<const uint8_t> answer) {
  if (answer.size() < kHeaderSize) return std::nullopt;
  const uint8_t* begin = answer.data();
  const uint8_t* end = begin + answer.size();
  if (read16(begin + 4) != 1 || read16(begin + 6) < 1) return std::nullopt;
  const uint8_t* p = begin + kHeaderSize;
  if (!skipName(begin, end, p) || static_cast<size_t>(end - p) <= kQuestionTail)
    return std::nullopt;
  p += kQuestionTail;
  if (!skipName(begin, end, p) || static_cast<size_t>(end - p) < kRecordFixedPart)
    return std::nullopt;
  size_t dataLength = read16(p + 8);
  p += kRecordFixedPart;
  if (dataLength == 0) return std::nullopt;
  const uint8_t* dataEnd = p + std::min(dataLength, static_cast<size_t>(end - p));
  // The record data is a row of character strings, each led by its length.
  std::string list;
  while (p < dataEnd && list.size() < kMaxListLength) {
    size_t declared = *p++;
    size_t length = std::min(declared, static_cast<size_t>(dataEnd - p));
    list.append(reinterpret_cast<const char*>(p), length);
    p += length;
  }
  list = list.substr(0, std::min(list.find('\0'), kMaxListLength));
  return upperCased(list);
}

}  // namespace tevbkld
