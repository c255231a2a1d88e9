// The handle checks of the exported functions: a handle is looked up in the
// registry of live handles first, so a null, closed or made-up one is
// refused (20401) without being read.
#pragma once

#include "zemhf/zem_hf_handles.h"

namespace zemhf {

// A message handle only.
ZemCFieldContainer& chkMessage(ZEMHANDLE handle);
// A field handle or a message handle.
ZemCFieldContainer& chkField(ZEMHANDLE handle);

}  // namespace zemhf
