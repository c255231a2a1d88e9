/*
 * Holds the converter and byte order for raw data, native byte order at first.
 */
#include "zemfmt/raw_context.h"

#include <utility>

ZemRawContext::ZemRawContext()
    : nls_(std::make_unique<ZemNls>()), byteOrder_(VobByteOrder::getNative()) {}

ZemRawContext::~ZemRawContext() = default;

std::unique_ptr<ZemNls> ZemRawContext::swapNls(std::unique_ptr<ZemNls> nls) {
  // A null argument changes nothing, so a swap cannot leave the context without a converter.
  if (!nls) return nullptr;
  return std::exchange(nls_, std::move(nls));
}
