#include "ems_command_line.h"

#include <cstring>

namespace pylems {
namespace {

constexpr size_t kElementField = 132;

}  // namespace

void writeEmsUsage(std::FILE* out) {
  std::fputs("Sample EMS Server\n\n", out);
  std::fprintf(out, "Usage: pylems %s\n\n", "[-e element_name ] [ -v ] [-a Action]");
  std::fputs("  element_name = Name to initialise as\n", out);
  std::fputs("  v            = Verbose\n", out);
  std::fputs("  Action       = Action to perform\n", out);
  std::fprintf(out, "                 %s\n", "d -> Display EMS msg contents");
  std::fprintf(out, "                 %s\n\n", "r -> Return modified msg to orig queue");
}

bool emsAskedForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "-?") || !std::strcmp(argv[i], "-h") ||
        !std::strcmp(argv[i], "--help"))
      return true;
  return false;
}

bool readEmsCommandLine(int argc, char** argv, EmsSettings& s, std::FILE* notes,
                        std::FILE* errors) {
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (word[0] != '-') continue;
    if (word[1] == '\0') {
      std::fprintf(notes, "Invalid argument, \"%s\".\n", word);
      return true;
    }
    const char letter = word[1];
    const char* value = nullptr;
    if (word[2] != '\0') {
      value = word + 2;
    } else if (i + 1 < argc && argv[i + 1][0] != '-') {
      value = argv[++i];
    }
    bool good = true;
    switch (letter) {
      case 'e':
      case 'E':
        // A longer name than the field holds is refused, not cut.
        good = value && std::strlen(value) < kElementField;
        if (good) s.element = value;
        break;
      case 'v':
      case 'V':
        s.verbose = true;
        break;
      case 'a':
      case 'A':
        good = value != nullptr;
        if (good && (value[0] == 'D' || value[0] == 'd'))
          s.action = EmsAction::Display;
        else if (good && (value[0] == 'R' || value[0] == 'r'))
          s.action = EmsAction::Return;
        else
          good = false;
        break;
      default:
        std::fprintf(errors, "pylems: unknown option '%s'\n", word);
        good = false;
    }
    if (!good) {
      writeEmsUsage(errors);
      return false;
    }
  }
  return true;
}

}  // namespace pylems
