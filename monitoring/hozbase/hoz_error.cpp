#include "hozbase/hoz_error.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

constexpr size_t kRecordedLines = 1000;

struct Log {
  std::mutex mutex;
  LogSink sink;
  std::deque<LoggedLine> recorded;
};

Log& log() {
  static Log value;
  return value;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void hozError(void* /*context*/, int returnCode, int operationType, int reason, int position,
              int errorType, int line, const char* function, const char* version,
              const char* module, const char* detail) {
  HOZ_ERROR_NOTE("!!! - Module(%s) Line(%d) Function(%s) Version(%s)", orEmpty(module), line,
                 orEmpty(function), orEmpty(version));
  HOZ_ERROR_NOTE("!!! - ErrorType(%d) OpType(%d) Pos(%d), Reason(%d) RetCode(%d)", errorType,
                 operationType, position, reason, returnCode);
  HOZ_ERROR_NOTE("!!! - Detail(%s)", orEmpty(detail));
  char location[512];
  char message[1024];
  std::snprintf(location, sizeof location, "%s %d", orEmpty(module), line);
  std::snprintf(message, sizeof message, "Reason(%d) RetCode(%d) Detail(%s)", reason, returnCode,
                orEmpty(detail));
  hozInsertLog(1, message, location);
}

int hozInsertLog(int choice, const char* message, const char* location) {
  Log& state = log();
  LogSink sink;
  {
    std::lock_guard<std::mutex> hold(state.mutex);
    sink = state.sink;
    if (!sink) {
      state.recorded.push_back(LoggedLine{choice, orEmpty(message), orEmpty(location)});
      if (state.recorded.size() > kRecordedLines) state.recorded.pop_front();
      return 1;
    }
  }
  return sink(choice, orEmpty(message), orEmpty(location));
}

void SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> hold(log().mutex);
  log().sink = std::move(sink);
}

std::vector<LoggedLine> RecordedLog() {
  std::lock_guard<std::mutex> hold(log().mutex);
  return std::vector<LoggedLine>(log().recorded.begin(), log().recorded.end());
}

void ClearRecordedLog() {
  std::lock_guard<std::mutex> hold(log().mutex);
  log().recorded.clear();
}

}  // namespace hoz
