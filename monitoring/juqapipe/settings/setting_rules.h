// The numeric settings of the agent: the environment variables in the
// order they are read, and the node entry's attributes that may set them.
#pragma once

#include <cstdint>

#include "settings/ranged_setting.h"

namespace juq {

struct GlobalInfo;

inline constexpr int32_t kIntMax = 2147483647;

struct EnvSetting {
  SettingRule rule;
  const char* defaultText;
  int32_t GlobalInfo::*field;
};

extern const EnvSetting kEnvSettings[11];

// The node entry's first-read attributes, then ctime and csize.
inline constexpr SettingRule kMaxAppl{"maxappl", 1, kIntMax, kIntMax, 10, 1};
inline constexpr SettingRule kTransferSize{"transfersz", 5, 100, 100, 20, 1024};
inline constexpr SettingRule kCheckTime{"checktime", 60, 3600, 3600, 300, 1};
inline constexpr SettingRule kLumtDays{"lumtdays", 1, 30, 30, 7, 1};
inline constexpr SettingRule kLumtEntries{"lumtentries", 100, 1000, 1000, 200, 1};
inline constexpr SettingRule kLumtActive{"lumtactive", 30, 3000, 3000, 300, 1};
inline constexpr SettingRule kLumtComplete{"lumtcomplete", 30, 600, 600, 60, 1};
inline constexpr SettingRule kCTime{"ctime", 0, kIntMax, kIntMax, 300, 1};
inline constexpr SettingRule kCSize{"csize", 0, kIntMax, kIntMax, 65535, 1};

}  // namespace juq
