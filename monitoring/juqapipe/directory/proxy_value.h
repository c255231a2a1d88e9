// The HTTP proxy list of this node: one record per value of the HttpProxy
// entry's "proxy" attribute, "<index>;<m1>.<m2>.<m3>.<m4> <host>:<port>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace juq {

inline constexpr size_t kProxyValueChars = 135;

struct HttpProxyEntry {
  int32_t Index = -1;  // -1: unusable
  int32_t Mask[4] = {};
  int32_t Port = 0;
  char Host[kProxyValueChars + 1] = {};
};

// The state of a list being filled: the records and which indexes a value
// has named already (a doubled index makes its record unusable for good).
struct ProxyList {
  explicit ProxyList(size_t count) : records(count), named(count, false) {}
  std::vector<HttpProxyEntry> records;
  std::vector<bool> named;
};

// Parses one value into its record; a bad value is traced and dropped.
// Values over 135 characters are refused whole.
void ParseProxyValue(const char* value, ProxyList* list);

}  // namespace juq
