// Helpers over NUL-terminated UTF-16 text.
#pragma once

#include <cstdint>

#include "zem_export.h"

// Units before the terminator.
ZEM_EXPORT uint32_t zemUcslen(const char16_t* text);
// First position of the unit; for 0 the position of the terminator; null
// when absent.
ZEM_EXPORT const char16_t* zemUcschr(const char16_t* text, char16_t unit);
// Copies the source with its terminator; gives the target.
ZEM_EXPORT char16_t* zemUcscpy(char16_t* target, const char16_t* source);
// strtol and strtoul over the text in the process code page, with a 32-bit
// result: out-of-range values are clamped and set errno to ERANGE (errno is
// 0 otherwise). end (when given) is set at the same character offset as
// the conversion stopped.
ZEM_EXPORT int32_t zemUcstol(const char16_t* text, char16_t** end, int base);
ZEM_EXPORT uint32_t zemUcstoul(const char16_t* text, char16_t** end, int base);
// The next token of *cursor: delimiters before it are skipped, the one
// after it is overwritten with 0 and the cursor moves behind it. Null when
// no token is left.
ZEM_EXPORT char16_t* zemUcstok(char16_t** cursor, const char16_t* delimiters);
ZEM_EXPORT char16_t* zemUcstok(char16_t** cursor, char16_t delimiter);
