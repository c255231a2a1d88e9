/*
 * Joins a per-process random nonce, the put time and an atomic counter into one identifier;
 * threads may call it at once.
 */
#include "message_ids.h"

#include <atomic>
#include <cstring>
#include <random>

#include "big_endian.h"

namespace mqsc {
namespace {

uint64_t processNonce() {
  static const uint64_t nonce = [] {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
  }();
  return nonce;
}

}  // namespace

MessageId newMessageId(int64_t putMillis) {
  static std::atomic<uint32_t> counter{0};
  MessageId id{};
  std::memcpy(id.data(), "PMQC", 4);
  put64(&id[4], processNonce());
  put64(&id[12], static_cast<uint64_t>(putMillis));
  // Wraps after 2^32 identifiers; from then on only the put time keeps them apart.
  put32(&id[20], ++counter);
  return id;
}

}  // namespace mqsc
