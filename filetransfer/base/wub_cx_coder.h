// The cx block coder: an LZ coder over a 4,096-byte window whose literals,
// match lengths and distance slots are Huffman coded block by block, for
// whole buffers at once. No transfer selects it; it is part of the
// compressor's interface and defines a stream format of its own (see
// wub_cx_coder.cpp). All state is the coder's own, so coders in different
// threads do not meet; one coder serves one call at a time.
#pragma once

#include <cstdint>
#include <vector>

// Results of the cx calls.
inline constexpr int WUB_CX_OK = 0;
inline constexpr int WUB_CX_NO_MEMORY = 1;
inline constexpr int WUB_CX_NOT_INITIALISED = 2;
inline constexpr int WUB_CX_STORED = 3;
inline constexpr int WUB_CX_LENGTH_MISMATCH = 4;

class WUB_CxCoder {
 public:
  // Forgets the work buffers' reference (nothing is released).
  int init();
  // Releases the work buffers.
  int cleanup();
  // Allocates the encoder's tables (kept when already there) and enters
  // buffer-to-buffer mode. 1 when memory runs out.
  int buf2BufInit();
  // Leaves buffer-to-buffer mode and releases the tables; 2 outside it.
  int buf2BufClose();
  // Codes length bytes of source into destination, which holds length
  // bytes; *outLength is the coded size. When the coded form would not be
  // shorter, destination gets source unchanged and the result is 3. 2
  // outside buffer-to-buffer mode or without buffers; a length of 0 or less
  // writes nothing.
  int buf2BufCompress(const uint8_t* source, uint8_t* destination, int32_t length,
                      int32_t* outLength);
  // Decodes expandedLength bytes into destination, reading at most
  // compressedLength bytes of source (bits beyond read as zeros). 4 when the
  // stream does not give exactly expandedLength bytes; 1 when memory runs
  // out.
  int buf2BufExpand(const uint8_t* source, uint8_t* destination, int32_t expandedLength,
                    int32_t compressedLength);

 private:
  bool initialised_ = false;
  bool bufferMode_ = false;
  // Encoder: hash heads of three-byte strings and the chain links of the
  // last 4,096 positions.
  std::vector<int32_t> head_;
  std::vector<int32_t> chain_;
  // Decoder: its window.
  std::vector<uint8_t> window_;
};
