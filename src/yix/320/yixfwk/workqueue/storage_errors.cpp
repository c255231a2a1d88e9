/*
 * Gives failures their result codes: framework errors are reported and answered with -1, while
 * failed messaging calls get the code the shared error handler returns.
 */
#include "workqueue/storage_errors.h"

#include <cstring>

#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"

namespace yixfwk {

int reportStorageError(uint32_t code, const char* text) {
  reportFrameworkError(code, text);
  return kStorageFailed;
}

int reportStorageCall(HPYL hpyl, const char* operation) {
  return yixExcept::instance().vela(hpyl, operation, static_cast<uint32_t>(std::strlen(operation)),
                                    0, nullptr, nullptr, nullptr);
}

}  // namespace yixfwk
