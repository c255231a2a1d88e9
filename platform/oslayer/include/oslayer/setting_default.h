// Registry defaults: system-wide settings read from the suite's settings
// file. The file is named by ORVANE_QUVO_SETTINGS, else it is
// $ORVANE_QUVO_HOME/etc/quvo.conf. It holds lines "name=value"; blanks
// around the name are ignored, the value is the rest of the line as written;
// lines starting with '#' and lines without '=' are skipped. The first line
// of a name counts. Names are matched with their case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "oslayer_export.h"

namespace osl {

// Path of the settings file; empty when neither variable is set.
OSLAYER_EXPORT std::string settingsFilePath();

// The value of the named setting, or nothing when the file or the name is
// missing. The file is read on every call.
OSLAYER_EXPORT std::optional<std::string> settingDefault(std::string_view name);

// The environment variable of that name when it is set, also when it is
// empty; else the settings file's value; nothing when neither has one.
OSLAYER_EXPORT std::optional<std::string> environmentOrSettingDefault(const char* name);

}  // namespace osl
