// zemThrow and zemThrowCheck: the raise point of the XML core.
#include <exception>
#include <string>

#include "oslayer/build_stamp.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEM");

// The build time of the library, not of the configure run: a date set at
// configure time would rebuild and relink the library after every configure.
const char* zemBuildDate() { return vela_build_stamp; }

int zemThrow(uint32_t returnCode, const char* returnCodeName, uint32_t operation,
             const char* operationName, const char* detail, uint32_t position, int line,
             const char* function, const char* revision, const char* file, const char* build,
             const VobError* secondary, VobError::ErrorType errorType, uint32_t reason,
             const char* reasonName) {
  VOB_TRACE_ENTRY(<< "rc(" << returnCode << ") op(" << operation << ") pos(" << position
                  << ") line(" << line << ") file(" << vobTraceStr(file) << ") ");
  const std::string detailText(detail ? detail : "");
  const VobErrorFull error(returnCode, returnCodeName, operation, operationName, reason, reasonName,
                           position, errorType, static_cast<uint32_t>(line), function, revision,
                           file, build, detailText, secondary);
  zemThrow(error);
}

int zemThrow(const VobErrorFull& error) {
  VOB_TRACE_ENTRY(<< "rc(" << error.getReturnCode() << ") ");
  if (trc.on(VOB_TRACE_STATE)) {
    trc.os(__LINE__) << "State - " << error.getErrorMessage() << std::flush;
    trc.os(__LINE__) << "State - " << error.getLocation() << std::flush;
  }
  error.raise();
  std::terminate();  // raise never returns; this keeps the contract visible
}

void zemThrowCheck(const char* condition, int line, const char* file) {
  const std::string detail =
      VobInsert::subst("Check failed '%s', file %s line %s. Contact Orvane Technical Support.",
                       VobTextInsert(condition), VobTextInsert(file), VobIntInsert(line));
  zemThrow(VOB_RC(ZEMRC_INTERNAL_ERROR), VOB_RC(ZEMOP_CORE), detail.c_str(), 0, line,
           "zemThrowCheck", "", file, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}
