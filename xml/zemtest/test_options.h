// The option record of zemtest, its command-line parser and the checks of
// how the options combine. Every command-line error is thrown as a
// ZemTestUsageError whose text the program prints before it exits with 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A command-line error, or the usage text itself.
struct ZemTestUsageError {
  std::string text;
};

struct ZemTestOptions {
  std::string mapName;
  bool convertXml = false;
  bool convertRaw = false;
  bool print = false;
  bool putRequest = false;
  bool putResponse = false;
  bool getRequest = false;
  bool getResponse = false;
  std::string inputFile;
  std::string formatName;
  bool dataInput = false;  // -id: the input is message data of the -f format
  std::string outputFile;
  bool inputStdin = false;
  bool outputStdout = false;
  bool dataOnlyOutput = false;
  int32_t count = -1;
  std::string defName;
  std::string clientName;
  std::string beName;
  std::string serviceName;
  int32_t waitMs = 500;
  bool quiet = false;
  bool validateFormat = false;
  bool validateMap = false;
  bool validateXml = false;
  bool externalXml = false;
  std::string encoding;
  bool debug = false;
  std::string debugFile;
  std::string nameSpace;
  std::string responseInputFile;
  bool textInput = false;
  bool textOutput = false;
  bool ignoreFormatName = false;
  bool help = false;  // -?, -h or --help: the usage text, exit 0, nothing else read

  // Reads the arguments after the program name, left to right.
  void parse(const std::vector<std::string>& args);
  // The cross-checks, in their order; the first that fails throws.
  void check() const;
};

// The usage text: on standard output for -?, -h and --help, as the error
// of an empty command line.
extern const std::string kZemTestUsage;
