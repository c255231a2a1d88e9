// Code-page conversions on arbitrary bytes in both directions: the first
// byte picks the code page, the rest is text in it and, read as UTF-16LE,
// text to convert into it. Conversions never fail on the text, always fit
// the room callers give them, and a clean conversion reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cwo/nls1.h"

namespace {

constexpr int32_t kCodePages[] = {943, 1252, 37, 57352, 819, 954, 950, 273, 1200, 367};

struct Converted {
  std::u16string text;
  uint32_t substitutions;
};

Converted toUnicode(NLS1_Locale* locale, const char* bytes, size_t size) {
  // No character takes fewer bytes than UTF-16 units.
  std::u16string out(size + 1, u'\0');
  const int32_t units = GCStringToUnicode(out.data(), static_cast<int32_t>(out.size()), locale,
                                          bytes, static_cast<int32_t>(size), 0);
  if (units < 0 || GCGetError(locale) == NLS1_BUFFER_TOO_SMALL) std::abort();
  out.resize(static_cast<size_t>(units));
  return {out, GCGetSubstitutions(locale)};
}

std::string fromUnicode(NLS1_Locale* locale, const std::u16string& text, uint32_t& substitutions) {
  const int32_t maxBytes = NLS1_GetLocaleNumInfo(locale, NLS1_ITEM_MAX_BYTES);
  std::string out(static_cast<size_t>(maxBytes) * text.size() + 1, '\0');
  GCState state;
  GCInitState(locale, &state, 0);
  const int32_t bytes =
      GCUnicodeToStringEx(locale, out.data(), &state, static_cast<int32_t>(out.size()), text.data(),
                          static_cast<int32_t>(text.size()), 0);
  if (bytes < 0 || GCGetError(locale) == NLS1_BUFFER_TOO_SMALL) std::abort();
  if (state.substitutions != GCGetSubstitutions(locale)) std::abort();
  out.resize(static_cast<size_t>(bytes));
  substitutions = state.substitutions;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t codePage = kCodePages[data[0] % std::size(kCodePages)];
  NLS1_Locale* locale = NLS1_GetLocale(nullptr, codePage, 0, nullptr);
  if (!locale) std::abort();
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t count = size - 1;

  const Converted decoded = toUnicode(locale, bytes, count);
  if (decoded.substitutions == 0) {
    uint32_t substitutions = 0;
    const std::string encoded = fromUnicode(locale, decoded.text, substitutions);
    if (substitutions == 0 &&
        toUnicode(locale, encoded.data(), encoded.size()).text != decoded.text)
      std::abort();
  }

  std::u16string units(count / 2, u'\0');
  std::memcpy(units.data(), bytes, units.size() * 2);
  uint32_t substitutions = 0;
  const std::string encoded = fromUnicode(locale, units, substitutions);
  const int32_t measured = GCByteLength(locale, units.data(), static_cast<int32_t>(units.size()));
  if (measured != static_cast<int32_t>(encoded.size())) std::abort();
  GCReleaseLocale(locale, 0);
  return 0;
}
