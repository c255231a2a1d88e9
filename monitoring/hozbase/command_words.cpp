#include "hozbase/command_words.h"

namespace hoz {

bool SplitCommandWords(const std::string& text, std::vector<std::string>& out) {
  out.clear();
  if (text.size() > kMaxCommandBytes) return false;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) {
        if (out.size() == kMaxCommandWords) return out.clear(), false;
        out.push_back(word);
      }
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return out.clear(), false;
  if (inWord) {
    if (out.size() == kMaxCommandWords) return out.clear(), false;
    out.push_back(word);
  }
  return true;
}

std::string UnquotedProgram(const std::string& program) {
  if (program.size() >= 2 && program.front() == '"') {
    const size_t close = program.find('"', 1);
    if (close != std::string::npos) return program.substr(1, close - 1);
  }
  return program;
}

}  // namespace hoz
