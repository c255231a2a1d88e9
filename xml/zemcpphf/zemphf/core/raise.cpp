/*
 * Gathers errors into a single zemThrow call that adds the operation, the name of the code and the
 * build date, so callers supply just code, text, place and type; raiseDomError composes its text
 * and then goes through raise.
 */
#include "core/raise.h"

#include "vobutil/insert.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace zemphf {

void raise(uint32_t code, const std::string& detail, const char* function, const char* unit,
           VobError::ErrorType type, int line) {
  zemThrow(code, zemGetRcName(code), ZEMOP_HFAPI, "ZEMOP_HFAPI", detail.c_str(), 0, line, function,
           "$Revision: 1.1 $", unit, zemBuildDate(), nullptr, type, 0, nullptr);
}

void raiseDomError(const std::string& domText, const char* function, const char* unit, int line) {
  // The insert is cut at 512 characters by the substitution itself.
  raise(21301, VobInsert::subst("Unexpected DOM exception. %s", VobTextInsert(domText)), function,
        unit, VobError::ERROR, line);
}

}  // namespace zemphf
