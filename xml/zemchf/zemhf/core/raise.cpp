#include "core/raise.h"

#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace zemhf {

void raise(uint32_t code, const std::string& detail, const char* function, int line,
           const char* unit) {
  zemThrow(code, zemGetRcName(code), ZEMOP_HFAPI, "ZEMOP_HFAPI", detail.c_str(), 0, line, function,
           "$Revision: 1.1 $", unit, zemBuildDate(), nullptr, VobError::API, 0, nullptr);
}

}  // namespace zemhf
