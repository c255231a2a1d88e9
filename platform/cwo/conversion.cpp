// Conversions between a locale's code page and UTF-16 through iconv.
#include <algorithm>
#include <bit>
#include <cstring>

#include "iconv_bridge.h"
#include "locale_object.h"

// On a big-endian host the bytes of u'A' (0x0041) would be read as U+4100.
static_assert(std::endian::native == std::endian::little,
              "char16_t text is handed to iconv as UTF-16LE");

namespace cwo {
namespace {

// Converts inBytes at in into at most outBytes at out. Returns the bytes
// written, or -1 with the locale's error set; the substitutions go to the
// locale and, when given, are added to the state.
int32_t convert(NLS1_Locale& locale, Utf16Side utf16, const void* in, size_t inBytes, void* out,
                size_t outBytes, GCState* state) {
  int32_t error = NLS1_NO_ERROR;
  uint32_t substitutions = 0;
  const int32_t written = iconvConvertLenient(locale.codepage->iconvName, utf16, in, inBytes, out,
                                              outBytes, error, substitutions);
  // The bridge fills plain locals because the locale's fields are atomic. They are stored one
  // after the other, so on a locale shared between threads a reader may see the error of one
  // conversion with the count of another.
  locale.error = error;
  locale.substitutions = substitutions;
  // Added, not assigned: a state has to pass through GCInitState once before its first conversion,
  // and then gathers the counts of several.
  if (state) state->substitutions += substitutions;
  return written;
}

bool badArguments(NLS1_Locale& locale, const void* in, int32_t inCount, const void* out,
                  int32_t outCount) {
  // A null pointer is accepted with a count of 0, which GCByteLength relies on when it passes no
  // output.
  if ((!in && inCount > 0) || inCount < 0 || outCount < 0 || (!out && outCount > 0)) {
    locale.error = NLS1_INVALID_OPTION;
    return true;
  }
  return false;
}

}  // namespace
}  // namespace cwo

extern "C" {

int32_t GCInitState(NLS1_Locale* locale, GCState* state, uint32_t /*options*/) {
  if (state) std::memset(state, 0, sizeof *state);
  // Only the error is reset here; the locale's own substitution count stays.
  cwo::localeOrProcess(locale).error = NLS1_NO_ERROR;
  return NLS1_NO_ERROR;
}

int32_t GCStringToUnicodeEx(char16_t* out, int32_t outUnits, NLS1_Locale* locale, const char* in,
                            GCState* state, int32_t inBytes, uint32_t /*options*/) {
  NLS1_Locale& loc = cwo::localeOrProcess(locale);
  if (cwo::badArguments(loc, in, inBytes, out, outUnits)) return -1;
  const int32_t bytes = cwo::convert(loc, cwo::Utf16Side::Target, in, static_cast<size_t>(inBytes),
                                     out, static_cast<size_t>(outUnits) * 2, state);
  // The bridge counts bytes and the caller units, hence the doubling above and the halving here.
  // Halving -1 would give 0 and hide the failure, so it is passed on separately.
  return bytes < 0 ? -1 : bytes / 2;
}

int32_t GCStringToUnicode(char16_t* out, int32_t outUnits, NLS1_Locale* locale, const char* in,
                          int32_t inBytes, uint32_t options) {
  return GCStringToUnicodeEx(out, outUnits, locale, in, nullptr, inBytes, options);
}

int32_t GCUnicodeToStringEx(NLS1_Locale* locale, char* out, GCState* state, int32_t outBytes,
                            const char16_t* in, int32_t inUnits, uint32_t /*options*/) {
  NLS1_Locale& loc = cwo::localeOrProcess(locale);
  if (cwo::badArguments(loc, in, inUnits, out, outBytes)) return -1;
  return cwo::convert(loc, cwo::Utf16Side::Source, in, static_cast<size_t>(inUnits) * 2, out,
                      static_cast<size_t>(outBytes), state);
}

int32_t GCUnicodeToString(NLS1_Locale* locale, char* out, int32_t outBytes, const char16_t* in,
                          int32_t inUnits, uint32_t options) {
  return GCUnicodeToStringEx(locale, out, nullptr, outBytes, in, inUnits, options);
}

uint32_t GCGetSubstitutions(const NLS1_Locale* locale) {
  return cwo::localeOrProcess(const_cast<NLS1_Locale*>(locale)).substitutions;
}

int32_t GCByteLength(NLS1_Locale* locale, const char16_t* text, int32_t units) {
  NLS1_Locale& loc = cwo::localeOrProcess(locale);
  if (cwo::badArguments(loc, text, units, nullptr, 0)) return -1;
  int32_t total = 0;
  char scratch[256];
  // Measures piece by piece so any length works without a large buffer.
  for (int32_t start = 0; start < units;) {
    // At the catalog's largest maxBytes, 4, a piece of 32 units needs no more than 128 bytes, so
    // the scratch buffer does not fill up.
    int32_t count = std::min<int32_t>(units - start, 32);
    // A piece must not end between the halves of a surrogate pair, or each half would be replaced
    // and counted by itself. With a high surrogate at index 31 of a longer text the piece shrinks
    // to 31 units and the next starts with the whole pair. Only a full piece of 32 is shortened,
    // so the loop still advances; a lone high surrogate at the very end is converted as it is.
    if (count < units - start && (text[start + count - 1] & 0xFC00) == 0xD800) --count;
    const int32_t bytes =
        GCUnicodeToString(locale, scratch, sizeof scratch, text + start, count, 0);
    if (bytes < 0) return -1;
    total += bytes;
    start += count;
  }
  return total;
}

}  // extern "C"
