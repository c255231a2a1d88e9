// A block of message data that a send hands over to the framework instead
// of copying it: the one copy of a large response is then the message's.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class yixMessage;

class WUB_SendBlock {
 public:
  WUB_SendBlock() = default;
  // A copy of length bytes, with room after a large one for the trailers a
  // put lays out behind the data. Throws std::bad_alloc when memory runs out.
  static WUB_SendBlock copyOf(const void* data, uint32_t length);

  const char* data() const { return block_ ? block_.get() : ""; }
  uint32_t length() const { return length_; }
  // The bytes the block holds, the room past the data included.
  uint32_t capacity() const { return capacity_; }
  // Gives the block to the message, which frees it; this is empty after.
  void handTo(yixMessage& message);

 private:
  struct Free {
    void operator()(char* block) const { std::free(block); }
  };
  std::unique_ptr<char, Free> block_;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};
