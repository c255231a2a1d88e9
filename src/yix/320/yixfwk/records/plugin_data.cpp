#include <limits>
#include <new>

#include "records/byte_cursor.h"
#include "yixfw320/yix_messages.h"

namespace {
constexpr char kEyeCatcher[] = "YIXUDAT0320";
}

yixPlugInData::yixPlugInData(const uint8_t tid[kYixIdLength], uint32_t identifier) {
  setMID(tid);
  setCID(identifier);
}

int yixPlugInData::setUserData(uint32_t length, const void* data) {
  userData_.clear();
  if (length == 0 || !data) return 0;
  try {
    auto* bytes = static_cast<const uint8_t*>(data);
    userData_.assign(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    userData_.clear();
    return -1;
  }
  return 0;
}

int yixPlugInData::encode() {
  // The record's length word is 32 bits.
  if (userData_.size() > std::numeric_limits<uint32_t>::max() - 16) return -1;
  std::vector<uint8_t> out;
  out.reserve(16 + userData_.size());
  yixfwk::writeText(out, kEyeCatcher);
  yixfwk::writeWord(out, static_cast<uint32_t>(userData_.size()));
  yixfwk::writeBytes(out, userData_);
  takeMsg(std::move(out));
  return 0;
}

int yixPlugInData::decode() {
  userData_.clear();
  yixfwk::ByteReader in(msg().data(), msg().size());
  uint32_t length;
  if (!in.expectText(kEyeCatcher) || !in.readWord(length) || length != in.remaining()) return -1;
  in.readBytes(length, userData_);
  return 0;
}
