#include "handles/handle_checks.h"

#include "core/raise.h"
#include "zemutil/return_codes.h"

namespace zemhf {

ZemCFieldContainer& chkMessage(ZEMHANDLE handle) {
  if (!handle) ZEMHF_RAISE(ZEMRC_INVALID_HANDLE, "Message handle is NULL.", "chkMessage");
  ZemCFieldContainer* container = ZemCFieldContainer::lookup(handle);
  if (!container || !container->isMsg() || !container->msg())
    ZEMHF_RAISE(ZEMRC_INVALID_HANDLE, "Invalid message handle.", "chkMessage");
  return *container;
}

ZemCFieldContainer& chkField(ZEMHANDLE handle) {
  if (!handle) ZEMHF_RAISE(ZEMRC_INVALID_HANDLE, "Field handle is NULL.", "chkField");
  ZemCFieldContainer* container = ZemCFieldContainer::lookup(handle);
  if (!container || !container->field())
    ZEMHF_RAISE(ZEMRC_INVALID_HANDLE, "Invalid field handle.", "chkField");
  return *container;
}

}  // namespace zemhf
