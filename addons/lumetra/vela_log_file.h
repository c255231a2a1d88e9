// The add-on's log: one text file a day, "eznlogvela-YYYYMMDD.log", in the
// folder EZNLOGDIR names (an absolute path; without one nothing is kept).
// Files of days older than the days kept are removed as the log is written.
#pragma once

#include <cstdint>
#include <string>

namespace ezn {

// Appends the lines to today's file; false when there is no folder or the
// write failed.
bool AppendToLog(const std::string& lines, int32_t days);

}  // namespace ezn
