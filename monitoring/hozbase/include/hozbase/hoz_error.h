// The error record of the monitoring programs: error notes in the trace
// when its error level is on, and always one line in the error log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hozbase/hozrc.h"

namespace hoz {

void hozError(void* context, int returnCode, int operationType, int reason, int position,
              int errorType, int line, const char* function, const char* version,
              const char* module, const char* detail);

// Writes one line to a log: a nonzero choice is the error log, 0 the
// information log. Goes to the bound sink, by default the recording one.
int hozInsertLog(int choice, const char* message, const char* location);

using LogSink =
    std::function<int(int choice, const std::string& message, const std::string& location)>;
// An empty sink restores the recording one.
void SetLogSink(LogSink sink);

struct LoggedLine {
  int choice = 0;
  std::string message;
  std::string location;
};
// What the recording sink kept (its latest 1000 lines), oldest first;
// ClearRecordedLog empties it.
std::vector<LoggedLine> RecordedLog();
void ClearRecordedLog();

}  // namespace hoz
