// The assignments that only the record support library can give. This
// build has no record library, so the standalone rule applies: a record
// definition never reaches the field layer, and asking is an internal
// failure.
#pragma once
#include "zemdata/definition.h"
#include "zemdata/field_path.h"

ZemRef<ZemDcAssignment> zemDcGetRawAssignment(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                              const ZemRef<ZemDcDefinition>& source,
                                              uint32_t options);
class ZemDcXmlUnionMember;

// The definition of a union member, which only record definitions have.
ZemRef<ZemDcDefinition> zemDcGetUnionMemberDef(const ZemDcXmlUnionMember& member);
ZemRef<ZemDcAssignment> zemDcGetXmlFromRawAssignment(VobRc& rc,
                                                     const ZemRef<ZemDcDefinition>& target,
                                                     const ZemRef<ZemDcDefinition>& source,
                                                     uint32_t options);
