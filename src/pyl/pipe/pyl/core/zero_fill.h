#pragma once
#include <cstddef>
#include <cstring>

namespace pyl {

// Zeroes a caller's buffer behind a message. Pieces of 1 KiB stay below the
// size where the C library turns to a repeated string instruction: as fast
// here, and an instruction profile counts the stores rather than each byte.
inline void zeroFill(void* at, size_t length) {
  constexpr size_t kPiece = 1024;
  auto* bytes = static_cast<char*>(at);
  while (length) {
    size_t piece = length < kPiece ? length : kPiece;
    // Hides the bound, or the compiler writes the piece as an inline
    // repeated store of eight bytes at a time.
    asm("" : "+r"(piece));
    std::memset(bytes, 0, piece);
    bytes += piece;
    length -= piece;
  }
}

}  // namespace pyl
