#include "iconv_bridge.h"

#include <errno.h>
#include <iconv.h>

#include <map>
#include <utility>

#include "cwo/nls1.h"

namespace cwo {
namespace {

// iconv descriptors are costly to open and not shareable between threads:
// each thread keeps its own, keyed by direction.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& [key, cd] : converters_) iconv_close(cd);
  }
  iconv_t get(const char* from, const char* to) {
    const auto key = std::make_pair(from, to);
    if (auto it = converters_.find(key); it != converters_.end()) {
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      return it->second;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd != reinterpret_cast<iconv_t>(-1)) converters_.emplace(key, cd);
    return cd;
  }

 private:
  std::map<std::pair<const char*, const char*>, iconv_t> converters_;
};

}  // namespace

int32_t iconvConvert(const char* from, const char* to, const void* in, size_t inBytes, void* out,
                     size_t outBytes, int32_t& error) {
  thread_local ConverterCache cache;
  iconv_t cd = cache.get(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error = NLS1_INVALID_CODEPAGE;
    return -1;
  }
  char* inPtr = const_cast<char*>(static_cast<const char*>(in));
  char* outPtr = static_cast<char*>(out);
  size_t inLeft = inBytes;
  size_t outLeft = outBytes;
  size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  if (result != static_cast<size_t>(-1))
    result = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // flush shift state
  const auto written = static_cast<int32_t>(outBytes - outLeft);
  if (result == static_cast<size_t>(-1)) {
    if (errno == E2BIG) {
      error = NLS1_BUFFER_TOO_SMALL;
      return written;
    }
    error = NLS1_CONVERSION_FAILED;
    return -1;
  }
  error = NLS1_NO_ERROR;
  return written;
}

}  // namespace cwo
