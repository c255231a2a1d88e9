#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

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

namespace zero_detail {

using Piece = unsigned char __attribute__((vector_size(16)));

// One store a piece, written out: a loop would be turned back into the
// eight-byte form.
template <size_t... Index>
inline void zeroPieces(unsigned char* at, std::index_sequence<Index...>) {
  constexpr Piece zero{};
  (std::memcpy(at + Index * sizeof zero, &zero, sizeof zero), ...);
}

}  // namespace zero_detail

// Zeroes a record with sixteen-byte stores, in line: the compiler's own
// form of a clear of a few hundred bytes is a repeated string instruction
// of eight bytes a step.
template <class T>
inline void zeroRecord(T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr size_t kPieces = sizeof(T) / sizeof(zero_detail::Piece);
  auto* bytes = reinterpret_cast<unsigned char*>(&record);
  zero_detail::zeroPieces(bytes, std::make_index_sequence<kPieces>());
  std::memset(bytes + kPieces * sizeof(zero_detail::Piece), 0,
              sizeof(T) % sizeof(zero_detail::Piece));
}

// Zeroes the bytes from offset from up to offset to of a record: padding
// that no write of a field covers.
template <class T>
inline void zeroGap(T& record, size_t from, size_t to) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(reinterpret_cast<unsigned char*>(&record) + from, 0, to - from);
}

// Copies length bytes through the C library: the compiler writes a copy of
// a length it cannot see as a repeated eight-byte store.
inline void copyBytes(void* to, const void* from, size_t length) {
  asm("" : "+r"(length));
  std::memcpy(to, from, length);
}

// Copies a record of several hundred bytes through the C library, for the
// same reason.
template <class T>
inline void copyRecord(T& to, const T& from) {
  static_assert(std::is_trivially_copyable_v<T>);
  copyBytes(&to, &from, sizeof(T));
}

}  // namespace pyl
