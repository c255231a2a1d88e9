#include "core/exit_guard.h"

#include "core/core_trace.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

void recordExitException(uint32_t code) {
  PYL_TRACE_FUNCTION("code=%X", code);
  PYL_TRACE_ERROR("exception - [%x]", code);
  PYL_RECORD_ERROR(PYLRC_EXCEPTION_CAUGHT, PYLOPTYPE_PYL, code, 1000, PYLETYPE_ERROR, nullptr);
}

}  // namespace pyl
