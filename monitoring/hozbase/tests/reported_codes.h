// The return codes of the error reports the recording log kept, oldest
// first, for tests that check what an operation reported.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "hozbase/hoz_error.h"

namespace hoz::testing {

inline std::vector<int> ReportedCodes() {
  std::vector<int> codes;
  for (const LoggedLine& line : RecordedLog()) {
    const size_t at = line.message.find("RetCode(");
    if (line.choice != 0 && at != std::string::npos)
      codes.push_back(std::atoi(line.message.c_str() + at + 8));
  }
  return codes;
}

}  // namespace hoz::testing
