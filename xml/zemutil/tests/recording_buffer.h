// A data buffer that records the storage sizes it is asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "vobutil/error.h"
#include "zemutil/data_buffer.h"

class RecordingBuffer : public ZemDataBuffer {
 public:
  // Sizes in call order, allocations and reallocations alike, taken before the base class receives
  // the size by reference.
  std::vector<uint32_t> requests;

 protected:
  char* allocate(uint32_t& size) override {
    requests.push_back(size);
    return ZemDataBuffer::allocate(size);
  }
  char* reallocate(char* buff, uint32_t oldSize, uint32_t& newSize) override {
    requests.push_back(newSize);
    return ZemDataBuffer::reallocate(buff, oldSize, newSize);
  }
};

// Catches the base type VobError; 0 means that no such error was raised.
inline uint32_t raisedCode(void (*operation)()) {
  try {
    operation();
  } catch (const VobError& error) {
    return error.getReturnCode();
  }
  return 0;
}
