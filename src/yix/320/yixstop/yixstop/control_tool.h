// What tells the stop tool and the status tool apart: their command
// library's two functions and the command file of fixconnectors. The
// program's main is one source built into both.
#pragma once

#include <cstdint>

class ExtConfigurationData;

struct ControlToolCommands {
  const char* commandFile;
  int (*readParameters)(int argc, char** argv, const char** clientName, const char** connectorName,
                        int32_t* waitMs);
  bool (*run)(int32_t waitMs, ExtConfigurationData* loaded, const char* connectorName,
              const char* clientName);
};

// Defined by each tool.
extern const ControlToolCommands kControlToolCommands;
