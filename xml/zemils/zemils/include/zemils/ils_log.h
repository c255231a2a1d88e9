// The log lines of the XML inline services. Every source unit owns a trace
// block named "LOG" (ZEMILS_DEFINE_LOG) and writes a line only when the
// block's level holds every bit of the line's level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "saq/ras1.h"
#include "zemils_export.h"

inline constexpr uint32_t ZEMILS_LOG_ERROR = 0x80;     // "!!! Error - " lines
inline constexpr uint32_t ZEMILS_LOG_FLOW = 0x40;      // loading, inbound, outbound
inline constexpr uint32_t ZEMILS_LOG_DECISION = 0x10;  // DEST_ILS, CONV_ILS, ROUTING_ILS
inline constexpr uint32_t ZEMILS_LOG_DATA_IN = 0x08;   // data before conversion
inline constexpr uint32_t ZEMILS_LOG_DATA_OUT = 0x04;  // data after conversion
inline constexpr uint32_t ZEMILS_LOG_MERGE = 0x01;     // merged lists of native messages
// Function trace lines (not decisions) of the units.
inline constexpr uint32_t ZEMILS_TRACE_DETAIL = 0x01;

// Whether the block's current level holds every bit of level. Inline, as
// are the tests below: every message passes a dozen lines that are off.
inline bool zemIlsLogOn(RAS1_FunctionBlock& block, uint32_t level) {
  return (RAS1_BlockLevel(block) & level) == level;
}
// Writes text as zemIlsLog does, whatever the level.
ZEMILS_EXPORT void zemIlsWrite(RAS1_FunctionBlock& block, std::string_view text);
// Writes text: its first line with "%s", each further line with "+ %s".
// A view, so that a fixed line costs nothing while the level is off.
inline void zemIlsLog(RAS1_FunctionBlock& block, uint32_t level, std::string_view text) {
  if (zemIlsLogOn(block, level)) zemIlsWrite(block, text);
}
// A function trace line "Detail - <text>" under ZEMILS_TRACE_DETAIL.
inline void zemIlsTrace(RAS1_FunctionBlock& block, std::string_view text) {
  if (zemIlsLogOn(block, ZEMILS_TRACE_DETAIL)) zemIlsWrite(block, "Detail - " + std::string(text));
}
// zemIlsLog of the text `made()` returns, made only when the line is
// written (its names and look-ups cost more than the test).
template <typename Made>
void zemIlsLogMade(RAS1_FunctionBlock& block, uint32_t level, Made made) {
  if (zemIlsLogOn(block, level)) zemIlsLog(block, level, made());
}
// The same with a dump of the data after the text; null data writes
// "<text> - ptr(NULL), size(<length>)".
ZEMILS_EXPORT void zemIlsWriteData(RAS1_FunctionBlock& block, std::string_view text,
                                   const void* data, uint32_t length);
inline void zemIlsLogData(RAS1_FunctionBlock& block, uint32_t level, std::string_view text,
                          const void* data, uint32_t length) {
  if (zemIlsLogOn(block, level)) zemIlsWriteData(block, text, data, length);
}

// The unit's "LOG" block; the unit must have RAS1_DEFINE_UNIT first.
#define ZEMILS_DEFINE_LOG(var)                                                                  \
  static RAS1_FunctionBlock var = {                                                             \
      &RAS1__unit, "LOG",        3, __LINE__, &RAS1_changeCounter, RAS1_DEFAULT_FUNCTION_LEVEL, \
      {0},         {0xFFFFFFFFu}}
