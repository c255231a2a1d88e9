/*
 * Copies data into a malloc'd block, with spare room when it is long enough, and later gives that
 * block to a message without a second copy.
 */
#include "wub_send_block.h"

#include <cstring>
#include <new>

#include "yixfw320/yix_messages.h"

WUB_SendBlock WUB_SendBlock::copyOf(const void* data, uint32_t length) {
  // Below the room itself the core's own copy costs less than the room.
  const uint64_t room = length >= yixMessage::kPutRoom ? yixMessage::kPutRoom : 0;
  const uint64_t wanted = uint64_t{length} + room;
  // The sum is formed in 64 bits; past 32 bits the room is dropped and the capacity is just the
  // length.
  const uint32_t capacity = wanted > UINT32_MAX ? length : static_cast<uint32_t>(wanted);
  WUB_SendBlock made;
  if (capacity == 0) return made;
  made.block_.reset(static_cast<char*>(std::malloc(capacity)));
  if (!made.block_) throw std::bad_alloc();
  if (length) std::memcpy(made.block_.get(), data, length);
  made.length_ = length;
  made.capacity_ = capacity;
  return made;
}

void WUB_SendBlock::handTo(yixMessage& message) {
  // The block gives up ownership here, so it must be left empty.
  message.adoptData(block_.release(), length_, capacity_);
  length_ = capacity_ = 0;
}
