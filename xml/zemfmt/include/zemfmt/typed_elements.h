// Whether the typed mapping between a schema type and a record group
// reads and writes each record item as a plain element of its name: every
// item paired, in record order, with a declared child element of no
// namespace that occurs once, has no default or fixed value, and has a
// built-in type whose text the item takes as the copy by names takes it
// (xs:string for text, xs:int and xs:decimal for numbers, xs:date for
// dates). The flat roads stand in for the typed one only then.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zemfmt/cached_fmt.h"
#include "zemfmt/record_plan.h"
#include "zemmdr_export.h"

class VobGroupDef;
class ZemSchTypeDef;

// The built-in type of a plain element, by what its text must be.
enum class ZemTypedText : uint8_t { STRING, INT, DECIMAL, DATE };

struct ZemTypedElement {
  std::u16string name;
  ZemTypedText text = ZemTypedText::STRING;
};

// The element of each item of `group` under `type` (the typed mapping of
// the direction, as the map compiled it), with the record's kinds of
// field; false, with the reason, when any item maps otherwise.
ZEMMDR_EXPORT bool zemTypedPlainElements(const ZemSchTypeDef* type, const ZemCachedFmtPtr& format,
                                         const VobGroupDef& group,
                                         const std::vector<ZemRecordPlan::Kind>& kinds,
                                         bool toRecord, std::vector<ZemTypedElement>& elements,
                                         std::string& reason);
