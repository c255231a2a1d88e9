// An item buffer of the messaging layer's directory calls, as arbitrary
// bytes in a block of exactly their length, read by the object API's
// directory item; an item that was read is built into a buffer again,
// which reads back to the same DN and pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "directory/impl_dir_item.h"

namespace {

bool sameItem(const VelaImplDirItem& a, const VelaImplDirItem& b) {
  const auto text = [](const char* t) { return std::string(t ? t : "(none)"); };
  if (text(a.getDN()) != text(b.getDN()) || a.getNumber() != b.getNumber()) return false;
  for (int i = 0; i < a.getNumber(); ++i)
    if (text(a.name(i)) != text(b.name(i)) || text(a.value(i)) != text(b.value(i))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A block of its own, so that a read past it is seen.
  void* block = size ? std::malloc(size) : nullptr;
  if (size && !block) return 0;
  if (size) std::memcpy(block, data, size);
  const PYLBUFFER buffer{0, static_cast<uint32_t>(size), block};
  auto* item = new VelaImplDirItem;
  if (item->fromBuffer(buffer)) {
    if (PYLBUFFER* rebuilt = item->asBuffer()) {
      auto* again = new VelaImplDirItem;
      if (!again->fromBuffer(*rebuilt) || !sameItem(*item, *again)) std::abort();
      again->releaseInstance();
    }
  }
  item->releaseInstance();
  std::free(block);
  return 0;
}
