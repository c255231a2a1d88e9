#include "agent/model_report.h"

#include <string>

#include "hozbase/hoz_error.h"

namespace hoz {

void ModelReport(int returnCode, int reason, int line, const char* function, const char* name,
                 const char* detail) {
  std::string text = name ? name : "";
  if (detail && detail[0]) {
    text += ' ';
    text += detail;
  }
  hozError(nullptr, returnCode, 100, reason, 0, 2, line, function, "$Revision: 1.1 $", "hozmodel",
           text.c_str());
}

}  // namespace hoz
