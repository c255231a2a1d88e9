// Failure-trace function ids of the error profile, its actions and the
// error analysis (the names are in pylxtra's function-id table).
#pragma once

#include <cstdint>

namespace pyl::fid {
inline constexpr uint32_t ErrorAnalyse = 5124;
inline constexpr uint32_t ErrorPrepare = 5125;
inline constexpr uint32_t ErrorCheckActions = 5126;
inline constexpr uint32_t ErrorBuildActions = 5127;
inline constexpr uint32_t ErrorProfileCall = 5129;
inline constexpr uint32_t ErrorProfilePerform = 5130;
inline constexpr uint32_t ErrorGetProfile = 5131;
inline constexpr uint32_t ErrorDefaultLogData = 5132;
inline constexpr uint32_t ErrorProcessActions = 5133;
inline constexpr uint32_t ErrorActionLog = 5134;
inline constexpr uint32_t ErrorActionAlert = 5135;
inline constexpr uint32_t ErrorActionNotify = 5136;
inline constexpr uint32_t ErrorActionEMS = 5137;
inline constexpr uint32_t ErrorActionReset = 5138;
inline constexpr uint32_t ErrorActionSysLog = 5266;
}  // namespace pyl::fid
