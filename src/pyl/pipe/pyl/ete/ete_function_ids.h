// Failure-trace function ids of the end-to-end functions (named in
// pylxtra's function-id table).
#pragma once

#include <cstdint>

namespace pyl::fid {
inline constexpr uint32_t EteTrailerSize = 5101;
inline constexpr uint32_t EteRecordEvent = 5102;
inline constexpr uint32_t EteBuildTrailer = 5103;
inline constexpr uint32_t EteProcessTrailer = 5104;
inline constexpr uint32_t EteBuildEvent = 5105;
inline constexpr uint32_t EteBuildDetail = 5106;
inline constexpr uint32_t EteReportEvent = 5107;
inline constexpr uint32_t EteReportAccumulated = 5108;
inline constexpr uint32_t EteCheckStatus = 5109;
inline constexpr uint32_t EteReportPerformance = 5110;
inline constexpr uint32_t EteReportAlert = 5111;
inline constexpr uint32_t EteSetTag = 5112;
inline constexpr uint32_t EteCheckTermination = 5113;
}  // namespace pyl::fid
