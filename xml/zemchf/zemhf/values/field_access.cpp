#include "values/field_access.h"

#include "frame/arg_checks.h"
#include "handles/handle_checks.h"
#include "zemphf/zem_access.h"
#include "zemutil/return_codes.h"

namespace zemhf {

ZemField locateField(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt) {
  return chkField(handle).getFormattedField(name, opt);
}

bool writesSecret(ZEMHANDLE handle, const char* name) noexcept {
  if (name != nullptr && *name != '\0') return ZemFieldAccess::namesSecret(name);
  const ZemCFieldContainer* container = ZemCFieldContainer::lookup(handle);
  const ZemField* field = container != nullptr ? container->field() : nullptr;
  return field != nullptr && ZemFieldAccess::holdsSecret(*field);
}

void checkValue(const void* value, const char* function) {
  checkPointer(value, ZEMRC_INVALID_POINTER, "Value is NULL.", function);
}

}  // namespace zemhf
