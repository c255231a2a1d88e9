// Little-endian words and byte runs of the stored records. The reader never
// reads past the bytes it was given: every read checks what remains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace yixfwk {

class ByteReader {
 public:
  ByteReader(const uint8_t* bytes, size_t length) : bytes_(bytes), remaining_(length) {}

  size_t remaining() const { return remaining_; }

  bool readWord(uint32_t& value) {
    if (remaining_ < 4) return false;
    value = bytes_[0] | (uint32_t{bytes_[1]} << 8) | (uint32_t{bytes_[2]} << 16) |
            (uint32_t{bytes_[3]} << 24);
    skip(4);
    return true;
  }

  // A run of length bytes, or false when fewer remain.
  bool readBytes(size_t length, std::vector<uint8_t>& out) {
    if (length > remaining_) return false;
    out.assign(bytes_, bytes_ + length);
    skip(length);
    return true;
  }

  // A fixed-size field copied into out.
  bool readInto(uint8_t* out, size_t length) {
    if (length > remaining_) return false;
    std::memcpy(out, bytes_, length);
    skip(length);
    return true;
  }

  // The next length bytes as a reader of their own, consumed here.
  bool split(size_t length, ByteReader& part) {
    if (length > remaining_) return false;
    part = ByteReader(bytes_, length);
    skip(length);
    return true;
  }

  // True when the next bytes are text and its NUL, which are then consumed.
  bool expectText(const char* text) {
    size_t length = std::strlen(text) + 1;
    if (length > remaining_ || std::memcmp(bytes_, text, length) != 0) return false;
    skip(length);
    return true;
  }

 private:
  void skip(size_t n) {
    bytes_ += n;
    remaining_ -= n;
  }

  const uint8_t* bytes_;
  size_t remaining_;
};

inline void writeWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void writeBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

inline void writeRaw(std::vector<uint8_t>& out, const void* bytes, size_t length) {
  if (length == 0) return;
  auto* p = static_cast<const uint8_t*>(bytes);
  out.insert(out.end(), p, p + length);
}

// The text and its NUL.
inline void writeText(std::vector<uint8_t>& out, const char* text) {
  writeRaw(out, text, std::strlen(text) + 1);
}

}  // namespace yixfwk
