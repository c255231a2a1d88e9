// The split of a program's parameter text into words, and the in-place
// split at blanks, on arbitrary text: the word and byte bounds must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hozbase/command_words.h"
#include "hozbase/text_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  const bool split = hoz::SplitCommandWords(text, words);
  size_t bytes = 0;
  for (const std::string& word : words) bytes += word.size();
  if (words.size() > hoz::kMaxCommandWords || bytes > text.size() || (!split && !words.empty()))
    std::abort();
  hoz::UnquotedProgram(text);
  std::string inPlace(text.c_str());
  char* vector[hoz::kMaxArgs];
  const int count = hoz::StringToArgs(inPlace.data(), "p", vector);
  if (count < 1 || count > hoz::kMaxArgs - 1 || vector[count] != nullptr) std::abort();
  return 0;
}
