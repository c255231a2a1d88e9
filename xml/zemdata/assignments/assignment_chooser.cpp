// The choice of an assignment for a pair of definitions, and the repetition
// kinds it decides by.
#include "../core/rc_set.h"
#include "general_assignments.h"
#include "zemdata/data_core.h"
#include "zemdata/definition.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_assignment.h"
#include "zemutil/return_codes.h"

namespace {

// The value of the type is an array, or a union that can be one.
bool valueIsArray(const ZemDcComplexType& type) {
  // The value type is tested, not the type itself: an element may be a single item and yet hold an
  // array as its value.
  if (ZemDcType::canCast(type.getValueType(), ZEMDC_ARRAY)) return true;
  return ZemDcType::canCast(type.getValueType(), ZEMDC_UNION) &&
         type.getSupportedTypes().isMemberOrBase(ZEMDC_ARRAY);
}

// The order of the tests decides. An element known as unknown or scalar is never REPEATING, even
// if it can also be seen as an array; it becomes LIST when its value is an array. Only a type that
// is neither can be REPEATING.
ZemDcRepeatingType::Kind kindOf(bool unknown, bool scalar, bool array,
                                const ZemDcComplexType& type) {
  if (unknown) return valueIsArray(type) ? ZemDcRepeatingType::LIST : ZemDcRepeatingType::UNKNOWN;
  if (scalar) return valueIsArray(type) ? ZemDcRepeatingType::LIST : ZemDcRepeatingType::SCALAR;
  return array ? ZemDcRepeatingType::REPEATING : ZemDcRepeatingType::SCALAR;
}

// A refused choice: the code, and the message for a return code that keeps
// messages.
ZemRef<ZemDcAssignment> refuse(VobRc& rc, const char* message, const ZemDcDefinition& target,
                               const ZemDcDefinition& source) {
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED,
                  [&] { return ZemDcAssignment::appendFieldsInfo(message, target, source); });
  return ZemRef<ZemDcAssignment>();
}

ZemRef<ZemDcAssignment> arrayCopy() {
  return ZemRef<ZemDcAssignment>(&ZemDcStatelessAssignments::get().arrayCopy);
}

}  // namespace

// Judges a declared type; the constructor below applies the same rule to what a live object can be
// cast to.
ZemDcRepeatingType::ZemDcRepeatingType(const ZemDcComplexType& definition)
    : kind_(kindOf(definition.isSupportedType(ZEMDC_XMLELEMUNKNOWN),
                   definition.isSupportedType(ZEMDC_XMLELEMSCALAR),
                   definition.isSupportedType(ZEMDC_ARRAY), definition)) {}

ZemDcRepeatingType::ZemDcRepeatingType(const ZemDcObject& object)
    : kind_(kindOf(object.canCast(ZEMDC_XMLELEMUNKNOWN), object.canCast(ZEMDC_XMLELEMSCALAR),
                   object.canCast(ZEMDC_ARRAY), object.getComplexType())) {}

// Goes from the general cases to the special ones. Pairs that need no type knowledge are settled
// first, then the repetition kinds decide between refusal, a scalar assignment and an array
// assignment. For arrays with settable elements the choice is repeated for the element
// definitions, so an array of arrays goes down one level per call.
ZemRef<ZemDcAssignment> ZemDcAssignment::get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                             const ZemRef<ZemDcDefinition>& source,
                                             uint32_t options) {
  const ZemDcDefinition& t = *target;
  const ZemDcDefinition& s = *source;
  if (s.isAny() || t.isAny()) return getAnyAssignment();
  // Comes before the comparison of repetition kinds, so that nothing can be assigned to a settable
  // array as well as to a scalar.
  if (t.isSupportedType(ZEMDC_SETTABLE) && s.getType() == ZEMDC_NOTHING) return getAnyAssignment();

  const ZemDcRepeatingType targetKind(t);
  const ZemDcRepeatingType::AssignType kind = targetKind.getAssignType(ZemDcRepeatingType(s));
  if (kind == ZemDcRepeatingType::ASSIGN_NONE)
    return refuse(rc, "Assignment between array and scalar is not allowed.", t, s);
  if (kind == ZemDcRepeatingType::ASSIGN_SCALAR) {
    // Raw fields and XML targets have choosers of their own and must be sorted out before the
    // general test, which looks only at the types the target accepts.
    if (t.isRawField()) return ZemDataCore::get().getRawAssignment(rc, target, source, options);
    if (t.isSupportedType(ZEMDC_XMLELEMBASE) || t.isXmlDoc())
      return ZemDcXmlAssignment::get(rc, target, source, options);
    // A union source is let through without a matching type, because the type it holds is known
    // only when the value is there.
    if (s.canGet(t.getCanSetTypes(), options) || s.isUnion()) return getAnyAssignment();
    return refuse(rc, "Conversion impossible.", t, s);
  }
  // A list is a single item whose value is an array, so it is copied as a whole and not element by
  // element.
  if (targetKind.isList()) return arrayCopy();
  ZemRef<ZemDcDefinition> element = t.getArrayElementDef();
  // Elements that cannot be set have to be replaced, which the array copy does; an assignment per
  // element would have nothing to write into.
  if (!element->isSupportedType(ZEMDC_SETTABLE)) return arrayCopy();
  ZemRef<ZemDcAssignment> elementAssignment = get(rc, element, s.getArrayElementDef(), options);
  return ZemRef<ZemDcAssignment>(new ZemDcArrayElementwiseAssignment(elementAssignment));
}

// Chooses how one item is put into an array, so the source is matched with the element definition
// and not with the array. A target that can be anything, or whose elements are not settable, gets
// the shared assignment that stores at the index.
ZemRef<ZemDcArrayAssignment> ZemDcArrayAssignment::create(VobRc& rc,
                                                          const ZemRef<ZemDcDefinition>& target,
                                                          const ZemRef<ZemDcDefinition>& source,
                                                          uint32_t options) {
  const ZemDcDefinition& t = *target;
  ZemRef<ZemDcArrayAssignment> setAt(&ZemDcStatelessAssignments::get().setAt);
  if (t.isAny()) return setAt;
  // Unlike get, this has no scalar case: a target that is no array is refused whatever the source
  // is.
  if (!t.isArray()) {
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
      return ZemDcAssignment::appendFieldsInfo("Target is not an array.", t, *source);
    });
    return ZemRef<ZemDcArrayAssignment>();
  }
  ZemRef<ZemDcDefinition> element = t.getArrayElementDef();
  if (!element->isSupportedType(ZEMDC_SETTABLE)) return setAt;
  // Goes through create and not get, so a failed choice also carries path information for the
  // element and the source.
  ZemRef<ZemDcAssignment> elementAssignment = ZemDcAssignment::create(rc, element, source, options);
  return ZemRef<ZemDcArrayAssignment>(new ZemDcArrayItemAssignment(elementAssignment));
}
