// Attribute-name comparisons of the directory layer.
#pragma once

#include "pylldci_export.h"

extern "C" {

// True when a and b have the same length and are equal ignoring ASCII case;
// false when either is null.
PYLLDCI_EXPORT bool pylTextEqualNoCase(const char* a, const char* b);

// The first place in text where word stands as a whole word (the characters
// around it, where present, are neither letters nor digits), ignoring case;
// null when either is null, word is longer than text or there is none.
PYLLDCI_EXPORT const char* pylWordInText(const char* text, const char* word);

// True for attributes whose values are secrets (passwords and keys): their
// values are never traced or displayed in clear.
PYLLDCI_EXPORT bool pylIsSecretAttribute(const char* name);
}

// The text shown in place of a secret value.
inline constexpr const char* PYL_MASKED_VALUE = "********";
