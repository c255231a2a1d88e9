#include "values/field_access.h"

#include "frame/arg_checks.h"
#include "handles/handle_checks.h"
#include "zemutil/return_codes.h"

namespace zemhf {

ZemField locateField(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt) {
  return chkField(handle).getFormattedField(name, opt);
}

void checkValue(const void* value, const char* function) {
  checkPointer(value, ZEMRC_INVALID_POINTER, "Value is NULL.", function);
}

}  // namespace zemhf
