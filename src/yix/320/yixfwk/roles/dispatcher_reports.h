// The dispatcher's reports: the inserts of one message go through the
// framework's report door as one text, separated by blanks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "yixfw320/yix_fwk_report.h"
#include "yixshr/kstring.h"

namespace yixfwk {

inline void reportInserts(uint32_t code, std::initializer_list<const char*> inserts) {
  std::string text;
  for (const char* insert : inserts) {
    if (!text.empty()) text += ' ';
    text += insert ? insert : "";
  }
  reportFrameworkError(code, text.c_str());
}

inline const char* text(const KString& value) { return static_cast<const char*>(value); }
inline const char* text(const KString* value) { return value ? text(*value) : ""; }

}  // namespace yixfwk
