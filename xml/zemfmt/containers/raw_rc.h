// Return codes of the record containers: a return code of the null kind
// gets the code alone, one of the normal kind the message too; the message
// is built only when it is kept.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/rc.h"

template <typename Build>
void zemRawSetRc(VobRc& rc, uint32_t code, bool withMessage, Build build) {
  if (rc.type() == VobRc::NULL_RC || !withMessage)
    rc.setRc(static_cast<int32_t>(code));
  else
    rc.setRc(static_cast<int32_t>(code), std::string(build()));
}
