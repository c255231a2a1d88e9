// The status codes of the model's commands and their reports: a status is
// the return code less 10000; 52 is never reported.
#pragma once

namespace hoz {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusNoResources = 10;
inline constexpr int kStatusNameNotFound = 40;
inline constexpr int kStatusNoAttachedService = 52;
inline constexpr int kStatusNotClient = 53;
inline constexpr int kStatusAutostopDirectory = 80;
inline constexpr int kStatusAutostartDirectory = 81;
inline constexpr int kStatusAutostartOff = 82;
inline constexpr int kStatusWrongEnvironment = 83;
inline constexpr int kStatusAutostartFailed = 84;
inline constexpr int kStatusNoSubsystem = 85;
// A stop that finds no process above the element's minimum: nothing stops.
// The caller's own request, not an agent fault: never reported; its number
// is one no other monitoring code uses.
inline constexpr int kStatusAtMinimum = 94;
// A start that finds the element at its maximum: nothing starts. Never
// reported either, for the same reason.
inline constexpr int kStatusAtMaximum = 95;
inline constexpr int kStatusNotServer = 100;

// Sets status and reports it with its name and the detail, when the
// status is one that is reported.
void ReportStatus(int& status, int value, int line, const char* function, const char* detail);

}  // namespace hoz

#define HOZ_STATUS(status, value, detail) \
  ::hoz::ReportStatus(status, value, __LINE__, __func__, detail)
