/*
 * Resets an exception record to an empty one with the signature and version that pylErrorValidate
 * demands.
 */
#include "exceptions/exception_record.h"

#include <cstring>

namespace pyl {

void defaultException(PYLEXCEPTION& exception) {
  // A buffer described in the old record is forgotten, not released.
  std::memset(static_cast<void*>(&exception), 0, sizeof exception);
  exception.Signature = PYLEXCEPTION_SIGNATURE;
  exception.Version = PYLEXCEPTION_VERSION_2;
  exception.VelaConfData.Version = PYLEXCPART_VERSION_1;
  exception.SystemConfData.Version = PYLEXCPART_VERSION_1;
  exception.ErrorData.Version = PYLEXCPART_VERSION_1;
  exception.UserData.Version = PYLEXCPART_VERSION_1;
}

}  // namespace pyl
