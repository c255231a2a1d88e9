/*
 * Builds and serves lookup tables that convert single-byte text to UTF-16 and back without calling
 * the converter for each text. The constructor asks the converter about each of the 256 byte
 * values in turn, and forCodePage keeps one finished table per code page id behind a lock.
 * Conversions then only read the tables, and stop with false at the first byte or unit they can't
 * map, so the caller can redo the whole text through the converter.
 */
#include "nls/byte_table.h"

#include <map>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One unit of the byte, or none when the converter substitutes or makes
// another count of units.
bool unitOf(NLS1_Locale* locale, unsigned char byte, char16_t& unit) {
  // A fresh state for each byte makes the substitution count speak of this byte alone.
  GCState state{};
  GCInitState(locale, &state, 0);
  const char text = static_cast<char>(byte);
  // Room for two units lets a byte that makes a pair show up as a count of 2, which is refused
  // below.
  char16_t out[2] = {};
  const int32_t made = GCStringToUnicodeEx(out, 2, locale, &text, &state, 1, 0);
  if (made != 1 || state.substitutions != 0) return false;
  unit = out[0];
  return true;
}

bool byteOf(NLS1_Locale* locale, char16_t unit, unsigned char& byte) {
  GCState state{};
  GCInitState(locale, &state, 0);
  char out[4] = {};
  const int32_t made = GCUnicodeToStringEx(locale, out, &state, 1, &unit, 1, 0);
  if (made != 1 || state.substitutions != 0) return false;
  byte = static_cast<unsigned char>(out[0]);
  return true;
}

}  // namespace

ZemNlsByteTable::ZemNlsByteTable(NLS1_Locale* locale) {
  units_.fill(kNone);
  for (int b = 0; b < 256; ++b) {
    char16_t unit = kNone;
    if (!unitOf(locale, static_cast<unsigned char>(b), unit) || unit == kNone) continue;
    // The way back is the converter's own answer for the unit, which for a
    // unit that two bytes share names one of them.
    unsigned char back = 0;
    // A byte with no way back is left out of both directions, even though it converted forwards.
    if (!byteOf(locale, unit, back)) continue;
    units_[static_cast<size_t>(b)] = unit;
    // The high byte of the unit picks the page and the low byte the slot: 0x20AC goes to page
    // 0x20, slot 0xAC.
    std::unique_ptr<Page>& page = bytes_[unit >> 8];
    if (!page) {
      page = std::make_unique<Page>();
      page->fill(-1);
    }
    (*page)[unit & 0xFF] = back;
  }
  asciiSame_ = true;
  // Byte 0 is not checked, because the wide path refuses chunks that hold it and leaves them to
  // the table.
  for (int b = 1; b < 0x80; ++b) asciiSame_ = asciiSame_ && units_[static_cast<size_t>(b)] == b;
}

const ZemNlsByteTable* ZemNlsByteTable::forCodePage(int32_t id, NLS1_Locale* locale) {
  if (!locale) return nullptr;
  static std::mutex lock;
  // Kept for the process: converters hold plain pointers to them.
  static auto* const tables = new std::map<int32_t, std::unique_ptr<ZemNlsByteTable>>();
  // The lock also covers the building, so two threads can't build the same page twice. The locale
  // matters only on the first call for an id; later calls return the table already made.
  std::lock_guard<std::mutex> guard(lock);
  std::unique_ptr<ZemNlsByteTable>& table = (*tables)[id];
  if (!table) table.reset(new ZemNlsByteTable(locale));
  return table.get();
}

namespace {

constexpr size_t kChunk = 16;

// Widens a chunk of bytes 1 to 0x7F into units; false, writing nothing,
// when it holds another byte.
bool widenPlainAscii(char16_t* out, const char* bytes) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i zero = _mm_setzero_si128();
  // The mask takes the top bit of each byte. Bytes from 0x80 have it set themselves, and zero
  // bytes get it from the comparison, which yields 0xFF for them.
  if (_mm_movemask_epi8(_mm_or_si128(chunk, _mm_cmpeq_epi8(chunk, zero))) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chunk, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(chunk, zero));
#else
  for (size_t i = 0; i < kChunk; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0 || b >= 0x80) return false;
  }
  for (size_t i = 0; i < kChunk; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
#endif
  return true;
}

}  // namespace

bool ZemNlsByteTable::toUnits(char16_t* out, const char* bytes, size_t count) const {
  size_t done = 0;
  // Whole chunks come first and the table takes the rest: 35 bytes are two chunks of 16 and 3
  // single bytes. A chunk with another byte goes through the table, and the next one tries the
  // wide path again.
  if (asciiSame_) {
    for (; done + kChunk <= count; done += kChunk)
      if (!widenPlainAscii(out + done, bytes + done) &&
          !unitsByTable(out + done, bytes + done, kChunk))
        return false;
  }
  return unitsByTable(out + done, bytes + done, count - done);
}

bool ZemNlsByteTable::unitsByTable(char16_t* out, const char* bytes, size_t count) const {
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit = units_[static_cast<unsigned char>(bytes[i])];
    if (unit == kNone) return false;
    out[i] = unit;
  }
  return true;
}

bool ZemNlsByteTable::toBytes(char* out, const char16_t* units, size_t count) const {
  for (size_t i = 0; i < count; ++i) {
    const Page* page = bytes_[units[i] >> 8].get();
    // The entries are signed 16-bit so that -1 stays distinct from every byte value, 0xFF
    // included.
    const int16_t byte = page ? (*page)[units[i] & 0xFF] : -1;
    if (byte < 0) return false;
    out[i] = static_cast<char>(byte);
  }
  return true;
}
