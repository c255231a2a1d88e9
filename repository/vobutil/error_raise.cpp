// Raising helpers of the repository layer.
#include "oslayer/build_stamp.h"
#include "vobutil/error.h"

// The build time of the library, not of the configure run: a date set at
// configure time would rebuild and relink the library after every configure.
const char* vobBuildDate() { return vela_build_stamp; }

void vobCheck(const char* file, uint32_t line, const char* text, uint32_t returnCode,
              const char* returnCodeName) {
  VobErrorFull error(returnCode, returnCodeName, VOB_RC(VOBOP_REPOSITORY), 0, "", 1,
                     VobError::ERROR, line, "", "", file, vobBuildDate(), text ? text : "",
                     nullptr);
  error.logRaise();
}

void vobRaise(uint32_t returnCode, const char* returnCodeName, uint32_t position,
              VobError::ErrorType type, const VobRaisePlace& place, const std::string& detail,
              const VobError* secondary) {
  VobErrorFull error(returnCode, returnCodeName, VOB_RC(VOBOP_REPOSITORY), 0, "", position, type,
                     place.line, place.function, place.fileVersion, place.file, vobBuildDate(),
                     detail, secondary);
  error.logRaise();
}
