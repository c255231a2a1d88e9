// The words of a command's parameter text, for starting a program without
// a shell: blanks separate words, double quotes keep blanks inside one and
// are dropped. Nothing else is special, so ";" or "$(...)" stay plain text.
#pragma once

#include <string>
#include <vector>

namespace hoz {

inline constexpr size_t kMaxCommandWords = 256;
inline constexpr size_t kMaxCommandBytes = 8192;

// False (out left empty) for a text longer than kMaxCommandBytes or of
// more than kMaxCommandWords words, or with an unclosed quote.
bool SplitCommandWords(const std::string& text, std::vector<std::string>& out);

// The program path of a command: a text in double quotes loses them, any
// other is the path whole, blanks included.
std::string UnquotedProgram(const std::string& program);

}  // namespace hoz
