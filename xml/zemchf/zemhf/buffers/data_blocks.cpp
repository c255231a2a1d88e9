// Data blocks: EMCB, then the data. Each block is registered under the
// address of its first data byte while it lives, so an address is checked
// by its value before the word in front of it is read.
#include <cstring>

#include "core/live_registry.h"
#include "core/raise.h"
#include "vobutil/allocation.h"
#include "zemhf/zem_hf_handles.h"
#include "zemutil/return_codes.h"

namespace {

constexpr size_t kHeader = sizeof(uint32_t);

[[noreturn]] void raiseInvalidPointer(const char* function, int line) {
  zemhf::raise(ZEMRC_INVALID_BUFFER, "Invalid pointer value.", function, line, zemhf::UNIT_BUFFERS);
}

// The data address of a new block.
char* enterNew(void* raw) {
  const uint32_t signature = ZemCDataBuffer::BLOCK_SIGNATURE;
  std::memcpy(raw, &signature, kHeader);
  char* data = static_cast<char*>(raw) + kHeader;
  try {
    zemhf::enterBlock(data, zemhf::BlockKind::DATA_BLOCK);
  } catch (...) {
    vobFree(raw);
    throw;
  }
  return data;
}

void checkBlock(const void* storage, const char* function, int line) {
  if (!ZemCDataBuffer::isBlock(storage)) raiseInvalidPointer(function, line);
}

}  // namespace

ZemCDataBuffer::ZemCDataBuffer(char* storage, uint32_t size) : ZemDataBuffer(storage, size) {}

ZemCDataBuffer::ZemCDataBuffer(const ZemCDataBuffer& other) : ZemDataBuffer() {
  ZemDataBuffer::operator=(other);
}

ZemCDataBuffer& ZemCDataBuffer::operator=(const ZemCDataBuffer& other) {
  ZemDataBuffer::operator=(other);
  return *this;
}

ZemCDataBuffer::~ZemCDataBuffer() {
  // Free own storage while this is still a ZemCDataBuffer; the base
  // destructor would reach only its own storage operations.
  try {
    set(nullptr, 0);
  } catch (...) {
    // Own storage is always a registered block; nothing to report here.
  }
}

bool ZemCDataBuffer::isBlock(const void* storage) {
  const zemhf::BlockKind kind = zemhf::blockKind(storage);
  return kind == zemhf::BlockKind::DATA_BLOCK || kind == zemhf::BlockKind::CALLERS_BLOCK;
}

bool ZemCDataBuffer::isCallersBlock(const void* storage) {
  return zemhf::blockKind(storage) == zemhf::BlockKind::CALLERS_BLOCK;
}

char* ZemCDataBuffer::allocate(uint32_t& size) {
  return enterNew(vobMalloc(static_cast<size_t>(size) + kHeader));
}

void ZemCDataBuffer::deallocate(char* storage, uint32_t) { zemFreeZemPointer(storage); }

char* ZemCDataBuffer::reallocate(char* storage, uint32_t, uint32_t& newSize) {
  checkBlock(storage, "ZemCDataBuffer::reallocate", __LINE__);
  // vobRealloc raises on exhaustion and leaves the old block as it was.
  void* raw = vobRealloc(storage - kHeader, static_cast<size_t>(newSize) + kHeader);
  zemhf::retireBlock(storage);
  return enterNew(raw);
}

void zemFreeZemPointer(void* storage) {
  if (!storage) return;
  checkBlock(storage, "zemFreeZemPointer", __LINE__);
  zemhf::retireBlock(storage);
  vobFree(static_cast<char*>(storage) - kHeader);
}
