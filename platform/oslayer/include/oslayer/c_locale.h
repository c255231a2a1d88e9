// The "C" locale as a locale object, for the C library's number calls that
// have a _l form: a host (a JVM, a user's program) may have called
// setlocale(LC_ALL, ""), and a decimal comma must never reach our texts.
#pragma once

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace osl {

// Made once and kept for the process's life (newlocale of "C" cannot fail).
inline locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// strtod and strtof of the "C" locale.
inline double cStrtod(const char* text, char** end) { return strtod_l(text, end, cLocale()); }
inline float cStrtof(const char* text, char** end) { return strtof_l(text, end, cLocale()); }

// strerror of the "C" locale: English text in ASCII, never a translation in
// the host's code page.
inline const char* cStrerror(int error) { return strerror_l(error, cLocale()); }

// Puts the calling thread in the "C" locale for the scope's span, for the
// calls without an _l form (printf's conversions of floating-point numbers).
class CLocaleScope {
 public:
  CLocaleScope() : before_(uselocale(cLocale())) {}
  ~CLocaleScope() { uselocale(before_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t before_;
};

}  // namespace osl
