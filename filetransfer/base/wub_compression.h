// Compression of a datagram's data segment (zlib level 1) and its expansion
// on the receiving side. One instance per loaded plug-in; the calls keep no
// state, so several threads may use it at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wub_base.h"
#include "wub_cx_coder.h"

class WUB_Compression : public virtual WUB_Base {
 public:
  // maxDataMessageSize bounds what a peer may claim as a segment's length
  // before compression.
  explicit WUB_Compression(uint32_t maxDataMessageSize);

  // Compresses length bytes of buffer in place. When the compressed form is
  // shorter, buffer starts with it (the rest cleared) and *compressedLength
  // is its length; otherwise buffer is left as it was and *compressedLength
  // is length: the segment goes uncompressed. 24 when zlib fails.
  WUB_Status compressBuffer(uint8_t* buffer, uint32_t length, uint32_t* compressedLength);

  // Expands compressedLength bytes into destination (capacity bytes); the
  // expanded form must be exactly originalLength bytes, and originalLength
  // must fit both the capacity and the configured maximum. 24 otherwise.
  WUB_Status decompressBuffer(const uint8_t* source, uint8_t* destination, uint32_t capacity,
                              uint32_t compressedLength, uint32_t originalLength);

  uint32_t maxDataMessageSize() const { return maxDataMessageSize_; }

  // The cx block coder of wub_cx_coder.h, which no transfer selects; its
  // state is this instance's own.
  int cxInit() { return cx_.init(); }
  int cxCleanup() { return cx_.cleanup(); }
  int cxBuf2BufInit() { return cx_.buf2BufInit(); }
  int cxBuf2BufClose() { return cx_.buf2BufClose(); }
  int cxBuf2BufCompress(const uint8_t* source, uint8_t* destination, int32_t length,
                        int32_t* outLength) {
    return cx_.buf2BufCompress(source, destination, length, outLength);
  }
  int cxBuf2BufExpand(const uint8_t* source, uint8_t* destination, int32_t expandedLength,
                      int32_t compressedLength) {
    return cx_.buf2BufExpand(source, destination, expandedLength, compressedLength);
  }

 private:
  uint32_t maxDataMessageSize_;
  WUB_CxCoder cx_;
};
