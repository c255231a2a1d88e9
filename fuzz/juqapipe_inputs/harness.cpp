// The agent's readers of outside text: the forwarding file HOZARGS and the
// HTTP proxy values of the directory. The first byte picks the reader (and,
// for proxies, the list size); the rest is the text. Bounds must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "directory/proxy_value.h"
#include "entry/forward_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 0x80) {
    const size_t count = 1 + (data[0] & 0x07);
    juq::ProxyList list(count);
    size_t start = 0;
    // Values one per line, as the attribute's values come.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string value = text.substr(start, end - start);
      juq::ParseProxyValue(value.c_str(), &list);
      start = end + 1;
    }
    for (const juq::HttpProxyEntry& r : list.records) {
      if (r.Index >= static_cast<int32_t>(count) || r.Index < -1) std::abort();
      if (r.Index >= 0 && (r.Port < 0 || r.Port > 65535 || r.Host[0] == '\0' ||
                           std::strlen(r.Host) > juq::kProxyValueChars))
        std::abort();
    }
    return 0;
  }
  std::vector<std::string> args;
  std::string why;
  if (juq::ParseForwardText(text, &args, &why)) {
    if (args.empty() || args.size() > static_cast<size_t>(juq::kMaxForwardedArgs)) std::abort();
    for (const std::string& arg : args)
      if (arg.size() > juq::kArgumentChars) std::abort();
  } else if (!args.empty() || why.empty()) {
    std::abort();
  }
  return 0;
}
