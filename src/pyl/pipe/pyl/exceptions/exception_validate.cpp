// The check of a caller's exception record.
#include "checks_profiles/parameter_checks.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "exceptions/exception_record.h"
#include "exceptions/exception_trace.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

using namespace pyl;

int32_t pylErrorValidate(HPYL handle, PYLEXCEPTION* exception) {
  PYL_CORE_FUNCTION(fid::ErrorValidate, "hPyl=%X exception=%p", handle,
                    static_cast<void*>(exception));
  // Dumped before the checks, so that a refused record appears in the trace too.
  if (exception) PYL_TRACE_EXCEPTION(exception);
  // The null test comes first because the other two read the record.
  if (!exception || exception->Version != PYLEXCEPTION_VERSION_2 ||
      exception->Signature != PYLEXCEPTION_SIGNATURE) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_PARAMETER, 1, PYLETYPE_API,
                          "Invalid Signature/Version on PYLEXCEPTION structure");
    PYL_RETURN(0);
  }
  const PYLUSERDATA& user = exception->UserData;
  // The sign is tested before the cast. A length of 100 with a BufLen of 80 is refused; 0 with 0
  // passes on to the descriptor check.
  if (user.UserBufLen < 0 || static_cast<uint32_t>(user.UserBufLen) > user.UserBuf.BufLen) {
    PYL_RECORD_CORE_ERROR(PYLRC_BUFFER_ERROR, 2, PYLETYPE_API,
                          "Exception buffer lengths incorrect or > than PYLMSGMAX_LEN");
    PYL_RETURN(0);
  }
  // The descriptor check has the last word, and its result is returned as it is.
  PYL_RETURN(pylVerifyBuffer(handle, &user.UserBuf, 0));
}
