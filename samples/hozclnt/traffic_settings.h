// The traffic client's run settings and the reading of its command line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace hozclnt {

enum class TrafficKind { Transactions, Datagrams, Mixed };

struct TrafficSettings {
  std::string client = "ClientGroup1";
  std::string service = "TestService1";
  std::string putProfile;  // empty: none
  std::string getProfile;
  TrafficKind kind = TrafficKind::Transactions;
  int32_t minSize = 256;
  int32_t maxSize = 256;
  bool sizeRamp = false;
  int32_t sizeStep = 0;     // negative when the ramp goes down
  int32_t sizePerStep = 0;  // messages sent at each size
  int waitMode = 1;         // 0 none, 1 random within the range, 2 ramp
  int32_t minWait = 1000;   // milliseconds
  int32_t maxWait = 1000;
  int32_t waitStep = 0;    // milliseconds, negative when the ramp goes down
  int32_t waitPeriod = 0;  // milliseconds at each wait
  int32_t count = -1;      // -1: until interrupted
  int32_t setSize = 1;     // messages per theme
  bool hasMsgId = false;
  uint8_t msgId[24] = {};  // 23 characters padded with blanks, then a zero
  int32_t timeoutMillis = 60000;
  bool tag = false;
  bool pause = false;
  bool alert = false;
  bool quiet = false;
};

enum class ReadOutcome { Run, Help, Usage, Errors };

// Reads options and operands into the settings, writing each refusal to
// `errors`. Help: -?, -h or --help was given. Usage: -d was wrong. Errors:
// a value or an option was refused (an unknown option stops the reading).
ReadOutcome readTrafficCommandLine(int argc, char** argv, TrafficSettings& settings,
                                   std::FILE* errors);

// The usage text, line by line.
void writeTrafficUsage(std::FILE* out);

}  // namespace hozclnt
