// What the receiver checks of a data datagram before it uses it: the
// datagram's number against the file's announced count, and the expansion
// of a compressed record into a buffer that only grows. Shared by the
// receiver and its fuzz harness.
#pragma once

#include <cstdint>
#include <memory>

#include "wub_records.h"
#include "wub_status.h"

class WUB_Compression;

// WUB_InvalidMsgFormat for number 0, a number above the cancel marker's
// range, or above the count this datagram or an earlier one announced
// (knownTotal, 0 while none did).
WUB_Status WUB_CheckDatagramNumber(const WUB_DataDescriptor& dd, uint32_t knownTotal);

// The expansion buffer of one receiver.
class WUB_ExpansionBuffer {
 public:
  // Room for length bytes, at least minimum: the buffer grows, never shrinks.
  bool reserve(uint32_t length, uint32_t minimum);
  uint8_t* data() { return bytes_.get(); }
  uint32_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  uint32_t size_ = 0;
};

// Expands a compressed record (originalLength not 0) into buffer; *out and
// *length give the bytes to write, the record's own for an uncompressed
// one. WUB_NoMemory, or WUB_CompressionError for data that does not expand
// to exactly originalLength bytes.
WUB_Status WUB_ExpandRecord(WUB_Compression& compression, const WUB_DataRecord& record,
                            const uint8_t* data, uint32_t maxDataMessageSize,
                            WUB_ExpansionBuffer& buffer, const uint8_t** out, uint32_t* length);
