// National-language service: code-page ids and names, locales and
// conversions between code pages and UTF-16, over the C library's iconv.
//
// A locale here is bound to one code page. The process locale uses the
// process code page, UTF-8 (id 57352). Every call reports failure through its
// result (negative, 0 or null) and leaves the reason in GCGetError of the
// locale, or in the error out-parameter where no locale exists yet.
#pragma once

#include <cstdint>

#include "cwo_export.h"

extern "C" {

typedef struct NLS1_LocaleObject NLS1_Locale;

// Error codes.
enum {
  NLS1_NO_ERROR = 0,
  NLS1_FREE_FAILED = 1,
  NLS1_INVALID_OPTION = 2,
  NLS1_NO_MEMORY = 20,
  NLS1_INVALID_CODEPAGE = 30,
  NLS1_INVALID_LANGUAGE = 31,
  NLS1_INVALID_TYPE = 35,
  NLS1_BUFFER_TOO_SMALL = 40,  // not fatal: the output holds what fitted
  NLS1_SUBSTITUTED = 41,       // not fatal: some characters were replaced
  NLS1_CONVERSION_FAILED = 50  // invalid input, or a character the target lacks
};

// Numeric locale items.
enum {
  NLS1_ITEM_CODEPAGE_ID = 9,
  NLS1_ITEM_MAX_BYTES = 85,   // most bytes one character takes
  NLS1_ITEM_ASCII_BASED = 86  // 0 for an EBCDIC-based code page, else 1
};
// Text locale items.
enum { NLS1_ITEM_CODEPAGE_NAME = 10 };

// Code page ids the rest of the system names.
enum { NLS1_CP_UTF8 = 57352, NLS1_CP_UTF16 = 1200 };

// Case-mapping options of GCMapStringU.
#define GC_MAP_LOWERCASE 0x80000024u
#define GC_MAP_UPPERCASE 0x80000025u

// Scratch record of NLS1_GetCodepageId: what is known of the code page.
typedef struct NLS1_CodepageInfo {
  int32_t id;
  int32_t maxBytes;
  int32_t ebcdic;
} NLS1_CodepageInfo;

// Conversion state of the Ex conversions; GCInitState clears it. Each Ex
// conversion adds the sequences it replaced to `substitutions`.
typedef struct GCState {
  uint32_t flags;
  uint32_t substitutions;
  uint32_t reserved[2];
} GCState;

// The process locale (code page UTF-8); never released.
CWO_EXPORT NLS1_Locale* NLS1_PrivateFunction_GetProcessLocale(void);

// A new locale for the code page; language may be null. Null on failure with
// the reason in *error (when error is not null). Release with GCReleaseLocale.
CWO_EXPORT NLS1_Locale* NLS1_GetLocale(const char* language, int32_t codePage, uint32_t options,
                                       int32_t* error);

// Releases a locale; the process locale and null are ignored. 0 on success.
CWO_EXPORT int32_t GCReleaseLocale(NLS1_Locale* locale, uint32_t options);

// Last error code of the locale (of the process locale for null).
CWO_EXPORT int32_t GCGetError(const NLS1_Locale* locale);

// A numeric item, or -1 (error NLS1_INVALID_TYPE) for an unknown item.
CWO_EXPORT int32_t NLS1_GetLocaleNumInfo(NLS1_Locale* locale, int32_t item);

// A text item into buffer (size units, terminated); its length, or -1.
CWO_EXPORT int32_t NLS1_GetLocaleTextInfo(NLS1_Locale* locale, int32_t item, char* buffer,
                                          int32_t size, uint32_t options);
CWO_EXPORT int32_t NLS1_GetLocaleTextInfoU(NLS1_Locale* locale, int32_t item, char16_t* buffer,
                                           int32_t size, uint32_t options);

// The canonical name of a code page id into buffer; its length, or -1.
CWO_EXPORT int32_t NLS1_GetCodepageName(int32_t id, char* buffer, int32_t size);

// The id of a code page name (case ignored), or 0 when unknown. info, when
// not null, receives what is known of it.
CWO_EXPORT int32_t NLS1_GetCodepageId(const char* name, NLS1_CodepageInfo* info);

CWO_EXPORT int32_t GCInitState(NLS1_Locale* locale, GCState* state, uint32_t options);

// Conversions. Each returns the units (bytes) written, or -1 for bad
// arguments. The text itself never makes them fail: an invalid or cut input
// sequence becomes U+FFFD (or the target's substitution character where the
// target lacks U+FFFD), a character the target cannot hold becomes the
// target's substitution character, its form of U+001A (0x1A in the ISO and
// Windows pages, 0x3F in EBCDIC ones, 0x7F in IBM-943). Each replaced sequence counts as one
// substitution: the error is then NLS1_SUBSTITUTED, GCGetSubstitutions tells how many, and the Ex
// forms add them to the state's `substitutions`. A too small output gives what fitted and the error
// NLS1_BUFFER_TOO_SMALL.
CWO_EXPORT int32_t GCStringToUnicode(char16_t* out, int32_t outUnits, NLS1_Locale* locale,
                                     const char* in, int32_t inBytes, uint32_t options);
CWO_EXPORT int32_t GCStringToUnicodeEx(char16_t* out, int32_t outUnits, NLS1_Locale* locale,
                                       const char* in, GCState* state, int32_t inBytes,
                                       uint32_t options);
CWO_EXPORT int32_t GCUnicodeToString(NLS1_Locale* locale, char* out, int32_t outBytes,
                                     const char16_t* in, int32_t inUnits, uint32_t options);
CWO_EXPORT int32_t GCUnicodeToStringEx(NLS1_Locale* locale, char* out, GCState* state,
                                       int32_t outBytes, const char16_t* in, int32_t inUnits,
                                       uint32_t options);

// Substitutions of the locale's last conversion (0 after a clean one). The
// process locale is shared between threads: there the Ex forms' state is
// the reliable count.
CWO_EXPORT uint32_t GCGetSubstitutions(const NLS1_Locale* locale);

// Bytes the UTF-16 text takes in the locale's code page, or -1.
CWO_EXPORT int32_t GCByteLength(NLS1_Locale* locale, const char16_t* text, int32_t units);

// Maps the case of the units (GC_MAP_UPPERCASE or GC_MAP_LOWERCASE); returns
// the units written, or -1 for an unknown option.
CWO_EXPORT int32_t GCMapStringU(NLS1_Locale* locale, uint32_t option, const char16_t* in,
                                int32_t inUnits, char16_t* out, int32_t outUnits);

}  // extern "C"

extern "C" {

// Converts sourceLength bytes from one code page id to another into target
// (targetSize bytes). Returns the bytes written, or -1 with *error set:
// NLS1_INVALID_OPTION for bad arguments or options (only 0 is known),
// NLS1_BUFFER_TOO_SMALL when the result does not fit (nothing is kept),
// NLS1_INVALID_CODEPAGE for an unknown id, NLS1_CONVERSION_FAILED for input
// the source page does not hold or the target cannot express. unused is
// neither read nor written.
CWO_EXPORT int32_t NLS1_TranslateString(int32_t targetCodePage, char* target, int32_t targetSize,
                                        int32_t sourceCodePage, const char* source,
                                        int32_t sourceLength, int32_t* unused, uint32_t options,
                                        int32_t* error);

}  // extern "C"
