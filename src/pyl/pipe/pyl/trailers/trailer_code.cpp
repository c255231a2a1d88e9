/*
 * Converts trailer text between the local code and EBCDIC through fixed 256-byte tables. The
 * in-place, copying and remembered forms share translateInto, which works on two bytes at once
 * when the byte table has a pair table. The remembered forms also keep the last input and output
 * in a memo held by the caller, so that an unchanged sixteen-byte piece needs only a compare and a
 * copy. The pair tables are built at first use and then only read; the memo is the state that
 * changes from call to call, and it has no lock here.
 */
#include "trailers/trailer_code.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/core_trace.h"
#include "core/ete_info.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr std::array<uint8_t, 256> kLocalToEbcdic = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x1C, 0x27, 0x07, 0x1D, 0x1E, 0x1F,
    0x40, 0x4F, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x4A, 0xE0, 0x5A, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0xBB, 0xD0, 0xA1, 0x3F,
    0x68, 0xDC, 0x51, 0x42, 0x43, 0x44, 0x47, 0x48, 0x52, 0x53, 0x54, 0x57, 0x56, 0x58, 0x63, 0x67,
    0x71, 0x9C, 0x9E, 0xCB, 0xCC, 0xCD, 0xDB, 0xDD, 0xDF, 0xEC, 0xFC, 0x70, 0xB1, 0x80, 0xBF, 0xFF,
    0x45, 0x55, 0xCE, 0xDE, 0x49, 0x69, 0x9A, 0x9B, 0xAB, 0xAF, 0xBA, 0xB8, 0xB7, 0xAA, 0x8A, 0x8B,
    0x2B, 0x2C, 0x09, 0x21, 0x28, 0x65, 0x62, 0x64, 0xB4, 0x38, 0x31, 0x34, 0x33, 0xB0, 0xB2, 0x24,
    0x22, 0x17, 0x29, 0x06, 0x20, 0x2A, 0x46, 0x66, 0x1A, 0x35, 0x08, 0x39, 0x36, 0x30, 0x3A, 0x9F,
    0x8C, 0xAC, 0x72, 0x73, 0x74, 0x0A, 0x75, 0x76, 0x77, 0x23, 0x15, 0x14, 0x04, 0x6A, 0x78, 0x3B,
    0xEE, 0x59, 0xEB, 0xED, 0xCF, 0xEF, 0xA0, 0x8E, 0xAE, 0xFE, 0xFB, 0xFD, 0x8D, 0xAD, 0xBC, 0xBE,
    0xCA, 0x8F, 0x1B, 0xB9, 0xB6, 0xB5, 0xE1, 0x9D, 0x90, 0xBD, 0xB3, 0xDA, 0xFA, 0xEA, 0x3E, 0x41};

// 0x0A stands at two places here, so this table cannot be the inverse of kLocalToEbcdic, and a
// round trip through both may change a byte. Bytes that must come back unchanged go through
// kEbcdicToLocalExact.
constexpr std::array<uint8_t, 256> kEbcdicToLocal = {
    0x00, 0x01, 0x02, 0x03, 0xDC, 0x09, 0xC3, 0x1C, 0xCA, 0xB2, 0xD5, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0xDB, 0x0A, 0x08, 0xC1, 0x18, 0x19, 0xC8, 0xF2, 0x1A, 0x1D, 0x1E, 0x1F,
    0xC4, 0xB3, 0xC0, 0xD9, 0xBF, 0x0A, 0x17, 0x1B, 0xB4, 0xC2, 0xC5, 0xB0, 0xB1, 0x05, 0x06, 0x07,
    0xCD, 0xBA, 0x16, 0xBC, 0xBB, 0xC9, 0xCC, 0x04, 0xB9, 0xCB, 0xCE, 0xDF, 0x14, 0x15, 0xFE, 0x7F,
    0x20, 0xFF, 0x83, 0x84, 0x85, 0xA0, 0xC6, 0x86, 0x87, 0xA4, 0x5B, 0x2E, 0x3C, 0x28, 0x2B, 0x21,
    0x26, 0x82, 0x88, 0x89, 0x8A, 0xA1, 0x8C, 0x8B, 0x8D, 0xE1, 0x5D, 0x24, 0x2A, 0x29, 0x3B, 0x5E,
    0x2D, 0x2F, 0xB6, 0x8E, 0xB7, 0xB5, 0xC7, 0x8F, 0x80, 0xA5, 0xDD, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0x9B, 0x90, 0xD2, 0xD3, 0xD4, 0xD6, 0xD7, 0xD8, 0xDE, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0x9D, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xAE, 0xAF, 0xD0, 0xEC, 0xE7, 0xF1,
    0xF8, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0xA6, 0xA7, 0x91, 0xF7, 0x92, 0xCF,
    0xE6, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xAD, 0xA8, 0xD1, 0xED, 0xE8, 0xA9,
    0xBD, 0x9C, 0xBE, 0xFA, 0xB8, 0xF5, 0xF4, 0xAC, 0xAB, 0xF3, 0xAA, 0x7C, 0xEE, 0xF9, 0xEF, 0x9E,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xF0, 0x93, 0x94, 0x95, 0xA2, 0xE4,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xFB, 0x96, 0x81, 0x97, 0xA3, 0x98,
    0x5C, 0xF6, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xFD, 0xE2, 0x99, 0xE3, 0xE0, 0xE5,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xFC, 0xEA, 0x9A, 0xEB, 0xE9, 0x9F};

constexpr std::array<uint8_t, 256> inverseOf(const std::array<uint8_t, 256>& table) {
  std::array<uint8_t, 256> inverse{};
  // This gives a true inverse only for a table in which each value occurs once: with a duplicate
  // the later index would win, and a value that never occurs would map to 0. The entry table[0x41]
  // == 0xC1 becomes inverse[0xC1] == 0x41.
  for (size_t i = 0; i < table.size(); ++i) inverse[table[i]] = static_cast<uint8_t>(i);
  return inverse;
}

constexpr std::array<uint8_t, 256> kEbcdicToLocalExact = inverseOf(kLocalToEbcdic);

// Hexadecimal digits are the same characters in both codes, so trailer
// headers, all digits, may be written and read in either code directly.
constexpr bool digitsCorrespond() {
  // Both directions are checked, since one table writes the digits and the other reads them back.
  // For i = 10 the local character is 'A' (0x41) and the EBCDIC one 0xC1. Only upper-case letters
  // are tested, so the proof does not cover lower-case digits.
  for (int i = 0; i < 16; ++i) {
    const int local = i < 10 ? '0' + i : 'A' + i - 10;
    const int ebcdic = i < 10 ? 0xF0 + i : 0xC1 + i - 10;
    if (kLocalToEbcdic[local] != ebcdic || kEbcdicToLocal[ebcdic] != local) return false;
  }
  return true;
}
static_assert(digitsCorrespond(), "the tables carry hexadecimal digits across unchanged");

// Every pair of bytes through a table at once, the first byte the low one
// of a little-endian half-word.
using PairTable = std::array<uint16_t, 65536>;

constexpr PairTable pairsOf(const std::array<uint8_t, 256>& table) {
  PairTable pairs{};
  // The low half of i is the first byte in memory. The text "12" is loaded as 0x3231, the two
  // lookups give 0xF2F1, and storing that writes 0xF1 and then 0xF2, in the same order as before.
  for (uint32_t i = 0; i < pairs.size(); ++i)
    pairs[i] = static_cast<uint16_t>(table[i & 0xFF] | table[i >> 8] << 8);
  return pairs;
}

// The pair table of one of the two fixed tables, made at its first use (too
// large for every compiler's constant evaluation); null for another.
const PairTable* pairsFor(const std::array<uint8_t, 256>& table) {
  // Null is an ordinary answer: translateInto then goes byte by byte with the same result.
  if constexpr (std::endian::native != std::endian::little) return nullptr;
  // The match is by address, not by content, so a copy of a table gets null, and so does
  // kEbcdicToLocalExact. Each pair table takes 128 KB, and a local static is initialised once even
  // when several threads arrive together.
  if (&table == &kLocalToEbcdic) {
    static const PairTable pairs = pairsOf(kLocalToEbcdic);
    return &pairs;
  }
  if (&table == &kEbcdicToLocal) {
    static const PairTable pairs = pairsOf(kEbcdicToLocal);
    return &pairs;
  }
  return nullptr;
}

// Eight bytes a step, two at a time where a pair table serves: the trailers
// of every message pass through here, in place (to == from) or as they are
// copied.
void translateInto(uint8_t* to, const uint8_t* from, uint32_t size,
                   const std::array<uint8_t, 256>& table) {
  // i never passes size, so the unsigned size - i cannot wrap, and a size of 0 skips every loop.
  uint32_t i = 0;
  if (const PairTable* pairs = pairsFor(table)) {
    const PairTable& p = *pairs;
    // memcpy allows any alignment. Both bytes are loaded before either is stored, which is what
    // makes to == from work; with to a little past from, bytes already translated would be read
    // again.
    auto pair = [&p, to, from](uint32_t at) {
      uint16_t two;
      std::memcpy(&two, from + at, sizeof two);
      two = p[two];
      std::memcpy(to + at, &two, sizeof two);
    };
    for (; size - i >= 8; i += 8) {
      pair(i);
      pair(i + 2);
      pair(i + 4);
      pair(i + 6);
    }
  }
  // The pair loop leaves at most 7 bytes, so this loop runs only when there is no pair table. Of
  // 21 bytes, 16 go through one of the two loops and 5 through the last one.
  for (; size - i >= 8; i += 8) {
    const uint8_t* f = from + i;
    uint8_t* t = to + i;
    t[0] = table[f[0]];
    t[1] = table[f[1]];
    t[2] = table[f[2]];
    t[3] = table[f[3]];
    t[4] = table[f[4]];
    t[5] = table[f[5]];
    t[6] = table[f[6]];
    t[7] = table[f[7]];
  }
  for (; i < size; ++i) to[i] = table[from[i]];
}

void translateBytes(uint8_t* bytes, uint32_t size, const std::array<uint8_t, 256>& table) {
  translateInto(bytes, bytes, size, table);
}

int32_t translateInPlace(void* data, uint32_t size, uint32_t mode,
                         const std::array<uint8_t, 256>& table) {
  PYL_TRACE_FUNCTION("data=%p size=%u mode=%u", data, size, mode);
  // The mode is checked before the data, so an unknown mode fails even with a null pointer. A null
  // pointer in a valid mode does nothing and still returns 1.
  if (mode > PYLCODE_EBCDIC) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_ERROR, "Invalid CodePage");
    return pylTrace.exit(0);
  }
  if (mode == PYLCODE_EBCDIC && data) {
    PYL_TRACE_NOTE("Translating between code pages %d and %d", PYLCP_LOCAL, PYLCP_EBCDIC);
    translateBytes(static_cast<uint8_t*>(data), size, table);
  }
  return pylTrace.exit(1);
}

}  // namespace

uint8_t localToEbcdic(uint8_t byte) { return kLocalToEbcdic[byte]; }
uint8_t ebcdicToLocal(uint8_t byte) { return kEbcdicToLocal[byte]; }

namespace {

void copyThrough(char* to, const char* from, uint32_t size, uint32_t mode,
                 const std::array<uint8_t, 256>& table) {
  // Any mode but EBCDIC is a plain memcpy, so here to and from must not overlap or be equal, while
  // the EBCDIC path can work in place. No mode is refused.
  if (mode != PYLCODE_EBCDIC) {
    std::memcpy(to, from, size);
    return;
  }
  translateInto(reinterpret_cast<uint8_t*>(to), reinterpret_cast<const uint8_t*>(from), size,
                table);
}

}  // namespace

void copyNormalised(char* to, const char* from, uint32_t size, uint32_t mode) {
  copyThrough(to, from, size, mode, kLocalToEbcdic);
}

void copyLocalised(char* to, const char* from, uint32_t size, uint32_t mode) {
  copyThrough(to, from, size, mode, kEbcdicToLocal);
}

namespace {

constexpr uint32_t kMemoPiece = 16;

// Each piece of the memo's length that holds its last bytes again is copied
// from its result; the rest of the pieces it covers are translated into it
// and kept, the bytes past them translated only.
void translateRemembered(PylEteCodeMemo*& memo, uint8_t* to, const uint8_t* from, uint32_t size,
                         const std::array<uint8_t, 256>& table) {
  // calloc leaves the length at 0, so the first call finds nothing known and fills the memo in the
  // block after the loop.
  if (!memo) memo = static_cast<PylEteCodeMemo*>(std::calloc(1, sizeof(PylEteCodeMemo)));
  if (!memo) {
    translateInto(to, from, size, table);
    return;
  }
  // Only whole pieces are remembered. For 100 bytes, and a memo with room for them, covered is 100
  // / 16 * 16 = 96, and the other 4 bytes are translated at the end.
  const uint32_t covered = std::min(size, PYLETE_CODE_MEMO) / kMemoPiece * kMemoPiece;
  const uint32_t known = std::min(memo->length, covered);
  const PairTable* pairs = pairsFor(table);
  uint32_t at = 0;
  for (; at < known; at += kMemoPiece) {
    unsigned char piece[kMemoPiece];
    std::memcpy(piece, from + at, kMemoPiece);  // read before to (maybe from) is written
    // Only the input is compared, and the memo does not record which table made its output. One
    // memo must therefore serve one direction; shared by both, it could give back text in the
    // wrong code.
    if (std::memcmp(piece, memo->in + at, kMemoPiece) != 0) [[unlikely]] {
      std::memcpy(memo->in + at, piece, kMemoPiece);
      if (pairs) {
        // The piece's pairs in line: a changed piece is a time or two.
        for (uint32_t i = 0; i < kMemoPiece; i += 2) {
          uint16_t two;
          std::memcpy(&two, piece + i, sizeof two);
          two = (*pairs)[two];
          std::memcpy(memo->out + at + i, &two, sizeof two);
        }
      } else {
        translateInto(memo->out + at, piece, kMemoPiece, table);
      }
    }
    std::memcpy(to + at, memo->out + at, kMemoPiece);
  }
  if (covered > at) {
    // The input goes into the memo before to is written: to may be from, and the next call has to
    // compare with the untranslated bytes.
    std::memcpy(memo->in + at, from + at, covered - at);
    translateInto(memo->out + at, memo->in + at, covered - at, table);
    std::memcpy(to + at, memo->out + at, covered - at);
  }
  // The length can also shrink. After texts of 96, 64 and 96 bytes, the last 32 bytes of the third
  // are translated again although the memo still holds them.
  memo->length = covered;
  translateInto(to + covered, from + covered, size - covered, table);
}

}  // namespace

// There is no mode to pass: the bytes are always translated, so the caller must already know that
// the wire text is EBCDIC.
void normaliseRemembered(PylEteCodeMemo*& memo, char* to, const char* from, uint32_t size) {
  translateRemembered(memo, reinterpret_cast<uint8_t*>(to), reinterpret_cast<const uint8_t*>(from),
                      size, kLocalToEbcdic);
}

// pylCoreParseTrailer comes here only for EBCDIC with the trace off and on the connection's own
// context, which keeps that memo to one thread.
void localiseRemembered(PylEteCodeMemo*& memo, char* to, const char* from, uint32_t size) {
  translateRemembered(memo, reinterpret_cast<uint8_t*>(to), reinterpret_cast<const uint8_t*>(from),
                      size, kEbcdicToLocal);
}

void localiseHexText(char* text, uint32_t size, uint32_t mode) {
  if (mode == PYLCODE_LOCAL) return;
  if (mode != PYLCODE_EBCDIC) {
    // Nothing is returned, so the refusal shows only in the recorded error, and the text stays as
    // it was.
    pylDoLocaliseData(nullptr, text, size, mode);  // refused, as there
    return;
  }
  auto* bytes = reinterpret_cast<uint8_t*>(text);
  translateInto(bytes, bytes, size, kEbcdicToLocal);
}

void localiseExactly(void* data, uint32_t size) {
  translateBytes(static_cast<uint8_t*>(data), size, kEbcdicToLocalExact);
}

}  // namespace pyl

int32_t pylDoNormaliseData(const void*, void* data, uint32_t size, uint32_t mode) {
  return pyl::translateInPlace(data, size, mode, pyl::kLocalToEbcdic);
}

int32_t pylDoLocaliseData(const void*, void* data, uint32_t size, uint32_t mode) {
  return pyl::translateInPlace(data, size, mode, pyl::kEbcdicToLocal);
}
