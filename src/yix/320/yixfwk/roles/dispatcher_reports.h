// The dispatcher's reports: the inserts of one message go through the
// framework's report door by position, %1 to %4.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Work for a transaction that has moved on (a second notice of a message
// the plug-in was given, or one whose transaction is gone) is not the
// plug-in's: a warning names the event, its TID and why it was dropped.
inline void reportDroppedEvent(int32_t type, const uint8_t* tid, const char* why,
                               const KString& plugIn) {
  const char* kind = type == 1    ? "request"
                     : type == 2  ? "datagram"
                     : type == 3  ? "response"
                     : type == 25 ? "transaction failure"
                                  : "work";
  char insert[320];
  std::snprintf(insert, sizeof insert, "Shell/PlugIn %s dropped the %s event of TID %.24s: %s",
                text(plugIn), kind, reinterpret_cast<const char*>(tid), why);
  reportFrameworkError(0x4000000E, insert);
}

}  // namespace yixfwk
