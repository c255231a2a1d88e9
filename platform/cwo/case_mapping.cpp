// Case mapping of UTF-16 text by the Unicode tables of the C library.
#include <locale.h>
#include <wctype.h>

#include "locale_object.h"

namespace {

locale_t unicodeCType() {
  // Created once on first use and kept for the life of the process; it is null if the C library
  // cannot supply the locale.
  static locale_t ctype = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return ctype;
}

char32_t mapCharacter(char32_t c, bool upper) {
  locale_t ctype = unicodeCType();
  if (!ctype) {  // no Unicode tables: ASCII only
    if (upper && c >= U'a' && c <= U'z') return c - 32;
    if (!upper && c >= U'A' && c <= U'Z') return c + 32;
    return c;
  }
  const wint_t mapped =
      upper ? towupper_l(static_cast<wint_t>(c), ctype) : towlower_l(static_cast<wint_t>(c), ctype);
  return static_cast<char32_t>(mapped);
}

}  // namespace

// Returns the number of units written, without adding a terminator, or -1 for bad arguments.
extern "C" int32_t GCMapStringU(NLS1_Locale* locale, uint32_t option, const char16_t* in,
                                int32_t inUnits, char16_t* out, int32_t outUnits) {
  NLS1_Locale& loc = cwo::localeOrProcess(locale);
  if ((option != GC_MAP_UPPERCASE && option != GC_MAP_LOWERCASE) || inUnits < 0 || outUnits < 0 ||
      (!in && inUnits > 0) || (!out && outUnits > 0)) {
    loc.error = NLS1_INVALID_OPTION;
    return -1;
  }
  const bool upper = option == GC_MAP_UPPERCASE;
  int32_t written = 0;
  for (int32_t i = 0; i < inUnits; ++i) {
    char32_t c = in[i];
    const bool pair = (c & 0xFC00) == 0xD800 && i + 1 < inUnits && (in[i + 1] & 0xFC00) == 0xDC00;
    // D801 DC28 gives 0x10000 + (1 << 10) + 0x28 = 0x10428.
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
    // The mask matches D800 to DFFF, so an unpaired surrogate is copied unchanged.
    char32_t mapped = (c & 0xFFFFF800) == 0xD800 ? c : mapCharacter(c, upper);
    // A mapping that changes the number of units is not taken.
    if ((mapped > 0xFFFF) != (c > 0xFFFF)) mapped = c;
    const int32_t need = mapped > 0xFFFF ? 2 : 1;
    // Checked before writing, so a pair is never split; the units already written stay and are
    // counted in the result.
    if (written + need > outUnits) {
      loc.error = NLS1_BUFFER_TOO_SMALL;
      return written;
    }
    if (need == 2) {
      out[written++] = static_cast<char16_t>(0xD800 + ((mapped - 0x10000) >> 10));
      out[written++] = static_cast<char16_t>(0xDC00 + ((mapped - 0x10000) & 0x3FF));
      // Skips the low surrogate just consumed. This holds because the unit-count rule above lets
      // need be 2 only when the input was a pair.
      ++i;
    } else {
      out[written++] = static_cast<char16_t>(mapped);
    }
  }
  loc.error = NLS1_NO_ERROR;
  return written;
}
