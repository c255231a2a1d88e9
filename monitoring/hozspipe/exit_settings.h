// The exit's settings, read from its element's directory entry through the
// core's directory services.
#pragma once

#include "exit_state.h"

namespace hozspipe {

// A numeric setting's text as the directory gave it (null: absent).
struct SettingRange {
  const char* key;
  int min;
  int max;
  int def;
};

// The value a numeric setting takes: -1 means the maximum; text that is
// no number counts as 0; outside the range (reported with severity 4) or
// absent, the default.
uint32_t NumericSetting(ExitState& state, const SettingRange& range, const char* value);
// "1" gives 1, anything else 0; absent gives 0 with a report.
uint32_t BlockingSetting(ExitState& state, const char* value);

// Looks the element's entry up and fills state.settings; the defaults
// (with a report) when there is no entry.
void ReadSettings(ExitState& state, const char* elementName, uint32_t elementType);

}  // namespace hozspipe
