// The routing trailer a peer's routing exit sends, as the conversion exit
// reads it: a block read as good must give back names that write into a
// block that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zemils/ils_trailer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  // An exact-size copy, so that any read past the block is seen.
  const std::vector<uint8_t> block(data, data + size);
  ZemIlsTrailerContent content;
  if (zemIlsReadTrailer(block.empty() ? nullptr : block.data(), static_cast<uint32_t>(block.size()),
                        content) != ZemIlsTrailerState::GOOD)
    return 0;
  if (content.mapName.size() >= size || content.formatName.size() >= size) std::abort();
  const uint32_t length = zemIlsTrailerLength(content.mapName, content.formatName);
  if (length == 0) return 0;
  std::vector<char> again(length);
  zemIlsWriteTrailer(again.data(), content.mapName, content.formatName);
  ZemIlsTrailerContent reread;
  if (zemIlsReadTrailer(again.data(), length, reread) != ZemIlsTrailerState::GOOD ||
      reread.mapName != content.mapName || reread.formatName != content.formatName)
    std::abort();
  return 0;
}
