// The check of a caller's ZEMBUFFER record (20404).
#pragma once

#include "zemhf/zem_records.h"

namespace zemhf {

// Signature, version, owner; a length without storage or data beyond the
// storage; library storage (Owner 1) that is no live data block handed to
// a caller (a block a handle keeps is refused too).
void chkBuffer(const ZEMBUFFER* buffer);

}  // namespace zemhf
