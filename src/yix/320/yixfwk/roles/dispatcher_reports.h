// The dispatcher's reports: the inserts of one message go through the
// framework's report door by position, %1 to %4.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "yixfw320/yix_fwk_report.h"
#include "yixshr/kstring.h"

namespace yixfwk {

// Inserts past the fourth have no place in a report and are dropped.
inline void reportInserts(uint32_t code, std::initializer_list<const char*> inserts) {
  ReportInsertTexts at{};
  size_t n = 0;
  for (const char* insert : inserts)
    if (n < at.size()) at[n++] = insert;
  reportFrameworkError(code, at[0], at[1], at[2], at[3]);
}

inline const char* text(const KString& value) { return static_cast<const char*>(value); }
inline const char* text(const KString* value) { return value ? text(*value) : ""; }

// A fault that stops a plug-in's synchronizer, as the framework's internal
// error naming the plug-in: "<what> for Shell/PlugIn <name>".
inline void reportPlugInStop(const char* what, const KString& plugIn) {
  const std::string insert = std::string(what) + " for Shell/PlugIn " + text(plugIn);
  reportFrameworkError(0x8000000C, insert.c_str());
}

}  // namespace yixfwk
