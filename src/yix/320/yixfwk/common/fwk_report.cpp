/*
 * Hands framework errors to an installed sink, or to the exception object when there is none. The
 * sink is copied under its mutex and called after the release, so a sink may call setReportSink
 * without deadlock.
 */
#include "yixfw320/yix_fwk_report.h"

#include <cstdlib>
#include <mutex>

#include "yixfw320/yix_except.h"

namespace yixfwk {
namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

ReportSink& installedSink() {
  static ReportSink sink;
  return sink;
}

}  // namespace

void reportFrameworkError(uint32_t code, const char* insert1, const char* insert2,
                          const char* insert3, const char* insert4) {
  ReportSink sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = installedSink();
  }
  if (sink) {
    sink(code, ReportInsertTexts{insert1, insert2, insert3, insert4});
    return;
  }
  yixExcept::instance().retry(code, insert1, insert2, insert3, insert4);
}

// Does not return: std::exit ends the process with status 1.
void endOnMemoryExhaustion() {
  reportFrameworkError(0x8000000C, "Can not alloc memory");
  std::exit(1);
}

void setReportSink(ReportSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  installedSink() = std::move(sink);
}

}  // namespace yixfwk
