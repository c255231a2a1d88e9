#include <cstdlib>
#include <cstring>
#include <new>

#include "common/fwk_trace.h"
#include "records/byte_cursor.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_messages.h"

RAS1_DEFINE_UNIT("YIXFWK");

using yixfwk::ByteReader;

yixMessage::yixMessage(const yixMessage& other) : yixStorable(other), flags_(other.flags_) {
  const uint8_t zeros[kYixIdLength] = {};
  setMID(zeros);
  takeMsg({});
  setData(other.data_, other.length_);
}

yixMessage::~yixMessage() { releaseData(); }

void yixMessage::releaseData() {
  if (fromLibrary_) {
    PYLBUFFER block{PYLBUFFER_LIBRARY, libraryLength_, data_};
    // Named with the size the library gave it: a descriptor with the data's
    // length only is refused, and the block stays until its connection ends.
    if (!pylFreeBuffer(libraryOwner_, &block))
      YIXFWK_TRACE("releaseData", "a received block of %u bytes was not given back",
                   static_cast<unsigned>(libraryLength_));
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  length_ = 0;
  room_ = 0;
  fromLibrary_ = false;
  libraryOwner_ = 0;
  libraryLength_ = 0;
}

bool yixMessage::tryCopyData(const void* data, uint32_t length) {
  releaseData();
  if (length == 0 || !data) return true;
  auto* copy = static_cast<uint8_t*>(std::malloc(length));
  if (!copy) return false;
  std::memcpy(copy, data, length);
  data_ = copy;
  length_ = length;
  return true;
}

int yixMessage::setData(const void* data, uint32_t length) {
  if (!tryCopyData(data, length)) yixfwk::endOnMemoryExhaustion();
  return 0;
}

void yixMessage::setData(void* data) {
  if (data == data_) return;
  uint32_t length = length_;
  releaseData();
  data_ = static_cast<uint8_t*>(data);
  length_ = data ? length : 0;
}

void yixMessage::adoptData(void* block, uint32_t length, uint32_t capacity) {
  releaseData();
  data_ = static_cast<uint8_t*>(block);
  length_ = block ? length : 0;
  room_ = block && capacity > length ? capacity : length_;
}

void yixMessage::adoptLibraryBuffer(HPYL connection, PYLBUFFER& buffer, uint32_t length) {
  releaseData();
  data_ = static_cast<uint8_t*>(buffer.pBuffer);
  length_ = length;
  fromLibrary_ = data_ != nullptr;
  libraryOwner_ = connection;
  libraryLength_ = buffer.BufLen;
  buffer = PYLBUFFER{};
}

std::vector<uint8_t> yixMessage::encodeHead(size_t extra, const char* eyeCatcher) const {
  std::vector<uint8_t> out;
  try {
    out.reserve(8 + length_ + extra + (eyeCatcher ? std::strlen(eyeCatcher) + 1 : 0));
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  if (eyeCatcher) yixfwk::writeText(out, eyeCatcher);
  yixfwk::writeWord(out, flags_);
  yixfwk::writeWord(out, length_);
  yixfwk::writeRaw(out, data_, length_);
  return out;
}

int yixMessage::decodeHead(ByteReader& in, const char* eyeCatcher) {
  releaseData();
  if (eyeCatcher && !in.expectText(eyeCatcher)) return -1;
  uint32_t flags, length;
  if (!in.readWord(flags) || !in.readWord(length) || length > in.remaining()) return -1;
  flags_ = flags;
  if (length == 0) return 0;
  auto* copy = static_cast<uint8_t*>(std::malloc(length));
  if (!copy) yixfwk::endOnMemoryExhaustion();
  in.readInto(copy, length);
  data_ = copy;
  length_ = length;
  return 0;
}

int yixMessage::encode() {
  takeMsg(encodeHead(0, nullptr));
  return 0;
}

int yixMessage::decode() {
  ByteReader in(msg().data(), msg().size());
  return decodeHead(in, nullptr);
}
