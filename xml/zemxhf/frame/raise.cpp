/*
 * Throws a repository error through zemThrow, with the name zemGetRcName gives for the code and
 * the caller's own function and line.
 */
#include "frame/raise.h"

#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace zemxhf {

void raise(uint32_t code, const char* text, const char* function, int line) {
  zemThrow(code, zemGetRcName(code), ZEMOP_HFAPI, "ZEMOP_HFAPI", text, 0, line, function,
           "$Revision: 1.1 $", "zemxhf", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

}  // namespace zemxhf
