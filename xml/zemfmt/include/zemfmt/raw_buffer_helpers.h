// Byte positions over the data buffers of one record run: the write helper
// appends the bytes a format run produces and grows the buffer; the read
// helper hands out the bytes of a parse run. Each belongs to one reader or
// writer and is used on its thread only.
#pragma once
#include <cstdint>

#include "zemmdr_export.h"

class ZemDataBuffer;

class ZEMMDR_EXPORT ZemRawBufferWriteHelper {
 public:
  // Writes from the first byte of the buffer, which outlives the helper.
  explicit ZemRawBufferWriteHelper(ZemDataBuffer& buffer);
  ZemRawBufferWriteHelper(const ZemRawBufferWriteHelper&) = delete;
  ZemRawBufferWriteHelper& operator=(const ZemRawBufferWriteHelper&) = delete;

  // Appends the bytes; afterwards the buffer's data length is the position.
  void write(const void* bytes, uint32_t length);
  // Grows the buffer by the length and 4096 spare bytes when the bytes do
  // not fit after the position. A buffer that cannot grow raises its error.
  void ensureBufferSpace(uint32_t length);
  uint32_t getPosition() const { return position_; }

 private:
  ZemDataBuffer& buffer_;
  uint32_t position_ = 0;
  char* data_;
};

class ZEMMDR_EXPORT ZemRawBufferReadHelper {
 public:
  // Reads from the first byte of the buffer, which is not resized while the
  // helper reads it.
  explicit ZemRawBufferReadHelper(const ZemDataBuffer& buffer);
  ZemRawBufferReadHelper(const ZemRawBufferReadHelper&) = delete;
  ZemRawBufferReadHelper& operator=(const ZemRawBufferReadHelper&) = delete;

  // The bytes left after the position; 0 at or past the end of the data.
  uint32_t available() const;
  // Copies length bytes and moves past them. Fewer available bytes fail the
  // internal check "available()>=length" and change nothing.
  void read(void* destination, uint32_t length);

  // The reader moves the position itself for skips and look-aheads.
  uint32_t getPosition() const { return position_; }
  void setPosition(uint32_t position) { position_ = position; }
  const char* getData() const { return data_; }

 private:
  const ZemDataBuffer& buffer_;
  uint32_t position_ = 0;
  const char* data_;
};
