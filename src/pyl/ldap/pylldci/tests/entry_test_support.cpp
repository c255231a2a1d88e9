/*
 * Supplies the service functions behind the recording control block. The constructor places them
 * in the block's service table and makes the block current; calls through the table then append to
 * the vectors of that block. The services receive no block argument, so they find it through one
 * shared pointer, and a block must be alive while they are called.
 */
#include "entry_test_support.h"

namespace pylldci_test {
namespace {

RecordingControlBlock* current = nullptr;

void recordError(uint32_t returnCode, uint32_t opType, uint32_t reason, int32_t position,
                 uint32_t errorType, int32_t, const char*, const char*, const char*,
                 const char* message) {
  current->errors.push_back(
      {returnCode, opType, reason, position, errorType, message ? message : ""});
}

// Null is enough, because writeRecord ignores the captured arguments.
const void* captureArgs(const char*, uintptr_t, uintptr_t, uintptr_t, ...) { return nullptr; }

void writeRecord(uint32_t eventCode, uint32_t kind, const void*, uint32_t) {
  current->events.emplace_back(eventCode, kind);
}

}  // namespace

RecordingControlBlock::RecordingControlBlock(uint32_t interfaceLevel) {
  // The casts erase the signatures, so a caller must convert each slot back to the exact type of
  // its function.
  services_[4] = reinterpret_cast<pylldci::CoreService>(&recordError);
  services_[13] = reinterpret_cast<pylldci::CoreService>(&captureArgs);
  services_[14] = reinterpret_cast<pylldci::CoreService>(&writeRecord);
  view_.version = 1;
  view_.interfaceLevel = interfaceLevel;
  view_.coreServices = services_;
  current = this;
}

RecordingControlBlock::~RecordingControlBlock() { current = nullptr; }

}  // namespace pylldci_test
