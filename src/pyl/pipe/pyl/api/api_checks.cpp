#include "api_checks.h"

#include "ils_data.h"
#include "pylxtra/pyl_error_codes.h"
#include "record_error.h"
#include "thread_context.h"

namespace pyl {

bool refuseArgument(uint32_t returnCode, int32_t position, const char* text) {
  pylRecordError(returnCode, PYLOPTYPE_PYL, returnCode, position, PYLETYPE_API, __LINE__, nullptr,
                 nullptr, __FILE__, text);
  return false;
}

bool ilsHandleValid(HPYLILS handle) {
  if (handle == 0) return true;
  PylThreadContext* context = pylContextAccess();
  if (!context) return false;
  // Looked up without recording: the caller reports the field that failed.
  const PYLERROR saved = context->errorStatus;
  PYLILSDATA* block = nullptr;
  HPYLILS probe = handle;
  const bool found = pylILSDataAccess(0, &probe, &block) != 0;
  context->errorStatus = saved;
  return found;
}

}  // namespace pyl
