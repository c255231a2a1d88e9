// Blank-padded fixed-width text columns, platform-code names, the split of
// a command text into words and the 24-byte theme ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hoz {

inline constexpr int kMaxArgs = 256;
inline constexpr size_t kThemeIdBytes = 24;

void UnderscoresToBlanks(char* text, size_t width);
// The text (read up to a NUL, at most limit characters) into the field,
// blanks after it; no NUL unless the text's own falls inside.
void CopyBlankPadded(char* field, const char* text, size_t width, size_t limit);
// Copies behind the field's leading run of neither NUL nor blank.
void AppendBlankPadded(char* field, const char* text, size_t width, size_t limit);
// Splits text in place at blanks (no quoting): vector[0] = program, then
// the words, then none. The vector has kMaxArgs entries: at most
// kMaxArgs - 2 words are taken, the rest of the text is left as it is.
int StringToArgs(char* text, const char* program, char** vector);
void EnvToString(uint32_t code, char* field, size_t width);

// 48 upper-case hexadecimal digits, no NUL.
void HexTheme(char* out, const unsigned char* theme);
void PrintThemeId(const unsigned char* theme);
int CompareThemeId(const unsigned char* a, const unsigned char* b);

}  // namespace hoz
