/*
 * Ends each of the three requests in a failed internal check, whatever the arguments; the VobRc
 * parameters are unnamed and unused, so a caller gets no error code through them.
 */
#include "record_support.h"

#include "zemutil/error_raise.h"

namespace {
constexpr const char* kFile = "zemdata/zemdcsx";
}

ZemRef<ZemDcAssignment> zemDcGetRawAssignment(VobRc&, const ZemRef<ZemDcDefinition>&,
                                              const ZemRef<ZemDcDefinition>&, uint32_t) {
  zemThrowCheck("0", __LINE__, kFile);
}

ZemRef<ZemDcAssignment> zemDcGetXmlFromRawAssignment(VobRc&, const ZemRef<ZemDcDefinition>&,
                                                     const ZemRef<ZemDcDefinition>&, uint32_t) {
  zemThrowCheck("0", __LINE__, kFile);
}

ZemRef<ZemDcDefinition> zemDcGetUnionMemberDef(const ZemDcXmlUnionMember&) {
  zemThrowCheck("0", __LINE__, kFile);
}
