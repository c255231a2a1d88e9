// Conversions between UTF-16 (std::u16string, char16_t), UTF-8 (the
// directory's form) and the multibyte code page of the process locale;
// case mapping, trimming and measuring of UTF-16 text.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "vobutil_export.h"

class VobUniString;

// A length of all bits set asks to measure up to the first 0.
inline constexpr uint32_t VOB_NUL_TERMINATED = 0xFFFFFFFFu;

// Lenient UTF-8 decoding (continuation bytes are not checked, overlong
// forms pass). False, with out empty, when the input ends inside a sequence.
VOBUTIL_EXPORT bool vobUtf8ToUtf16(const char* text, uint32_t count, std::u16string& out);
// Never fails; a lone surrogate is encoded as its own value.
VOBUTIL_EXPORT bool vobUtf16ToUtf8(const char16_t* text, uint32_t count, std::string& out);

VOBUTIL_EXPORT std::u16string vobFromLdapString(const char* text);
VOBUTIL_EXPORT std::string vobToLdapString(const std::u16string& text);
VOBUTIL_EXPORT std::string vobToLdapString(const char16_t* text);

// To and from the process code page. A text that does not convert whole
// (invalid or cut input, a character the code page lacks) raises
// VOBRC_INVALID_WCHAR (VOBRC_INVALID_MBCHAR) when raise is set. Otherwise
// a caller that passes `substitutions` gets the text with U+FFFD or the
// code page's substitution character in place of each such sequence and
// their count there; without it the result is the empty string, as callers
// that trace or compare such texts expect. A null text or a length of 0
// gives the empty string.
VOBUTIL_EXPORT std::string vobToMbcs(const char16_t* text, uint32_t length, bool raise,
                                     uint32_t* substitutions = nullptr);
VOBUTIL_EXPORT std::u16string vobToUnicode(const char* text, uint32_t length, bool raise,
                                           uint32_t* substitutions = nullptr);

VOBUTIL_EXPORT std::u16string vobToUpper(const std::u16string& text);
VOBUTIL_EXPORT std::u16string vobToLower(const std::u16string& text);

// length 0 measures up to the first 0 unit; a text starting with 0 is empty.
VOBUTIL_EXPORT std::u16string vobToUString(const char16_t* text, int32_t length);
VOBUTIL_EXPORT std::u16string vobToUString(int32_t number);

VOBUTIL_EXPORT uint32_t vobStrlen(const char16_t* text);
VOBUTIL_EXPORT std::u16string vobTrimSpaces(const std::u16string& text);
VOBUTIL_EXPORT std::u16string vobTrimWhiteSpaces(const std::u16string& text);
// Blank, tab, line feed and carriage return.
VOBUTIL_EXPORT bool vobIsWhiteSpace(char16_t unit);

// Writes the text in the process code page, up to its first 0 unit.
VOBUTIL_EXPORT std::ostream& operator<<(std::ostream& os, const std::u16string& text);
VOBUTIL_EXPORT std::ostream& operator<<(std::ostream& os, const VobUniString& text);
