// Started by the process tests: writes the arguments it got, one a line,
// into the file HOZTEST_ARGV_FILE names, then ends.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("HOZTEST_ARGV_FILE");
  if (!target) return 2;
  const std::string partial = std::string(target) + ".part";
  FILE* out = std::fopen(partial.c_str(), "w");
  if (!out) return 3;
  for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  // Whole or not at all for the reader.
  return std::rename(partial.c_str(), target) == 0 ? 0 : 4;
}
