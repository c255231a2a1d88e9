#include "hozbase/channel_report.h"

#include "hozbase/hoz_error.h"

namespace hoz {

void ChannelReport(ChannelReporter* to, int code, int reason, int severity, int line,
                   const char* function, const char* name) {
  if (to) {
    to->Report(code, reason, severity, line, function, name);
    return;
  }
  hozError(nullptr, code, 100, reason, 0, severity, line, function, "$Revision: 1.1 $", "hozapchn",
           name);
}

}  // namespace hoz
