#include "yixfw320/yix_storable.h"

#include <cstring>
#include <new>

#include "yixfw320/yix_fwk_report.h"

yixStorable::yixStorable() {
  std::memset(mid_, 0, sizeof mid_);
  std::memset(cid_, 0, sizeof cid_);
}

void yixStorable::setMID(const uint8_t mid[kYixIdLength]) { std::memcpy(mid_, mid, sizeof mid_); }

void yixStorable::setCIDBytes(const uint8_t cid[kYixIdLength]) {
  std::memcpy(cid_, cid, sizeof cid_);
}

void yixStorable::setCID(uint32_t kind) {
  std::memset(cid_, 0, sizeof cid_);
  for (int i = 0; i < 4; ++i) cid_[20 + i] = static_cast<uint8_t>(kind >> (8 * i));
}

int yixStorable::setMsg(const uint8_t* bytes, size_t length) {
  try {
    record_.assign(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  return 0;
}

uint32_t yix_tid_hash(const uint8_t* tid) {
  constexpr uint32_t kBuckets = 1013;
  if (!tid) return 0;
  uint32_t sum = 0;
  for (int word = 0; word < 6; ++word) {
    const uint8_t* p = tid + 4 * word;
    uint32_t value = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    sum += value % kBuckets;
  }
  return sum % kBuckets;
}
