// Strict UTF-8 <-> UTF-16: overlong forms, encoded surrogates, values past
// U+10FFFF, cut sequences and lone surrogates all fail the conversion.
#include "com/codepage.h"

#include <cstring>

namespace {

// Kept per thread, so conversions on other threads cannot change what LastConversionError reports
// here.
thread_local DWORD lastError = 0;

// Gives the 0 that both conversions return on failure. Zero-length input also returns 0, but with
// lastError 0, so the error code tells the two apart.
int fail(DWORD error) {
  lastError = error;
  return 0;
}

// All three names are treated as UTF-8.
bool knownCodePage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
}

// One code point from bytes[i..]; advances i. -1 on bad text.
int32_t decodeUtf8(const unsigned char* bytes, size_t size, size_t& i) {
  const unsigned char lead = bytes[i];
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra;
  int32_t value, minimum;
  // minimum is the smallest value that needs this many bytes, which is how overlong forms are
  // caught: C0 80 decodes to 0, below 0x80. A good sequence such as E2 82 AC builds 0x2, then
  // 0x82, then 0x20AC.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  // size - i counts the lead byte too, so it must be greater than extra.
  if (size - i <= static_cast<size_t>(extra)) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = bytes[i + k];
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  // i moves only once the whole sequence is accepted.
  i += static_cast<size_t>(extra) + 1;
  return value;
}

// The length of the run of ASCII units at the start of text (at most size).
template <class Unit>
size_t asciiRun(const Unit* text, size_t size) {
  size_t n = 0;
  while (n < size && text[n] < 0x80) ++n;
  return n;
}

// Copies the ASCII run of count units from text to out[at..] (out may be
// null when only measuring) and returns false when it does not fit in
// capacity, after copying what fits, as the unit-by-unit road does.
template <class In, class Out>
bool copyAsciiRun(const In* text, size_t count, Out* out, size_t at, size_t capacity) {
  if (!out) return true;
  // Avoids an unsigned wrap should at ever be past capacity.
  const size_t room = capacity > at ? capacity - at : 0;
  const size_t copied = count < room ? count : room;
  for (size_t k = 0; k < copied; ++k) out[at + k] = static_cast<Out>(text[k]);
  return copied == count;
}

}  // namespace

extern "C" {

// With outUnits 0 nothing is written and the result is the size needed. The flags are ignored.
// When the buffer is too small, the units that fitted have already been written.
int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, OLECHAR* out,
                        int outUnits) {
  if (!knownCodePage(codePage) || !text || length < -1 || outUnits < 0 || (outUnits && !out))
    return fail(ERROR_INVALID_PARAMETER);
  // With -1 the terminating NUL is part of the input, so it is converted and counted as well.
  const size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t units = 0;
  for (size_t i = 0; i < size;) {
    // Most text is ASCII: its runs go across a unit per byte.
    if (const size_t run = asciiRun(bytes + i, size - i)) {
      // A null out puts copyAsciiRun in measuring mode, where capacity does not matter.
      if (!copyAsciiRun(bytes + i, run, outUnits ? out : nullptr, units,
                        static_cast<size_t>(outUnits)))
        return fail(ERROR_INSUFFICIENT_BUFFER);
      units += run;
      i += run;
      // The count is returned as an int, so it may not pass INT_MAX.
      if (units > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
      continue;
    }
    const int32_t cp = decodeUtf8(bytes, size, i);
    if (cp < 0) return fail(ERROR_NO_UNICODE_TRANSLATION);
    const size_t need = cp >= 0x10000 ? 2 : 1;
    if (outUnits) {
      // Checked for the full need before writing, so half a surrogate pair is never stored.
      if (units + need > static_cast<size_t>(outUnits)) return fail(ERROR_INSUFFICIENT_BUFFER);
      if (need == 2) {
        // U+1F600 less 0x10000 is 0xF600: the top ten bits give D83D and the low ten give DE00.
        out[units] = static_cast<OLECHAR>(0xD800 + ((cp - 0x10000) >> 10));
        out[units + 1] = static_cast<OLECHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        out[units] = static_cast<OLECHAR>(cp);
      }
    }
    units += need;
    if (units > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
  }
  lastError = 0;
  return static_cast<int>(units);
}

int WideCharToMultiByte(UINT codePage, DWORD, const OLECHAR* text, int length, char* out,
                        int outBytes, const char* defaultChar, int* usedDefault) {
  // A default character is refused along with the flag that reports its use, because nothing is
  // ever substituted: text that cannot be converted fails.
  if (!knownCodePage(codePage) || !text || length < -1 || outBytes < 0 || (outBytes && !out) ||
      defaultChar || usedDefault)
    return fail(ERROR_INVALID_PARAMETER);
  size_t size = 0;
  if (length == -1) {
    while (text[size]) ++size;
    ++size;
  } else {
    size = static_cast<size_t>(length);
  }
  size_t written = 0;
  for (size_t i = 0; i < size; ++i) {
    if (const size_t run = asciiRun(text + i, size - i)) {
      if (!copyAsciiRun(text + i, run, outBytes ? out : nullptr, written,
                        static_cast<size_t>(outBytes)))
        return fail(ERROR_INSUFFICIENT_BUFFER);
      written += run;
      // One less than the run, as the loop's own ++i steps over the last unit.
      i += run - 1;
      if (written > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
      continue;
    }
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= size || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
        return fail(ERROR_NO_UNICODE_TRANSLATION);
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i below skips the low
      // half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    // Each character is encoded here first, so it reaches out whole or not at all.
    unsigned char encoded[4];
    size_t n;
    if (cp < 0x80) {
      encoded[0] = static_cast<unsigned char>(cp), n = 1;
    } else if (cp < 0x800) {
      encoded[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      encoded[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F)), n = 2;
    } else if (cp < 0x10000) {
      // U+20AC splits into 2, 2 and 0x2C and is written as E2 82 AC.
      encoded[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      encoded[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      encoded[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F)), n = 3;
    } else {
      encoded[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
      encoded[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      encoded[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      encoded[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F)), n = 4;
    }
    if (outBytes) {
      if (written + n > static_cast<size_t>(outBytes)) return fail(ERROR_INSUFFICIENT_BUFFER);
      std::memcpy(out + written, encoded, n);
    }
    written += n;
    if (written > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
  }
  lastError = 0;
  return static_cast<int>(written);
}

DWORD LastConversionError(void) { return lastError; }

}  // extern "C"
