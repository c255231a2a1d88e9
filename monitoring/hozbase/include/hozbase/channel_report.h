// Where the channel classes report a failure. The agent reports through the
// error record; the monitoring exit passes its own reporter, which also
// records the error with the messaging core.
#pragma once

#include "hozbase/hozrc.h"

namespace hoz {

class ChannelReporter {
 public:
  virtual ~ChannelReporter() = default;
  // code is the full HOZRC_ value, name its text.
  virtual void Report(int code, int reason, int severity, int line, const char* function,
                      const char* name) = 0;
};

// To the reporter, or through hozError when there is none.
void ChannelReport(ChannelReporter* to, int code, int reason, int severity, int line,
                   const char* function, const char* name);

}  // namespace hoz

#define HOZ_CHANNEL_REPORT(to, code, reason) \
  ::hoz::ChannelReport(to, ::hoz::code, reason, 2, __LINE__, __func__, #code)
#define HOZ_CHANNEL_REPORT_SEVERITY(to, code, reason, severity) \
  ::hoz::ChannelReport(to, ::hoz::code, reason, severity, __LINE__, __func__, #code)
