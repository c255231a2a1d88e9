#include <limits>
#include <new>

#include "records/byte_cursor.h"
#include "yixfw320/yix_messages.h"

namespace {
constexpr char kEyeCatcher[] = "YIXUDAT0320";
// The eye-catcher with its terminator, then the length word.
constexpr size_t kHeadSize = sizeof kEyeCatcher + 4;
static_assert(kHeadSize == yixPlugInData::kHeadBytes);
}  // namespace

yixPlugInData::yixPlugInData(const uint8_t tid[kYixIdLength], uint32_t identifier) {
  setMID(tid);
  setCID(identifier);
}

int yixPlugInData::setUserData(uint32_t length, const void* data) {
  if (!data) length = 0;
  // The record's length word is 32 bits.
  if (length > std::numeric_limits<uint32_t>::max() - kHeadSize) return -1;
  // The data is kept only in its encoded record, so a large piece is held
  // once and not a second time by encode.
  try {
    std::vector<uint8_t> out;
    out.reserve(kHeadSize + length);
    yixfwk::writeText(out, kEyeCatcher);
    yixfwk::writeWord(out, length);
    yixfwk::writeRaw(out, data, length);
    takeMsg(std::move(out));
  } catch (const std::bad_alloc&) {
    takeMsg({});
    userDataLength_ = 0;
    return -1;
  }
  userDataLength_ = length;
  return 0;
}

uint32_t yixPlugInData::getUserDataLength() const {
  // Bytes set over the record since it was decoded are not its user data.
  return msg().size() == kHeadSize + userDataLength_ ? userDataLength_ : 0;
}

int yixPlugInData::takeUserData(std::vector<uint8_t>&& bytes) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max() - kHeadSize) return -1;
  const auto length = static_cast<uint32_t>(bytes.size());
  std::vector<uint8_t> head;
  try {
    head.reserve(kHeadSize);
    yixfwk::writeText(head, kEyeCatcher);
    yixfwk::writeWord(head, length);
    bytes.insert(bytes.begin(), head.begin(), head.end());
  } catch (const std::bad_alloc&) {
    takeMsg({});
    userDataLength_ = 0;
    return -1;
  }
  takeMsg(std::move(bytes));
  userDataLength_ = length;
  return 0;
}

int yixPlugInData::encode() {
  if (msg().size() != kHeadSize + userDataLength_) return setUserData(0, nullptr);
  return 0;
}

int yixPlugInData::decode() {
  userDataLength_ = 0;
  yixfwk::ByteReader in(msg().data(), msg().size());
  uint32_t length;
  if (!in.expectText(kEyeCatcher) || !in.readWord(length) || length != in.remaining()) return -1;
  userDataLength_ = length;
  return 0;
}

const uint8_t* yixPlugInData::getUserData() const {
  return getUserDataLength() == 0 ? nullptr : msg().data() + kHeadSize;
}
