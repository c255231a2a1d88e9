// The console exception-message server's command line.
#pragma once

#include <cstdio>
#include <string>

namespace pylems {

enum class EmsAction { None = 0, Display = 1, Return = 2 };

struct EmsSettings {
  EmsAction action = EmsAction::Display;
  std::string element = "TestElementEMS";  // at most 131 characters
  bool verbose = false;
};

// The usage text.
void writeEmsUsage(std::FILE* out);
// -?, -h or --help among the words.
bool emsAskedForHelp(int argc, char** argv);

// False when the usage text is due (written to `errors`); notes on a lone
// "-" go to `notes`.
bool readEmsCommandLine(int argc, char** argv, EmsSettings& settings, std::FILE* notes,
                        std::FILE* errors);

}  // namespace pylems
