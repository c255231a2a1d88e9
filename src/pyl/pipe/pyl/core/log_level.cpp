/*
 * Turns the PYLLOG environment setting into a mask of error types: critical is in it whatever the
 * setting says, and each recognised word adds one more.
 */
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/sys_config.h"
#include "logging/setting_words.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("PYLPIPE");

uint32_t pylGetLogLevel() {
  PYL_CORE_FUNCTION(pyl::fid::GetLogLevel, "%s", "");
  uint32_t mask = PYLETYPE_CRITICAL;
  const pyl::SettingWords words(BSS1_GetEnv("PYLLOG", "ERROR"));
  if (words.contains("ERROR")) mask |= PYLETYPE_ERROR;
  if (words.contains("TRANS")) mask |= PYLETYPE_TRANSIENT;
  if (words.contains("API")) mask |= PYLETYPE_API;
  PYL_RETURN(mask);
}
