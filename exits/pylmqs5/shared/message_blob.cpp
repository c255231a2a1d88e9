/*
 * Turns a message into a flat run of bytes and back, with numbers stored low byte first. Packing
 * writes the identifiers, nine four-byte words, the expiry time, three texts, the checksum and the
 * data's length; the data itself is left for the caller to append. Both unpack functions go
 * through unpackHead, which reads the fields in that same order and yields a view of the data, and
 * then compare the checksum. A field added or moved in packMessageHead must change in unpackHead
 * too.
 */
#include "shared/message_blob.h"

#include <cstring>
#include <limits>

#include "file_store/message_check.h"
#include "packed_bytes.h"

namespace mqs {
namespace {

class Unpacker {
 public:
  explicit Unpacker(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // Takes `bytes` of at most 8. Four bytes FE FF FF FF give 0xFFFFFFFE, which comes out as -2.
  bool word(int64_t& value, int bytes) {
    if (left() < static_cast<size_t>(bytes)) return false;
    uint64_t v = 0;
    for (int b = 0; b < bytes; ++b) v |= uint64_t{bytes_[at_ + b]} << (8 * b);
    at_ += bytes;
    // Four-byte words are signed, as stored.
    value = bytes == 4 ? int64_t{static_cast<int32_t>(v)} : static_cast<int64_t>(v);
    return true;
  }
  bool int32(int32_t& value) {
    int64_t v = 0;
    if (!word(v, 4)) return false;
    value = static_cast<int32_t>(v);
    return true;
  }
  bool raw(void* to, size_t size) {
    if (left() < size) return false;
    // An empty message has no bytes to point at.
    if (size) std::memcpy(to, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  // The length is checked against both the field's limit and the bytes left before anything is
  // assigned, so a damaged length cannot cause a large allocation.
  bool text(std::string& value, size_t most) {
    int64_t size = 0;
    if (!word(size, 4) || size < 0 || static_cast<size_t>(size) > most ||
        static_cast<size_t>(size) > left())
      return false;
    value.assign(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<size_t>(size));
    at_ += static_cast<size_t>(size);
    return true;
  }
  // Cannot wrap below zero, since at_ advances only after a check against this.
  size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> packMessageHead(const MessageRecord& m) {
  PackedBytes p(2 * kIdSize + 9 * 4 + 8 + PackedBytes::textBytes(m.formatName) +
                PackedBytes::textBytes(m.replyTo) + PackedBytes::textBytes(m.subject) + 4 + 8);
  p.raw(m.msgId.data(), kIdSize);
  p.raw(m.correlId.data(), kIdSize);
  for (int32_t word : {m.priority, m.persistence, m.expiry, m.msgType, m.format, m.feedback,
                       static_cast<int32_t>(m.subjectStyle), m.putSeconds, m.putMillis})
    p.word(word, 4);
  p.word(m.expiresMillis, 8);
  p.text(m.formatName);
  p.text(m.replyTo);
  p.text(m.subject);
  p.word(m.checksum, 4);
  p.word(static_cast<int64_t>(m.data.size()), 8);
  return p.take();
}

namespace {

// The head into `m`; the data's bytes, bounded by the stored limit, in `data`.
bool unpackHead(std::span<const uint8_t> bytes, MessageRecord& m, std::span<const uint8_t>& data,
                std::string& why) {
  Unpacker u(bytes);
  int32_t style = 0;
  int64_t checksum = 0;
  int64_t dataBytes = 0;
  // The chain stops at the first failed read, leaving `m` partly filled. The last test makes the
  // data fill the rest exactly: one byte short or over is refused.
  const bool read =
      u.raw(m.msgId.data(), kIdSize) && u.raw(m.correlId.data(), kIdSize) && u.int32(m.priority) &&
      u.int32(m.persistence) && u.int32(m.expiry) && u.int32(m.msgType) && u.int32(m.format) &&
      u.int32(m.feedback) && u.int32(style) && u.int32(m.putSeconds) && u.int32(m.putMillis) &&
      u.word(m.expiresMillis, 8) && u.text(m.formatName, kMaxNameText) &&
      u.text(m.replyTo, kMaxNameText) && u.text(m.subject, kMaxSubject) && u.word(checksum, 4) &&
      u.word(dataBytes, 8) && dataBytes >= 0 && static_cast<uint64_t>(dataBytes) <= kMaxDataBytes &&
      static_cast<size_t>(dataBytes) == u.left();
  if (!read || m.priority < 0 || m.priority > 9 || m.expiresMillis < 0 || m.putMillis < 0 ||
      m.putMillis > 999) {
    why = "its stored form does not hold a valid message";
    return false;
  }
  m.subjectStyle = static_cast<uint32_t>(style);
  m.checksum = static_cast<uint32_t>(checksum);
  // A view into `bytes`, not a copy, so it lasts no longer than they do.
  data = bytes.last(static_cast<size_t>(dataBytes));
  return true;
}

// Needs the fields of `m` already filled by unpackHead, as the sum covers the header too.
bool checksumMatches(const MessageRecord& m, std::span<const uint8_t> data, std::string& why) {
  if (m.checksum == messageChecksum(m, data)) return true;
  why = "its checksum does not match its header and data";
  return false;
}

}  // namespace

bool unpackMessage(std::span<const uint8_t> bytes, MessageRecord& m, std::string& why) {
  std::span<const uint8_t> data;
  if (!unpackHead(bytes, m, data, why)) return false;
  m.data.assign(data.begin(), data.end());
  return checksumMatches(m, m.data, why);
}

bool unpackMessageInto(std::span<const uint8_t> bytes, std::span<uint8_t> into, MessageRecord& m,
                       std::string& why) {
  std::span<const uint8_t> data;
  if (!unpackHead(bytes, m, data, why)) return false;
  m.data.clear();
  m.deliveredBytes = data.size();
  // With 100 bytes of data and room for 64, this returns true with nothing copied and
  // deliveredBytes at 100, which is how the caller can tell.
  if (data.size() > into.size()) {
    if (checksumMatches(m, data, why)) return true;
    m.data.assign(data.begin(), data.end());
    return false;
  }
  // Checked as copied: what the caller holds is what matched.
  if (!data.empty()) std::memcpy(into.data(), data.data(), data.size());
  const std::span<const uint8_t> delivered = into.first(data.size());
  if (checksumMatches(m, delivered, why)) return true;
  // By now `into` has been overwritten with the damaged data.
  m.data.assign(delivered.begin(), delivered.end());
  return false;
}

}  // namespace mqs
