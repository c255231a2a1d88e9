// zemMhCheckValue: the checks of the description and value records before
// they are read or written (null, signature, version), each record with
// its own return code.
#pragma once

#include "zemhf/zem_records.h"

namespace zemhf {

void zemMhCheckValue(const ZEMFIELDINFO* info);    // 20408
void zemMhCheckValue(const ZEMMSGINFO* info);      // 20409
void zemMhCheckValue(const ZEMARRAYVALUE* value);  // 20407
void zemMhCheckValue(const ZEMDATE* value);        // null 20403, else 20210
void zemMhCheckValue(const ZEMQNAME* value);       // null 20403, else 20218
void zemMhCheckValue(const ZEMDURATION* value);    // null 20403, else 20217

}  // namespace zemhf
