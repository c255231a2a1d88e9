// Binary records of the repository family: VobDataOutput collects bytes in
// memory, VobDataInput reads them back from a stream buffer it owns.
// Numbers are 32-bit little-endian words; texts are a 32-bit byte count and
// the bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <streambuf>

#include "vobutil/fast_str_streambuf.h"
#include "vobutil_export.h"

class VobErrorFull;

class VOBUTIL_EXPORT VobDataOutput : public VobFastStrStreambuf {
 public:
  VobDataOutput& write(const void* bytes, uint32_t count);
  VobDataOutput& writeUInt32(uint32_t value);
};

class VOBUTIL_EXPORT VobDataInput {
 public:
  explicit VobDataInput(std::unique_ptr<std::streambuf> buffer) : buffer_(std::move(buffer)) {}
  // Ownership of the buffer moves; the source is left without one.
  VobDataInput(VobDataInput&& other) noexcept = default;
  VobDataInput& operator=(VobDataInput&& other) noexcept = default;
  VobDataInput(const VobDataInput&) = delete;
  VobDataInput& operator=(const VobDataInput&) = delete;

  // Reads up to count bytes; bytes that are not there leave buffer as it was.
  VobDataInput& read(void* buffer, uint32_t count);
  // Like read, and tells how many bytes came.
  uint32_t readSome(void* buffer, uint32_t count);
  std::streambuf* buffer() const { return buffer_.get(); }

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

VOBUTIL_EXPORT VobDataOutput& operator<<(VobDataOutput& out, const VobErrorFull& error);
// Reads the error record; a record cut short leaves the remaining fields
// as they were.
VOBUTIL_EXPORT VobDataInput& operator>>(VobDataInput& in, VobErrorFull& error);

// The process-wide subtractive random generator (values 0 to 0x7FFFFFFE);
// the same sequence in every process.
VOBUTIL_EXPORT int32_t vobLrand48();
