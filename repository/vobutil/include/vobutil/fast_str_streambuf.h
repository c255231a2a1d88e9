// A growable in-memory output buffer for character streams. It grows by
// doubling (128, 256, ...) and cannot be read back through a stream.
#pragma once

#include <cstdint>
#include <streambuf>

#include "vobutil_export.h"

class VOBUTIL_EXPORT VobFastStrStreambuf : public std::streambuf {
 public:
  VobFastStrStreambuf();
  ~VobFastStrStreambuf() override;
  VobFastStrStreambuf(const VobFastStrStreambuf&) = delete;
  VobFastStrStreambuf& operator=(const VobFastStrStreambuf&) = delete;

  // The characters written (no terminator is added; write std::ends for
  // one). Null before the first write.
  char* getBuffer() const { return buffer_; }
  char* data() const { return buffer_; }
  uint32_t length() const { return buffer_ ? static_cast<uint32_t>(pptr() - buffer_) : 0; }
  uint32_t size() const { return size_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override { return 0; }
  int_type underflow() override { return traits_type::eof(); }

 private:
  char* buffer_ = nullptr;
  uint32_t size_ = 0;
};
