// The agent's check of a forwarded command line: words split at newlines,
// scanned as the command handler scans them. A refusal says why, the words
// stay as they were, and a second scan of the line judges it the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/command_options.h"
#include "fuzz_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A command line of the forwarding file is at most 64 words.
  FuzzWords line("juqapipe", data, size, 64);
  const std::vector<std::string> before = line.words();
  std::string why;
  const bool taken = juq::CheckCommandOptions(line.argc(), line.argv(), &why);
  if (taken != why.empty()) std::abort();
  // The scan reorders nothing and changes no word.
  if (line.words() != before) std::abort();
  // A scan starts afresh: the same line is judged the same way again.
  std::string again;
  if (juq::CheckCommandOptions(line.argc(), line.argv(), &again) != taken || again != why)
    std::abort();
  return 0;
}
