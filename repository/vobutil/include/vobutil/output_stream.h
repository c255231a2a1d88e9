// Byte output streams of the XML writers and schema generators.
#pragma once

#include <cstdint>
#include <ostream>

#include "vobutil_export.h"

// Writers hand blocks of bytes to an abstract sink, and the one concrete class here forwards each
// block to a std::ostream it does not own.
class VOBUTIL_EXPORT VobOutputStream {
 public:
  virtual ~VobOutputStream() = default;
  virtual void write(const void* data, uint32_t size) = 0;

 protected:
  VobOutputStream() = default;
  VobOutputStream(const VobOutputStream&) = default;
  VobOutputStream& operator=(const VobOutputStream&) = default;
};

class VOBUTIL_EXPORT VobStdOutputStream : public VobOutputStream {
 public:
  explicit VobStdOutputStream(std::ostream& os) : os_(os) {}
  VobStdOutputStream(const VobStdOutputStream&) = default;
  // Returns nothing, so a failed write shows only in the state of the stream behind it.
  void write(const void* data, uint32_t size) override {
    os_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  // Must outlive this object and its copies, which share it.
  std::ostream& os_;
};
