/*
 * Stores a caught error in a VobRc, as the code alone for NULL_RC and with its text otherwise.
 */
#include "zemfmt/stored_error.h"

#include <string>

#include "zemutil/return_codes.h"

void zemStoreFullError(VobRc& rc, const VobErrorFull& error) {
  // A bare throw needs an exception in flight, so call this only from within a catch block.
  if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) throw;  // the error being handled
  if (rc.type() == VobRc::NULL_RC)
    rc.setRc(static_cast<int32_t>(error.getReturnCode()));
  else
    rc.setRc(static_cast<int32_t>(error.getReturnCode()), error.getErrString());
}
