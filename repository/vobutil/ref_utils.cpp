#include "vobutil/error.h"
#include "vobutil/ref_count.h"

void VobUtRefUtils::raiseError(const void* /*ref*/, char /*kind*/) {
  vobCheck("vobutref", 25, "Internal error: 0", VOB_RC(VOBRC_INTERNAL_ERROR));
}

void VobUtRefUtils::trace(std::ostream& os, const void* ref, const void* object, int32_t count) {
  os << "VobUtRef("
     << "ref"
     << "(" << ref << ") "
     << "ptr"
     << "(" << object << ") "
     << "count"
     << "(" << count << ") "
     << ")";
}
