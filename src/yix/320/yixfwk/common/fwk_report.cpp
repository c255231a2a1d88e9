#include "yixfw320/yix_fwk_report.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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

void reportFrameworkError(uint32_t code, const char* insert) {
  ReportSink sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = installedSink();
  }
  if (sink) {
    sink(code, insert);
    return;
  }
  std::fprintf(stderr, "yixfw320: 0x%08X %s\n", static_cast<unsigned>(code), insert ? insert : "");
}

void endOnMemoryExhaustion() {
  reportFrameworkError(0x8000000C, "Can not alloc memory");
  std::exit(1);
}

void setReportSink(ReportSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  installedSink() = std::move(sink);
}

}  // namespace yixfwk
