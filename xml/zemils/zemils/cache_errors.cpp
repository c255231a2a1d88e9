/*
 * Builds the decision cache's errors, all stamped with the same operation, unit, revision and
 * build. A missing map becomes an error object handed to the helper, and control returns to the
 * caller, which must still answer for the failure. The other path throws and so ends the decision
 * at once.
 */
#include "cache_errors.h"

#include "oslayer/build_stamp.h"
#include "vobutil/error.h"
#include "zemils/ils_helper.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kUnit = "zemils/zemilsch";
constexpr const char* kRevision = "$Revision: 1.0 $";
const char* const kBuild = vela_build_stamp;

}  // namespace

void zemIlsRecordMapNotFound(const ZemIlsHelper& helper, const std::string& detail, uint32_t line,
                             const char* function) {
  const VobErrorFull error(ZEMRC_MAP_NOT_FOUND, zemGetRcName(ZEMRC_MAP_NOT_FOUND), ZEMOP_CONVERSION,
                           "(110)", 0, nullptr, 0, VobError::ERROR, line, function, kRevision,
                           kUnit, kBuild, detail, nullptr);
  helper.setError(error);
}

void zemIlsRaise(uint32_t returnCode, const std::string& detail, uint32_t line,
                 const char* function) {
  // The line and function reported are those the caller passes, not this wrapper's own.
  zemThrow(returnCode, zemGetRcName(returnCode), ZEMOP_CONVERSION, "(110)", detail.c_str(), 0,
           static_cast<int>(line), function, kRevision, kUnit, kBuild, nullptr, VobError::ERROR, 0,
           nullptr);
}
