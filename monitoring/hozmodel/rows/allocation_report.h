// The data areas' report of a failed allocation, under the function name
// the operation is known by.
#pragma once

#include "agent/model_report.h"
#include "hozbase/hozrc.h"

namespace hoz {

inline void ReportAllocationFailure(int line, const char* function) {
  ModelReport(HOZRC_FAILED_ALLOCATION, HOZRC_FAILED_ALLOCATION - 10000, line, function,
              "HOZRC_FAILED_ALLOCATION", nullptr);
}

}  // namespace hoz
