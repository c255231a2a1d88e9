#include "message_ids.h"

#include <atomic>
#include <cstring>
#include <random>

#include "oslayer/clock.h"

namespace mqsc {
namespace {

void putBigEndian(uint8_t* at, uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) at[b] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - b)));
}

uint64_t processNonce() {
  static const uint64_t nonce = [] {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
  }();
  return nonce;
}

}  // namespace

MessageId newMessageId() {
  static std::atomic<uint32_t> counter{0};
  MessageId id{};
  std::memcpy(id.data(), "PMQC", 4);
  putBigEndian(&id[4], processNonce(), 8);
  putBigEndian(&id[12], static_cast<uint64_t>(osl::wallClockMillis()), 8);
  putBigEndian(&id[20], ++counter, 4);
  return id;
}

}  // namespace mqsc
