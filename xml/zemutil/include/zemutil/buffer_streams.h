// Streams whose bytes go to a ZemDataBuffer, which grows as needed. Both
// start by emptying the buffer and never own it.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>

#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "zem_export.h"
#include "zemutil/data_buffer.h"

// A put area over the free storage of a data buffer. A buffer that cannot
// grow never throws out of the stream: the error is kept, the stream turns
// bad and checkError or endOfWrite raises it.
class ZEM_EXPORT ZemBufStreambuf : public std::streambuf {
 public:
  explicit ZemBufStreambuf(ZemDataBuffer& buffer);
  ~ZemBufStreambuf() override;
  ZemBufStreambuf(const ZemBufStreambuf&) = delete;
  ZemBufStreambuf& operator=(const ZemBufStreambuf&) = delete;

  // Raises the kept growth error, if any.
  void checkError();
  // Flushes the stream (the data length is then final) and checks.
  void endOfWrite(std::ostream& os);

 protected:
  int_type overflow(int_type c) override;
  int_type underflow() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  uint32_t syncDataLen();
  void setPutArea(uint32_t dataLen);
  void keepError(const VobError& error);

  ZemDataBuffer& m_buffer;
  std::unique_ptr<VobError> m_error;
};

// Appends each block to a data buffer; growth errors reach the caller.
class ZEM_EXPORT ZemDataBufferOutputStream : public VobOutputStream {
 public:
  explicit ZemDataBufferOutputStream(ZemDataBuffer& buffer);
  ZemDataBufferOutputStream(const ZemDataBufferOutputStream& other) = default;
  void write(const void* data, uint32_t count) override;

 private:
  ZemDataBuffer* m_buffer;
};
