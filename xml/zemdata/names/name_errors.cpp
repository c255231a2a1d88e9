#include "names/name_errors.h"

#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

void zemDcRaiseNameError(uint32_t code, const std::string& detail, int line, const char* function) {
  zemThrow(code, zemGetRcName(code), ZEMOP_CORE, "ZEMOP_CORE", detail.c_str(), 0, line, function,
           "$Revision: 1.3 $", "zemdata/zemdcnm", zemBuildDate(), nullptr, VobError::ERROR, 0,
           nullptr);
}
