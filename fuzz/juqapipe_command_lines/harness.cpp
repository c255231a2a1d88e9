// The agent's check of a forwarded command line: words split at newlines,
// scanned as the command handler scans them. A refusal says why, the words
// stay as they were, and a second scan of the line judges it the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/command_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A command line of the forwarding file is at most 64 words.
  constexpr size_t kMaxWords = 64;
  std::vector<std::string> words{"juqapipe"};
  std::string word;
  for (size_t i = 0; i < size && words.size() <= kMaxWords; ++i) {
    if (data[i] == '\n') {
      words.push_back(word);
      word.clear();
    } else if (data[i] != '\0') {
      word += static_cast<char>(data[i]);
    }
  }
  if (words.size() <= kMaxWords) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::vector<std::string> before = words;
  std::string why;
  const bool taken = juq::CheckCommandOptions(static_cast<int>(words.size()), argv.data(), &why);
  if (taken != why.empty()) std::abort();
  // The scan reorders nothing and changes no word.
  if (words != before) std::abort();
  // A scan starts afresh: the same line is judged the same way again.
  std::string again;
  if (juq::CheckCommandOptions(static_cast<int>(words.size()), argv.data(), &again) != taken ||
      again != why)
    std::abort();
  return 0;
}
