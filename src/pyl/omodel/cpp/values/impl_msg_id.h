// A message or correlation id: 24 bytes. An id a message makes for its own
// record is bound to the record's field (both show the same bytes); when the
// message goes, it detaches the id, which then keeps its own copy, so an id
// shared with another object never outlives the bytes it shows.
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/impl_shareable.h"
#include "pylo/vela_frame.h"

class VelaImplMsgId : public VelaImplShareable {
 public:
  static constexpr int kSize = 24;

  // A copy of id, or zeros for null.
  explicit VelaImplMsgId(const void* id = nullptr) { set(id, kSize); }
  // Bound to a record's field.
  static VelaImplMsgId* bound(uint8_t* field);
  VelaImplMsgId(const VelaImplMsgId& other) : VelaImplShareable() {
    std::memcpy(m_own, other.m_bytes, kSize);
  }
  VelaImplMsgId& operator=(const VelaImplMsgId& other) {
    std::memmove(m_bytes, other.m_bytes, kSize);
    return *this;
  }

  // min(length, 24) bytes and zeros; null or a negative length: all zeros.
  void set(const void* id, int length);
  void copy(void* target, int length) const;
  void setNull() { std::memset(m_bytes, 0, kSize); }
  bool operator==(const VelaImplMsgId& other) const {
    return std::memcmp(m_bytes, other.m_bytes, kSize) == 0;
  }
  bool operator!=(const VelaImplMsgId& other) const { return !(*this == other); }
  const uint8_t* bytes() const { return m_bytes; }
  // Keeps the bytes in the id itself from now on.
  void detach();
  void trace(VelaTraceStream& stream) const;

 private:
  uint8_t m_own[kSize] = {};
  uint8_t* m_bytes = m_own;
};
