#include <strings.h>

#include <sstream>
#include <string>

#include "core_trace.h"
#include "function_ids.h"
#include "pylxtra/pyl_error_codes.h"
#include "saq/bss1.h"
#include "sys_config.h"

PYL_TRACE_UNIT("PYLPIPE");

uint32_t pylGetLogLevel() {
  PYL_CORE_FUNCTION(pyl::fid::GetLogLevel, "%s", "");
  uint32_t mask = PYLETYPE_CRITICAL;
  std::istringstream words(BSS1_GetEnv("PYLLOG", "ERROR"));
  for (std::string word; words >> word;) {
    if (strcasecmp(word.c_str(), "ERROR") == 0) mask |= PYLETYPE_ERROR;
    if (strcasecmp(word.c_str(), "TRANS") == 0) mask |= PYLETYPE_TRANSIENT;
    if (strcasecmp(word.c_str(), "API") == 0) mask |= PYLETYPE_API;
  }
  PYL_RETURN(mask);
}
