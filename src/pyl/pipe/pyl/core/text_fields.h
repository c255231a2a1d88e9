// Fixed-size character fields of the core's records.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pyl {

// Copies text into a terminated field, cut to the field's size less one;
// the rest of the field is zeroed.
template <size_t N>
void copyField(char (&field)[N], const char* text) {
  size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  std::memset(field + length, 0, N - length);
}

#if defined(__SSE2__)
namespace text_detail {

using Piece = __m128i;

inline Piece pieceAt(const char* at) { return _mm_loadu_si128(reinterpret_cast<const Piece*>(at)); }

// One bit for each NUL of the sixteen bytes.
inline uint32_t nulsOf(Piece piece) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, _mm_setzero_si128())));
}

// One bit for each byte of the sixteen that is neither a NUL nor a blank
// (the two bytes with no bit but 0x20 set).
inline uint32_t textOf(Piece piece) {
  const Piece rest = _mm_and_si128(piece, _mm_set1_epi8(static_cast<char>(0xDF)));
  return nulsOf(rest) ^ 0xFFFFu;
}

// Sixteen bytes that keep the first k of a piece from kKeep + 16 - k on.
alignas(16) inline constexpr unsigned char kKeep[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline Piece firstOf(Piece piece, size_t k) {
  return _mm_and_si128(piece, _mm_loadu_si128(reinterpret_cast<const Piece*>(kKeep + 16 - k)));
}

// The piece at `at` with its bytes behind the last of `text` (a textOf
// mask) cleared.
inline void storeCut(char* at, Piece piece, uint32_t text) {
  const size_t keep = text ? 32 - static_cast<size_t>(__builtin_clz(text)) : 0;
  _mm_storeu_si128(reinterpret_cast<Piece*>(at), firstOf(piece, keep));
}

}  // namespace text_detail
#endif

// strnlen of a character array, at most max characters: the array may be
// read whole, so it is searched sixteen bytes at a time.
template <size_t N>
[[gnu::always_inline]] inline size_t fieldLength(const char (&field)[N], size_t max = N) {
  const size_t limit = max < N ? max : N;
#if defined(__SSE2__)
  size_t i = 0;
  for (; i + sizeof(text_detail::Piece) <= limit; i += sizeof(text_detail::Piece))
    if (const uint32_t nuls = text_detail::nulsOf(text_detail::pieceAt(field + i)))
      return i + static_cast<size_t>(__builtin_ctz(nuls));
  while (i < limit && field[i]) ++i;
  return i;
#else
  return strnlen(field, limit);
#endif
}

// copyField from a character array that holds at least the field's
// characters: all of them may be read, so they are taken sixteen at a time
// into the zeroed field, with no length found first. The copies of the
// monitoring records, most of one field into another.
template <size_t N, size_t M>
requires(M + 1 >= N)
    [[gnu::always_inline]] inline void copyFieldOf(char (&field)[N], const char (&text)[M]) {
#if defined(__SSE2__)
  using text_detail::Piece;
  constexpr size_t kChars = N - 1;
  constexpr size_t kPieces = kChars / sizeof(Piece);
  // Zeroed a piece a store; the compiler's clear of the field would be a
  // repeated eight-byte store.
#pragma GCC unroll 16
  for (size_t i = 0; i < kPieces; ++i)
    _mm_storeu_si128(reinterpret_cast<Piece*>(field) + i, _mm_setzero_si128());
  std::memset(field + kPieces * sizeof(Piece), 0, N - kPieces * sizeof(Piece));
  for (size_t i = 0; i < kPieces; ++i) {
    const Piece piece = text_detail::pieceAt(text + i * sizeof(Piece));
    const uint32_t nuls = text_detail::nulsOf(piece);
    Piece* to = reinterpret_cast<Piece*>(field) + i;
    if (nuls) {
      _mm_storeu_si128(to, text_detail::firstOf(piece, __builtin_ctz(nuls)));
      return;
    }
    _mm_storeu_si128(to, piece);
  }
  for (size_t i = kPieces * sizeof(Piece); i < kChars && text[i]; ++i) field[i] = text[i];
#else
  copyField(field, static_cast<const char*>(text));
#endif
}

// copyField of the text without its trailing blanks: the field that
// copyField and then cutTrailingBlanks leave, in one pass.
template <size_t N>
void copyTrimmedField(char (&field)[N], const char* text) {
  size_t length = strnlen(text, N - 1);
  while (length > 0 && text[length - 1] == ' ') --length;
  std::memcpy(field, text, length);
  std::memset(field + length, 0, N - length);
}

// copyTrimmedField from a character array that holds at least the field's
// characters, through copyFieldOf: no C library call for a short name.
template <size_t N, size_t M>
requires(M + 1 >= N) void copyTrimmedFieldOf(char (&field)[N], const char (&text)[M]) {
  copyFieldOf(field, text);
  size_t length = fieldLength(field, N - 1);
  while (length > 0 && field[length - 1] == ' ') field[--length] = '\0';
}

// Overwrites the blanks at the end of a field with NULs, scanning back from
// its last character over NULs and blanks. Most fields are short texts in
// zeroed room (an empty profile name is all of its 132 bytes): 32 bytes at a
// time while each is a NUL or a blank, then sixteen, and the first piece
// read again over the bytes already cleared behind it.
template <size_t N>
void cutTrailingBlanks(char (&field)[N]) {
#if defined(__SSE2__)
  if constexpr (N >= sizeof(text_detail::Piece)) {
    using text_detail::Piece;
    using text_detail::pieceAt;
    using text_detail::textOf;
    constexpr size_t kPiece = sizeof(Piece);
    size_t i = N;  // from i on the field is all NULs
    for (; i >= 2 * kPiece; i -= 2 * kPiece) {
      const Piece low = pieceAt(field + i - 2 * kPiece);
      const Piece high = pieceAt(field + i - kPiece);
      if (textOf(_mm_or_si128(low, high))) break;
      _mm_storeu_si128(reinterpret_cast<Piece*>(field + i - 2 * kPiece), _mm_setzero_si128());
      _mm_storeu_si128(reinterpret_cast<Piece*>(field + i - kPiece), _mm_setzero_si128());
    }
    for (; i >= kPiece; i -= kPiece) {
      const Piece piece = pieceAt(field + i - kPiece);
      if (const uint32_t text = textOf(piece)) {
        text_detail::storeCut(field + i - kPiece, piece, text);
        return;
      }
      _mm_storeu_si128(reinterpret_cast<Piece*>(field + i - kPiece), _mm_setzero_si128());
    }
    if (i == 0) return;
    // Bytes i to 15 are NULs now: the first piece keeps them so.
    const Piece first = pieceAt(field);
    text_detail::storeCut(field, first, textOf(first) & ((uint32_t{1} << i) - 1));
    return;
  }
#endif
  constexpr uint64_t kNotBlankOrNul = ~uint64_t{0x2020202020202020};
  size_t i = N;
  for (uint64_t words[4]; i >= sizeof words; i -= sizeof words) {
    std::memcpy(words, field + i - sizeof words, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) & kNotBlankOrNul) break;
    std::memset(field + i - sizeof words, 0, sizeof words);
  }
  for (uint64_t word; i >= sizeof word; i -= sizeof word) {
    std::memcpy(&word, field + i - sizeof word, sizeof word);
    if (word & kNotBlankOrNul) break;
    if (word) std::memset(field + i - sizeof word, 0, sizeof word);
  }
  for (; i > 0 && (field[i - 1] == ' ' || field[i - 1] == '\0'); --i) field[i - 1] = '\0';
}

}  // namespace pyl
