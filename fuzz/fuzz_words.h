// The harnesses' command line from the fuzzer's input: the program's name,
// then words split at newlines (zero bytes dropped), at most `maxWords` of
// them, as a main would be given them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzWords {
 public:
  FuzzWords(const char* program, const uint8_t* data, size_t size, size_t maxWords)
      : words_{program} {
    std::string word;
    for (size_t i = 0; i < size && words_.size() <= maxWords; ++i) {
      if (data[i] == '\n') {
        words_.push_back(word);
        word.clear();
      } else if (data[i] != '\0') {
        word += static_cast<char>(data[i]);
      }
    }
    if (words_.size() <= maxWords) words_.push_back(word);
    for (std::string& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
  }
  FuzzWords(const FuzzWords&) = delete;
  FuzzWords& operator=(const FuzzWords&) = delete;

  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return argv_.data(); }
  const std::vector<std::string>& words() const { return words_; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};
