// The connector tools' option parser on an arbitrary argument vector (the
// input's lines), and the action menu on the input as console lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_dialogue.h"
#include "yixshr/yix_command_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words{"tool"};
  size_t start = 0;
  for (size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1)
    words.push_back(input.substr(start, end - start));
  words.push_back(input.substr(start));
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  yixCommandParser parser(static_cast<int>(words.size()), argv.data());
  // Every call uses up at least one letter: more calls than letters is a loop.
  size_t calls = 0;
  while (parser.getOpt("N:n:?ab") != -1)
    if (++calls > size + words.size()) std::abort();

  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size() ? input.size() : 1, "r");
  std::FILE* out = std::fopen("/dev/null", "w");
  if (in && out) {
    int action = 0;
    (void)yixGetAction(in, out, "C", "D", "", &action);
  }
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  return 0;
}
